/*
 * Runs the export, import, pack, compare and folder buttons, and sends dropped files to the action
 * that fits them. An action asks its questions first, so that a cancel returns with nothing to
 * undo, then calls EnterBusy, does its work and calls LeaveBusy before or after showing the
 * result. The folders last used and the files an import changed live in memory_, which Remember
 * saves. ConfirmOriginal and OriginalDone, hooked into the form, use that list to ask before the
 * form's own buttons overwrite edited files, and to drop those entries afterwards.
 */
#include "app/edit_road.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/dropped_file.h"
#include "app/road_layout.h"
#include "app/report_style.h"
#include "diff/diff_run.h"
#include "diff/json_report.h"
#include "diff/string_diff.h"
#include "diff/text_report.h"
#include "extract/container.h"
#include "fields/split_table.h"
#include "pack/pack_container.h"
#include "pack/string_database_pack.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/same_file.h"
#include "settings/result_name_base.h"
#include "settings/settings.h"
#include "tables/export_run.h"
#include "tables/import_run.h"
#include "tables/table_format.h"
#include "tables/workbook_export.h"

#ifndef KESTRIN_VERSION
// A build that defines no version still compiles; the text is what the workbook export receives as
// its version.
#define KESTRIN_VERSION "unknown"
#endif

namespace kestrin {

namespace {

namespace fs = std::filesystem;

constexpr char kDoing[] = "Doing";
constexpr char kAllFiles[] = "All Files|*.*";
constexpr char kTableFiles[] = "Tables (*.xlsx, *.csv, *.json)|*.xlsx;*.csv;*.json|All Files|*.*";
constexpr char kListFiles[] = "String Lists (*.txt)|*.txt|All Files|*.*";
constexpr char kNoFolder[] = "(none picked yet)";
// Files named in a question before "and N more".
constexpr size_t kNamedFiles = 4;

constexpr RoadButton kRoadButtons[kRoadButtonCount] = {RoadButton::kExport, RoadButton::kImport, RoadButton::kPack,
                                                      RoadButton::kCompare, RoadButton::kFolder};
constexpr ButtonId kButtons[kButtonCount] = {ButtonId::kButton1, ButtonId::kButton2, ButtonId::kButton3,
                                            ButtonId::kButton4};

bool Exists(const std::string& path) {
  // The error_code overload doesn't throw on a file system error; a path that can't be examined
  // counts as missing.
  std::error_code ec;
  return fs::exists(NativePath(path), ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(NativePath(path), ec);
}

// "a, b, c and 3 more" of the files' names.
std::string Named(const std::vector<std::string>& paths) {
  // Six paths give the names of the first four and " and 2 more"; exactly four give no such
  // ending.
  std::string text;
  for (size_t i = 0; i < paths.size() && i < kNamedFiles; ++i) {
    if (i > 0) text += ", ";
    text += ExtractFileName(paths[i]);
  }
  if (paths.size() > kNamedFiles) text += " and " + std::to_string(paths.size() - kNamedFiles) + " more";
  return text;
}

// A piece or split NN.d, as split and devtext write them.
bool IsPieceName(const std::string& name) {
  // The size check asks for at least two digits before ".d": "19.d" and "031.d" pass, "1.d" and
  // "a9.d" don't.
  if (name.size() < 4 || name.compare(name.size() - 2, 2, ".d") != 0) return false;
  for (size_t i = 0; i + 2 < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

bool IsTextName(const std::string& name) {
  // A file named just ".txt" doesn't count, and the comparison is case-sensitive.
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

// Passes a comparison on to another report (or none) and notes which pieces
// and how many strings it saw change.
class ChangeRecorder : public DiffReport {
 public:
  // The inner report is borrowed and must outlive the recorder. With null each call answers Ok, so
  // the run goes on and the changes are still noted.
  explicit ChangeRecorder(DiffReport* inner) : inner_(inner) {}
  Status Begin(const std::string& old_path, const std::string& new_path) override {
    return inner_ ? inner_->Begin(old_path, new_path) : Status::Ok();
  }
  Status BeginPiece(const PieceDiff& piece) override {
    // The number is noted before the call is passed on, so it stays in the list even when the
    // inner report fails. Callers check the run's status before they use the list.
    pieces.push_back(piece.number);
    return inner_ ? inner_->BeginPiece(piece) : Status::Ok();
  }
  Status Row(const PieceDiff& piece, const RowDiff& row) override {
    return inner_ ? inner_->Row(piece, row) : Status::Ok();
  }
  Status EndPiece(const PieceDiff& piece, const DiffCounts& counts) override {
    return inner_ ? inner_->EndPiece(piece, counts) : Status::Ok();
  }
  Status String(const StringDiff& string) override {
    ++strings;
    return inner_ ? inner_->String(string) : Status::Ok();
  }
  Status Finish(const DiffSummary& summary) override { return inner_ ? inner_->Finish(summary) : Status::Ok(); }

  std::vector<int> pieces;
  size_t strings = 0;

 private:
  DiffReport* inner_;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

EditRoad::EditRoad(TForm1* form, Ui* ui) : form_(form), ui_(ui) {
  // Both hooks capture this object, so the form must not call them once it is gone.
  form_->ConfirmWrite = [this](ButtonId button, const std::string& source) { return ConfirmOriginal(button, source); };
  form_->Done = [this](ButtonId button, const std::string& source) { OriginalDone(button, source); };
}

void EditRoad::Start() {
  // AppFolder is joined to the file name as it is, so it has to end with a separator, and it must
  // be set before this call. An empty AppFolder passes an empty path rather than a bare file name,
  // which would mean the current directory.
  memory_.Load(form_->AppFolder.empty() ? std::string() : form_->AppFolder + kWindowMemoryFileName);
  ShowFolderStatus();
}

void EditRoad::Click(RoadButton button) {
  switch (button) {
    case RoadButton::kExport:
      return ExportClick();
    case RoadButton::kImport:
      return ImportClick();
    case RoadButton::kPack:
      return PackClick();
    case RoadButton::kCompare:
      return CompareClick();
    case RoadButton::kFolder:
      return FolderClick();
  }
}

// --- The frame of every action ------------------------------------------------

EditRoad::Busy EditRoad::EnterBusy(RoadButton button) {
  // Every path after this call has to reach LeaveBusy, or the buttons stay disabled under the
  // "Doing" caption. That includes the early returns on a failure or a cancelled preview.
  Busy busy;
  busy.button = button;
  for (size_t i = 0; i < kButtonCount; ++i) {
    // The state is saved before the button is disabled, because one of these four may already be
    // off after a failure and must not come back on when the action ends.
    busy.originals[i] = ui_->ButtonEnabled(kButtons[i]);
    ui_->SetButtonEnabled(kButtons[i], false);
  }
  // No state is kept for the road's own buttons: LeaveBusy enables all of them.
  for (RoadButton b : kRoadButtons) ui_->SetRoadButtonEnabled(b, false);
  // The caption as the layout gives it: the road's captions never change.
  for (const RoadControlLayout& c : kRoadControls) {
    if (c.kind == ControlKind::kButton && c.button == button) busy.caption = c.caption;
  }
  ui_->SetRoadButtonCaption(button, kDoing);
  // The work that follows runs inside the click, so the new caption and the disabled buttons are
  // brought to the screen now.
  ui_->Flush();
  return busy;
}

void EditRoad::LeaveBusy(const Busy& busy) {
  for (size_t i = 0; i < kButtonCount; ++i) ui_->SetButtonEnabled(kButtons[i], busy.originals[i]);
  for (RoadButton b : kRoadButtons) ui_->SetRoadButtonEnabled(b, true);
  ui_->SetRoadButtonCaption(busy.button, busy.caption);
  // Progress texts have overwritten the status line, so the folder is put back there.
  ShowFolderStatus();
}

ProgressCallback EditRoad::ShowProgress(const std::string& what) {
  // The callback owns a copy of the text, since it is called long after the caller's temporary
  // string is gone. With "Pack: piece" it shows, for example, "Pack: piece 3 of 20".
  return [this, what](const Progress& progress) {
    ui_->SetStatus(what + " " + std::to_string(progress.done) + " of " + std::to_string(progress.total));
    ui_->Flush();
  };
}

void EditRoad::ShowFolderStatus() {
  ui_->SetStatus(memory_.working_folder().empty() ? std::string(kNoFolder) : memory_.working_folder());
}

void EditRoad::Remember() {
  Status status = memory_.Save();
  // A failed save is reported but undoes nothing: the action's result stands, and the new values
  // stay in memory for this session.
  if (!status.ok()) ui_->ShowMessage(status.message());
}

// --- Dialogs --------------------------------------------------------------------

bool EditRoad::PickFile(const std::string& title, const std::string& file_name, const std::string& filter,
                        std::string* path) {
  OpenDialogSettings settings;
  settings.title = title;
  settings.file_name = file_name;
  settings.filter = filter;
  return ui_->RunOpenDialog(settings, path);
}

bool EditRoad::PickSplitsFolder(const std::string& title, std::string* folder) {
  // A folder is chosen by picking one split in it, with 31.d as the suggested name. The result
  // ends with a separator, which callers rely on when they append a file name. On a cancel the
  // caller's folder is left untouched.
  const std::string known = memory_.splits_folder();
  std::string split;
  if (!PickFile(title, known.empty() ? std::string("31.d") : known + "31.d", kAllFiles, &split)) return false;
  *folder = WithTrailingSeparator(SplitsFolderOf(split));
  return true;
}

bool EditRoad::EnsureWorkingFolder() {
  // A remembered folder may have been removed since, so it is checked on disk as well as for being
  // empty.
  if (!memory_.working_folder().empty() && IsFolder(memory_.working_folder())) return true;
  FolderClick();
  // FolderClick doesn't tell whether a folder was picked, so the memory is checked again. A
  // cancelled dialog leaves the old value, which fails here as it did above.
  return !memory_.working_folder().empty() && IsFolder(memory_.working_folder());
}

bool EditRoad::PickStringList(std::string* path) {
  // A list that the string database button has loaded is used without a question; the dialog comes
  // up when there is none.
  if (form_->WsdbLoaded && !form_->WsdbTextPath.empty()) {
    *path = form_->WsdbTextPath;
    return true;
  }
  return PickFile("Pick String List", form_->WsdbFileName + ".txt", kListFiles, path);
}

bool EditRoad::PickVersion(const std::string& title, std::string* path) {
  // A picked 19.d becomes the folder it lies in, while a container or a string database stays a
  // file path. Compare therefore gets either kind of path.
  if (!PickFile(title, form_->GtdtFileName, kAllFiles, path)) return false;
  // A split stands for the folder of its version.
  if (IsPieceName(ExtractFileName(*path))) *path = SplitsFolderOf(*path);
  return true;
}

bool EditRoad::MayReplace(const std::string& what, const std::vector<std::string>& paths) {
  // With nothing to replace there is no question and the answer is yes, so callers can pass their
  // list without checking it first.
  if (paths.empty()) return true;
  const std::string text = what + ": " + Named(paths) + ".\nReplace them?";
  // Index 0 is "Replace". Any other result, such as the last answer that Escape gives, counts as a
  // no.
  return ui_->Choose(text, {"Replace", "Cancel"}) == 0;
}

void EditRoad::FolderClick() {
  std::string folder;
  const std::string start = memory_.working_folder().empty() ? form_->AppFolder : memory_.working_folder();
  // A cancel returns before the memory is touched, so the former working folder stays.
  if (!ui_->RunFolderDialog("Pick Working Folder", start, &folder)) return;
  memory_.set_working_folder(WithTrailingSeparator(folder));
  Remember();
  ShowFolderStatus();
}

// --- Export ---------------------------------------------------------------------

void EditRoad::ExportClick() {
  if (!EnsureWorkingFolder()) return;
  std::string splits, list_path;
  if (!PickSplitsFolder("Pick a Split to Export", &splits)) return;
  // Declared out here because strings may point to it, and both export runs below read the names
  // through that pointer.
  LineList picked;
  const LineList* strings = &form_->Memo2;
  if (!form_->WsdbLoaded) {
    if (!PickStringList(&list_path)) return;
    Status status = LoadStringList(list_path, &picked);
    if (!status.ok()) return ui_->ShowMessage(status.message());
    strings = &picked;
  }
  // The name base becomes part of a file name just below, so it is checked before any path is
  // built from it.
  Status status = CheckResultNameBase(form_->ResultNameBase);
  if (!status.ok()) return ui_->ShowMessage(status.message());

  const std::string folder = memory_.working_folder();
  const std::string workbook = folder + form_->ResultNameBase + ".xlsx";
  std::vector<std::string> existing;
  if (Exists(workbook)) existing.push_back(workbook);
  // The names are built with the same function and format as the export's tables, so that the
  // question covers the files about to be written. The workbook is put first and so is the first
  // one named.
  for (size_t i = 0; i < kSplitCount; ++i) {
    const std::string table = folder + TableFileName(kSplitTable[i], TableFormat::kCsv);
    if (Exists(table)) existing.push_back(table);
  }
  if (!MayReplace(folder + " holds tables of an earlier export, which may hold your edits", existing)) return;

  const Busy busy = EnterBusy(RoadButton::kExport);
  std::vector<std::string> notes;
  WorkbookExportJob book;
  book.splits_folder = splits;
  book.path = workbook;
  book.row_lengths = form_->RowLengths();
  book.strings = strings;
  book.version = KESTRIN_VERSION;
  book.notes = &notes;
  book.progress = ShowProgress("Export: workbook sheet");
  status = RunWorkbookExport(book);
  // The CSV tables are begun once the workbook has succeeded. One status serves both runs, so a
  // failure of either takes the same way out below.
  if (status.ok()) {
    ExportJob tables;
    tables.splits_folder = splits;
    tables.out_folder = folder;
    tables.format = TableFormat::kCsv;
    tables.row_lengths = form_->RowLengths();
    tables.strings = strings;
    tables.progress = ShowProgress("Export: CSV table");
    ByteBuffer data;
    status = RunExport(tables, &data);
  }
  if (!status.ok()) {
    LeaveBusy(busy);
    return ui_->ShowMessage(status.message());
  }
  // Reached after both runs succeeded; a failed export doesn't change the folder that the next
  // dialog suggests.
  memory_.set_splits_folder(splits);
  Remember();
  LeaveBusy(busy);
  std::string text = "Wrote " + ExtractFileName(workbook) + " and " + std::to_string(kSplitCount) +
                     " CSV tables into " + folder + ".";
  if (!notes.empty()) text += "\n" + Lines(notes);
  if (ui_->Choose(text, {"Open Folder", "Close"}) == 0) ui_->OpenFolder(folder);
}

// --- Import ---------------------------------------------------------------------

void EditRoad::ImportClick() {
  OpenDialogSettings settings;
  settings.title = "Pick Edited Tables";
  const std::string workbook = memory_.working_folder() + form_->ResultNameBase + ".xlsx";
  // The workbook of the last export is suggested when it is there; otherwise the dialog opens
  // without a name.
  settings.file_name = !memory_.working_folder().empty() && Exists(workbook) ? workbook : std::string();
  settings.filter = kTableFiles;
  std::vector<std::string> tables;
  if (!ui_->RunOpenFilesDialog(settings, &tables) || tables.empty()) return;
  ImportTables(tables);
}

void EditRoad::ImportTables(const std::vector<std::string>& tables) {
  // ImportClick and DropFiles both end up here. The import runs twice with the same job: first as
  // a dry run that fills the preview, then, after "Apply", for real.
  std::string splits, list_path;
  if (!PickSplitsFolder("Pick a Split of the Folder to Change", &splits)) return;
  if (!PickStringList(&list_path)) return;

  const Busy busy = EnterBusy(RoadButton::kImport);
  ImportJob job;
  job.tables = tables;
  job.splits_folder = splits;
  job.row_lengths = form_->RowLengths();
  job.strings_path = list_path;
  job.dry_run = true;
  job.progress = ShowProgress("Import: checked table");
  std::string changes;
  OutputFile changes_out;
  changes_out.OpenText(&changes);
  TextReport text_report(&changes_out, "the change list", true);
  // The recorder sits in front of the text report: one run gives both the text to show and the
  // counts that tell whether there is anything to apply.
  ChangeRecorder preview(&text_report);
  job.changes = &preview;
  std::vector<std::string> lines;
  Status status = RunImport(job, &lines);
  // The output is closed before its string is read, so that the whole change list is in it.
  changes_out.Close();

  ReportWindowSettings report;
  report.title = "Import Tables";
  if (!status.ok()) {
    report.heading = "The tables can't be imported; no file was changed:";
    report.text = Lines(lines) + status.message() + "\n";
    report.buttons = {"Close"};
    ui_->ShowReport(report);
    return LeaveBusy(busy);
  }
  // Both are checked because a table may change names alone and leave each split as it is.
  if (preview.pieces.empty() && preview.strings == 0) {
    report.heading = "The tables change nothing in " + splits;
    report.text = Lines(lines);
    report.buttons = {"Close"};
    ui_->ShowReport(report);
    return LeaveBusy(busy);
  }
  report.heading = "Apply writes these changes into " + splits + "; Cancel leaves every file as it is.";
  report.text = Lines(lines) + "\n" + changes;
  report.buttons = {"Apply", "Cancel"};
  // Closing the window counts as a cancel too, since only the first button has index 0.
  if (ui_->ShowReport(report) != 0) return LeaveBusy(busy);

  // The run checks everything again under the folder's lock: the files may
  // have changed while the preview was open.
  ChangeRecorder written(nullptr);
  job.dry_run = false;
  job.changes = &written;
  job.progress = ShowProgress("Import: table");
  // The preview's lines are dropped, so that a failure report shows those of this run.
  lines.clear();
  status = RunImport(job, &lines);
  if (!status.ok()) {
    report.heading = "The import failed:";
    report.text = Lines(lines) + status.message() + "\n";
    report.buttons = {"Close"};
    ui_->ShowReport(report);
    return LeaveBusy(busy);
  }
  // splits ends with a separator, so piece 19 is remembered as the folder followed by the piece's
  // file name. ConfirmOriginal finds these entries later, before a button writes over them.
  for (int n : written.pieces) memory_.AddEdited(splits + PieceFileName(n));
  if (written.strings > 0) {
    memory_.AddEdited(list_path);
    // The list the string database button loaded has new texts now.
    if (form_->WsdbLoaded && list_path == form_->WsdbTextPath) {
      // Without this the export and the comparison would go on using the old names from Memo2. A
      // failed reload is shown, but the import stays done and is remembered.
      Status reload = form_->Memo2.LoadFromFile(list_path);
      if (!reload.ok()) ui_->ShowMessage(reload.message());
    }
  }
  memory_.set_splits_folder(splits);
  Remember();
  LeaveBusy(busy);
  ui_->ShowMessage("Import: wrote " + std::to_string(written.pieces.size()) +
                   (written.pieces.size() == 1 ? " split" : " splits") + " in " + splits +
                   (written.strings > 0 ? " and " + std::to_string(written.strings) + " names into " + list_path
                                        : std::string()) +
                   ".");
}

// --- Pack -----------------------------------------------------------------------

void EditRoad::PackClick() {
  std::string like, source, folder;
  if (!PickFile("Pick the Original to Pack Like", form_->GtdtFileName, kAllFiles, &like)) return;
  // The content of the picked original decides the kind of pack, not its name. From here on source
  // is a list file for a string database and a splits folder for a container.
  const bool strings = IsStringDatabaseFile(like);
  if (strings) {
    const std::string preset = form_->WsdbTextPath.empty() ? form_->WsdbFileName + ".txt" : form_->WsdbTextPath;
    if (!PickFile("Pick the Edited String List", preset, kListFiles, &source)) return;
  } else if (!PickSplitsFolder("Pick a Split of the Folder to Pack", &source)) {
    return;
  }
  const std::string start = memory_.working_folder().empty() ? form_->AppFolder : memory_.working_folder();
  if (!ui_->RunFolderDialog("Pick Folder for the Packed File", start, &folder)) return;
  folder = WithTrailingSeparator(folder);
  // The packed file takes the original's name, so only the folder is asked for.
  const std::string out = folder + ExtractFileName(like);
  // The template itself is refused by the pack; any other file of that
  // name is asked for.
  if (Exists(out) && !SameFile(out, like) && !MayReplace(folder + " holds a file of that name", {out})) return;

  const Busy busy = EnterBusy(RoadButton::kPack);
  // The sentence is put together whatever the status is, and shown at the end only on success.
  std::string done;
  Status status;
  if (strings) {
    StringPackRequest request;
    request.list = source;
    request.like = like;
    request.out_folder = folder;
    PackedStringDatabase pack;
    status = pack.Prepare(request);
    // Write depends on what Prepare has set up, so it runs only after Prepare succeeded.
    if (status.ok()) status = pack.Write();
    done = "Wrote " + pack.out_path() + " (" + std::to_string(pack.strings()) + " strings, " +
           std::to_string(pack.changed()) + " changed).";
  } else {
    PackRequest request;
    request.splits = source;
    request.like = like;
    request.out_folder = folder;
    request.progress = ShowProgress("Pack: piece");
    PackedContainer pack;
    status = pack.Prepare(request);
    if (status.ok()) status = pack.Write();
    size_t changed = 0;
    // Counts the pieces not marked unchanged: of 30 pieces with 28 unchanged it gives 2.
    for (const PackPiece& piece : pack.pieces()) changed += piece.unchanged ? 0 : 1;
    done = "Wrote " + pack.out_path() + " (" + std::to_string(pack.pieces().size()) + " pieces, " +
           std::to_string(changed) + " changed).";
  }
  LeaveBusy(busy);
  ui_->ShowMessage(status.ok() ? done : status.message());
}

// --- Compare --------------------------------------------------------------------

Status EditRoad::Compare(const std::string& old_path, const std::string& new_path, bool json, bool colours,
                         std::string* text, bool* differences) {
  // Fills text in the asked form. CompareClick uses it for the window, with colours, and
  // SaveComparison for a file, without them. differences is set on a failure as well, so callers
  // look at the status first.
  OutputFile out;
  out.OpenText(text);
  std::unique_ptr<DiffReport> report;
  if (json) {
    report = std::make_unique<JsonReport>(&out, "the comparison");
  } else {
    report = std::make_unique<TextReport>(&out, "the comparison", colours);
  }
  DiffSummary summary;
  Status status;
  // Both sides have to be string versions to be compared as strings. A pair with one of them goes
  // to RunDiff, whose status tells how that ended.
  if (StringVersionOf(old_path) != StringVersionKind::kNone && StringVersionOf(new_path) != StringVersionKind::kNone) {
    status = RunStringDiff(old_path, new_path, report.get(), &summary);
  } else {
    DiffJob job;
    job.old_path = old_path;
    job.new_path = new_path;
    job.row_lengths = form_->RowLengths();
    // Rows show their names from the list the string database button
    // loaded, when there is one.
    if (form_->WsdbLoaded) {
      // The one loaded list names the rows of both versions.
      job.old_strings = &form_->Memo2;
      job.new_strings = &form_->Memo2;
    }
    job.progress = ShowProgress("Compare: piece");
    status = RunDiff(job, report.get(), &summary);
  }
  // The report writes through out, so text is complete once this is closed.
  out.Close();
  *differences = summary.differences();
  return status;
}

void EditRoad::CompareClick() {
  std::string old_path, new_path;
  if (!PickVersion("Pick the Old Version", &old_path)) return;
  if (!PickVersion("Pick the New Version", &new_path)) return;
  const Busy busy = EnterBusy(RoadButton::kCompare);
  std::string text;
  bool differences = false;
  Status status = Compare(old_path, new_path, false, true, &text, &differences);
  LeaveBusy(busy);
  if (!status.ok()) return ui_->ShowMessage(status.message());
  ReportWindowSettings report;
  report.title = "Compare";
  report.heading = differences ? "old " + old_path + "   new " + new_path
                               : "No difference: old " + old_path + "   new " + new_path;
  report.text = text;
  report.buttons = {"Save as Text", "Save as JSON", "Close"};
  // The report comes back after each save, so both forms can be saved in turn. 0 saves text, 1
  // saves JSON, and any other answer ends the loop.
  for (;;) {
    const int answer = ui_->ShowReport(report);
    if (answer != 0 && answer != 1) return;
    SaveComparison(old_path, new_path, answer == 1);
  }
}

void EditRoad::SaveComparison(const std::string& old_path, const std::string& new_path, bool json) {
  OpenDialogSettings settings;
  settings.title = json ? "Save Comparison as JSON" : "Save Comparison as Text";
  settings.file_name = memory_.working_folder() + (json ? "comparison.json" : "comparison.txt");
  settings.filter = json ? "JSON (*.json)|*.json|All Files|*.*" : "Text (*.txt)|*.txt|All Files|*.*";
  std::string path;
  if (!ui_->RunSaveDialog(settings, &path)) return;
  if (Exists(path) && !MayReplace("The file exists", {path})) return;
  std::string text;
  bool differences = false;
  // The comparison is run again, since the window's text has colours and may be of the other form.
  // The file therefore shows the versions as they are when saving.
  Status status = Compare(old_path, new_path, json, false, &text, &differences);
  if (status.ok()) {
    FileTransaction transaction;
    // The text is staged first and committed only if that succeeded, so a comparison or staging
    // that fails never reaches the commit.
    status = transaction.Stage(path, text);
    if (status.ok()) status = transaction.Commit();
  }
  ui_->ShowMessage(status.ok() ? "Saved the comparison to " + path + "." : status.message());
}

// --- Dropped files --------------------------------------------------------------

void EditRoad::DropFiles(const std::vector<std::string>& paths) {
  // Needed because the check for tables below holds for an empty list and would start an import of
  // nothing.
  if (paths.empty()) return;
  SourceNames names;
  names.container = form_->GtdtFileName;
  names.database = form_->WsdbFileName;
  names.dev = form_->DevFileName;
  std::vector<DroppedKind> kinds;
  for (const std::string& path : paths) kinds.push_back(KindOfDroppedFile(path, names));
  bool all_tables = true;
  // A single file of another kind turns this false, so tables dropped together with a container go
  // to the message below instead of being imported in part.
  for (DroppedKind kind : kinds) all_tables = all_tables && kind == DroppedKind::kTable;
  if (all_tables) return ImportTables(paths);
  if (paths.size() > 1) {
    return ui_->ShowMessage("Drop one container or string database at a time, or only tables to import.");
  }
  const std::string& path = paths[0];
  // What gets here is one file that is no table: a lone table has gone to the import already, and
  // several files have been refused.
  DroppedKind kind = kinds[0];
  if (kind == DroppedKind::kAnyContainer) {
    const int answer = ui_->Choose(ExtractFileName(path) + " is a GTDTl container. Which kind is it?",
                                   {"Data: Split", "Dev Texts", "Cancel"});
    if (answer == 0) kind = DroppedKind::kContainer;
    if (answer == 1) kind = DroppedKind::kDevContainer;
    if (answer == 2) return;
  }
  // The four buttons' actions stay with them: after a failure of theirs
  // they are disabled for good, and a drop doesn't run them either.
  ButtonId button = ButtonId::kButton1;
  switch (kind) {
    case DroppedKind::kContainer:
      button = ButtonId::kButton1;
      break;
    case DroppedKind::kStringDatabase:
      button = ButtonId::kButton2;
      break;
    case DroppedKind::kDevContainer:
      button = ButtonId::kButton3;
      break;
    default:
      return ui_->ShowMessage(path + " - is no container, string database or table that Kestrin reads");
  }
  // Checked after the kind is known, because each kind has its own button.
  if (!ui_->ButtonEnabled(button)) {
    return ui_->ShowMessage("The buttons stopped after a failure: start Kestrin again to use them.");
  }
  if (kind == DroppedKind::kContainer) return form_->SplitSource(path);
  if (kind == DroppedKind::kStringDatabase) return form_->ExtractStringsFrom(path);
  form_->ExtractDevTextsFrom(path);
}

// --- The four actions' hooks ------------------------------------------------------

bool EditRoad::ConfirmOriginal(ButtonId button, const std::string&) {
  // Buttons 1 and 3 are matched with the numbered pieces, button 2 with the text files. For button
  // 4 the list stays empty, and MayReplace agrees without a question.
  std::vector<std::string> edited;
  if (button == ButtonId::kButton1 || button == ButtonId::kButton3) {
    edited = memory_.EditedIn(form_->AppFolder, IsPieceName);
  } else if (button == ButtonId::kButton2) {
    edited = memory_.EditedIn(form_->AppFolder, IsTextName);
  }
  return MayReplace((form_->AppFolder.empty() ? std::string("The program's folder") : form_->AppFolder) +
                        " holds files that an import changed; this action writes its files there",
                    edited);
}

void EditRoad::OriginalDone(ButtonId button, const std::string& source) {
  // Both values are taken before anything changes, for the comparison at the end. The size is
  // enough for the list, because this method removes entries and adds none.
  const size_t edited = memory_.edited().size();
  const std::string splits = memory_.splits_folder();
  if (button == ButtonId::kButton1 || button == ButtonId::kButton3) {
    // These files have just been written anew by the action, so they no longer hold an import's
    // edits and need no question next time.
    memory_.Forget(memory_.EditedIn(form_->AppFolder, IsPieceName));
  } else if (button == ButtonId::kButton2) {
    memory_.Forget(memory_.EditedIn(form_->AppFolder, IsTextName));
  }
  // Button 1 makes the program's folder the suggested splits folder. For button 4 it is the folder
  // of the split that the action was given.
  if (button == ButtonId::kButton1) memory_.set_splits_folder(form_->AppFolder);
  if (button == ButtonId::kButton4) memory_.set_splits_folder(WithTrailingSeparator(SplitsFolderOf(source)));
  // The file is written only when there is something new to keep.
  if (memory_.edited().size() != edited || memory_.splits_folder() != splits) Remember();
}

}  // namespace kestrin
