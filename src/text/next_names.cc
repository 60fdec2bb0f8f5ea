/*
 * Guesses where the next row starts from the step between the last two, so that its names can be
 * fetched early.
 */
#include "text/next_names.h"

#include "fields/field_kind.h"
#include "fields/string_lookup.h"

namespace kestrin {

ByteReader NextNames::NextRow(const ByteReader& row) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(row.data());
  const uintptr_t last = reinterpret_cast<uintptr_t>(last_row_);
  const size_t distance = last != 0 && at > last ? static_cast<size_t>(at - last) : 0;
  last_row_ = row.data();
  if (distance == 0) return ByteReader();
  return row.From(distance);
}

void NextNames::AskFor(const ByteReader& row, const LineList* strings) {
  if (strings == nullptr) {
    // The row is still noted, so that the next call measures from it.
    NextRow(row);
    return;
  }
  AskFor(row, [strings](size_t index) { PrefetchString(strings, index); });
}

}  // namespace kestrin
