// Test helpers for category columns: rows built from literals, a category's
// columns written by the text engine for one row of a split's data, and
// tables of cases whose worked examples are also checked as whole lines of a
// construct run.
#ifndef KESTRIN_TESTS_SUPPORT_ROW_FIXTURE_H
#define KESTRIN_TESTS_SUPPORT_ROW_FIXTURE_H

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/row_view.h"
#include "platform/block_writer.h"
#include "platform/line_list.h"
#include "text/row_text.h"
#include "text/field_text.h"
#include "fields/split_table.h"
#include "support/construct_fixture.h"

namespace kestrin::testing {

// A row (or several rows) of little-endian fields; unset bytes are zero.
class RowData {
 public:
  explicit RowData(size_t size) : bytes_(size, 0) {}

  // Bytes written as hexadecimal pairs separated by blanks: "02 01 FF".
  static RowData Hex(const char* text) {
    RowData row(0);
    const char* p = text;
    char* end = nullptr;
    for (unsigned long v = std::strtoul(p, &end, 16); end != p; v = std::strtoul(p, &end, 16)) {
      row.bytes_.push_back(static_cast<uint8_t>(v));
      p = end;
    }
    return row;
  }

  RowData& Byte(size_t at, uint8_t v) {
    Grow(at + 1);
    bytes_[at] = v;
    return *this;
  }
  // Consecutive bytes from at on.
  RowData& Bytes(size_t at, std::initializer_list<uint8_t> values) {
    for (uint8_t v : values) Byte(at++, v);
    return *this;
  }
  RowData& Word(size_t at, uint16_t v) {
    return Byte(at, static_cast<uint8_t>(v & 0xFF)).Byte(at + 1, static_cast<uint8_t>(v >> 8));
  }
  RowData& Int32(size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return Word(at, static_cast<uint16_t>(u & 0xFFFF)).Word(at + 2, static_cast<uint16_t>(u >> 16));
  }

  const std::vector<uint8_t>& data() const { return bytes_; }

 private:
  void Grow(size_t size) {
    if (bytes_.size() < size) bytes_.resize(size, 0);
  }
  std::vector<uint8_t> bytes_;
};

// The columns of fields for the row starting at byte row_start of data, as
// the construct line shows them: written by the text engine's line writer,
// and field by field through the bounds-checked texts, which must agree. As
// in a construct run, the row sees everything up to the end of the data, and
// bytes past the data read as zero.
inline std::string LineColumns(const FieldList& fields, const std::vector<uint8_t>& data, size_t row_start = 0,
                               const LineList* strings = nullptr, uint64_t number = 0) {
  RowView view;
  view.number = number;
  view.row = ByteReader(data.data(), data.size()).From(row_start);
  view.strings = strings;
  std::string written;
  {
    RowText columns(fields, TextMode::kLine);
    BlockWriter out(&written);
    columns.Write(view, &out);
    out.Finish();
  }
  std::string checked;
  for (const Field& field : fields) AppendLineText(field, view, &checked);
  if (written != checked) return "engine wrote '" + written + "', the field texts are '" + checked + "'";
  return written;
}

// The same for fields that may be absent (a split without columns of its own).
inline std::string RunStep(const FieldList* fields, const std::vector<uint8_t>& data, size_t row_start = 0) {
  return fields == nullptr ? std::string() : LineColumns(*fields, data, row_start);
}

// The row that a whole example line shows: row `row` of split `split`.
struct Line {
  int split = 0;  // 0: the expected text is only what the step appends
  int row = 0;
};

// One row of a column table test. For a whole line, the step's share is the
// text after the leading columns.
struct ColumnCase {
  const char* what;
  const FieldList* step;  // the category's fields; nullptr for a split without columns of its own
  RowData data;
  const char* expected;
  Line line = {};
  size_t row_start = 0;  // the row's first byte in data
};

// The text that the step appends, from an expected text: a whole line loses
// its leading columns ("%04X %04X %04X", then " %7.3f" where the split's
// lines have the value column).
inline std::string StepPart(const ColumnCase& c) {
  if (c.line.split == 0) return c.expected;
  const SplitInfo* split = FindSplit(c.line.split);
  if (split == nullptr) return "no split " + std::to_string(c.line.split);
  const std::string line = c.expected;
  const size_t lead = split->value_column ? 22 : 14;
  return line.size() >= lead ? line.substr(lead) : "shorter than its leading columns: " + line;
}

// Checks what every case's step appends, then, in one construct run over
// the rows of the whole-line cases, every whole line.
inline void ExpectColumnsImpl(const ColumnCase* cases, size_t count) {
  // split -> row number -> the case whose row it is
  std::map<int, std::map<int, const ColumnCase*>> lines;
  for (size_t i = 0; i < count; ++i) {
    const ColumnCase& c = cases[i];
    EXPECT_EQ(RunStep(c.step, c.data.data(), c.row_start), StepPart(c)) << c.what;
    if (c.line.split != 0) {
      EXPECT_TRUE(lines[c.line.split].emplace(c.line.row, &c).second) << "one line per row: " << c.what;
    }
  }
  if (lines.empty()) return;

  // Each split's rows are as long as its longest example row; rows without
  // an example are zeros.
  ConstructFolder folder;
  for (const auto& [split, by_row] : lines) {
    size_t bytes = 2;
    for (const auto& entry : by_row) bytes = std::max(bytes, entry.second->data.data().size());
    const size_t words = (bytes + 1) / 2;
    folder.lengths[split] = static_cast<int32_t>(words);
    for (int r = 0; r <= by_row.rbegin()->first; ++r) {
      std::vector<uint8_t> row(2 * words, 0);
      auto found = by_row.find(r);
      if (found != by_row.end()) {
        const std::vector<uint8_t>& data = found->second->data.data();
        std::copy(data.begin(), data.end(), row.begin());
      }
      folder.AddRow(split, row);
    }
  }
  const Status status = folder.Run();
  ASSERT_TRUE(status.ok()) << status.message();
  for (const auto& [split, by_row] : lines) {
    const std::vector<std::string> text = folder.Lines(split);
    for (const auto& [row, c] : by_row) {
      ASSERT_LT(static_cast<size_t>(row), text.size()) << c->what;
      EXPECT_EQ(text[static_cast<size_t>(row)], c->expected) << c->what;
    }
  }
}

template <size_t N>
void ExpectColumns(const ColumnCase (&cases)[N]) {
  ExpectColumnsImpl(cases, N);
}

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_ROW_FIXTURE_H
