// What each kind of field means, said once: every output (the construct
// lines, the export, the import, the comparison, the field reference) asks
// here and restates none of it.
//
// A kind is the pair of where a value lies (Width) and how it is shown
// (Shown). The questions a kind answers:
//
//   reading       StoredValue, ShownInteger, NameOf (the value from the row)
//   numbers       ScaleOf (shown = (stored - bias) * step / 10^places),
//                 FixedDecimals, ShownDecimals, HexDigitsShown, HexDigitsHeld
//   range         StoredRange, ShownUnitsText (the range in shown units)
//   bytes         ForEachByteRead, FieldReach
//   relations     IsDerived, SourceOf
//   value text    ValueFormOf (a number, hexadecimal digits or free text)
//   fixed texts   the racing mark, the displacement, the text after the torque
//   in words      ValueInWords (the field reference's description),
//                 FieldDescription (a workbook's header note)
//   spreadsheet   CellTypeOf, CellDecimals, ScaleStepText
//
// A new kind adds its enumerator in field.h and its answers here (the row
// of kKinds in field_kind.cc and the switches that ask for it); the text
// engine writes it through these answers.
#ifndef KESTRIN_FIELDS_FIELD_KIND_H
#define KESTRIN_FIELDS_FIELD_KIND_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field.h"
#include "fields/row_view.h"

namespace kestrin {

// What a field's value text is.
enum class ValueForm : uint8_t {
  kNumber,     // a decimal number (JSON number; digits, sign and point only)
  kHexDigits,  // upper-case hexadecimal digits (a JSON string needing no escapes)
  kText,       // any bytes of the string list (quoted and converted where needed)
};

// The fixed answers of each way of showing a value.
struct KindTraits {
  const char* name;  // the JSON field list's "shown"
  bool derived;      // computed from other fields; import never writes it
  ValueForm form;
};

const KindTraits& KindOf(Shown shown);

inline bool IsDerived(const Field& field) { return KindOf(field.shown).derived; }
inline const char* ShownName(Shown shown) { return KindOf(shown).name; }
inline ValueForm ValueFormOf(const Field& field) { return KindOf(field.shown).form; }

// Bytes the field's value takes in the row (0 for the row number), and the
// short name of a width: "byte", "word", "int32", "none".
int WidthBytes(Width width);
const char* WidthName(Width width);

// The value of the WidthBytes(width) little-endian bytes at b: a byte or
// word zero-extended, an int32 signed.
inline int64_t ValueOfBytes(Width width, const uint8_t* b) {
  switch (width) {
    case Width::kByte:
      return b[0];
    case Width::kWord:
      return b[0] | (b[1] << 8);
    case Width::kInt32:
      return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                  (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    case Width::kNone:
      break;
  }
  return 0;
}

// The stored value the field reads: its bytes (zeros past the row's data),
// the row number for the row number. A derived field gives the value of the
// bytes it reads (a name's index, the ps of hp, ...).
inline int64_t StoredValue(const Field& field, const RowView& view) {
  if (field.width == Width::kNone) return static_cast<int64_t>(view.number);
  const size_t at = field.offset >= 0 ? static_cast<size_t>(field.offset) : 0;
  const size_t n = static_cast<size_t>(WidthBytes(field.width));
  if (view.row.Has(at, n)) return ValueOfBytes(field.width, view.row.data() + at);
  uint8_t bytes[4];
  for (size_t i = 0; i < n; ++i) bytes[i] = view.row.U8(at + i);
  return ValueOfBytes(field.width, bytes);
}

// Horsepower of ps metric horsepower: the integer part of ps times 0.9861,
// computed exactly in integers ((ps * 9861 - 1) / 10000, truncated).
inline int HorsepowerOf(uint16_t ps) { return (static_cast<int>(ps) * 9861 - 1) / 10000; }

// A relative byte v against its side's base byte: 0 stays 0, anything else
// is v - base + 105, so a base of 105 shows the values unchanged.
inline int64_t RelativeValue(int64_t v, int64_t base) { return v == 0 ? 0 : v - base + 105; }

// The racing mark of a byte: any of bits 0 to 2 set.
inline bool IsRacingMark(int64_t v) { return (v & 0x07) != 0; }

// The value as shown, for the fields whose shown value is an integer:
// decimal (times its factor), hexadecimal, the row number, hp, relative
// values and the mark (1 or 0). Not for scaled fields, names and
// displacements (their stored value).
int64_t ShownInteger(const Field& field, const RowView& view);

// The untrimmed line of the string list a kName field looks up.
std::string_view NameOf(const Field& field, const RowView& view);

// A number field's shown value is (stored - bias) * step / 10^places: a
// decimal field has its factor as step, a scaled field the scale written as
// step / 10^places (0.05 is 5 / 10^2).
struct FieldScale {
  int places = 0;
  int64_t step = 1;
  int64_t bias = 0;
  bool whole_bias = true;  // the bias is an integer (else bias is its rounding)
};
FieldScale ScaleOf(const Field& field);

// k when the field's scale is 10^-k (k = 1 to 3) and its bias whole, else 0:
// then (stored - bias) * scale, printed with k decimals, is the integer
// stored - bias with the point k places from the right, exactly (the product
// lies far closer to it than half of the last decimal, for every int32).
int FixedDecimals(const Field& field);

// Decimals of a scaled field's value text: the precision of its line
// format (6 where it gives none, as printf).
int ShownDecimals(const Field& field);

// Hexadecimal digits a hex field's value text has at least (the zero
// padding of its format; a stored field without a format pads to its width).
int HexDigitsShown(const Field& field);

// Hexadecimal digits a value of the field may have when read back: two per
// byte, sixteen for the row number.
int HexDigitsHeld(const Field& field);

// The stored values the field's bytes hold (the int32 range for an int32 and
// the row number).
struct ValueRange {
  int64_t low = 0;
  int64_t high = 0;
};
ValueRange StoredRange(const Field& field);

// units / 10^places as exact decimal text ("-0.05" for -5, 2).
std::string UnitsText(int64_t units, int places);

// The shown value of stored for a number field, as exact decimal text (its
// scale and bias applied); the integer itself for other fields.
std::string ShownUnitsText(const Field& field, int64_t stored);

// Calls read(offset) for every byte of the row the field reads: its own
// bytes, and a relative value's base byte. The row number reads none.
template <typename Read>
void ForEachByteRead(const Field& field, Read read) {
  if (field.offset < 0) return;
  for (int i = 0; i < WidthBytes(field.width); ++i) read(static_cast<size_t>(field.offset + i));
  if (field.shown == Shown::kRelative && field.base_offset >= 0) read(static_cast<size_t>(field.base_offset));
}

// How many bytes from the row's start the field reads at most (0 for the
// row number).
size_t FieldReach(const Field& field);

// The stored field among fields that a derived field reads (its source), or
// nullptr.
const Field* SourceOf(const Field& field, const std::vector<const Field*>& fields);

// Texts of the fixed layouts of a line.
// The mark as the line shows it: " [R]" when set, four blanks when not.
const char* RacingMarkText(bool set);
// A displacement code's text: always nine places; blanks for 0, the cc as
// " %6dcc" below 8192, else the count of bits 13-15 and the cc of bits 0-12
// as " %dx%4dcc".
constexpr size_t kDisplacementSize = 9;
char* WriteDisplacement(uint16_t code, char* p);
// "/" and the trimmed text right-aligned in eight places and five blanks; a
// longer text after one blank instead. TextAfterTorqueSize: its length.
size_t TextAfterTorqueSize(std::string_view trimmed);
char* WriteTextAfterTorque(std::string_view trimmed, char* p);

// How the field's value is shown, in words (the field reference's column).
std::string ValueInWords(const Field& field);

// How a spreadsheet cell holds the field's value: a number cell for the
// number fields, a text cell for codes, names and texts.
enum class CellType : uint8_t { kNumber, kText };
inline CellType CellTypeOf(const Field& field) {
  return ValueFormOf(field) == ValueForm::kNumber ? CellType::kNumber : CellType::kText;
}

// Decimals a number cell shows: those of the value text (a scaled field's
// ShownDecimals), 0 for the whole-number fields.
int CellDecimals(const Field& field);

// The step between two neighbouring shown values as exact decimal text
// ("0.05", "1", "10" for a factor of 10).
std::string ScaleStepText(const Field& field);

// Where the field stands in its table's line, in words: the group of
// values it belongs to (fields named GROUP.N) with the bytes the group
// shows in their order, the derived field a stored one is shown through,
// what a name like ofs36 says. Empty when there is nothing to add. fields:
// the table's fields (TableFields).
std::string PlaceInWords(const Field& field, const std::vector<const Field*>& fields);

// The field described for a person editing it (a workbook's header note):
// where its bytes lie, how its value is shown, its range in shown units,
// and for a derived field what it is computed from and what becomes of an
// edit of it. Plain text, no markup.
std::string FieldDescription(const Field& field, const std::vector<const Field*>& fields);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_FIELD_KIND_H
