// Values a spreadsheet took for dates or times: what they look like once
// saved, and the words that say so.
//
// A spreadsheet reads a typed "5.5" or "5-5" as the 5th of May and then
// shows and saves it in a date form of its locale ("05.Mai", "5-May",
// "05/05/2023", "2023-05-05", "05.05.2023", "5. Mai"); "5:30" becomes a time.
// A workbook keeps such a cell as a number with a date format (its serial
// number of days since 1899-12-30); a CSV file keeps the text.
#ifndef KESTRIN_TABLES_SPREADSHEET_DATES_H
#define KESTRIN_TABLES_SPREADSHEET_DATES_H

#include <string>
#include <string_view>

namespace kestrin {

// True when text has a date or time form: day, month and year as digits
// separated by '.', '/' or '-' (in any of the usual orders, the year
// optional with '/' and with a closing '.'), a month name (English, German,
// French, Spanish, Italian or Dutch, whole or shortened) with a day or a
// year, a time (5:30, 05:30:00, 5:30 PM), or a date followed by a time.
// Plain numbers ("5.5", "-12", "1.234.567") are none.
bool LooksLikeDateOrTime(std::string_view text);

// A serial number of a date cell as a spreadsheet shows it: "the date
// 2023-03-15", "the date 2023-03-15 12:00", "the time 06:00". Empty when it
// isn't one (negative, not a number, past the year 9999).
std::string DateOfSerial(std::string_view serial);

// The refusal of a date or time where a number or a code belongs:
// "a date or time (SHOWN), not a number: a spreadsheet probably read the
// value as a date; REMEDY". shown may be empty.
std::string DateWhereNumberBelongs(std::string_view shown, std::string_view remedy);
std::string DateWhereCodeBelongs(std::string_view shown, std::string_view remedy);

// The remedy for a CSV file: the value is gone, only the date is left.
extern const char kDateInCsvRemedy[];

}  // namespace kestrin

#endif  // KESTRIN_TABLES_SPREADSHEET_DATES_H
