/*
 * Turns field descriptions into values, ranges and English text. Stored bytes become integers or
 * names, and ScaleOf reduces a floating-point scale to a whole step and a number of decimal
 * places, so that ranges and steps can be written with integer arithmetic. FieldDescription builds
 * the full text of a field by joining ValueInWords, PlaceInWords and the range. The functions keep
 * no state between calls; the two writers fill a caller's buffer and return the position after
 * their last character.
 */
#include "fields/field_kind.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fields/print_format.h"
#include "fields/string_lookup.h"
#include "platform/convert.h"

namespace kestrin {

namespace {

// By Shown, in the enumeration's order.
constexpr KindTraits kKinds[] = {
    {"rownumber", true, ValueForm::kHexDigits},      // kRowNumber
    {"decimal", false, ValueForm::kNumber},          // kDecimal
    {"hex", false, ValueForm::kHexDigits},           // kHex
    {"scaled", false, ValueForm::kNumber},           // kScaled
    {"name", true, ValueForm::kText},                // kName
    {"horsepower", true, ValueForm::kNumber},        // kHorsepower
    {"relative", true, ValueForm::kNumber},          // kRelative
    {"mark", true, ValueForm::kNumber},              // kRacingMark
    {"displacement", true, ValueForm::kText},        // kDisplacement
};
// KindOf indexes the table by enumerator value, so each row must stand at its kind's place. The
// assertion checks the count against kDisplacement as the last kind, not the order of the rows.
static_assert(sizeof kKinds / sizeof kKinds[0] == static_cast<size_t>(Shown::kDisplacement) + 1,
              "every kind has its row");

// The field's line format taken apart; false when it has none (or none
// that parses).
bool FormatOf(const Field& field, PrintFormat* parts) {
  return field.format != nullptr && ParsePrintFormat(field.format, parts);
}

// Digits of 0 <= v < 10^count right-aligned in count places, blanks before.
char* PutPadded(unsigned v, int count, char* p) {
  // Fills from the right; the do loop runs once even for 0, which therefore shows as one digit.
  // 654 in four places gives a blank and 654.
  char* end = p + count;
  char* q = end;
  do {
    *--q = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && q > p);
  while (q > p) *--q = ' ';
  return end;
}

// %g drops trailing zeros, so a bias of 128 reads 128 and a scale of 0.05 reads 0.05.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

const KindTraits& KindOf(Shown shown) { return kKinds[static_cast<size_t>(shown)]; }

int WidthBytes(Width width) {
  switch (width) {
    case Width::kByte:
      return 1;
    case Width::kWord:
      return 2;
    case Width::kInt32:
      return 4;
    case Width::kNone:
      return 0;
  }
  return 0;
}

const char* WidthName(Width width) {
  switch (width) {
    case Width::kByte:
      return "byte";
    case Width::kWord:
      return "word";
    case Width::kInt32:
      return "int32";
    case Width::kNone:
      return "none";
  }
  return "none";
}

// Kinds without a case give the stored integer unchanged, so a scaled field comes back unscaled
// here. A stored 650 in the rpm field, whose factor is 10, gives 6500.
int64_t ShownInteger(const Field& field, const RowView& view) {
  const int64_t v = StoredValue(field, view);
  switch (field.shown) {
    case Shown::kDecimal:
      return v * field.factor;
    case Shown::kHorsepower:
      return HorsepowerOf(static_cast<uint16_t>(v));
    case Shown::kRelative:
      return RelativeValue(v, view.row.U8(static_cast<size_t>(field.base_offset)));
    case Shown::kRacingMark:
      return IsRacingMark(v) ? 1 : 0;
    default:
      return v;
  }
}

// Meant for kName fields: their width is an unsigned word, so the cast never meets a negative
// index.
std::string_view NameOf(const Field& field, const RowView& view) {
  return LookUpString(view.strings, static_cast<size_t>(StoredValue(field, view)));
}

// Finds the fewest decimal places at which one stored unit is a whole number of steps. A scale of
// 0.05 gives 0.05, 0.5 and then 5, so places is 2 and step is 5; 0.1 gives places 1 and step 1.
FieldScale ScaleOf(const Field& field) {
  FieldScale s;
  if (field.shown == Shown::kDecimal) {
    s.step = field.factor;
  } else if (field.shown == Shown::kScaled) {
    double power = 1;
    for (int places = 0; places <= 9; ++places, power *= 10) {
      const double units = field.scale * power;
      // Powers of ten times a decimal fraction are seldom exact in binary, hence the tolerance,
      // which grows with the value once that exceeds 1.
      if (std::fabs(units - std::round(units)) < 1e-9 * (units > 1 ? units : 1)) {
        s.places = places;
        s.step = std::llround(units);
        break;
      }
    }
    s.bias = std::llround(field.bias);
    s.whole_bias = static_cast<double>(s.bias) == field.bias;
  }
  // A scale of 0 passes the test above with step 0; without this, ShownUnitsText would turn every
  // stored value into zero.
  if (s.step == 0) s.step = 1;
  return s;
}

// Nonzero only where the shown value is the stored integer, less a whole bias, with a decimal
// point set into it: 0.1 gives 1 and 0.01 gives 2, but 0.05 has step 5 and gives 0.
int FixedDecimals(const Field& field) {
  if (field.shown != Shown::kScaled) return 0;
  const FieldScale s = ScaleOf(field);
  return s.step == 1 && s.whole_bias && s.places >= 1 && s.places <= 3 ? s.places : 0;
}

// 6 is the precision printf itself uses for %f when the format names none.
int ShownDecimals(const Field& field) {
  PrintFormat f;
  if (!FormatOf(field, &f)) return 6;
  return f.precision >= 0 ? f.precision : 6;
}

// Only zero padding guarantees digits: %04X shows at least 4, while %2X pads with a blank and may
// show just 1. Without a format, the full width of the stored value counts.
int HexDigitsShown(const Field& field) {
  PrintFormat f;
  if (!FormatOf(field, &f)) return 2 * WidthBytes(field.width);
  return f.zero ? f.width : 1;
}

// The row number has width kNone, whose byte count of 0 would allow no digits at all.
int HexDigitsHeld(const Field& field) {
  return field.shown == Shown::kRowNumber ? 16 : 2 * WidthBytes(field.width);
}

ValueRange StoredRange(const Field& field) {
  switch (field.width) {
    case Width::kByte:
      return {0, 0xFF};
    case Width::kWord:
      return {0, 0xFFFF};
    case Width::kInt32:
    case Width::kNone:
      break;
  }
  return {INT32_MIN, INT32_MAX};
}

// Negating in unsigned arithmetic keeps even the lowest int64_t well defined.
std::string UnitsText(int64_t units, int places) {
  const bool negative = units < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  std::string digits = std::to_string(magnitude);
  if (places > 0) {
    const size_t p = static_cast<size_t>(places);
    // Leaves at least one digit before the point: 5 units at 2 places become 005 and then 0.05.
    if (digits.size() <= p) digits.insert(0, p + 1 - digits.size(), '0');
    digits.insert(digits.size() - p, ".");
  }
  return (negative ? "-" : "") + digits;
}

// For a bias of 128 and a scale of 0.05, byte 0 gives -128 x 5 = -640 units, shown as -6.40, and
// byte 255 gives 6.35.
std::string ShownUnitsText(const Field& field, int64_t stored) {
  if (field.shown != Shown::kDecimal && field.shown != Shown::kScaled) return std::to_string(stored);
  const FieldScale s = ScaleOf(field);
  return UnitsText((stored - s.bias) * s.step, s.places);
}

// One past the highest offset read, which is the least length a row needs for this field; 0 when
// no byte is read.
size_t FieldReach(const Field& field) {
  size_t reach = 0;
  ForEachByteRead(field, [&reach](size_t at) { reach = reach > at + 1 ? reach : at + 1; });
  return reach;
}

// Names are compared as text because a source and its field's name are separate literals. Null
// means either that the field has no source or that the given list lacks it.
const Field* SourceOf(const Field& field, const std::vector<const Field*>& fields) {
  if (field.source == nullptr) return nullptr;
  for (const Field* f : fields) {
    if (std::strcmp(f->name, field.source) == 0) return f;
  }
  return nullptr;
}

// Both texts are four characters long, so the columns after the mark stay aligned.
const char* RacingMarkText(bool set) { return set ? " [R]" : "    "; }

// Needs room for kDisplacementSize characters at p and writes no terminator. Code 1998 gives three
// blanks and 1998cc; code 0x428E has count 2 and 654 in its low bits, giving a blank, 2x, a blank
// and 654cc.
char* WriteDisplacement(uint16_t code, char* p) {
  if (code == 0) {
    std::memset(p, ' ', kDisplacementSize);
    return p + kDisplacementSize;
  }
  *p++ = ' ';
  if (code < 0x2000) {
    p = PutPadded(code, 6, p);
  } else {
    *p++ = static_cast<char>('0' + (code >> 13));
    *p++ = 'x';
    // Thirteen bits hold at most 8191, so four places suffice, and the three bits above them give
    // a single digit.
    p = PutPadded(code & 0x1FFFu, 4, p);
  }
  *p++ = 'c';
  *p++ = 'c';
  return p;
}

// Must agree with WriteTextAfterTorque: slash, eight places and five blanks make 14, while a
// longer text takes a slash, one blank and itself, so nine characters need 11.
size_t TextAfterTorqueSize(std::string_view trimmed) {
  return trimmed.size() > 8 ? 2 + trimmed.size() : 14;
}

char* WriteTextAfterTorque(std::string_view trimmed, char* p) {
  *p++ = '/';
  if (trimmed.size() > 8) {
    *p++ = ' ';
  } else {
    std::memset(p, ' ', 8 - trimmed.size());
    p += 8 - trimmed.size();
  }
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!trimmed.empty()) std::memcpy(p, trimmed.data(), trimmed.size());
  p += trimmed.size();
  if (trimmed.size() <= 8) {
    std::memset(p, ' ', 5);
    p += 5;
  }
  return p;
}

// Source names come wrapped in backquotes for markdown; FieldDescription strips them again for
// plain text.
std::string ValueInWords(const Field& field) {
  // Field names hold no character that markdown code would need escaped.
  const std::string source = field.source ? "`" + std::string(field.source) + "`" : "";
  switch (field.shown) {
    case Shown::kRowNumber:
      return "the row's number in the split, hexadecimal";
    case Shown::kDecimal:
      return field.factor == 1 ? "decimal" : "decimal, the stored value times " + std::to_string(field.factor);
    case Shown::kHex:
      return "hexadecimal, " + std::to_string(HexDigitsShown(field)) + " digits at least";
    case Shown::kScaled: {
      std::string text = field.bias == 0 ? "stored" : "(stored - " + Number(field.bias) + ")";
      const int decimals = ShownDecimals(field);
      return text + " x " + Number(field.scale) + ", " + std::to_string(decimals) +
             (decimals == 1 ? " decimal" : " decimals");
    }
    case Shown::kName:
      return "name: the line of the string list that " + source + " gives, trimmed";
    case Shown::kHorsepower:
      return "hp from the ps in " + source;
    case Shown::kRelative:
      return "relative to byte " + std::to_string(field.base_offset) + " (0 stays 0)";
    case Shown::kRacingMark:
      return "1 when any of bits 0 to 2 of the byte is set, else 0";
    case Shown::kDisplacement:
      return "displacement text of the code in " + source;
  }
  return "";
}

// ShownDecimals answers 6 for an integer format without a precision, so kinds other than kScaled
// are given 0 here.
int CellDecimals(const Field& field) { return field.shown == Shown::kScaled ? ShownDecimals(field) : 0; }

std::string ScaleStepText(const Field& field) {
  const FieldScale s = ScaleOf(field);
  return UnitsText(s.step, s.places);
}

namespace {

// "fSR" and 1 for "fSR.1"; false for a name without a numbered part.
bool GroupOf(std::string_view name, std::string_view* group, int* number) {
  // Splitting at the last dot keeps hidden fields out of the groups: fI.1.raw ends in raw, which
  // isn't a number, so it isn't counted with fI.1. The outputs are written only on success.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
  int n = 0;
  for (size_t i = dot + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + (name[i] - '0');
  }
  *group = name.substr(0, dot);
  *number = n;
  return true;
}

// Null outside 1 to 12 makes the caller fall back to digits followed by th.
const char* Ordinal(int n) {
  static const char* const kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh",
                                          "eighth", "ninth", "tenth", "eleventh", "twelfth"};
  return n >= 1 && n <= 12 ? kOrdinals[n - 1] : nullptr;
}

}  // namespace

// Tries three explanations and returns the first that fits: a numbered group with several members,
// a stored field that another field names as its source, and a name starting with ofs. An empty
// string means none fits. The field fSR.1 is called the first value of group fSR, with bytes 31,
// 29 and 30, because members keep the order of the list.
std::string PlaceInWords(const Field& field, const std::vector<const Field*>& fields) {
  const std::string_view name = field.name;
  std::string_view group;
  int number = 0;
  if (GroupOf(name, &group, &number)) {
    std::vector<const Field*> members;
    for (const Field* f : fields) {
      std::string_view g;
      int k = 0;
      if (GroupOf(f->name, &g, &k) && g == group) members.push_back(f);
    }
    if (members.size() > 1) {
      std::string text = "The ";
      text += Ordinal(number) != nullptr ? Ordinal(number) : std::to_string(number) + "th";
      text += " value the line shows in its group " + std::string(group) + ", which shows bytes ";
      std::string formats;
      for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) text += i + 1 == members.size() ? " and " : ", ";
        text += std::to_string(members[i]->offset);
        if (members[i]->format != nullptr) formats += members[i]->format;
      }
      text += " in this order";
      if (!formats.empty()) text += " (\"" + std::string(Trim(formats)) + "\")";
      return text + ".";
    }
  }
  for (const Field* f : fields) {
    if (f->source != nullptr && name == f->source && f != &field) {
      return "The stored value behind " + std::string(f->name) + ", which the line shows in its place.";
    }
  }
  if (name.size() > 3 && name.substr(0, 3) == "ofs") {
    // The digits after "ofs" are the field's byte offset in hexadecimal.
    const std::string digits(name.substr(3));
    char* end = nullptr;
    const long offset = std::strtol(digits.c_str(), &end, 16);
    std::string where;
    // Names the byte only if the hexadecimal reading matches the real offset: ofs0C is byte 12,
    // but ofs22 at byte 22 would read as 34 and gets no number.
    if (end != nullptr && *end == '\0' && offset == field.offset) {
      where = std::to_string(field.offset) == digits ? " (byte " + digits + ")"
                                                      : " (hexadecimal " + digits + ": byte " + std::to_string(offset) + ")";
    }
    return "Named after its place in the row" + where + ": what the game does with it isn't known.";
  }
  return std::string();
}

// The text runs from where the value lies, through how it is shown and its place in the line, to
// its limits and what import does with an edit.
std::string FieldDescription(const Field& field, const std::vector<const Field*>& fields) {
  std::string text = field.name;
  if (field.width == Width::kNone) {
    text += ": the row's number in its split (not stored in the row).";
  } else {
    const char* what = field.width == Width::kByte   ? "an unsigned byte"
                       : field.width == Width::kWord ? "an unsigned 16-bit word"
                                                     : "a signed 32-bit number";
    text += ": " + std::string(what) + " at byte " + std::to_string(field.offset) + " of the row";
    if (field.width != Width::kByte) text += " (little-endian)";
    text += ".";
  }
  std::string shown = ValueInWords(field);
  for (size_t at = shown.find('`'); at != std::string::npos; at = shown.find('`')) shown.erase(at, 1);
  text += " Shown as: " + shown + ".";
  const std::string place = PlaceInWords(field, fields);
  if (!place.empty()) text += " " + place;
  if (field.shown == Shown::kDecimal || field.shown == Shown::kScaled) {
    const ValueRange r = StoredRange(field);
    text += " Range " + ShownUnitsText(field, r.low) + " to " + ShownUnitsText(field, r.high);
    // Whole numbers in steps of 1 need no mention; the rpm field, with factor 10, gets a range of
    // 0 to 655350 in steps of 10.
    if (CellDecimals(field) > 0 || ScaleOf(field).step != 1) text += ", in steps of " + ScaleStepText(field);
    text += ".";
  } else if (field.shown == Shown::kHex) {
    text += " A code of up to " + std::to_string(HexDigitsHeld(field)) + " hexadecimal digits, kept as text.";
  }
  if (!IsDerived(field)) {
    // The row number is derived too, but has no source to edit instead, so it is told apart before
    // the general case.
    text += " Stored: an edit here is written into the split by import.";
  } else if (field.shown == Shown::kRowNumber) {
    text += " Says which row of the split this is: keep the rows in their order and don't edit it.";
  } else {
    text += " Derived";
    if (field.source != nullptr) text += " from " + std::string(field.source);
    text += ": import never writes it, it only checks that it shows the old value or the one the row's new "
            "values give";
    if (field.source != nullptr) text += "; edit " + std::string(field.source) + " instead";
    text += ".";
  }
  return text;
}

}  // namespace kestrin
