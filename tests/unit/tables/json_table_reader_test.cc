// The JSON table reader: the split, table and row length, rows of value
// texts with the lines they stand on (numbers as they are written), and
// each problem with its line.
#include "tables/json_table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// Renders each problem under the file name t.json, so the expectations below check the wording and
// the line together, as in "t.json:2: rows: not a list of rows".
std::vector<std::string> Problems(const JsonTable& table) {
  std::vector<std::string> lines;
  for (const TableProblem& p : table.problems) lines.push_back(ProblemText("t.json", p));
  return lines;
}

TEST(JsonTableReader, ReadsTheExportsShape) {
  const std::string text =
      "{\n"
      "  \"split\": 19,\n"
      "  \"table\": \"susp\",\n"
      "  \"row_length\": 38,\n"
      "  \"fields\": [{\"name\": \"row\", \"offset\": -1}, {\"name\": \"fSR.1\", \"scale\": 0.1}],\n"
      "  \"rows\": [\n"
      "    {\"row\": \"0000\", \"fSR.1\": 3.80, \"type\": 1},\n"
      "    {\n"
      "      \"type\": 2,\n"
      "      \"fSR.1\": -0.5e0,\n"
      "      \"row\": \"0001\",\n"
      "      \"name\": \"Caf\\u00e9\",\n"
      "      \"x\": null, \"y\": true, \"big\": 18446744073709551615\n"
      "    }\n"
      "  ]\n"
      "}\n";
  JsonTable table;
  ASSERT_TRUE(ReadJsonTable(text, &table));
  // The streamed text is evaluated only when the check fails, so index 0 is taken only from a list
  // that has an entry.
  EXPECT_TRUE(table.problems.empty()) << Problems(table)[0];
  EXPECT_TRUE(table.split.given);
  EXPECT_EQ(table.split.value, 19);
  EXPECT_EQ(table.split.line, 2u);
  EXPECT_EQ(table.table, "susp");
  EXPECT_EQ(table.table_line, 3u);
  EXPECT_EQ(table.row_length.value, 38);
  // Columns stand in order of first appearance. The fields list names only the first two; type
  // comes from the first row, and name, x, y and big from the second.
  EXPECT_EQ(table.columns,
            (std::vector<std::string>{"row", "fSR.1", "type", "name", "x", "y", "big"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].line, 7u);
  EXPECT_EQ(table.rows[1].line, 8u);
  using Values = std::vector<std::pair<uint32_t, std::string>>;
  // Each pair is an index into columns and the value's text. 3.80 keeps its last zero, which a
  // trip through a double would lose.
  EXPECT_EQ(table.rows[0].values, (Values{{0, "0000"}, {1, "3.80"}, {2, "1"}}));
  EXPECT_EQ(table.rows[1].values, (Values{{2, "2"},
                                          {1, "-0.5e0"},
                                          {0, "0001"},
                                          {3, "Caf\xC3\xA9"},
                                          {4, ""},
                                          {5, "true"},
                                          {6, "18446744073709551615"}}));
}

struct Bad {
  const char* name;
  std::string text;
  // What ReadJsonTable must return. True doesn't mean free of problems: a repeated column or a bad
  // split is reported while the table still counts as read.
  bool usable;
  std::vector<std::string> problems;
};

TEST(JsonTableReader, ProblemsWithTheirLines) {
  const Bad cases[] = {
      {"syntax error", "{\"split\": 5,\n \"rows\": [\n {\"a\": 1,}\n]}\n", false,
       {"t.json:3: syntax error while parsing object key - unexpected '}'; expected string literal"}},
      {"cut short", "{\"split\": 5,\n \"rows\": [\n {\"a\": 1}", false,
       {"t.json:3: syntax error while parsing array - unexpected end of input; expected ']'"}},
      {"not an object", "[1, 2]\n", false, {"t.json:1: not a table: the file holds no JSON object"}},
      {"no rows", "{\"split\": 5}\n", false, {"t.json:1: rows: no list of rows"}},
      {"rows not a list", "{\"split\": 5,\n\"rows\": {}}\n", false, {"t.json:2: rows: not a list of rows"}},
      {"repeated key", "{\"rows\": [\n{\"a\": 1,\n \"a\": 2}]}\n", true, {"t.json:3: a: repeated column"}},
      {"value that is a list", "{\"rows\": [{\"a\":\n [1]}]}\n", true,
       {"t.json:2: a: a list or object where a value belongs"}},
      {"row that is no object", "{\"rows\": [{\"a\": 1},\n 7]}\n", true,
       {"t.json:2: '7' a row that is not an object"}},
      {"split not a number", "{\"split\": \"19\", \"rows\": []}\n", true,
       {"t.json:1: split: '19' not a whole number"}},
      {"split a fraction", "{\"split\": 1.5, \"rows\": []}\n", true, {"t.json:1: split: '1.5' not a whole number"}},
  };
  for (const Bad& c : cases) {
    JsonTable table;
    EXPECT_EQ(ReadJsonTable(c.text, &table), c.usable) << c.name;
    std::vector<std::string> problems = Problems(table);
    // The library's wording of syntax errors is its own: compare the place.
    if (!c.usable && problems.size() == 1 && c.problems[0].find("syntax error") != std::string::npos) {
      // Both sides are cut after the first ": ", which follows the line number, so "t.json:3: " is
      // compared and the library's wording is left out.
      EXPECT_EQ(problems[0].substr(0, problems[0].find(": ") + 2) + "not JSON",
                c.problems[0].substr(0, c.problems[0].find(": ") + 2) + "not JSON")
          << c.name << ": " << problems[0];
      // The reader's own prefix must still be there, since the comparison above adds "not JSON" to
      // both sides itself.
      EXPECT_NE(problems[0].find("not JSON: "), std::string::npos) << c.name << ": " << problems[0];
      continue;
    }
    EXPECT_EQ(problems, c.problems) << c.name;
  }
}

}  // namespace
}  // namespace kestrin
