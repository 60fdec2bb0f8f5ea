/*
 * Runs the whole construct step over folders of made-up split files and checks the three kinds of
 * output: a text file and a record file per split, and one shared INI catalogue. ConstructFolder
 * holds the input (strings, row lengths, split bytes, files to leave out), and Run turns it into
 * files that the tests read back. The catalogue with its fixed sections is made first, then the
 * splits are handled in table order, and the first failure ends the run with the earlier output
 * left in place. Row lengths count 16-bit words, while field offsets count bytes.
 */
#include "construct/construct_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "fields/split_table.h"
#include "support/construct_fixture.h"

namespace kestrin {
namespace {

using testing::Bytes;
using testing::ConstructFolder;
using testing::FileExists;
using testing::Put;
using testing::ReadFile;
using testing::RowBytes;
using testing::WriteFile;

namespace fs = std::filesystem;

// The string list of the worked examples: lines 100 to 106 carry names,
// every other line is empty.
void FillExampleStrings(LineList* strings) {
  for (int i = 0; i < 100; ++i) strings->Add("");
  for (const char* name : {"XY20 ", "L4", "abc", " abcd ", "abcdefghij", "Alpha", "Beta"}) strings->Add(name);
}

// Each Put is a byte offset, a size in bytes and a value. The words at 4, 6 and 8 are indices into
// the string list, here XY20, L4 and abc, which end the engine lines.
const std::vector<Put> kEngineNames = {{2, 2, 0x0007}, {4, 2, 100}, {6, 2, 101}, {8, 2, 102}, {10, 2, 5}};

// Takes the row's own fields by value and adds the shared ones, whose offsets 2 to 11 must not
// overlap those passed in.
std::vector<Put> Engine(std::vector<Put> puts) {
  puts.insert(puts.end(), kEngineNames.begin(), kEngineNames.end());
  return puts;
}

// One row of one split and the exact text line it must give. Since row_length counts words, 36
// means 72 bytes, just enough for the car price field of 4 bytes at offset 68.
struct Example {
  const char* what;
  int split;
  int32_t row_length;
  int row;  // rows before it are zero
  std::vector<Put> fields;
  const char* line;
};

TEST(ConstructRunTest, ReproducesTheWorkedExampleLines) {
  // The same twelve bytes are given to splits 8 to 12, so the differing lines below show which of
  // the bytes 8 to 11 each split prints.
  const std::vector<Put> tuning = {{0, 2, 0x0004}, {2, 2, 0}, {4, 4, 250000}, {8, 1, 1}, {9, 1, 2}, {10, 1, 3}, {11, 1, 4}};
  // The value column shows thousandths, right-aligned to 7 characters after a blank: 1234 gives
  // 1.234 and -5 gives -0.005, while 12345678 gives 12345.678 and widens the line. In the engine
  // rows 280ps becomes 276hp (280 * 0.986 = 276.08), 680 becomes 6800rpm and 355 becomes 35.5kgm.
  // The word 0x428E prints as 2x 654cc, 654 being 0x28E. Index 9999 lies past the list and leaves
  // its name column blank.
  const Example examples[] = {
      {"value column", 1, 6, 0, {{0, 2, 0x0123}, {2, 2, 0x4567}, {4, 4, 1234}}, "0000 0123 4567   1.234"},
      {"negative value", 1, 6, 0, {{4, 4, -5}}, "0000 0000 0000  -0.005"},
      {"wide value", 1, 6, 0, {{4, 4, 12345678}}, "0000 0000 0000 12345.678"},
      {"car base", 31, 36, 0,
       {{0, 2, 0x0005}, {2, 2, 0x0102}, {68, 4, 1500000}, {58, 2, 3}, {60, 2, 105}, {62, 2, 106}},
       " 0005 0102 1500000 tuner 03 [R]Alpha Beta"},
      {"engine row 2", 7, 28, 2,
       Engine({{0, 2, 0x1234}, {44, 2, 1998}, {46, 2, 280}, {48, 2, 680}, {50, 2, 355}, {52, 2, 103}, {54, 1, 30}}),
       "0002 1234 0007  ofs36: 30% Pwr 280ps  276hp/ 6800rpm, Trq 35.5kgm/    abcd        1998cc XY20   L4     abc      "},
      {"engine row 3", 7, 28, 3, Engine({{0, 2, 0x1235}, {44, 2, 0x428E}, {52, 2, 104}}),
       "0003 1235 0007  ofs36:  0% Pwr   0ps    0hp/          Trq  0.0kgm/ abcdefghij 2x 654cc XY20   L4     abc      "},
      {"engine row 4", 7, 28, 4,
       Engine({{0, 2, 0x1236}, {46, 2, 10000}, {48, 2, 1000}, {50, 2, 1234}, {52, 2, 9999}, {54, 1, 100}}),
       "0004 1236 0007  ofs36:100% Pwr10000ps 9860hp/10000rpm, Trq 123.4kgm/                       XY20   L4     abc      "},
      {"port polishing", 8, 6, 4, tuning, "0004 0004 0000 250.000  ofs8: 1  ofs9: 2"},
      {"engine balancing", 9, 6, 4, tuning, "0004 0004 0000 250.000  ofs0B: 4"},
      {"displacement increase", 10, 6, 4, tuning, "0004 0004 0000 250.000  ofs9: 2"},
      {"ROM", 11, 6, 4, tuning, "0004 0004 0000 250.000  ofs9: 2"},
      {"NA tune", 12, 6, 4, tuning, "0004 0004 0000 250.000 stage 1  ofs9: 2  ofs0A: 3  ofs0B:04"},
      {"turbine kit", 13, 10, 3,
       {{0, 2, 0x0003}, {4, 4, 98000}, {8, 1, 2}, {9, 1, 0x1F}, {18, 1, 120}, {19, 1, 85}},
       "0003 0003 0000  98.000 stage 2  ofs9:1F  ofs18:120%  ofs19: 85%"},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.what);
    ConstructFolder folder;
    FillExampleStrings(&folder.strings);
    folder.lengths[example.split] = example.row_length;
    const size_t words = static_cast<size_t>(example.row_length);
    // Zero rows go in front so that the example gets the wanted row number, which begins the lines
    // of the splits other than 31.
    for (int r = 0; r < example.row; ++r) folder.AddRow(example.split, RowBytes(words, {}));
    folder.AddRow(example.split, RowBytes(words, example.fields));
    Status status = folder.Run();
    ASSERT_TRUE(status.ok()) << status.message();
    std::vector<std::string> lines = folder.Lines(example.split);
    // Zero rows are written too, so there is one line for each of them plus the example's own.
    ASSERT_EQ(lines.size(), static_cast<size_t>(example.row + 1));
    EXPECT_EQ(lines.back(), example.line);
  }
}

// The catalogue's entries of one section, "key=value" in file order.
std::vector<std::string> SectionEntries(const std::string& ini, const std::string& section) {
  bool well_formed = false;
  std::vector<std::string> entries;
  bool inside = false;
  for (const std::string& line : testing::SplitLines(ini, &well_formed)) {
    if (!line.empty() && line[0] == '[') {
      // Compares with the exact spelling, so a section stored in another case would come back
      // empty here. Every header line switches the state, which ends the wanted section at the
      // next header.
      inside = line == "[" + section + "]";
    } else if (inside) {
      entries.push_back(line);
    }
  }
  EXPECT_TRUE(well_formed);
  return entries;
}

std::vector<std::string> SectionNames(const std::string& ini) {
  bool well_formed = false;
  std::vector<std::string> names;
  for (const std::string& line : testing::SplitLines(ini, &well_formed)) {
    EXPECT_FALSE(line.empty()) << "no blank lines";
    // Cuts off both brackets: a header of n characters holds a name of n - 2.
    if (!line.empty() && line[0] == '[') names.push_back(line.substr(1, line.size() - 2));
  }
  return names;
}

// The sections present whatever the splits contain. name7 and name31 are not among them: they are
// added behind these only when rows of splits 7 and 31 are handled.
const std::vector<std::string> kFixedSections = {
    "name1",  "name2",  "name5",  "name8",  "name9",  "name10", "name11", "name12", "name13", "name15", "name16",
    "name17", "name18", "name19", "name20", "name21", "name22", "name23", "name24", "name28", "name29"};

// Names are stored in the catalogue trimmed, as 100=XY20 from the list line with a trailing blank,
// but the text lines print them untrimmed. An index past the end of the list still gets an entry,
// with an empty value.
TEST(ConstructRunTest, EngineAndCarNamesEnterTheCatalogueOncePerIndex) {
  ConstructFolder folder;
  FillExampleStrings(&folder.strings);
  folder.lengths[7] = 28;
  folder.lengths[31] = 36;
  // Engine rows: the same indices again, and one index in two columns.
  folder.AddRow(7, RowBytes(28, {{4, 2, 102}, {6, 2, 100}, {8, 2, 102}}));
  // Of this row only 101 is new. The first row has already entered 102 and 100, in that order,
  // which gives 102, 100, 101 in the file.
  folder.AddRow(7, RowBytes(28, {{4, 2, 100}, {6, 2, 101}, {8, 2, 102}}));
  // Car rows: a name with blanks around it, the same index in both fields,
  // and an index past the end of the list.
  folder.AddRow(31, RowBytes(36, {{60, 2, 103}, {62, 2, 103}}));
  folder.AddRow(31, RowBytes(36, {{0, 1, 0xF8}, {60, 2, 9999}, {62, 2, 105}}));
  // 105 is known from the second field of the row before, so only 65535 is added.
  folder.AddRow(31, RowBytes(36, {{60, 2, 105}, {62, 2, 65535}}));
  Status status = folder.Run();
  ASSERT_TRUE(status.ok()) << status.message();

  const std::string ini = ReadFile(folder.CataloguePath());
  std::vector<std::string> order = kFixedSections;
  order.push_back("name7");
  order.push_back("name31");
  EXPECT_EQ(SectionNames(ini), order);
  EXPECT_EQ(SectionEntries(ini, "name7"), (std::vector<std::string>{"102=abc", "100=XY20", "101=L4"}));
  EXPECT_EQ(SectionEntries(ini, "name31"), (std::vector<std::string>{"103=abcd", "9999=", "105=Alpha", "65535="}));
  EXPECT_EQ(SectionEntries(ini, "name23"), SectionEntries(ini, "name24"));
  EXPECT_EQ(SectionEntries(ini, "name28"),
            (std::vector<std::string>{"0=Normal ASC", "1=Active Stability Controller", "2=Active Stability Controller"}));

  // The last 24 characters are a blank and the three names padded to 7, 7 and 9. Index 102 fills
  // the first and third column, though it has one catalogue entry.
  EXPECT_EQ(folder.Lines(7)[0].substr(folder.Lines(7)[0].size() - 24), " abc    XY20   abc      ");
  const std::vector<std::string> cars = folder.Lines(31);
  ASSERT_EQ(cars.size(), 3u);
  EXPECT_EQ(cars[0], " 0000 0000       0 tuner 00     abcd   abcd ");  // untrimmed, twice
  EXPECT_EQ(cars[1], " 00F8 0000       0 tuner 00     Alpha");         // bits 3-7 only; empty first name
  EXPECT_EQ(cars[2], " 0000 0000       0 tuner 00    Alpha ");         // empty second name: just the blank
}

TEST(ConstructRunTest, ASecondRunStartsFromAnEmptyCatalogue) {
  ConstructFolder folder;
  FillExampleStrings(&folder.strings);
  folder.lengths[31] = 36;
  folder.AddRow(31, RowBytes(36, {{60, 2, 105}, {62, 2, 106}}));
  ASSERT_TRUE(folder.Run().ok());
  // Makes sure the first run did write the section; otherwise its absence after the second run
  // would prove nothing.
  ASSERT_NE(ReadFile(folder.CataloguePath()).find("[name31]"), std::string::npos);

  folder.splits[31].clear();  // a car split without rows adds no name31
  ASSERT_TRUE(folder.Run().ok());
  const std::string ini = ReadFile(folder.CataloguePath());
  EXPECT_EQ(SectionNames(ini), kFixedSections);
  EXPECT_EQ(ini.find("Alpha"), std::string::npos);
  // The text file is emptied as well, not left with the row of the first run.
  EXPECT_EQ(ReadFile(folder.TextPath(31)), "");
}

// Checks the record layout: 16 bytes per row, read as eight little-endian words. Word 0 is the row
// number, words 1 and 2 copy the row's first two words, words 3 to 6 depend on the split, and word
// 7 is 0xFFFF.
TEST(ConstructRunTest, WritesEveryFileOfEverySplit) {
  ConstructFolder folder;
  FillExampleStrings(&folder.strings);
  // Every split gets three rows of distinct bytes, each at a length that
  // holds every field its columns read.
  for (size_t i = 0; i < kSplitCount; ++i) {
    const int n = kSplitTable[i].number;
    folder.lengths[n] = 40;
    for (int r = 0; r < 3; ++r) {
      Bytes row(80);
      // Neighbouring bytes and rows differ, so a field read from a wrong offset shows up. Row 0 of
      // split 4, for example, has 4 + 5 = 9 at byte 5.
      for (size_t b = 0; b < row.size(); ++b) row[b] = static_cast<uint8_t>(n + r * 7 + b);
      folder.AddRow(n, row);
    }
  }
  // A row of split 7 and 31 looks up names in the list.
  Status status = folder.Run("05.d");  // any picked file: only its folder counts
  ASSERT_TRUE(status.ok()) << status.message();

  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    SCOPED_TRACE(split.number);
    std::vector<std::string> lines = folder.Lines(split.number);
    ASSERT_EQ(lines.size(), 3u);
    const std::string records = ReadFile(folder.RecordPath(split.number));
    ASSERT_EQ(records.size(), 3u * 16);
    for (int r = 0; r < 3; ++r) {
      const Bytes& bytes = folder.splits[split.number];
      const size_t at = static_cast<size_t>(r) * 80;
      // The shift binds tighter than the or, so this is low byte plus high byte times 256. Rows
      // are 80 bytes apart because the length set above is 40 words.
      auto word = [&](size_t off) { return std::to_string(bytes[at + off] | bytes[at + off + 1] << 8); };
      auto record = [&](size_t field) {
        // Field 2 of row 1, for example, starts at 16 + 4 = 20. The casts below keep a negative
        // char from spreading its sign over the high byte.
        const size_t o = static_cast<size_t>(r) * 16 + 2 * field;
        return std::to_string(static_cast<uint8_t>(records[o]) | static_cast<uint8_t>(records[o + 1]) << 8);
      };
      EXPECT_EQ(record(0), std::to_string(r));
      EXPECT_EQ(record(1), word(0));
      EXPECT_EQ(record(2), word(2));
      EXPECT_EQ(record(7), "65535");
      // Split 31's lines have no row number; every other begins with it.
      EXPECT_EQ(lines[static_cast<size_t>(r)].substr(0, 5), split.number == 31 ? " " + lines[r].substr(1, 4)
                                                                                 : "000" + std::to_string(r) + " ");
    }
  }
  // The per-split record values of a few splits.
  auto values = [&](int n) {
    const std::string records = ReadFile(folder.RecordPath(n));
    std::vector<int> v;
    // Reads words 3 to 6 of row 0, which are bytes 6 to 13 of the file.
    for (size_t f = 3; f < 7; ++f) v.push_back(static_cast<uint8_t>(records[2 * f]) | static_cast<uint8_t>(records[2 * f + 1]) << 8);
    return v;
  };
  auto byte = [&](int n, size_t off) { return static_cast<int>(folder.splits[n][off]); };
  auto word = [&](int n, size_t off) { return byte(n, off) | byte(n, off + 1) << 8; };
  // A split without values of its own fills all four words with 0xFFFF; the splits below with
  // fewer than four values fill the rest the same way.
  EXPECT_EQ(values(14), (std::vector<int>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(values(17), (std::vector<int>{byte(17, 8), 0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(values(24), (std::vector<int>{byte(24, 4), 0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(values(4), (std::vector<int>{byte(4, 5), word(4, 14), 0xFFFF, 0xFFFF}));
  EXPECT_EQ(values(5), (std::vector<int>{byte(5, 11), word(5, 8), 0xFFFF, 0xFFFF}));
  // Byte fields are widened to a full word, so their high byte in the record is zero.
  EXPECT_EQ(values(6), (std::vector<int>{byte(6, 14), word(6, 8), word(6, 10), byte(6, 12)}));
  EXPECT_EQ(values(7), (std::vector<int>{word(7, 10), word(7, 4), word(7, 6), word(7, 8)}));
  EXPECT_EQ(values(31), (std::vector<int>{byte(31, 58), word(31, 60), word(31, 62), word(31, 6)}));

  const std::string ini = ReadFile(folder.CataloguePath());
  std::vector<std::string> order = kFixedSections;
  // These two follow the fixed sections in the order their splits are handled, 7 before 31.
  order.push_back("name7");
  order.push_back("name31");
  EXPECT_EQ(SectionNames(ini), order);
  // The split's bytes must be released by the end of the run, here and also after a failed one.
  EXPECT_TRUE(folder.split_data.empty());
}

// Progress comes after each split's files are written, in order, and stops
// with the split that stops the run.
TEST(ConstructRunTest, TellsItsProgressAfterEachSplit) {
  for (const bool stops : {false, true}) {
    SCOPED_TRACE(stops ? "split 19 missing" : "every split there");
    ConstructFolder folder;
    for (size_t i = 0; i < kSplitCount; ++i) folder.AddRow(kSplitTable[i].number, Bytes(12, 1));
    if (stops) folder.missing.insert(19);
    std::vector<Progress> told;
    folder.progress = [&told](const Progress& p) { told.push_back(p); };
    EXPECT_EQ(folder.Run().ok(), !stops);
    size_t expected = kSplitCount;
    // The distance from the start of the table is the number of splits before 19, which are the
    // ones finished when the missing file stops the run.
    if (stops) expected = static_cast<size_t>(FindSplit(19) - kSplitTable);
    ASSERT_EQ(told.size(), expected);
    for (size_t i = 0; i < told.size(); ++i) {
      // The count includes the split just finished, so it starts at 1 and reaches the total only
      // in a complete run.
      EXPECT_EQ(told[i].done, i + 1);
      EXPECT_EQ(told[i].total, kSplitCount);
      EXPECT_EQ(told[i].step, kSplitTable[i].text_file_name);
    }
  }
}

TEST(ConstructRunTest, SkippedSplitsAreNeverOpened) {
  ConstructFolder folder;
  // Folders under the skipped names fail to open as files if anyone tries.
  for (int n : {3, 25, 26, 27, 30, 32}) fs::create_directory(folder.in() + testing::PieceName(n));
  Status status = folder.Run();
  ASSERT_TRUE(status.ok()) << status.message();
  for (int n : {3, 25, 26, 27, 30, 32}) EXPECT_FALSE(FileExists(folder.RecordPath(n))) << n;
  // Split 29 comes after some of the skipped numbers, so its file shows that the run went on past
  // them.
  EXPECT_TRUE(FileExists(folder.RecordPath(29)));
}

// The number of rows is the size divided by twice the row length, rounded down: 35 bytes at 6
// words per row give 35 / 12 = 2. A length of zero or below gives no rows instead of a division by
// zero or a negative count.
TEST(ConstructRunTest, RowCountsFollowTheRowLength) {
  struct Case {
    const char* what;
    int32_t row_length;
    size_t size;
    size_t rows;
  };
  const Case cases[] = {
      {"empty split", 6, 0, 0},
      {"shorter than one row", 6, 11, 0},
      {"odd tail ignored", 6, 12 * 2 + 11, 2},
      {"row longer than the file", 1000, 100, 0},
      {"row length 0", 0, 100, 0},
      {"negative row length", -3, 100, 0},
      {"one word per row", 1, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConstructFolder folder;
    folder.lengths[2] = c.row_length;
    folder.splits[2] = Bytes(c.size, 0x11);
    ASSERT_TRUE(folder.Run().ok());
    // Even without rows the run succeeds, and the two files are made and left empty.
    EXPECT_EQ(folder.Lines(2).size(), c.rows);
    EXPECT_EQ(ReadFile(folder.RecordPath(2)).size(), 16 * c.rows);
  }
}

TEST(ConstructRunTest, FieldsPastTheDataReadAsZero) {
  ConstructFolder folder;
  // A row is 4 bytes here, so the 8 bytes of data give two rows. Row 0 takes its value from E8 03
  // 00 00, which is 1000 and prints as 1.000. Row 1 starts at byte 4 and would need bytes 8 to 11,
  // which aren't there.
  folder.lengths[1] = 2;  // the value column reads bytes 4 to 7: the next row, then past the data
  folder.splits[1] = {0x01, 0x00, 0x02, 0x00, 0xE8, 0x03, 0x00, 0x00};
  ASSERT_TRUE(folder.Run().ok());
  EXPECT_EQ(folder.Lines(1), (std::vector<std::string>{"0000 0001 0002   1.000", "0001 03E8 0000   0.000"}));
  // Byte 8 of row 1 lies past the data as well.
  const std::string records = ReadFile(folder.RecordPath(1));
  // Row 1's record starts at 16 and its word 3 at 16 + 6. The length is passed to the string
  // because a literal alone would end at its first zero byte.
  EXPECT_EQ(records.substr(16 + 6, 2), std::string("\0\0", 2));
}

TEST(ConstructRunTest, RowNumbersAboveFFFFKeepTheirLowBitsInTheRecord) {
  ConstructFolder folder;
  folder.lengths[1] = 1;
  // One word per row gives 0x10002 rows, numbered 0 to 0x10001, so the last two no longer fit in
  // 16 bits.
  folder.splits[1] = Bytes(2 * 0x10002, 0);
  ASSERT_TRUE(folder.Run().ok());
  std::vector<std::string> lines = folder.Lines(1);
  ASSERT_EQ(lines.size(), 0x10002u);
  EXPECT_EQ(lines[0xFFFF], "FFFF 0000 0000   0.000");
  // The text column holds at least four hex digits and grows to five, while the record keeps only
  // 0x10001 & 0xFFFF = 1.
  EXPECT_EQ(lines[0x10001], "10001 0000 0000   0.000");
  const std::string records = ReadFile(folder.RecordPath(1));
  EXPECT_EQ(records.substr(0x10001 * 16, 2), std::string("\x01\x00", 2));
}

TEST(ConstructRunTest, AMissingSplitStopsTheRunThere) {
  ConstructFolder folder;
  FillExampleStrings(&folder.strings);
  folder.lengths[7] = 28;
  folder.AddRow(7, RowBytes(28, {{4, 2, 100}}));
  folder.splits[13] = Bytes(24, 0);
  folder.missing.insert(14);
  // Files of an earlier run behind the stop stay as they are.
  WriteFile(folder.TextPath(15), std::string("earlier\r\n"));
  WriteFile(folder.TextPath(31), std::string("earlier\r\n"));

  Status status = folder.Run();
  EXPECT_EQ(status.kind(), Status::Kind::kMessage);
  EXPECT_EQ(status.message(), folder.Source(14) + " - File Open Error");
  EXPECT_EQ(folder.Lines(13).size(), 2u);  // the splits before are complete
  // The source is opened before the split's output files are made, so a missing source leaves
  // neither of them behind.
  EXPECT_FALSE(FileExists(folder.TextPath(14)));
  EXPECT_FALSE(FileExists(folder.RecordPath(14)));
  EXPECT_EQ(ReadFile(folder.TextPath(15)), "earlier\r\n");
  EXPECT_EQ(ReadFile(folder.TextPath(31)), "earlier\r\n");
  const std::string ini = ReadFile(folder.CataloguePath());
  std::vector<std::string> order = kFixedSections;
  // Split 7 was handled before the stop and split 31 was not, so only name7 joins the fixed
  // sections.
  order.push_back("name7");
  EXPECT_EQ(SectionNames(ini), order);
  EXPECT_TRUE(folder.split_data.empty());
}

TEST(ConstructRunTest, AMissingFirstSplitLeavesTheFixedSections) {
  ConstructFolder folder;
  folder.missing.insert(1);
  EXPECT_EQ(folder.Run().message(), folder.Source(1) + " - File Open Error");
  // The fixed sections are written before the first split is opened and reach the file although
  // the run fails.
  EXPECT_EQ(SectionNames(ReadFile(folder.CataloguePath())), kFixedSections);
}

TEST(ConstructRunTest, ARowLengthThatIsNoIntegerStopsTheRun) {
  ConstructFolder folder;
  folder.bad_lengths[9] = "x9";
  Status status = folder.Run();
  EXPECT_EQ(status.kind(), Status::Kind::kException);
  EXPECT_EQ(status.message(), "'x9' is not a valid integer value");
  EXPECT_TRUE(FileExists(folder.TextPath(8)));
  // The length is checked before the outputs of split 9 are made, while those of split 8 are
  // already there.
  EXPECT_FALSE(FileExists(folder.TextPath(9)));
}

// A link at path to the device that refuses every write; false where the
// system has no such device or no such links.
bool LinkToFullDevice(const std::string& path) {
  // With an error_code these filesystem calls report failure through the return value instead of
  // throwing, so the caller can skip the case.
  std::error_code ec;
  if (!fs::exists("/dev/full", ec)) return false;
  fs::create_symlink("/dev/full", path, ec);
  return !ec;
}

// Each output that can't be made or written stops the run with a message
// naming that very file.
TEST(ConstructRunTest, OutputFailuresNameTheFileConcerned) {
  // A folder in the file's place makes creation fail; the full device lets the file open and
  // refuses the data afterwards. The two give different message endings.
  enum class Make { kFolder, kFull };
  struct Case {
    const char* what;
    // A pointer to the member function that builds the path, so that one loop covers both the text
    // and the record file.
    std::string (ConstructFolder::*path)(int) const;
    Make make;
    const char* ending;
  };
  const Case cases[] = {
      {"text file is a folder", &ConstructFolder::TextPath, Make::kFolder, " - File Creation Error"},
      {"record file is a folder", &ConstructFolder::RecordPath, Make::kFolder, " - File Creation Error"},
      {"text file refuses writes", &ConstructFolder::TextPath, Make::kFull, " - Result Write Error"},
      {"record file refuses writes", &ConstructFolder::RecordPath, Make::kFull, " - Result Write Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConstructFolder folder;
    // Three rows, so there is data to be refused; an empty output would give the device nothing to
    // reject.
    folder.splits[12] = Bytes(12 * 3, 0);
    folder.splits[13] = Bytes(12, 0);
    // The inner parentheses are required, because a call binds tighter than the member pointer
    // operator.
    const std::string target = (folder.*c.path)(12);
    if (c.make == Make::kFolder) {
      fs::create_directory(target);
    } else if (!LinkToFullDevice(target)) {
      // Drops only this case, so the folder cases still count on a system without the device.
      continue;
    }
    Status status = folder.Run();
    EXPECT_EQ(status.kind(), Status::Kind::kMessage);
    EXPECT_EQ(status.message(), target + c.ending);
    // Split 11 was given no data: its text file is empty, but both files exist, as it was finished
    // before the stop. Split 13 has a row and still gets no file, which shows that nothing ran
    // after the failure.
    EXPECT_EQ(folder.Lines(11).size(), 0u);
    EXPECT_TRUE(FileExists(folder.RecordPath(11)));
    EXPECT_FALSE(FileExists(folder.TextPath(13)));
  }
}

// A failed creation gives kMessage. A refused write gives kException with the catalogue's own
// text, not the Result Write Error used for text and record files.
TEST(ConstructRunTest, ACatalogueThatCantBeMadeStopsBeforeAnySplit) {
  {
    ConstructFolder folder;
    fs::create_directory(folder.CataloguePath());
    Status status = folder.Run();
    EXPECT_EQ(status.kind(), Status::Kind::kMessage);
    EXPECT_EQ(status.message(), folder.CataloguePath() + " - File Creation Error");
    EXPECT_FALSE(FileExists(folder.TextPath(1)));
  }
  {
    ConstructFolder folder;
    if (!LinkToFullDevice(folder.CataloguePath())) return;
    Status status = folder.Run();
    EXPECT_EQ(status.kind(), Status::Kind::kException);
    EXPECT_EQ(status.message(), "Unable to write to " + folder.CataloguePath());
    // The refusal has to surface before split 1 begins, so the fixed sections must be handed on to
    // the file by then and not stay in the buffer.
    EXPECT_FALSE(FileExists(folder.TextPath(1)));
  }
}

}  // namespace
}  // namespace kestrin
