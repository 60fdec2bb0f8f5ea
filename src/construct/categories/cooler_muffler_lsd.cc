#include "construct/categories/cooler_muffler_lsd.h"

#include "construct/categories/column_table.h"

namespace kestrin {

namespace {

// Intercooler and muffler row: 8 type, 9 a byte in hexadecimal padded with
// a blank (not a zero).
const Column kCoolerMuffler[] = {
    {" type %d", Field::kByte, 8},
    {"  ofs9:%2X", Field::kByte, 9},
};

// LSD row, one byte per field (bytes 9 to 11 are not shown):
//    8 type
//   12 front base   13..15 fI   16..18 fA   19..21 fD
//   22 rear base    23..25 rI   26..28 rA   29..31 rD
// A column with a base shows its byte relative to that base; the others show
// their byte as it is. The rear A group has a slash before its second value,
// and the line ends without a comma.
constexpr int kAsIs = -1;
constexpr int kFrontBase = 12;
constexpr int kRearBase = 22;

struct LsdColumn {
  const char* format;
  int offset;
  int base;  // offset of the base byte, or kAsIs
};

const LsdColumn kLsd[] = {
    {" type %d,", 8, kAsIs},
    {" %02X,", kFrontBase, kAsIs},
    {"-> fI %2d", 13, kFrontBase},
    {" %2d", 14, kFrontBase},
    {"/%2d,", 15, kFrontBase},
    {" fA %2d", 16, kFrontBase},
    {" %2d", 17, kFrontBase},
    {"/%2d,", 18, kFrontBase},
    {" fD %2d", 19, kFrontBase},
    {" %2d", 20, kFrontBase},
    {"/%2d,", 21, kFrontBase},
    {" %02X,", kRearBase, kAsIs},
    {"-> rI %2d", 23, kRearBase},
    {" %2d", 24, kRearBase},
    {"/%2d,", 25, kRearBase},
    {" rA %2d", 26, kRearBase},
    {"/%2d", 27, kRearBase},
    {"/%2d,", 28, kRearBase},
    {" rD %2d", 29, kRearBase},
    {" %2d", 30, kRearBase},
    {"/%2d", 31, kRearBase},
};

// An LSD value byte v as shown against its side's base byte b: 0 stays 0,
// anything else is v - b + 105, so a base of 105 (69 hexadecimal) shows the
// values unchanged. Signed: the result may be negative or above 255.
int LsdRelativeValue(int v, int b) { return v == 0 ? 0 : v - b + 105; }

}  // namespace

Status CoolerMufflerColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kCoolerMuffler, line);
  return Status::Ok();
}

Status LsdColumns(const RowContext& context, std::string* line) {
  const ByteReader& row = context.row;
  for (const LsdColumn& c : kLsd) {
    const int v = row.U8(static_cast<size_t>(c.offset));
    const int shown = c.base == kAsIs ? v : LsdRelativeValue(v, row.U8(static_cast<size_t>(c.base)));
    AppendF(line, c.format, shown);
  }
  return Status::Ok();
}

}  // namespace kestrin
