// Reading a table file in JSON as the export writes it:
//
//   {"split": 19, "table": "susp", "row_length": 38, "fields": [...],
//    "rows": [{"row": "0000", "word0": "0113", "fSR.1": 3.8, ...}, ...]}
//
// Only "split", "table", "row_length" and "rows" are read ("fields"
// describes the columns for people and other programs; other keys are
// left alone). Each row is an object of values: a string gives its text, a
// number the text it is written with (3.80 stays "3.80", so no value passes
// through a double), null an empty text, true and false their names. Keys
// may come in any order. Every problem is collected with its line; a syntax
// error ends the reading.
#ifndef KESTRIN_TABLES_JSON_TABLE_READER_H
#define KESTRIN_TABLES_JSON_TABLE_READER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/table_problem.h"

namespace kestrin {

struct JsonTable {
  struct Number {
    bool given = false;
    int64_t value = 0;
    uint64_t line = 0;
  };
  Number split;
  Number row_length;
  bool table_given = false;
  std::string table;
  uint64_t table_line = 0;
  bool rows_given = false;

  // The keys of the rows, in the order they first appear.
  std::vector<std::string> columns;
  struct Row {
    uint64_t line = 0;                                       // where its "{" is
    std::vector<std::pair<uint32_t, std::string>> values;   // column, text
  };
  std::vector<Row> rows;
  std::vector<TableProblem> problems;
};

// Reads text into table; false when its problems make the rows unusable
// (a syntax error, no object, no "rows" list). Row-level problems (a
// repeated key, a value that is a list or an object) are collected in
// table->problems while reading goes on.
bool ReadJsonTable(std::string_view text, JsonTable* table);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_JSON_TABLE_READER_H
