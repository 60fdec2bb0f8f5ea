#include "tables/csv_table_writer.h"

#include "platform/convert.h"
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

void AppendCsvName(std::string_view name, std::string* out) {
  if (IsPlainCsvText(name)) {
    out->append(name);
  } else {
    AppendCsvText(name, out);
  }
}

CsvTableWriter::CsvTableWriter(std::vector<const Field*> fields, const NameTexts* names)
    : fields_(std::move(fields)), names_(names) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const ColumnText& text = ColumnTextOf(*fields_[i]);
    const std::string_view comma = i > 0 ? "," : "";
    if (fields_[i]->shown == Shown::kName) names_.Add(fields_[i]);
    if (IsFreeText(*fields_[i]) || text.value_room() == 0) {
      Piece piece;
      piece.unbounded = &text;
      piece.comma = i > 0;
      pieces_.push_back(piece);
      continue;
    }
    AddToRun(&steps_, &pieces_, text, false, comma);
  }
  SetRunRooms(steps_, &pieces_);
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
  names_.StartRow(view);
  for (const Piece& piece : pieces_) {
    if (piece.unbounded == nullptr) {
      WriteRun(steps_, piece, view, out);
      continue;
    }
    if (piece.comma) out->Append(",");
    const ColumnText& text = *piece.unbounded;
    if (text.field().shown == Shown::kName && names_.Write(text.field(), view, out)) continue;
    // A name's value text is the trimmed name itself: no copy of it needed.
    std::string_view value;
    if (text.field().shown == Shown::kName) {
      value = Trim(NameOf(text.field(), view));
    } else {
      text_.clear();
      text.AppendValue(view, &text_);
      value = text_;
    }
    if (!IsFreeText(text.field()) || IsPlainCsvText(value)) {
      out->Append(value);
    } else {
      csv_.clear();
      AppendCsvText(value, &csv_);
      out->Append(csv_);
    }
  }
  out->Append("\r\n");
}

}  // namespace kestrin
