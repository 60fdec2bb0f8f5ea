// The category columns of a construct line, written from a field table.
#ifndef KESTRIN_CONSTRUCT_FIELD_COLUMNS_H
#define KESTRIN_CONSTRUCT_FIELD_COLUMNS_H

#include <string>

#include "construct/column_step.h"
#include "construct/field.h"
#include "platform/result.h"

namespace kestrin {

// Appends the line text of every field of the list, in order. A catalogued
// name also enters the context's catalogue (trimmed, key = its index in
// decimal), when there is one; only a refused catalogue write fails.
Status AppendFieldColumns(const RowContext& context, const FieldList& fields, std::string* line);

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_FIELD_COLUMNS_H
