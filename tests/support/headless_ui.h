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

  // Scripts the next dialog: it picks path.
  void Pick(const std::string& path) { answers_.push_back(path); }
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

 private:
  Buttons buttons_;
  std::deque<std::optional<std::string>> answers_;
  std::vector<Buttons> flushed_;
  std::vector<OpenDialogSettings> dialogs_;
  std::vector<std::string> messages_;
  std::vector<std::string> exceptions_;
  std::vector<std::string> log_;
  bool terminated_ = false;
};

const char* ButtonName(ButtonId id);

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_HEADLESS_UI_H
