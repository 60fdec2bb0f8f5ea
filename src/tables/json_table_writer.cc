#include "tables/json_table_writer.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "construct/table_fields.h"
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

JsonTableWriter::JsonTableWriter(std::vector<const Field*> fields) : fields_(std::move(fields)) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    std::string key = i == 0 ? "{" : ",";
    AppendJsonString(fields_[i]->name, &key);
    key.push_back(':');
    keys_.push_back(std::move(key));
    texts_.push_back(&ColumnTextOf(*fields_[i]));
    const Field& field = *fields_[i];
    kinds_.push_back(IsNumericValue(field) ? Kind::kNumber : IsPlainText(field) ? Kind::kPlain : Kind::kString);
  }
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
  for (size_t i = 0; i < fields_.size(); ++i) {
    const ColumnText& text = *texts_[i];
    const std::string& key = keys_[i];
    const Kind kind = kinds_[i];
    if (kind != Kind::kString && text.value_room() > 0) {
      // Key, value and its quotes straight into the block.
      char* p = out->Room(key.size() + text.value_room() + 2);
      std::memcpy(p, key.data(), key.size());
      p += key.size();
      if (kind == Kind::kPlain) *p++ = '"';
      p = text.WriteValue(view, p);
      if (kind == Kind::kPlain) *p++ = '"';
      out->Advance(p);
      continue;
    }
    out->Append(key);
    text_.clear();
    text.AppendValue(view, &text_);
    if (kind == Kind::kNumber) {
      out->Append(text_);
    } else if (kind == Kind::kPlain || IsPlainJsonText(text_)) {
      char* p = out->Room(text_.size() + 2);
      *p++ = '"';
      std::memcpy(p, text_.data(), text_.size());
      p += text_.size();
      *p++ = '"';
      out->Advance(p);
    } else {
      json_.clear();
      AppendJsonString(text_, &json_);
      out->Append(json_);
    }
  }
  out->Append(fields_.empty() ? "{}" : "}");
}

void JsonTableWriter::AppendTail(std::string* out) { out->append(any_row_ ? "\r\n  ]\r\n}\r\n" : "]\r\n}\r\n"); }

}  // namespace kestrin
