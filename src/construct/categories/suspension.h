// Columns of the suspension category (split 19): a type and fourteen
// labelled groups of front and rear settings.
#ifndef KESTRIN_CONSTRUCT_CATEGORIES_SUSPENSION_H
#define KESTRIN_CONSTRUCT_CATEGORIES_SUSPENSION_H

#include <string>

#include "construct/column_step.h"
#include "construct/field.h"

namespace kestrin {

extern const FieldList kSuspensionFields;  // split 19


Status SuspensionColumns(const RowContext& context, std::string* line);  // split 19

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CATEGORIES_SUSPENSION_H
