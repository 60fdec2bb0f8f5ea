/*
 * Builds the labels that identify a row in a report, its names and its code, from the same value
 * texts the fields give elsewhere.
 */
#include "diff/diff_report.h"

#include <string_view>

#include "fields/leading_columns.h"
#include "platform/convert.h"

namespace kestrin {

std::string RowNames(const PieceDiff& piece, const RowView& view) {
  std::string names;
  if (view.strings == nullptr) return names;
  for (const Field* field : piece.fields) {
    if (field->shown != Shown::kName || !field->catalogued) continue;
    const std::string_view name = Trim(NameOf(*field, view));
    // Skipping empty names avoids doubled or leading blanks in the joined text.
    if (name.empty()) continue;
    if (!names.empty()) names += ' ';
    names.append(name.data(), name.size());
  }
  return names;
}

std::string RowCode(const PieceDiff& piece, const RowView& view) {
  std::string code;
  if (piece.split == nullptr) return code;
  // Entry 0 is the row number, so the code starts at entry 1.
  const FieldList leading = LeadingFields(*piece.split);  // row, word0, word1, ...
  AppendValueText(leading.fields[1], view, &code);
  code += ' ';
  AppendValueText(leading.fields[2], view, &code);
  return code;
}

}  // namespace kestrin
