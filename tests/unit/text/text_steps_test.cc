// Whole rows written from the flat column steps against the same rows
// written column by column through the bounds-checked texts: lines of every
// split, CSV rows of every table, literals around the values, and rows that
// end before the bytes their fields read (the last rows of a split).
#include "text/text_steps.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/column_text.h"
#include "text/row_text.h"
#include "fields/leading_columns.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/block_writer.h"
#include "platform/line_list.h"
#include "tables/csv_table_writer.h"
#include "text/cell_text.h"
#include "support/fixtures.h"

namespace kestrin {
namespace {

using testing::RandomBytes;

// Names for the name columns: padded, empty, with a comma and a quote, with
// Latin-1 bytes; indices past the list give empty names.
LineList Names() {
  LineList names;
  for (const char* name : {"  Padded  ", "", "Plain", "With, comma", "Say \"hi\"", "Caf\xE9", "x"}) names.Add(name);
  return names;
}

struct RowCase {
  const char* what;
  size_t row_words;   // words per row
  size_t rows;        // whole rows in the data
  size_t tail;        // bytes of a partial row behind them (ignored as a row)
  uint64_t first_number;
};

// Rows shorter than their fields (so that fields read the next row's bytes
// and the last rows run past the data), rows long enough for all of them,
// and row numbers across 0x10000.
const RowCase kRowCases[] = {
    {"short rows", 6, 40, 7, 0},
    {"long rows", 40, 30, 0, 0},
    {"numbers across 0x10000", 40, 20, 3, 0xFFF6},
    // Row numbers of five to eight digits and past 32 bits.
    {"numbers across 0x100000", 40, 4, 0, 0xFFFFE},
    {"numbers across 0x1000000", 40, 4, 0, 0xFFFFFE},
    {"numbers across 0x10000000", 40, 4, 0, 0xFFFFFFE},
    {"numbers across 0x100000000", 40, 4, 0, 0xFFFFFFFE},
};

TEST(TextStepsTest, LinesOfEverySplitEqualTheColumnTexts) {
  const LineList names = Names();
  for (const RowCase& c : kRowCases) {
    for (size_t s = 0; s < kSplitCount; ++s) {
      const SplitInfo& split = kSplitTable[s];
      const size_t row_bytes = 2 * c.row_words;
      // Word indices of names land anywhere in the list or past it.
      const std::vector<uint8_t> bytes = RandomBytes(c.rows * row_bytes + c.tail, 77u + static_cast<uint32_t>(s));
      std::vector<uint8_t> small = bytes;
      for (size_t i = 1; i < small.size(); i += 2) small[i] = 0;  // words below 256: names from the list
      for (const std::vector<uint8_t>* data : std::vector<const std::vector<uint8_t>*>{&bytes, &small}) {
        const ByteReader reader(data->data(), data->size());
        RowText leading(LeadingLineFields(split), TextMode::kLine);
        RowText columns(split.fields, TextMode::kLine);
        for (size_t r = 0; r < c.rows; ++r) {
          RowView view;
          view.strings = &names;
          view.row = reader.From(r * row_bytes);
          view.number = c.first_number + r;

          std::string expected;
          for (const Field& field : LeadingLineFields(split)) AppendLineText(field, view, &expected);
          for (const Field& field : split.fields) AppendLineText(field, view, &expected);

          std::string written;
          {
            BlockWriter out(&written);
            leading.Write(view, &out);
            columns.Write(view, &out);
            ASSERT_TRUE(out.Finish());
          }
          ASSERT_EQ(written, expected) << c.what << ", split " << split.number << ", row " << r;
        }
      }
    }
  }
}

// A CSV row as the format says: the value texts joined by commas, names
// and displacements through AppendCsvText.
std::string ExpectedCsvRow(const std::vector<const Field*>& fields, const RowView& view) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    const std::string value = ValueText(*fields[i], view);
    if (fields[i]->shown == Shown::kName || fields[i]->shown == Shown::kDisplacement) {
      AppendCsvText(value, &row);
    } else {
      row += value;
    }
  }
  return row + "\r\n";
}

// A JSON row as the format says: every field's name and value, a number
// where the value is one, else the value text as a JSON string.
std::string ExpectedJsonRow(const std::vector<const Field*>& fields, const RowView& view) {
  std::string row = "{";
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    AppendJsonString(fields[i]->name, &row);
    row += ':';
    const std::string value = ValueText(*fields[i], view);
    if (ValueFormOf(*fields[i]) == ValueForm::kNumber) {
      row += value;
    } else {
      AppendJsonString(value, &row);
    }
  }
  row += '}';
  EXPECT_TRUE(nlohmann::json::accept(row)) << row;
  return row;
}

using RowWriter = std::function<void(const RowView& view, BlockWriter* out)>;
using ExpectedRow = std::string (*)(const std::vector<const Field*>& fields, const RowView& view);

// Every row of every row case of every table, written by the writer made
// for the table's fields, against the expected text. Word indices of names
// land in the list or past it.
void ExpectEveryTableRow(uint32_t seed, const std::function<RowWriter(const std::vector<const Field*>&)>& make_writer,
                         ExpectedRow expected) {
  const LineList names = Names();
  for (const RowCase& c : kRowCases) {
    for (size_t s = 0; s < kSplitCount; ++s) {
      const SplitInfo& split = kSplitTable[s];
      const std::vector<const Field*> fields = TableFields(split);
      const RowWriter write = make_writer(fields);
      const size_t row_bytes = 2 * c.row_words;
      std::vector<uint8_t> data = RandomBytes(c.rows * row_bytes + c.tail, seed + static_cast<uint32_t>(s));
      for (size_t i = 1; i < data.size(); i += 2) data[i] &= 0x01;  // some names found, some past the list
      const ByteReader reader(data.data(), data.size());
      for (size_t r = 0; r < c.rows; ++r) {
        RowView view;
        view.row = reader.From(r * row_bytes);
        view.number = c.first_number + r;
        view.strings = &names;
        std::string written;
        {
          BlockWriter out(&written);
          write(view, &out);
          ASSERT_TRUE(out.Finish());
        }
        ASSERT_EQ(written, expected(fields, view)) << c.what << ", split " << split.number << ", row " << r;
      }
    }
  }
}

TEST(TextStepsTest, CsvRowsOfEveryTableEqualTheValueTexts) {
  ExpectEveryTableRow(
      991u,
      [](const std::vector<const Field*>& fields) -> RowWriter {
        auto writer = std::make_shared<CsvTableWriter>(fields);
        return [writer](const RowView& view, BlockWriter* out) { writer->WriteRow(view, out); };
      },
      ExpectedCsvRow);
}

// The rows are also documents a JSON reader takes (see ExpectedJsonRow).
TEST(TextStepsTest, JsonRowsOfEveryTableEqualTheValueTexts) {
  ExpectEveryTableRow(
      313u,
      [](const std::vector<const Field*>& fields) -> RowWriter {
        auto row_text = std::make_shared<RowText>(fields, TextMode::kJson);
        return [row_text](const RowView& view, BlockWriter* out) { row_text->Write(view, out); };
      },
      ExpectedJsonRow);
}

// Literals before and after the values, of sizes around the block they
// are copied in, on rows that hold the fields' bytes and rows that don't.
TEST(TextStepsTest, LiteralsAroundTheValues) {
  const SplitInfo& split = *FindSplit(19);
  const std::vector<const Field*> fields = TableFields(split);
  const std::string long_literal(45, 'L');
  const std::vector<std::string> literals = {"", ",", std::string(31, 'a'), std::string(32, 'b'), std::string(33, 'c'),
                                             long_literal};
  const std::vector<uint8_t> data = RandomBytes(200, 5);
  for (size_t size : {data.size(), size_t{40}, size_t{3}, size_t{0}}) {
    RowView view;
    view.row = ByteReader(data.data(), size);
    view.number = 0x1234;
    TextSteps steps;
    std::string expected;
    size_t k = 0;
    for (const Field* field : fields) {
      const ColumnText& text = ColumnTextOf(*field);
      if (text.value_room() == 0) continue;
      const std::string& lead = literals[k % literals.size()];
      const std::string& trail = literals[(k + 2) % literals.size()];
      ++k;
      steps.Add(text, false, lead, trail);
      expected += lead + ValueText(*field, view) + trail;
    }
    ASSERT_GT(steps.size(), 10u);
    const size_t room = steps.Room(0, steps.size());
    std::vector<char> buffer(room + 8, '#');
    char* end = steps.Write(view, 0, steps.size(), buffer.data());
    ASSERT_LE(end, buffer.data() + room) << size;
    for (size_t i = room; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << "wrote past its room, size " << size;
    EXPECT_EQ(std::string(buffer.data(), end), expected) << "row of " << size << " bytes";
  }
}

}  // namespace
}  // namespace kestrin
