// The two CSV forms spreadsheets save a table in: values separated by ','
// with a decimal point (the export's own form, and what a spreadsheet under
// an English locale writes), and values separated by ';' with a decimal
// comma (what LibreOffice Calc and Excel write under locales whose decimal
// sign is the comma: "1,5" for 1.5).
//
// The header line tells them apart: a header that splits into more of the
// table's field names at ';' than at ',' is of the ';' form. Its number
// columns are then read with the comma as the decimal point:
//   "1,5"      1.5
//   "1.234,5"  1234.5 (a number format with thousands separators)
//   "4.8"      4.8: such a spreadsheet writes no '.' in a number, so this
//              is text it kept as the export wrote it
//   "1.234"    refused: 1234 with a thousands separator, or 1.234 kept?
// In a ','-separated file a comma can only stand in a quoted value; in a
// number column ("1,5") it is refused with the hint that a spreadsheet with
// a decimal comma saved the file.
#ifndef KESTRIN_TABLES_CSV_DIALECT_H
#define KESTRIN_TABLES_CSV_DIALECT_H

#include <string>
#include <string_view>
#include <vector>

#include "fields/field.h"

namespace kestrin {

enum class CsvDialect {
  kComma,      // ',' between values, '.' before the decimals
  kSemicolon,  // ';' between values, ',' before the decimals
};

char CsvSeparator(CsvDialect dialect);

// The dialect of a table file, from its header line (the first record);
// fields: the table's.
CsvDialect DetectCsvDialect(std::string_view text, const std::vector<const Field*>& fields);

// The note of a table file read in the ';' form, after "FILE: ".
extern const char kSemicolonDialectNote[];

// A number column's cell (blanks around it stripped) as the value parser
// reads it, with a '.' before the decimals: *number is cell itself or the
// converted text in *room. False with the refusal in *why when the cell's
// number is ambiguous or written with a decimal comma where the dialect has
// none. A cell that isn't a number at all is passed on as it is, for the
// parser's own message.
bool DialectNumber(CsvDialect dialect, std::string_view cell, std::string* room, std::string_view* number,
                   std::string* why);

// True when cell is what a spreadsheet with a decimal
// comma makes of exported, a number with three decimals, on reading its
// '.' as a thousands separator ("13.500" read as 13500); *why then says
// so.
bool ThousandsFromDecimals(std::string_view cell, std::string_view exported, std::string* why);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_CSV_DIALECT_H
