// The prepared column texts against snprintf: every column of every table,
// for every value its field can hold (every byte and word; int32s at their
// limits, around every power of ten and on a large random sample), by every
// way a text is written (appended to a string, written in place).
#include "text/column_text.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fields/field_kind.h"
#include "text/column_format.h"
#include "text/field_text.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "text/text_steps.h"
#include "platform/convert.h"
#include "platform/line_list.h"

namespace kestrin {
namespace {

std::string Printf(const char* format, ...) {
  std::vector<char> text(8192);
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  if (n < 0 || static_cast<size_t>(n) >= text.size()) return "<error>";
  return std::string(text.data(), static_cast<size_t>(n));
}

// The integer a field shows for stored value v (base: the side's base byte
// of a relative value).
int64_t Shown(const Field& field, int64_t v, int base) {
  switch (field.shown) {
    case Shown::kDecimal:
      return v * field.factor;
    case Shown::kHorsepower:
      return HorsepowerOf(static_cast<uint16_t>(v));
    case Shown::kRelative:
      return v == 0 ? 0 : v - base + 105;
    case Shown::kRacingMark:
      return (v & 7) != 0 ? 1 : 0;
    default:
      return v;
  }
}

std::string Displacement(int64_t code) {
  if (code == 0) return "         ";
  if (code < 0x2000) return Printf(" %6dcc", static_cast<int>(code));
  return Printf(" %dx%4dcc", static_cast<int>(code >> 13), static_cast<int>(code & 0x1FFF));
}

// What the line shows of a field with stored value v, straight from printf.
std::string ExpectedLine(const Field& field, int64_t v, int base) {
  if (field.format == nullptr) return "";
  switch (field.layout) {
    case Layout::kBlankAtZero:
      if (v == 0) return field.blank;
      break;
    case Layout::kRacingMark:
      return Shown(field, v, base) != 0 ? " [R]" : "    ";
    case Layout::kDisplacement:
      return Displacement(v);
    default:
      break;
  }
  if (field.shown == Shown::kScaled) return Printf(field.format, (static_cast<double>(v) - field.bias) * field.scale);
  if (field.shown == Shown::kRowNumber) return Printf(field.format, static_cast<long long>(v));
  return Printf(field.format, static_cast<int>(Shown(field, v, base)));
}

// The bare value text of a field with stored value v.
std::string ExpectedValue(const Field& field, int64_t v, int base) {
  char format[32];
  switch (field.shown) {
    case Shown::kRowNumber:
      return Printf("%04llX", static_cast<long long>(v));
    case Shown::kHex:
      std::snprintf(format, sizeof format, "%%0%dllX", HexDigitsShown(field));
      return Printf(format, static_cast<long long>(v & 0xFFFFFFFFLL));
    case Shown::kScaled:
      std::snprintf(format, sizeof format, "%%.%df", ShownDecimals(field));
      return Printf(format, (static_cast<double>(v) - field.bias) * field.scale);
    case Shown::kDisplacement:
      return std::string(Trim(Displacement(v)));
    default:
      return Printf("%lld", static_cast<long long>(Shown(field, v, base)));
  }
}

// Values of a field's width: all of them for bytes and words; for int32s the
// limits, every power of ten and its neighbours with both signs, and a fixed
// random sample.
std::vector<int64_t> ValuesOf(Width width) {
  std::vector<int64_t> values;
  if (width == Width::kByte || width == Width::kWord) {
    const int64_t top = width == Width::kByte ? 0xFF : 0xFFFF;
    for (int64_t v = 0; v <= top; ++v) values.push_back(v);
    return values;
  }
  for (int64_t v : {int64_t{INT32_MIN}, int64_t{INT32_MIN} + 1, int64_t{INT32_MAX} - 1, int64_t{INT32_MAX}}) {
    values.push_back(v);
  }
  for (int64_t p = 1; p <= 1000000000; p *= 10) {
    for (int64_t d = -2; d <= 2; ++d) {
      values.push_back(p + d);
      values.push_back(-p + d);
    }
  }
  uint32_t state = 0x2545F491u;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    values.push_back(static_cast<int32_t>(state));
  }
  return values;
}

// Puts the width's bytes of v at offset, little-endian.
void Put(std::vector<uint8_t>* row, int offset, Width width, int64_t v) {
  for (int i = 0; i < WidthBytes(width); ++i) {
    (*row)[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
  }
}

// The text written in place at the start of a buffer of room bytes (and a
// guard behind it that must stay untouched), or "<no room>" when the field
// has no bound.
std::string Written(size_t room, const std::function<char*(char*)>& write) {
  if (room == 0) return "<no room>";
  std::vector<char> buffer(room + 8, '#');
  char* end = write(buffer.data());
  if (end < buffer.data() || end > buffer.data() + room) return "<past its room>";
  for (size_t i = room; i < buffer.size(); ++i) {
    if (buffer[i] != '#') return "<wrote past its room>";
  }
  return std::string(buffer.data(), end);
}

// The field's line text (or value text) written as a one-step TextSteps,
// or "<no room>" when it has no bound.
std::string Stepped(const ColumnText& text, bool line, const RowView& view) {
  if ((line ? text.line_room() : text.value_room()) == 0) return "<no room>";
  TextSteps steps;
  steps.Add(text, line);
  return Written(steps.Room(0, 1), [&](char* p) { return steps.Write(view, 0, 1, p); });
}

// Checks one field for every value; reports the first few differences.
void CheckField(const std::string& table, const Field& field) {
  const ColumnText& text = ColumnTextOf(field);
  const std::vector<int64_t> values = ValuesOf(field.width);
  // A relative value goes with every base byte of its side.
  const int bases = field.shown == Shown::kRelative ? 256 : 1;
  int failures = 0;
  std::vector<uint8_t> bytes(80, 0);
  std::string line;
  std::string value;
  for (int base = 0; base < bases && failures < 5; ++base) {
    for (int64_t v : values) {
      std::fill(bytes.begin(), bytes.end(), 0);
      if (field.shown == Shown::kRelative) bytes[static_cast<size_t>(field.base_offset)] = static_cast<uint8_t>(base);
      Put(&bytes, field.offset, field.width, v);
      RowView view;
      view.row = ByteReader(bytes.data(), bytes.size());
      line.clear();
      value.clear();
      AppendLineText(field, view, &line);
      AppendValueText(field, view, &value);
      const std::string expected_line = ExpectedLine(field, v, base);
      const std::string expected_value = ExpectedValue(field, v, base);
      // In place where the field has a bound; appended where it has none.
      // And as steps of a row's texts, straight from the row's bytes.
      std::string line_in_place = expected_line;
      std::string value_in_place = expected_value;
      std::string line_stepped = expected_line;
      std::string value_stepped = expected_value;
      if (text.line_room() > 0) {
        line_in_place = Written(text.line_room(), [&](char* p) { return text.WriteLine(view, p); });
        line_stepped = Stepped(text, true, view);
      }
      if (text.value_room() > 0) {
        value_in_place = Written(text.value_room(), [&](char* p) { return text.WriteValue(view, p); });
        value_stepped = Stepped(text, false, view);
      }
      if (line != expected_line || value != expected_value || line_in_place != expected_line ||
          value_in_place != expected_value || line_stepped != expected_line || value_stepped != expected_value) {
        ADD_FAILURE() << table << "." << field.name << " value " << v << " base " << base << ": line \"" << line
                      << "\" / \"" << line_in_place << "\" / \"" << line_stepped << "\" instead of \"" << expected_line
                      << "\", value \"" << value << "\" / \"" << value_in_place << "\" / \"" << value_stepped
                      << "\" instead of \"" << expected_value << "\"";
        if (++failures == 5) break;
      }
    }
  }
}

TEST(ColumnTextTest, EveryColumnOfEveryTableEqualsPrintfForEveryValue) {
  int checked = 0;
  int in_place = 0;
  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    for (const Field* field : TableFields(split)) {
      // Names and the row number have tests of their own below.
      if (field->shown == Shown::kName || field->shown == Shown::kRowNumber) continue;
      CheckField(TableName(split), *field);
      ++checked;
      const ColumnText& text = ColumnTextOf(*field);
      in_place += text.line_room() > 0 && text.value_room() > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_GT(in_place, 0) << "the in-place writing is checked too";
}

TEST(ColumnTextTest, RowNumberAtEveryScale) {
  const Field& row = *TableFields(kSplitTable[0]).front();
  ASSERT_EQ(row.shown, Shown::kRowNumber);
  std::vector<uint64_t> numbers;
  for (uint64_t n = 0; n <= 0x11000; ++n) numbers.push_back(n);
  for (int shift = 16; shift < 64; shift += 4) {
    const uint64_t p = uint64_t{1} << shift;
    for (uint64_t n : {p - 1, p, p + 1}) numbers.push_back(n);
  }
  numbers.push_back(UINT64_MAX);
  for (uint64_t n : numbers) {
    RowView view;
    view.number = n;
    const std::string expected = Printf("%04llX", static_cast<unsigned long long>(n));
    std::string line;
    AppendLineText(row, view, &line);
    ASSERT_EQ(line, expected) << n;
    ASSERT_EQ(ValueText(row, view), expected) << n;
    ASSERT_EQ(Stepped(ColumnTextOf(row), true, view), expected) << n;
    ASSERT_EQ(Stepped(ColumnTextOf(row), false, view), expected) << n;
  }
}

// Names: padded as the format says (never cut), trimmed as values, empty
// past the list's end, cut at a zero byte; the text after the torque is
// right-aligned in eight places or follows one blank when longer.
TEST(ColumnTextTest, NamesAsPrintfPadsThem) {
  std::vector<std::string> plain = {"",          "Ab",    "  Padded  ",         "Exactly8",
                                    "Ninechars", "\tTab", "Name of many words", std::string(5000, 'L')};
  std::vector<std::string> with_zero = plain;
  with_zero.push_back(std::string("Zero\0byte", 9));
  // A list without any zero byte is read line by line as it stands; one
  // with a zero byte somewhere has every name cut at it.
  for (const std::vector<std::string>* names : {&plain, &with_zero}) {
    LineList strings;
    for (const std::string& name : *names) strings.Add(name);
    EXPECT_EQ(strings.has_zero_byte(), names == &with_zero);
    int checked = 0;
    for (size_t i = 0; i < kSplitCount; ++i) {
      for (const Field* field : TableFields(kSplitTable[i])) {
        if (field->shown != Shown::kName) continue;
        ++checked;
        for (size_t index = 0; index <= names->size(); ++index) {
          std::vector<uint8_t> bytes(80, 0);
          Put(&bytes, field->offset, Width::kWord, static_cast<int64_t>(index));
          RowView view;
          view.row = ByteReader(bytes.data(), bytes.size());
          view.strings = &strings;
          // As a C string, at most as long as a lookup yields.
          const std::string name =
              index < names->size() ? std::string((*names)[index].c_str()).substr(0, LineList::kMaxLookUp) : "";
          const std::string trimmed(Trim(name));
          std::string expected;
          if (field->layout == Layout::kTextAfterTorque) {
            expected = trimmed.size() > 8 ? "/ " + trimmed : "/" + Printf("%8s", trimmed.c_str()) + "     ";
          } else {
            expected = Printf(field->format, name.c_str());
          }
          std::string line;
          AppendLineText(*field, view, &line);
          EXPECT_EQ(line, expected) << field->name << " index " << index;
          EXPECT_EQ(ValueText(*field, view), trimmed) << field->name << " index " << index;
          // Written in place, where the field can be.
          std::string written;
          {
            BlockWriter out(&written);
            if (ColumnTextOf(*field).WriteLineName(view, &out)) {
              ASSERT_TRUE(out.Finish());
              EXPECT_EQ(written, expected) << field->name << " index " << index;
            } else {
              EXPECT_EQ(field->layout, Layout::kTextAfterTorque) << field->name << " is written in place";
            }
          }
        }
      }
    }
    EXPECT_GT(checked, 0);
  }
}

// The formatter on its own, for the formats the tables don't use yet: every
// flag it writes itself, and those it leaves to snprintf.
TEST(ColumnFormatTest, IntegersAndFixedPointAsPrintf) {
  // Literals and padding shorter and longer than the blocks they are
  // copied in.
  const char* const int_formats[] = {"%d",
                                     "%5d",
                                     "%-5d|",
                                     "%05d",
                                     "%-05d|",
                                     "%X",
                                     "%04X",
                                     "%-6X|",
                                     "%2X",
                                     "a%%%db%%",
                                     "%+d",
                                     "% d",
                                     "%.3d",
                                     "%#X",
                                     "%012d",
                                     "x%40dy",
                                     "%-30d|",
                                     "%030X",
                                     "a prefix of 24 letters: %7d, suffix of 23 letters",
                                     "exactly sixteen:%d",
                                     "%dseventeen letters"};
  const int64_t ints[] = {0, 1, -1, 9, 10, -10, 99, 100, -100, 99999, -99999, 123456, INT32_MAX, INT32_MIN, 0xFFFF};
  for (const char* format : int_formats) {
    const ColumnFormat f(format);
    for (int64_t v : ints) {
      std::string text;
      f.AppendInteger(v, &text);
      const std::string expected = Printf(format, static_cast<int>(v));
      EXPECT_EQ(text, expected) << format << " " << v;
      if (f.bound() > 0) {
        EXPECT_EQ(Written(f.bound(), [&](char* p) { return f.WriteInteger(v, p); }), expected) << format << " " << v;
      }
    }
  }
  const char* const long_formats[] = {"%lld", "%20lld", "%-3lld|", "%016llX", "%llX"};
  const int64_t longs[] = {0, -1, INT64_MIN, INT64_MAX, int64_t{1} << 40, -(int64_t{1} << 40)};
  for (const char* format : long_formats) {
    const ColumnFormat f(format);
    for (int64_t v : longs) {
      std::string text;
      f.AppendInteger(v, &text);
      EXPECT_EQ(text, Printf(format, static_cast<long long>(v))) << format << " " << v;
    }
  }
  const char* const fixed_formats[] = {
      "%.1f",     "%5.1f%%", "%-7.2f|",
      "%07.3f",   "%03.2f",  "%.0f",
      "%-25.3f|", "%025.2f", "a long prefix, longer than a block: %8.3f and a long suffix"};
  for (const char* format : fixed_formats) {
    const ColumnFormat f(format);
    PrintFormat parts;
    ASSERT_TRUE(ParsePrintFormat(format, &parts)) << format;
    const int decimals = parts.precision;
    double unit = 1;
    for (int i = 0; i < decimals; ++i) unit /= 10;
    for (int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{5}, int64_t{-5}, int64_t{999}, int64_t{-1000},
                      int64_t{123456}, int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
      std::string text;
      f.AppendFixed(v, decimals, &text);
      // The decimal value itself, as printf rounds a double this close to it.
      const std::string expected = Printf(format, static_cast<double>(v) * unit);
      EXPECT_EQ(text, expected) << format << " " << v;
      if (f.WritesFixed(decimals)) {
        EXPECT_EQ(Written(f.bound(), [&](char* p) { return f.WriteFixed(v, p); }), expected) << format << " " << v;
      }
    }
  }
  const char* const text_formats[] = {"%s", "%6s|", "%-6s|", "<%2s>"};
  for (const char* format : text_formats) {
    const ColumnFormat f(format);
    for (const char* s : {"", "ab", "abcdefgh"}) {
      std::string text;
      f.AppendText(s, &text);
      EXPECT_EQ(text, Printf(format, s)) << format << " " << s;
    }
  }
}

}  // namespace
}  // namespace kestrin
