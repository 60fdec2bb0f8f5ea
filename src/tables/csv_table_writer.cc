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

bool IsPlainCsvText(std::string_view text) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80 || c == ',' || c == '"' || c == '\r' || c == '\n') return false;
  }
  return true;
}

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

CsvTableWriter::CsvTableWriter(std::vector<const Field*> fields) : fields_(std::move(fields)) {
  for (const Field* field : fields_) texts_.push_back(&ColumnTextOf(*field));
  run_room_.assign(texts_.size(), 0);
  size_t room = 0;
  for (size_t i = texts_.size(); i-- > 0;) {
    const size_t own = IsFreeText(*fields_[i]) ? 0 : texts_[i]->value_room();
    room = own > 0 ? room + own + 1 : 0;
    run_room_[i] = room;
  }
}

void CsvTableWriter::AppendHead(const SplitInfo&, int32_t, std::string* out) {
  // Field names are ASCII and need no quoting: the field tables' test sees to it.
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) out->push_back(',');
    out->append(fields_[i]->name);
  }
  out->append("\r\n");
}

void CsvTableWriter::WriteRow(const RowView& view, BlockWriter* out) {
  const size_t count = texts_.size();
  for (size_t i = 0; i < count;) {
    if (run_room_[i] > 0) {
      char* p = out->Room(run_room_[i]);
      for (; i < count && run_room_[i] > 0; ++i) {
        *p = ',';
        p += i > 0 ? 1 : 0;
        p = texts_[i]->WriteValue(view, p);
      }
      out->Advance(p);
      continue;
    }
    if (i > 0) out->Append(",");
    const ColumnText& text = *texts_[i++];
    text_.clear();
    text.AppendValue(view, &text_);
    if (!IsFreeText(text.field()) || IsPlainCsvText(text_)) {
      out->Append(text_);
    } else {
      csv_.clear();
      AppendCsvText(text_, &csv_);
      out->Append(csv_);
    }
  }
  out->Append("\r\n");
}

}  // namespace kestrin
