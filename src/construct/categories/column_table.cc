/*
 * Turns a table of columns into printf-formatted text at the end of a line. AppendColumns reads
 * each field with FieldValue and passes it on as an int or a scaled double. That path and AppendF
 * both end in AppendV, which does the formatting.
 */
#include "construct/categories/column_table.h"

#include <cstdarg>
#include <cstdio>

namespace kestrin {

namespace {

void AppendV(std::string* line, const char* format, va_list args) {
  char small[256];
  // The arguments may be needed twice, so the first pass walks a copy and leaves args fresh for
  // the second.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    line->append(small, static_cast<size_t>(n));
    return;
  }
  const size_t old = line->size();
  // The extra byte takes vsnprintf's terminating zero and is cut off again below: n = 300 on a
  // line of 10 grows it to 311, then leaves 310.
  line->resize(old + static_cast<size_t>(n) + 1);
  std::vsnprintf(&(*line)[old], static_cast<size_t>(n) + 1, format, args);
  line->resize(old + static_cast<size_t>(n));
}

// Formats one value with a format taken from a column table.
void AppendValue(std::string* line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendV(line, format, args);
  va_end(args);
}

}  // namespace

void AppendF(std::string* line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendV(line, format, args);
  va_end(args);
}

int FieldValue(const ByteReader& row, Field field, int offset) {
  const size_t at = static_cast<size_t>(offset);
  return field == Field::kByte ? row.U8(at) : row.U16(at);
}

void AppendColumns(const ByteReader& row, const Column* columns, size_t count, std::string* line) {
  for (size_t i = 0; i < count; ++i) {
    const Column& c = columns[i];
    const int value = FieldValue(row, c.field, c.offset);
    if (c.scale == 0) {
      AppendValue(line, c.format, value);
    } else {
      AppendValue(line, c.format, (static_cast<double>(value) - c.bias) * c.scale);
    }
  }
}

}  // namespace kestrin
