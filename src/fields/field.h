// Field tables: every value a category's line shows, described once as data.
//
// A category's row is a list of named fields in the order its line shows
// them. Each field says where its bytes lie in the row (byte offset and
// width), how its value is shown (printf format of the line, scale and bias,
// hexadecimal, a name looked up in the string list, a value computed from
// other bytes) and whether the stored bytes can be got back from the shown
// value. The construct run's text lines, the CSV and JSON export, the import
// of edited tables, the comparison of two versions and the field reference
// are all walks over these tables, so they can't drift apart.
//
//   Scaled("fSR.1", Width::kByte, 31, " fSR %4.1f", 0.1)
//       byte 31 times 0.1, shown as the first value of the fSR group
//   Horsepower("hp", 46, " %4dhp", "Pwr")
//       derived: computed from the word at 46, which the field Pwr holds
//
// Stored fields: each byte a line reads belongs to exactly one stored field,
// and its shown value gives the stored value back. Derived fields read bytes
// of stored fields (named by `source`) and can't be inverted; a derived field
// always comes with its stored field in the same table. A stored field that
// the line shows only through its derived one has no format of its own.
#ifndef KESTRIN_FIELDS_FIELD_H
#define KESTRIN_FIELDS_FIELD_H

#include <cstddef>
#include <cstdint>

namespace kestrin {

// Where the field's value lies: an unsigned byte, an unsigned little-endian
// word, a signed little-endian int32, or nowhere in the row (the row number).
enum class Width : uint8_t { kNone, kByte, kWord, kInt32 };

// How the value is shown.
enum class Shown : uint8_t {
  kRowNumber,     // the row's position in its split, hexadecimal
  kDecimal,       // the value times `factor`, as a decimal integer
  kHex,           // the value in upper-case hexadecimal digits
  kScaled,        // (value - bias) * scale, with the format's decimals
  kName,          // derived: the trimmed line of the string list at the index `source` holds
  kHorsepower,    // derived: hp from the ps that `source` holds
  kRelative,      // derived: the byte relative to its side's base byte (0 stays 0)
  kRacingMark,    // derived: 1 when any of bits 0 to 2 of the byte is set, else 0
  kDisplacement,  // derived: the displacement text of the code that `source` holds
};

// How a field with a format is written into the line, beyond plain printf.
enum class Layout : uint8_t {
  kPrintf,           // the format applied to the shown value
  kBlankAtZero,      // as kPrintf, but a value of 0 gives as many blanks as `blank` says
  kTextAfterTorque,  // "/" and the text right-aligned in eight places and five blanks, or after one blank
  kDisplacement,     // nine places: blanks for 0, " %6dcc" below 8192, else " %dx%4dcc"
  kRacingMark,       // " [R]" when set, four blanks when not
};

struct Field {
  const char* name;      // unique within its table; ASCII, no quoting needed in CSV or JSON
  Width width;
  int offset;            // byte offset within the row; -1 for the row number
  Shown shown;
  const char* format;    // the line's printf format, labels included; nullptr: not on the line
  double scale = 0;      // kScaled: the factor
  double bias = 0;       // kScaled: subtracted before scaling
  int factor = 1;        // kDecimal: the shown value is the stored one times this
  Layout layout = Layout::kPrintf;
  const char* blank = nullptr;  // kBlankAtZero: the text of a zero value
  const char* source = nullptr; // derived: the stored field whose bytes it reads
  int base_offset = -1;         // kRelative: the byte the value is relative to
  bool catalogued = false;      // kName: the construct run enters the name into its catalogue
};

// A category's fields in line order (the leading columns not included).
struct FieldList {
  const Field* fields = nullptr;
  size_t count = 0;

  const Field* begin() const { return fields; }
  const Field* end() const { return fields + count; }
};

template <size_t N>
constexpr FieldList Fields(const Field (&fields)[N]) {
  return FieldList{fields, N};
}

// Builders that read like the table a category's line is described by.
constexpr Field Dec(const char* name, Width width, int offset, const char* format) {
  return Field{name, width, offset, Shown::kDecimal, format};
}
constexpr Field Hex(const char* name, Width width, int offset, const char* format) {
  return Field{name, width, offset, Shown::kHex, format};
}
constexpr Field Scaled(const char* name, Width width, int offset, const char* format, double scale,
                       double bias = 0) {
  return Field{name, width, offset, Shown::kScaled, format, scale, bias};
}
// A stored field that the line shows only through a derived one.
constexpr Field HiddenDec(const char* name, Width width, int offset) {
  return Field{name, width, offset, Shown::kDecimal, nullptr};
}
constexpr Field HiddenHex(const char* name, Width width, int offset) {
  return Field{name, width, offset, Shown::kHex, nullptr};
}
// Derived fields; source names the stored field whose bytes they read.
constexpr Field Name(const char* name, int offset, const char* format, const char* source, bool catalogued) {
  return Field{name, Width::kWord, offset, Shown::kName, format, 0, 0, 1, Layout::kPrintf, nullptr, source, -1,
               catalogued};
}
constexpr Field Derived(const char* name, Width width, int offset, Shown shown, const char* format,
                        const char* source, Layout layout = Layout::kPrintf, int base_offset = -1) {
  return Field{name, width, offset, shown, format, 0, 0, 1, layout, nullptr, source, base_offset};
}

// What each kind of field means (its values, texts and range) is said in
// field_kind.h.

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_FIELD_H
