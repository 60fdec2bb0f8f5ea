// A table as CSV (RFC 4180): a header line of the field names, then one line
// per row with each field's value text. CR LF ends every line. A value is
// quoted only when it holds a comma, a quote, CR or LF (quotes doubled
// inside); only names and displacement texts can, the other values are
// digits, signs and points. Text of the string list is written as UTF-8.
#ifndef KESTRIN_TABLES_CSV_TABLE_WRITER_H
#define KESTRIN_TABLES_CSV_TABLE_WRITER_H

#include <string>
#include <vector>

#include "tables/table_writer.h"
#include "text/name_texts.h"
#include "text/row_text.h"

namespace kestrin {

class CsvTableWriter : public TableWriter {
 public:
  // names: the cells of the rows' string list made ahead (may be null).
  explicit CsvTableWriter(std::vector<const Field*> fields, const NameTexts* names = nullptr);

  void AppendHead(const SplitInfo& split, int32_t row_length, std::string* out) override;
  void WriteRow(const RowView& view, BlockWriter* out) override;
  void AppendTail(std::string*) override {}

 private:
  std::vector<const Field*> fields_;
  RowText row_;
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_CSV_TABLE_WRITER_H
