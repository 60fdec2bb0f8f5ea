/*
 * Derives a split's table name, full field list and byte bounds from its SplitInfo row, so a
 * change to that row reaches all of them.
 */
#include "fields/table_fields.h"

#include <algorithm>

#include "fields/field_kind.h"
#include "fields/leading_columns.h"

namespace kestrin {

std::string TableName(const SplitInfo& split) {
  std::string name = split.text_file_name;
  const size_t first = name.find_first_not_of('_');
  // A name of nothing but underscores is erased whole.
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

// The reach is an exclusive end: a record word at offset 14 raises it to at least 16, a byte at 58
// to 59.
size_t RowReach(const SplitInfo& split) {
  size_t reach = 4;  // the record's two words
  for (const Field* field : TableFields(split)) reach = std::max(reach, FieldReach(*field));
  for (const RecordValue& value : split.record_values) {
    if (value.offset < 0) continue;
    if (value.kind == RecordValue::Kind::kByte) reach = std::max(reach, static_cast<size_t>(value.offset) + 1);
    if (value.kind == RecordValue::Kind::kWord) reach = std::max(reach, static_cast<size_t>(value.offset) + 2);
  }
  return reach;
}

// Adding 1 before halving rounds an odd end up to a whole word: one byte at 8 ends at 9 and needs
// (9 + 1) / 2 = 5 words.
int RowLengthHolding(const Field& field) {
  if (field.offset < 0) return 0;
  return (field.offset + WidthBytes(field.width) + 1) / 2;
}

}  // namespace kestrin
