#include "tables/json_table_writer.h"

#include <nlohmann/json.hpp>

#include "construct/table_fields.h"
#include "tables/latin1_text.h"
#include "tables/field_json.h"

namespace kestrin {

namespace {

// Values whose text is digits and upper-case letters only: no escaping.
bool IsPlainText(const Field& field) { return field.shown == Shown::kRowNumber || field.shown == Shown::kHex; }

}  // namespace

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

void JsonTableWriter::AppendRow(const RowView& view, std::string* out) {
  out->append(any_row_ ? ",\r\n    " : "\r\n    ");
  any_row_ = true;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& field = *fields_[i];
    out->append(keys_[i]);
    if (IsNumericValue(field)) {
      AppendValueText(field, view, out);
    } else if (IsPlainText(field)) {
      out->push_back('"');
      AppendValueText(field, view, out);
      out->push_back('"');
    } else {
      text_.clear();
      AppendValueText(field, view, &text_);
      AppendJsonString(text_, out);
    }
  }
  out->append(fields_.empty() ? "{}" : "}");
}

void JsonTableWriter::AppendTail(std::string* out) { out->append(any_row_ ? "\r\n  ]\r\n}\r\n" : "]\r\n}\r\n"); }

}  // namespace kestrin
