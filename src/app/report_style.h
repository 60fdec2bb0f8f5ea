// The colours of a report window. The comparison's text report sets its
// parts apart with terminal colour escapes (bold piece lines, cyan rows, red
// old and green new values); a report window takes the same text and draws
// each run in its style, so the window and a terminal show the same.
#ifndef KESTRIN_APP_REPORT_STYLE_H
#define KESTRIN_APP_REPORT_STYLE_H

#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

enum class TextStyle : char { kPlain = 'A', kBold = 'B', kRow = 'C', kOld = 'D', kNew = 'E' };

struct StyledLine {
  std::string text;    // the line without its escapes
  std::string styles;  // one TextStyle per byte of text
};

// The lines of text, each with the style of every byte. Escapes other than
// the report's colours are dropped; a text without escapes is plain.
std::vector<StyledLine> StyledLines(std::string_view text);

// The text without its escapes.
std::string PlainText(std::string_view text);

}  // namespace kestrin

#endif  // KESTRIN_APP_REPORT_STYLE_H
