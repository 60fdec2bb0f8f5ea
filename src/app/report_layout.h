// The look of a report window, shared by every Ui implementation: its size
// when it opens and its row of buttons at the bottom right (the end-to-end
// tests click them by these).
#ifndef KESTRIN_APP_REPORT_LAYOUT_H
#define KESTRIN_APP_REPORT_LAYOUT_H

namespace kestrin {

inline constexpr int kReportWidth = 760;
inline constexpr int kReportHeight = 480;
inline constexpr int kReportButtonWidth = 110;
inline constexpr int kReportButtonHeight = 25;
inline constexpr int kReportMargin = 10;
inline constexpr int kReportButtonGap = 8;
// The smallest size it can be made.
inline constexpr int kReportMinWidth = 360;
inline constexpr int kReportMinHeight = 200;

}  // namespace kestrin

#endif  // KESTRIN_APP_REPORT_LAYOUT_H
