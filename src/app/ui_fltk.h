// FltkUi: the window drawn with FLTK on X11, as app/form_layout.h describes
// it, and the file-open dialog and message boxes the form asks for.
#ifndef KESTRIN_APP_UI_FLTK_H
#define KESTRIN_APP_UI_FLTK_H

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/ui.h"

class Fl_Button;
class Fl_Widget;
class Fl_Window;

namespace kestrin {

class FltkUi : public Ui {
 public:
  using ClickHandler = std::function<void(ButtonId)>;

  FltkUi();
  ~FltkUi() override;

  // Called with the button's id when a button is clicked.
  void SetClickHandler(ClickHandler handler) { on_click_ = std::move(handler); }
  // Shows the window centred on the screen.
  void Show();
  bool terminated() const { return terminated_; }

  void SetButtonEnabled(ButtonId button, bool enabled) override;
  void SetButtonCaption(ButtonId button, const std::string& caption) override;
  std::string ButtonCaption(ButtonId button) const override;
  void Flush() override;
  bool RunOpenDialog(const OpenDialogSettings& settings, std::string* path) override;
  void ShowMessage(const std::string& text) override;
  void ShowException(const std::string& text) override;
  void Terminate() override;

 private:
  static void ButtonCallback(Fl_Widget* button, void* data);

  std::unique_ptr<Fl_Window> window_;
  std::array<Fl_Button*, kButtonCount> buttons_{};
  ClickHandler on_click_;
  bool terminated_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_FLTK_H
