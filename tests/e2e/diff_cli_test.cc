// kestrin-cli diff end to end: the built program comparing the sample data
// set with copies of it that carry known edits, as containers and as
// folders of pieces; its text, its exit codes and its messages.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fixtures.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#ifndef KESTRIN_CLI
#error "KESTRIN_CLI must name the kestrin-cli program"
#endif
#ifndef KESTRIN_SAMPLE_DIR
#error "KESTRIN_SAMPLE_DIR must name the folder of the sample data set"
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Container;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Outcome = testing::ProgramRun;

// Runs kestrin-cli with args in folder cwd, no standard input, and waits for
// it at most a minute.
Outcome RunCli(const std::string& cwd, const std::vector<std::string>& args) {
  return testing::RunProgramIn(KESTRIN_CLI, cwd, args);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

const std::string kSample = KESTRIN_SAMPLE_DIR;
const std::string kSampleContainer = kSample + "gtmode_data.dat";
const std::string kSampleSettings = kSample + "Kestrin.ini";

// The pieces of the sample container, piece i at i - 1.
std::vector<Bytes> SamplePieces() {
  const std::string text = ReadFile(kSampleContainer);
  const Bytes file(text.begin(), text.end());
  std::vector<Bytes> pieces;
  const int count = (file[6] | (file[7] << 8)) / 2;
  for (int i = 1; i <= count; ++i) {
    const uint32_t offset = U32(file, 8 * static_cast<size_t>(i));
    const uint32_t length = U32(file, 8 * static_cast<size_t>(i) + 4);
    pieces.emplace_back(file.begin() + offset, file.begin() + offset + length);
  }
  return pieces;
}

// Words per row of the sample's category tables.
constexpr int kSuspWords = 38;  // 19
constexpr int kBkitWords = 5;   // 1
constexpr int kWrWords = 6;     // 5

class DiffCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work);
    pieces = SamplePieces();
    ASSERT_EQ(pieces.size(), 31u);
  }

  Outcome Diff(const std::string& old_path, const std::string& new_path, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"diff", old_path, new_path, "--settings", kSampleSettings};
    args.insert(args.end(), more.begin(), more.end());
    return RunCli(work, args);
  }

  // A container of the given pieces, written into the test's folder.
  std::string Write(const std::string& name, const std::vector<Bytes>& with) {
    const std::string path = dir / name;
    WriteFile(path, Container(with));
    return path;
  }

  TempDir dir;
  std::string work = dir / "work";
  std::vector<Bytes> pieces;
};

// Every line of the text fits an 80-column terminal.
void ExpectNarrow(const std::string& text) {
  for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(DiffCliTest, IdenticalVersionsPrintOnlyTheSummaryAndExitWithZero) {
  // The same pieces laid out anew (back to back, no alignment) are the same
  // version: only the pieces count, not where they lie.
  const std::string copy = Write("copy.dat", pieces);
  const Outcome run = Diff(kSampleContainer, copy);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "pieces: 31 compared, 31 identical, 0 differ; 0 only in old, 0 only in new\n"
            "rows: 0 changed (0 fields, 0 words); 0 only in old, 0 only in new\n");
}

TEST_F(DiffCliTest, OneChangedFieldIsNamedWithItsOldAndNewValue) {
  // fSR.1 of suspension row 3: byte 31, in tenths.
  Bytes& susp = pieces[18];
  const size_t at = 3 * 2 * kSuspWords + 31;
  const int before = susp[at];
  susp[at] = static_cast<uint8_t>(before + 7);
  const std::string edited = Write("edited.dat", pieces);

  const Outcome run = Diff(kSampleContainer, edited, {"--color", "never"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.err, "");
  char old_value[16], new_value[16];
  std::snprintf(old_value, sizeof old_value, "%.1f", before * 0.1);
  std::snprintf(new_value, sizeof new_value, "%.1f", (before + 7) * 0.1);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 6u) << run.out;
  EXPECT_EQ(lines[0], "piece 19 susp: 1 byte differs, first at byte " + std::to_string(at));
  EXPECT_EQ(lines[1].rfind("  row 0003  code ", 0), 0u) << lines[1];
  // Names in a column as wide as the table's longest ("value"), and two blanks.
  EXPECT_EQ(lines[2], "    fSR.1  " + std::string(old_value) + " -> " + new_value);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "pieces: 31 compared, 30 identical, 1 differ; 0 only in old, 0 only in new");
  EXPECT_EQ(lines[5], "rows: 1 changed (1 field, 0 words); 0 only in old, 0 only in new");
}

TEST_F(DiffCliTest, ATableThatGrewAndOneThatShrankListTheirRowsOfOneVersion) {
  // Two rows fewer in the brake kits (1); one more in weight reduction (5),
  // a copy of its last row with a code of its own.
  const size_t bkit_rows = pieces[0].size() / (2 * kBkitWords);
  pieces[0].resize(pieces[0].size() - 2 * 2 * kBkitWords);
  Bytes extra(pieces[4].end() - 2 * kWrWords, pieces[4].end());
  extra[0] = 0x77;
  extra[1] = 0x05;
  const size_t wr_rows = pieces[4].size() / (2 * kWrWords);
  pieces[4].insert(pieces[4].end(), extra.begin(), extra.end());
  const std::string edited = Write("edited.dat", pieces);

  const Outcome run = Diff(kSampleContainer, edited);
  EXPECT_EQ(run.code, 1) << run.err;
  char row[32];
  std::snprintf(row, sizeof row, "%04zX", bkit_rows - 2);
  const std::string first_gone = std::string("  row ") + row;
  std::snprintf(row, sizeof row, "%04zX", bkit_rows - 1);
  const std::string second_gone = std::string("  row ") + row;
  std::snprintf(row, sizeof row, "%04zX", wr_rows);
  const std::string added = std::string("  row ") + row + "  code 0577 ";
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 7u) << run.out;
  EXPECT_EQ(lines[0].rfind("piece 01 bkit: 20 bytes differ, first at byte ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(first_gone + "  code ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("  only in old"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind(second_gone + "  code ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("piece 05 wr: 12 bytes differ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind(added, 0), 0u) << lines[4];
  EXPECT_NE(lines[4].find("  only in new"), std::string::npos) << lines[4];
  EXPECT_EQ(lines.back(), "rows: 0 changed (0 fields, 0 words); 2 only in old, 1 only in new");
  ExpectNarrow(run.out);
}

TEST_F(DiffCliTest, APieceOfOneVersionOnlyIsListedWithItsLength) {
  const size_t last_length = pieces.back().size();
  pieces.pop_back();
  const std::string shorter = Write("shorter.dat", pieces);
  const Outcome run = Diff(kSampleContainer, shorter);
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out, "piece 31 base: only in old, " + std::to_string(last_length) +
                         " bytes\n\n"
                         "pieces: 30 compared, 30 identical, 0 differ; 1 only in old, 0 only in new\n"
                         "rows: 0 changed (0 fields, 0 words); 0 only in old, 0 only in new\n");
  const Outcome back = Diff(shorter, kSampleContainer);
  EXPECT_EQ(back.code, 1);
  EXPECT_EQ(Lines(back.out)[0], "piece 31 base: only in new, " + std::to_string(last_length) + " bytes");
}

// An odd piece followed directly by another: its row dump's last word takes
// the next piece's first byte, which is no part of the piece. Compared with
// its own file, where nothing follows, the piece is the same; a change of
// its last byte shows as that byte alone.
TEST_F(DiffCliTest, AnOddLengthPieceEndsInItsOwnLastByte) {
  // Piece 3 (no category table: compared as its row dump) is odd and
  // followed directly by piece 4.
  const std::vector<Bytes> odd = {{}, {}, testing::B({0x11, 0x22, 0x33, 0x44, 0x55}), testing::B({0xAB, 0xCD})};
  const std::string container = Write("odd.dat", odd);
  fs::create_directories(dir / "pieces");
  for (size_t i = 0; i < odd.size(); ++i) WriteFile(dir / ("pieces/0" + std::to_string(i + 1) + ".d"), odd[i]);
  const std::string settings = dir / "two.ini";
  WriteFile(settings, std::string("[lengths]\r\n0=2\r\n"));
  Outcome run = RunCli(work, {"diff", container, dir / "pieces", "--settings", settings});
  EXPECT_EQ(run.code, 0) << run.out << run.err;

  WriteFile(dir / "pieces/03.d", testing::B({0x11, 0x22, 0x33, 0x44, 0x56}));
  run = RunCli(work, {"diff", container, dir / "pieces", "--settings", settings});
  EXPECT_EQ(run.code, 1) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "piece 03: 1 byte differs, first at byte 4");
  EXPECT_EQ(lines[1], "  row 0001");
  EXPECT_EQ(lines[2], "    w0  55 -> 56");

  // A piece that grew by one byte: its last row gains a word of one byte.
  WriteFile(dir / "pieces/03.d", testing::B({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
  run = RunCli(work, {"diff", container, dir / "pieces", "--settings", settings});
  EXPECT_EQ(run.code, 1) << run.err;
  lines = Lines(run.out);
  ASSERT_GE(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], "piece 03: 2 bytes differ, first at byte 5; length 5 -> 7");
  EXPECT_EQ(lines[2], "    w0  55 -> 5566");
  EXPECT_EQ(lines[3], "    w1  -  -> 77");
}

TEST_F(DiffCliTest, AContainerAndAFolderOfItsPiecesCompare) {
  const std::string split = dir / "split";
  Outcome run = RunCli(work, {"split", kSampleContainer, "--out", split, "--settings", kSampleSettings});
  ASSERT_EQ(run.code, 0) << run.err;
  run = Diff(kSampleContainer, split);
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  run = Diff(split, kSampleContainer);
  EXPECT_EQ(run.code, 0) << run.out << run.err;

  // The dumps beside the pieces are no pieces; a piece file removed is a
  // piece of one version only, and an edit in a folder's piece shows.
  fs::remove(split + "/03.d");
  std::string engine = ReadFile(split + "/07.d");
  engine[46] = static_cast<char>(engine[46] + 1);  // Pwr of row 0, and the hp derived from it
  WriteFile(split + "/07.d", engine);
  run = Diff(kSampleContainer, split);
  EXPECT_EQ(run.code, 1) << run.err;
  const std::string out = run.out;
  EXPECT_NE(out.find("piece 03: only in old"), std::string::npos) << out;
  EXPECT_NE(out.find("piece 07 engine: 1 byte differs, first at byte 46\n  row 0000  code "), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n    Pwr "), std::string::npos) << out;
  EXPECT_NE(out.find("\n    hp "), std::string::npos) << out;
  EXPECT_NE(out.find("pieces: 30 compared, 29 identical, 1 differ; 1 only in old, 0 only in new"),
            std::string::npos)
      << out;
}

TEST_F(DiffCliTest, NamesComeFromTheStringListsOfEachVersion) {
  const std::string list = dir / "list";
  Outcome run = RunCli(work, {"strings", kSample + "jpn_unistrdb.dat", "--out", list});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string strings = list + "/jpn_unistrdb.dat.txt";
  // The first name index of car row 0 points one line further.
  Bytes& base = pieces[30];
  const int index = base[60] | (base[61] << 8);
  base[60] = static_cast<uint8_t>(base[60] + 1);
  const std::string edited = Write("edited.dat", pieces);
  const std::vector<std::string> names = Lines(ReadFile(strings));
  ASSERT_GT(names.size(), static_cast<size_t>(index + 1));
  auto trimmed = [](std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.erase(0, 1);
    return s;
  };

  run = Diff(kSampleContainer, edited, {"--strings", strings, strings});
  EXPECT_EQ(run.code, 1) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 4u) << run.out;
  EXPECT_NE(lines[1].find("  " + trimmed(names[static_cast<size_t>(index + 1)])), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind("    name1 ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(trimmed(names[static_cast<size_t>(index)]) + " -> " +
                          trimmed(names[static_cast<size_t>(index + 1)])),
            std::string::npos)
      << lines[2];
  EXPECT_EQ(lines[3].rfind("    name1.idx ", 0), 0u) << lines[3];

  // Without the lists the index alone changes.
  run = Diff(kSampleContainer, edited);
  EXPECT_EQ(run.out.find("name1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("name1.idx"), std::string::npos) << run.out;
}

// Two string databases, or a database and a list, compare string by string.
TEST_F(DiffCliTest, StringDatabasesAndListsCompareStringByString) {
  const std::string database = kSample + "jpn_unistrdb.dat";
  Outcome run = RunCli(work, {"strings", database, "--out", dir / "list"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string list = dir / "list/jpn_unistrdb.dat.txt";
  std::vector<std::string> lines = Lines(ReadFile(list));
  for (std::string& line : lines) line.erase(line.find_last_not_of('\r') + 1);  // the list's lines end in CR LF
  ASSERT_GT(lines.size(), 3u);
  const std::string old_text = lines[3];
  lines[3] = "Renamed";
  std::string edited;
  for (const std::string& line : lines) edited += line + "\r\n";
  WriteFile(dir / "edited.txt", edited);
  run = RunCli(work, {"pack", dir / "edited.txt", "--like", database, "--out", dir / "packed"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string packed = dir / "packed/jpn_unistrdb.dat";
  const std::string totals = "strings: " + std::to_string(lines.size()) + " compared, " +
                             std::to_string(lines.size() - 1) + " identical, 1 differ; 0 only in old, 0 only in new\n";

  // The database and the edited one, or the edited list: one string.
  for (const std::string& changed : {packed, dir / "edited.txt"}) {
    run = RunCli(work, {"diff", database, changed, "--color", "never"});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out, "string 3: '" + old_text + "' -> 'Renamed'\n\n" + totals);
  }
  // A database and its own list: no difference.
  run = RunCli(work, {"diff", database, list});
  EXPECT_EQ(run.code, 0) << run.err;
  // JSON: the strings array, the totals on stderr.
  run = RunCli(work, {"diff", list, packed, "--format", "json"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.out.find("\"strings\": [\n    {\"string\":3,\"old\":"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "diff: " + std::to_string(lines.size()) + " strings compared, 1 differ; 0 only in old, 0 only "
                     "in new\n");
  // The lists of two containers are for names, not for two databases.
  run = RunCli(work, {"diff", database, packed, "--strings", list, list});
  EXPECT_EQ(run.code, 2);
}

TEST_F(DiffCliTest, ColoursOnlyWhenAskedForOrOnATerminal) {
  pieces[18][31] ^= 1;
  const std::string edited = Write("edited.dat", pieces);
  const Outcome always = Diff(kSampleContainer, edited, {"--color", "always"});
  EXPECT_EQ(always.code, 1);
  EXPECT_NE(always.out.find("\033[31m"), std::string::npos);
  EXPECT_NE(always.out.find("\033[32m"), std::string::npos);
  for (const char* mode : {"auto", "never"}) {
    const Outcome run = Diff(kSampleContainer, edited, {"--color", mode});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out.find('\033'), std::string::npos) << mode << ": standard output is a file";
  }
  const Outcome json = Diff(kSampleContainer, edited, {"--format", "json", "--color", "always"});
  EXPECT_EQ(json.out.find('\033'), std::string::npos) << "JSON has no colours";
}

// Bad inputs end the comparison with exit status 2 and the message the
// action that reads such an input gives for it.
TEST_F(DiffCliTest, BadInputsExitWithTwoAndTheActionsMessage) {
  const std::string text = dir / "notes.txt";
  WriteFile(text, std::string("GTDTx\0 no container", 20));
  const std::string truncated = dir / "truncated.dat";
  const Bytes whole = Container(pieces);
  WriteFile(truncated, Bytes(whole.begin(), whole.end() - 100));
  const std::string short_table = dir / "short_table.dat";
  WriteFile(short_table, Bytes(whole.begin(), whole.begin() + 100));
  const std::string missing = dir / "no such folder";
  struct Case {
    std::string what;
    std::vector<std::string> diff_args;
    std::vector<std::string> action_args;
  };
  const std::string out = dir / "action-out";
  const std::vector<Case> cases = {
      {"not a container", {text, kSampleContainer}, {"split", text, "--out", out}},
      {"a truncated container", {kSampleContainer, truncated}, {"split", truncated, "--out", out}},
      {"a container cut inside its table", {short_table, kSampleContainer}, {"split", short_table, "--out", out}},
      {"a missing folder", {kSampleContainer, missing}, {"split", missing, "--out", out}},
      {"a missing string list",
       {kSampleContainer, kSampleContainer, "--strings", kSample + "Kestrin.ini", missing},
       {"construct", kSampleContainer, "--strings", missing, "--out", out, "--settings", kSampleSettings}},
  };
  for (const Case& c : cases) {
    // With settings, so that no note on the default row lengths comes first.
    std::vector<std::string> args = {"diff", "--settings", kSampleSettings};
    args.insert(args.end(), c.diff_args.begin(), c.diff_args.end());
    const Outcome run = RunCli(work, args);
    const Outcome action = RunCli(work, c.action_args);
    EXPECT_EQ(run.code, 2) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_NE(action.err, "") << c.what;
    EXPECT_EQ(run.err, action.err) << c.what;
  }
  const Outcome usage = RunCli(work, {"diff", kSampleContainer});
  EXPECT_EQ(usage.code, 2) << "a missing argument is a usage error";
}

}  // namespace
}  // namespace kestrin
