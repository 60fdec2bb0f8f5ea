// NextNames: asks the processor for the names of the row after the one being
// written. Names lie anywhere in the string list, so each one read is a wait
// for memory; rows follow one another at a fixed distance, so the next row's
// name indexes can be read now and their lines fetched while this row is
// written.
#ifndef KESTRIN_TEXT_NEXT_NAMES_H
#define KESTRIN_TEXT_NEXT_NAMES_H

#include <cstdint>
#include <vector>

#include "fields/field.h"
#include "fields/field_kind.h"
#include "platform/byte_reader.h"
#include "platform/line_list.h"

namespace kestrin {

class NextNames {
 public:
  // A field shown as a name, whose lines are asked for.
  void Add(const Field* field) { named_.push_back(field); }
  bool empty() const { return named_.empty(); }

  // row: the bytes from the row being written to the end of the data. The
  // next row lies as far behind it as it lies behind the row before (the
  // first row asks for nothing). Only a hint: nothing is read outside row.
  void AskFor(const ByteReader& row, const LineList* strings);

  // The same with ask(index) called for each name index of the next row,
  // for a writer that keeps its names elsewhere.
  template <typename Ask>
  void AskFor(const ByteReader& row, Ask ask) {
    const ByteReader next = NextRow(row);
    if (next.size() == 0) return;
    RowView view;
    view.row = next;
    for (const Field* field : named_) ask(static_cast<size_t>(StoredValue(*field, view)));
  }

 private:
  // The next row's bytes (none for the first row), and notes row as the
  // last one.
  ByteReader NextRow(const ByteReader& row);

  std::vector<const Field*> named_;
  const uint8_t* last_row_ = nullptr;  // where the previous row began
};

}  // namespace kestrin

#endif  // KESTRIN_TEXT_NEXT_NAMES_H
