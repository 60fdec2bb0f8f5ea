/*
 * Writes the JSON text around and between the rows, while RowText writes the rows themselves.
 * AppendHead comes first, then WriteRow for each row, then AppendTail; any_row_ links the last
 * two.
 */
#include "tables/json_table_writer.h"

#include <nlohmann/json.hpp>

#include "fields/table_fields.h"
#include "text/cell_text.h"
#include "tables/field_json.h"

namespace kestrin {

// row_ must be made from fields_, since the parameter is empty after the move; this relies on
// fields_ being declared before row_.
JsonTableWriter::JsonTableWriter(std::vector<const Field*> fields, const NameTexts* names)
    : fields_(std::move(fields)), row_(fields_, TextMode::kJson, names) {}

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
  // The comma goes before a row, so no row needs to know whether another follows.
  out->Append(any_row_ ? ",\r\n    " : "\r\n    ");
  any_row_ = true;
  row_.Write(view, out);
}

void JsonTableWriter::AppendTail(std::string* out) { out->append(any_row_ ? "\r\n  ]\r\n}\r\n" : "]\r\n}\r\n"); }

}  // namespace kestrin
