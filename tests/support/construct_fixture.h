// A folder of category splits for construct runs in tests: every split of
// the run exists (empty unless a test fills it), row lengths default to 6
// words, and the outputs go to a folder of their own.
#ifndef KESTRIN_TESTS_SUPPORT_CONSTRUCT_FIXTURE_H
#define KESTRIN_TESTS_SUPPORT_CONSTRUCT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "construct/construct_run.h"
#include "fields/split_table.h"
#include "platform/convert.h"
#include "platform/line_list.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin::testing {

// One field of a row: width 1, 2 or 4 bytes, little-endian.
struct Put {
  size_t offset;
  int width;
  int64_t value;
};

inline void PutField(Bytes* bytes, size_t at, const Put& put) {
  const uint64_t v = static_cast<uint64_t>(put.value);
  for (int i = 0; i < put.width; ++i) (*bytes)[at + put.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// words 16-bit words, zero but for the fields given.
inline Bytes RowBytes(size_t words, const std::vector<Put>& puts) {
  Bytes row(2 * words, 0);
  for (const Put& put : puts) PutField(&row, 0, put);
  return row;
}

// The lines of a text output; every line must end in CR LF.
inline std::vector<std::string> SplitLines(const std::string& text, bool* well_formed) {
  std::vector<std::string> lines;
  *well_formed = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      *well_formed = false;
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class ConstructFolder {
 public:
  ConstructFolder() {
    std::filesystem::create_directory(dir_ / "in");
    std::filesystem::create_directory(dir_ / "out");
    for (size_t i = 0; i < kSplitCount; ++i) splits[kSplitTable[i].number] = {};
  }

  std::string in() const { return dir_ / "in/"; }
  std::string out() const { return dir_ / "out/"; }
  std::string Out(const std::string& name) const { return out() + name; }
  std::string Source(int n) const { return in() + PieceName(n); }
  std::string TextPath(int n) const { return Out(FindSplit(n)->text_file_name); }
  std::string RecordPath(int n) const { return Out("R.p" + IntToStr(n)); }
  std::string CataloguePath() const { return Out("R.ini"); }

  // Writes the splits into the input folder (a split set to nothing is left
  // out when listed in missing) and runs the construct.
  Status Run(const std::string& picked = "31.d") {
    for (const auto& [n, bytes] : splits) {
      if (missing.count(n) == 0) WriteFile(Source(n), bytes);
    }
    ConstructJob job;
    job.base_split_path = in() + picked;
    job.out_folder = out();
    job.result_name_base = "R";
    job.row_lengths = [this](int n, int32_t* length) {
      auto bad = bad_lengths.find(n);
      if (bad != bad_lengths.end()) return StrToInt(bad->second, length);
      auto found = lengths.find(n);
      *length = found == lengths.end() ? 6 : found->second;
      return Status::Ok();
    };
    job.strings = &strings;
    job.threads = threads;
    job.progress = progress;
    return RunConstruct(job, &split_data);
  }

  std::vector<std::string> Lines(int n) const {
    bool well_formed = false;
    std::vector<std::string> lines = SplitLines(ReadFile(TextPath(n)), &well_formed);
    EXPECT_TRUE(well_formed) << "every line of split " << n << " ends in CR LF";
    return lines;
  }

  // Appends rows to split n.
  void AddRow(int n, const Bytes& row) { splits[n].insert(splits[n].end(), row.begin(), row.end()); }

  std::map<int, Bytes> splits;
  std::map<int, int32_t> lengths;
  std::map<int, std::string> bad_lengths;  // row lengths that aren't integers
  std::set<int> missing;  // splits not written at all
  int threads = 2;        // as ConstructJob::threads
  ProgressCallback progress;
  LineList strings;
  ByteBuffer split_data;

 private:
  TempDir dir_;
};

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_CONSTRUCT_FIXTURE_H
