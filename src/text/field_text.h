// The texts of a field: as the category's line shows it, and as a bare value
// (the export's cell, the comparison's old and new value). What the values
// are is the field model's (field_kind.h); these are their texts.
#ifndef KESTRIN_TEXT_FIELD_TEXT_H
#define KESTRIN_TEXT_FIELD_TEXT_H

#include <string>

#include "fields/field.h"
#include "fields/field_kind.h"
#include "fields/row_view.h"

namespace kestrin {

// Appends the field's text as the line shows it (nothing for a field
// without a format).
void AppendLineText(const Field& field, const RowView& view, std::string* line);

// Appends the field's value without padding and labels: decimal integers
// plainly, hexadecimal digits upper-case (with the zeros the line pads them
// with), scaled values with the line's decimals, names and displacements
// trimmed, the mark as 1 or 0.
void AppendValueText(const Field& field, const RowView& view, std::string* out);
std::string ValueText(const Field& field, const RowView& view);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_FIELD_TEXT_H
