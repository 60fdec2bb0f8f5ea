// Win32Ui: the window drawn with the plain Win32 API, as app/form_layout.h
// describes it, with the system's file-open dialog and message boxes.
#ifndef KESTRIN_APP_UI_WIN32_H
#define KESTRIN_APP_UI_WIN32_H

#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>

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
  // The captions' face at a pixel height and average character width (0:
  // the face's own), made once and kept until the window goes.
  HFONT Font(int height, int char_width);
  // The size of a text drawn with a font on the window's device context.
  SIZE TextExtent(HFONT font, const std::string& text) const;
  // The font in which a caption fits `room` pixels (FitCaption).
  HFONT FittingFont(const std::string& caption, int room);
  // Gives a button the font in which `caption` fits it.
  void FitButtonCaption(HWND button, const std::string& caption);

  HINSTANCE instance_;
  HWND window_ = nullptr;
  std::map<std::pair<int, int>, HFONT> fonts_;
  // The pixel height of a line in the full-size font.
  int caption_height_ = 0;
  std::array<HWND, kButtonCount> buttons_{};
  ClickHandler on_click_;
  bool terminated_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_WIN32_H
