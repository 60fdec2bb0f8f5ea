// Writers of one exported table: the text before the rows, one piece of text
// per row, the text after them. Each appends to a buffer the caller hands to
// its output file, so a row costs no allocation of its own once the buffer
// has grown.
#ifndef KESTRIN_TABLES_TABLE_WRITER_H
#define KESTRIN_TABLES_TABLE_WRITER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "construct/field.h"
#include "construct/field_text.h"
#include "construct/split_table.h"
#include "tables/table_format.h"

namespace kestrin {

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // Before the first row; row_length is the words per row the rows have.
  virtual void AppendHead(const SplitInfo& split, int32_t row_length, std::string* out) = 0;
  virtual void AppendRow(const RowView& view, std::string* out) = 0;
  virtual void AppendTail(std::string* out) = 0;
};

// The writer of format over fields (TableFields of the split, in order).
std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::vector<const Field*> fields);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_TABLE_WRITER_H
