// kestrin-cli's conventions end to end, as a user meets them: settings that
// can't be read or that would put files elsewhere are refused before
// anything is written; row lengths that don't fit a split are warned about
// with the key to look at; help and usage errors speak the program's words;
// every action ends with a line saying what it wrote; nothing is passed
// over in silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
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

const std::string kSample = KESTRIN_SAMPLE_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A folder with the sample split and its string list, made once for all
// the tests (they only read it).
class ConventionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new TempDir();
    const std::string settings = kSample + "Kestrin.ini";
    ProgramRun run = testing::RunProgramIn(KESTRIN_CLI, *shared_ / "", {"all", kSample, "--settings", settings});
    ASSERT_EQ(run.code, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  void SetUp() override {
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "in");
  }

  ProgramRun Cli(const std::vector<std::string>& args) { return testing::RunProgramIn(KESTRIN_CLI, work, args); }
  // A copy of the program in a folder of its own, with no settings beside it.
  std::string LoneProgram() {
    const std::string program = dir / "bin/kestrin-cli";
    if (!fs::exists(program)) {
      fs::create_directories(dir / "bin");
      fs::copy_file(KESTRIN_CLI, program);
    }
    return program;
  }

  static std::string Split() { return *shared_ / "split"; }
  static std::string Strings() { return *shared_ / "strings/jpn_unistrdb.dat.txt"; }
  static std::string Tables() { return *shared_ / "tables"; }

  static TempDir* shared_;
  TempDir dir;
  std::string work = dir / "work";
  std::string out = dir / "out";
  std::string sample_settings = kSample + "Kestrin.ini";
};

TempDir* ConventionsTest::shared_ = nullptr;

// Errors that come before any work: the message, the exit status, and no
// output folder or file made.
TEST_F(ConventionsTest, ErrorsBeforeAnyWorkWriteNothing) {
  const std::string missing = dir / "in/kestrin.ini";  // the file is Kestrin.ini: a typo
  const std::string escaping = dir / "in/escaping.ini";
  WriteFile(escaping, std::string("[globals]\r\nResultNameBase=../escaped\r\n"));
  const std::string device = dir / "in/device.ini";
  WriteFile(device, std::string("[globals]\r\nResultNameBase=CON\r\n[lengths]\r\n0=6\r\n"));
  const std::string empty_a = dir / "in/empty_a";
  const std::string empty_b = dir / "in/empty_b";
  fs::create_directories(empty_a);
  fs::create_directories(empty_b);
  WriteFile(dir / "in/empty_a/notes.txt", std::string("not a piece"));
  const std::string no_pieces = dir / "in/no_pieces";
  fs::create_directories(no_pieces);
  WriteFile(dir / "in/no_pieces/1.d", std::string("not a piece name"));
  const std::string open_error = missing + " - File Open Error\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // stderr holds this
  };
  const Case cases[] = {
      {{"split", kSample + "gtmode_data.dat", "--out", out, "--settings", missing}, 1, open_error},
      {{"strings", kSample + "jpn_unistrdb.dat", "--out", out, "--settings", missing}, 1, open_error},
      {{"devtext", kSample + "gtmode_data_dev.dat", "--out", out, "--settings", missing}, 1, open_error},
      {{"construct", Split() + "/31.d", "--strings", Strings(), "--out", out, "--settings", missing}, 1, open_error},
      {{"export", Split(), "--strings", Strings(), "--out", out, "--settings", missing}, 1, open_error},
      {{"import", Tables() + "/_susp.csv", "--splits", out, "--settings", missing}, 1, open_error},
      {{"all", kSample, "--out", out, "--settings", missing}, 1, open_error},
      {{"diff", Split(), Split(), "--settings", missing}, 2, open_error},
      {{"all", kSample, "--out", out, "--settings", dir / "in"}, 1, dir / "in - File Open Error\n"},
      {{"construct", Split() + "/31.d", "--strings", Strings(), "--out", out, "--settings", escaping}, 1,
       "ResultNameBase=../escaped - not a plain file name: it holds a folder separator"},
      {{"all", kSample, "--out", out, "--settings", escaping}, 1, "ResultNameBase=../escaped - not a plain"},
      {{"construct", Split() + "/31.d", "--strings", Strings(), "--out", out, "--settings", device}, 1,
       "ResultNameBase=CON - not a plain file name: Windows reserves it for a device"},
      {{"pack", no_pieces, "--like", kSample + "gtmode_data.dat", "--out", out}, 1,
       no_pieces + " - holds no piece file of the template (01.d to 31.d)"},
      {{"diff", empty_a, empty_b, "--settings", sample_settings}, 2, "neither holds a piece"},
  };
  for (const Case& c : cases) {
    fs::remove_all(out);
    ProgramRun run = Cli(c.args);
    const std::string shown = c.args[0] + " " + c.args.back();
    EXPECT_EQ(run.code, c.code) << shown << "\n" << run.err;
    EXPECT_TRUE(Has(run.err, c.err)) << shown << ":\n" << run.err;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_FALSE(fs::exists(out)) << shown << ": the output folder was made";
    EXPECT_FALSE(fs::exists(dir / "escaped.ini")) << shown;
    EXPECT_FALSE(fs::exists(dir / "escaped.p1")) << shown;
    EXPECT_TRUE(fs::is_empty(work)) << shown;
  }
}

// Usage errors: the option and what it wants, the usage, where to read
// more, exit status 2, and no parser words.
TEST_F(ConventionsTest, UsageErrorsNameTheOptionAndWhatItWants) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
    std::string more;  // the action whose --help is named
  };
  const Case cases[] = {
      {{"export", Split(), "--strings", Strings(), "--out", out, "--format", "xml"},
       "kestrin-cli export: --format: 'xml' is not one of csv, json", "export"},
      {{"export", Split(), "--strings", Strings(), "--out", out, "--format", "1"}, "'1' is not one of csv, json",
       "export"},
      {{"diff", Split(), Split(), "--format", "yaml"}, "'yaml' is not one of text, json", "diff"},
      {{"diff", Split(), Split(), "--color", "sometimes"}, "'sometimes' is not one of auto, always, never", "diff"},
      {{"diff", Split(), Split(), "--strings", Strings()},
       "--strings wants two string lists, OLD_LIST NEW_LIST: the old version's, then the new version's", "diff"},
      {{"construct", Split() + "/31.d", "--out", out},
       "kestrin-cli construct: --strings LIST is missing: the string list written by the strings action",
       "construct"},
      {{"construct", "--strings", Strings()}, "BASE_SPLIT is missing: a split in the folder of the splits",
       "construct"},
      {{"split", kSample + "gtmode_data.dat", "--out"}, "--out wants DIR: folder that takes every output", "split"},
      {{"pack", Split(), "--out", out}, "--like CONTAINER is missing: the template container", "pack"},
      {{"split", kSample + "gtmode_data.dat", "--no-such-option"}, "--no-such-option", "split"},
      {{"frobnicate"}, "kestrin-cli: 'frobnicate' is not an action", ""},
      {{}, "kestrin-cli: name an action: split, strings", ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(out);
    ProgramRun run = Cli(c.args);
    const std::string shown = c.args.empty() ? "(nothing)" : c.args[0] + " ... " + c.args.back();
    EXPECT_EQ(run.code, 2) << shown;
    EXPECT_TRUE(Has(run.err, c.says)) << shown << ":\n" << run.err;
    const std::string who = c.more.empty() ? "kestrin-cli" : "kestrin-cli " + c.more;
    EXPECT_TRUE(Has(run.err, "\nRun '" + who + " --help' for more.\n")) << shown << ":\n" << run.err;
    if (!c.more.empty()) {
      EXPECT_TRUE(Has(run.err, "\nUsage: kestrin-cli " + c.more + " ")) << shown;
    }
    for (const char* internal : {"ENUM", "->", "ValidationError", "ArgumentMismatch", "RequiredError", "TEXT"}) {
      EXPECT_FALSE(Has(run.err, internal)) << shown << " shows " << internal << ":\n" << run.err;
    }
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_FALSE(fs::exists(out)) << shown;
  }
}

TEST_F(ConventionsTest, ChoicesAreMatchedWithoutRegardToCase) {
  ProgramRun run = Cli({"export", Split(), "--strings", Strings(), "--out", out, "--format", "JSON"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::exists(out + "/_susp.json"));
  EXPECT_FALSE(fs::exists(out + "/_susp.csv"));
  run = Cli({"diff", Split(), Split(), "--settings", sample_settings, "--Format", "json"});
  EXPECT_EQ(run.code, 2) << "option names themselves are exact";
  run = Cli({"diff", Split(), Split(), "--settings", sample_settings, "--color", "Never", "--format", "Text"});
  EXPECT_EQ(run.code, 0) << run.err;
}

TEST_F(ConventionsTest, HelpListsTheActionsGroupedAndShowsNoParserWords) {
  ProgramRun run = Cli({"--help"});
  EXPECT_EQ(run.code, 0);
  const size_t take_apart = run.out.find("\nTake apart:\n");
  const size_t edit = run.out.find("\nEdit:\n");
  const size_t compare = run.out.find("\nCompare:\n");
  ASSERT_NE(take_apart, std::string::npos) << run.out;
  ASSERT_NE(edit, std::string::npos) << run.out;
  ASSERT_NE(compare, std::string::npos) << run.out;
  const struct {
    const char* action;
    size_t group_start;
    size_t group_end;
  } actions[] = {{"split", take_apart, edit},   {"strings", take_apart, edit}, {"devtext", take_apart, edit},
                 {"construct", take_apart, edit}, {"export", take_apart, edit}, {"all", take_apart, edit},
                 {"import", edit, compare},      {"pack", edit, compare},       {"diff", compare, run.out.size()}};
  for (const auto& a : actions) {
    const size_t at = run.out.find("\n  " + std::string(a.action) + " ");
    EXPECT_TRUE(at > a.group_start && at < a.group_end) << a.action << " in its group:\n" << run.out;
    EXPECT_EQ(CountOf(run.out, "\n  " + std::string(a.action) + " "), 1u) << a.action;
  }
  for (const auto& a : actions) {
    ProgramRun help = Cli({a.action, "--help"});
    EXPECT_EQ(help.code, 0) << a.action;
    EXPECT_EQ(help.out.rfind("Usage: kestrin-cli " + std::string(a.action) + " ", 0), 0u) << help.out;
    for (const char* internal : {"ENUM", "->", "{", "TEXT", "REQUIRED", "Positionals", "ValidationError"}) {
      EXPECT_FALSE(Has(help.out, internal)) << a.action << " --help shows " << internal << ":\n" << help.out;
    }
  }
}

// The usage lines of README's "Command line" block are those of --help: an
// action of two forms (pack) has two lines in both, the second shown under
// the first after "   or: ".
TEST_F(ConventionsTest, ReadmeUsageLinesAreTheProgramsOwn) {
  std::ifstream in(std::string(KESTRIN_SOURCE_DIR) + "README.md");
  ASSERT_TRUE(in) << "README.md";
  std::map<std::string, std::vector<std::string>> readme;  // action -> its usages, blanks made single
  std::string line, last;
  bool in_block = false;
  auto normal = [](const std::string& text) {
    std::istringstream words(text);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  };
  while (std::getline(in, line)) {
    if (line == "## Command line") {
      in_block = true;
      continue;
    }
    if (!in_block) continue;
    if (line.rfind("    kestrin-cli ", 0) == 0) {
      std::istringstream words(line);
      std::string program, action;
      words >> program >> action;
      if (action.rfind("--", 0) == 0) continue;
      last = action;
      readme[action].push_back(normal(line));
    } else if (line.rfind("     ", 0) == 0 && !last.empty()) {
      readme[last].back() += " " + normal(line);  // a usage continued on the next line
    } else if (!readme.empty() && !line.empty()) {
      break;
    }
  }
  ASSERT_EQ(readme.size(), 9u) << "README's Command line block lists the nine actions";
  EXPECT_EQ(readme["pack"].size(), 2u) << "pack packs pieces and string lists";
  for (const auto& entry : readme) {
    ProgramRun help = Cli({entry.first, "--help"});
    ASSERT_EQ(help.code, 0) << entry.first;
    std::istringstream lines(help.out);
    std::vector<std::string> usages;
    std::getline(lines, line);
    usages.push_back(line.rfind("Usage: ", 0) == 0 ? normal(line.substr(7)) : line);
    while (std::getline(lines, line) && line.rfind("   or: ", 0) == 0) usages.push_back(normal(line.substr(7)));
    EXPECT_EQ(entry.second, usages) << entry.first;
  }
}

// Each action ends with one line on stdout naming what it wrote and how
// many; --quiet leaves it out; JSON on stdout stays whole.
TEST_F(ConventionsTest, EveryActionSaysWhatItWrote) {
  fs::create_directories(dir / "edit");
  fs::copy(Split(), dir / "edit/split");
  fs::copy_file(Tables() + "/_susp.csv", dir / "edit/_susp.csv");
  const std::string settings = "--settings=" + sample_settings;
  struct Case {
    std::vector<std::string> args;
    std::string out;  // stdout ends with this line
  };
  const Case cases[] = {
      {{"split", kSample + "gtmode_data.dat", "--out", out, settings},
       "split: wrote 31 pieces NN.d and their row dumps NN.txt into " + out + "\n"},
      {{"strings", kSample + "jpn_unistrdb.dat", "--out", out, settings},
       "strings: wrote " + out + "/jpn_unistrdb.dat.txt ("},
      {{"devtext", kSample + "gtmode_data_dev.dat", "--out", out, settings},
       "devtext: wrote 5 pieces NN.d and their text listings NN.txt into " + out + "\n"},
      {{"construct", Split() + "/31.d", "--strings", Strings(), "--out", out, settings},
       "construct: wrote 26 category files, 26 record files MorvesaJ.pN and the catalogue MorvesaJ.ini into " +
           out + "\n"},
      {{"export", Split(), "--strings", Strings(), "--out", out, settings},
       "export: wrote 26 tables _NAME.csv into " + out + "\n"},
      {{"import", dir / "edit/_susp.csv", "--splits", dir / "edit/split", settings},
       "import: wrote 1 table into the splits in " + dir / "edit/split" + "\n"},
      {{"pack", Split(), "--like", kSample + "gtmode_data.dat", "--out", out},
       "pack: wrote " + out + "/gtmode_data.dat (31 pieces, 0 changed)\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(out);
    ProgramRun run = Cli(c.args);
    EXPECT_EQ(run.code, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.args[0];
    const size_t last = run.out.rfind('\n', run.out.size() - 2);
    const std::string last_line = run.out.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(last_line.rfind(c.out, 0), 0u) << c.args[0] << ":\n" << run.out;

    std::vector<std::string> quiet = c.args;
    quiet.push_back("--quiet");
    fs::remove_all(out);
    run = Cli(quiet);
    EXPECT_EQ(run.code, 0) << c.args[0] << " --quiet: " << run.err;
    EXPECT_EQ(run.out, "") << c.args[0] << " --quiet";
    EXPECT_EQ(run.err, "") << c.args[0] << " --quiet";
  }

  // diff: the text ends with its totals; with JSON, stdout is the document
  // alone and the summary goes to stderr.
  ProgramRun run = Cli({"diff", Split(), kSample + "gtmode_data.dat", settings, "--format", "json"});
  EXPECT_EQ(run.code, 0) << run.err;
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.front(), '{');
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
  EXPECT_EQ(run.err, "diff: 31 pieces compared, 31 identical, 0 differ; 0 only in old, 0 only in new\n");
  run = Cli({"diff", Split(), kSample + "gtmode_data.dat", settings, "--format", "json", "-q"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
}

// Settings without the row lengths the tables need (a settings file that
// doesn't fit the game's files): one warning per split naming
// its size and key, and the run goes on.
TEST_F(ConventionsTest, RowLengthsThatDoNotFitAreWarnedAboutOncePerSplit) {
  const std::string bare = dir / "in/bare.ini";
  WriteFile(bare, std::string("[globals]\r\nResultNameBase=Bare\r\n[lengths]\r\n0=6\r\n"));
  const uint64_t susp_size = fs::file_size(Split() + "/19.d");
  const std::string susp_warning = "warning: 19.d (" + std::to_string(susp_size) +
                                   " bytes): rows of 6 words are shorter than the 38 words of the susp table's "
                                   "rows, so they come out as junk; [lengths] key 19 should most likely be 38\n";
  const std::vector<std::vector<std::string>> runs = {
      {"construct", Split() + "/31.d", "--strings", Strings(), "--out", out, "--settings", bare},
      {"export", Split(), "--strings", Strings(), "--out", out, "--settings", bare},
      {"diff", Split(), kSample + "gtmode_data.dat", "--settings", bare},
  };
  for (const auto& args : runs) {
    fs::remove_all(out);
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.code, 0) << args[0] << ": " << run.err;
    EXPECT_EQ(CountOf(run.err, "19.d ("), 1u) << args[0] << ":\n" << run.err;
    EXPECT_TRUE(Has(run.err, args[0] == "diff" ? Split() + ": " + susp_warning.substr(9) : susp_warning))
        << args[0] << ":\n" << run.err;
    EXPECT_TRUE(Has(run.err, "[lengths] key 22 should most likely be 16")) << args[0];
    EXPECT_FALSE(Has(run.err, "key 5 ")) << args[0] << ": split 5's rows are 6 words";
  }

  // A split with bytes behind its last whole row.
  fs::create_directories(dir / "odd");
  fs::copy(Split(), dir / "odd", fs::copy_options::recursive);
  std::string susp = ReadFile(dir / "odd/19.d");
  WriteFile(dir / "odd/19.d", susp + "xyz");
  ProgramRun run = Cli({"export", dir / "odd", "--strings", Strings(), "--out", out, "--settings", sample_settings});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "warning: 19.d (" + std::to_string(susp.size() + 3) +
                         " bytes): not a whole number of rows of 38 words (3 bytes left over); check [lengths] key "
                         "19\n");
}

// Import with settings whose row length doesn't match the export's: the
// message says the row length is the likely cause and names the key, and
// no split changes.
TEST_F(ConventionsTest, ImportNamesTheRowLengthAsTheLikelyCause) {
  fs::create_directories(dir / "edit");
  fs::copy(Split(), dir / "edit/split");
  const std::string before = ReadFile(dir / "edit/split/19.d");
  const std::string table = Tables() + "/_susp.csv";
  const uint64_t rows = before.size() / 76;
  struct Case {
    const char* lengths;
    std::string first;  // the first line of the problems
  };
  const Case cases[] = {
      // Too short: every row's fields lie beyond the row; the first line
      // says why, before the list of them.
      {"0=6", table + ": 19.d (" + std::to_string(before.size()) +
                  " bytes): rows of 6 words are shorter than the 38 words of the susp table's rows, so they come out as "
                  "junk; [lengths] key 19 should most likely be 38\n"},
      // Too long: fewer rows than the table (named at the first row too
      // many), and a length that gives exactly the table's rows.
      {"19=76", table + ":" + std::to_string(rows / 2 + 2) + ": the table has " + std::to_string(rows) +
                    " rows, the split 19.d " + std::to_string(rows / 2) +
                    " rows of 76 words: rows can't be added or removed (or the row length in the settings differs "
                    "from the export's); at 38 words per row the split holds exactly " + std::to_string(rows) +
                    " rows: most likely the row length in the settings is the cause ([lengths] key 19=38)\n"},
  };
  for (const Case& c : cases) {
    const std::string settings = dir / "in/lengths.ini";
    WriteFile(settings, "[lengths]\r\n" + std::string(c.lengths) + "\r\n");
    ProgramRun run = Cli({"import", table, "--splits", dir / "edit/split", "--settings", settings});
    EXPECT_EQ(run.code, 1) << c.lengths;
    // Past the warnings about the splits, the problems begin.
    const size_t problems = run.err.find(table + ":");
    ASSERT_NE(problems, std::string::npos) << run.err;
    EXPECT_EQ(run.err.substr(problems, c.first.size()), c.first) << c.lengths;
    EXPECT_TRUE(Has(run.err, "No split was changed.")) << c.lengths;
    EXPECT_EQ(ReadFile(dir / "edit/split/19.d"), before) << c.lengths;
    EXPECT_EQ(run.out, "");
  }
}

// Without --settings and no Kestrin.ini beside the program, the commands
// that decode rows say once that the default row lengths are used.
TEST_F(ConventionsTest, DefaultRowLengthsAreNotedOnceWhereRowsAreDecoded) {
  const std::string program = LoneProgram();
  const std::string note = "note: no settings file (none named with --settings, and " + dir / "bin/Kestrin.ini" +
                           " is not there): every piece is read at the default row length of 6 words";
  struct Case {
    std::vector<std::string> args;
    bool noted;
  };
  const Case cases[] = {
      {{"construct", Split() + "/31.d", "--strings", Strings(), "--out", out}, true},
      {{"export", Split(), "--strings", Strings(), "--out", out}, true},
      {{"diff", Split(), Split()}, true},
      {{"all", kSample, "--out", out}, true},
      {{"split", kSample + "gtmode_data.dat", "--out", out}, false},
      {{"strings", kSample + "jpn_unistrdb.dat", "--out", out}, false},
      {{"devtext", kSample + "gtmode_data_dev.dat", "--out", out}, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(out);
    ProgramRun run = testing::RunProgramIn(program, work, c.args);
    EXPECT_EQ(run.code, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(CountOf(run.err, "note: no settings file"), c.noted ? 1u : 0u) << c.args[0] << ":\n" << run.err;
    if (c.noted) {
      EXPECT_TRUE(Has(run.err, note)) << run.err;
    }
    std::vector<std::string> quiet = c.args;
    quiet.push_back("-q");
    run = testing::RunProgramIn(program, work, quiet);
    EXPECT_FALSE(Has(run.err, "note:")) << c.args[0] << " --quiet";
  }
  // A file beside the program that can't be read is an error, not a default.
  fs::create_directories(dir / "bin/Kestrin.ini");
  ProgramRun run = testing::RunProgramIn(program, work, {"split", kSample + "gtmode_data.dat", "--out", out + "2"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, dir / "bin/Kestrin.ini - File Open Error\n");
  EXPECT_FALSE(fs::exists(out + "2"));
}

// pack names the piece files the template has no place for.
TEST_F(ConventionsTest, PackNamesThePieceFilesItLeftOut) {
  fs::create_directories(dir / "pieces");
  fs::copy(Split(), dir / "pieces", fs::copy_options::recursive);
  WriteFile(dir / "pieces/32.d", std::string("extra"));
  WriteFile(dir / "pieces/100.d", std::string("extra"));
  ProgramRun run = Cli({"pack", dir / "pieces", "--like", kSample + "gtmode_data.dat", "--out", out});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "warning: pack: not used: 32.d, 100.d in " + dir / "pieces" + ": the template " + kSample +
                         "gtmode_data.dat has 31 pieces\n");
  EXPECT_EQ(ReadFile(out + "/gtmode_data.dat"), ReadFile(kSample + "gtmode_data.dat"));
}

}  // namespace
}  // namespace kestrin
