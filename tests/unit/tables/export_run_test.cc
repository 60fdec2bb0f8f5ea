// The export run over a folder of splits: one file per category with one
// line (or object) per whole row, the construct run's messages on bad input,
// and nothing written beside the splits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "construct/construct_run.h"
#include "extract/container.h"
#include "fields/split_table.h"
#include "platform/convert.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "tables/export_run.h"
#include "support/construct_fixture.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ReadFile;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteFile;

// Holds a made-up folder of splits and runs the export, or the construct run, over it. A test
// fills the maps first, then calls Export() or Construct(), each of which writes the splits to
// disk before it starts; changes made to the maps afterwards have no effect until the next call.
class ExportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(in);
    fs::create_directories(out);
    // Every split starts as an empty file, so a test sets bytes just for those it looks at; the
    // rest give tables with a header and no rows.
    for (size_t i = 0; i < kSplitCount; ++i) splits[kSplitTable[i].number] = {};
  }

  std::string Source(int n) const { return in + PieceFileName(n); }

  // Stands in for the settings' look-up: a bad text goes through StrToInt() and so gives the real
  // conversion error, and a piece without an entry gets 6. The lambda holds this and reads the
  // maps when called, so it must not outlive the fixture.
  RowLengthLookup Lengths() {
    return [this](int n, int32_t* length) {
      auto bad = bad_lengths.find(n);
      if (bad != bad_lengths.end()) return StrToInt(bad->second, length);
      auto found = lengths.find(n);
      *length = found == lengths.end() ? 6 : found->second;
      return Status::Ok();
    };
  }

  // Leaves out the missing splits but deletes nothing: a file written by an earlier call stays
  // until the test removes the folder.
  void WriteSplits() {
    for (const auto& [n, bytes] : splits) {
      if (missing.count(n) == 0) WriteFile(Source(n), bytes);
    }
  }

  Status Export(TableFormat format, const std::string& picked = "") {
    WriteSplits();
    ExportJob job;
    // An empty picked stands for the input folder itself; otherwise the folder is worked out from
    // the path, which may name a split.
    job.splits_folder = SplitsFolderOf(picked.empty() ? in : picked);
    job.out_folder = out;
    job.format = format;
    job.row_lengths = Lengths();
    job.strings = &strings;
    job.threads = threads;
    job.progress = progress;
    return RunExport(job, &data);
  }

  Status Construct() {
    WriteSplits();
    ConstructJob job;
    job.base_split_path = in + "31.d";
    // A folder apart from the export's, so that the text files aren't counted or compared as
    // tables.
    job.out_folder = dir / "construct/";
    fs::create_directories(job.out_folder);
    job.result_name_base = "R";
    job.row_lengths = Lengths();
    job.strings = &strings;
    return RunConstruct(job, &data);
  }

  // Element 0 is the header, so a table without rows gives a size of 1.
  std::vector<std::string> CsvLines(const std::string& name) {
    bool well_formed = false;
    auto lines = SplitLines(ReadFile(out + name), &well_formed);
    EXPECT_TRUE(well_formed) << name << ": every line ends in CR LF";
    return lines;
  }

  TempDir dir;
  std::string in = dir / "in/";
  std::string out = dir / "out/";
  // Ordered by split number, so loops that fill the splits from one running seed give each split
  // the same bytes in every run.
  std::map<int, Bytes> splits;
  std::map<int, int32_t> lengths;
  std::map<int, std::string> bad_lengths;
  std::set<int> missing;
  LineList strings;
  ByteBuffer data;
  int threads = 2;  // as ExportJob::threads
  ProgressCallback progress;
};

// Progress comes after each table file is written, named by it, and stops
// with the split that stops the run.
TEST_F(ExportRunTest, TellsItsProgressAfterEachTable) {
  // 12 bytes are one row at the default length of 6 words.
  for (size_t i = 0; i < kSplitCount; ++i) splits[kSplitTable[i].number] = Bytes(12, 1);
  missing.insert(23);
  std::vector<Progress> told;
  progress = [&told](const Progress& p) { told.push_back(p); };
  EXPECT_FALSE(Export(TableFormat::kJson).ok());
  // The pointer difference is split 23's index in the table, which is the number of tables
  // finished before the run reaches it.
  ASSERT_EQ(told.size(), static_cast<size_t>(FindSplit(23) - kSplitTable));
  for (size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(told[i].done, i + 1);
    EXPECT_EQ(told[i].total, kSplitCount);
    EXPECT_EQ(told[i].step, TableFileName(kSplitTable[i], TableFormat::kJson));
  }
}

TEST_F(ExportRunTest, OneFilePerCategoryWithOneLinePerWholeRow) {
  // Split 1: 2 words per row, two whole rows, then a partial one and an odd
  // byte, which no row takes (as in the construct run).
  lengths[1] = 2;
  // Words are stored low byte first, so 23 01 reads as 0123. A row takes 4 bytes here, and its
  // value comes from bytes 4 to 7 after its start: AB CD EF 01 is 32492971, written as 32492.971.
  // For the second row just 99 99 42 are left, filled up with a zero to 4364697.
  splits[1] = {0x23, 0x01, 0x67, 0x45, 0xAB, 0xCD, 0xEF, 0x01, 0x99, 0x99, 0x42};
  // Split 2: rows of 3 words reach past their end for the value (bytes 4..7).
  lengths[2] = 3;
  // The first row's value is E8 03 from its own third word and 03 00 from the next row: 197608,
  // written as 197.608. The second has 10 27 left, which is 10000.
  splits[2] = {1, 0, 2, 0, 0xE8, 0x03, 3, 0, 4, 0, 0x10, 0x27};
  // Split 4: a row length of 0 gives no rows.
  lengths[4] = 0;
  splits[4] = Bytes(40, 1);
  ASSERT_TRUE(Export(TableFormat::kCsv).ok());

  EXPECT_EQ(CsvLines("_bkit.csv"), (std::vector<std::string>{"row,word0,word1,value", "0000,0123,4567,32492.971",
                                                              "0001,CDAB,01EF,4364.697"}))
      << "a short row reads on into the next row, then zeros";
  EXPECT_EQ(CsvLines("_bcontr.csv"),
            (std::vector<std::string>{"row,word0,word1,value", "0000,0001,0002,197.608", "0001,0003,0004,10.000"}));
  EXPECT_EQ(CsvLines("_chassis.csv").size(), 1u) << "header only";
  for (size_t i = 0; i < kSplitCount; ++i) {
    const std::string name = TableFileName(kSplitTable[i], TableFormat::kCsv);
    EXPECT_TRUE(testing::FileExists(out + name)) << name;
  }
  // Together with the loop above this shows that there is no file beyond the tables.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), static_cast<long>(kSplitCount));
}

TEST_F(ExportRunTest, RowsMatchTheConstructLinesInNumber) {
  // Random bytes at odd row lengths: every category's table has exactly as
  // many rows as its text file has lines.
  uint32_t seed = 12345;
  for (auto& [n, bytes] : splits) {
    // Lengths run from 1 to 37 words, and most sizes don't divide evenly. Split 5 has 148 bytes in
    // rows of 6 words, or 12 bytes: 12 rows, with 4 bytes left over that neither run may turn into
    // a row.
    lengths[n] = 1 + n % 37;
    bytes.resize(static_cast<size_t>(n) * 29 + 3);
    // A linear congruential generator; the byte is taken from bit 16 upwards because its low bits
    // repeat after a few steps.
    for (auto& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  }
  strings.SetText("a\nb\nc\n");
  ASSERT_TRUE(Construct().ok());
  ASSERT_TRUE(Export(TableFormat::kJson).ok());
  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    bool well_formed = false;
    const auto text = SplitLines(ReadFile(dir / ("construct/" + std::string(split.text_file_name))), &well_formed);
    const auto doc = nlohmann::json::parse(ReadFile(out + TableFileName(split, TableFormat::kJson)));
    EXPECT_EQ(doc["rows"].size(), text.size()) << split.text_file_name;
    EXPECT_EQ(doc["row_length"], lengths[split.number]);
    // The last lines must carry the same row number, their first four characters. Split 31 is left
    // out of this comparison, but its number of rows is checked above.
    if (!text.empty() && split.number != 31) {
      EXPECT_EQ(text.back().substr(0, 4), doc["rows"].back()["row"].get<std::string>()) << split.text_file_name;
    }
  }
}

TEST_F(ExportRunTest, ASplitIsTakenAsItsFolder) {
  splits[1] = {0x23, 0x01, 0x67, 0x45, 0, 0, 0, 0, 0, 0, 0, 0};
  // A split's file, another split's file, and the folder with and without its closing slash must
  // all lead to the same folder.
  for (const std::string& picked : {in + "31.d", in + "01.d", in, in.substr(0, in.size() - 1)}) {
    // Emptied each time, so that a table from the round before can't satisfy the check.
    fs::remove_all(out);
    fs::create_directories(out);
    ASSERT_TRUE(Export(TableFormat::kCsv, picked).ok()) << picked;
    EXPECT_EQ(CsvLines("_bkit.csv").at(1), "0000,0123,4567,0.000") << picked;
  }
}

TEST_F(ExportRunTest, FailsWithTheConstructRunsMessages) {
  struct Case {
    const char* what;
    std::set<int> missing;
    std::map<int, std::string> bad_lengths;
    const char* last_complete;  // the table before the failure
    const char* first_absent;
  } cases[] = {
      {"a missing split", {9}, {}, "_polish.csv", "_balance.csv"},
      {"the first split missing", {1}, {}, nullptr, "_bkit.csv"},
      {"a row length that isn't an integer", {}, {{19, "x"}}, "_gearbox.csv", "_susp.csv"},
  };
  // Two rows at the default length, so _polish.csv has three lines with its header. That shows the
  // table before the failure to be complete, not merely created.
  splits[8] = Bytes(24, 0x11);
  for (const Case& c : cases) {
    // The input folder goes too: a split written for an earlier case would otherwise still be
    // there when this case wants it missing.
    fs::remove_all(in);
    fs::remove_all(out);
    fs::create_directories(in);
    fs::create_directories(out);
    missing = c.missing;
    bad_lengths = c.bad_lengths;
    const Status constructed = Construct();
    ASSERT_FALSE(constructed.ok()) << c.what;
    const Status exported = Export(TableFormat::kCsv);
    EXPECT_FALSE(exported.ok()) << c.what;
    // The construct run's own message is the expected value, so the two runs are held to the same
    // wording without a copy of it here.
    EXPECT_EQ(exported.message(), constructed.message()) << c.what;
    if (c.last_complete != nullptr) {
      EXPECT_EQ(CsvLines(c.last_complete).size(), c.last_complete == std::string("_polish.csv") ? 3u : 1u)
          << c.what;
    }
    EXPECT_FALSE(testing::FileExists(out + c.first_absent)) << c.what;
  }
  // Looks at what the last case left: its failure comes at split 19, well after the first table.
  EXPECT_EQ(testing::FileExists(out + "_bkit.csv"), true);
}

TEST_F(ExportRunTest, NothingIsWrittenBesideTheSplits) {
  // Written before the listing is taken, since Export() writes the same splits again; otherwise
  // they would show up as new files.
  WriteSplits();
  const auto before = testing::Listing(in);
  ASSERT_TRUE(Export(TableFormat::kJson, in + "31.d").ok());
  EXPECT_EQ(testing::Listing(in), before) << "the splits' folder as it was";
}

TEST_F(ExportRunTest, ATableThatCantBeCreatedIsNamed) {
  fs::create_directories(out + "_bcontr.csv");  // a folder where the file should go
  const Status status = Export(TableFormat::kCsv);
  EXPECT_EQ(status.message(), out + "_bcontr.csv - File Creation Error");
  // Its split is empty, so a complete table is the header alone.
  EXPECT_EQ(CsvLines("_bkit.csv").size(), 1u) << "the table before is complete";
  EXPECT_FALSE(testing::FileExists(out + "_chassis.csv"));
}

// Rows are written in chunks, on two threads or one: tables of many rows
// (chunk edges, rows left over, a JSON row list continued by the other
// thread's writer) are the same either way, and valid JSON.
TEST_F(ExportRunTest, OneAndTwoThreadsWriteTheSameTables) {
  // Rows per split, used in turn: none, one, and numbers around and well above 1024. With 40 words
  // a row takes 80 bytes, and the 7 bytes added to each size must not become a row.
  const size_t counts[] = {0, 1, 1024, 1025, 2500};
  uint32_t seed = 99;
  size_t k = 0;
  for (auto& [n, bytes] : splits) {
    lengths[n] = 40;
    bytes.resize(counts[k++ % 5] * 80 + 7);
    for (auto& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  }
  // There is a string for every value a 16-bit word can hold. Quotes, a comma and a blank at the
  // end make both formats escape or quote them, and every third string is empty.
  for (int i = 0; i < 65536; ++i) strings.Add(i % 3 == 0 ? "" : "Part \"" + std::to_string(i) + "\", ");
  for (TableFormat format : {TableFormat::kCsv, TableFormat::kJson}) {
    std::map<int, std::map<std::string, std::string>> tables;
    for (int t : {1, 2}) {
      fs::remove_all(out);
      fs::create_directories(out);
      threads = t;
      ASSERT_TRUE(Export(format).ok());
      tables[t] = testing::Listing(out);
    }
    ASSERT_EQ(tables[1].size(), kSplitCount);
    // A plain comparison inside EXPECT_TRUE, so that a difference doesn't print both sets of
    // tables in full.
    EXPECT_TRUE(tables[1] == tables[2]) << "the same tables on one thread and on two";
    if (format != TableFormat::kJson) continue;
    size_t rows = 0;
    for (const auto& [name, text] : tables[2]) {
      // The false turns exceptions off: text that doesn't parse gives a discarded value, and the
      // check below can then name the table.
      const auto doc = nlohmann::json::parse(text, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << name;
      rows += doc["rows"].size();
    }
    // Makes sure that the comparison covered many rows; empty tables would be equal as well. Five
    // splits in turn give 0 + 1 + 1024 + 1025 + 2500 = 4550 rows.
    EXPECT_GT(rows, size_t{20000});
  }
}

}  // namespace
}  // namespace kestrin
