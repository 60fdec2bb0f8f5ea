/*
 * Tests how LineList splits text into lines, from memory and from a file, and how it looks lines
 * up by index and by name. Fixed cases pin the split rule first; generated texts are then checked
 * against ReferenceLines, a second splitter kept simple enough to verify by reading. Each text
 * goes through both SetText and LoadFromFile, so the two ways in must agree on the lines and on
 * has_zero_byte.
 */
#include "platform/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

TEST(LineListTest, EveryKindOfLineEndEndsALine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // An end closes the line before it, even an empty one: "\r\r\n\n" reads as CR, CR LF, LF and
  // gives three empty lines, while "" gives none.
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

// The lines of text as a plain reading of the rule gives them.
std::vector<std::string> ReferenceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    lines.push_back(line);
    line.clear();
    // Skips the LF of a CR LF pair, which would otherwise count as a second end and add an empty
    // line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  // Text after the last end is a line only if there is some, so "a\n" gives one line, not two.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Texts of every mix of line ends, other control bytes (tab, form feed,
// zero) inside lines, empty lines and a last line without an end, set and
// loaded from a file, against the plain reading.
TEST(LineListTest, MixedTextsSplitAsTheRuleSays) {
  testing::TempDir dir;
  const char alphabet[] = {'a', 'b', '\r', '\n', '\t', '\x0c', '\0', '\x0b', '\xE9', ' '};
  uint32_t state = 2024;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // Every seventh round is long, up to 294 * 13 = 3822 bytes; round 0 is the empty text, and the
    // others stay below 40.
    const size_t size = static_cast<size_t>(round % 7 == 0 ? round * 13 : round % 40);
    for (size_t i = 0; i < size; ++i) {
      // The fixed seed and wrapping unsigned arithmetic give the same texts on every run, so a
      // reported round can be repeated. The index comes from the upper bits because the low bits
      // of such a generator repeat quickly.
      state = state * 1103515245u + 12345u;
      text += alphabet[(state >> 16) % sizeof alphabet];
    }
    const std::vector<std::string> expected = ReferenceLines(text);
    const bool zero = text.find('\0') != std::string::npos;
    LineList set;
    set.SetText(text);
    ASSERT_EQ(set.lines(), expected) << round;
    EXPECT_EQ(set.has_zero_byte(), zero && !expected.empty()) << round;
    testing::WriteFile(dir / "list.txt", text);
    LineList loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir / "list.txt").ok());
    ASSERT_EQ(loaded.lines(), expected) << round;
    EXPECT_EQ(loaded.has_zero_byte(), set.has_zero_byte()) << round;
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
  // Names match without regard to case and the first match wins. The value starts after the first
  // '=', so "7=a=b" gives "a=b". A line without '=' reads like a missing name.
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
  // The list still holds three lines here, so the count of 0 below shows that a failed load
  // empties it.
  Status status = list.LoadFromFile(dir / "missing.txt");
  EXPECT_EQ(status.kind(), Status::Kind::kException);
  EXPECT_EQ(list.count(), 0u);
}

}  // namespace
}  // namespace kestrin
