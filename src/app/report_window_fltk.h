// The report window of the FLTK window: a heading, the report's text in a
// scrollable view with its parts set apart in colour (app/report_style.h),
// and a row of buttons at its bottom right. It can be resized.
#ifndef KESTRIN_APP_REPORT_WINDOW_FLTK_H
#define KESTRIN_APP_REPORT_WINDOW_FLTK_H

#include "app/report_layout.h"
#include "app/ui.h"

namespace kestrin {

// Runs the window modally; returns the index of the button pressed (Escape
// and the close box give the last one).
int RunFltkReportWindow(const ReportWindowSettings& report);

}  // namespace kestrin

#endif  // KESTRIN_APP_REPORT_WINDOW_FLTK_H
