/*
 * Turns one field of a row into text, in two forms: the padded column of a construct line, and the
 * bare value without column padding. Both start from StoredValue, which reads the raw number out
 * of the row. ShownInteger, ScaledValue and NameOf then turn that number into what is shown, and
 * the Append helpers print it. Text is added to the end of the caller's string, so what it already
 * holds stays. Nothing is kept between calls.
 */
#include "construct/field_text.h"

#include <cstdio>

#include "construct/categories/engine.h"
#include "construct/print_format.h"
#include "construct/string_lookup.h"
#include "platform/convert.h"

namespace kestrin {

namespace {

// The field formats convert an int (d, X); row numbers and hexadecimal
// value texts a long long (lld, llX).
void AppendInt(std::string* out, const char* format, int value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, value);
  // snprintf returns the length the full text would have, even when it had to cut it. The append
  // is therefore capped at what the buffer holds: a 70-character result adds 63 characters,
  // without the closing zero.
  if (n > 0) out->append(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

void AppendNumber(std::string* out, const char* format, long long value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, value);
  if (n > 0) out->append(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

void AppendDouble(std::string* out, const char* format, double value) {
  char text[400];  // wide enough for any double with the few decimals used
  const int n = std::snprintf(text, sizeof text, format, value);
  if (n > 0) out->append(text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

// The bias comes off before scaling: a stored 150 with bias 100 and scale 0.5 gives 25, not -25.
double ScaledValue(const Field& field, const RowView& view) {
  return (static_cast<double>(StoredValue(field, view)) - field.bias) * field.scale;
}

// Text padded with blanks to width, on the left or (left-aligned) on the
// right; a longer text is kept whole.
void AppendPadded(std::string* out, std::string_view text, int width, bool left) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  const size_t pad = text.size() < w ? w - text.size() : 0;
  if (!left) out->append(pad, ' ');
  out->append(text);
  if (left) out->append(pad, ' ');
}

}  // namespace

// Bytes and words come back unsigned, an int32 keeps its sign, and a field without a width stands
// for the row number instead of row data. A negative offset reads at 0.
int64_t StoredValue(const Field& field, const RowView& view) {
  const size_t at = field.offset >= 0 ? static_cast<size_t>(field.offset) : 0;
  switch (field.width) {
    case Width::kByte:
      return view.row.U8(at);
    case Width::kWord:
      return view.row.U16(at);
    case Width::kInt32:
      return view.row.I32(at);
    case Width::kNone:
      return static_cast<int64_t>(view.number);
  }
  return 0;
}

// Applies the field's integer conversion; kinds without one, such as hexadecimal, return the
// stored value as it is.
int64_t ShownInteger(const Field& field, const RowView& view) {
  const int64_t v = StoredValue(field, view);
  switch (field.shown) {
    case Shown::kDecimal:
      return v * field.factor;
    case Shown::kHorsepower:
      return HorsepowerOf(static_cast<uint16_t>(v));
    case Shown::kRelative: {
      // 0 stays 0; anything else is v - base + 105, so a base of 105 shows
      // the values unchanged.
      const int base = view.row.U8(static_cast<size_t>(field.base_offset));
      return v == 0 ? 0 : v - base + 105;
    }
    case Shown::kRacingMark:
      // Looks at the low three bits alone: 0x0A gives 1, 0x08 gives 0.
      return (v & 0x07) != 0 ? 1 : 0;
    default:
      return v;
  }
}

// The stored value is the line index. A negative int32 becomes a huge index, which lies past the
// end of the list and so gives an empty name.
std::string_view NameOf(const Field& field, const RowView& view) {
  return LookUpString(view.strings, static_cast<size_t>(StoredValue(field, view)));
}

// The layout is decided first, since some layouts write the whole column themselves; the rest fall
// through to the field's format. A field without a format adds nothing to the line.
void AppendLineText(const Field& field, const RowView& view, std::string* line) {
  if (field.format == nullptr) return;
  switch (field.layout) {
    case Layout::kTextAfterTorque:
      AppendTextAfterTorque(NameOf(field, view), line);
      return;
    case Layout::kDisplacement:
      AppendEngineDisplacement(static_cast<uint16_t>(StoredValue(field, view)), line);
      return;
    case Layout::kRacingMark:
      // Both texts are four characters wide, so the columns that follow stay aligned.
      line->append(ShownInteger(field, view) != 0 ? " [R]" : "    ");
      return;
    case Layout::kBlankAtZero:
      if (StoredValue(field, view) == 0) {
        line->append(field.blank);
        return;
      }
      break;
    case Layout::kPrintf:
      break;
  }
  // A name is a view with no closing zero, so it can't go through %s. The format is split into its
  // parts and the padding done by hand.
  if (field.shown == Shown::kName) {
    PrintFormat f;
    ParsePrintFormat(field.format, &f);
    line->append(f.prefix);
    AppendPadded(line, NameOf(field, view), f.width, f.left);
    line->append(f.suffix);
  } else if (field.shown == Shown::kScaled) {
    AppendDouble(line, field.format, ScaledValue(field, view));
  } else if (field.shown == Shown::kRowNumber) {
    // The row number's format is written for a long long ("%04llX").
    AppendNumber(line, field.format, static_cast<long long>(StoredValue(field, view)));
  } else {
    // Every other shown integer fits an int: bytes, words (times 10 at
    // most), int32s, hp and relative values.
    AppendInt(line, field.format, static_cast<int>(ShownInteger(field, view)));
  }
}

// 6 is what printf itself uses for %f without a precision; "%7.3f" gives 3.
int ScaledDecimals(const Field& field) {
  PrintFormat f;
  if (field.format == nullptr || !ParsePrintFormat(field.format, &f)) return 6;
  return f.precision >= 0 ? f.precision : 6;
}

// Width counts as digits only when the format pads with zeros: "%04X" gives 4, "%4X" gives 1.
// Without a usable format, it is two digits per stored byte.
int HexDigits(const Field& field) {
  PrintFormat f;
  if (field.format == nullptr || !ParsePrintFormat(field.format, &f)) return 2 * WidthBytes(field.width);
  return f.zero ? f.width : 1;
}

void AppendValueText(const Field& field, const RowView& view, std::string* out) {
  switch (field.shown) {
    case Shown::kRowNumber:
      AppendNumber(out, "%04llX", static_cast<long long>(StoredValue(field, view)));
      return;
    case Shown::kHex: {
      char format[16];
      std::snprintf(format, sizeof format, "%%0%dllX", HexDigits(field));
      // A negative int32 is widened with its sign, so -1 would print as 16 digits; the mask keeps
      // the low 32 bits and prints FFFFFFFF.
      AppendNumber(out, format, static_cast<long long>(StoredValue(field, view)) & 0xFFFFFFFFLL);
      return;
    }
    case Shown::kScaled: {
      char format[16];
      std::snprintf(format, sizeof format, "%%.%df", ScaledDecimals(field));
      AppendDouble(out, format, ScaledValue(field, view));
      return;
    }
    case Shown::kName:
      out->append(Trim(NameOf(field, view)));
      return;
    case Shown::kDisplacement: {
      std::string text;
      AppendEngineDisplacement(static_cast<uint16_t>(StoredValue(field, view)), &text);
      out->append(Trim(text));
      return;
    }
    case Shown::kDecimal:
    case Shown::kHorsepower:
    case Shown::kRelative:
    case Shown::kRacingMark:
      AppendNumber(out, "%lld", static_cast<long long>(ShownInteger(field, view)));
      return;
  }
}

std::string ValueText(const Field& field, const RowView& view) {
  std::string text;
  AppendValueText(field, view, &text);
  return text;
}

bool IsNumericValue(const Field& field) {
  switch (field.shown) {
    case Shown::kDecimal:
    case Shown::kScaled:
    case Shown::kHorsepower:
    case Shown::kRelative:
    case Shown::kRacingMark:
      return true;
    default:
      return false;
  }
}

}  // namespace kestrin
