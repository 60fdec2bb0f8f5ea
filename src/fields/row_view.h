// One row as the fields see it: its bytes from its first byte to the end of
// the split's data (bytes past the end read as zero), its number, and the
// string list that names are looked up in (may be null: empty names).
#ifndef KESTRIN_FIELDS_ROW_VIEW_H
#define KESTRIN_FIELDS_ROW_VIEW_H

#include <cstdint>

#include "platform/byte_reader.h"
#include "platform/line_list.h"

namespace kestrin {

struct RowView {
  ByteReader row;
  uint64_t number = 0;
  const LineList* strings = nullptr;
};

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_ROW_VIEW_H
