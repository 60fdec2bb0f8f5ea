#include "app/report_rtf.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// The document's body: what follows the header's font size.
std::string Body(const std::string& rtf) {
  const size_t start = rtf.find("\\fs18 ");
  EXPECT_NE(start, std::string::npos);
  EXPECT_EQ(rtf.back(), '}');
  return rtf.substr(start + 6, rtf.size() - start - 7);
}

TEST(ReportRtfTest, RunsTakeTheirStylesAndEveryByteStandsForItself) {
  struct Case {
    const char* name;
    std::string text;
    std::string body;
  };
  const Case cases[] = {
      {"plain lines become paragraphs", "a\nb\n", "{\\cf1 a}\\par\n{\\cf1 b}"},
      {"an empty line stays a paragraph", "a\n\nb\n", "{\\cf1 a}\\par\n\\par\n{\\cf1 b}"},
      {"a change line in its colours", "  Pwr  \033[31m140\033[m -> \033[32m141\033[m\n",
       "{\\cf1   Pwr  }{\\cf3 140}{\\cf1  -> }{\\cf4 141}"},
      {"bold piece line and cyan row", "\033[1mpiece 07\033[m\n\033[36mrow 0001\033[m\n",
       "{\\b\\cf1 piece 07}\\par\n{\\cf2 row 0001}"},
      // RTF's own characters would end a group or start a control word and
      // lose the rest of the text.
      {"braces and backslashes escaped", "{C:\\x} \\par\n", "{\\cf1 \\{C:\\\\x\\} \\\\par}"},
      {"8-bit bytes as hexadecimal escapes", "Caf\xe9 \xff\n", "{\\cf1 Caf\\'e9 \\'ff}"},
      {"a tab and a control byte", "a\tb\x01\n", "{\\cf1 a\\tab b\\'01}"},
      {"no text", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Body(ReportRtf(c.text)), c.body);
  }
}

}  // namespace
}  // namespace kestrin
