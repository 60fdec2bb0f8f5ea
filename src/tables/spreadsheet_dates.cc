/*
 * Decides whether text has the shape of a date or time, and words the messages about such values.
 * LooksLikeDateOrTime cuts the text at the digits before its first colon: the right part goes to
 * Time, the left one to Date, which makes tokens of it and tries NumericDate, then NamedDate.
 * Shape alone counts, not calendar ranges, so 45/99/2023 is a date here. DateOfSerial goes the
 * other way and turns a workbook's day number into words.
 */
#include "tables/spreadsheet_dates.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/convert.h"

namespace kestrin {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII letters, and every byte of a UTF-8 sequence ("Mär", "févr").
bool IsLetter(char c) {
  // The cast is needed where char is signed: there a UTF-8 byte such as 0xC3 is negative and would
  // fail the comparison with 0x80.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// Month names of the locales whose spreadsheets are common, lower case; a
// name is recognised whole or shortened to three letters or more.
const char* const kMonths[] = {
    "january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
    "november", "december",
    "januar", "februar", "m\xC3\xA4rz", "mai", "juni", "juli", "oktober", "dezember",
    "janvier", "f\xC3\xA9vrier", "mars", "avril", "juin", "juillet", "ao\xC3\xBBt", "septembre", "octobre",
    "novembre", "d\303\251cembre",
    "enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
    "noviembre", "diciembre",
    "gennaio", "febbraio", "aprile", "maggio", "giugno", "luglio", "settembre", "ottobre", "dicembre",
    "januari", "februari", "maart", "mei", "augustus", "mrt",
};

bool IsMonthName(std::string_view word) {
  if (word.size() < 3) return false;
  std::string lower(word);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // A prefix match: "sept" fits september, "mayx" fits nothing. "mrt" has its own entry because it
  // is no prefix of maart. Non-ASCII bytes were not folded above, so they must equal the list's.
  for (const char* month : kMonths) {
    const std::string_view name(month);
    if (lower.size() <= name.size() && name.compare(0, lower.size(), lower) == 0) return true;
  }
  return false;
}

// A piece of the text with its kind. text is a view into the caller's string, which has to outlive
// the tokens.
struct Token {
  enum Kind { kDigits, kLetters, kSeparator } kind;
  std::string_view text;
};

// Digit runs, letter runs and single separators; blanks between them are
// separators of their own (several count as one). False for other bytes.
bool Tokens(std::string_view text, std::vector<Token>* tokens) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    size_t end = i + 1;
    Token::Kind kind = Token::kSeparator;
    if (IsDigit(c)) {
      kind = Token::kDigits;
      while (end < text.size() && IsDigit(text[end])) ++end;
    } else if (IsLetter(c)) {
      kind = Token::kLetters;
      while (end < text.size() && IsLetter(text[end])) ++end;
    } else if (c == ' ') {
      while (end < text.size() && text[end] == ' ') ++end;
    } else if (c != '.' && c != '/' && c != '-' && c != ',' && c != '\'') {
      return false;
    }
    // "5. Mai" becomes digits "5", separator ".", separator " " and letters "Mai".
    tokens->push_back(Token{kind, text.substr(i, end - i)});
    i = end;
  }
  return true;
}

// Day, month and year as digits: 05.05.2023, 5/5/23, 2023-05-05, 05.05.
// and 5/5 (a year left out).
bool NumericDate(const std::vector<Token>& t) {
  std::vector<size_t> sizes;
  char separator = 0;
  bool closing_dot = false;
  for (size_t i = 0; i < t.size(); ++i) {
    // Digits must stand at even positions and separators at odd ones, so two separators in a row,
    // as in "5. 5", are refused.
    if (i % 2 == 0) {
      if (t[i].kind != Token::kDigits) return false;
      sizes.push_back(t[i].text.size());
      continue;
    }
    if (t[i].kind != Token::kSeparator || t[i].text.size() != 1) return false;
    const char c = t[i].text[0];
    if (c != '.' && c != '/' && c != '-') return false;
    if (separator != 0 && c != separator) return false;
    separator = c;
    if (i + 1 == t.size()) closing_dot = c == '.';
  }
  // An even count means the text ends in a separator, which only a '.' may do; "5/5/" fails here,
  // and so does an empty list.
  if (t.size() % 2 == 0 && !closing_dot) return false;
  auto short_part = [](size_t size) { return size >= 1 && size <= 2; };
  if (sizes.size() == 3) {
    // The digit counts keep grouped numbers out: 1.234.567 has parts of 1, 3 and 3 digits and fits
    // neither order.
    if (short_part(sizes[0]) && short_part(sizes[1]) && (sizes[2] == 2 || sizes[2] == 4)) return true;
    return sizes[0] == 4 && short_part(sizes[1]) && short_part(sizes[2]);
  }
  if (sizes.size() == 2) {
    // 05.05. (a German date without its year) and 5/5; "5.5" and "5-5" are
    // a number and a difference.
    if (closing_dot) return short_part(sizes[0]) && short_part(sizes[1]);
    return separator == '/' && short_part(sizes[0]) && (short_part(sizes[1]) || sizes[1] == 4);
  }
  return false;
}

// A month name with a day, a year or both: 05.Mai, 5. Mai, 5-May,
// 05-May-23, May 5, 2023, Mai 23.
bool NamedDate(const std::vector<Token>& t) {
  int names = 0, numbers = 0;
  for (const Token& token : t) {
    switch (token.kind) {
      case Token::kLetters:
        if (!IsMonthName(token.text)) return false;
        ++names;
        break;
      case Token::kDigits:
        if (token.text.size() > 4 || token.text.size() == 3) return false;
        ++numbers;
        break;
      case Token::kSeparator:
        break;
    }
  }
  // A month name alone is no date, since a word such as "may" can be ordinary text. Order and
  // separators aren't checked.
  return names == 1 && numbers >= 1 && numbers <= 2;
}

bool Date(std::string_view text) {
  std::vector<Token> tokens;
  if (text.empty() || !Tokens(text, &tokens)) return false;
  return NumericDate(tokens) || NamedDate(tokens);
}

// 5:30, 05:30:00, 05:30:00.5, 5:30 PM.
bool Time(std::string_view text) {
  size_t i = 0;
  // Consumes the whole digit run and then judges its length, so "5:300" fails rather than being
  // read as 5:30 with a rest.
  auto digits = [&](size_t low, size_t high) {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start >= low && i - start <= high;
  };
  if (!digits(1, 2) || i >= text.size() || text[i++] != ':' || !digits(2, 2)) return false;
  if (i < text.size() && text[i] == ':') {
    ++i;
    if (!digits(2, 2)) return false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
      ++i;
      if (!digits(1, 9)) return false;
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view rest = text.substr(i);
  return rest.empty() || EqualsIgnoreCase(rest, "AM") || EqualsIgnoreCase(rest, "PM") ||
         EqualsIgnoreCase(rest, "a.m.") || EqualsIgnoreCase(rest, "p.m.");
}

}  // namespace

// A const array at namespace scope would be local to this file; the extern declaration in the
// header gives it external linkage.
const char kDateInCsvRemedy[] =
    "format the column as a number (or text) before entering values, or import the workbook";

bool LooksLikeDateOrTime(std::string_view text) {
  text = Trim(text);
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return Date(text);
  // The time begins at the digits before the first colon; a date may stand
  // before it, followed by a blank, a comma or ISO's T.
  size_t start = colon;
  while (start > 0 && IsDigit(text[start - 1])) --start;
  // "2023-05-05T05:30" has its colon at 13 and start at 11: Time gets "05:30" and date becomes
  // "2023-05-05T". Without digits before the colon, start equals colon and Time refuses.
  if (!Time(text.substr(start))) return false;
  std::string_view date = text.substr(0, start);
  if (date.empty()) return true;
  if (date.back() == 'T' && date.size() > 1 && IsDigit(date[date.size() - 2])) {
    date.remove_suffix(1);
  } else {
    if (date.back() != ' ') return false;
    date = Trim(date);
    if (!date.empty() && date.back() == ',') date.remove_suffix(1);
  }
  return Date(Trim(date));
}

std::string DateOfSerial(std::string_view serial_text) {
  double serial = 0;
  const std::string_view text = Trim(serial_text);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), serial);
  // Trailing characters, NaN (for which serial >= 0 is false) and infinity are refused. The upper
  // limit also keeps the conversion to an integer in range.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(serial >= 0) || serial > 3e6) {
    return std::string();
  }
  // Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
  const int64_t whole = static_cast<int64_t>(serial);
  // Shifts the serial to a day count that starts on a 1st of March, so that a leap day ends its
  // year. Serial 45000 gives z 738899, era 5, doe 8414, yoe 23, doy 14 and mp 0: day 15, month 3,
  // year 2023.
  const int64_t z = whole - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char out[40];
  // The day's fraction in minutes, rounded: 0.25 gives 360, shown as 06:00. After a whole day, a
  // fraction under half a minute rounds to 0 and just the date is shown.
  const int64_t minutes = static_cast<int64_t>(std::llround((serial - static_cast<double>(whole)) * 1440));
  if (whole == 0 || minutes != 0) {
    if (whole == 0) {
      std::snprintf(out, sizeof out, "the time %02d:%02d", static_cast<int>(minutes / 60 % 24),
                    static_cast<int>(minutes % 60));
    } else {
      std::snprintf(out, sizeof out, "the date %04d-%02d-%02d %02d:%02d", static_cast<int>(year), static_cast<int>(month),
                    static_cast<int>(day), static_cast<int>(minutes / 60 % 24), static_cast<int>(minutes % 60));
    }
  } else {
    std::snprintf(out, sizeof out, "the date %04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day));
  }
  return out;
}

std::string DateWhereNumberBelongs(std::string_view shown, std::string_view remedy) {
  return "a date or time" + (shown.empty() ? std::string() : " (" + std::string(shown) + ")") +
         ", not a number: a spreadsheet probably read the value as a date; " + std::string(remedy);
}

std::string DateWhereCodeBelongs(std::string_view shown, std::string_view remedy) {
  return "a date or time" + (shown.empty() ? std::string() : " (" + std::string(shown) + ")") +
         ", not a code: a spreadsheet probably read the code as a date; " + std::string(remedy);
}

}  // namespace kestrin
