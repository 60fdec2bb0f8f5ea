#include "construct/leading_columns.h"

#include <cstdio>

namespace kestrin {

void AppendLeadingColumns(const SplitInfo& split, uint64_t r, const ByteReader& row, std::string* line) {
  char text[64];
  int n = 0;
  if (split.number != 31) n = std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(r));
  n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " %04X %04X", row.U16(0), row.U16(2));
  if (split.value_column) {
    // n / 1000 with three decimals: the product is within far less than
    // half a thousandth of it, so the rounding of %.3f lands on it exactly.
    n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " %7.3f", row.I32(4) * 0.001);
  }
  line->append(text, static_cast<size_t>(n));
}

}  // namespace kestrin
