#include "app/ui_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "app/form_layout.h"
#include "app/message_box_fltk.h"
#include "app/open_dialog_fltk.h"

namespace kestrin {

namespace {

constexpr char kMessageTitle[] = "Kestrin";
// A sans-serif face narrow enough for the longest label at 11 pixels
// (package fonts-urw-base35); fontconfig falls back to the default sans.
constexpr char kSansFace[] = " Nimbus Sans";

// The closing of the window ends the program; Escape, which FLTK takes for
// a close as well, does not.
void WindowCallback(Fl_Widget* window, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  window->hide();
}

// Asks the window manager for a fixed dialog frame: a title bar with the
// system menu and the close box only, no resizing, minimising or
// maximising.
void SetDialogFrame(Fl_Window* window) {
  struct MotifWmHints {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
  };
  constexpr unsigned long kHintFunctions = 1, kHintDecorations = 2;
  constexpr unsigned long kFunctionMove = 4, kFunctionClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
  MotifWmHints hints = {kHintFunctions | kHintDecorations, kFunctionMove | kFunctionClose,
                        kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, fl_xid(window), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
}

}  // namespace

FltkUi::FltkUi() {
  Fl::scheme("gtk+");
  Fl::set_font(FL_HELVETICA, kSansFace);
  Fl::visible_focus(1);

  window_ = std::make_unique<Fl_Window>(kClientWidth, kClientHeight, kWindowTitle);
  window_->callback(WindowCallback);
  window_->begin();
  // Buttons first, in tab order, so that Tab moves through them as listed;
  // then the labels, which take no focus.
  std::vector<const ControlLayout*> buttons;
  for (const ControlLayout& c : kFormControls) {
    if (c.kind == ControlKind::kButton) buttons.push_back(&c);
  }
  std::sort(buttons.begin(), buttons.end(),
            [](const ControlLayout* a, const ControlLayout* b) { return a->tab_order < b->tab_order; });
  for (const ControlLayout* c : buttons) {
    Fl_Button* button = new Fl_Button(c->x, c->y, c->width, c->height);
    button->copy_label(c->caption);
    button->labelfont(FL_HELVETICA);
    button->labelsize(kFontHeight);
    button->callback(ButtonCallback, this);
    buttons_[static_cast<size_t>(c->button)] = button;
  }
  for (const ControlLayout& c : kFormControls) {
    if (c.kind != ControlKind::kLabel) continue;
    Fl_Box* label = new Fl_Box(c.x, c.y, c.width, c.height);
    label->copy_label(c.caption);
    label->labelfont(FL_HELVETICA);
    label->labelsize(kFontHeight);
    label->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  }
  window_->end();
  window_->size_range(kClientWidth, kClientHeight, kClientWidth, kClientHeight);
}

FltkUi::~FltkUi() = default;

void FltkUi::Show() {
  fl_open_display();
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_work_area(x, y, w, h);
  window_->position(x + (w - kClientWidth) / 2, y + (h - kClientHeight) / 2);
  window_->show();
  SetDialogFrame(window_.get());
}

void FltkUi::ButtonCallback(Fl_Widget* button, void* data) {
  FltkUi* ui = static_cast<FltkUi*>(data);
  for (size_t i = 0; i < ui->buttons_.size(); ++i) {
    if (ui->buttons_[i] == button && ui->on_click_) ui->on_click_(static_cast<ButtonId>(i));
  }
}

void FltkUi::SetButtonEnabled(ButtonId button, bool enabled) {
  Fl_Button* b = buttons_[static_cast<size_t>(button)];
  if (enabled) {
    b->activate();
  } else {
    b->deactivate();
  }
}

void FltkUi::SetButtonCaption(ButtonId button, const std::string& caption) {
  buttons_[static_cast<size_t>(button)]->copy_label(caption.c_str());
}

std::string FltkUi::ButtonCaption(ButtonId button) const {
  const char* label = buttons_[static_cast<size_t>(button)]->label();
  return label ? label : "";
}

void FltkUi::Flush() { Fl::flush(); }

bool FltkUi::RunOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  return RunFltkOpenDialog(settings, path);
}

void FltkUi::ShowMessage(const std::string& text) { RunFltkMessageBox(kMessageTitle, text, MessageKind::kMessage); }

void FltkUi::ShowException(const std::string& text) {
  RunFltkMessageBox(kMessageTitle, text, MessageKind::kError);
}

void FltkUi::Terminate() {
  terminated_ = true;
  while (Fl_Window* w = Fl::first_window()) w->hide();
}

}  // namespace kestrin
