#include "fields/categories/suspension.h"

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
const Field kSuspension[] = {
    Dec("type", Width::kByte, 8, " type %d,"),
    Scaled("fSR.1", Width::kByte, 31, " fSR %4.1f", kTenths),
    Scaled("fSR.2", Width::kByte, 29, " %4.1f", kTenths),
    Scaled("fSR.3", Width::kByte, 30, "/%4.1f,", kTenths),
    Scaled("rSR.1", Width::kByte, 34, " rSR %4.1f", kTenths),
    Scaled("rSR.2", Width::kByte, 32, " %4.1f", kTenths),
    Scaled("rSR.3", Width::kByte, 33, "/%4.1f,", kTenths),
    Dec("fRH.1", Width::kByte, 21, " fRH %3d"),
    Dec("fRH.2", Width::kByte, 19, " %3d"),
    Dec("fRH.3", Width::kByte, 20, "/%3d,"),
    Dec("rRH.1", Width::kByte, 24, " rRH %3d"),
    Dec("rRH.2", Width::kByte, 22, " %3d"),
    Dec("rRH.3", Width::kByte, 23, "/%3d,"),
    Dec("fDB.1", Width::kByte, 42, " fDB %2d"),
    Dec("fDB.2", Width::kByte, 39, " 1/%2d,"),
    Dec("rDB.1", Width::kByte, 56, " rDB %2d"),
    Dec("rDB.2", Width::kByte, 53, " 1/%2d,"),
    Dec("fDR.1", Width::kByte, 49, " fDR %2d"),
    Dec("fDR.2", Width::kByte, 46, " 1/%2d,"),
    Dec("rDR.1", Width::kByte, 63, " rDR %2d"),
    Dec("rDR.2", Width::kByte, 60, " 1/%2d,"),
    Scaled("fC.1", Width::kByte, 11, " fC %4.1f", kTenths),
    Scaled("fC.2", Width::kByte, 9, " %4.1f", kTenths),
    Scaled("fC.3", Width::kByte, 10, "/%4.1f,", kTenths),
    Scaled("rC.1", Width::kByte, 14, " rC %4.1f", kTenths),
    Scaled("rC.2", Width::kByte, 12, " %4.1f", kTenths),
    Scaled("rC.3", Width::kByte, 13, "/%4.1f,", kTenths),
    Scaled("fT.1", Width::kByte, 15, " fT %5.2f", kTwentieths, kCentre),
    Scaled("fT.2", Width::kByte, 16, "/%03.2f,", kTwentieths, kCentre),
    Scaled("rT.1", Width::kByte, 17, " rT %5.2f", kTwentieths, kCentre),
    Scaled("rT.2", Width::kByte, 18, "/%03.2f,", kTwentieths, kCentre),
    Dec("fS.1", Width::kByte, 70, " fS %2d"),
    Dec("fS.2", Width::kByte, 67, " 1/%2d,"),
    Dec("rS.1", Width::kByte, 74, " rS %2d"),
    Dec("rS.2", Width::kByte, 71, " 1/%2d"),
};

}  // namespace

const FieldList kSuspensionFields = Fields(kSuspension);

}  // namespace kestrin
