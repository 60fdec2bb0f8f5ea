// The texts of a field: as the category's line shows it, and as a bare value
// (the export's cell, the comparison's old and new value).
#ifndef KESTRIN_TEXT_FIELD_TEXT_H
#define KESTRIN_TEXT_FIELD_TEXT_H

#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field.h"
#include "platform/byte_reader.h"
#include "platform/line_list.h"

namespace kestrin {

// One row as the fields see it: its bytes from its first byte to the end of
// the split's data (bytes past the end read as zero), its number, and the
// string list that names are looked up in (may be null: empty names).
struct RowView {
  ByteReader row;
  uint64_t number = 0;
  const LineList* strings = nullptr;
};

// The stored value the field reads: the byte or word zero-extended, the
// int32 signed, the row number for the row number. A derived field gives the
// value of the bytes it reads (a name's index, the ps of hp, ...).
int64_t StoredValue(const Field& field, const RowView& view);

// The value as shown, for the fields whose shown value is a number:
// decimal (times its factor), hexadecimal, the row number, hp, relative
// values and the mark. Not for scaled fields, names and displacements.
int64_t ShownInteger(const Field& field, const RowView& view);

// The untrimmed name a kName field looks up.
std::string_view NameOf(const Field& field, const RowView& view);

// Appends the field's text as the line shows it (nothing for a field
// without a format).
void AppendLineText(const Field& field, const RowView& view, std::string* line);

// Appends the field's value without padding and labels: decimal integers
// plainly, hexadecimal digits upper-case (with the zeros the line pads them
// with), scaled values with the line's decimals, names and displacements
// trimmed, the mark as 1 or 0.
void AppendValueText(const Field& field, const RowView& view, std::string* out);
std::string ValueText(const Field& field, const RowView& view);

// True when the value text is a number (JSON number); false for
// hexadecimal digits, names and displacement texts.
bool IsNumericValue(const Field& field);

// Decimals of a scaled field's value text (the precision of its format).
int ScaledDecimals(const Field& field);

// Hexadecimal digits a hex field's value text has at least (the zero padding
// of its format; stored fields without a format pad to their width).
int HexDigits(const Field& field);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_FIELD_TEXT_H
