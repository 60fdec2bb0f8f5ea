/*
 * Walks the text once, splitting it at newlines and turning colour escapes into a style letter for
 * each byte kept; PlainText runs the same walk and drops the letters.
 */
#include "app/report_style.h"

namespace kestrin {

namespace {

// The style an SGR escape's parameters select ("1", "36", "31", "32", "" or
// "0" for plain).
TextStyle StyleOf(std::string_view parameters) {
  if (parameters == "1") return TextStyle::kBold;
  if (parameters == "36") return TextStyle::kRow;
  if (parameters == "31") return TextStyle::kOld;
  if (parameters == "32") return TextStyle::kNew;
  return TextStyle::kPlain;
}

}  // namespace

std::vector<StyledLine> StyledLines(std::string_view text) {
  std::vector<StyledLine> lines(1);
  TextStyle style = TextStyle::kPlain;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
      // CSI: parameters, then one final byte in @..~.
      size_t end = i + 2;
      while (end < text.size() && !(text[end] >= '@' && text[end] <= '~')) ++end;
      if (end < text.size() && text[end] == 'm') style = StyleOf(text.substr(i + 2, end - i - 2));
      // An escape cut off by the end of the text swallows the rest and leaves the style as it was.
      i = end < text.size() ? end + 1 : end;
      continue;
    }
    if (c == '\n') {
      lines.emplace_back();
      // A colour left open doesn't run on into the next line.
      style = TextStyle::kPlain;
    } else if (c != '\r') {
      lines.back().text += c;
      lines.back().styles += static_cast<char>(style);
    }
    ++i;
  }
  // The line begun after a final newline goes: "a\n" gives one line and "a\n\n" two, while empty
  // text gives none.
  if (lines.back().text.empty()) lines.pop_back();
  return lines;
}

std::string PlainText(std::string_view text) {
  std::string plain;
  for (const StyledLine& line : StyledLines(text)) plain += line.text + "\n";
  return plain;
}

}  // namespace kestrin
