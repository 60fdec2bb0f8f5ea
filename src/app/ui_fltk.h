// FltkUi: the window drawn with FLTK on X11, as app/form_layout.h and
// app/road_layout.h describe it, and the dialogs, message boxes and report
// windows that the form and the edit road ask for. Files dropped on the
// window are handed to the drop handler.
#ifndef KESTRIN_APP_UI_FLTK_H
#define KESTRIN_APP_UI_FLTK_H

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui.h"

class Fl_Box;
class Fl_Button;
class Fl_Widget;
class Fl_Window;

namespace kestrin {

class FltkUi : public Ui {
 public:
  using ClickHandler = std::function<void(ButtonId)>;
  using RoadClickHandler = std::function<void(RoadButton)>;
  using DropHandler = std::function<void(const std::vector<std::string>&)>;

  FltkUi();
  ~FltkUi() override;

  // Called with the button's id when a button is clicked.
  void SetClickHandler(ClickHandler handler) { on_click_ = std::move(handler); }
  void SetRoadClickHandler(RoadClickHandler handler) { on_road_click_ = std::move(handler); }
  // Called with the full paths of files dropped on the window, once the
  // drop has ended.
  void SetDropHandler(DropHandler handler) { on_drop_ = std::move(handler); }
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
  class Window;
  static void ButtonCallback(Fl_Widget* button, void* data);
  static void RoadButtonCallback(Fl_Widget* button, void* data);
  static void DeliverDrop(void* data);
  static int DropEndHandler(int event);
  static Window* drop_window_;

  std::unique_ptr<Fl_Window> window_;
  std::array<Fl_Button*, kButtonCount> buttons_{};
  std::array<Fl_Button*, kRoadButtonCount> road_buttons_{};
  Fl_Box* status_ = nullptr;
  ClickHandler on_click_;
  RoadClickHandler on_road_click_;
  DropHandler on_drop_;
  std::vector<std::string> dropped_;
  bool terminated_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_UI_FLTK_H
