#include "fields/leading_columns.h"

namespace kestrin {

namespace {

// The value is n / 1000 with three decimals: the product is within far less
// than half a thousandth of it, so the rounding of %.3f lands on it exactly.
const Field kLeading[] = {
    Field{"row", Width::kNone, -1, Shown::kRowNumber, "%04llX"},
    Hex("word0", Width::kWord, 0, " %04X"),
    Hex("word1", Width::kWord, 2, " %04X"),
    Scaled("value", Width::kInt32, 4, " %7.3f", 0.001),
};

constexpr int kCarBaseSplit = 31;  // its lines have no row number

}  // namespace

FieldList LeadingFields(const SplitInfo& split) { return FieldList{kLeading, split.value_column ? 4u : 3u}; }

FieldList LeadingLineFields(const SplitInfo& split) {
  const FieldList all = LeadingFields(split);
  // The row number stands first.
  if (split.number == kCarBaseSplit) return FieldList{all.fields + 1, all.count - 1};
  return all;
}

}  // namespace kestrin
