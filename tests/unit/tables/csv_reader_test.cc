// The CSV reader: records as RFC 4180 and spreadsheets write them, the line
// each begins on, and broken quotes refused with the line and the reason.
#include "tables/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read {
  Records records;
  std::vector<uint64_t> lines;
  std::vector<std::string> problems;  // "LINE: what"
};

Read ReadAll(std::string_view text, char separator = ',') {
  Read read;
  CsvReader reader(text, separator);
  std::vector<std::string> values;
  for (int guard = 0; guard < 1000; ++guard) {
    const CsvReader::Step step = reader.Next(&values);
    if (step == CsvReader::Step::kEnd) return read;
    if (step == CsvReader::Step::kBroken) {
      read.problems.push_back(std::to_string(reader.problem_line()) + ": " + reader.problem());
      continue;
    }
    read.records.push_back(values);
    read.lines.push_back(reader.line());
  }
  ADD_FAILURE() << "the reader never ends";
  return read;
}

struct Case {
  const char* name;
  std::string text;
  Records records;
  std::vector<uint64_t> lines;
};

TEST(CsvReader, ReadsRecords) {
  const Case cases[] = {
      {"crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"lf", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"lone cr", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"no end on the last line", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"byte order mark", "\xEF\xBB\xBF" "a,b\r\n", {{"a", "b"}}, {1}},
      {"empty values", ",x,\r\n,,\r\n", {{"", "x", ""}, {"", "", ""}}, {1, 2}},
      {"blank lines are no records", "\r\na\r\n\r\n\nb\r\n\r\n", {{"a"}, {"b"}}, {2, 5}},
      {"blanks stay in values", " a , b \r\n", {{" a ", " b "}}, {1}},
      {"quoted comma", "\"a,b\",c\r\n", {{"a,b", "c"}}, {1}},
      {"doubled quote", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}, {1}},
      {"empty quoted", "\"\",\"\"\r\n", {{"", ""}}, {1}},
      {"line ends in quotes count as lines",
       "\"two\r\nlines\",x\r\n\"lf\nonly\"\r\nnext\r\n",
       {{"two\r\nlines", "x"}, {"lf\nonly"}, {"next"}},
       {1, 3, 5}},
      {"quoted last value without line end", "a,\"b\"", {{"a", "b"}}, {1}},
      {"high bytes pass unchanged", "Caf\xC3\xA9,\xE9\r\n", {{"Caf\xC3\xA9", "\xE9"}}, {1}},
      {"nothing", "", {}, {}},
      {"only a byte order mark", "\xEF\xBB\xBF", {}, {}},
  };
  for (const Case& c : cases) {
    const Read read = ReadAll(c.text);
    EXPECT_EQ(read.records, c.records) << c.name;
    EXPECT_EQ(read.lines, c.lines) << c.name;
    EXPECT_TRUE(read.problems.empty()) << c.name << ": " << (read.problems.empty() ? "" : read.problems[0]);
  }
}

struct BrokenCase {
  const char* name;
  std::string text;
  std::vector<std::string> problems;
  Records records;  // what is read around them
};

TEST(CsvReader, RefusesBrokenQuotesAndGoesOn) {
  const BrokenCase cases[] = {
      {"never closed", "a,b\r\n1,\"2\r\n3,4\r\n", {"2: a quote opened here is never closed"}, {{"a", "b"}}},
      {"text after the closing quote", "\"a\"b,c\r\nd,e\r\n", {"1: text after a closing quote"}, {{"d", "e"}}},
      {"quote inside a value", "a,b\"c\r\nd,e\r\n", {"1: a quote inside a value that doesn't begin with one"},
       {{"d", "e"}}},
      {"after a quoted line end", "x\r\n\"a\r\nb\"c,d\r\ne\r\n", {"3: text after a closing quote"}, {{"x"}, {"e"}}},
      {"two in one file", "a\"\r\nok\r\n\"b\"x\r\n", {"1: a quote inside a value that doesn't begin with one",
                                                     "3: text after a closing quote"}, {{"ok"}}},
  };
  for (const BrokenCase& c : cases) {
    const Read read = ReadAll(c.text);
    EXPECT_EQ(read.problems, c.problems) << c.name;
    EXPECT_EQ(read.records, c.records) << c.name;
  }
}

// The views of a record stay whole until the next one is read, also when
// several values had doubled quotes (they are put together in the reader's
// own room, which grows while the record is read).
TEST(CsvReader, ViewsOfARecordHoldItsValues) {
  const std::string long_part(300, 'x');
  const std::string text = "a,\"1\"\"" + long_part + "\",b,\"\"\"2\"\"\",\"c,d\",\"3" + long_part + "\"\"\"\r\n"
                           "\"\"\"\",plain\r\n";
  const std::vector<std::vector<std::string>> expected = {
      {"a", "1\"" + long_part, "b", "\"2\"", "c,d", "3" + long_part + "\""},
      {"\"", "plain"},
  };
  CsvReader reader(text);
  std::vector<std::string_view> views;
  for (const std::vector<std::string>& record : expected) {
    ASSERT_EQ(reader.Next(&views), CsvReader::Step::kRecord);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), record);
  }
  EXPECT_EQ(reader.Next(&views), CsvReader::Step::kEnd);
}

}  // namespace
// Lines taken whole through PeekLine() and SkipLine() read as Next() reads
// them (same records, same lines after), and only lines that are exactly
// one record are offered.
TEST(CsvReader, PeekedLinesAreWholeRecords) {
  struct PeekCase {
    const char* name;
    std::string text;
    std::vector<std::string> peeked;  // the lines offered, in order
  };
  const PeekCase cases[] = {
      {"crlf lines", "a,b\r\n1,2\r\n", {"a,b\r\n", "1,2\r\n"}},
      {"blank lines first", "\r\n\n\r\na\r\n", {"a\r\n"}},
      {"lf or lone cr: read", "a\nb\rc\r\n", {"c\r\n"}},
      {"a lone cr ends a line of its own", "a\rb,c\r\nd\r\n", {"b,c\r\n", "d\r\n"}},
      {"quotes: read", "\"x\r\ny\",z\r\n\"q\"\r\nw\r\n", {"w\r\n"}},
      {"last line without its end: read", "a\r\nb", {"a\r\n"}},
      {"byte order mark", "\xEF\xBB\xBF" "a\r\n", {"a\r\n"}},
  };
  for (const PeekCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Read expected = ReadAll(c.text);
    Read read;
    std::vector<std::string> peeked;
    CsvReader reader(c.text);
    std::vector<std::string> values;
    for (int guard = 0; guard < 100; ++guard) {
      const std::string_view line = reader.PeekLine();
      if (!line.empty()) {
        peeked.emplace_back(line);
        const Read alone = ReadAll(line);
        ASSERT_EQ(alone.records.size(), 1u) << line;
        reader.SkipLine(line);
        read.records.push_back(alone.records[0]);
        read.lines.push_back(reader.line());
        continue;
      }
      const CsvReader::Step step = reader.Next(&values);
      if (step == CsvReader::Step::kEnd) break;
      ASSERT_EQ(step, CsvReader::Step::kRecord);
      read.records.push_back(values);
      read.lines.push_back(reader.line());
    }
    EXPECT_EQ(peeked, c.peeked);
    EXPECT_EQ(read.records, expected.records);
    EXPECT_EQ(read.lines, expected.lines);
  }
}

// The ';' of spreadsheets with a decimal comma: commas are then plain bytes
// of a value, and a quote after a closing quote's ',' is broken.
TEST(CsvReader, ReadsValuesSeparatedBySemicolons) {
  const Read read = ReadAll("\"row\";\"a;b\";x\r\n0000;1,5;\r\n\"q\",1;2\r\n", ';');
  EXPECT_EQ(read.records, (Records{{"row", "a;b", "x"}, {"0000", "1,5", ""}}));
  EXPECT_EQ(read.lines, (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(read.problems, (std::vector<std::string>{"3: text after a closing quote"}));
}

// A second reader begun at a record's start and line reads what the first
// reads from there on, with the same lines.
TEST(CsvReader, ReadsOnFromARecordsStart) {
  const std::string text = "\xEF\xBB\xBF" "h;i\r\n\r\n\"two\nlines\";x\r\nnext;1\r\nlast\r\n";
  CsvReader reader(text, ';');
  std::vector<std::string> values;
  ASSERT_EQ(reader.Next(&values), CsvReader::Step::kRecord);
  ASSERT_EQ(reader.Next(&values), CsvReader::Step::kRecord);
  ASSERT_EQ(reader.line(), 3u);
  CsvReader rest(text, ';', reader.record_start(), reader.line());
  Records records;
  std::vector<uint64_t> lines;
  while (rest.Next(&values) == CsvReader::Step::kRecord) {
    records.push_back(values);
    lines.push_back(rest.line());
  }
  EXPECT_EQ(records, (Records{{"two\nlines", "x"}, {"next", "1"}, {"last"}}));
  EXPECT_EQ(lines, (std::vector<uint64_t>{3, 5, 6}));
}

}  // namespace kestrin
