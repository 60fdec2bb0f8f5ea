// Writers of one exported table: the text before the rows, one piece of text
// per row, the text after them. A row is written in place into a
// BlockWriter, which hands its block to the output file when it fills, so a
// row costs no allocation and no copy of its own.
#ifndef KESTRIN_TABLES_TABLE_WRITER_H
#define KESTRIN_TABLES_TABLE_WRITER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fields/field.h"
#include "fields/field_kind.h"
#include "fields/split_table.h"
#include "platform/block_writer.h"
#include "text/name_texts.h"
#include "tables/table_format.h"

namespace kestrin {

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // Before the first row; row_length is the words per row the rows have.
  virtual void AppendHead(const SplitInfo& split, int32_t row_length, std::string* out) = 0;
  virtual void WriteRow(const RowView& view, BlockWriter* out) = 0;
  virtual void AppendTail(std::string* out) = 0;
  // The next row written (or the tail, after the last row) comes after
  // `rows` rows that another writer of the same table wrote: a table's rows
  // may be written in chunks by one writer per thread.
  virtual void ContinueAfter(uint64_t rows) { (void)rows; }

  // The row's text appended to a string.
  void AppendRow(const RowView& view, std::string* out);
};

// The writer of format over fields (TableFields of the split, in order);
// names: the cells of the string list's names made ahead for format (may be
// null).
std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::vector<const Field*> fields,
                                             const NameTexts* names = nullptr);

// How format writes a trimmed name as a cell (to make NameTexts of).
NameTexts::CellText NameCellText(TableFormat format);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_TABLE_WRITER_H
