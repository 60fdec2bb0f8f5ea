#include "app/message_box_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "app/label_text_fltk.h"

namespace kestrin {

namespace {

constexpr int kTextSize = 12;
constexpr int kMargin = 14;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;

// The answer a button stands for is its user data; the window's is the
// last answer.
struct Answer {
  int* chosen;
  int index;
};

void Close(Fl_Widget* widget, void* data) {
  const Answer* answer = static_cast<const Answer*>(data);
  *answer->chosen = answer->index;
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  window->hide();
}

int RunBox(const std::string& title, const std::string& text, MessageKind kind,
           const std::vector<std::string>& answers) {
  const std::string label = LabelText(text);
  // Size the box to the text, within sensible limits; long texts wrap.
  fl_font(FL_HELVETICA, kTextSize);
  int text_w = 0, text_h = 0;
  fl_measure(label.c_str(), text_w, text_h, 0);
  const int max_text_w = 720;
  if (text_w > max_text_w) {
    text_w = max_text_w;
    text_h = 0;
    fl_measure(label.c_str(), text_w, text_h, 0);
  }
  // Labels draw a few pixels inside their box: room for that, so that a
  // measured line doesn't wrap.
  text_w = std::max(text_w, 120) + 8;
  const int icon_w = kind == MessageKind::kError ? kIconSize + kMargin : 0;
  const int body_h = std::max(text_h, kind == MessageKind::kError ? kIconSize : 0);
  fl_font(FL_HELVETICA, kTextSize);
  std::vector<int> widths;
  int buttons_w = 0;
  for (const std::string& answer : answers) {
    widths.push_back(std::max(kButtonWidth, static_cast<int>(fl_width(answer.c_str())) + 24));
    buttons_w += widths.back() + (buttons_w > 0 ? kButtonGap : 0);
  }
  const int w = std::max(kMargin + icon_w + text_w + kMargin, kMargin + buttons_w + kMargin);
  const int h = kMargin + body_h + kMargin + kButtonHeight + kMargin;

  Fl_Window window(w, h);
  window.copy_label(title.c_str());
  if (kind == MessageKind::kError) {
    Fl_Box* icon = new Fl_Box(kMargin, kMargin, kIconSize, kIconSize, "!");
    icon->box(FL_OVAL_BOX);
    icon->color(FL_DARK_RED);
    icon->labelcolor(FL_WHITE);
    icon->labelfont(FL_HELVETICA_BOLD);
    icon->labelsize(20);
  }
  Fl_Box* message = new Fl_Box(kMargin + icon_w, kMargin, text_w, body_h);
  message->copy_label(label.c_str());
  message->labelfont(FL_HELVETICA);
  message->labelsize(kTextSize);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  int chosen = static_cast<int>(answers.size()) - 1;
  std::vector<Answer> data;
  for (size_t i = 0; i < answers.size(); ++i) data.push_back({&chosen, static_cast<int>(i)});
  std::vector<Fl_Button*> buttons;
  int x = (w - buttons_w) / 2;
  for (size_t i = 0; i < answers.size(); ++i) {
    const int y = h - kMargin - kButtonHeight;
    Fl_Button* button = i == 0 ? new Fl_Return_Button(x, y, widths[i], kButtonHeight)
                               : new Fl_Button(x, y, widths[i], kButtonHeight);
    button->copy_label(answers[i].c_str());
    button->labelsize(kTextSize);
    button->callback(Close, &data[i]);
    buttons.push_back(button);
    x += widths[i] + kButtonGap;
  }
  window.end();
  // Escape and the close box give the last answer (OK of a message).
  window.callback(Close, &data.back());
  window.set_modal();

  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh);
  window.position(sx + (sw - w) / 2, sy + (sh - h) / 2);
  window.show();
  buttons.front()->take_focus();
  while (window.shown()) Fl::wait();
  return chosen;
}

}  // namespace

void RunFltkMessageBox(const std::string& title, const std::string& text, MessageKind kind) {
  RunBox(title, text, kind, {"OK"});
}

int RunFltkChoice(const std::string& title, const std::string& text, const std::vector<std::string>& answers) {
  if (answers.empty()) return -1;
  return RunBox(title, text, MessageKind::kMessage, answers);
}

}  // namespace kestrin
