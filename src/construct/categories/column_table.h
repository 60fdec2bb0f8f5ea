// Columns as data: a category whose columns are "a format applied to one
// field, possibly scaled" is a table of Column rows, applied in order.
//
//   {" len:%4d,", Field::kWord, 8}          the word at 8 as an integer
//   {"  wr:%5.1f%%", Field::kWord, 8, 0.1}  the word at 8 times 0.1
//   {" fT %5.2f", Field::kByte, 15, 0.05, 128}  (byte 15 - 128) * 0.05
//
// A row with scale 0 hands the field to its format as an int (d, X
// conversions); a row with a scale hands (field - bias) * scale as a double
// (f conversions). Every format holds exactly one conversion.
#ifndef KESTRIN_CONSTRUCT_CATEGORIES_COLUMN_TABLE_H
#define KESTRIN_CONSTRUCT_CATEGORIES_COLUMN_TABLE_H

#include <cstddef>
#include <string>

#include "platform/byte_reader.h"

namespace kestrin {

enum class Field { kByte, kWord };

struct Column {
  const char* format;
  Field field;
  int offset;
  double scale = 0;  // 0: an integer column
  double bias = 0;   // subtracted from the field before scaling
};

// The field's value in row: the unsigned byte or little-endian word at offset.
int FieldValue(const ByteReader& row, Field field, int offset);

// Appends every column of the table to line, in order.
void AppendColumns(const ByteReader& row, const Column* columns, size_t count, std::string* line);

template <size_t N>
void AppendColumns(const ByteReader& row, const Column (&columns)[N], std::string* line) {
  AppendColumns(row, columns, N, line);
}

// printf-style append to line ("C" locale formatting of numbers).
void AppendF(std::string* line, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CATEGORIES_COLUMN_TABLE_H
