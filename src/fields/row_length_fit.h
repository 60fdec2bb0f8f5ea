// How well a category split fits the row length it is read with. Every
// category's rows have a layout: the fewest words per row that hold every
// byte its fields and its PartRecord read. A split read with a shorter row
// length, or whose size isn't a whole number of rows, most likely comes with
// the wrong settings: its rows come out as junk without any read failing.
// These checks name the split, its size and the settings key to look at.
#ifndef KESTRIN_FIELDS_ROW_LENGTH_FIT_H
#define KESTRIN_FIELDS_ROW_LENGTH_FIT_H

#include <cstdint>
#include <string>

#include "fields/split_table.h"

namespace kestrin {

// Words per row of the category's layout (what the settings should give).
int LayoutRowLength(const SplitInfo& split);

// "[lengths] key 19": where the settings give split number's row length.
std::string LengthsKey(int number);

// One line (without "warning: ") when a split of size bytes read at
// row_length words per row has rows shorter than its layout, or isn't a
// whole number of rows; empty when it fits or is empty.
std::string RowLengthMisfit(const SplitInfo& split, uint64_t size, int32_t row_length);

// When a table of rows rows was meant for a split of size bytes that
// row_length cuts into another number of rows, and another row length
// cuts it into exactly rows rows: a sentence saying so, naming the key;
// else empty.
std::string RowCountHint(const SplitInfo& split, uint64_t size, uint64_t rows, int32_t row_length);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_ROW_LENGTH_FIT_H
