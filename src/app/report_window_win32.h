// The report window of the Win32 window: a heading, the report's text in a
// scrollable read-only view with its parts set apart in colour (a rich text
// control; a plain one where the system has none), and a row of buttons at
// its bottom right. It can be resized; its text can be selected and copied.
#ifndef KESTRIN_APP_REPORT_WINDOW_WIN32_H
#define KESTRIN_APP_REPORT_WINDOW_WIN32_H

#include <windows.h>

#include "app/ui.h"

namespace kestrin {

// Runs the window modally over owner; returns the index of the button
// pressed (Escape and the close box give the last one), -1 without buttons
// or when the window can't be made.
int RunWin32ReportWindow(HWND owner, const ReportWindowSettings& report);

}  // namespace kestrin

#endif  // KESTRIN_APP_REPORT_WINDOW_WIN32_H
