// Columns of the suspension category (split 19): a type and fourteen
// labelled groups of front and rear settings.
#ifndef KESTRIN_FIELDS_CATEGORIES_SUSPENSION_H
#define KESTRIN_FIELDS_CATEGORIES_SUSPENSION_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kSuspensionFields;  // split 19

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_SUSPENSION_H
