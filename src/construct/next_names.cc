/*
 * Guesses where the next row starts from the distance between the last two, and prefetches the
 * strings its name fields point to.
 */
#include "construct/next_names.h"

#include "construct/field_text.h"
#include "construct/string_lookup.h"

namespace kestrin {

void NextNames::AskFor(const ByteReader& row, const LineList* strings) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(row.data());
  const uintptr_t last = reinterpret_cast<uintptr_t>(last_row_);
  const size_t distance = last != 0 && at > last ? static_cast<size_t>(at - last) : 0;
  last_row_ = row.data();
  // The first row, a repeated row or a step backwards gives no distance, so that call just records
  // the position.
  if (distance == 0 || strings == nullptr) return;
  RowView next;
  next.row = row.From(distance);
  next.strings = strings;
  for (const Field* field : named_) PrefetchString(strings, static_cast<size_t>(StoredValue(*field, next)));
}

}  // namespace kestrin
