/*
 * Runs the window's four actions: each gets a source, asks the confirm hook, enters the busy look,
 * hands the work to an extract or construct function, and then either reports a failure or
 * restores the buttons. FormCreate has to run first, because the actions take their output folder,
 * row lengths and suggested file names from what it stores. The second action fills Memo2 and sets
 * WsdbLoaded, and the fourth won't start without that flag. The first three actions are split into
 * a dialog handler and a function that takes a path, so a source chosen elsewhere goes through the
 * same steps.
 */
#include "app/form.h"

#include <new>
#include <utility>

#include "construct/construct_run.h"
#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "platform/convert.h"
#include "platform/paths.h"
#include "settings/result_name_base.h"
#include "settings/settings.h"

namespace kestrin {

namespace {

constexpr char kDoing[] = "Doing";
constexpr char kAllFiles[] = "All Files|*.*";

// EnterBusy and LeaveBusy walk this table, so a button left out of it would stay clickable while
// another action works.
constexpr ButtonId kButtons[kButtonCount] = {ButtonId::kButton1, ButtonId::kButton2, ButtonId::kButton3,
                                            ButtonId::kButton4};

}  // namespace

TForm1::TForm1(Ui* ui, ProgramFileNameSource program_file_name)
    : ui_(ui), program_file_name_(std::move(program_file_name)) {
  // Calling an empty std::function throws, so the fallback is put in here and FormCreate can call
  // the source unchecked.
  if (!program_file_name_) program_file_name_ = ProgramFileName;
  OpenDialog1.title = "Pick Source File";
  OpenDialog1.file_name = "gtmode_data.dat";
  // PickFile replaces only the title and file name, so this filter stays in force for each of the
  // form's dialogs.
  OpenDialog1.filter = kAllFiles;
}

void TForm1::FormCreate() {
  const std::string program = program_file_name_();
  if (program.empty()) {
    ui_->ShowMessage("Can't Get Path");
    ui_->Terminate();
    return;
  }
  AppFolder = ExtractFilePath(program);
  ContainerData.Release();

  Settings settings;
  Status status;
  try {
    status = LoadSettings(AppFolder + kSettingsFileName, &settings);
  } catch (const std::bad_alloc&) {
    // The tool then runs with empty settings and a default row length of 0.
    ui_->ShowMessage("Memory allocation Error");
    return;
  }
  // Settings are loaded into a local and moved over only once the load has returned, so running
  // out of memory midway leaves these fields untouched. With any other failure, whatever was read
  // is still taken over.
  GtdtFileName = std::move(settings.gtdt_file_name);
  WsdbFileName = std::move(settings.wsdb_file_name);
  DevFileName = std::move(settings.dev_file_name);
  ResultNameBase = std::move(settings.result_name_base);
  Memo1 = std::move(settings.row_lengths);
  DefaultRowLength = settings.default_row_length;
  WsdbLoaded = false;
  // A default row length that isn't an integer is shown; the window opens
  // all the same, with the default of 6.
  if (!status.ok()) ReportFailure(status);
}

void TForm1::FormDestroy() {
  ContainerData.Release();
  SplitData.Release();
}

Status TForm1::LookUpRowLength(int n) {
  // The key is the number as text: for n = 31 a line "31=8" sets RowLength to 8. An empty value
  // isn't an error and selects DefaultRowLength.
  std::string_view value = Memo1.Value(IntToStr(n));
  if (value.empty()) {
    RowLength = DefaultRowLength;
    return Status::Ok();
  }
  return StrToInt(value, &RowLength);
}

RowLengthLookup TForm1::RowLengths() {
  // The lookup captures this, so it must not outlive the form. Each successful call also changes
  // the RowLength member, and a failed one leaves the caller's variable unwritten.
  return [this](int n, int32_t* row_length) {
    Status status = LookUpRowLength(n);
    if (status.ok()) *row_length = RowLength;
    return status;
  };
}

std::string TForm1::EnterBusy(ButtonId button) {
  for (ButtonId b : kButtons) ui_->SetButtonEnabled(b, false);
  // Read before the next line overwrites it, since LeaveBusy needs the old caption back.
  std::string caption = ui_->ButtonCaption(button);
  ui_->SetButtonCaption(button, kDoing);
  // Nothing is repainted while the action works, so the busy look has to
  // reach the screen now.
  ui_->Flush();
  return caption;
}

void TForm1::LeaveBusy(ButtonId button, const std::string& caption) {
  for (ButtonId b : kButtons) ui_->SetButtonEnabled(b, true);
  ui_->SetButtonCaption(button, caption);
}

void TForm1::ReportOutOfMemory() {
  ui_->ShowMessage(Status::OutOfMemory().message());
  ui_->Terminate();
}

void TForm1::ReportFailure(const Status& status) {
  switch (status.kind()) {
    case Status::Kind::kOk:
      return;
    case Status::Kind::kMessage:
      ui_->ShowMessage(status.message());
      return;
    case Status::Kind::kException:
      ui_->ShowException(status.message());
      return;
    case Status::Kind::kFatal:
      ui_->ShowMessage(status.message());
      ui_->Terminate();
      return;
  }
}

bool TForm1::PickFile(const char* title, const std::string& file_name, std::string* path) {
  OpenDialog1.title = title;
  OpenDialog1.file_name = file_name;
  return ui_->RunOpenDialog(OpenDialog1, path);
}

void TForm1::Click(ButtonId button) {
  switch (button) {
    case ButtonId::kButton1:
      return Button1Click();
    case ButtonId::kButton2:
      return Button2Click();
    case ButtonId::kButton3:
      return Button3Click();
    case ButtonId::kButton4:
      return Button4Click();
  }
}

void TForm1::Button1Click() {
  std::string source;
  if (!PickFile("Pick GTDTl Source", GtdtFileName, &source)) return;
  SplitSource(source);
}

void TForm1::SplitSource(const std::string& source) {
  // Asked before EnterBusy, so a refusal leaves no disabled buttons or changed caption to undo.
  if (!Confirmed(ButtonId::kButton1, source)) return;
  const std::string caption = EnterBusy(ButtonId::kButton1);
  Status status = SplitContainer(source, AppFolder, RowLengths(), &ContainerData, &EntryCount);
  if (!status.ok()) return ReportFailure(status);
  LeaveBusy(ButtonId::kButton1, caption);
  // Comes after LeaveBusy, so the Done hook finds the buttons enabled and the caption restored.
  Succeeded(ButtonId::kButton1, source);
}

void TForm1::Button2Click() {
  std::string source;
  if (!PickFile("Pick WSDB Source", WsdbFileName, &source)) return;
  ExtractStringsFrom(source);
}

void TForm1::ExtractStringsFrom(const std::string& source) {
  if (!Confirmed(ButtonId::kButton2, source)) return;
  const std::string caption = EnterBusy(ButtonId::kButton2);
  Status status = ExtractStringDatabase(source, AppFolder, &ContainerData, &WsdbTextPath, &Memo2);
  if (!status.ok()) return ReportFailure(status);
  // A list without a single line ends the action in the busy look, without
  // a message, and leaves WsdbLoaded as it was.
  if (Memo2.count() == 0) return;
  // Reached only with at least one line in Memo2, which is what Button4Click relies on.
  WsdbLoaded = true;
  LeaveBusy(ButtonId::kButton2, caption);
  Succeeded(ButtonId::kButton2, source);
}

void TForm1::Button3Click() {
  std::string source;
  if (!PickFile("Pick dev text Source", DevFileName, &source)) return;
  ExtractDevTextsFrom(source);
}

void TForm1::ExtractDevTextsFrom(const std::string& source) {
  if (!Confirmed(ButtonId::kButton3, source)) return;
  const std::string caption = EnterBusy(ButtonId::kButton3);
  // EntryCount is shared with SplitSource, so it belongs to whichever of the two ran last.
  Status status = ExtractDevTexts(source, AppFolder, &ContainerData, &EntryCount);
  if (!status.ok()) return ReportFailure(status);
  LeaveBusy(ButtonId::kButton3, caption);
  Succeeded(ButtonId::kButton3, source);
}

void TForm1::Button4Click() {
  if (!WsdbLoaded) {
    ui_->ShowMessage("WSDB result missing");
    return;
  }
  // A base name that isn't a plain file name would put the results outside
  // the program's folder: refused before anything is asked or written.
  Status name_status = CheckResultNameBase(ResultNameBase);
  if (!name_status.ok()) {
    ui_->ShowMessage(name_status.message());
    return;
  }
  std::string base_split;
  if (!PickFile("Pick Base Split", "31.d", &base_split)) return;
  if (!Confirmed(ButtonId::kButton4, base_split)) return;
  const std::string caption = EnterBusy(ButtonId::kButton4);
  ConstructJob job;
  job.base_split_path = base_split;
  job.out_folder = AppFolder;
  job.result_name_base = ResultNameBase;
  job.row_lengths = RowLengths();
  // The job borrows Memo2 by address, so the list must stay unchanged while the run is reading it.
  job.strings = &Memo2;
  Status status = RunConstruct(job, &SplitData);
  if (!status.ok()) return ReportFailure(status);
  LeaveBusy(ButtonId::kButton4, caption);
  Succeeded(ButtonId::kButton4, base_split);
}

}  // namespace kestrin
