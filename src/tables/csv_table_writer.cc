#include "tables/csv_table_writer.h"

#include "tables/latin1_text.h"

namespace kestrin {

namespace {

// Values that may hold any byte of the string list; the others are digits,
// signs and points only.
bool IsFreeText(const Field& field) {
  return field.shown == Shown::kName || field.shown == Shown::kDisplacement;
}

}  // namespace

void AppendCsvText(std::string_view text, std::string* out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    AppendLatin1AsUtf8(text, out);
    return;
  }
  out->push_back('"');
  size_t start = 0;
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', start)) {
    AppendLatin1AsUtf8(text.substr(start, quote + 1 - start), out);
    out->push_back('"');
    start = quote + 1;
  }
  AppendLatin1AsUtf8(text.substr(start), out);
  out->push_back('"');
}

void CsvTableWriter::AppendHead(const SplitInfo&, int32_t, std::string* out) {
  // Field names are ASCII and need no quoting: the field tables' test sees to it.
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out->push_back(',');
    out->append(fields_[i]->name);
  }
  out->append("\r\n");
}

void CsvTableWriter::AppendRow(const RowView& view, std::string* out) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& field = *fields_[i];
    if (i > 0) out->push_back(',');
    if (IsFreeText(field)) {
      text_.clear();
      AppendValueText(field, view, &text_);
      AppendCsvText(text_, out);
    } else {
      AppendValueText(field, view, out);
    }
  }
  out->append("\r\n");
}

}  // namespace kestrin
