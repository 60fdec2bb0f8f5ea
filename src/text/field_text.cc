#include "text/field_text.h"

#include "fields/categories/engine.h"
#include "text/column_text.h"
#include "text/print_format.h"
#include "fields/string_lookup.h"

namespace kestrin {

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
      return (v & 0x07) != 0 ? 1 : 0;
    default:
      return v;
  }
}

std::string_view NameOf(const Field& field, const RowView& view) {
  return LookUpString(view.strings, static_cast<size_t>(StoredValue(field, view)));
}

void AppendLineText(const Field& field, const RowView& view, std::string* line) {
  ColumnTextOf(field).AppendLine(view, line);
}

int ScaledDecimals(const Field& field) {
  PrintFormat f;
  if (field.format == nullptr || !ParsePrintFormat(field.format, &f)) return 6;
  return f.precision >= 0 ? f.precision : 6;
}

int HexDigits(const Field& field) {
  PrintFormat f;
  if (field.format == nullptr || !ParsePrintFormat(field.format, &f)) return 2 * WidthBytes(field.width);
  return f.zero ? f.width : 1;
}

void AppendValueText(const Field& field, const RowView& view, std::string* out) {
  ColumnTextOf(field).AppendValue(view, out);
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
