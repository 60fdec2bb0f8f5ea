/*
 * Measures a text, builds a window around it and runs a nested event loop until that window is
 * hidden, so the caller is blocked meanwhile. OK and the window share one callback; its hiding of
 * the window is what ends the loop.
 */
#include "app/message_box_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace kestrin {

namespace {

constexpr int kTextSize = 12;
constexpr int kMargin = 14;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Serves the button and the window alike: as_window() is null for the button, so its enclosing
// window is hidden instead.
void Close(Fl_Widget* widget, void*) {
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  window->hide();
}

}  // namespace

void RunFltkMessageBox(const std::string& title, const std::string& text, MessageKind kind) {
  // Size the box to the text, within sensible limits; long texts wrap.
  fl_font(FL_HELVETICA, kTextSize);
  int text_w = 0, text_h = 0;
  // A width of 0 measures without wrapping; the second call passes 720 and gets the wrapped
  // height.
  fl_measure(text.c_str(), text_w, text_h, 0);
  const int max_text_w = 720;
  if (text_w > max_text_w) {
    text_w = max_text_w;
    text_h = 0;
    fl_measure(text.c_str(), text_w, text_h, 0);
  }
  // Labels draw a few pixels inside their box: room for that, so that a
  // measured line doesn't wrap.
  text_w = std::max(text_w, 120) + 8;
  const int icon_w = kind == MessageKind::kError ? kIconSize + kMargin : 0;
  const int body_h = std::max(text_h, kind == MessageKind::kError ? kIconSize : 0);
  // An error text measured 200 by 15 gives w = 14 + 46 + 208 + 14 = 282 and h = 14 + 32 + 14 + 25
  // + 14 = 99; the icon sets the body height.
  const int w = kMargin + icon_w + text_w + kMargin;
  const int h = kMargin + body_h + kMargin + kButtonHeight + kMargin;

  Fl_Window window(w, h);
  window.copy_label(title.c_str());
  if (kind == MessageKind::kError) {
    // Widgets created before end() become children of the window, which deletes them when it goes
    // out of scope.
    Fl_Box* icon = new Fl_Box(kMargin, kMargin, kIconSize, kIconSize, "!");
    icon->box(FL_OVAL_BOX);
    icon->color(FL_DARK_RED);
    icon->labelcolor(FL_WHITE);
    icon->labelfont(FL_HELVETICA_BOLD);
    icon->labelsize(20);
  }
  Fl_Box* message = new Fl_Box(kMargin + icon_w, kMargin, text_w, body_h);
  message->copy_label(text.c_str());
  message->labelfont(FL_HELVETICA);
  message->labelsize(kTextSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  Fl_Return_Button* ok = new Fl_Return_Button((w - kButtonWidth) / 2, h - kMargin - kButtonHeight, kButtonWidth,
                                              kButtonHeight, "OK");
  ok->labelsize(kTextSize);
  ok->callback(Close);
  window.end();
  // Escape and the close box end the box as OK does.
  window.callback(Close);
  window.set_modal();

  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh);
  window.position(sx + (sw - w) / 2, sy + (sh - h) / 2);
  window.show();
  ok->take_focus();
  while (window.shown()) Fl::wait();
}

}  // namespace kestrin
