/*
 * Checks that StyledLines splits a report into lines with one style letter per remaining byte, and
 * that PlainText removes the escapes but keeps the line ends.
 */
#include "app/report_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

TEST(ReportStyleTest, EachByteTakesTheStyleOfTheEscapeBeforeIt) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> styles;
  };
  // A is plain, B bold, C cyan, D red and E green. The change line counts out as 9 A, 3 D for 140,
  // 4 A for the arrow and its spaces, and 3 E for 141.
  const Case cases[] = {
      {"plain text", "a\nbc\n", {"a", "bc"}, {"A", "AA"}},
      {"no final line end", "a\nb", {"a", "b"}, {"A", "A"}},
      {"a change line",
       "    Pwr  \033[31m140\033[m -> \033[32m141\033[m\n",
       {"    Pwr  140 -> 141"},
       {"AAAAAAAAADDDAAAAEEE"}},
      {"bold and cyan, reset at the line end", "\033[1mpiece\n\033[36mrow\033[m\n", {"piece", "row"}, {"BBBBB", "CCC"}},
      {"other escapes dropped, CR dropped", "\033[2Kx\033[0my\r\n", {"xy"}, {"AA"}},
      {"an escape cut at the end", "ab\033[3", {"ab"}, {"AA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<StyledLine> lines = StyledLines(c.text);
    // Must be fatal: the loop below indexes the expected lines by the actual count.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i]);
      EXPECT_EQ(lines[i].styles, c.styles[i]);
    }
  }
  EXPECT_EQ(PlainText("\033[1mpiece 07\033[m\n  \033[31m1\033[m -> \033[32m2\033[m\n"), "piece 07\n  1 -> 2\n");
}

}  // namespace
}  // namespace kestrin
