/*
 * Builds a modal report window on the stack, runs the event loop until it is hidden and returns
 * the chosen index. The text goes into two buffers of equal length, one with the bytes and one
 * with a style letter for each, which the view reads side by side. Buttons and close box share the
 * callback Close, which writes the answer through a pointer to a local of RunFltkReportWindow and
 * hides the window.
 */
#include "app/report_window_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <vector>

#include "app/label_text_fltk.h"
#include "app/report_style.h"

namespace kestrin {

namespace {

constexpr int kTextSize = 12;
constexpr int kHeadingHeight = 20;

struct Answer {
  int* chosen;
  int index;
};

void Close(Fl_Widget* widget, void* data) {
  const Answer* answer = static_cast<const Answer*>(data);
  *answer->chosen = answer->index;
  // The widget is the window itself when the close box or Escape calls, else a button, for which
  // as_window gives null.
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  window->hide();
}

}  // namespace

int RunFltkReportWindow(const ReportWindowSettings& report) {
  if (report.buttons.empty()) return -1;
  const int w = kReportWidth, h = kReportHeight;
  Fl_Double_Window window(w, h);
  window.copy_label(report.title.c_str());

  Fl_Box heading(kReportMargin, kReportMargin, w - 2 * kReportMargin, kHeadingHeight);
  heading.copy_label(LabelText(report.heading).c_str());
  heading.labelsize(kTextSize);
  heading.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);

  // One style per TextStyle, in its order ('A' to 'E').
  static const Fl_Text_Display::Style_Table_Entry kStyles[] = {
      {FL_BLACK, FL_COURIER, kTextSize, 0},
      {FL_BLACK, FL_COURIER_BOLD, kTextSize, 0},
      {fl_rgb_color(0, 110, 130), FL_COURIER, kTextSize, 0},
      {fl_rgb_color(180, 0, 0), FL_COURIER, kTextSize, 0},
      {fl_rgb_color(0, 130, 0), FL_COURIER, kTextSize, 0},
  };
  Fl_Text_Buffer text, styles;
  std::string all, all_styles;
  for (const StyledLine& line : StyledLines(report.text)) {
    all += line.text + "\n";
    // The extra letter stands for the newline, so that both buffers keep the same offsets; without
    // it the colours would slip by one byte per line.
    all_styles += line.styles + "A";
  }
  text.text(all.c_str());
  styles.text(all_styles.c_str());

  const int text_y = kReportMargin + kHeadingHeight + 4;
  const int buttons_y = h - kReportMargin - kReportButtonHeight;
  // At the opening size the view's height is 445 - 10 - 34 = 401.
  Fl_Text_Display view(kReportMargin, text_y, w - 2 * kReportMargin, buttons_y - kReportMargin - text_y);
  view.buffer(&text);
  view.highlight_data(&styles, kStyles, static_cast<int>(sizeof(kStyles) / sizeof(kStyles[0])), 'A', nullptr,
                      nullptr);
  view.textfont(FL_COURIER);
  view.textsize(kTextSize);

  // The buttons at the bottom right, in a group that doesn't stretch.
  const int n = static_cast<int>(report.buttons.size());
  // Three buttons take 3 * 110 + 2 * 8 = 346 pixels, so their row starts at 760 - 10 - 346 = 404.
  const int row_w = n * kReportButtonWidth + (n - 1) * kReportButtonGap;
  Fl_Group row(w - kReportMargin - row_w, buttons_y, row_w, kReportButtonHeight);
  // Stays the answer when the window is hidden without Close, as FltkUi::Terminate does.
  int chosen = n - 1;
  std::vector<Answer> data;
  // Filled before any address is taken: a push_back may move the elements and leave the callbacks
  // with dangling pointers.
  for (int i = 0; i < n; ++i) data.push_back({&chosen, i});
  for (int i = 0; i < n; ++i) {
    Fl_Button* button = new Fl_Button(row.x() + i * (kReportButtonWidth + kReportButtonGap), buttons_y,
                                      kReportButtonWidth, kReportButtonHeight);
    button->copy_label(report.buttons[static_cast<size_t>(i)].c_str());
    button->labelsize(kTextSize);
    button->callback(Close, &data[static_cast<size_t>(i)]);
  }
  row.end();
  row.resizable(nullptr);
  window.end();
  window.resizable(&view);
  window.size_range(kReportMinWidth, kReportMinHeight);
  window.callback(Close, &data.back());
  window.set_modal();

  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh);
  window.position(sx + (sw - w) / 2, sy + (sh - h) / 2);
  window.show();
  view.take_focus();
  while (window.shown()) Fl::wait();
  text.text("");
  return chosen;
}

}  // namespace kestrin
