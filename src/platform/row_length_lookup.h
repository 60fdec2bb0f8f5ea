// The row-length lookup handed to the actions that cut pieces into rows: it
// gives the number of 16-bit words per row of piece or split n, or fails with
// the conversion error of a row length that isn't an integer.
#ifndef KESTRIN_PLATFORM_ROW_LENGTH_LOOKUP_H
#define KESTRIN_PLATFORM_ROW_LENGTH_LOOKUP_H

#include <cstdint>
#include <functional>

#include "platform/result.h"

namespace kestrin {

using RowLengthLookup = std::function<Status(int n, int32_t* row_length)>;

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_ROW_LENGTH_LOOKUP_H
