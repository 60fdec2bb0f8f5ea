// The columns every line of a construct run begins with:
//
//   "%04X"   the row number (left out for split 31, whose lines begin with a blank)
//   " %04X"  the word at 0
//   " %04X"  the word at 2
//   " %7.3f" the int32 at 4 times 0.001, where the split has a value column
#ifndef KESTRIN_CONSTRUCT_LEADING_COLUMNS_H
#define KESTRIN_CONSTRUCT_LEADING_COLUMNS_H

#include <cstdint>
#include <string>

#include "construct/split_table.h"
#include "platform/byte_reader.h"

namespace kestrin {

void AppendLeadingColumns(const SplitInfo& split, uint64_t r, const ByteReader& row, std::string* line);

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_LEADING_COLUMNS_H
