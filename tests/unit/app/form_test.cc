/*
 * Drives the form through a headless window and real files in a temporary folder. A test writes
 * its settings and sources, starts the form, queues the answer to the next dialog and clicks a
 * button. It then compares the window's log, messages and exceptions, the files written and the
 * form's fields. Settings have to be written before the form starts, since FormCreate reads them.
 * A handler is expected to end either idle, with its buttons and captions restored, or stuck in
 * the busy look.
 */
#include "app/form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_ui.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::Bytes;
using testing::FileExists;
using testing::HeadlessUi;
using testing::PutU16;
using testing::PutU32;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Shared by the first three buttons and compared character for character, also inside the expected
// log, so its spelling has to stay the same as the form's.
constexpr char kCaption1[] = "Pick Source and extrct";
constexpr char kCaption4[] = "Pick Base Split and Construct";

// A GTDTl container holding the pieces back to back behind its table.
Bytes Container(const std::vector<Bytes>& pieces) {
  // The head takes 8 bytes: five letters, a zero and a 16-bit field that holds twice the number of
  // pieces. An offset and a size, 32 bits each, follow for every piece.
  Bytes out = {'G', 'T', 'D', 'T', 'l', 0};
  PutU16(&out, static_cast<uint16_t>(2 * pieces.size()));
  // The first piece starts right behind the table. Two pieces of 6 and 4 bytes get the offsets 8 +
  // 16 = 24 and 24 + 6 = 30.
  uint32_t offset = static_cast<uint32_t>(8 + 8 * pieces.size());
  for (const Bytes& piece : pieces) {
    PutU32(&out, offset);
    PutU32(&out, static_cast<uint32_t>(piece.size()));
    offset += static_cast<uint32_t>(piece.size());
  }
  for (const Bytes& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

// A WSDB string database of ASCII strings.
Bytes Wsdb(const std::vector<std::string>& strings) {
  Bytes records;
  for (const std::string& s : strings) {
    // The length counts 16-bit characters, without the zero that ends the record: "Beta" is stored
    // as 4, four characters and the zero, 12 bytes in all.
    PutU16(&records, static_cast<uint16_t>(s.size()));
    // The step through unsigned char keeps a byte from 0x80 up from being sign-extended to 0xFFxx.
    for (char c : s) PutU16(&records, static_cast<uint16_t>(static_cast<unsigned char>(c)));
    PutU16(&records, 0);
  }
  Bytes out;
  // The size field counts the whole file, its own 4 bytes included: 4 for the size, 4 for the
  // letters and 2 for the zero make the 10.
  PutU32(&out, static_cast<uint32_t>(10 + records.size()));
  for (char c : std::string("WSDB")) out.push_back(static_cast<uint8_t>(c));
  PutU16(&out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

// A text piece of the dev container.
Bytes TextPiece(const std::vector<std::string>& texts) {
  // A 16-bit count, then for each text one length byte, the characters and a zero that the length
  // leaves out. {"one"} becomes 01 00 03 6F 6E 65 00. The single length byte limits a text to 255
  // characters.
  Bytes out;
  PutU16(&out, static_cast<uint16_t>(texts.size()));
  for (const std::string& t : texts) {
    out.push_back(static_cast<uint8_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
    out.push_back(0);
  }
  return out;
}

// A form whose program lies in app/ of a fresh folder; the sources live in
// in/, so that every output found in app/ shows where outputs go.
class FormTest : public ::testing::Test {
 public:
  FormTest() { Reset(); }

  // A fresh folder, window and form, for tests that run several cases.
  void Reset() {
    // The form goes first: it holds a pointer to ui_, and its path callback reads tmp_, both of
    // which are replaced below.
    form_.reset();
    ui_ = HeadlessUi();
    tmp_ = std::make_unique<TempDir>();
    std::filesystem::create_directories(*tmp_ / "app");
    std::filesystem::create_directories(*tmp_ / "in");
  }

  // Without a name this gives the folder with its trailing slash, the form in which AppFolder is
  // compared.
  std::string app(const std::string& name = "") const { return *tmp_ / ("app/" + name); }
  std::string in(const std::string& name) const { return *tmp_ / ("in/" + name); }
  void WriteSettings(const std::string& text) { WriteFile(app("Kestrin.ini"), text); }

  // Creates the form (FormCreate included) after the test wrote its files.
  TForm1& Start() {
    // The callback stands in for the system's answer about where the program lies. Only the path
    // matters; the fixture creates no file of that name.
    form_ = std::make_unique<TForm1>(&ui_, [this] { return app("kestrin"); });
    form_->FormCreate();
    return *form_;
  }

  // Loads a string list through Button2, so that Button4 may run.
  void LoadStrings(TForm1& form) {
    WriteFile(in("db.dat"), Wsdb({"Alpha", "Beta"}));
    ui_.Pick(in("db.dat"));
    form.Button2Click();
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(form.WsdbLoaded);
    // The log starts afresh, so that what follows in it comes from the handler under test.
    ui_.ClearLog();
  }

  void ExpectIdle() const {
    EXPECT_TRUE(ui_.AllEnabled());
    EXPECT_EQ(ui_.button(ButtonId::kButton1).caption, kCaption1);
    EXPECT_EQ(ui_.button(ButtonId::kButton2).caption, kCaption1);
    EXPECT_EQ(ui_.button(ButtonId::kButton3).caption, kCaption1);
    EXPECT_EQ(ui_.button(ButtonId::kButton4).caption, kCaption4);
  }

  // The busy look for good: every button disabled, the own one "Doing",
  // the others with their captions.
  void ExpectStuckBusy(ButtonId own) const {
    EXPECT_TRUE(ui_.AllDisabled());
    for (ButtonId b : {ButtonId::kButton1, ButtonId::kButton2, ButtonId::kButton3, ButtonId::kButton4}) {
      if (b == own) {
        EXPECT_EQ(ui_.button(b).caption, "Doing");
      } else {
        // Only the absence of "Doing" is checked for the other buttons, which is enough to show
        // that the handler changed no caption but its own.
        EXPECT_NE(ui_.button(b).caption, "Doing");
      }
    }
  }

  // The order of these members matters: they are destroyed from the last to the first, so the form
  // goes while the window and the folder it refers to still exist.
  std::unique_ptr<TempDir> tmp_;
  HeadlessUi ui_;
  std::unique_ptr<TForm1> form_;
};

// The handlers with the dialog each one runs.
struct Handler {
  const char* name;
  ButtonId button;
  const char* title;
};
// The order counts: the test of the dialogs pairs entry i with its preset i.
const Handler kHandlers[] = {
    {"Button1", ButtonId::kButton1, "Pick GTDTl Source"},
    {"Button2", ButtonId::kButton2, "Pick WSDB Source"},
    {"Button3", ButtonId::kButton3, "Pick dev text Source"},
    {"Button4", ButtonId::kButton4, "Pick Base Split"},
};

TEST_F(FormTest, StartsWithTheDefaultsWithoutASettingsFile) {
  TForm1& form = Start();
  EXPECT_EQ(form.AppFolder, app());
  EXPECT_EQ(form.GtdtFileName, "gtmode_data.dat");
  EXPECT_EQ(form.WsdbFileName, "jpn_unistrdb.dat");
  EXPECT_EQ(form.DevFileName, "gtmode_data_dev.dat");
  EXPECT_EQ(form.ResultNameBase, "MorvesaJ");
  EXPECT_EQ(form.Memo1.count(), 0u);
  EXPECT_EQ(form.DefaultRowLength, 6);
  EXPECT_FALSE(form.WsdbLoaded);
  EXPECT_TRUE(form.ContainerData.empty());
  // The streamed text is evaluated only when the check fails, and then the log has a first entry
  // to show.
  EXPECT_TRUE(ui_.log().empty()) << ui_.log().front();
  EXPECT_FALSE(ui_.terminated());
  ExpectIdle();
}

TEST_F(FormTest, EachDialogHasItsTitlePresetAndTheAllFilesFilter) {
  struct Case {
    const char* settings;
    const char* presets[4];
  };
  // The second case renames all three sources, yet the preset of Button4 stays "31.d": no setting
  // given here changes it.
  const Case cases[] = {
      {nullptr, {"gtmode_data.dat", "jpn_unistrdb.dat", "gtmode_data_dev.dat", "31.d"}},
      {"[globals]\nGTDTName=cars.bin\nWSDBName=names.db\ndevName=texts.bin\nResultNameBase=Out\n",
       {"cars.bin", "names.db", "texts.bin", "31.d"}},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.settings) WriteSettings(c.settings);
    TForm1& form = Start();
    form.WsdbLoaded = true;  // lets Button4 reach its dialog
    for (size_t i = 0; i < 4; ++i) {
      // The answer has to be queued before the click, because the handler asks for it while it
      // runs.
      ui_.Cancel();
      form.Click(kHandlers[i].button);
      // The log of dialogs grows over the loop, so i + 1 entries mean that each click opened
      // exactly one.
      ASSERT_EQ(ui_.dialogs().size(), i + 1);
      EXPECT_EQ(ui_.dialogs()[i].title, kHandlers[i].title);
      EXPECT_EQ(ui_.dialogs()[i].file_name, c.presets[i]) << kHandlers[i].name;
      EXPECT_EQ(ui_.dialogs()[i].filter, "All Files|*.*");
    }
  }
}

TEST_F(FormTest, CancellingADialogChangesNothing) {
  for (const Handler& h : kHandlers) {
    SCOPED_TRACE(h.name);
    Reset();
    TForm1& form = Start();
    form.WsdbLoaded = true;
    ui_.Cancel();
    form.Click(h.button);
    // A single entry shows that the dialog comes before the busy look: no button was disabled and
    // no caption changed.
    ASSERT_EQ(ui_.log().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(ui_.log()[0].rfind("dialog ", 0), 0u);
    ExpectIdle();
    EXPECT_TRUE(form.ContainerData.empty());
    EXPECT_EQ(form.EntryCount, 0);
    EXPECT_TRUE(form.WsdbTextPath.empty());
    EXPECT_EQ(form.Memo2.count(), 0u);
  }
}

TEST_F(FormTest, Button1SplitsIntoTheProgramFolderWithTheRowLengthsOfTheSettings) {
  WriteSettings("[lengths]\n1=2\n");
  // Key 1 gives the first piece rows of 2 words, or 4 bytes, so its 6 bytes make one full row and
  // one of a single word. The second piece has no key, and its 4 bytes fit in one row of the
  // default length.
  WriteFile(in("c.dat"), Container({{1, 2, 3, 4, 5, 6}, {0xAB, 0xCD, 0xEF, 0x01}}));
  TForm1& form = Start();
  ui_.Pick(in("c.dat"));
  form.Button1Click();

  EXPECT_EQ(ReadFile(app("01.txt")), "0102 0304\r\n0506\r\n");
  EXPECT_EQ(ReadFile(app("02.txt")), "ABCD EF01\r\n");  // the default of 6 words
  EXPECT_EQ(ReadFile(app("02.d")), std::string("\xAB\xCD\xEF\x01"));
  // Nothing is written beside the source.
  EXPECT_FALSE(FileExists(in("01.d")));
  EXPECT_EQ(form.EntryCount, 2);
  EXPECT_EQ(form.RowLength, 6);  // the last piece's
  EXPECT_FALSE(form.ContainerData.empty());
  EXPECT_TRUE(ui_.messages().empty());
  ExpectIdle();
}

TEST_F(FormTest, TheBusyLookIsFlushedBeforeTheWorkAndUndoneInOrderAfterIt) {
  // A container without pieces is valid and leaves the handler nothing to write, so the whole log
  // consists of window calls.
  WriteFile(in("c.dat"), Container({}));
  TForm1& form = Start();
  ui_.Pick(in("c.dat"));
  form.Button3Click();
  // The flush has to come after the last change of the busy look, or the window wouldn't show it
  // during the work. Afterwards the buttons are enabled before the caption returns. The log is
  // compared as a whole, so an extra or swapped call fails the test too.
  const std::vector<std::string> expected = {
      "dialog Pick dev text Source|gtmode_data_dev.dat",
      "enable Button1 0", "enable Button2 0", "enable Button3 0", "enable Button4 0",
      "caption Button3 Doing", "flush",
      "enable Button1 1", "enable Button2 1", "enable Button3 1", "enable Button4 1",
      "caption Button3 Pick Source and extrct",
  };
  EXPECT_EQ(ui_.log(), expected);
}

TEST_F(FormTest, Button2LoadsTheStringListAndLetsButton4Run) {
  TForm1& form = Start();
  form.Button4Click();
  EXPECT_EQ(ui_.messages(), std::vector<std::string>{"WSDB result missing"});
  EXPECT_TRUE(ui_.dialogs().empty()) << "no dialog before the string list is loaded";
  ExpectIdle();

  // The empty string in the middle must keep a line of its own, or "Gamma" would move up from
  // index 2.
  WriteFile(in("names.db"), Wsdb({"Alpha", "", "Gamma"}));
  ui_.Pick(in("names.db"));
  form.Button2Click();
  EXPECT_TRUE(form.WsdbLoaded);
  EXPECT_EQ(form.WsdbTextPath, app("names.db.txt"));
  EXPECT_EQ(ReadFile(app("names.db.txt")), "Alpha\r\n\r\nGamma\r\n");
  ASSERT_EQ(form.Memo2.count(), 3u);
  EXPECT_EQ(form.Memo2.Line(2), "Gamma");
  ExpectIdle();

  ui_.Cancel();
  form.Button4Click();
  // One dialog came from Button2 and one from this click; the refused click at the start opened
  // none.
  ASSERT_EQ(ui_.dialogs().size(), 2u);
  EXPECT_EQ(ui_.dialogs().back().title, "Pick Base Split");
  // Still the one message of the refused click.
  EXPECT_EQ(ui_.messages().size(), 1u);
}

TEST_F(FormTest, AnEmptyStringListEndsButton2SilentlyInTheBusyLook) {
  // A database that ends right behind its header gives a list without a line.
  Bytes header = Wsdb({});
  // With no records the header is the whole file: 4 + 4 + 2 bytes.
  header.resize(10);
  WriteFile(in("empty.db"), header);
  TForm1& form = Start();
  ui_.Pick(in("empty.db"));
  form.Button2Click();
  EXPECT_EQ(ReadFile(app("empty.db.txt")), "");
  EXPECT_FALSE(form.WsdbLoaded);
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_TRUE(ui_.exceptions().empty());
  ExpectStuckBusy(ButtonId::kButton2);
}

// A reported failure ends the action at its message, in the busy look for
// good: one case per handler, each failing its own way.
TEST_F(FormTest, AReportedFailureLeavesTheButtonsDisabledAndTheOwnOneDoing) {
  // Paths and messages are functions because each case gets a new folder from Reset, after the
  // table has been built.
  struct Case {
    const char* name;
    std::function<void(FormTest*)> prepare;  // runs before the form starts
    ButtonId button;
    std::function<std::string(FormTest*)> pick;
    std::function<std::string(FormTest*)> message;
  };
  const Case cases[] = {
      {"missing container", nullptr, ButtonId::kButton1,
       [](FormTest* t) { return t->in("nothing.dat"); },
       [](FormTest* t) { return t->in("nothing.dat") + " - File Open Error"; }},
      {"piece file can't be created",
       [](FormTest* t) {
         WriteFile(t->in("c.dat"), Container({{1, 2}, {3, 4}}));
         // A folder that already bears the output's name makes the creation fail, even for root,
         // whom access rights wouldn't stop. It is the second piece's name, so the first piece is
         // written before the failure.
         std::filesystem::create_directories(t->app("02.d"));
       },
       ButtonId::kButton1, [](FormTest* t) { return t->in("c.dat"); },
       [](FormTest* t) { return t->app("02.d") + " - File Creation Error"; }},
      {"not a string database",
       [](FormTest* t) { WriteFile(t->in("db.dat"), Container({})); },
       ButtonId::kButton2, [](FormTest* t) { return t->in("db.dat"); },
       [](FormTest* t) { return t->in("db.dat") + " - Unknown File Type"; }},
      {"listing can't be created",
       [](FormTest* t) {
         WriteFile(t->in("dev.dat"), Container({TextPiece({"one"})}));
         std::filesystem::create_directories(t->app("01.txt"));
       },
       ButtonId::kButton3, [](FormTest* t) { return t->in("dev.dat"); },
       [](FormTest* t) { return t->app("01.txt") + " - File Creation Error"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // A case without preparation holds an empty function, and calling that would throw.
    if (c.prepare) c.prepare(this);
    TForm1& form = Start();
    ui_.Pick(c.pick(this));
    form.Click(c.button);
    EXPECT_EQ(ui_.messages(), std::vector<std::string>{c.message(this)});
    EXPECT_TRUE(ui_.exceptions().empty());
    EXPECT_FALSE(ui_.terminated());
    ExpectStuckBusy(c.button);
    // Nothing can start any more: the log ends with the message.
    EXPECT_EQ(ui_.log().back(), "message " + c.message(this));
  }
}

TEST_F(FormTest, AFailureOfButton2AfterASuccessKeepsTheStringList) {
  TForm1& form = Start();
  LoadStrings(form);
  // The window would not allow a second click in the busy look; a second
  // form state is not needed to see what a failing run leaves.
  ui_.Pick(in("missing.db"));
  form.Button2Click();
  EXPECT_TRUE(form.WsdbLoaded);
  // The two lines are "Alpha" and "Beta" from LoadStrings; the failed run neither cleared nor
  // replaced them.
  EXPECT_EQ(form.Memo2.count(), 2u);
  ExpectStuckBusy(ButtonId::kButton2);
}

TEST_F(FormTest, ARowLengthThatIsNotAnIntegerGoesToTheExceptionDisplay) {
  WriteSettings("[lengths]\n2=two\n");
  WriteFile(in("c.dat"), Container({{1, 2}, {3, 4}, {5, 6}}));
  TForm1& form = Start();
  EXPECT_TRUE(ui_.exceptions().empty()) << "only key 0 is converted at start-up";
  ui_.Pick(in("c.dat"));
  // A value that no look-up here yields: finding 6 afterwards proves that the look-up for piece 1
  // ran and set the default.
  form.RowLength = 99;
  form.Button1Click();
  EXPECT_EQ(ui_.exceptions(), std::vector<std::string>{"'two' is not a valid integer value"});
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_EQ(form.RowLength, 6) << "the failed conversion leaves piece 1's value";
  EXPECT_TRUE(FileExists(app("01.d")));
  // The row length is looked up before the piece's file is created, so the bad value for piece 2
  // stops the run with only piece 1 written.
  EXPECT_FALSE(FileExists(app("02.d")));
  ExpectStuckBusy(ButtonId::kButton1);
}

TEST_F(FormTest, ADefaultRowLengthThatIsNotAnIntegerIsShownAndTheWindowOpens) {
  // Only the value of key 0 is bad. The name before it and the length after it show that the rest
  // of the settings still counts.
  WriteSettings("[globals]\nGTDTName=cars.bin\n[lengths]\n0=six\n3=4\n");
  TForm1& form = Start();
  EXPECT_EQ(ui_.exceptions(), std::vector<std::string>{"'six' is not a valid integer value"});
  EXPECT_FALSE(ui_.terminated());
  // The built-in default takes the place of the value that can't be converted.
  EXPECT_EQ(form.DefaultRowLength, 6);
  EXPECT_FALSE(form.WsdbLoaded);
  EXPECT_EQ(form.GtdtFileName, "cars.bin");
  ASSERT_TRUE(form.LookUpRowLength(3).ok());
  EXPECT_EQ(form.RowLength, 4);
  ExpectIdle();
}

TEST_F(FormTest, RowLengthLookUp) {
  WriteSettings("[lengths]\n0=4\n07=9\n5=\n-2=3\n12=  8\n");
  TForm1& form = Start();
  EXPECT_EQ(form.DefaultRowLength, 4);
  struct Case {
    int n;
    int32_t row_length;
  };
  // Key "07" doesn't answer for 7, and the empty value of 5 counts as absent, so both get the
  // default 4, as does 1, which has no key. A negative number is looked up like any other, and the
  // blanks before 8 are skipped.
  const Case cases[] = {{1, 4}, {7, 4}, {5, 4}, {-2, 3}, {12, 8}};
  for (const Case& c : cases) {
    // Reset to a value that no case expects, so that a look-up that set nothing can't pass on the
    // result of the case before.
    form.RowLength = -100;
    ASSERT_TRUE(form.LookUpRowLength(c.n).ok()) << c.n;
    EXPECT_EQ(form.RowLength, c.row_length) << c.n;
  }
}

TEST_F(FormTest, WithoutTheProgramsNameTheToolSaysSoAndEnds) {
  // Built without Start, whose callback would supply a path.
  form_ = std::make_unique<TForm1>(&ui_, [] { return std::string(); });
  WriteSettings("[globals]\nGTDTName=cars.bin\n");
  form_->FormCreate();
  EXPECT_EQ(ui_.log(), (std::vector<std::string>{"message Can't Get Path", "terminate"}));
  EXPECT_TRUE(form_->AppFolder.empty());
  EXPECT_TRUE(form_->GtdtFileName.empty()) << "nothing is read after the failure";
  // The field keeps 0 and not the usual 6, which shows that start-up stopped before the row
  // lengths.
  EXPECT_EQ(form_->DefaultRowLength, 0);
}

TEST_F(FormTest, AProgramNameWithoutAFolderGivesAnEmptyAppFolder) {
  form_ = std::make_unique<TForm1>(&ui_, [] { return std::string("kestrin"); });
  form_->FormCreate();
  EXPECT_EQ(form_->AppFolder, "");
  // A bare name is a valid answer, unlike an empty one, and start-up goes on to the defaults.
  EXPECT_FALSE(ui_.terminated());
  EXPECT_EQ(form_->DefaultRowLength, 6);
}

TEST_F(FormTest, OutOfMemoryIsShownAndEndsTheApplication) {
  TForm1& form = Start();
  form.ReportOutOfMemory();
  EXPECT_EQ(ui_.log(), (std::vector<std::string>{"message Memory allocation Error", "terminate"}));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a predefined macro.
#define KESTRIN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The question stands in an #if of its own because a
// preprocessor without __has_feature couldn't parse it on the same line as the defined test.
#define KESTRIN_TEST_ASAN 1
#endif
#endif

TEST_F(FormTest, ASourceTooLargeForMemoryEndsTheApplication) {
#ifdef KESTRIN_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer reports an oversized allocation itself";
#endif
#ifdef _WIN32
  GTEST_SKIP() << "the overcommit rule is Linux's";
#endif
  // A sparse file of 1 TiB: the buffer for it can't be had while the system
  // refuses allocations beyond its memory (the default overcommit rule).
  if (ReadFile("/proc/sys/vm/overcommit_memory") != "0\n") GTEST_SKIP() << "overcommit rule other than 0";
  WriteFile(in("huge.dat"), Bytes{'G', 'T', 'D', 'T', 'l', 0});
  // Growing the file writes no data, so on a file system with sparse files it takes up hardly any
  // disk space.
  std::filesystem::resize_file(in("huge.dat"), uintmax_t{1} << 40);
  TForm1& form = Start();
  ui_.Pick(in("huge.dat"));
  form.Button1Click();
  ASSERT_GE(ui_.log().size(), 2u);
  // The dialog and the busy look are logged before this, so the message is looked for from the
  // end, right before "terminate".
  EXPECT_EQ(ui_.log()[ui_.log().size() - 2], "message Memory allocation Error");
  EXPECT_EQ(ui_.log().back(), "terminate");
  EXPECT_FALSE(FileExists(app("01.d")));
  EXPECT_TRUE(form.ContainerData.empty());
}

TEST_F(FormTest, FormDestroyReleasesBothBuffers) {
  WriteFile(in("c.dat"), Container({{1, 2}}));
  TForm1& form = Start();
  ui_.Pick(in("c.dat"));
  form.Button1Click();
  ASSERT_FALSE(form.ContainerData.empty());
  // Filled by hand, so that both buffers hold something before FormDestroy runs.
  ASSERT_TRUE(form.SplitData.Allocate(4));
  form.FormDestroy();
  EXPECT_TRUE(form.ContainerData.empty());
  EXPECT_TRUE(form.SplitData.empty());
}

// The splits that are written for a complete construct run. 3, 25, 26, 27 and 30 are not among
// them, and the run ends without a message all the same.
const int kSplits[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 31};

TEST_F(FormTest, Button4ConstructsFromTheFolderOfThePickedSplit) {
  // Empty splits give empty outputs: the frame is what is tested here.
  for (int n : kSplits) WriteFile(in(testing::PieceName(n)), Bytes{});
  WriteSettings("[globals]\nResultNameBase=Run\n");
  TForm1& form = Start();
  LoadStrings(form);
  // Any split of the folder will do: the run takes the folder from the picked path and finds the
  // others there.
  ui_.Pick(in("05.d"));
  form.Button4Click();
  EXPECT_TRUE(ui_.messages().empty()) << ui_.messages().front();
  EXPECT_TRUE(FileExists(app("Run.ini")));
  EXPECT_TRUE(FileExists(app("Run.p31")));
  EXPECT_TRUE(FileExists(app("__base.txt")));
  // The buffer for the split data is released once the run is over.
  EXPECT_TRUE(form.SplitData.empty());
  ExpectIdle();
}

TEST_F(FormTest, ARefusedCatalogueWriteGoesToTheExceptionDisplay) {
  // A catalogue that is a link to a device that refuses every write.
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (int n : kSplits) WriteFile(in(testing::PieceName(n)), Bytes{});
  WriteSettings("[globals]\nResultNameBase=Run\n");
  // Opening /dev/full succeeds and only writing to it fails, as on a full disk, so this reaches
  // the failed write and not a failed creation.
  std::filesystem::create_symlink("/dev/full", app("Run.ini"));
  TForm1& form = Start();
  LoadStrings(form);
  ui_.Pick(in("31.d"));
  form.Button4Click();
  EXPECT_EQ(ui_.exceptions(), std::vector<std::string>{"Unable to write to " + app("Run.ini")});
  // A refused write of the catalogue is raised as an exception, so it doesn't appear among the
  // messages, where files that can't be opened or created are reported.
  EXPECT_TRUE(ui_.messages().empty());
  ExpectStuckBusy(ButtonId::kButton4);
}

TEST_F(FormTest, Button4StopsAtAMissingSplitInTheBusyLook) {
  // Only the picked split exists. The message names 01.d, the first split the run misses, with the
  // folder of the picked file.
  WriteFile(in("31.d"), Bytes{});
  TForm1& form = Start();
  LoadStrings(form);
  ui_.Pick(in("31.d"));
  form.Button4Click();
  EXPECT_EQ(ui_.messages(), std::vector<std::string>{in("01.d") + " - File Open Error"});
  ExpectStuckBusy(ButtonId::kButton4);
}
}  // namespace
}  // namespace kestrin
