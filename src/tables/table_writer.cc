/*
 * Picks the CSV or JSON writer for a table's format and builds a row's string form on top of the
 * virtual WriteRow.
 */
#include "tables/table_writer.h"

#include "tables/csv_table_writer.h"
#include "text/cell_text.h"
#include "tables/json_table_writer.h"

namespace kestrin {

void TableWriter::AppendRow(const RowView& view, std::string* out) {
  BlockWriter writer(out);
  WriteRow(view, &writer);
  writer.Finish();
}

std::unique_ptr<TableWriter> MakeTableWriter(TableFormat format, std::vector<const Field*> fields,
                                             const NameTexts* names) {
  // Every format but kJson gets the CSV writer; NameCellText splits the same way, so names made
  // ahead match the writer.
  if (format == TableFormat::kJson) return std::make_unique<JsonTableWriter>(std::move(fields), names);
  return std::make_unique<CsvTableWriter>(std::move(fields), names);
}

NameTexts::CellText NameCellText(TableFormat format) {
  return format == TableFormat::kJson ? AppendJsonName : AppendCsvName;
}

}  // namespace kestrin
