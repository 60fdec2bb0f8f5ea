// kestrin-cli end to end: the built program run on fixtures made here, its
// outputs, its messages and its exit codes.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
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
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::ReadFile;
using testing::TempDir;
using testing::Wsdb;
using testing::WsdbString;
using testing::WriteFile;
using Outcome = testing::ProgramRun;
using testing::RunProgramIn;

// Runs the built program on small containers and databases assembled in memory, and compares its
// exit code, messages and written files with expected values. The fixture puts the inputs and
// settings in one temporary folder and starts the program in another, empty one, so a test can
// tell output sent to a chosen folder from output left in the current one. Success exits with 0, a
// failed action with 1 and a usage error with 2. AsText turns fixture bytes into a string, to be
// compared with the content of a written piece.
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "work");
    WriteFile(container, Container({piece1, piece2}));
    // Key 1 sets the words per row of piece 1 only. Piece 2 has no key of its own and there is no
    // key 0, so it takes the built-in 6.
    WriteFile(settings, std::string("[lengths]\r\n1=2\r\n"));
  }

  Outcome Cli(const std::vector<std::string>& args) { return RunProgramIn(KESTRIN_CLI, work, args); }

  // Declared first because the paths below are built from it during initialization.
  TempDir dir;
  std::string work = dir / "work";
  std::string container = dir / "in/cars.dat";
  std::string settings = dir / "in/Kestrin.ini";
  // Nine bytes make four whole words and a half, so at 2 words per row the dump has three rows and
  // the last word must borrow a byte.
  const Bytes piece1 = B({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Eight bytes are four words, fewer than the default 6, so the dump is a single short row.
  const Bytes piece2 = B({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x10, 0x20});
  // Piece 1 at 2 words per row, ending in the byte behind it (AA); piece 2
  // at the default of 6.
  const std::string dump1 = "0102 0304\r\n0506 0708\r\n09AA\r\n";
  const std::string dump2 = "AABB CCDD EEFF 1020\r\n";
};

// None of the three folder levels exists beforehand. For each piece the run leaves the raw bytes
// in a .d file and the dump in a .txt file.
TEST_F(CliTest, SplitWritesIntoAnOutputFolderMadeWithItsParents) {
  const std::string out = dir / "results/a/b";
  Outcome run = Cli({"split", container, "--out", out, "--settings", settings});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(out + "/01.d"), AsText(piece1));
  EXPECT_EQ(ReadFile(out + "/01.txt"), dump1);
  EXPECT_EQ(ReadFile(out + "/02.d"), AsText(piece2));
  EXPECT_EQ(ReadFile(out + "/02.txt"), dump2);
  EXPECT_FALSE(fs::exists(dir / "in/01.d")) << "nothing beside the source";
  EXPECT_TRUE(fs::is_empty(work)) << "nothing in the current folder";
}

TEST_F(CliTest, OptionsStandBeforeOrAfterTheArgument) {
  const std::vector<std::vector<std::string>> orders = {
      {"split", container, "--out", "o", "--settings", settings},
      {"split", "--out", "o", "--settings", settings, container},
      {"split", "--settings", settings, container, "--out", "o"},
      {"split", "--out=o", container, "--settings=" + settings},
  };
  for (const auto& args : orders) {
    // Otherwise the dump from the order before could pass for this one's.
    fs::remove_all(work + "/o");
    Outcome run = Cli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(work + "/o/01.txt"), dump1) << args[1];
  }
}

TEST_F(CliTest, TheCurrentFolderIsTheDefaultOutputFolder) {
  Outcome run = Cli({"split", container, "--settings", settings});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/01.txt"), dump1);
  EXPECT_EQ(ReadFile(work + "/02.d"), AsText(piece2));
}

TEST_F(CliTest, TheSettingsFileBesideTheProgramIsTheDefault) {
  // A copy of the program in a folder of its own, with its own settings.
  fs::create_directories(dir / "bin");
  const std::string program = dir / "bin/kestrin-cli";
  // The program looks for settings beside its own file, so a copy in a fresh folder keeps whatever
  // lies beside the built one out of the test.
  fs::copy_file(KESTRIN_CLI, program);
  Outcome run = RunProgramIn(program, work, {"split", container});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/01.txt"), "0102 0304 0506 0708 09AA\r\n") << "no settings file: 6 words";

  // Key 0 is the default for pieces without a key. Piece 1 therefore gets 1 word per row, five
  // rows in all, and piece 2 gets its own 3, which splits its four words into 3 and 1. Plain line
  // feeds are accepted here as well as the CR LF used by the fixture.
  WriteFile(dir / "bin/Kestrin.ini", std::string("[lengths]\n0=1\n2=3\n"));
  run = RunProgramIn(program, work, {"split", container});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/01.txt"), "0102\r\n0304\r\n0506\r\n0708\r\n09AA\r\n");
  EXPECT_EQ(ReadFile(work + "/02.txt"), "AABB CCDD EEFF\r\n1020\r\n");

  // --settings wins over the file beside the program.
  run = RunProgramIn(program, work, {"split", container, "--settings", settings});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/01.txt"), dump1);
}

TEST_F(CliTest, AProgramInAFolderWithALongNameFindsItsSettings) {
  std::string folder = dir / "bin";
  // Four names of 120 characters with their separators add 484 characters, while each name stays
  // below the usual limit of 255 for one path component.
  for (int i = 0; i < 4; ++i) folder += "/" + std::string(120, static_cast<char>('a' + i));
  ASSERT_GT(folder.size(), 480u);
  fs::create_directories(folder);
  const std::string program = folder + "/kestrin-cli";
  fs::copy_file(KESTRIN_CLI, program);
  WriteFile(folder + "/Kestrin.ini", std::string("[lengths]\n1=3\n"));
  Outcome run = RunProgramIn(program, work, {"split", container});
  EXPECT_EQ(run.code, 0) << run.err;
  // Rows of 3 words prove that the file was found; without it all five words would stand in one
  // row of 6.
  EXPECT_EQ(ReadFile(work + "/01.txt"), "0102 0304 0506\r\n0708 09AA\r\n");
}

// A bad default is not fatal: the warning goes to the error stream, the exit code stays 0, and
// piece 1 still follows its own key.
TEST_F(CliTest, ADefaultRowLengthThatIsNotAnIntegerIsAWarning) {
  WriteFile(settings, std::string("[lengths]\r\n0=wide\r\n1=2\r\n"));
  Outcome run = Cli({"split", container, "--settings", settings});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "warning: 'wide' is not a valid integer value\n");
  EXPECT_EQ(ReadFile(work + "/01.txt"), dump1);
  EXPECT_EQ(ReadFile(work + "/02.txt"), dump2) << "the action goes on with 6";
}

// Unlike a bad default, a bad key of a piece stops the run. Piece 1 is already written and stays,
// while piece 2 leaves not even its .d file.
TEST_F(CliTest, APieceRowLengthThatIsNotAnIntegerEndsTheAction) {
  WriteFile(settings, std::string("[lengths]\r\n1=2\r\n2=2.5\r\n"));
  Outcome run = Cli({"split", container, "--settings", settings});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "'2.5' is not a valid integer value\n");
  EXPECT_EQ(ReadFile(work + "/01.txt"), dump1);
  EXPECT_FALSE(fs::exists(work + "/02.d"));
}

TEST_F(CliTest, FailuresPrintTheMessageAndExitWithOne) {
  const std::string missing = dir / "in/missing.dat";
  const std::string text_file = dir / "in/text.txt";
  WriteFile(text_file, std::string("GTDTl and more"));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The last case gives strings a container that split accepts, so the file type is judged by what
  // the action reads.
  const Case cases[] = {
      {{"split", missing}, missing + " - File Open Error\n"},
      {{"devtext", missing}, missing + " - File Open Error\n"},
      {{"strings", missing}, missing + " - File Open Error\n"},
      {{"split", text_file}, text_file + " - Unknown File Type\n"},
      {{"devtext", text_file}, text_file + " - Unknown File Type\n"},
      {{"strings", container}, container + " - Unknown File Type\n"},
  };
  for (const Case& c : cases) {
    Outcome run = Cli(c.args);
    EXPECT_EQ(run.code, 1) << c.args[0];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CliTest, WriteFailuresOnAFullDisk) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_directories(dir / "out");
  // Opening /dev/full succeeds but writing to it fails for lack of space. Linked under the name of
  // the second dump, it lets piece 1 finish and makes piece 2 fail.
  fs::create_symlink("/dev/full", dir / "out/02.txt");
  Outcome run = Cli({"split", container, "--out", dir / "out", "--settings", settings});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, dir / "out/02.txt - File Write Error\n");
  EXPECT_EQ(ReadFile(dir / "out/01.txt"), dump1);

  const std::string database = dir / "in/names.dat";
  WriteFile(database, Wsdb({WsdbString("Alpha")}));
  fs::create_symlink("/dev/full", dir / "out/names.dat.txt");
  run = Cli({"strings", database, "--out", dir / "out"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, dir / "out/names.dat.txt - File Write Error\n");
}

// A source file bigger than the memory the program may have.
TEST_F(CliTest, ASourceThatDoesNotFitInMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  const std::string big = dir / "in/big.dat";
  WriteFile(big, Container({piece1}));
  // The file grows to 2 GiB while the program may address only 1 GiB, so it cannot be held whole.
  // The rlim_t operand matters, as 2 << 30 would overflow a 32-bit int.
  fs::resize_file(big, rlim_t{2} << 30);  // sparse: takes no room on the disk
  Outcome run = RunProgramIn(KESTRIN_CLI, work, {"split", big}, testing::AddressSpaceLimit(rlim_t{1} << 30));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Memory allocation Error\n");
  EXPECT_TRUE(fs::is_empty(work));
#endif
}

TEST_F(CliTest, AnOutputFolderThatCannotBeMadeIsAFailure) {
  // A plain file stands where a parent folder is needed, so sub cannot be created below it.
  WriteFile(dir / "in/plain", std::string("x"));
  Outcome run = Cli({"split", container, "--out", dir / "in/plain/sub"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err, "");
  EXPECT_TRUE(fs::is_empty(work));
}

// An empty string keeps its line, so line numbers still match the records: three records give
// three lines, the second one blank.
TEST_F(CliTest, StringsWritesTheListNamedAfterTheDatabase) {
  const std::string database = dir / "in/names.dat";
  WriteFile(database, Wsdb({WsdbString("Alpha"), WsdbString(""), WsdbString("Gamma")}));
  Outcome run = Cli({"strings", database, "--out", "lists"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/lists/names.dat.txt"), "Alpha\r\n\r\nGamma\r\n");
  // A database without records gives a list without lines: no success.
  WriteFile(database, testing::WsdbWithEnd(0, {}));
  run = Cli({"strings", database});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("names.dat.txt"), std::string::npos) << run.err;
}

// The container's one piece becomes 01.txt, numbered like the pieces of split rather than named
// after the source, with one line per record.
TEST_F(CliTest, DevtextListsTheTexts) {
  const std::string texts = dir / "in/texts.dat";
  WriteFile(texts, Container({DevPiece(2, {DevRecord("Start"), DevRecord("Quit")})}));
  Outcome run = Cli({"devtext", texts, "--out", "t"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/t/01.txt"), "0000 Start\r\n0100 Quit\r\n");
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndShowTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"unknown"},
      {"split"},
      {"split", container, "--no-such-option"},
      {"split", container, "another"},
      {"strings", container, "--out"},
  };
  for (const auto& args : cases) {
    Outcome run = Cli(args);
    // Only a label for failure messages; the test for empty guards args[0], which the first case
    // does not have.
    std::string shown = args.empty() ? "(none)" : args[0] + (args.size() > 1 ? " ..." : "");
    EXPECT_EQ(run.code, 2) << shown;
    // Both streams are searched together, so the test does not fix which of them carries the
    // usage.
    EXPECT_NE((run.out + run.err).find("Usage"), std::string::npos) << shown;
  }
  // Some cases name a valid container, so this also shows that the arguments are checked before
  // anything is written.
  EXPECT_TRUE(fs::is_empty(work));
}

// Each action's own help must hold a phrase particular to it and both common options; the general
// help must name each action in the table.
TEST_F(CliTest, HelpExplainsEachAction) {
  struct Case {
    const char* action;
    const char* says;
  };
  const Case cases[] = {{"split", "NN.d"}, {"strings", "one string per line"}, {"devtext", "texts"}};
  for (const Case& c : cases) {
    Outcome run = Cli({c.action, "--help"});
    EXPECT_EQ(run.code, 0) << c.action;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.action << ":\n" << run.out;
    EXPECT_NE(run.out.find("--out"), std::string::npos) << c.action;
    EXPECT_NE(run.out.find("--settings"), std::string::npos) << c.action;
  }
  Outcome run = Cli({"--help"});
  EXPECT_EQ(run.code, 0);
  for (const Case& c : cases) EXPECT_NE(run.out.find(c.action), std::string::npos) << c.action;
}

}  // namespace
}  // namespace kestrin
