#include "construct/categories/suspension.h"

#include "construct/categories/column_table.h"

namespace kestrin {

namespace {

constexpr double kTenths = 0.1;
constexpr double kTwentieths = 0.05;
constexpr double kCentre = 128;  // fT and rT bytes are stored with this offset

// Suspension row, one byte per field (furthest byte read: 74):
//    8 type          9..11 fC   12..14 rC   (tenths)
//   15, 16 fT   17, 18 rT      (byte - 128, twentieths)
//   19..21 fRH  22..24 rRH     (integers)
//   29..31 fSR  32..34 rSR     (tenths)
//   39, 42 fDB  46, 49 fDR  53, 56 rDB  60, 63 rDR  67, 70 fS  71, 74 rS
// A three-byte group shows its third byte first; a DB, DR or S pair shows its
// later byte first and the earlier one behind "1/". The DB and DR groups come
// in the order fDB, rDB, fDR, rDR, and the line ends without a comma.
const Column kSuspension[] = {
    {" type %d,", Field::kByte, 8},
    {" fSR %4.1f", Field::kByte, 31, kTenths},
    {" %4.1f", Field::kByte, 29, kTenths},
    {"/%4.1f,", Field::kByte, 30, kTenths},
    {" rSR %4.1f", Field::kByte, 34, kTenths},
    {" %4.1f", Field::kByte, 32, kTenths},
    {"/%4.1f,", Field::kByte, 33, kTenths},
    {" fRH %3d", Field::kByte, 21},
    {" %3d", Field::kByte, 19},
    {"/%3d,", Field::kByte, 20},
    {" rRH %3d", Field::kByte, 24},
    {" %3d", Field::kByte, 22},
    {"/%3d,", Field::kByte, 23},
    {" fDB %2d", Field::kByte, 42},
    {" 1/%2d,", Field::kByte, 39},
    {" rDB %2d", Field::kByte, 56},
    {" 1/%2d,", Field::kByte, 53},
    {" fDR %2d", Field::kByte, 49},
    {" 1/%2d,", Field::kByte, 46},
    {" rDR %2d", Field::kByte, 63},
    {" 1/%2d,", Field::kByte, 60},
    {" fC %4.1f", Field::kByte, 11, kTenths},
    {" %4.1f", Field::kByte, 9, kTenths},
    {"/%4.1f,", Field::kByte, 10, kTenths},
    {" rC %4.1f", Field::kByte, 14, kTenths},
    {" %4.1f", Field::kByte, 12, kTenths},
    {"/%4.1f,", Field::kByte, 13, kTenths},
    {" fT %5.2f", Field::kByte, 15, kTwentieths, kCentre},
    {"/%03.2f,", Field::kByte, 16, kTwentieths, kCentre},
    {" rT %5.2f", Field::kByte, 17, kTwentieths, kCentre},
    {"/%03.2f,", Field::kByte, 18, kTwentieths, kCentre},
    {" fS %2d", Field::kByte, 70},
    {" 1/%2d,", Field::kByte, 67},
    {" rS %2d", Field::kByte, 74},
    {" 1/%2d", Field::kByte, 71},
};

}  // namespace

Status SuspensionColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kSuspension, line);
  return Status::Ok();
}

}  // namespace kestrin
