// Date and time texts a spreadsheet saves where a number was typed, told
// apart from the numbers and other texts a number column holds.
#include "tables/spreadsheet_dates.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(SpreadsheetDates, TellsDatesAndTimesFromNumbers) {
  const char* const dates[] = {
      // 5.5 typed, as locales save the 5th of May.
      "05.Mai", "5. Mai", "5-May", "05-May-23", "May 5, 2023", "Mai 23", "05.M\xC3\xA4r", "5 mai 2023",
      "05/05/2023", "5/5/23", "5/5", "2023-05-05", "05.05.2023", "05.05.23", "05.05.",
      // Times, alone and after a date.
      "05:30", "5:30", "05:30:00", "05:30:00.5", "5:30 PM", "05.05.2023 05:30", "2023-05-05T05:30:00",
      "5/5/2023, 5:30 AM", " 05.05.2023 ",
  };
  for (const char* text : dates) EXPECT_TRUE(LooksLikeDateOrTime(text)) << text;
  const char* const others[] = {
      "5.5", "-12", "+3.25", "1.234.567", "1.234,5", "13,5", "5-5", "1E+05", "12.", "", "abc", "May", "Mayday 5",
      "5:3", "25:300", "05.05.2023 x", "123/5", "5.5.5.5", "2023-05", "Pwr 5",
  };
  for (const char* text : others) EXPECT_FALSE(LooksLikeDateOrTime(text)) << text;
}

TEST(SpreadsheetDates, SerialNumbersAsDates) {
  EXPECT_EQ(DateOfSerial("45000"), "the date 2023-03-15");
  EXPECT_EQ(DateOfSerial("45000.5"), "the date 2023-03-15 12:00");
  EXPECT_EQ(DateOfSerial("0.25"), "the time 06:00");
  EXPECT_EQ(DateOfSerial("-1"), "");
  EXPECT_EQ(DateOfSerial("x"), "");
}

}  // namespace
}  // namespace kestrin
