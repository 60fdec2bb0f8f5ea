// The comparison of two versions: which rows and values it reports, checked
// against a plain reference that looks at every row and every field, on
// pieces with random edits; where differences lie past a row's own bytes;
// and how versions are found and refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "diff/byte_difference.h"
#include "diff/diff_run.h"
#include "diff/dump_rows.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::B;
using testing::Bytes;
using testing::Container;
using testing::TempDir;
using testing::WriteFile;

// (piece, row, what changed): a field's name or "wK" for dump word K; rows
// of one version only as "+"/"-", the bytes behind the last row as "tail".
using Entry = std::tuple<int, uint64_t, std::string>;

class Recorder : public DiffReport {
 public:
  Status Begin(const std::string&, const std::string&) override { return Status::Ok(); }
  Status BeginPiece(const PieceDiff& piece) override {
    pieces.push_back(piece.number);
    return Status::Ok();
  }
  Status Row(const PieceDiff& piece, const RowDiff& row) override {
    if (row.kind == RowKind::kRange) {
      for (uint64_t r = row.first; r <= row.last; ++r)
        entries.insert({piece.number, r, row.presence == Presence::kOnlyInOld ? "-" : "+"});
      return Status::Ok();
    }
    if (row.presence != Presence::kBoth && row.kind == RowKind::kRow) {
      entries.insert({piece.number, row.first, row.presence == Presence::kOnlyInOld ? "-" : "+"});
      return Status::Ok();
    }
    EXPECT_GT(row.change_count, 0u) << "a changed row without a change";
    for (size_t i = 0; i < row.change_count; ++i) {
      const Change& c = (*row.changes)[i];
      std::string what = c.field ? c.field->name : "w" + std::to_string(c.word);
      if (row.kind == RowKind::kTail) what = "tail " + what;
      EXPECT_TRUE(c.old_text != c.new_text || c.has_old != c.has_new) << what;
      entries.insert({piece.number, row.first, what});
      texts.push_back(what + " " + (c.has_old ? c.old_text : "-") + " " + (c.has_new ? c.new_text : "-"));
    }
    return Status::Ok();
  }
  Status EndPiece(const PieceDiff&, const DiffCounts&) override { return Status::Ok(); }
  Status String(const StringDiff&) override { return Status::Ok(); }
  Status Finish(const DiffSummary&) override { return Status::Ok(); }

  std::vector<int> pieces;
  std::set<Entry> entries;
  std::vector<std::string> texts;
};

// Settings of the tests: every piece at the same row length.
RowLengthLookup Lengths(int32_t words) {
  return [words](int, int32_t* row_length) {
    *row_length = words;
    return Status::Ok();
  };
}

// The reference for a category piece: every row present in both, every
// field of its table (row number and names aside) by its value text, and
// every byte of the row that no stored field holds, word by word.
std::set<Entry> ReferenceCategory(int number, const Bytes& a, const Bytes& b, int32_t words) {
  std::set<Entry> want;
  const SplitInfo* split = FindSplit(number);
  const uint64_t row_bytes = words > 0 ? 2 * static_cast<uint64_t>(words) : 0;
  const uint64_t rows_a = row_bytes ? a.size() / row_bytes : 0;
  const uint64_t rows_b = row_bytes ? b.size() / row_bytes : 0;
  std::vector<bool> held(row_bytes, false);
  for (const Field* f : TableFields(*split)) {
    if (IsDerived(*f)) continue;
    for (int i = 0; i < WidthBytes(f->width); ++i)
      if (static_cast<uint64_t>(f->offset + i) < row_bytes) held[static_cast<size_t>(f->offset + i)] = true;
  }
  for (uint64_t r = 0; r < std::min(rows_a, rows_b); ++r) {
    RowView va, vb;
    va.row = ByteReader(a.data(), a.size()).From(static_cast<size_t>(r * row_bytes));
    vb.row = ByteReader(b.data(), b.size()).From(static_cast<size_t>(r * row_bytes));
    for (const Field* f : TableFields(*split)) {
      if (f->shown == Shown::kRowNumber || f->shown == Shown::kName) continue;
      if (ValueText(*f, va) != ValueText(*f, vb)) want.insert({number, r, f->name});
    }
    for (uint64_t k = 0; 2 * k < row_bytes; ++k) {
      for (uint64_t at = 2 * k; at < 2 * k + 2; ++at) {
        if (!held[static_cast<size_t>(at)] && a[r * row_bytes + at] != b[r * row_bytes + at]) {
          want.insert({number, r, "w" + std::to_string(k)});
        }
      }
    }
  }
  for (uint64_t r = std::min(rows_a, rows_b); r < std::max(rows_a, rows_b); ++r)
    want.insert({number, r, rows_a > rows_b ? "-" : "+"});
  return want;
}

// The reference for any other piece: rows of its dump, word by word.
std::set<Entry> ReferenceDump(int number, const Bytes& a, const Bytes& b, int32_t words) {
  std::set<Entry> want;
  const uint64_t row_bytes = 2 * static_cast<uint64_t>(std::max(words, 1));
  const uint64_t rows_a = (a.size() + row_bytes - 1) / row_bytes;
  const uint64_t rows_b = (b.size() + row_bytes - 1) / row_bytes;
  for (uint64_t at = 0; at < std::max(a.size(), b.size()); ++at) {
    const uint64_t r = at / row_bytes;
    if (r >= std::min(rows_a, rows_b)) continue;
    const bool in_a = at < a.size(), in_b = at < b.size();
    if (in_a != in_b || (in_a && a[at] != b[at]))
      want.insert({number, r, "w" + std::to_string((at % row_bytes) / 2)});
  }
  for (uint64_t r = std::min(rows_a, rows_b); r < std::max(rows_a, rows_b); ++r)
    want.insert({number, r, rows_a > rows_b ? "-" : "+"});
  return want;
}

class DiffRunTest : public ::testing::Test {
 protected:
  // Compares containers of the given pieces; pieces are numbered from 1.
  Recorder Compare(const std::vector<Bytes>& old_pieces, const std::vector<Bytes>& new_pieces, int32_t words,
                   DiffSummary* summary = nullptr) {
    WriteFile(dir / "old.dat", Container(old_pieces));
    WriteFile(dir / "new.dat", Container(new_pieces));
    DiffJob job;
    job.old_path = dir / "old.dat";
    job.new_path = dir / "new.dat";
    job.row_lengths = Lengths(words);
    Recorder recorder;
    DiffSummary local;
    Status status = RunDiff(job, &recorder, summary ? summary : &local);
    EXPECT_TRUE(status.ok()) << status.message();
    return recorder;
  }

  TempDir dir;
};

// A small generator of our own, the same on every system.
struct Random {
  uint32_t state = 0x9E3779B9u;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

// Random pieces and random edits at row lengths shorter than the fields
// reach (a row's fields read the next rows), equal to it and longer; the
// pieces of all 31 numbers, categories and others. The comparison must
// report exactly what the reference finds.
TEST_F(DiffRunTest, ReportsExactlyTheRowsAndValuesThatDiffer) {
  Random rnd;
  for (int32_t words : {1, 3, 6, 28, 40}) {
    for (int edits : {1, 3, 40, 4000}) {
      std::vector<Bytes> a(31), b;
      for (Bytes& piece : a) {
        piece.resize(rnd.Below(900) + 100);
        for (uint8_t& byte : piece) byte = static_cast<uint8_t>(rnd.Below(4) ? 0 : rnd.Next());
      }
      b = a;
      for (int e = 0; e < edits; ++e) {
        Bytes& piece = b[rnd.Below(31)];
        piece[rnd.Below(static_cast<uint32_t>(piece.size()))] ^= static_cast<uint8_t>(1 + rnd.Below(255));
      }
      // Some pieces grow or shrink, by whole rows or by a few bytes.
      b[rnd.Below(31)].resize(b[rnd.Below(31)].size() + 7, 0x5A);
      Bytes& shrunk = b[rnd.Below(31)];
      shrunk.resize(shrunk.size() - std::min<size_t>(shrunk.size(), 2 * words * 3 + 1));

      std::set<Entry> want;
      for (int n = 1; n <= 31; ++n) {
        const Bytes& x = a[static_cast<size_t>(n - 1)];
        const Bytes& y = b[static_cast<size_t>(n - 1)];
        std::set<Entry> part = FindSplit(n) ? ReferenceCategory(n, x, y, words) : ReferenceDump(n, x, y, words);
        want.insert(part.begin(), part.end());
      }
      Recorder got = Compare(a, b, words);
      std::set<Entry> rows_only;  // the category tails are checked below
      for (const Entry& e : got.entries)
        if (std::get<2>(e).rfind("tail ", 0) != 0) rows_only.insert(e);
      EXPECT_EQ(rows_only, want) << words << " words per row, " << edits << " edits";
    }
  }
}

// A row's fields read past its own bytes when its row length is short: a
// change in row 1's bytes changes what row 0 shows too.
TEST_F(DiffRunTest, AChangeInTheReachOfAnEarlierRowsFieldsShowsThere) {
  // Suspension (19): fSR.1 is byte 31. At 4 words per row (8 bytes), byte
  // 31 of row 0 is byte 7 of row 3.
  Bytes a(64, 0), b(64, 0);
  b[31] = 20;
  std::vector<Bytes> old_pieces(19), new_pieces(19);
  old_pieces[18] = a;
  new_pieces[18] = b;
  Recorder got = Compare(old_pieces, new_pieces, 4);
  EXPECT_EQ(got.entries.count({19, 0, "fSR.1"}), 1u);
  EXPECT_EQ(got.entries.count({19, 3, "value"}), 1u) << "byte 7 of row 3 is part of its value";
  EXPECT_EQ(got.entries.count({19, 1, "fSR.1"}), 0u);
}

TEST_F(DiffRunTest, BytesBehindTheLastWholeRowAreComparedAsWords) {
  std::vector<Bytes> old_pieces(2), new_pieces(2);
  old_pieces[1] = B({1, 0, 2, 0, 3, 0, 4, 0, 0xAA, 0xBB, 0xCC});
  new_pieces[1] = B({1, 0, 2, 0, 3, 0, 4, 0, 0xAA, 0xBD, 0xCC, 0xDD});
  Recorder got = Compare(old_pieces, new_pieces, 4);  // rows of 8 bytes: one row, then the tail
  EXPECT_EQ(got.texts, (std::vector<std::string>{"tail w0 AABB AABD", "tail w1 CC CCDD"}));
}

TEST_F(DiffRunTest, EqualPiecesAreCountedAndNotReported) {
  DiffSummary summary;
  const std::vector<Bytes> same = {B({1, 2, 3}), B({}), B({9, 9})};
  std::vector<Bytes> other = same;
  other.push_back(B({7}));
  Recorder got = Compare(same, other, 6, &summary);
  EXPECT_EQ(got.pieces, std::vector<int>{4});
  EXPECT_EQ(summary.pieces_compared, 3u);
  EXPECT_EQ(summary.pieces_identical, 3u);
  EXPECT_EQ(summary.pieces_only_in_new, 1u);
  EXPECT_TRUE(summary.differences());
}

TEST(ByteDifferenceTest, CountsAndFindsDifferencesAcrossBlocks) {
  Bytes a(10000, 7), b(10000, 7);
  const ByteReader ra(a.data(), a.size());
  const ByteReader rb(b.data(), b.size());
  EXPECT_EQ(ByteDifferences(ra, rb).differing(), 0u);
  b[4095] = 1;
  b[4096] = 1;
  b[9999] = 1;
  ByteDifferences d(ra, rb);
  EXPECT_EQ(d.differing(), 3u);
  EXPECT_EQ(d.first(), 4095u);
  EXPECT_EQ(d.Next(0, 10000), 4095u);
  EXPECT_EQ(d.Next(4096, 10000), 4096u);
  EXPECT_EQ(d.Next(4097, 10000), 9999u);
  EXPECT_EQ(d.Next(4097, 9999), 9999u) << "the limit when none";
  EXPECT_EQ(d.Next(100, 10000), 4095u) << "a search that starts further back";
  EXPECT_EQ(d.Next(9999, 9999), 9999u);

  // A longer one: its excess counts, and is compared with zeros.
  Bytes longer = a;
  longer.resize(12000, 0);
  longer[11000] = 5;
  ByteDifferences e(ra, ByteReader(longer.data(), longer.size()));
  EXPECT_EQ(e.differing(), 2000u);
  EXPECT_EQ(e.first(), 10000u);
  EXPECT_EQ(e.Next(0, 20000), 11000u);
  EXPECT_EQ(e.Next(11001, 20000), 20000u);
  ByteDifferences none{ByteReader(), ByteReader()};
  EXPECT_EQ(none.Next(0, 50), 50u);
}

TEST(DumpWordTest, AWordIsItsBytesInFileOrder) {
  const Bytes b = B({0x34, 0x12, 0xAB});
  const ByteReader r(b.data(), b.size());
  std::string text;
  EXPECT_TRUE(AppendDumpWord(r, 0, &text));
  EXPECT_TRUE(AppendDumpWord(r, 2, &text));
  EXPECT_FALSE(AppendDumpWord(r, 3, &text));
  EXPECT_EQ(text, "3412AB");
}

// A folder's pieces are the files named as the split action names them;
// other names are no pieces.
TEST(DiffVersionTest, AFoldersPiecesAreItsFilesNamedLikeSplitPieces) {
  TempDir dir;
  for (const char* name : {"01.d", "07.d", "100.d", "1.d", "007.d", "07.txt", "x7.d", "07.d.bak", "-1.d"})
    WriteFile(dir / name, B({1}));
  std::filesystem::create_directory(dir / "sub");
  TempDir other;
  WriteFile(other / "07.d", B({2}));
  DiffJob job;
  job.old_path = dir.path();
  job.new_path = other.path();
  job.row_lengths = Lengths(6);
  Recorder recorder;
  DiffSummary summary;
  ASSERT_TRUE(RunDiff(job, &recorder, &summary).ok());
  EXPECT_EQ(recorder.pieces, (std::vector<int>{1, 7, 100}));
  EXPECT_EQ(summary.pieces_only_in_old, 2u);
  EXPECT_EQ(summary.pieces_differing, 1u);
}

TEST(DiffVersionTest, BadVersionsFailWithTheSplitActionsMessages) {
  TempDir dir;
  WriteFile(dir / "text.dat", std::string("GTDTL\0", 6));
  Bytes truncated = Container({B({1, 2, 3, 4})});
  truncated.pop_back();
  WriteFile(dir / "truncated.dat", truncated);
  WriteFile(dir / "good.dat", Container({B({1})}));
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {dir / "missing", dir / "missing - File Open Error"},
      {dir / "text.dat", dir / "text.dat - Unknown File Type"},
      {dir / "truncated.dat", dir / "truncated.dat - piece 1 (offset 16, length 4) runs past the end of the file"},
  };
  for (const Case& c : cases) {
    for (bool as_old : {true, false}) {
      DiffJob job;
      job.old_path = as_old ? c.path : dir / "good.dat";
      job.new_path = as_old ? dir / "good.dat" : c.path;
      job.row_lengths = Lengths(6);
      Recorder recorder;
      DiffSummary summary;
      Status status = RunDiff(job, &recorder, &summary);
      EXPECT_EQ(status.message(), c.message);
      EXPECT_TRUE(recorder.pieces.empty()) << "nothing reported before the failure";
    }
  }
}

}  // namespace
}  // namespace kestrin
