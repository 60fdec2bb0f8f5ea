#include "app/ui_fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <FL/fl_draw.H>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "app/dropped_file.h"
#include "app/form_layout.h"
#include "app/label_text_fltk.h"
#include "app/message_box_fltk.h"
#include "app/open_dialog_fltk.h"
#include "app/report_window_fltk.h"
#include "app/road_layout.h"
#include "app/tab_order.h"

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

// The text cut at its start, behind "...", until it is no wider than room
// in the captions' font.
std::string ElidedAtStart(const std::string& text, int room) {
  fl_font(FL_HELVETICA, kFontHeight);
  if (fl_width(text.c_str()) <= room) return text;
  for (size_t cut = 1; cut < text.size(); ++cut) {
    // Don't start inside a UTF-8 sequence.
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) continue;
    const std::string shown = "..." + text.substr(cut);
    if (fl_width(shown.c_str()) <= room) return shown;
  }
  return "...";
}

}  // namespace

// The main window: takes files dropped on it. The drop's text arrives as a
// paste once the drag has ended; the paths are handed on from the event
// loop, so the action (with its dialogs) doesn't run inside the drop.
class FltkUi::Window : public Fl_Window {
 public:
  Window(FltkUi* ui, int w, int h, const char* title) : Fl_Window(w, h, title), ui_(ui) {}

  int handle(int event) override {
    switch (event) {
      case FL_DND_ENTER:
      case FL_DND_DRAG:
      case FL_DND_RELEASE:
        // The window, not the button under the mouse, takes the drop and
        // its text.
        Fl::belowmouse(this);
        return 1;
      case FL_DND_LEAVE:
        return 1;
      case FL_PASTE: {
        std::vector<std::string> paths = PathsOfDrop(Fl::event_text() ? Fl::event_text() : "");
        if (!paths.empty() && ui_->dropped_.empty()) {
          ui_->dropped_ = std::move(paths);
          Fl::add_timeout(0.0, DeliverDrop, ui_);
        }
        return 1;
      }
      default:
        return Fl_Window::handle(event);
    }
  }

 private:
  FltkUi* ui_;
};

// The drop's end goes to the widget under the mouse, which the pointer's
// return after the drag may have made a button (it was the window during
// the drag); a button refuses it and FLTK asks the global handlers. The
// window takes it there, and with it the dropped text.
FltkUi::Window* FltkUi::drop_window_ = nullptr;

int FltkUi::DropEndHandler(int event) {
  if (event != FL_DND_RELEASE || drop_window_ == nullptr) return 0;
  Fl::belowmouse(drop_window_);
  return 1;
}

void FltkUi::DeliverDrop(void* data) {
  FltkUi* ui = static_cast<FltkUi*>(data);
  std::vector<std::string> paths = std::move(ui->dropped_);
  ui->dropped_.clear();
  if (ui->on_drop_) ui->on_drop_(paths);
}

FltkUi::FltkUi() {
  Fl::scheme("gtk+");
  Fl::set_font(FL_HELVETICA, kSansFace);
  Fl::visible_focus(1);

  auto window = std::make_unique<Window>(this, kClientWidth, kClientHeight, kWindowTitle);
  drop_window_ = window.get();
  Fl::add_handler(DropEndHandler);
  window_ = std::move(window);
  window_->callback(WindowCallback);
  window_->begin();
  // Buttons first, in tab order, so that Tab moves through them as listed;
  // then the labels, which take no focus.
  const std::vector<const ControlLayout*> buttons = ButtonsInTabOrder(kFormControls);
  for (const ControlLayout* c : buttons) {
    Fl_Button* button = new Fl_Button(c->x, c->y, c->width, c->height);
    button->copy_label(c->caption);
    button->labelfont(FL_HELVETICA);
    button->labelsize(kFontHeight);
    button->callback(ButtonCallback, this);
    buttons_[static_cast<size_t>(c->button)] = button;
  }
  // The edit road's buttons come after the four in tab order.
  const std::vector<const RoadControlLayout*> road = ButtonsInTabOrder(kRoadControls);
  for (const RoadControlLayout* c : road) {
    Fl_Button* button = new Fl_Button(c->x, c->y, c->width, c->height);
    button->copy_label(c->caption);
    button->labelfont(FL_HELVETICA);
    button->labelsize(kFontHeight);
    button->tooltip(c->tooltip);
    button->callback(RoadButtonCallback, this);
    road_buttons_[static_cast<size_t>(c->button)] = button;
  }
  for (const RoadControlLayout& c : kRoadControls) {
    if (c.kind == ControlKind::kButton) continue;
    Fl_Box* label = new Fl_Box(c.x, c.y, c.width, c.height);
    label->copy_label(c.caption);
    label->labelfont(FL_HELVETICA);
    label->labelsize(kFontHeight);
    label->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    if (c.kind == ControlKind::kStatus) status_ = label;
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

FltkUi::~FltkUi() {
  Fl::remove_handler(DropEndHandler);
  drop_window_ = nullptr;
}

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

void FltkUi::RoadButtonCallback(Fl_Widget* button, void* data) {
  FltkUi* ui = static_cast<FltkUi*>(data);
  for (size_t i = 0; i < ui->road_buttons_.size(); ++i) {
    if (ui->road_buttons_[i] == button && ui->on_road_click_) ui->on_road_click_(static_cast<RoadButton>(i));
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

void FltkUi::SetRoadButtonEnabled(RoadButton button, bool enabled) {
  Fl_Button* b = road_buttons_[static_cast<size_t>(button)];
  if (enabled) {
    b->activate();
  } else {
    b->deactivate();
  }
}

void FltkUi::SetRoadButtonCaption(RoadButton button, const std::string& caption) {
  road_buttons_[static_cast<size_t>(button)]->copy_label(caption.c_str());
}

bool FltkUi::ButtonEnabled(ButtonId button) const { return buttons_[static_cast<size_t>(button)]->active() != 0; }

void FltkUi::SetStatus(const std::string& text) {
  if (!status_) return;
  status_->copy_label(LabelText(ElidedAtStart(text, status_->w() - 4)).c_str());
  status_->tooltip(nullptr);
  status_->copy_tooltip(text.c_str());
  window_->redraw();
}

bool FltkUi::RunFolderDialog(const std::string& title, const std::string& start, std::string* path) {
  return RunFltkFolderDialog(title, start, path);
}

bool FltkUi::RunOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) {
  return RunFltkOpenFilesDialog(settings, paths);
}

bool FltkUi::RunSaveDialog(const OpenDialogSettings& settings, std::string* path) {
  return RunFltkSaveDialog(settings, path);
}

int FltkUi::Choose(const std::string& text, const std::vector<std::string>& answers) {
  return RunFltkChoice(kMessageTitle, text, answers);
}

int FltkUi::ShowReport(const ReportWindowSettings& report) { return RunFltkReportWindow(report); }

void FltkUi::OpenFolder(const std::string& folder) {
  // xdg-open in a grandchild, so that it runs on after this program and
  // leaves no zombie; nothing happens where there is none.
  const pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", folder.c_str(), static_cast<char*>(nullptr));
    }
    _exit(0);
  }
  if (child > 0) waitpid(child, nullptr, 0);
}

void FltkUi::Terminate() {
  terminated_ = true;
  while (Fl_Window* w = Fl::first_window()) w->hide();
}

}  // namespace kestrin
