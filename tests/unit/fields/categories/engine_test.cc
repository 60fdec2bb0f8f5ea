#include "fields/categories/engine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>

#include "fields/categories/engine_tuning.h"
#include "support/construct_fixture.h"

namespace kestrin {
namespace {

// hp from ps: the integer form equals the integer part of ps times 0.9861
// taken with a 64-bit mantissa, for every ps. A product rounded to a plain
// double would be one too high at every multiple of 10000. (The double
// product is stored through a volatile: the x87 unit of 32-bit x86 would
// otherwise keep it in extended precision, where it isn't too high.)
TEST(EngineTest, HorsepowerMatchesTheExtendedProductForEveryPs) {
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

TEST(EngineTest, PowerColumn) {
  struct Case {
    uint16_t ps;
    const char* text;
  } const cases[] = {
      {0, " Pwr   0ps    0hp"}, {1, " Pwr   1ps    0hp"}, {280, " Pwr 280ps  276hp"},
      {10000, " Pwr10000ps 9860hp"}, {65535, " Pwr65535ps 64624hp"},
  };
  for (const Case& c : cases) {
    std::string line;
    AppendEnginePower(c.ps, &line);
    EXPECT_EQ(line, c.text) << c.ps;
  }
}

TEST(EngineTest, SpeedColumn) {
  struct Case {
    uint16_t tens;
    const char* text;
  } const cases[] = {
      {0, "/         "}, {1, "/   10rpm,"}, {680, "/ 6800rpm,"}, {9999, "/99990rpm,"}, {10000, "/100000rpm,"},
      {65535, "/655350rpm,"},
  };
  for (const Case& c : cases) {
    std::string line;
    AppendEngineSpeed(c.tens, &line);
    EXPECT_EQ(line, c.text) << c.tens;
  }
}

TEST(EngineTest, TextAfterTheTorque) {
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
    std::string line;
    AppendTextAfterTorque(c.text, &line);
    EXPECT_EQ(line, c.shown) << c.text;
  }
}

TEST(EngineTest, DisplacementAlwaysTakesNinePlaces) {
  struct Case {
    uint16_t code;
    const char* text;
  } const cases[] = {
      {0, "         "},     {1998, "   1998cc"}, {8191, "   8191cc"},
      {8192, " 1x   0cc"},  {0x428E, " 2x 654cc"}, {0xFFFF, " 7x8191cc"},
  };
  for (const Case& c : cases) {
    std::string line;
    AppendEngineDisplacement(c.code, &line);
    EXPECT_EQ(line, c.text) << c.code;
  }
}

TEST(EngineTest, TorqueShowsTenthsExactlyForEveryWord) {
  for (int word = 0; word <= 0xFFFF; ++word) {
    const std::vector<testing::Put> fields = {{50, 2, word}};
    const testing::Bytes row = testing::RowBytes(28, fields);
    RowContext context;
    context.row = ByteReader(row.data(), row.size());
    std::string line;
    ASSERT_TRUE(EngineColumns(context, &line).ok());
    char expected[32];
    std::snprintf(expected, sizeof expected, " Trq %2d.%dkgm/", word / 10, word % 10);
    ASSERT_NE(line.find(expected), std::string::npos) << word << ": " << line;
  }
}

TEST(EngineTest, NameColumnsKeepLongAndBlankNamesWhole) {
  LineList strings;
  strings.Add("  L4  ");
  strings.Add("ABCDEFGHIJKL");
  const testing::Bytes row = testing::RowBytes(28, {{4, 2, 0}, {6, 2, 1}, {8, 2, 1}});
  RowContext context;
  context.row = ByteReader(row.data(), row.size());
  context.strings = &strings;
  std::string line;
  ASSERT_TRUE(EngineColumns(context, &line).ok());
  EXPECT_EQ(line.substr(line.size() - 33), "   L4   ABCDEFGHIJKL ABCDEFGHIJKL");
}

TEST(EngineTuningTest, HexadecimalBytesShowTwoUpperCaseDigits) {
  const testing::Bytes row = testing::RowBytes(10, {{8, 1, 12}, {9, 1, 10}, {10, 1, 255}, {11, 1, 10}, {18, 1, 7}});
  RowContext context;
  context.row = ByteReader(row.data(), row.size());
  std::string na;
  std::string turbo;
  ASSERT_TRUE(NaTuneColumns(context, &na).ok());
  ASSERT_TRUE(TurbineKitColumns(context, &turbo).ok());
  EXPECT_EQ(na, " stage 12  ofs9:10  ofs0A:255  ofs0B:0A");
  EXPECT_EQ(turbo, " stage 12  ofs9:0A  ofs18:  7%  ofs19:  0%");
}

}  // namespace
}  // namespace kestrin
