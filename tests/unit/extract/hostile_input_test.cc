// Hostile versions of the sample data set: cut short at many lengths, and
// with table entries, counts, lengths and end offsets set to extreme values.
// Every run either succeeds or stops with a message that names the source;
// the pieces written before a stop are complete. None may crash, hang or
// read outside the data (the sanitizer build checks that last part).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "construct/construct_run.h"
#include "fields/split_table.h"
#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "platform/byte_reader.h"
#include "settings/settings.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

#ifdef KESTRIN_SAMPLE_DIR
const char kSampleDir[] = KESTRIN_SAMPLE_DIR;
#else
const char kSampleDir[] = "";
#endif

Bytes ReadBytes(const std::string& path) {
  const std::string text = ReadFile(path);
  return Bytes(text.begin(), text.end());
}

void SetU16(Bytes* b, size_t at, uint16_t v) {
  (*b)[at] = static_cast<uint8_t>(v & 0xFF);
  (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}

void SetU32(Bytes* b, size_t at, uint32_t v) {
  SetU16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  SetU16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

struct TableEntry {
  size_t offset;
  size_t length;
};

// The table of a well-formed container, read without the code under test.
std::vector<TableEntry> Table(const Bytes& file) {
  const ByteReader r(file.data(), file.size());
  std::vector<TableEntry> table;
  for (int i = 1; i <= r.I16(6) / 2; ++i) table.push_back({r.U32(8 * i), r.U32(8 * i + 4)});
  return table;
}

// Lengths to cut a container at: everything through the table, and around
// the start and the end of every piece, plus an even spread in between.
std::set<size_t> CutPoints(const Bytes& file) {
  const std::vector<TableEntry> table = Table(file);
  std::set<size_t> cuts;
  for (size_t n = 0; n <= 8 + 8 * table.size() + 8 && n <= file.size(); ++n) cuts.insert(n);
  for (const TableEntry& e : table) {
    for (size_t edge : {e.offset, e.offset + e.length}) {
      for (size_t n = edge >= 3 ? edge - 3 : 0; n <= edge + 3 && n <= file.size(); ++n) cuts.insert(n);
    }
  }
  for (size_t n = 0; n <= file.size(); n += 61) cuts.insert(n);
  cuts.insert(file.size());
  return cuts;
}

class HostileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(std::string(kSampleDir) + "gtmode_data.dat")) GTEST_SKIP() << "no sample data set";
    container = ReadBytes(std::string(kSampleDir) + "gtmode_data.dat");
    dev = ReadBytes(std::string(kSampleDir) + "gtmode_data_dev.dat");
    database = ReadBytes(std::string(kSampleDir) + "jpn_unistrdb.dat");
    ASSERT_TRUE(LoadSettings(std::string(kSampleDir) + "Kestrin.ini", &settings).ok());
    FreshOut();
  }

  void FreshOut() {
    fs::remove_all(out);
    fs::create_directories(out);
  }

  // A run either succeeded or stopped with a message about the source.
  void ExpectCleanEnd(const Status& status, const std::string& what) {
    if (status.ok()) return;
    EXPECT_EQ(status.kind(), Status::Kind::kMessage) << what;
    EXPECT_EQ(status.message().rfind(source + " - ", 0), 0u) << what << ": " << status.message();
  }

  // Pieces 1 .. count of the original container are in the output folder
  // unchanged.
  void ExpectPiecesComplete(const Bytes& original, size_t count, const std::string& what) {
    const std::vector<TableEntry> table = Table(original);
    for (size_t i = 1; i <= count && i <= table.size(); ++i) {
      const std::string name = testing::PieceName(static_cast<int>(i));
      const TableEntry& e = table[i - 1];
      EXPECT_EQ(ReadFile(out + name), std::string(original.begin() + static_cast<std::ptrdiff_t>(e.offset),
                                                   original.begin() + static_cast<std::ptrdiff_t>(e.offset + e.length)))
          << what << ": piece " << i;
    }
  }

  Status Split(const Bytes& file) {
    WriteFile(source, file);
    return SplitContainer(source, out, settings.RowLengths(), &data);
  }
  Status DevTexts(const Bytes& file) {
    WriteFile(source, file);
    return ExtractDevTexts(source, out, &data);
  }
  Status Strings(const Bytes& file, LineList* lines) {
    WriteFile(source, file);
    std::string list_path;
    return ExtractStringDatabase(source, out, &data, &list_path, lines);
  }

  TempDir dir;
  std::string source = dir / "source.dat";
  std::string out = dir / "out/";
  Bytes container, dev, database;
  Settings settings;
  ByteBuffer data;
};

TEST_F(HostileInputTest, ContainersCutShort) {
  for (const Bytes* whole : {&container, &dev}) {
    const bool is_dev = whole == &dev;
    const std::vector<TableEntry> table = Table(*whole);
    for (size_t size : CutPoints(*whole)) {
      const std::string what = (is_dev ? "dev texts cut at " : "split cut at ") + std::to_string(size);
      const Bytes cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(size));
      FreshOut();
      const Status status = is_dev ? DevTexts(cut) : Split(cut);
      ExpectCleanEnd(status, what);
      if (size == whole->size()) {
        EXPECT_TRUE(status.ok()) << what;
      }
      // Every piece whose entry and bytes lie inside the cut came out whole.
      size_t inside = 0;
      while (inside < table.size() && 16 + 8 * inside <= size &&
             table[inside].offset + table[inside].length <= size) {
        ++inside;
      }
      if (!is_dev) ExpectPiecesComplete(*whole, inside, what);
    }
  }
}

TEST_F(HostileInputTest, StringDatabaseCutAtEveryLength) {
  for (size_t size = 0; size <= database.size(); ++size) {
    LineList lines;
    const Status status = Strings(Bytes(database.begin(), database.begin() + static_cast<std::ptrdiff_t>(size)), &lines);
    ExpectCleanEnd(status, "strings cut at " + std::to_string(size));
  }
}

TEST_F(HostileInputTest, ExtremeCountsAndTableEntries) {
  struct Variant {
    const char* what;
    uint32_t offset;  // kKeep leaves the entry's own value
    uint32_t length;
  };
  constexpr uint32_t kKeep = 0x12345678;
  const Variant variants[] = {
      {"offset + length past 2^32", 0xFFFFFFF0u, 0x20},
      {"offset at 2^32 - 1", 0xFFFFFFFFu, 1},
      {"offset at the end, length 1", 0xFFFFFFFEu, 1},  // replaced by the file size below
      {"length 2^32 - 1", kKeep, 0xFFFFFFFFu},
      {"length 2^31", kKeep, 0x80000000u},
      {"offset and length 2^31", 0x80000000u, 0x80000000u},
  };
  for (const Bytes* whole : {&container, &dev}) {
    const bool is_dev = whole == &dev;
    // The piece count at byte 6.
    for (int16_t count : {int16_t{INT16_MIN}, int16_t{-2}, int16_t{-1}, int16_t{1}, int16_t{3}, int16_t{INT16_MAX}}) {
      Bytes file = *whole;
      SetU16(&file, 6, static_cast<uint16_t>(count));
      FreshOut();
      const std::string what = std::string(is_dev ? "dev" : "split") + " count field " + std::to_string(count);
      ExpectCleanEnd(is_dev ? DevTexts(file) : Split(file), what);
    }
    // Each table entry in turn.
    const std::vector<TableEntry> table = Table(*whole);
    for (size_t i = 1; i <= table.size(); ++i) {
      for (const Variant& v : variants) {
        Bytes file = *whole;
        uint32_t offset = v.offset == 0xFFFFFFFEu ? static_cast<uint32_t>(file.size()) : v.offset;
        if (v.offset != kKeep) SetU32(&file, 8 * i, offset);
        SetU32(&file, 8 * i + 4, v.length);
        FreshOut();
        const std::string what =
            std::string(is_dev ? "dev" : "split") + " piece " + std::to_string(i) + ": " + v.what;
        const Status status = is_dev ? DevTexts(file) : Split(file);
        EXPECT_FALSE(status.ok()) << what;
        if (!is_dev) ExpectPiecesComplete(*whole, i - 1, what);
        ExpectCleanEnd(status, what);
      }
    }
  }
}

TEST_F(HostileInputTest, ExtremeTextCountsAndLengths) {
  const std::vector<TableEntry> table = Table(dev);
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].length < 3) continue;
    const size_t p = table[i].offset;
    for (int16_t count : {int16_t{INT16_MIN}, int16_t{-1}, int16_t{INT16_MAX}}) {
      Bytes file = dev;
      SetU16(&file, p, static_cast<uint16_t>(count));
      FreshOut();
      ExpectCleanEnd(DevTexts(file), "piece " + std::to_string(i + 1) + " count " + std::to_string(count));
    }
    // The first record claims 255 bytes of text.
    Bytes file = dev;
    file[p + 2] = 255;
    FreshOut();
    ExpectCleanEnd(DevTexts(file), "piece " + std::to_string(i + 1) + " first text 255 bytes long");
  }
  // The last record of the last piece that has records claims more text
  // than the file holds.
  Bytes file = dev;
  const ByteReader r(file.data(), file.size());
  size_t with_records = table.size() - 1;
  while (with_records > 0 && r.I16(table[with_records].offset) <= 0) --with_records;
  const TableEntry& last = table[with_records];
  ASSERT_GT(last.offset + 300, file.size()) << "the record lies near the end of the file";
  size_t rec = last.offset + 2;
  for (int k = 0; k + 1 < r.I16(last.offset); ++k) rec += size_t{r.U8(rec)} + 2;
  ASSERT_LT(rec, file.size());
  file[rec] = 255;
  FreshOut();
  const Status status = DevTexts(file);
  EXPECT_FALSE(status.ok());
  ExpectCleanEnd(status, "last text past the end");
}

TEST_F(HostileInputTest, ExtremeStringCountsAndEndOffsets) {
  for (int32_t end : {INT32_MIN, -1, 0, 10, 11, static_cast<int32_t>(database.size()) - 1,
                      static_cast<int32_t>(database.size()), static_cast<int32_t>(database.size()) + 1, INT32_MAX}) {
    Bytes file = database;
    SetU32(&file, 0, static_cast<uint32_t>(end));
    LineList lines;
    const Status status = Strings(file, &lines);
    ExpectCleanEnd(status, "end offset " + std::to_string(end));
    if (end <= 12) {
      // Only the record at byte 10 is read.
      EXPECT_TRUE(status.ok()) << end;
      EXPECT_EQ(lines.count(), 1u) << end;
    }
  }
  // Every record's count in turn.
  const ByteReader r(database.data(), database.size());
  std::vector<size_t> records;
  for (size_t at = 10; at + 2 <= database.size() && static_cast<int64_t>(at) < r.I32(0);
       at += r.I16(at) < 0 ? 2 : 2 * static_cast<size_t>(r.I16(at)) + 4) {
    records.push_back(at);
  }
  ASSERT_GT(records.size(), 10u);
  for (size_t k = 0; k < records.size(); ++k) {
    for (int16_t count : {int16_t{INT16_MIN}, int16_t{-2}, int16_t{-1}, int16_t{INT16_MAX}}) {
      Bytes file = database;
      SetU16(&file, records[k], static_cast<uint16_t>(count));
      LineList lines;
      const Status status = Strings(file, &lines);
      const std::string what = "record " + std::to_string(k) + " count " + std::to_string(count);
      ExpectCleanEnd(status, what);
      // A count that moves nothing forward or runs past the data stops the run.
      if (count == INT16_MIN || count == -2 || count == INT16_MAX) {
        EXPECT_FALSE(status.ok()) << what;
      }
    }
  }
}

// The construct run over the sample's splits with row lengths of every size
// and sign, and with each split cut short: with every file present it always
// completes.
TEST_F(HostileInputTest, ConstructWithAnyRowLengthAndCutSplits) {
  const std::string splits = dir / "splits/";
  fs::create_directories(splits);
  ASSERT_TRUE(SplitContainer(std::string(kSampleDir) + "gtmode_data.dat", splits, settings.RowLengths(), &data).ok());
  LineList strings;
  {
    std::string list_path;
    ASSERT_TRUE(ExtractStringDatabase(std::string(kSampleDir) + "jpn_unistrdb.dat", out, &data, &list_path, &strings).ok());
  }
  ConstructJob job;
  job.base_split_path = splits + "31.d";
  job.out_folder = out;
  job.result_name_base = "R";
  job.strings = &strings;
  for (int32_t row_length : {INT32_MIN, -32768, -1, 0, 1, 2, 3, 32767, INT32_MAX}) {
    job.row_lengths = [row_length](int, int32_t* value) {
      *value = row_length;
      return Status::Ok();
    };
    FreshOut();
    const Status status = RunConstruct(job, &data);
    EXPECT_TRUE(status.ok()) << row_length << ": " << status.message();
    EXPECT_TRUE(data.empty());
  }
  // The engine and car splits, whose rows look names up, cut at every length
  // up to 64 bytes and then at every 97th.
  job.row_lengths = settings.RowLengths();
  for (int n : {7, 31}) {
    const std::string name = testing::PieceName(n);
    const Bytes whole = ReadBytes(splits + name);
    for (size_t size = 0; size <= whole.size(); size += size < 64 ? 1 : 97) {
      WriteFile(splits + name, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
      const Status status = RunConstruct(job, &data);
      EXPECT_TRUE(status.ok()) << name << " cut at " << size << ": " << status.message();
    }
    WriteFile(splits + name, whole);
  }
}

}  // namespace
}  // namespace kestrin
