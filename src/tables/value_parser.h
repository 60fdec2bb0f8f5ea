// Reading a field's value text back: the inverse of ValueText, with the
// forms a spreadsheet makes of the exported texts.
//
// Taken: surrounding blanks; hexadecimal digits in either case and with
// fewer or more leading zeros ("5" and "00005" for "0005"); decimals with
// fewer or more trailing zeros ("3.5" and "3.500" for a field shown as
// "3.50"); a whole number written with zero decimals ("12.0"); a leading
// "+". Refused, each with the reason as the failure's message: an empty
// text, a text that isn't a number (or hexadecimal digits), a value outside
// what the field's bytes hold, a value between the field's steps (35.55 for
// a tenths field), and every number in exponent form (1E+05): a spreadsheet
// makes that of a long number or of a code such as 1E05, and taking it
// could give the value another meaning.
#ifndef KESTRIN_TABLES_VALUE_PARSER_H
#define KESTRIN_TABLES_VALUE_PARSER_H

#include <cstdint>
#include <string_view>

#include "fields/field.h"
#include "platform/result.h"

namespace kestrin {

// The value the text stands for:
//   decimal, hexadecimal and scaled fields: the stored value (bytes and
//     words unsigned, int32 signed; hexadecimal int32 digits are its 32 bits)
//   the row number: the number
//   hp, relative values and the mark: the shown integer
// Names and displacement texts are no numbers: they always fail.
// On failure the message says why, without the field or the text.
Status ParseValueText(const Field& field, std::string_view text, int64_t* value);

// As above; old_text, the value text the table was exported with, lets a
// refusal say what a spreadsheet probably made of it (the code 1E05 read as
// the number 100000), and such a text is never taken as digits.
Status ParseValueText(const Field& field, std::string_view text, std::string_view old_text, int64_t* value);

// The same reading for many values of one field: what the field's scale
// asks for is worked out once.
class ValueParser {
 public:
  explicit ValueParser(const Field& field);

  Status Parse(std::string_view text, int64_t* value) const { return Parse(text, std::string_view(), value); }
  Status Parse(std::string_view text, std::string_view old_text, int64_t* value) const;

  // The forms the export writes, read without a message: true with the
  // value Parse(text) gives when text is the hexadecimal digits of a
  // hexadecimal field or row number, or a plain number ([+-] digits
  // [. digits]) of a number field, in range and on the scale. False leaves
  // the text to Parse (blanks around it, other forms, refusals).
  bool Quick(std::string_view text, int64_t* value) const;

 private:
  bool PlainNumber(std::string_view text, int64_t* value) const;
  bool PlainHex(std::string_view text, int64_t* value) const;

  const Field* field_;
  // The shown value is (stored - bias) * step / 10^places, between low and
  // high.
  int places_ = 0;
  int64_t step_ = 1;
  int64_t bias_ = 0;
  int64_t low_ = INT32_MIN;
  int64_t high_ = INT32_MAX;
  // Hexadecimal fields: the largest value their digits may give.
  uint64_t hex_high_ = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_VALUE_PARSER_H
