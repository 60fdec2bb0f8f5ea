// kestrin-cli import end to end: the built program run on a folder of
// splits and a table file made here, as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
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
using testing::Bytes;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Outcome = testing::ProgramRun;

// Runs kestrin-cli with args in folder cwd.
Outcome Cli(const std::string& cwd, const std::vector<std::string>& args) {
  return testing::RunProgramIn(KESTRIN_CLI, cwd, args);
}

// Split 5 (weight reduction): rows of 6 words: word0, word1, the value in
// thousandths (int32), wr in tenths (word), ofs0A and state (bytes).
const uint8_t kWeights[] = {
    0x00, 0x05, 0x00, 0x00, 0x50, 0xC3, 0x00, 0x00, 0x30, 0x00, 0x02, 0x01,  // row 0
    0x01, 0x05, 0x00, 0x00, 0xBC, 0x34, 0x00, 0x00, 0xE8, 0x03, 0xFF, 0x02,  // row 1
    0x07,                                                                    // a byte behind the rows
};

// The table as the export writes it.
const char kWeightTable[] =
    "row,word0,word1,value,state,wr,ofs0A\r\n"
    "0000,0500,0000,50.000,1,4.8,2\r\n"
    "0001,0501,0000,13.500,2,100.0,255\r\n";

// The byte behind the rows is no whole row: the settings may be wrong, and
// a warning says so before the import goes on.
const char kByteBehindWarning[] =
    "warning: 05.d (25 bytes): not a whole number of rows of 6 words (1 byte left over); check [lengths] key 5\n";

class ImportCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(splits);
    WriteFile(splits + "/05.d", Bytes(std::begin(kWeights), std::end(kWeights)));
    WriteFile(settings, std::string("[lengths]\r\n5=6\r\n"));
  }

  Outcome Import(const std::string& table_text) {
    WriteFile(dir / "_wr.csv", table_text);
    return Cli(dir.path(), {"import", "_wr.csv", "--splits", "splits", "--settings", settings});
  }

  TempDir dir;
  std::string splits = dir / "splits";
  std::string settings = dir / "Kestrin.ini";
};

TEST_F(ImportCliTest, AnUneditedTableLeavesTheSplit) {
  const auto before = Listing(splits);
  const Outcome run = Import(kWeightTable);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "_wr.csv: 2 rows into splits/05.d, 0 values changed\n"
            "import: wrote 1 table into the splits in splits\n");
  EXPECT_EQ(run.err, kByteBehindWarning);
  EXPECT_EQ(Listing(splits), before);
}

TEST_F(ImportCliTest, AnEditedCellChangesItsBytesOnly) {
  std::string table = kWeightTable;
  table.replace(table.find("13.500,2,100.0"), 14, "13.500,2,12.5");
  const Outcome run = Import(table);
  EXPECT_EQ(run.code, 0) << run.err;
  // Each changed value as diff shows it, then the totals.
  EXPECT_EQ(run.out,
            "_wr.csv: 2 rows into splits/05.d, 1 value changed\n"
            "piece 05 wr: 2 bytes differ, first at byte 20\n"
            "  row 0001  code 0501 0000\n"
            "    wr     100.0 -> 12.5\n"
            "\n"
            "pieces: 1 compared, 0 identical, 1 differ; 0 only in old, 0 only in new\n"
            "rows: 1 changed (1 field, 0 words); 0 only in old, 0 only in new\n"
            "import: wrote 1 table into the splits in splits\n");
  Bytes expected(std::begin(kWeights), std::end(kWeights));
  expected[12 + 8] = 0x7D;
  expected[12 + 9] = 0x00;
  EXPECT_EQ(ReadFile(splits + "/05.d"), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(Listing(splits).size(), 1u) << "nothing is left beside the split";
}

TEST_F(ImportCliTest, ProblemsAreListedAndNothingChanges) {
  std::string table = kWeightTable;
  table.replace(table.find("4.8,2"), 5, "35.55,x");
  const auto before = Listing(splits);
  const Outcome run = Import(table);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            std::string(kByteBehindWarning) +
            "_wr.csv:2: wr: '35.55' not on the field's scale (steps of 0.1)\n"
            "_wr.csv:2: ofs0A: 'x' not a number\n"
            "No split was changed.\n");
  EXPECT_EQ(Listing(splits), before);
}

// As a spreadsheet under a German locale saves the table: ';' between
// values, the header quoted, decimal commas. The run says how it read it.
TEST_F(ImportCliTest, ATableWithSemicolonsAndDecimalCommas) {
  const auto before = Listing(splits);
  const Outcome run = Import(
      "\"row\";\"word0\";\"word1\";\"value\";\"state\";\"wr\";\"ofs0A\"\r\n"
      "0;500;0;50;1;4,8;2\r\n"
      "1;501;0;13,5;2;100;255\r\n");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "_wr.csv: 2 rows into splits/05.d, 0 values changed\n"
            "_wr.csv: read as values separated by ';' with decimal commas\n"
            "import: wrote 1 table into the splits in splits\n");
  EXPECT_EQ(Listing(splits), before);
}

TEST_F(ImportCliTest, Usage) {
  EXPECT_EQ(Cli(dir.path(), {"import", "_wr.csv"}).code, 2) << "--splits is required";
  EXPECT_EQ(Cli(dir.path(), {"import", "--splits", "splits"}).code, 2) << "a table is required";
  const Outcome help = Cli(dir.path(), {"import", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--strings"), std::string::npos);
}

#ifdef KESTRIN_SAMPLE_DIR
// The sample data set split, exported and imported back: without edits
// every split stays byte for byte (in both formats); one edited cell
// changes exactly the bytes of its field, and the container packed from the
// edited splits, split again and constructed, shows the new value.
class SampleRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sample = KESTRIN_SAMPLE_DIR;
    settings = sample + "Kestrin.ini";
    Run({"split", sample + "gtmode_data.dat", "--out", "split", "--settings", settings});
    Run({"strings", sample + "jpn_unistrdb.dat", "--out", "strings", "--settings", settings});
    list = dir / "strings/jpn_unistrdb.dat.txt";
  }
  Outcome Run(const std::vector<std::string>& args) {
    Outcome run = Cli(dir.path(), args);
    EXPECT_EQ(run.code, 0) << args[0] << ": " << run.err;
    return run;
  }
  std::vector<std::string> Tables(const std::string& folder) {
    std::vector<std::string> tables;
    for (const auto& [name, text] : Listing(dir / folder)) tables.push_back(folder + "/" + name);
    return tables;
  }

  TempDir dir;
  std::string settings, list;
};

TEST_F(SampleRoundTrip, ExportThenImportLeavesEverySplit) {
  const auto before = Listing(dir / "split");
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    Run({"export", "split", "--strings", list, "--out", std::string("tables-") + format, "--format", format,
         "--settings", settings});
    std::vector<std::string> args = {"import"};
    for (const std::string& t : Tables(std::string("tables-") + format)) args.push_back(t);
    ASSERT_EQ(args.size(), 27u) << "a table per category split";
    for (const std::string& a : {std::string("--splits"), std::string("split"), std::string("--strings"), list,
                                 std::string("--settings"), settings}) {
      args.push_back(a);
    }
    const Outcome run = Run(args);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 27) << "a line per table and the summary";
    EXPECT_NE(run.out.find("\nimport: wrote 26 tables into the splits in split\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("names not checked"), std::string::npos);
    EXPECT_EQ(Listing(dir / "split"), before);
  }
}

TEST_F(SampleRoundTrip, OneEditedCellChangesItsFieldOnly) {
  Run({"export", "split", "--strings", list, "--out", "tables", "--settings", settings});
  const std::string table = ReadFile(dir / "tables/_engine.csv");
  // Row 0's Pwr: the header names the column, the first row holds the value.
  const size_t header_end = table.find("\r\n");
  std::vector<std::string> header, row;
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t next; (next = line.find(',', at)) != std::string::npos; at = next + 1) out.push_back(line.substr(at, next - at));
    out.push_back(line.substr(at));
    return out;
  };
  header = cells(table.substr(0, header_end));
  const size_t row_end = table.find("\r\n", header_end + 2);
  row = cells(table.substr(header_end + 2, row_end - header_end - 2));
  ASSERT_EQ(header.size(), row.size()) << "the first engine row holds no quoted comma";
  size_t pwr = 0;
  while (pwr < header.size() && header[pwr] != "Pwr") ++pwr;
  ASSERT_LT(pwr, header.size());
  const int old_ps = std::stoi(row[pwr]);
  const int new_ps = old_ps == 321 ? 322 : 321;
  row[pwr] = std::to_string(new_ps);
  std::string line;
  for (size_t i = 0; i < row.size(); ++i) line += (i ? "," : "") + row[i];
  WriteFile(dir / "tables/_engine.csv", table.substr(0, header_end + 2) + line + table.substr(row_end));

  const std::string old_split = ReadFile(dir / "split/07.d");
  Run({"import", "tables/_engine.csv", "--splits", "split", "--strings", list, "--settings", settings});
  const std::string new_split = ReadFile(dir / "split/07.d");
  ASSERT_EQ(new_split.size(), old_split.size());
  std::vector<size_t> changed;
  for (size_t i = 0; i < old_split.size(); ++i) {
    if (old_split[i] != new_split[i]) changed.push_back(i);
  }
  // Pwr is the word at 46 of row 0.
  EXPECT_EQ(static_cast<uint8_t>(new_split[46]) | (static_cast<uint8_t>(new_split[47]) << 8), new_ps);
  for (size_t i : changed) EXPECT_TRUE(i == 46 || i == 47) << "byte " << i << " changed";

  // The edited splits packed like the sample container differ from it in
  // those two bytes only, and the packed container, split again, constructs
  // with the new value.
  const std::string container = std::string(KESTRIN_SAMPLE_DIR) + "gtmode_data.dat";
  Run({"pack", "split", "--like", container, "--out", "packed"});
  const std::string original = ReadFile(container), packed = ReadFile(dir / "packed/gtmode_data.dat");
  ASSERT_EQ(packed.size(), original.size());
  size_t packed_changes = 0;
  for (size_t i = 0; i < packed.size(); ++i) packed_changes += packed[i] != original[i];
  EXPECT_EQ(packed_changes, changed.size());
  Run({"split", "packed/gtmode_data.dat", "--out", "again", "--settings", settings});
  EXPECT_EQ(ReadFile(dir / "again/07.d"), new_split);
  Run({"construct", "again/31.d", "--strings", list, "--out", "construct", "--settings", settings});
  const std::string engines = ReadFile(dir / "construct/_engine.txt");
  char shown[32];
  std::snprintf(shown, sizeof shown, " Pwr%4dps", new_ps);
  EXPECT_NE(engines.substr(0, engines.find("\r\n")).find(shown), std::string::npos) << engines.substr(0, 200);
}
#endif

}  // namespace
}  // namespace kestrin
