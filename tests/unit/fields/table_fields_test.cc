// The field tables as the export, import and reference see them: names that
// serve as CSV headers and JSON keys, every byte a line reads held by
// exactly one stored field, and stored values that come back from their
// value texts (a small reader of the texts here stands in for any other).
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fields/field.h"
#include "text/field_text.h"
#include "fields/print_format.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"

namespace kestrin {
namespace {

std::vector<const SplitInfo*> Splits() {
  std::vector<const SplitInfo*> splits;
  for (size_t i = 0; i < kSplitCount; ++i) splits.push_back(&kSplitTable[i]);
  return splits;
}

bool IsStored(const Field& field) { return !IsDerived(field) && field.width != Width::kNone; }

TEST(FieldTableTest, NamesServeAsHeadersAndKeys) {
  for (const SplitInfo* split : Splits()) {
    std::set<std::string> names;
    for (const Field* field : TableFields(*split)) {
      const std::string name = field->name;
      EXPECT_TRUE(names.insert(name).second) << split->text_file_name << ": " << name << " twice";
      EXPECT_FALSE(name.empty()) << split->text_file_name;
      for (char c : name) {
        // Printable ASCII without blanks, commas, quotes or backslashes:
        // no quoting in CSV, no escaping in JSON, no trimming by readers.
        EXPECT_TRUE(c > ' ' && c < 0x7F && c != ',' && c != '"' && c != '\\' && c != '\'')
            << split->text_file_name << ": '" << name << "'";
      }
    }
  }
}

TEST(FieldTableTest, EveryByteReadIsHeldByExactlyOneStoredField) {
  for (const SplitInfo* split : Splits()) {
    const auto fields = TableFields(*split);
    std::map<int, std::string> holder;  // byte offset -> stored field
    std::map<std::string, const Field*> by_name;
    for (const Field* field : fields) by_name[field->name] = field;
    for (const Field* field : fields) {
      if (!IsStored(*field)) continue;
      ASSERT_GE(field->offset, 0) << field->name;
      for (int b = field->offset; b < field->offset + WidthBytes(field->width); ++b) {
        auto [it, fresh] = holder.emplace(b, field->name);
        EXPECT_TRUE(fresh) << split->text_file_name << ": byte " << b << " of " << field->name << " and "
                           << it->second;
      }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      const Field& field = *fields[i];
      if (field.width == Width::kNone) continue;
      // Every byte any field reads (a derived one included) lies in a stored field.
      for (int b = field.offset; b < field.offset + WidthBytes(field.width); ++b) {
        EXPECT_TRUE(holder.count(b)) << split->text_file_name << ": " << field.name << " reads byte " << b
                                     << ", which no stored field holds";
      }
      if (field.shown == Shown::kRelative) {
        EXPECT_TRUE(holder.count(field.base_offset)) << split->text_file_name << ": base of " << field.name;
      }
      if (!IsDerived(field)) {
        EXPECT_EQ(field.source, nullptr) << field.name;
        if (field.format == nullptr) {
          // A hidden stored field stands right behind the derived one that shows it.
          ASSERT_GT(i, 0u) << field.name;
          ASSERT_NE(fields[i - 1]->source, nullptr) << field.name;
          EXPECT_EQ(std::string(fields[i - 1]->source), field.name) << split->text_file_name;
        }
        continue;
      }
      // A derived field names a stored field of its table whose bytes hold its own.
      ASSERT_NE(field.source, nullptr) << split->text_file_name << ": " << field.name;
      auto source = by_name.find(field.source);
      ASSERT_NE(source, by_name.end()) << split->text_file_name << ": " << field.name << " <- " << field.source;
      const Field& stored = *source->second;
      EXPECT_TRUE(IsStored(stored)) << field.source;
      EXPECT_GE(field.offset, stored.offset) << field.name;
      EXPECT_LE(field.offset + WidthBytes(field.width), stored.offset + WidthBytes(stored.width)) << field.name;
    }
    for (const Field* field : fields) {
      EXPECT_EQ(RowLengthHolding(*field) * 2 >= (field->offset < 0 ? 0 : field->offset + WidthBytes(field->width)),
                true)
          << field->name;
    }
  }
}

// The stored value a value text stands for, read the way a spreadsheet user
// or the import would: hexadecimal digits, a decimal integer divided by the
// field's factor, a scaled decimal turned back and rounded.
bool ReadBack(const Field& field, const std::string& text, int64_t* stored) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  switch (field.shown) {
    case Shown::kHex: {
      for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
      }
      const unsigned long long v = std::strtoull(text.c_str(), &end, 16);
      if (errno != 0 || *end != '\0') return false;
      *stored = field.width == Width::kInt32 ? static_cast<int32_t>(static_cast<uint32_t>(v))
                                             : static_cast<int64_t>(v);
      return true;
    }
    case Shown::kDecimal: {
      const long long v = std::strtoll(text.c_str(), &end, 10);
      if (errno != 0 || *end != '\0' || v % field.factor != 0) return false;
      *stored = v / field.factor;
      return true;
    }
    case Shown::kScaled: {
      const double v = std::strtod(text.c_str(), &end);
      if (errno != 0 || *end != '\0') return false;
      *stored = std::llround(v / field.scale + field.bias);
      return true;
    }
    default:
      return false;
  }
}

// The line's text of the field without its labels and padding.
std::string LineValue(const Field& field, const PrintFormat& f, const RowView& view) {
  std::string line;
  AppendLineText(field, view, &line);
  if (line.compare(0, f.prefix.size(), f.prefix) != 0) return "?";
  if (line.size() < f.prefix.size() + f.suffix.size()) return "?";
  if (line.compare(line.size() - f.suffix.size(), f.suffix.size(), f.suffix) != 0) return "?";
  std::string value = line.substr(f.prefix.size(), line.size() - f.prefix.size() - f.suffix.size());
  value.erase(0, value.find_first_not_of(' '));
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

std::vector<int64_t> ValuesOf(Width width) {
  std::vector<int64_t> values;
  if (width == Width::kByte || width == Width::kWord) {
    const int64_t count = width == Width::kByte ? 0x100 : 0x10000;
    for (int64_t v = 0; v < count; ++v) values.push_back(v);
    return values;
  }
  values = {INT32_MIN, INT32_MIN + 1, -1000000, -1001, -1000, -999, -1, 0, 1, 999, 1000, 1001, 1000000,
            INT32_MAX - 1, INT32_MAX};
  uint32_t seed = 99;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    values.push_back(static_cast<int32_t>(seed));
  }
  return values;
}

TEST(FieldTableTest, StoredValuesComeBackFromTheirValueTexts) {
  // Each stored field over every byte or word value (int32 at its limits
  // and a sample): the value text reads back to the stored value, so no two
  // values share a text, and it is the line's own number without padding
  // (hexadecimal digits and decimals as the line has them).
  // The texts depend on how a field is shown, not on where it lies: fields
  // alike in that are swept once.
  std::set<std::string> swept;
  for (const SplitInfo* split : Splits()) {
    for (const Field* field : TableFields(*split)) {
      if (!IsStored(*field)) continue;
      char kind[64];
      std::snprintf(kind, sizeof kind, "%d %d %d %.17g %.17g %d ", static_cast<int>(field->width),
                    static_cast<int>(field->shown), static_cast<int>(field->layout), field->scale, field->bias,
                    field->factor);
      if (!swept.insert(kind + std::string(field->format ? field->format : "-")).second) continue;
      std::vector<uint8_t> row(static_cast<size_t>(field->offset + 4), 0);
      RowView view;
      view.row = ByteReader(row.data(), row.size());
      int failures = 0;
      PrintFormat format;
      const bool on_line = field->format != nullptr && field->layout == Layout::kPrintf;
      ASSERT_TRUE(!on_line || ParsePrintFormat(field->format, &format)) << field->name;
      for (int64_t v : ValuesOf(field->width)) {
        const uint32_t bits = static_cast<uint32_t>(v);
        for (int b = 0; b < WidthBytes(field->width); ++b) {
          row[static_cast<size_t>(field->offset + b)] = static_cast<uint8_t>(bits >> (8 * b));
        }
        const std::string text = ValueText(*field, view);
        int64_t back = 0;
        const bool read = ReadBack(*field, text, &back);
        bool ok = read && back == v;
        if (ok && on_line) {
          // Decimal columns may pad with zeros ("type %02d"): the same number.
          int64_t shown = 0;
          ok = field->shown == Shown::kDecimal ? ReadBack(*field, LineValue(*field, format, view), &shown) && shown == v
                                               : LineValue(*field, format, view) == text;
        }
        if (!ok && ++failures <= 3) {
          ADD_FAILURE() << split->text_file_name << ": " << field->name << " stored " << v << " gives '" << text
                        << "'" << (read ? ", read back as " + std::to_string(back) : ", unreadable")
                        << (on_line ? ", line shows '" + LineValue(*field, format, view) + "'" : "");
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrin
