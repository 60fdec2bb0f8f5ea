/*
 * Each call looks up the field's ColumnText and lets it append the text; ValueText runs
 * AppendValueText on an empty string, so both give the same characters.
 */
#include "text/field_text.h"

#include "text/column_text.h"

namespace kestrin {

void AppendLineText(const Field& field, const RowView& view, std::string* line) {
  ColumnTextOf(field).AppendLine(view, line);
}

void AppendValueText(const Field& field, const RowView& view, std::string* out) {
  ColumnTextOf(field).AppendValue(view, out);
}

std::string ValueText(const Field& field, const RowView& view) {
  std::string text;
  AppendValueText(field, view, &text);
  return text;
}

}  // namespace kestrin
