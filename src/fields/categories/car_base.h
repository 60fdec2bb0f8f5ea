// Columns of the car base split (31): one row per car.
//
//   byte 0, bits 0-2  " [R]" when any is set, else four blanks
//   word at 58        tuner code, " tuner %02X"
//   word at 60        string list index of the first name
//   word at 62        string list index of the second name
//   int32 at 68       " %7d"
//
// Both names are entered into the catalogue (trimmed) under their index.
#ifndef KESTRIN_FIELDS_CATEGORIES_CAR_BASE_H
#define KESTRIN_FIELDS_CATEGORIES_CAR_BASE_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kCarBaseFields;  // split 31

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_CAR_BASE_H
