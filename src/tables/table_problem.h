// A problem found in a table file, shown as
//   FILE:LINE: FIELD: 'VALUE' why
// (FIELD and VALUE left out where the problem concerns no single value;
// a workbook's problems name SHEET!CELL in place of LINE).
#ifndef KESTRIN_TABLES_TABLE_PROBLEM_H
#define KESTRIN_TABLES_TABLE_PROBLEM_H

#include <cstdint>
#include <string>
#include <utility>

namespace kestrin {

struct TableProblem {
  uint64_t line = 0;
  // Where in the file, when a line number doesn't say it (a workbook's
  // "SHEET!B7"); empty: the line.
  std::string place;
  std::string field;  // empty: the problem concerns no single column
  std::string value;
  bool has_value = false;
  std::string why;
};

inline TableProblem Problem(uint64_t line, std::string field, std::string value, std::string why) {
  return TableProblem{line, std::string(), std::move(field), std::move(value), true, std::move(why)};
}
inline TableProblem ProblemWithoutValue(uint64_t line, std::string field, std::string why) {
  return TableProblem{line, std::string(), std::move(field), std::string(), false, std::move(why)};
}

// "FILE:LINE: FIELD: 'VALUE' why".
inline std::string ProblemText(const std::string& file, const TableProblem& p) {
  std::string text = file + ":" + (p.place.empty() ? std::to_string(p.line) : p.place) + ": ";
  if (!p.field.empty()) text += p.field + ": ";
  if (p.has_value) text += "'" + p.value + "' ";
  return text + p.why;
}

}  // namespace kestrin

#endif  // KESTRIN_TABLES_TABLE_PROBLEM_H
