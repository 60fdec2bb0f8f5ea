// Names made ahead: a table written with the cells of NameTexts is byte for
// byte the table its writer makes by looking every name up per row, for
// every kind of name a string list can hold and at the edges of a slot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "text/field_text.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/block_writer.h"
#include "platform/line_list.h"
#include "text/name_texts.h"
#include "tables/table_writer.h"

namespace kestrin {
namespace {

// Lines that trim, quote, escape or convert differently, and names whose
// cells end just inside, at and past the end of a slot in either format.
std::vector<std::string> TrickyLines() {
  std::vector<std::string> lines = {
      "",
      "Plain name",
      "  padded \t ",
      "a,b",
      "say \"hi\"",
      "\xE9t\xE9 \xFF",
      std::string("before\0after", 12),  // a zero byte ends the name
      "ctl\x01\x1F",
      "back\\slash",
      std::string(4200, 'L'),            // longer than a lookup gives
      std::string(30, '"'),              // doubled (CSV) or escaped (JSON) past a slot
  };
  for (size_t n = 58; n <= 66; ++n) lines.push_back(std::string(n, 'n'));
  for (size_t n = 30; n <= 33; ++n) lines.push_back(std::string(n, '\xE9'));  // two UTF-8 bytes each
  return lines;
}

// Rows of the split, one per line index from 0 to past the list's end,
// every name field of row k pointing at line k and the other bytes varied.
std::vector<uint8_t> RowsNamingEveryLine(const SplitInfo& split, size_t row_length, size_t rows) {
  std::vector<uint8_t> data(row_length * rows);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t k = 0; k < rows; ++k) {
    for (const Field* field : TableFields(split)) {
      if (field->shown != Shown::kName) continue;
      data[k * row_length + field->offset] = static_cast<uint8_t>(k & 0xFF);
      data[k * row_length + field->offset + 1] = static_cast<uint8_t>(k >> 8);
    }
  }
  return data;
}

std::string WriteTable(TableFormat format, const SplitInfo& split, const NameTexts* names, const LineList* strings,
                       const std::vector<uint8_t>& data, size_t row_length) {
  std::unique_ptr<TableWriter> writer = MakeTableWriter(format, TableFields(split), names);
  std::string out;
  BlockWriter block(&out);
  RowView view;
  view.strings = strings;
  for (size_t k = 0; k * row_length < data.size(); ++k) {
    view.row = ByteReader(data.data() + k * row_length, data.size() - k * row_length);
    view.number = k;
    writer->WriteRow(view, &block);
  }
  block.Finish();
  return out;
}

TEST(NameTextsTest, TablesWithNamesMadeAheadEqualTheWritersOwn) {
  LineList strings;
  for (const std::string& line : TrickyLines()) strings.Add(line);
  LineList other;
  other.Add("another list's name");
  constexpr size_t kRowLength = 80;  // holds every field of both tables
  for (const TableFormat format : {TableFormat::kCsv, TableFormat::kJson}) {
    const NameTexts names(strings, NameCellText(format));
    for (const int number : {7, 31}) {
      SCOPED_TRACE(std::string(format == TableFormat::kJson ? "json" : "csv") + " split " + std::to_string(number));
      const SplitInfo& split = *FindSplit(number);
      const std::vector<uint8_t> data = RowsNamingEveryLine(split, kRowLength, strings.count() + 3);
      const std::string own = WriteTable(format, split, nullptr, &strings, data, kRowLength);
      EXPECT_EQ(WriteTable(format, split, &names, &strings, data, kRowLength), own);
      // Rows looked up in another list, or in none, don't take these cells.
      EXPECT_EQ(WriteTable(format, split, &names, &other, data, kRowLength),
                WriteTable(format, split, nullptr, &other, data, kRowLength));
      EXPECT_EQ(WriteTable(format, split, &names, nullptr, data, kRowLength),
                WriteTable(format, split, nullptr, nullptr, data, kRowLength));
      // The last rows reach past the data: their names are read as zero.
      const std::vector<uint8_t> cut(data.begin(), data.end() - kRowLength / 2);
      EXPECT_EQ(WriteTable(format, split, &names, &strings, cut, kRowLength),
                WriteTable(format, split, nullptr, &strings, cut, kRowLength));
    }
  }
}

TEST(NameTextsTest, EveryIndexAWordCanHoldOfAFullList) {
  // 65 537 lines: the last one has no slot, and no word reaches it.
  LineList strings;
  for (size_t k = 0; k <= NameTexts::kMostLines; ++k) strings.Add("N" + std::to_string(k) + (k % 7 == 0 ? ",x" : ""));
  const NameTexts names(strings, NameCellText(TableFormat::kCsv));
  const SplitInfo& split = *FindSplit(31);
  constexpr size_t kRowLength = 76;
  std::vector<uint8_t> data = RowsNamingEveryLine(split, kRowLength, NameTexts::kMostLines);
  EXPECT_EQ(WriteTable(TableFormat::kCsv, split, &names, &strings, data, kRowLength),
            WriteTable(TableFormat::kCsv, split, nullptr, &strings, data, kRowLength));
  for (size_t index : {size_t{0}, size_t{65535}, size_t{65536}, size_t{70000}}) {
    EXPECT_EQ(names.Has(index), index != NameTexts::kMostLines) << index;
  }
}

}  // namespace
}  // namespace kestrin
