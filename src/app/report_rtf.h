// A report's text as rich text (RTF), for a text control that draws it:
// each line as a paragraph, each run of bytes in its style's colour and
// weight (app/report_style.h), in a fixed-width face. The bytes are 8-bit
// text of the system's code page; every byte stands for itself.
#ifndef KESTRIN_APP_REPORT_RTF_H
#define KESTRIN_APP_REPORT_RTF_H

#include <string>
#include <string_view>

namespace kestrin {

// The RTF document of a report's text (with the report's colour escapes).
std::string ReportRtf(std::string_view text);

}  // namespace kestrin

#endif  // KESTRIN_APP_REPORT_RTF_H
