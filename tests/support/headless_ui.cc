/*
 * Each request that changes or shows something is stored in a member and added as a line to log_,
 * so a test can check both the final state and the order of events. The four dialogs draw on one
 * queue, answers_, while questions and report windows share another, choices_. Both queues are
 * consumed from the front, so a test scripts its answers before the form asks and in the order the
 * form will ask. Nothing waits for a user.
 */
#include "support/headless_ui.h"

#include "app/form_layout.h"
#include "app/road_layout.h"

namespace kestrin::testing {

const char* ButtonName(ButtonId id) {
  // Indexed by the enumerator's value, so the names must stand in the order of ButtonId. They
  // identify buttons in the log and stay the same when a caption changes.
  static const char* const kNames[kButtonCount] = {"Button1", "Button2", "Button3", "Button4"};
  return kNames[static_cast<size_t>(id)];
}

const char* RoadButtonName(RoadButton id) {
  static const char* const kNames[kRoadButtonCount] = {"Export", "Import", "Pack", "Compare", "Folder"};
  return kNames[static_cast<size_t>(id)];
}

// Only button controls are copied, because the control's button value serves as the array index.
HeadlessUi::HeadlessUi() {
  for (const RoadControlLayout& control : kRoadControls) {
    if (control.kind == ControlKind::kButton) road_buttons_[static_cast<size_t>(control.button)].caption = control.caption;
  }
  for (const ControlLayout& control : kFormControls) {
    if (control.kind == ControlKind::kButton) buttons_[static_cast<size_t>(control.button)].caption = control.caption;
  }
}

// Looks at buttons_ alone; the road buttons don't count. With a mix of states both this and
// AllDisabled are false, so neither is the other's negation.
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

// Stores a copy of the whole array, so later changes leave earlier snapshots as they were. Road
// buttons are not part of it.
void HeadlessUi::Flush() {
  flushed_.push_back(buttons_);
  log_.push_back("flush");
}

// A scripted cancel and an empty queue both come out as nullopt, but only the cancel uses up an
// entry.
std::optional<std::vector<std::string>> HeadlessUi::NextAnswer() {
  if (answers_.empty()) return std::nullopt;
  std::optional<std::vector<std::string>> answer = answers_.front();
  answers_.pop_front();
  return answer;
}

// With three answers and nothing scripted the result is 2. Callers index their answers with it, so
// count must be at least 1 and a scripted index below count.
int HeadlessUi::NextChoice(size_t count) {
  int answer = static_cast<int>(count) - 1;
  if (!choices_.empty()) {
    answer = choices_.front();
    choices_.pop_front();
  }
  return answer;
}

// The request is recorded before the answer is taken, so a cancelled dialog shows up too, and path
// keeps its old value. Of several picked files the first one counts.
bool HeadlessUi::RunOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  dialogs_.push_back(settings);
  log_.push_back("dialog " + settings.title + "|" + settings.file_name);
  std::optional<std::vector<std::string>> answer = NextAnswer();
  if (!answer || answer->empty()) return false;
  *path = answer->front();
  return true;
}

void HeadlessUi::SetRoadButtonEnabled(RoadButton button, bool enabled) {
  road_buttons_[static_cast<size_t>(button)].enabled = enabled;
  log_.push_back(std::string("enable ") + RoadButtonName(button) + (enabled ? " 1" : " 0"));
}

void HeadlessUi::SetRoadButtonCaption(RoadButton button, const std::string& caption) {
  road_buttons_[static_cast<size_t>(button)].caption = caption;
  log_.push_back(std::string("caption ") + RoadButtonName(button) + " " + caption);
}

void HeadlessUi::SetStatus(const std::string& text) {
  status_ = text;
  log_.push_back("status " + text);
}

bool HeadlessUi::RunFolderDialog(const std::string& title, const std::string& start, std::string* path) {
  log_.push_back("folder " + title + "|" + start);
  std::optional<std::vector<std::string>> answer = NextAnswer();
  if (!answer || answer->empty()) return false;
  *path = answer->front();
  return true;
}

// Unlike the dialogs for a single path, an empty pick is accepted here: it returns true with no
// paths.
bool HeadlessUi::RunOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) {
  dialogs_.push_back(settings);
  log_.push_back("files " + settings.title + "|" + settings.file_name);
  std::optional<std::vector<std::string>> answer = NextAnswer();
  if (!answer) return false;
  *paths = *answer;
  return true;
}

bool HeadlessUi::RunSaveDialog(const OpenDialogSettings& settings, std::string* path) {
  dialogs_.push_back(settings);
  log_.push_back("save " + settings.title + "|" + settings.file_name);
  std::optional<std::vector<std::string>> answer = NextAnswer();
  if (!answer || answer->empty()) return false;
  *path = answer->front();
  return true;
}

// Logged after the choice, since the line holds the chosen answer's text, as in "choose Replace?
// -> Cancel".
int HeadlessUi::Choose(const std::string& text, const std::vector<std::string>& answers) {
  questions_.push_back(text);
  const int answer = NextChoice(answers.size());
  log_.push_back("choose " + text + " -> " + answers[static_cast<size_t>(answer)]);
  return answer;
}

int HeadlessUi::ShowReport(const ReportWindowSettings& report) {
  reports_.push_back(report);
  const int answer = NextChoice(report.buttons.size());
  log_.push_back("report " + report.title + " -> " + report.buttons[static_cast<size_t>(answer)]);
  return answer;
}

void HeadlessUi::OpenFolder(const std::string& folder) {
  opened_folders_.push_back(folder);
  log_.push_back("open folder " + folder);
}

void HeadlessUi::ShowMessage(const std::string& text) {
  messages_.push_back(text);
  log_.push_back("message " + text);
}

void HeadlessUi::ShowException(const std::string& text) {
  exceptions_.push_back(text);
  log_.push_back("exception " + text);
}

// Only notes the request and returns, so the test goes on and can inspect the state afterwards.
void HeadlessUi::Terminate() {
  terminated_ = true;
  log_.push_back("terminate");
}

}  // namespace kestrin::testing
