// Rows read in chunks show what the whole split holds: every field of every
// table (its line text and its value text) and the row's record are the
// same through a chunk's bytes as through the whole split, also for rows
// shorter than their fields, whose fields read the rows behind them across
// the chunk's end. A shrunken split makes the chunk's read fail.
#include "fields/split_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text/field_text.h"
#include "fields/part_record.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/line_list.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::Bytes;
using testing::RandomBytes;
using testing::TempDir;

// Everything the run reads of row r, as texts.
std::string RowTexts(const SplitInfo& split, const std::vector<const Field*>& fields, const RowView& view) {
  std::string texts;
  for (const Field* field : fields) {
    if (field->format != nullptr) AppendLineText(*field, view, &texts);
    texts += '|';
    texts += ValueText(*field, view);
    texts += '|';
  }
  const auto record = PartRecord::ForRow(view.number, view.row, split.record_values).Encode();
  texts.append(record.begin(), record.end());
  return texts;
}

TEST(SplitRowsTest, ChunksShowEveryFieldAsTheWholeSplitDoes) {
  TempDir dir;
  LineList names;
  for (const char* name : {"First", "  Second  ", "Third"}) names.Add(name);
  // One word per row: every field past the first reads rows behind its own,
  // so the rows at a chunk's end read into the next chunk's rows. A row
  // length that holds the fields, and a tail that is no whole row.
  for (const int32_t row_words : {1, 3, 64}) {
    for (size_t s = 0; s < kSplitCount; ++s) {
      const SplitInfo& split = kSplitTable[s];
      const std::vector<const Field*> fields = TableFields(split);
      const size_t rows = SplitRows::kChunkRows + 300;
      Bytes data = RandomBytes(rows * 2 * static_cast<size_t>(row_words) + 5, 31u * static_cast<uint32_t>(s) + 7u);
      for (size_t i = 1; i < data.size(); i += 2) data[i] &= 0x01;  // word indices near the list
      const std::string path = dir / "split.d";
      testing::WriteFile(path, data);

      InputFile file;
      ASSERT_EQ(file.Open(path), ReadResult::kOk);
      const SplitRows split_rows(file.size(), row_words, RowReach(split));
      ASSERT_EQ(split_rows.chunks(), 2u);
      const ByteReader whole(data.data(), data.size());
      ChunkBytes bytes;
      for (size_t chunk = 0; chunk < split_rows.chunks(); ++chunk) {
        ASSERT_TRUE(split_rows.ReadChunk(chunk, &file, &bytes));
        for (uint64_t r = split_rows.ChunkStart(chunk); r < split_rows.ChunkEnd(chunk); ++r) {
          RowView in_chunk;
          in_chunk.row = split_rows.Row(r, bytes);
          in_chunk.number = r;
          in_chunk.strings = &names;
          RowView in_whole = in_chunk;
          in_whole.row = whole.From(split_rows.Start(r));
          ASSERT_EQ(RowTexts(split, fields, in_chunk), RowTexts(split, fields, in_whole))
              << "split " << split.number << ", " << row_words << " words per row, row " << r;
        }
      }
    }
  }
}

TEST(SplitRowsTest, ReadingAChunkOfAShrunkenSplitFails) {
  TempDir dir;
  const std::string path = dir / "split.d";
  testing::WriteFile(path, RandomBytes(4 * SplitRows::kChunkRows * 2, 5));
  InputFile file;
  ASSERT_EQ(file.Open(path), ReadResult::kOk);
  const SplitRows split_rows(file.size(), 2, 8);
  ChunkBytes bytes;
  ASSERT_TRUE(split_rows.ReadChunk(0, &file, &bytes));
  std::filesystem::resize_file(path, 100);
  EXPECT_FALSE(split_rows.ReadChunk(1, &file, &bytes));
  EXPECT_FALSE(bytes.read);
  // A missing file does not open.
  EXPECT_EQ(file.Open(dir / "missing.d"), ReadResult::kOpenFailed);
}

}  // namespace
}  // namespace kestrin
