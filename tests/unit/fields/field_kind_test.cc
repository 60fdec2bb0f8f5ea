#include "fields/field_kind.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "fields/split_table.h"
#include "fields/table_fields.h"

namespace kestrin {
namespace {

// hp from ps: the integer form equals the integer part of ps times 0.9861
// taken with a 64-bit mantissa, for every ps. A product rounded to a plain
// double would be one too high at every multiple of 10000. (The double
// product is stored through a volatile: the x87 unit of 32-bit x86 would
// otherwise keep it in extended precision, where it isn't too high.)
TEST(FieldKindTest, HorsepowerMatchesTheExtendedProductForEveryPs) {
  EXPECT_EQ(HorsepowerOf(0), 0);
  EXPECT_EQ(HorsepowerOf(1), 0);
  EXPECT_EQ(HorsepowerOf(280), 276);
  EXPECT_EQ(HorsepowerOf(10000), 9860);
  EXPECT_EQ(HorsepowerOf(65535), 64624);
  int double_differs = 0;
  for (int ps = 0; ps <= 0xFFFF; ++ps) {
    const int hp = HorsepowerOf(static_cast<uint16_t>(ps));
    if (LDBL_MANT_DIG >= 64) {
      const long double product = static_cast<long double>(ps) * static_cast<long double>(0.9861);
      ASSERT_EQ(hp, static_cast<int>(product)) << ps;
    }
    const volatile double rounded = ps * 0.9861;
    if (static_cast<int>(rounded) != hp) {
      ++double_differs;
      EXPECT_EQ(ps % 10000, 0) << ps;
    }
  }
  EXPECT_EQ(double_differs, 6);
}

// The scale of a number field as step / 10^places with its bias, and the
// decimals a scale of exactly 10^-k lets the text engine write from the
// integer.
TEST(FieldKindTest, ScaleDecimalsAndRangeInShownUnits) {
  struct Case {
    Field field;
    int places;
    int64_t step;
    int64_t bias;
    int fixed;       // FixedDecimals
    int shown;       // ShownDecimals
    const char* low;   // the range in shown units
    const char* high;
  } const cases[] = {
      {Dec("d", Width::kByte, 0, " %3d"), 0, 1, 0, 0, 6, "0", "255"},
      {Field{"rpm", Width::kWord, 0, Shown::kDecimal, "%5d", 0, 0, 10}, 0, 10, 0, 0, 6, "0", "655350"},
      {Scaled("t", Width::kByte, 0, " %4.1f", 0.1), 1, 1, 0, 1, 1, "0.0", "25.5"},
      {Scaled("h", Width::kByte, 0, " %04.2f", 0.01), 2, 1, 0, 2, 2, "0.00", "2.55"},
      {Scaled("v", Width::kInt32, 0, " %7.3f", 0.001), 3, 1, 0, 3, 3, "-2147483.648", "2147483.647"},
      // A step of 5 hundredths around a centre of 128: no fixed writing.
      {Scaled("c", Width::kByte, 0, " %5.2f", 0.05, 128), 2, 5, 128, 0, 2, "-6.40", "6.35"},
      // A bias that isn't whole can't be written from the integer.
      {Scaled("b", Width::kWord, 0, " %4.1f", 0.1, 0.5), 1, 1, 1, 0, 1, "-0.1", "6553.4"},
      // A format without a precision shows printf's six decimals.
      {Scaled("p", Width::kByte, 0, " %f", 0.1), 1, 1, 0, 1, 6, "0.0", "25.5"},
  };
  for (const Case& c : cases) {
    const FieldScale s = ScaleOf(c.field);
    EXPECT_EQ(s.places, c.places) << c.field.name;
    EXPECT_EQ(s.step, c.step) << c.field.name;
    EXPECT_EQ(s.bias, c.bias) << c.field.name;
    EXPECT_EQ(FixedDecimals(c.field), c.fixed) << c.field.name;
    EXPECT_EQ(ShownDecimals(c.field), c.shown) << c.field.name;
    const ValueRange range = StoredRange(c.field);
    EXPECT_EQ(ShownUnitsText(c.field, range.low), c.low) << c.field.name;
    EXPECT_EQ(ShownUnitsText(c.field, range.high), c.high) << c.field.name;
  }
}

TEST(FieldKindTest, StoredAndShownValuesOfEveryKind) {
  // bytes: 0..3 an int32 of -2, 4 a byte 0xFB, 5..6 a word 0x1234, 7 a base byte 100
  const uint8_t bytes[] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFB, 0x34, 0x12, 100};
  RowView view;
  view.row = ByteReader(bytes, sizeof bytes);
  view.number = 0x12345;
  struct Case {
    Field field;
    int64_t stored;
    int64_t shown;
  } const cases[] = {
      {Dec("int32", Width::kInt32, 0, "%d"), -2, -2},
      {Dec("byte", Width::kByte, 4, "%d"), 0xFB, 0xFB},
      {Field{"times", Width::kWord, 5, Shown::kDecimal, "%d", 0, 0, 10}, 0x1234, 0x1234 * 10},
      {Hex("word", Width::kWord, 5, "%04X"), 0x1234, 0x1234},
      {Field{"row", Width::kNone, -1, Shown::kRowNumber, "%04llX"}, 0x12345, 0x12345},
      {Derived("hp", Width::kWord, 5, Shown::kHorsepower, "%d", "word"), 0x1234, HorsepowerOf(0x1234)},
      // 251 against a base of 100: 251 - 100 + 105.
      {Derived("rel", Width::kByte, 4, Shown::kRelative, "%d", "byte", Layout::kPrintf, 7), 0xFB, 256},
      // A zero stays zero whatever the base.
      {Derived("rel0", Width::kByte, 8, Shown::kRelative, "%d", "byte", Layout::kPrintf, 7), 0, 0},
      {Derived("mark", Width::kByte, 4, Shown::kRacingMark, " [R]", "byte", Layout::kRacingMark), 0xFB, 1},
      {Derived("mark of bit 2", Width::kByte, 7, Shown::kRacingMark, " [R]", "byte", Layout::kRacingMark), 100, 1},
      // Bytes past the row's data read as zero, also half of a word.
      {Dec("past", Width::kWord, 7, "%d"), 100, 100},
      {Dec("gone", Width::kInt32, 8, "%d"), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredValue(c.field, view), c.stored) << c.field.name;
    EXPECT_EQ(ShownInteger(c.field, view), c.shown) << c.field.name;
  }
  const uint8_t high_bits[] = {0xF8};
  view.row = ByteReader(high_bits, sizeof high_bits);
  const Field mark = Derived("mark", Width::kByte, 0, Shown::kRacingMark, " [R]", "byte", Layout::kRacingMark);
  EXPECT_EQ(ShownInteger(mark, view), 0) << "bits 3 to 7 are no mark";
}

// The bytes a field reads: its own, a relative value's base byte too, and
// none for the row number; every derived field of the tables finds its
// source among its table's fields.
TEST(FieldKindTest, BytesReadAndSources) {
  const Field relative = Derived("rel", Width::kByte, 3, Shown::kRelative, "%d", "x", Layout::kPrintf, 9);
  std::vector<size_t> read;
  ForEachByteRead(relative, [&read](size_t at) { read.push_back(at); });
  EXPECT_EQ(read, (std::vector<size_t>{3, 9}));
  EXPECT_EQ(FieldReach(relative), 10u);
  EXPECT_EQ(FieldReach(Dec("i", Width::kInt32, 4, "%d")), 8u);
  EXPECT_EQ(FieldReach(Field{"row", Width::kNone, -1, Shown::kRowNumber, "%04llX"}), 0u);

  for (size_t i = 0; i < kSplitCount; ++i) {
    const std::vector<const Field*> fields = TableFields(kSplitTable[i]);
    for (const Field* field : fields) {
      if (field->source == nullptr) continue;
      const Field* source = SourceOf(*field, fields);
      ASSERT_NE(source, nullptr) << field->name;
      EXPECT_FALSE(IsDerived(*source)) << field->name;
    }
  }
}

}  // namespace
}  // namespace kestrin

namespace kestrin {
namespace {

const Field* FieldNamed(const std::vector<const Field*>& fields, const std::string& name) {
  for (const Field* f : fields) {
    if (name == f->name) return f;
  }
  return nullptr;
}

// The words a workbook's notes and the field reference give a field: its
// group in the line (in the order the line shows the bytes), the derived
// field a stored one stands behind, the offset a name like ofs36 carries,
// and what import does with an edit.
TEST(FieldKindTest, FieldsDescribedInWords) {
  struct Case {
    int split;
    const char* field;
    std::vector<std::string> place;        // parts of PlaceInWords, in order
    std::vector<std::string> description;  // parts of FieldDescription, in order
  };
  const std::vector<Case> cases = {
      {19, "fSR.1", {"The first value the line shows in its group fSR, which shows bytes 31, 29 and 30 in this order"},
       {"fSR.1: an unsigned byte at byte 31 of the row.", "Range 0.0 to 25.5, in steps of 0.1.",
        "Stored: an edit here is written into the split by import."}},
      {19, "fSR.3", {"The third value the line shows in its group fSR"}, {}},
      {19, "fT.1", {}, {"Range -6.40 to 6.35, in steps of 0.05."}},
      {7, "ofs36", {"Named after its place in the row (hexadecimal 36: byte 54)"}, {}},
      {7, "name1.idx", {"The stored value behind name1"}, {"little-endian"}},
      {7, "hp", {}, {"Derived from Pwr: import never writes it", "edit Pwr instead."}},
      {7, "rpm", {}, {"in steps of 10."}},
      {19, "type", {}, {"Range 0 to 255."}},
      {19, "row", {}, {"not stored in the row", "keep the rows in their order"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.split) + " " + c.field);
    const std::vector<const Field*> fields = TableFields(*FindSplit(c.split));
    const Field* field = FieldNamed(fields, c.field);
    ASSERT_NE(field, nullptr);
    const std::string place = PlaceInWords(*field, fields);
    if (std::string(c.field) == "type") {
      EXPECT_EQ(place, "") << "nothing to add for a plain field";
    }
    size_t at = 0;
    for (const std::string& part : c.place) {
      at = place.find(part, at);
      EXPECT_NE(at, std::string::npos) << "'" << part << "' in '" << place << "'";
    }
    const std::string description = FieldDescription(*field, fields);
    at = 0;
    for (const std::string& part : c.description) {
      at = description.find(part, at);
      EXPECT_NE(at, std::string::npos) << "'" << part << "' in '" << description << "'";
    }
  }
}

}  // namespace
}  // namespace kestrin
