// Test helpers for category columns: rows built from literals, and a column
// step run over one row of a split's data.
#ifndef KESTRIN_TESTS_SUPPORT_ROW_FIXTURE_H
#define KESTRIN_TESTS_SUPPORT_ROW_FIXTURE_H

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "construct/column_step.h"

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

// The text that step appends for the row starting at byte row_start of data.
// As in a construct run, the row sees everything up to the end of the data,
// and bytes past the data read as zero.
inline std::string RunStep(ColumnStep step, const std::vector<uint8_t>& data, size_t row_start = 0) {
  RowContext context;
  context.row = ByteReader(data.data(), data.size()).From(row_start);
  std::string line;
  Status status = step(context, &line);
  if (!status.ok()) return "failed: " + status.message();
  return line;
}

// What an expected text of a case holds.
enum class Lead {
  kColumnsOnly,  // only the text that the step appends
  kWithValue,    // a whole line: row number, two words, value column, columns
  kNoValue,      // a whole line without the value column
};

// One row of a column table test. Whole lines are the worked examples; the
// step's share of them is the text after the leading columns.
struct ColumnCase {
  const char* what;
  ColumnStep step;
  RowData data;
  const char* expected;
  Lead lead = Lead::kColumnsOnly;
  int row = 0;           // row number of a whole line
  size_t row_start = 0;  // the row's first byte in data
};

// The part of an expected text that the step appends: a whole line loses its
// leading columns ("%04X %04X %04X", then " %7.3f" where the line has it).
inline std::string StepPart(const std::string& expected, Lead lead) {
  switch (lead) {
    case Lead::kColumnsOnly:
      return expected;
    case Lead::kNoValue:
      return expected.substr(14);
    case Lead::kWithValue:
      return expected.substr(22);
  }
  return expected;
}

template <size_t N>
void ExpectColumns(const ColumnCase (&cases)[N]) {
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(RunStep(c.step, c.data.data(), c.row_start), StepPart(c.expected, c.lead)) << c.what;
  }
}

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_ROW_FIXTURE_H
