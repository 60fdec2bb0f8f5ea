// NameTexts: the text a table writer puts for each name of the string list,
// made once per run instead of once per row.
//
// A name field holds a line index of the string list; its cell is that line
// trimmed and then written as the format wants it (CSV: converted to UTF-8
// and quoted when it must be; JSON: an escaped string). Rows point at lines
// all over the list, so the row loop's cost is the wait for the line, and
// then the trimming and checking of it, again for every row. Here every line
// a word can index is made ready once, each in a slot of one cache line:
//
//   slot k (64 bytes):  bytes 0..62  the text of line k (its first `size`)
//                       byte 63      size, 0..63; kLong when the text is
//                                    longer (then it is in long_texts_)
//
// so a row's name is one line of memory, asked for ahead (Prefetch) and
// copied whole. One slot more, after the lines, holds the text of an empty
// name (an index past the end of the list).
#ifndef KESTRIN_TEXT_NAME_TEXTS_H
#define KESTRIN_TEXT_NAME_TEXTS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "fields/field.h"
#include "fields/field_kind.h"
#include "text/next_names.h"
#include "platform/block_writer.h"
#include "platform/byte_buffer.h"
#include "platform/line_list.h"

namespace kestrin {

class NameTexts {
 public:
  // Appends the cell of a trimmed name.
  using CellText = void (*)(std::string_view name, std::string* out);

  static constexpr size_t kSlot = 64;
  // Lines with a slot: those a word can index.
  static constexpr size_t kMostLines = 65536;

  // The cells of the list's lines as cell_text writes them. Throws
  // std::bad_alloc when the slots' memory can't be had.
  NameTexts(const LineList& strings, CellText cell_text);

  // Whether these are the cells of that list.
  bool Of(const LineList* strings) const { return strings == strings_; }

  // Whether line index has its cell here: a line with a slot, or an index
  // past the end of the list (the empty name's cell).
  bool Has(size_t index) const { return index < slot_lines_ || index >= list_lines_; }

  // Writes the cell of line index (Has(index) must hold).
  void Write(size_t index, BlockWriter* out) const {
    const char* slot = SlotOf(index);
    const uint8_t size = static_cast<uint8_t>(slot[kSlot - 1]);
    if (size == kLong) {
      out->Append(long_texts_.at(index < slot_lines_ ? index : slot_lines_));
      return;
    }
    char* p = out->Room(kSlot);
    std::memcpy(p, slot, kSlot);
    out->Advance(p + size);
  }

  // Asks the processor to bring line index's slot near (a hint only).
  void Prefetch(size_t index) const {
#if defined(__GNUC__)
    __builtin_prefetch(SlotOf(index));
#else
    (void)index;
#endif
  }

 private:
  static constexpr uint8_t kLong = 0xFF;

  const char* SlotOf(size_t index) const {
    return reinterpret_cast<const char*>(slots_.data()) + kSlot * (index < slot_lines_ ? index : slot_lines_);
  }

  const LineList* strings_;
  size_t slot_lines_ = 0;  // lines with a slot (the empty name's slot follows)
  size_t list_lines_ = 0;  // lines of the list
  ByteBuffer slots_;  // 4 MiB for a full list
  std::unordered_map<size_t, std::string> long_texts_;  // by line (slot_lines_: the empty name)
};

// The names of a writer's rows: the fields shown as names, and the cells
// made ahead (if any) for the list the rows look names up in.
class RowNames {
 public:
  explicit RowNames(const NameTexts* texts) : texts_(texts) {}

  void Add(const Field* field) { next_.Add(field); }
  bool empty() const { return next_.empty(); }

  // Before each row's names: takes the cells when they are of the row's
  // list, and asks for the next row's names.
  void StartRow(const RowView& view);

  // Writes field's cell for the row from the cells made ahead; false when
  // the writer has to make it (no cells of this list, or none of the line).
  bool Write(const Field& field, const RowView& view, BlockWriter* out) const {
    if (row_texts_ == nullptr) return false;
    const size_t index = static_cast<size_t>(StoredValue(field, view));
    if (!row_texts_->Has(index)) return false;
    row_texts_->Write(index, out);
    return true;
  }

 private:
  NextNames next_;
  const NameTexts* texts_;
  const NameTexts* row_texts_ = nullptr;  // texts_ when the row's list is theirs
};

}  // namespace kestrin

#endif  // KESTRIN_TEXT_NAME_TEXTS_H
