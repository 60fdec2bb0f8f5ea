#include "fields/table_fields.h"

#include <algorithm>

#include "fields/leading_columns.h"

namespace kestrin {

std::string TableName(const SplitInfo& split) {
  std::string name = split.text_file_name;
  const size_t first = name.find_first_not_of('_');
  name.erase(0, first == std::string::npos ? name.size() : first);
  const std::string ending = ".txt";
  if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
    name.resize(name.size() - ending.size());
  }
  return name;
}

std::vector<const Field*> TableFields(const SplitInfo& split) {
  std::vector<const Field*> fields;
  for (const Field& field : LeadingFields(split)) fields.push_back(&field);
  for (const Field& field : split.fields) fields.push_back(&field);
  return fields;
}

size_t RowReach(const SplitInfo& split) {
  size_t reach = 4;  // the record's two words
  auto reaches = [&reach](int offset, int bytes) {
    if (offset >= 0) reach = std::max(reach, static_cast<size_t>(offset) + static_cast<size_t>(bytes));
  };
  for (const Field* field : TableFields(split)) {
    reaches(field->offset, WidthBytes(field->width));
    reaches(field->base_offset, 1);
  }
  for (const RecordValue& value : split.record_values) {
    if (value.kind == RecordValue::Kind::kByte) reaches(value.offset, 1);
    if (value.kind == RecordValue::Kind::kWord) reaches(value.offset, 2);
  }
  return reach;
}

int RowLengthHolding(const Field& field) {
  if (field.offset < 0) return 0;
  return (field.offset + WidthBytes(field.width) + 1) / 2;
}

}  // namespace kestrin
