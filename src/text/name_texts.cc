/*
 * Fills the slots once, when the table is built, and ties them to a writer's rows. StartRow must
 * run before a row's names are written: it decides whether the cells belong to the row's list, and
 * RowNames::Write relies on that. Without a match, the list's own lines are fetched ahead instead.
 */
#include "text/name_texts.h"

#include <algorithm>
#include <new>

#include "fields/string_lookup.h"
#include "platform/convert.h"

namespace kestrin {

NameTexts::NameTexts(const LineList& strings, CellText cell_text)
    : strings_(&strings), slot_lines_(std::min(strings.count(), kMostLines)), list_lines_(strings.count()) {
  if (!slots_.Allocate(kSlot * (slot_lines_ + 1))) throw std::bad_alloc();
  std::string cell;
  for (size_t k = 0; k <= slot_lines_; ++k) {
    cell.clear();
    // The slot after the lines: the cell of an index past the list's end.
    cell_text(k < slot_lines_ ? Trim(LookUpString(&strings, k)) : std::string_view(), &cell);
    char* slot = reinterpret_cast<char*>(slots_.data()) + kSlot * k;
    std::fill(slot, slot + kSlot, '\0');
    // A 63-byte cell still fits before the size byte; from 64 bytes on it goes to long_texts_.
    if (cell.size() < kSlot) {
      std::copy(cell.begin(), cell.end(), slot);
      slot[kSlot - 1] = static_cast<char>(cell.size());
    } else {
      slot[kSlot - 1] = static_cast<char>(kLong);
      long_texts_.emplace(k, cell);
    }
  }
}

void RowNames::StartRow(const RowView& view) {
  row_texts_ = texts_ != nullptr && texts_->Of(view.strings) ? texts_ : nullptr;
  if (next_.empty()) return;
  if (row_texts_ != nullptr) {
    const NameTexts* texts = row_texts_;
    next_.AskFor(view.row, [texts](size_t index) { texts->Prefetch(index); });
  } else {
    next_.AskFor(view.row, view.strings);
  }
}

}  // namespace kestrin
