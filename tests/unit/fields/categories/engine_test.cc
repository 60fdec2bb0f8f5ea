/*
 * Checks the engine columns one group at a time, then the columns of two engine tuning tables.
 * Most tests cut a few fields out of kEngineFields, format a row that has one word set and compare
 * the whole text. The torque and name tests format the full line and look only at their part of
 * it.
 */
#include "fields/categories/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fields/categories/engine_tuning.h"
#include "support/construct_fixture.h"
#include "support/row_fixture.h"

namespace kestrin {
namespace {

// The fields of list from the one named first on, count of them.
FieldList FieldsFrom(const FieldList& list, const char* first, size_t count) {
  // The loop takes references because the result points into list itself: list must outlive it,
  // and count must not reach past its end.
  for (const Field& field : list) {
    if (std::string(field.name) == first) return FieldList{&field, count};
  }
  // Records a failure without ending the test; the caller goes on with an empty list.
  ADD_FAILURE() << "no field " << first;
  return FieldList{};
}

TEST(EngineTest, PowerColumn) {
  // One stored word feeds both numbers. The hp figure is cut to an integer, not rounded: 1 ps
  // gives 0. Wide values push the text to the right instead of losing digits.
  struct Case {
    uint16_t ps;
    const char* text;
  } const cases[] = {
      {0, " Pwr   0ps    0hp"}, {1, " Pwr   1ps    0hp"}, {280, " Pwr 280ps  276hp"},
      {10000, " Pwr10000ps 9860hp"}, {65535, " Pwr65535ps 64624hp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::LineColumns(FieldsFrom(kEngineFields, "Pwr", 2), testing::RowBytes(28, {{46, 2, c.ps}})), c.text)
        << c.ps;
  }
}

TEST(EngineTest, SpeedColumn) {
  // The row stores the speed in tens, so 680 prints 6800. Zero leaves nine blanks, the width of a
  // normal entry.
  struct Case {
    uint16_t tens;
    const char* text;
  } const cases[] = {
      {0, "/         "}, {1, "/   10rpm,"}, {680, "/ 6800rpm,"}, {9999, "/99990rpm,"}, {10000, "/100000rpm,"},
      {65535, "/655350rpm,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::LineColumns(FieldsFrom(kEngineFields, "rpm", 1), testing::RowBytes(28, {{48, 2, c.tens}})), c.text)
        << c.tens;
  }
}

TEST(EngineTest, TextAfterTheTorque) {
  // Outer blanks and tabs are dropped, then the text is right-aligned in eight places with five
  // blanks after it. Nine letters don't fit and get one blank in front and none behind.
  struct Case {
    const char* text;
    const char* shown;
  } const cases[] = {
      {"", "/             "},
      {" \t ", "/             "},
      {" abcd ", "/    abcd     "},
      {"abcdefgh", "/abcdefgh     "},
      {"abcdefghi", "/ abcdefghi"},
      {"\xE9t\xE9 ", "/     \xE9t\xE9     "},  // codes above 127 are text
  };
  for (const Case& c : cases) {
    LineList strings;
    strings.Add(c.text);
    EXPECT_EQ(testing::LineColumns(FieldsFrom(kEngineFields, "text", 1), testing::RowBytes(28, {{52, 2, 0}}), 0, &strings),
              c.shown)
        << c.text;
  }
}

TEST(EngineTest, DisplacementAlwaysTakesNinePlaces) {
  // The low 13 bits are the cc and the top three a multiplier: 0x428E is 2 * 8192 + 654, shown as
  // 2x 654cc.
  struct Case {
    uint16_t code;
    const char* text;
  } const cases[] = {
      {0, "         "},     {1998, "   1998cc"}, {8191, "   8191cc"},
      {8192, " 1x   0cc"},  {0x428E, " 2x 654cc"}, {0xFFFF, " 7x8191cc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::LineColumns(FieldsFrom(kEngineFields, "displ", 1), testing::RowBytes(28, {{44, 2, c.code}})), c.text)
        << c.code;
  }
}

TEST(EngineTest, TorqueShowsTenthsExactlyForEveryWord) {
  for (int word = 0; word <= 0xFFFF; ++word) {
    const std::vector<testing::Put> fields = {{50, 2, word}};
    const testing::Bytes row = testing::RowBytes(28, fields);
    const std::string line = testing::LineColumns(kEngineFields, row);
    char expected[32];
    // The word counts tenths, so 123 must read 12.3.
    std::snprintf(expected, sizeof expected, " Trq %2d.%dkgm/", word / 10, word % 10);
    ASSERT_NE(line.find(expected), std::string::npos) << word << ": " << line;
  }
}

TEST(EngineTest, NameColumnsKeepLongAndBlankNamesWhole) {
  LineList strings;
  strings.Add("  L4  ");
  strings.Add("ABCDEFGHIJKL");
  const testing::Bytes row = testing::RowBytes(28, {{4, 2, 0}, {6, 2, 1}, {8, 2, 1}});
  const std::string line = testing::LineColumns(kEngineFields, row, 0, &strings);
  // The three names with a blank before each take 7 + 13 + 13 = 33 characters; the blanks around
  // L4 are kept.
  EXPECT_EQ(line.substr(line.size() - 33), "   L4   ABCDEFGHIJKL ABCDEFGHIJKL");
}

TEST(EngineTuningTest, HexadecimalBytesShowTwoUpperCaseDigits) {
  // Both tables read this row, but byte 9 prints as decimal 10 in one and as hexadecimal 0A in the
  // other.
  const testing::Bytes row = testing::RowBytes(10, {{8, 1, 12}, {9, 1, 10}, {10, 1, 255}, {11, 1, 10}, {18, 1, 7}});
  const std::string na = testing::LineColumns(kNaTuneFields, row);
  const std::string turbo = testing::LineColumns(kTurbineKitFields, row);
  EXPECT_EQ(na, " stage 12  ofs9:10  ofs0A:255  ofs0B:0A");
  EXPECT_EQ(turbo, " stage 12  ofs9:0A  ofs18:  7%  ofs19:  0%");
}

}  // namespace
}  // namespace kestrin
