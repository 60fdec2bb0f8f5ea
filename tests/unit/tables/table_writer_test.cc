// The CSV and JSON writers: quoting and escaping of texts, UTF-8 from the
// string list's Latin-1 bytes, and whole tables read back by a JSON parser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "text/field_text.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/line_list.h"
#include "tables/csv_table_writer.h"
#include "tables/json_table_writer.h"
#include "text/cell_text.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::Bytes;

// Checks the CSV and JSON writers from single texts up to whole documents. The text tests append
// one string and compare or parse the result; the fixture then builds one row by hand and passes
// it through the head, row and tail calls, which must come in that order to make a complete table.
// JSON output is judged by parsing it, and its numbers are held against what ValueText gives for
// the same field and row. The last test writes a document without rows to look at the field list
// alone.
TEST(CsvTextTest, QuotedOnlyWhenItMustBe) {
  const struct {
    std::string text;
    std::string csv;
  } cases[] = {
      {"", ""},
      {"Corvane R", "Corvane R"},
      {"  padded  ", "  padded  "},  // blanks are kept, no quoting needed
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"cr\rlf\n", "\"cr\rlf\n\""},
      {"semi;colon\ttab", "semi;colon\ttab"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                   // Latin-1 é
      {"\x80\xFF", "\xC2\x80\xC3\xBF"},                     // both ends of the upper half
      {"\xD6l, \"x\"", "\"\xC3\x96l, \"\"x\"\"\""},         // converted inside quotes too
  };
  for (const auto& c : cases) {
    // Text already in the buffer has to survive, since a row is built by appending one value after
    // another.
    std::string out = "prefix,";
    AppendCsvText(c.text, &out);
    EXPECT_EQ(out, "prefix," + c.csv) << c.text;
  }
}

TEST(JsonTextTest, EscapedAndReadBackAsUtf8) {
  // The case with a nul gives its length, 10, because a string made from a plain literal would end
  // at the nul.
  const struct {
    std::string text;
    std::string utf8;  // what a JSON reader gets back
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"quote \" and \\ slash", "quote \" and \\ slash"},
      {std::string("nul\0ctl\x01\x1F\x7F", 10), std::string("nul\0ctl\x01\x1F\x7F", 10)},
      {"tab\tcr\rlf\n", "tab\tcr\rlf\n"},
      {"\xE9\x80\xFF", "\xC3\xA9\xC2\x80\xC3\xBF"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(c.text, &out);
    nlohmann::json parsed;
    // Parsing instead of comparing the escaped text leaves the writer free to pick among the
    // escapes JSON allows.
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(out)) << out;
    ASSERT_TRUE(parsed.is_string());
    EXPECT_EQ(parsed.get<std::string>(), c.utf8) << out;
  }
}

// A car base row (split 31): names from the string list, a mark, numbers.
class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    split = FindSplit(31);
    ASSERT_NE(split, nullptr);
    strings.SetText("zero\none\nMaker, \"Q\"\nCar \xC9t\xE9 2.0\n");
    // 76 bytes are 38 words of two bytes, the row length the tests pass to AppendHead.
    row.assign(76, 0);
    row[0] = 0x15;  // word0 0115: the mark is set
    row[1] = 0x01;
    row[58] = 0x0A;  // tuner 0A
    // Lines count from zero, so index 2 is the Maker line, the third in the list.
    row[60] = 2;     // name1: line 2
    row[62] = 3;     // name2: line 3
    row[68] = 0xFF;  // number -1
    row[69] = 0xFF;
    row[70] = 0xFF;
    row[71] = 0xFF;
    view.row = ByteReader(row.data(), row.size());
    view.number = 0x1A;
    // The view keeps a pointer to the list, so both are members and live equally long.
    view.strings = &strings;
  }

  const SplitInfo* split = nullptr;
  LineList strings;
  Bytes row;
  RowView view;
};

TEST_F(WriterTest, CsvRowHoldsEveryFieldInOrder) {
  CsvTableWriter writer(TableFields(*split));
  std::string out;
  writer.AppendHead(*split, 38, &out);
  writer.AppendRow(view, &out);
  writer.AppendTail(&out);
  std::string header;
  for (const Field* field : TableFields(*split)) header += std::string(header.empty() ? "" : ",") + field->name;
  EXPECT_EQ(out.substr(0, out.find("\r\n")), header);
  // Skips the header and the two bytes of its line end.
  const std::string line = out.substr(header.size() + 2);
  // row, word0, word1 (no value column here), then the category's fields in
  // line order: the int32 number signed, names quoted where they must be.
  EXPECT_EQ(line.substr(0, line.find(",0A,")), "001A,0115,0000,-1");
  // Each name stands before its own line number: Maker before 2, Car before 3.
  EXPECT_NE(line.find(",0A,1,\"Maker, \"\"Q\"\"\",2,Car \xC3\x89t\xC3\xA9 2.0,3"), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  EXPECT_EQ(line.find("\r\n"), line.size() - 2) << "one line per row";
}

TEST_F(WriterTest, JsonDocumentReadsBackWithTypesAndValues) {
  const auto fields = TableFields(*split);
  // No row, one row and several rows differ in the separators they need between rows.
  for (int rows : {0, 1, 3}) {
    JsonTableWriter writer(fields);
    std::string out;
    writer.AppendHead(*split, 38, &out);
    for (int r = 0; r < rows; ++r) writer.AppendRow(view, &out);
    writer.AppendTail(&out);
    // The ordered type keeps keys as written; the plain json type sorts them, and the check of the
    // key order below would fail.
    nlohmann::ordered_json doc;
    ASSERT_NO_THROW(doc = nlohmann::ordered_json::parse(out)) << out;
    EXPECT_EQ(doc["split"], 31);
    EXPECT_EQ(doc["table"], "base");
    EXPECT_EQ(doc["row_length"], 38);
    ASSERT_EQ(doc["fields"].size(), fields.size());
    ASSERT_EQ(doc["rows"].size(), static_cast<size_t>(rows));
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(doc["fields"][i]["name"], fields[i]->name);
    if (rows == 0) continue;
    const auto& first = doc["rows"][0];
    ASSERT_EQ(first.size(), fields.size());
    size_t i = 0;
    for (auto it = first.begin(); it != first.end(); ++it, ++i) {
      const Field& field = *fields[i];
      EXPECT_EQ(it.key(), field.name) << "keys in field order";
      const std::string text = ValueText(field, view);
      if (ValueFormOf(field) == ValueForm::kNumber) {
        ASSERT_TRUE(it.value().is_number()) << field.name;
        EXPECT_DOUBLE_EQ(it.value().get<double>(), std::strtod(text.c_str(), nullptr)) << field.name;
      } else {
        ASSERT_TRUE(it.value().is_string()) << field.name;
      }
    }
    EXPECT_EQ(first["row"], "001A");
    EXPECT_EQ(first["tuner"], "0A");
    EXPECT_EQ(first["number"], -1);
    EXPECT_FALSE(first.contains("value"));
    EXPECT_EQ(first["name1"], "Maker, \"Q\"");
    EXPECT_EQ(first["name2"], "Car \xC3\x89t\xC3\xA9 2.0");
  }
}

TEST(FieldListJsonTest, ScaledDerivedAndPlainFields) {
  const SplitInfo* engine = FindSplit(7);
  ASSERT_NE(engine, nullptr);
  JsonTableWriter writer(TableFields(*engine));
  std::string out;
  writer.AppendHead(*engine, 28, &out);
  writer.AppendTail(&out);
  const auto doc = nlohmann::ordered_json::parse(out);
  // Returns a copy of the entry. For an unknown name it records a failure and returns a null value
  // of the same type, so the caller's comparison fails as well.
  auto field = [&](const std::string& name) {
    for (const auto& f : doc["fields"]) {
      if (f["name"] == name) return f;
    }
    ADD_FAILURE() << "no field " << name;
    return nlohmann::ordered_json();
  };
  // Comparing the dumped text pins the order of the keys and which ones appear: scale, bias and
  // decimals for the scaled field, source for the horsepower field, neither for the row number.
  EXPECT_EQ(field("row").dump(), R"({"name":"row","offset":-1,"width":"none","shown":"rownumber","derived":true})");
  EXPECT_EQ(field("Trq").dump(),
            R"({"name":"Trq","offset":50,"width":"word","shown":"scaled","derived":false,"scale":0.1,"bias":0.0,"decimals":1})");
  EXPECT_EQ(field("hp").dump(),
            R"({"name":"hp","offset":46,"width":"word","shown":"horsepower","derived":true,"source":"Pwr"})");
  EXPECT_EQ(field("rpm")["factor"], 10);
  EXPECT_EQ(field("word0").dump(), R"({"name":"word0","offset":0,"width":"word","shown":"hex","derived":false})");
  EXPECT_EQ(doc["rows"].size(), 0u);
}

}  // namespace
}  // namespace kestrin
