#include "tables/csv_dialect.h"

#include "tables/csv_reader.h"
#include "tables/spreadsheet_damage.h"

namespace kestrin {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many of the first record's values, read with separator, are names of
// fields.
size_t KnownNames(std::string_view text, char separator, const std::vector<const Field*>& fields) {
  CsvReader reader(text, separator);
  std::vector<std::string_view> names;
  if (reader.Next(&names) != CsvReader::Step::kRecord) return 0;
  size_t known = 0;
  for (std::string_view name : names) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    for (const Field* field : fields) {
      if (name == field->name) {
        ++known;
        break;
      }
    }
  }
  return known;
}

// The parts of [+-] digits [ (.|,) digits ]: where the sign ends, where the
// digits before the decimal sign are grouped by '.' in threes ("1.234.567"),
// and the decimals after a ','.
struct NumberShape {
  bool number = false;   // [+-] whole [, decimals] with whole as below
  bool grouped = false;  // whole holds '.' between groups of three digits
  bool comma = false;    // a ',' before decimals
};

NumberShape ShapeOf(std::string_view t) {
  NumberShape shape;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t group = 0, groups = 1;
  const size_t whole_start = i;
  for (; i < t.size() && (IsDigit(t[i]) || t[i] == '.'); ++i) {
    if (t[i] == '.') {
      // The first group holds 1 to 3 digits, every later one 3.
      if (group == 0 || group > 3 || (groups > 1 && group != 3)) return shape;
      ++groups;
      group = 0;
    } else {
      ++group;
    }
  }
  if (groups > 1 && group != 3) return shape;
  if (i == whole_start && (i == t.size() || t[i] != ',')) return shape;
  shape.grouped = groups > 1;
  if (i < t.size() && t[i] == ',') {
    shape.comma = true;
    for (++i; i < t.size() && IsDigit(t[i]); ++i) {
    }
  }
  shape.number = i == t.size() && t.find_first_of("0123456789") != std::string_view::npos;
  return shape;
}

// The number with its groups' points left out and '.' for the ','.
std::string_view WithDecimalPoint(std::string_view t, std::string* room) {
  room->clear();
  for (char c : t) {
    if (c == '.') continue;
    room->push_back(c == ',' ? '.' : c);
  }
  return *room;
}

}  // namespace

const char kSemicolonDialectNote[] = "read as values separated by ';' with decimal commas";

char CsvSeparator(CsvDialect dialect) { return dialect == CsvDialect::kSemicolon ? ';' : ','; }

CsvDialect DetectCsvDialect(std::string_view text, const std::vector<const Field*>& fields) {
  return KnownNames(text, ';', fields) > KnownNames(text, ',', fields) ? CsvDialect::kSemicolon
                                                                        : CsvDialect::kComma;
}

bool DialectNumber(CsvDialect dialect, std::string_view cell, std::string* room, std::string_view* number,
                   std::string* why) {
  *number = cell;
  const bool has_comma = cell.find(',') != std::string_view::npos;
  if (dialect == CsvDialect::kComma) {
    if (has_comma && ShapeOf(cell).number) {
      *why =
          "a decimal comma: a spreadsheet with a decimal comma saved the file; save it with '.' as the decimal "
          "separator, or as CSV with ';' between values";
      return false;
    }
    return true;
  }
  if (!has_comma && cell.find('.') == std::string_view::npos) return true;
  const NumberShape shape = ShapeOf(cell);
  if (!shape.number) return true;  // "4.8", or no number: as it is
  if (shape.comma) {
    *number = WithDecimalPoint(cell, room);
    return true;
  }
  if (shape.grouped) {
    *why = "a '.' in a file with decimal commas: a number with a thousands separator, or decimals after a "
           "point? give the column a number format without thousands separators, or write the decimals after "
           "a comma";
    return false;
  }
  return true;
}

bool ThousandsFromDecimals(std::string_view cell, std::string_view exported, std::string* why) {
  if (!PointReadAsThousandsSeparator(exported, cell)) return false;
  *why = "probably " + std::string(exported) + ", read by a spreadsheet as " + std::string(cell) +
         " (its '.' taken as a thousands separator): open the exported CSV file with English as its language, "
         "or import the workbook; write " + std::string(cell) + ".000 where " + std::string(cell) +
         " is meant (or give --accept-suspect-columns)";
  return true;
}

}  // namespace kestrin
