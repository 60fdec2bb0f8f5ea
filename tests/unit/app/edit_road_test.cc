/*
 * Runs the road's export, import, pack, compare, folder and drop actions against a real form and
 * real files, with HeadlessUi in place of the windows. A test queues the picks and answers, calls
 * the click method, then looks at the messages, questions, reports and files that result. A queued
 * pick names no dialog, so picks must stand in the order in which the action asks for them. A
 * dialog or question that finds nothing queued counts as cancelled, and several tests rely on
 * that.
 */
#include "app/edit_road.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/road_layout.h"
#include "fields/split_table.h"
#include "support/headless_ui.h"
#include "support/temp_dir.h"
#include "tables/table_format.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::FileExists;
using testing::HeadlessUi;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

#ifdef KESTRIN_SAMPLE_DIR
// File names are appended to this directly, so the macro's value has to end in a separator.
const char kSampleDir[] = KESTRIN_SAMPLE_DIR;
#else
const char kSampleDir[] = "";
#endif

// ExpectRoadIdle walks this list, so a road button left out of it is not checked.
constexpr RoadButton kRoadButtons[] = {RoadButton::kExport, RoadButton::kImport, RoadButton::kPack,
                                       RoadButton::kCompare, RoadButton::kFolder};

// Every file of a folder with its bytes, for "nothing changed".
std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  // Only the top level is read; subfolders are left out of the comparison.
  for (const auto& entry : fs::directory_iterator(fs::u8path(folder))) {
    if (entry.is_regular_file()) files.emplace_back(entry.path().filename().string(), ReadFile(entry.path().string()));
  }
  // A directory_iterator promises no order, so without the sort two equal folders could compare as
  // different.
  std::sort(files.begin(), files.end());
  return files;
}

// The window's form and road over the sample data set, copied into the
// program's folder; the splits and the string list made by buttons 1 and 2
// as a person would start.
class EditRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"app", "work", "out"}) fs::create_directories(tmp_ / folder);
    for (const char* name : {"Kestrin.ini", "gtmode_data.dat", "jpn_unistrdb.dat", "gtmode_data_dev.dat"}) {
      const std::string bytes = ReadFile(std::string(kSampleDir) + name);
      // ReadFile gives an empty string for a missing file, so an absent sample stops the setup
      // here. After a fatal failure in SetUp googletest skips the test body, which would otherwise
      // use a null form_ and road_.
      ASSERT_FALSE(bytes.empty()) << name;
      WriteFile(app(name), bytes);
    }
    StartWindow();
  }

  // The program started (again): the form reads its settings, the road what
  // it remembers.
  void StartWindow() {
    // The road holds a plain pointer to the form, so it goes first; the next line destroys the old
    // form. ui_ is not renewed: messages, questions and reports from before a restart are still in
    // it.
    road_.reset();
    form_ = std::make_unique<TForm1>(&ui_, [this] { return app("kestrin"); });
    form_->FormCreate();
    road_ = std::make_unique<EditRoad>(form_.get(), &ui_);
    road_->Start();
  }

  // Leaves the numbered .d files and jpn_unistrdb.dat.txt in app/, which the later steps pick. A
  // failing ASSERT returns from this helper only, and the calling test goes on.
  void SplitAndLoadStrings() {
    ui_.Pick(app("gtmode_data.dat"));
    form_->Button1Click();
    ui_.Pick(app("jpn_unistrdb.dat"));
    form_->Button2Click();
    ASSERT_TRUE(form_->WsdbLoaded);
    ASSERT_TRUE(ui_.messages().empty());
  }

  void PickWorkingFolder() {
    ui_.Pick(work());
    road_->FolderClick();
  }

  // Expects SplitAndLoadStrings and PickWorkingFolder to have run. Without them the export also
  // asks for a folder or a string list, and those dialogs would draw on the same picks.
  void Export() {
    ui_.Pick(app("31.d"));
    ui_.Answer(1);  // Close, not Open Folder
    road_->ExportClick();
  }

  // Every engine's first value one more in the exported engine table.
  std::string EditEngineTable() {
    const std::string path = work("_engine.csv");
    std::string text = ReadFile(path);
    // Skips the header, so the edit lands in the first data row. Only the last character of its
    // first value changes: 0700 becomes 0701, and a final 9 becomes 8 so that it stays a digit.
    // The text keeps its length.
    const size_t line = text.find('\n') + 1;
    const size_t comma = text.find(',', line);
    // The row's code column, then the first value: make its last digit one
    // different.
    size_t value_end = text.find(',', comma + 1);
    char& digit = text[value_end - 1];
    digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
    WriteFile(path, text);
    return path;
  }

  // Used after success, cancel and failure alike: however an action ends, its buttons must be
  // enabled again and no longer read "Doing".
  void ExpectRoadIdle() const {
    for (RoadButton b : kRoadButtons) {
      EXPECT_TRUE(ui_.road_button(b).enabled);
      EXPECT_NE(ui_.road_button(b).caption, "Doing");
    }
  }

  // With no name these give the folder with its trailing "/", the same form in which the status
  // line and the window's memory hold the working folder.
  std::string app(const std::string& name = "") const { return tmp_ / ("app/" + name); }
  std::string work(const std::string& name = "") const { return tmp_ / ("work/" + name); }
  std::string out(const std::string& name = "") const { return tmp_ / ("out/" + name); }

  // Members are destroyed in reverse order: the road before the form and ui it points to, and the
  // folder last.
  TempDir tmp_;
  HeadlessUi ui_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<EditRoad> road_;
};

TEST_F(EditRoadTest, TheWorkingFolderIsAskedForOnceAndRememberedBetweenStarts) {
  SplitAndLoadStrings();
  EXPECT_EQ(ui_.status(), "(none picked yet)");
  // The export asks for the folder first; a cancel ends it with nothing written.
  road_->ExportClick();
  // The folder dialog is the last log entry, so the export asked for nothing more once it was
  // cancelled.
  EXPECT_EQ(ui_.log().back(), "folder Pick Working Folder|" + app());
  EXPECT_FALSE(FileExists(work("MorvesaJ.xlsx")));

  PickWorkingFolder();
  EXPECT_EQ(ui_.status(), work());
  // A new road has only the saved memory to read, so the folder found below must have been stored
  // on disk.
  StartWindow();
  EXPECT_EQ(road_->memory().working_folder(), work());
  EXPECT_EQ(ui_.status(), work());
}

TEST_F(EditRoadTest, WithoutTheStringButtonsListTheExportAsksForOneAndRefusesTheDatabase) {
  ui_.Pick(app("gtmode_data.dat"));
  form_->Button1Click();
  PickWorkingFolder();
  // The list's dialog cancelled: nothing written.
  ui_.Pick(app("31.d"));
  road_->ExportClick();
  // The one queued pick went to the split's dialog, which leaves the list's dialog without one.
  EXPECT_EQ(ui_.log().back(), "dialog Pick String List|jpn_unistrdb.dat.txt");
  EXPECT_FALSE(FileExists(work("MorvesaJ.xlsx")));
  // The database itself is no list.
  ui_.Pick(app("31.d"));
  ui_.Pick(app("jpn_unistrdb.dat"));
  road_->ExportClick();
  ASSERT_EQ(ui_.messages().size(), 1u);
  EXPECT_NE(ui_.messages()[0].find("jpn_unistrdb.dat"), std::string::npos) << ui_.messages()[0];
  EXPECT_FALSE(FileExists(work("MorvesaJ.xlsx")));
  ExpectRoadIdle();
  // A list written by the strings action serves.
  ui_.Pick(app("jpn_unistrdb.dat"));
  form_->Button2Click();
  // Moved away from the name and folder the strings action gave it, so the export can reach the
  // list only through the pick below.
  fs::rename(fs::u8path(app("jpn_unistrdb.dat.txt")), fs::u8path(out("list.txt")));
  // The new form no longer has the strings loaded, so the export asks for a list again; the
  // working folder comes back from memory and needs no pick.
  StartWindow();
  ui_.Pick(app("31.d"));
  ui_.Pick(out("list.txt"));
  ui_.Answer(1);
  road_->ExportClick();
  EXPECT_TRUE(FileExists(work("MorvesaJ.xlsx")));
}

TEST_F(EditRoadTest, ExportWritesTheWorkbookAndEveryCsvTableAndOffersTheFolder) {
  SplitAndLoadStrings();
  PickWorkingFolder();
  ui_.Pick(app("31.d"));
  ui_.Answer(0);  // Open Folder
  road_->ExportClick();
  ASSERT_TRUE(ui_.messages().empty()) << ui_.messages().front();
  EXPECT_TRUE(FileExists(work("MorvesaJ.xlsx")));
  // Goes through kSplitTable itself, so a table added there is expected here without a change to
  // this test.
  for (size_t i = 0; i < kSplitCount; ++i) {
    EXPECT_TRUE(FileExists(work(TableFileName(kSplitTable[i], TableFormat::kCsv)))) << i;
  }
  ASSERT_EQ(ui_.opened_folders().size(), 1u);
  EXPECT_EQ(ui_.opened_folders()[0], work());
  ExpectRoadIdle();
  EXPECT_TRUE(ui_.AllEnabled());
  EXPECT_EQ(ui_.status(), work());
}

TEST_F(EditRoadTest, ExportAsksBeforeReplacingTablesThatMayHoldEdits) {
  SplitAndLoadStrings();
  PickWorkingFolder();
  Export();
  const std::string edited = EditEngineTable();
  // Taken after the edit, so an equal folder later shows that the edit survived the cancel.
  const auto before = Contents(work());

  ui_.Pick(app("31.d"));  // the question gets no answer: Cancel
  road_->ExportClick();
  ASSERT_FALSE(ui_.questions().empty());
  EXPECT_NE(ui_.questions().back().find("holds tables of an earlier export, which may hold your edits: MorvesaJ.xlsx, "), std::string::npos) << ui_.questions().back();
  EXPECT_NE(ui_.questions().back().find("more"), std::string::npos) << ui_.questions().back();
  EXPECT_EQ(Contents(work()), before);

  // Two answers are due in this run: the replace question comes before the writing, the offer to
  // open the folder after it.
  ui_.Pick(app("31.d"));
  ui_.Answer(0);  // Replace
  ui_.Answer(1);  // Close
  road_->ExportClick();
  EXPECT_NE(ReadFile(edited), before[0].second);
  ExpectRoadIdle();
}

TEST_F(EditRoadTest, ImportPreviewCancelChangesNothingApplyWritesAndRemembersTheEdit) {
  SplitAndLoadStrings();
  PickWorkingFolder();
  Export();
  const std::string table = EditEngineTable();
  // Covers every file at the top of the program's folder, so a cancelled import may not alter any
  // of them, split or not.
  const auto before = Contents(app());
  const std::string engines = ReadFile(app("07.d"));

  ui_.PickMany({table});
  ui_.Pick(app("31.d"));
  ui_.Answer(1);  // Cancel
  road_->ImportClick();
  ASSERT_EQ(ui_.reports().size(), 1u);
  const ReportWindowSettings& preview = ui_.reports()[0];
  EXPECT_EQ(preview.buttons, (std::vector<std::string>{"Apply", "Cancel"}));
  EXPECT_NE(preview.text.find("would change"), std::string::npos) << preview.text;
  EXPECT_NE(preview.text.find("piece 07 engine"), std::string::npos) << preview.text;
  EXPECT_EQ(Contents(app()), before);
  ExpectRoadIdle();

  // The cancelled run used up its picks, so the table and the split are queued again.
  ui_.PickMany({table});
  ui_.Pick(app("31.d"));
  ui_.Answer(0);  // Apply
  road_->ImportClick();
  EXPECT_NE(ReadFile(app("07.d")), engines);
  // The edit replaces a value inside the piece; the piece must not grow or shrink.
  EXPECT_EQ(ReadFile(app("07.d")).size(), engines.size());
  // The split picked was 31.d, yet the entry is 07.d: what is remembered is the piece that the
  // table changed.
  ASSERT_EQ(road_->memory().edited(), std::vector<std::string>{app("07.d")});
  ExpectRoadIdle();
  EXPECT_TRUE(ui_.AllEnabled());
}

TEST_F(EditRoadTest, ASplitOverEditedFilesAsksAndCancelKeepsThem) {
  SplitAndLoadStrings();
  PickWorkingFolder();
  Export();
  const std::string table = EditEngineTable();
  ui_.PickMany({table});
  ui_.Pick(app("31.d"));
  ui_.Answer(0);
  road_->ImportClick();
  const std::string edited = ReadFile(app("07.d"));

  // Remembered across a new start of the program.
  StartWindow();
  ui_.Pick(app("gtmode_data.dat"));  // and no answer to the question: Cancel
  // ui_ still holds the questions asked before the restart, so the test counts from here instead
  // of from zero.
  const size_t questions = ui_.questions().size();
  form_->Button1Click();
  ASSERT_EQ(ui_.questions().size(), questions + 1);
  EXPECT_NE(ui_.questions().back().find("07.d"), std::string::npos) << ui_.questions().back();
  EXPECT_EQ(ReadFile(app("07.d")), edited);
  EXPECT_TRUE(ui_.AllEnabled());  // a cancel, not a failure

  ui_.Pick(app("gtmode_data.dat"));
  ui_.Answer(0);  // Replace
  form_->Button1Click();
  EXPECT_NE(ReadFile(app("07.d")), edited);
  // The replaced file holds no edit any more. If its entry stayed, the next split would ask about
  // it again.
  EXPECT_TRUE(road_->memory().edited().empty());
}

TEST_F(EditRoadTest, RefusedTablesAreShownWholeInOneReportAndNothingChanges) {
  SplitAndLoadStrings();
  PickWorkingFolder();
  Export();
  // Two rows broken in two ways.
  std::string text = ReadFile(work("_engine.csv"));
  const size_t second = text.find('\n') + 1;
  text.insert(text.find(',', second) + 1, "x");
  const size_t third = text.find('\n', second) + 1;
  text.insert(text.find(',', third) + 1, "y");
  WriteFile(work("_engine.csv"), text);
  const auto before = Contents(app());

  ui_.PickMany({work("_engine.csv")});
  ui_.Pick(app("31.d"));
  road_->ImportClick();
  ASSERT_EQ(ui_.reports().size(), 1u);
  const ReportWindowSettings& report = ui_.reports()[0];
  EXPECT_EQ(report.buttons, std::vector<std::string>{"Close"});
  EXPECT_NE(report.text.find("_engine.csv:2: word0: 'x0700'"), std::string::npos) << report.text;
  EXPECT_NE(report.text.find("_engine.csv:3: word0: 'y0701'"), std::string::npos) << report.text;
  EXPECT_NE(report.text.find("No split was changed."), std::string::npos) << report.text;
  // Refusals go to the report window alone; a message box as well would show them twice.
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_EQ(Contents(app()), before);
  ExpectRoadIdle();
}

TEST_F(EditRoadTest, ARoadActionKeepsTheStuckLookOfTheFourAndAFailureOfItsOwnReturnsToIdle) {
  SplitAndLoadStrings();
  ui_.Pick(app("Kestrin.ini"));  // no string database: button 2 fails for good
  form_->Button2Click();
  ASSERT_TRUE(ui_.AllDisabled());
  // A copy, taken before the road action, to compare with the buttons afterwards.
  const auto stuck = ui_.buttons();

  ui_.Pick(out("missing.dat"));
  ui_.Pick(app("31.d"));
  road_->CompareClick();
  ASSERT_FALSE(ui_.messages().empty());
  EXPECT_NE(ui_.messages().back().find("missing.dat"), std::string::npos) << ui_.messages().back();
  ExpectRoadIdle();
  // The failed compare resets the road's own buttons only. The form's buttons must keep both their
  // disabled state and their caption.
  for (size_t i = 0; i < stuck.size(); ++i) {
    EXPECT_EQ(ui_.buttons()[i].enabled, stuck[i].enabled);
    EXPECT_EQ(ui_.buttons()[i].caption, stuck[i].caption);
  }
  // And a drop doesn't run the stuck buttons' actions either.
  road_->DropFiles({app("gtmode_data.dat")});
  EXPECT_NE(ui_.messages().back().find("start Kestrin again"), std::string::npos);
}

TEST_F(EditRoadTest, CompareShowsTheReportAndSavesTextAndJson) {
  SplitAndLoadStrings();
  fs::create_directories(out("b"));
  for (const auto& entry : fs::directory_iterator(fs::u8path(app()))) {
    if (entry.path().extension() == ".d") fs::copy_file(entry.path(), fs::u8path(out("b/")) / entry.path().filename());
  }
  std::string piece = ReadFile(out("b/07.d"));
  // Flipping one bit changes the byte whatever its value, so the two folders are sure to differ in
  // piece 07.
  piece[47] = static_cast<char>(piece[47] ^ 1);
  WriteFile(out("b/07.d"), piece);

  ui_.Pick(app("31.d"));
  ui_.Pick(out("b/31.d"));
  ui_.Answer(0);  // Save as Text
  ui_.Pick(out("c.txt"));
  ui_.Answer(1);  // Save as JSON
  ui_.Pick(out("c.json"));
  ui_.Answer(2);  // Close
  road_->CompareClick();
  // The report is shown again after each save until Close is answered: once for the text, once for
  // the JSON and once to close.
  ASSERT_EQ(ui_.reports().size(), 3u);
  EXPECT_NE(ui_.reports()[0].text.find("piece 07 engine"), std::string::npos) << ui_.reports()[0].text;
  // The window's text carries colours; the saved one doesn't.
  EXPECT_NE(ui_.reports()[0].text.find('\033'), std::string::npos);
  const std::string saved = ReadFile(out("c.txt"));
  EXPECT_NE(saved.find("piece 07 engine"), std::string::npos) << saved;
  EXPECT_EQ(saved.find('\033'), std::string::npos);
  EXPECT_EQ(ReadFile(out("c.json")).substr(0, 1), "{");
  ExpectRoadIdle();
}

TEST_F(EditRoadTest, PackWritesBesideNeverOverTheTemplateAndAsksBeforeReplacing) {
  SplitAndLoadStrings();
  // Into the template's own folder: refused by the pack, shown, idle.
  ui_.Pick(app("gtmode_data.dat"));
  ui_.Pick(app("31.d"));
  ui_.Pick(app());
  road_->PackClick();
  ASSERT_FALSE(ui_.messages().empty());
  EXPECT_NE(ui_.messages().back().find("the template container itself would be replaced"), std::string::npos)
      << ui_.messages().back();
  // Compared with the sample and not with a copy from app/, since the file in app/ is the one the
  // refused pack could have damaged.
  EXPECT_EQ(ReadFile(app("gtmode_data.dat")), ReadFile(std::string(kSampleDir) + "gtmode_data.dat"));
  ExpectRoadIdle();

  // Unchanged splits pack into the template's bytes.
  ui_.Pick(app("gtmode_data.dat"));
  ui_.Pick(app("31.d"));
  ui_.Pick(out());
  road_->PackClick();
  EXPECT_EQ(ReadFile(out("gtmode_data.dat")), ReadFile(app("gtmode_data.dat")));
  EXPECT_NE(ui_.messages().back().find("0 changed"), std::string::npos) << ui_.messages().back();

  // A file of that name there: asked, and Cancel keeps it.
  WriteFile(out("gtmode_data.dat"), "mine");
  ui_.Pick(app("gtmode_data.dat"));
  ui_.Pick(app("31.d"));
  ui_.Pick(out());
  road_->PackClick();
  EXPECT_EQ(ReadFile(out("gtmode_data.dat")), "mine");

  // The string list packs like the string database.
  ui_.Pick(app("jpn_unistrdb.dat"));
  ui_.Pick(app("jpn_unistrdb.dat.txt"));
  ui_.Pick(out());
  road_->PackClick();
  EXPECT_EQ(ReadFile(out("jpn_unistrdb.dat")), ReadFile(app("jpn_unistrdb.dat")));
}

// Which action a dropped file runs.
TEST_F(EditRoadTest, ADroppedFileRunsTheActionThatFitsIt) {
  // The content is a real container, but the name matches no settings name, so the drop can't tell
  // its kind without asking.
  WriteFile(out("renamed.bin"), ReadFile(app("gtmode_data_dev.dat")));
  WriteFile(out("notes.txt"), "just text\r\n");

  road_->DropFiles({app("gtmode_data.dat")});
  EXPECT_TRUE(FileExists(app("31.d")));
  road_->DropFiles({app("jpn_unistrdb.dat")});
  EXPECT_TRUE(form_->WsdbLoaded);
  // Both files above carry names from the settings, so their actions start without a question.
  EXPECT_TRUE(ui_.questions().empty());

  // A container of another name: asked which kind; Dev Texts.
  ui_.Answer(1);
  road_->DropFiles({out("renamed.bin")});
  ASSERT_EQ(ui_.questions().size(), 1u);
  EXPECT_NE(ui_.questions()[0].find("renamed.bin"), std::string::npos);
  EXPECT_NE(ReadFile(app("01.txt")).size(), 0u);

  road_->DropFiles({out("notes.txt")});
  EXPECT_EQ(ui_.messages().back(), out("notes.txt") + " - is no container, string database or table that Kestrin reads");

  road_->DropFiles({app("gtmode_data.dat"), app("jpn_unistrdb.dat")});
  EXPECT_NE(ui_.messages().back().find("one container"), std::string::npos);
  EXPECT_TRUE(ui_.AllEnabled());
  ExpectRoadIdle();
}

TEST_F(EditRoadTest, DroppedTablesGoToTheImportPreview) {
  SplitAndLoadStrings();
  PickWorkingFolder();
  Export();
  const std::string table = EditEngineTable();
  const auto before = Contents(app());
  // Only the split needs a pick, since the table comes from the drop. With no answer queued the
  // preview is cancelled.
  ui_.Pick(app("31.d"));
  road_->DropFiles({table});
  ASSERT_EQ(ui_.reports().size(), 1u);
  EXPECT_EQ(ui_.reports()[0].buttons, (std::vector<std::string>{"Apply", "Cancel"}));
  EXPECT_EQ(Contents(app()), before);
}

}  // namespace
}  // namespace kestrin
