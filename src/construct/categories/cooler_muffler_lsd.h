// Columns of the intercooler and muffler categories (one shared step) and of
// the LSD category, whose values are shown relative to a base byte per side.
#ifndef KESTRIN_CONSTRUCT_CATEGORIES_COOLER_MUFFLER_LSD_H
#define KESTRIN_CONSTRUCT_CATEGORIES_COOLER_MUFFLER_LSD_H

#include <string>

#include "construct/column_step.h"

namespace kestrin {

Status CoolerMufflerColumns(const RowContext& context, std::string* line);  // splits 20, 21
Status LsdColumns(const RowContext& context, std::string* line);            // split 22

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CATEGORIES_COOLER_MUFFLER_LSD_H
