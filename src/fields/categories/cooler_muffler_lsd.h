// Columns of the intercooler and muffler categories (one shared step) and of
// the LSD category, whose values are shown relative to a base byte per side.
#ifndef KESTRIN_FIELDS_CATEGORIES_COOLER_MUFFLER_LSD_H
#define KESTRIN_FIELDS_CATEGORIES_COOLER_MUFFLER_LSD_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kCoolerMufflerFields;  // splits 20, 21
extern const FieldList kLsdFields;            // split 22

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_COOLER_MUFFLER_LSD_H
