/*
 * Covers how a LineList cuts text into lines, and how lines are then found by index or by the name
 * before an equals sign. Loading from a file follows the same line rules and reports failure
 * through a Status.
 */
#include "platform/line_list.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

TEST(LineListTest, EveryKindOfLineEndEndsALine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A CR directly before an LF forms one line end with it, so "\r\r\n\n" splits as CR, CRLF, LF:
  // three empty lines. Text after the last end counts as a line only if there is any.
  const Case cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\n", {"a", ""}},
      {"\r\r\n\n", {"", "", ""}},
  };
  for (const Case& c : cases) {
    LineList list;
    list.SetText(c.text);
    EXPECT_EQ(list.lines(), c.lines) << c.text;
  }
}

TEST(LineListTest, LinesByIndex) {
  LineList list;
  list.SetText("zero\r\none\r\n" + std::string(5000, 'x') + "\r\n");
  EXPECT_EQ(list.Line(0), "zero");
  EXPECT_EQ(list.Line(1), "one");
  EXPECT_EQ(list.Line(2), std::string(4096, 'x')) << "at most 4096 characters";
  EXPECT_EQ(list.Line(3), "");
  EXPECT_EQ(list.Line(1000000), "");
}

TEST(LineListTest, ValueOfTheFirstLineWithTheName) {
  LineList list;
  // The first equals sign splits name from value, and names match in any case.
  for (const char* line : {"plain", "7=a=b", "Name=first", "NAME=second", "=nameless", "x="}) list.Add(line);
  EXPECT_EQ(list.Value("7"), "a=b");
  EXPECT_EQ(list.Value("name"), "first");
  EXPECT_EQ(list.Value("plain"), "");
  EXPECT_EQ(list.Value("x"), "");
  EXPECT_EQ(list.Value("missing"), "");
}

TEST(LineListTest, LoadFromFile) {
  testing::TempDir dir;
  testing::WriteFile(dir / "list.txt", std::string("a\r\n\r\nc\r\n"));
  LineList list;
  ASSERT_TRUE(list.LoadFromFile(dir / "list.txt").ok());
  EXPECT_EQ(list.lines(), (std::vector<std::string>{"a", "", "c"}));
  // A failed load also drops the three lines loaded before.
  Status status = list.LoadFromFile(dir / "missing.txt");
  EXPECT_EQ(status.kind(), Status::Kind::kException);
  EXPECT_EQ(list.count(), 0u);
}

}  // namespace
}  // namespace kestrin
