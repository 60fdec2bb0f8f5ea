#include "support/headless_ui.h"

#include "app/form_layout.h"

namespace kestrin::testing {

const char* ButtonName(ButtonId id) {
  static const char* const kNames[kButtonCount] = {"Button1", "Button2", "Button3", "Button4"};
  return kNames[static_cast<size_t>(id)];
}

HeadlessUi::HeadlessUi() {
  for (const ControlLayout& control : kFormControls) {
    if (control.kind == ControlKind::kButton) buttons_[static_cast<size_t>(control.button)].caption = control.caption;
  }
}

bool HeadlessUi::AllEnabled() const {
  for (const ButtonState& b : buttons_) {
    if (!b.enabled) return false;
  }
  return true;
}

bool HeadlessUi::AllDisabled() const {
  for (const ButtonState& b : buttons_) {
    if (b.enabled) return false;
  }
  return true;
}

void HeadlessUi::SetButtonEnabled(ButtonId button, bool enabled) {
  buttons_[static_cast<size_t>(button)].enabled = enabled;
  log_.push_back(std::string("enable ") + ButtonName(button) + (enabled ? " 1" : " 0"));
}

void HeadlessUi::SetButtonCaption(ButtonId button, const std::string& caption) {
  buttons_[static_cast<size_t>(button)].caption = caption;
  log_.push_back(std::string("caption ") + ButtonName(button) + " " + caption);
}

std::string HeadlessUi::ButtonCaption(ButtonId button) const { return buttons_[static_cast<size_t>(button)].caption; }

void HeadlessUi::Flush() {
  flushed_.push_back(buttons_);
  log_.push_back("flush");
}

bool HeadlessUi::RunOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  dialogs_.push_back(settings);
  log_.push_back("dialog " + settings.title + "|" + settings.file_name);
  if (answers_.empty()) return false;
  std::optional<std::string> answer = answers_.front();
  answers_.pop_front();
  if (!answer) return false;
  *path = *answer;
  return true;
}

void HeadlessUi::ShowMessage(const std::string& text) {
  messages_.push_back(text);
  log_.push_back("message " + text);
}

void HeadlessUi::ShowException(const std::string& text) {
  exceptions_.push_back(text);
  log_.push_back("exception " + text);
}

void HeadlessUi::Terminate() {
  terminated_ = true;
  log_.push_back("terminate");
}

}  // namespace kestrin::testing
