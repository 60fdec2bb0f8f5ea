// kestrin-cli all end to end, on the sample data set and on game folders
// with files missing or broken; and kestrin-cli --version.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

#ifndef KESTRIN_CLI
#error "KESTRIN_CLI must name the kestrin-cli program"
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs the built program on a temporary copy of the sample game files and judges it by its exit
// code, its printed lines and the files it leaves. The fixture gives each test its own folder
// tree: game holds the input and work is the program's current folder, so relative output paths
// land under work. These names drive the copying in SetUp, and the tests then remove, overwrite or
// rename the copies, never the samples. One test takes the single actions as the reference for
// all; the others cover partial runs, renamed inputs and usage errors.
const char* const kGameFiles[] = {"gtmode_data.dat", "jpn_unistrdb.dat", "gtmode_data_dev.dat"};

class AllCliTest : public ::testing::Test {
 protected:
  // A test may call this again to restore the input, but must remove game first:
  // create_directories accepts an existing folder, while copy_file without options throws when its
  // target exists.
  void SetUp() override {
    fs::create_directories(game);
    fs::create_directories(work);
    // The sample folder's name is joined without a separator, so the macro must end in one.
    for (const char* name : kGameFiles) fs::copy_file(std::string(KESTRIN_SAMPLE_DIR) + name, game + "/" + name);
    settings = std::string(KESTRIN_SAMPLE_DIR) + "Kestrin.ini";
  }
  ProgramRun Cli(const std::vector<std::string>& args) { return testing::RunProgramIn(KESTRIN_CLI, work, args); }
  // Counts the direct entries of folder. A missing folder counts as 0 instead of throwing, so that
  // 0 can stand for an action that wrote nothing.
  size_t Files(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  // Must stay ahead of game and work, whose initializers use it.
  TempDir dir;
  std::string game = dir / "game";
  std::string work = dir / "work";
  std::string settings;
};

TEST_F(AllCliTest, TheWholeJobWritesWhatEachActionWould) {
  ProgramRun all = Cli({"all", game, "--out", "o", "--settings", settings});
  EXPECT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.err, "");
  const char* const actions[] = {"split", "strings", "construct", "tables", "devtext"};
  // Where the next output line must begin. Each search has to hit exactly there, so an extra,
  // missing or misplaced line makes line differ from at.
  size_t at = 0;
  for (const char* action : actions) {
    const size_t line = all.out.find(std::string(action) + ": wrote ", at);
    EXPECT_EQ(line, at) << action << " in order, one line each:\n" << all.out;
    at = all.out.find('\n', line) + 1;
  }
  EXPECT_EQ(at, all.out.size()) << all.out;

  // The same outputs as the single actions give.
  const std::vector<std::vector<std::string>> singles = {
      {"split", game + "/gtmode_data.dat", "--out", "s/split"},
      {"strings", game + "/jpn_unistrdb.dat", "--out", "s/strings"},
      {"construct", "s/split/31.d", "--strings", "s/strings/jpn_unistrdb.dat.txt", "--out", "s/construct"},
      {"export", "s/split", "--strings", "s/strings/jpn_unistrdb.dat.txt", "--out", "s/tables"},
      {"export", "s/split", "--strings", "s/strings/jpn_unistrdb.dat.txt", "--out", "s/tables", "--format", "xlsx"},
      {"devtext", game + "/gtmode_data_dev.dat", "--out", "s/devtext"},
  };
  // The order matters: construct and export read what split and strings wrote under s. Both
  // exports share s/tables, since the tables action is compared as one folder with both formats.
  for (auto args : singles) {
    args.insert(args.end(), {"--settings", settings});
    ProgramRun run = Cli(args);
    ASSERT_EQ(run.code, 0) << args[0] << ": " << run.err;
  }
  for (const char* action : actions) {
    const std::string a = work + "/o/" + action;
    const std::string b = work + "/s/" + action;
    // Without this, two empty or missing folders would compare as equal.
    EXPECT_GT(Files(a), 0u) << action;
    // The loop below walks only b, so this count is what reveals an extra file in a.
    EXPECT_EQ(Files(a), Files(b)) << action;
    for (const auto& entry : fs::directory_iterator(b)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(ReadFile(a + "/" + name), ReadFile(b + "/" + name)) << action << "/" << name;
    }
  }
  EXPECT_EQ(Files(game), 3u) << "nothing written into the game folder";
}

// The construct and tables actions need the output of both split and strings, so losing either
// source drops them too, while unrelated actions still write. Any action not done makes the exit
// code 1.
TEST_F(AllCliTest, AMissingOrBrokenFileSkipsWhatNeedsIt) {
  struct Case {
    const char* what;
    const char* remove;              // game file taken away
    const char* break_it;            // game file made unreadable as what it is
    std::vector<std::string> wrote;  // actions that ran
    std::vector<std::string> not_done;
  } cases[] = {
      {"no string database", "jpn_unistrdb.dat", nullptr, {"split", "devtext"}, {"strings", "construct", "tables"}},
      {"no container", "gtmode_data.dat", nullptr, {"strings", "devtext"}, {"split", "construct", "tables"}},
      {"no text container", "gtmode_data_dev.dat", nullptr, {"split", "strings", "construct", "tables"}, {"devtext"}},
      {"a container of an unknown type", nullptr, "gtmode_data.dat", {"strings", "devtext"},
       {"split", "construct", "tables"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(game);  // the sample's game files anew for each case
    // Output left from the case before would spoil the zero counts below.
    fs::remove_all(work + "/o");
    SetUp();
    if (c.remove) fs::remove(game + "/" + c.remove);
    if (c.break_it) WriteFile(game + "/" + c.break_it, std::string("not a container"));
    ProgramRun run = Cli({"all", game, "--out", "o", "--settings", settings});
    EXPECT_EQ(run.code, 1) << c.what;
    for (const std::string& action : c.wrote) {
      EXPECT_NE(run.out.find(action + ": wrote "), std::string::npos) << c.what << ": " << action;
      EXPECT_GT(Files(work + "/o/" + action), 0u) << c.what << ": " << action;
    }
    for (const std::string& action : c.not_done) {
      EXPECT_EQ(run.out.find(action + ":"), std::string::npos) << c.what << ": " << action;
      EXPECT_NE(run.err.find(action + ": "), std::string::npos) << c.what << ": " << action << "\n" << run.err;
      EXPECT_EQ(Files(work + "/o/" + action), 0u) << c.what << ": " << action;
    }
    if (c.remove) {
      EXPECT_NE(run.err.find(game + "/" + c.remove + " is not there"), std::string::npos) << run.err;
    }
    if (c.break_it) {
      EXPECT_NE(run.err.find("split: failed: " + game + "/" + c.break_it + " - Unknown File Type"),
                std::string::npos)
          << run.err;
    }
  }
}

// With the usual names gone, the files can be found only through the three keys put ahead of the
// sample settings. The string list follows the renamed database: names.bin gives names.bin.txt.
TEST_F(AllCliTest, FilesAreFoundByTheSettingsNames) {
  fs::rename(game + "/gtmode_data.dat", game + "/cars.bin");
  fs::rename(game + "/jpn_unistrdb.dat", game + "/names.bin");
  fs::rename(game + "/gtmode_data_dev.dat", game + "/texts.bin");
  std::string ini = ReadFile(settings);
  ini = "[globals]\r\nGTDTName=cars.bin\r\nWSDBName=names.bin\r\ndevName=texts.bin\r\n" + ini;
  WriteFile(dir / "names.ini", ini);
  ProgramRun run = Cli({"all", game, "--settings", dir / "names.ini"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::exists(work + "/strings/names.bin.txt"));
  EXPECT_TRUE(fs::exists(work + "/tables/__base.csv")) << "the current folder is the default";
  EXPECT_TRUE(fs::exists(work + "/devtext/01.txt"));
}

// The folder argument is absent, does not exist or is a file. All three exit with 2, unlike the 1
// of a run whose game files are missing, and leave work empty.
TEST_F(AllCliTest, UsageErrorsAndVersion) {
  const std::vector<std::vector<std::string>> cases = {
      {"all"},
      {"all", dir / "nowhere"},
      {"all", game + "/gtmode_data.dat"},
  };
  for (const auto& args : cases) {
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.code, 2) << args.back();
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_TRUE(fs::is_empty(work));
  ProgramRun run = Cli({"--version"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, std::string("kestrin-cli ") + KESTRIN_VERSION + "\n");
}

}  // namespace
}  // namespace kestrin
