// The report window of the FLTK window: a heading, the report's text in a
// scrollable view with its parts set apart in colour (app/report_style.h),
// and a row of buttons at its bottom right. It can be resized.
#ifndef KESTRIN_APP_REPORT_WINDOW_FLTK_H
#define KESTRIN_APP_REPORT_WINDOW_FLTK_H

#include "app/ui.h"

namespace kestrin {

// The window's size when it opens, and its buttons' (the end-to-end test
// clicks them by these).
inline constexpr int kReportWidth = 760;
inline constexpr int kReportHeight = 480;
inline constexpr int kReportButtonWidth = 110;
inline constexpr int kReportButtonHeight = 25;
inline constexpr int kReportMargin = 10;
inline constexpr int kReportButtonGap = 8;

// Runs the window modally; returns the index of the button pressed (Escape
// and the close box give the last one).
int RunFltkReportWindow(const ReportWindowSettings& report);

}  // namespace kestrin

#endif  // KESTRIN_APP_REPORT_WINDOW_FLTK_H
