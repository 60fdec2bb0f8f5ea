#include "tables/csv_table_writer.h"

namespace kestrin {

CsvTableWriter::CsvTableWriter(std::vector<const Field*> fields, const NameTexts* names)
    : fields_(std::move(fields)), row_(fields_, TextMode::kCsv, names) {}

void CsvTableWriter::AppendHead(const SplitInfo&, int32_t, std::string* out) {
  // Field names are ASCII and need no quoting: the field tables' test sees to it.
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out->push_back(',');
    out->append(fields_[i]->name);
  }
  out->append("\r\n");
}

void CsvTableWriter::WriteRow(const RowView& view, BlockWriter* out) {
  row_.Write(view, out);
  out->Append("\r\n");
}

}  // namespace kestrin
