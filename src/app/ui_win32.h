// Win32Ui: the window drawn with the plain Win32 API, as app/form_layout.h
// describes it, with the system's file-open dialog and message boxes.
#ifndef KESTRIN_APP_UI_WIN32_H
#define KESTRIN_APP_UI_WIN32_H

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "app/ui.h"

namespace kestrin {

class Win32Ui : public Ui {
 public:
  using ClickHandler = std::function<void(ButtonId)>;

  // Creates the window, hidden, with all its controls. ok() tells whether
  // that worked.
  explicit Win32Ui(HINSTANCE instance);
  ~Win32Ui() override;
  Win32Ui(const Win32Ui&) = delete;
  Win32Ui& operator=(const Win32Ui&) = delete;

  bool ok() const { return window_ != nullptr; }
  // Called with the button's id when a button is clicked.
  void SetClickHandler(ClickHandler handler) { on_click_ = std::move(handler); }
  // Shows the window centred on the screen.
  void Show();
  // Runs the message loop until the window is closed or Terminate is
  // called.
  void Run();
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
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  void DrawLabel(const DRAWITEMSTRUCT* item);

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  std::array<HWND, kButtonCount> buttons_{};
  ClickHandler on_click_;
  bool terminated_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_WIN32_H
