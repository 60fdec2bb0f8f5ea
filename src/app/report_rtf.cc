/*
 * Turns a report's text into one RTF document. StyledLines gives lines with a style letter per
 * byte, and ReportRtf writes each run of equal letters as a group that Opening begins and a brace
 * ends. The header opens the outermost group, closed last of all.
 */
#include "app/report_rtf.h"

#include <vector>

#include "app/report_style.h"

namespace kestrin {

namespace {

// The colour table's entries, 1 to 4 (0 is the text's default colour), and
// which one each style takes; the same colours as the other windows'.
constexpr char kHeader[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"
    "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green110\\blue130;\\red180\\green0\\blue0;\\red0\\green130\\blue0;}"
    "\\f0\\fs18 ";

const char* Opening(char style) {
  switch (static_cast<TextStyle>(style)) {
    case TextStyle::kBold:
      return "{\\b\\cf1 ";
    case TextStyle::kRow:
      return "{\\cf2 ";
    case TextStyle::kOld:
      return "{\\cf3 ";
    case TextStyle::kNew:
      return "{\\cf4 ";
    case TextStyle::kPlain:
      break;
  }
  return "{\\cf1 ";
}

// Tab is tested before the control bytes, since it is below 0x20 too. Bytes below 0x20 or from
// 0x80 up become \'hh: 0xE9 gives \'e9.
void AppendEscaped(char c, std::string* rtf) {
  static const char kHex[] = "0123456789abcdef";
  const unsigned char byte = static_cast<unsigned char>(c);
  if (c == '\\' || c == '{' || c == '}') {
    *rtf += '\\';
    *rtf += c;
  } else if (c == '\t') {
    *rtf += "\\tab ";
  } else if (byte < 0x20 || byte >= 0x80) {
    *rtf += "\\'";
    *rtf += kHex[byte >> 4];
    *rtf += kHex[byte & 0xF];
  } else {
    *rtf += c;
  }
}

}  // namespace

std::string ReportRtf(std::string_view text) {
  std::string rtf = kHeader;
  const std::vector<StyledLine> lines = StyledLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    const StyledLine& line = lines[n];
    for (size_t i = 0; i < line.text.size();) {
      size_t end = i;
      while (end < line.text.size() && line.styles[end] == line.styles[i]) ++end;
      rtf += Opening(line.styles[i]);
      for (size_t k = i; k < end; ++k) AppendEscaped(line.text[k], &rtf);
      rtf += '}';
      i = end;
    }
    // \par stands between lines, so the last one leaves no empty paragraph below it; an empty line
    // has no groups, only this.
    if (n + 1 < lines.size()) rtf += "\\par\n";
  }
  rtf += "}";
  return rtf;
}

}  // namespace kestrin
