#include "tables/json_table_writer.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "fields/table_fields.h"
#include "platform/convert.h"
#include "tables/field_json.h"
#include "tables/latin1_text.h"

namespace kestrin {

namespace {

// Values whose text is digits and upper-case letters only: no escaping.
bool IsPlainText(const Field& field) { return field.shown == Shown::kRowNumber || field.shown == Shown::kHex; }

}  // namespace

bool IsPlainJsonText(std::string_view text) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendJsonString(std::string_view text, std::string* out) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    AppendLatin1AsUtf8(text.substr(start, i - start), out);
    start = i + 1;
    switch (b) {
      case '"':
        out->append("\\\"");
        break;
      case '\\':
        out->append("\\\\");
        break;
      case '\n':
        out->append("\\n");
        break;
      case '\r':
        out->append("\\r");
        break;
      case '\t':
        out->append("\\t");
        break;
      default:
        out->append("\\u00");
        out->push_back(kHex[b >> 4]);
        out->push_back(kHex[b & 0x0F]);
    }
  }
  AppendLatin1AsUtf8(text.substr(start), out);
  out->push_back('"');
}

void AppendJsonName(std::string_view name, std::string* out) {
  if (IsPlainJsonText(name)) {
    out->push_back('"');
    out->append(name);
    out->push_back('"');
  } else {
    AppendJsonString(name, out);
  }
}

JsonTableWriter::JsonTableWriter(std::vector<const Field*> fields, const NameTexts* names)
    : fields_(std::move(fields)), names_(names) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& field = *fields_[i];
    std::string key = i == 0 ? "{" : ",";
    AppendJsonString(field.name, &key);
    key.push_back(':');
    const ColumnText& text = ColumnTextOf(field);
    if (field.shown == Shown::kName) names_.Add(&field);
    const Kind kind = IsNumericValue(field) ? Kind::kNumber : IsPlainText(field) ? Kind::kPlain : Kind::kString;
    if (kind == Kind::kString || text.value_room() == 0) {
      Piece piece;
      piece.unbounded = &text;
      piece.kind = kind;
      piece.key = std::move(key);
      pieces_.push_back(std::move(piece));
      continue;
    }
    if (kind == Kind::kPlain) {
      AddToRun(&steps_, &pieces_, text, false, key + '"', "\"");
    } else {
      AddToRun(&steps_, &pieces_, text, false, key);
    }
  }
  SetRunRooms(steps_, &pieces_);
}

void JsonTableWriter::AppendHead(const SplitInfo& split, int32_t row_length, std::string* out) {
  out->append("{\r\n  \"split\": ");
  out->append(std::to_string(split.number));
  out->append(",\r\n  \"table\": ");
  AppendJsonString(TableName(split), out);
  out->append(",\r\n  \"row_length\": ");
  out->append(std::to_string(row_length));
  out->append(",\r\n  \"fields\": [");
  for (size_t i = 0; i < fields_.size(); ++i) {
    out->append(i == 0 ? "\r\n    " : ",\r\n    ");
    out->append(FieldJson(*fields_[i]).dump());
  }
  out->append(fields_.empty() ? "],\r\n  \"rows\": [" : "\r\n  ],\r\n  \"rows\": [");
}

void JsonTableWriter::WriteRow(const RowView& view, BlockWriter* out) {
  out->Append(any_row_ ? ",\r\n    " : "\r\n    ");
  any_row_ = true;
  names_.StartRow(view);
  for (const Piece& piece : pieces_) {
    if (piece.unbounded == nullptr) {
      WriteRun(steps_, piece, view, out);
      continue;
    }
    out->Append(piece.key);
    const Field& field = piece.unbounded->field();
    if (field.shown == Shown::kName && names_.Write(field, view, out)) continue;
    // A name's value text is the trimmed name itself: no copy of it needed.
    std::string_view value;
    if (field.shown == Shown::kName) {
      value = Trim(NameOf(field, view));
    } else {
      text_.clear();
      piece.unbounded->AppendValue(view, &text_);
      value = text_;
    }
    if (piece.kind == Kind::kNumber) {
      out->Append(value);
    } else if (piece.kind == Kind::kPlain || IsPlainJsonText(value)) {
      char* p = out->Room(value.size() + 2);
      *p++ = '"';
      if (!value.empty()) std::memcpy(p, value.data(), value.size());
      p += value.size();
      *p++ = '"';
      out->Advance(p);
    } else {
      json_.clear();
      AppendJsonString(value, &json_);
      out->Append(json_);
    }
  }
  out->Append(fields_.empty() ? "{}" : "}");
}

void JsonTableWriter::AppendTail(std::string* out) { out->append(any_row_ ? "\r\n  ]\r\n}\r\n" : "]\r\n}\r\n"); }

}  // namespace kestrin
