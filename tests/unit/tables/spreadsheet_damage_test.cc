// What a spreadsheet does to a value, told from the exported value and the
// one that came back.
#include "tables/spreadsheet_damage.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Drives two detectors that compare an exported text with the one that came back, and a reader
// that turns a spreadsheet's way of writing a number into a value. Each test walks a table of
// literal cases and prints the texts on a failure. Near misses stand beside the hits: "10.000"
// back as "10000" is damage, while "10.00" back as "1000" isn't.
TEST(SpreadsheetDamageTest, PointReadAsThousandsSeparator) {
  struct Case {
    const char* old_text;
    const char* new_text;
    bool damage;
  };
  const Case cases[] = {
      {"10.000", "10000", true},  {"25.500", "25500", true},   {"0.500", "500", true},
      {"-1.250", "-1250", true},  {"1.250", "-1250", false},   {"0.000", "0", false},
      {"10.00", "1000", false},   {"10.000", "10000.0", false}, {"10.000", "1000", false},
      {"10.000", "10001", false}, {"12", "12000", false},      {"x.500", "500", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointReadAsThousandsSeparator(c.old_text, c.new_text), c.damage) << c.old_text << " " << c.new_text;
  }
}

// Rounding to fewer decimals counts, with halves going away from zero: 3.55 to 3.6 or 4, -3.55 to
// -3.6. A cut without rounding (3.55 to 3.5) doesn't, nor does a dropped zero.
TEST(SpreadsheetDamageTest, DecimalsCut) {
  struct Case {
    const char* old_text;
    const char* new_text;
    bool damage;
  };
  const Case cases[] = {
      {"3.55", "3.6", true},   {"3.55", "4", true},     {"3.45", "3.5", true},  {"-3.55", "-3.6", true},
      {"0.04", "0", true},     {"-0.04", "0", true},    {"3.55", "3.5", false}, {"3.50", "3.5", false},
      {"3.55", "3.55", false}, {"3.55", "3.550", false}, {"3", "3", false},     {"3.55", "-4", false},
      {"17.2", "17", true},    {"6553.5", "6554", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalsCut(c.old_text, c.new_text), c.damage) << c.old_text << " " << c.new_text;
  }
}

TEST(SpreadsheetDamageTest, NumbersAsASpreadsheetWritesThem) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"90", true, 90},        {"9.00E+01", true, 90}, {"1E+05", true, 100000}, {"1e05", true, 100000},
      {"0", true, 0},          {"704", true, 704},     {"0E00", true, 0},       {"", false, 0},
      {"E5", false, 0},        {"9E", false, 0},       {"9E+", false, 0},       {"-5", false, 0},
      {"0A", false, 0},        {"1,5", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a success that never sets the value fails.
    double value = -1;
    EXPECT_EQ(SpreadsheetNumberText(c.text, &value), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace kestrin
