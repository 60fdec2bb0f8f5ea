// HeadlessUi: a Ui without a screen, for driving the form in tests. It
// answers file-open dialogs from a script, and records every request the
// form makes (enabled states, captions, flushes, dialogs, messages,
// exception displays, terminate) in one event log, beside the buttons'
// current state.
#ifndef KESTRIN_TESTS_SUPPORT_HEADLESS_UI_H
#define KESTRIN_TESTS_SUPPORT_HEADLESS_UI_H

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/ui.h"

namespace kestrin::testing {

class HeadlessUi : public Ui {
 public:
  struct ButtonState {
    bool enabled = true;
    std::string caption;
  };
  using Buttons = std::array<ButtonState, kButtonCount>;

  // The buttons start enabled, with the captions of the window's layout.
  HeadlessUi();

  // Scripts the next dialog (open, folder or save): it picks path.
  void Pick(const std::string& path) { answers_.push_back(std::vector<std::string>{path}); }
  // Scripts the next dialog: it picks several files.
  void PickMany(const std::vector<std::string>& paths) { answers_.push_back(paths); }
  // Scripts the next question or report window: the answer's index. One
  // without a scripted answer gets its last answer (Cancel, Close).
  void Answer(int index) { choices_.push_back(index); }
  // Scripts the next dialog: the user cancels. A dialog without a scripted
  // answer is cancelled too.
  void Cancel() { answers_.push_back(std::nullopt); }

  const Buttons& buttons() const { return buttons_; }
  const ButtonState& button(ButtonId id) const { return buttons_[static_cast<size_t>(id)]; }
  bool AllEnabled() const;
  bool AllDisabled() const;
  // The buttons as they were at each Flush().
  const std::vector<Buttons>& flushed() const { return flushed_; }
  const std::vector<OpenDialogSettings>& dialogs() const { return dialogs_; }
  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<std::string>& exceptions() const { return exceptions_; }
  const std::vector<std::string>& questions() const { return questions_; }
  const std::vector<ReportWindowSettings>& reports() const { return reports_; }
  const std::vector<std::string>& opened_folders() const { return opened_folders_; }
  const std::string& status() const { return status_; }
  const ButtonState& road_button(RoadButton id) const { return road_buttons_[static_cast<size_t>(id)]; }
  bool terminated() const { return terminated_; }
  // Every request in order, one line each, e.g. "enable Button1 0",
  // "caption Button4 Doing", "flush", "dialog Pick Base Split|31.d",
  // "message WSDB result missing", "exception ...", "terminate".
  const std::vector<std::string>& log() const { return log_; }
  void ClearLog() { log_.clear(); }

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
  bool ButtonEnabled(ButtonId button) const override { return this->button(button).enabled; }
  void SetStatus(const std::string& text) override;
  bool RunFolderDialog(const std::string& title, const std::string& start, std::string* path) override;
  bool RunOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) override;
  bool RunSaveDialog(const OpenDialogSettings& settings, std::string* path) override;
  int Choose(const std::string& text, const std::vector<std::string>& answers) override;
  int ShowReport(const ReportWindowSettings& report) override;
  void OpenFolder(const std::string& folder) override;

 private:
  std::optional<std::vector<std::string>> NextAnswer();
  int NextChoice(size_t count);

  Buttons buttons_;
  std::deque<std::optional<std::vector<std::string>>> answers_;
  std::deque<int> choices_;
  std::array<ButtonState, kRoadButtonCount> road_buttons_;
  std::vector<std::string> questions_;
  std::vector<ReportWindowSettings> reports_;
  std::vector<std::string> opened_folders_;
  std::string status_;
  std::vector<Buttons> flushed_;
  std::vector<OpenDialogSettings> dialogs_;
  std::vector<std::string> messages_;
  std::vector<std::string> exceptions_;
  std::vector<std::string> log_;
  bool terminated_ = false;
};

const char* ButtonName(ButtonId id);
const char* RoadButtonName(RoadButton id);

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_HEADLESS_UI_H
