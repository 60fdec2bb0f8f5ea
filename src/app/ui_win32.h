// Win32Ui: the window drawn with the plain Win32 API, as app/form_layout.h
// and app/road_layout.h describe it (the road's buttons with tooltips),
// with the system's file and folder dialogs and message boxes, and the
// questions and report windows that the edit road asks for. Files dropped
// on the window are handed to the drop handler.
#ifndef KESTRIN_APP_UI_WIN32_H
#define KESTRIN_APP_UI_WIN32_H

#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/ui.h"

namespace kestrin {

class Win32Ui : public Ui {
 public:
  using ClickHandler = std::function<void(ButtonId)>;
  using RoadClickHandler = std::function<void(RoadButton)>;
  using DropHandler = std::function<void(const std::vector<std::string>&)>;

  // Creates the window, hidden, with all its controls. ok() tells whether
  // that worked.
  explicit Win32Ui(HINSTANCE instance);
  ~Win32Ui() override;
  Win32Ui(const Win32Ui&) = delete;
  Win32Ui& operator=(const Win32Ui&) = delete;

  bool ok() const { return window_ != nullptr; }
  // Called with the button's id when a button is clicked.
  void SetClickHandler(ClickHandler handler) { on_click_ = std::move(handler); }
  void SetRoadClickHandler(RoadClickHandler handler) { on_road_click_ = std::move(handler); }
  // Called with the full paths of files dropped on the window, from the
  // message loop once the drop has ended.
  void SetDropHandler(DropHandler handler) { on_drop_ = std::move(handler); }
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
  void SetRoadButtonEnabled(RoadButton button, bool enabled) override;
  void SetRoadButtonCaption(RoadButton button, const std::string& caption) override;
  bool ButtonEnabled(ButtonId button) const override;
  void SetStatus(const std::string& text) override;
  bool RunFolderDialog(const std::string& title, const std::string& start, std::string* path) override;
  bool RunOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) override;
  bool RunSaveDialog(const OpenDialogSettings& settings, std::string* path) override;
  int Choose(const std::string& text, const std::vector<std::string>& answers) override;
  int ShowReport(const ReportWindowSettings& report) override;
  void OpenFolder(const std::string& folder) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  void CreateRoadControls();
  // A push button with its caption fitted; nullptr when it can't be made.
  HWND MakeButton(const char* caption, int x, int y, int width, int height, int id);
  // A new caption for a button, fitted to it.
  void SetCaption(HWND button, const std::string& caption);
  // A tooltip for a control, shown while the mouse rests on it.
  void AddTooltip(HWND control, const std::string& text);
  // Runs a handler of the window's; an exception must not cross the
  // system's frames: it ends the action and is shown.
  void RunAction(const std::function<void()>& action);
  void TakeDrop(HDROP drop);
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
  std::array<HWND, kRoadButtonCount> road_buttons_{};
  HWND status_ = nullptr;
  HWND tooltips_ = nullptr;
  ClickHandler on_click_;
  RoadClickHandler on_road_click_;
  DropHandler on_drop_;
  std::vector<std::string> dropped_;
  bool terminated_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_WIN32_H
