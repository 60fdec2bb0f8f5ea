#include "fields/categories/cooler_muffler_lsd.h"

namespace kestrin {

namespace {

// Intercooler and muffler row: 8 type, 9 a byte in hexadecimal padded with
// a blank (not a zero).
const Field kCoolerMuffler[] = {
    Dec("type", Width::kByte, 8, " type %d"),
    Hex("ofs9", Width::kByte, 9, "  ofs9:%2X"),
};

// LSD row, one byte per field (bytes 9 to 11 are not shown):
//    8 type
//   12 front base   13..15 fI   16..18 fA   19..21 fD
//   22 rear base    23..25 rI   26..28 rA   29..31 rD
// A value byte is shown relative to its side's base byte (a derived field);
// its stored byte is the field of the same name with ".raw". The rear A
// group has a slash before its second value, and the line ends without a
// comma.
constexpr int kFrontBase = 12;
constexpr int kRearBase = 22;

constexpr Field Relative(const char* name, int offset, const char* format, const char* raw, int base) {
  return Derived(name, Width::kByte, offset, Shown::kRelative, format, raw, Layout::kPrintf, base);
}

const Field kLsd[] = {
    Dec("type", Width::kByte, 8, " type %d,"),
    Hex("fBase", Width::kByte, kFrontBase, " %02X,"),
    Relative("fI.1", 13, "-> fI %2d", "fI.1.raw", kFrontBase),
    HiddenDec("fI.1.raw", Width::kByte, 13),
    Relative("fI.2", 14, " %2d", "fI.2.raw", kFrontBase),
    HiddenDec("fI.2.raw", Width::kByte, 14),
    Relative("fI.3", 15, "/%2d,", "fI.3.raw", kFrontBase),
    HiddenDec("fI.3.raw", Width::kByte, 15),
    Relative("fA.1", 16, " fA %2d", "fA.1.raw", kFrontBase),
    HiddenDec("fA.1.raw", Width::kByte, 16),
    Relative("fA.2", 17, " %2d", "fA.2.raw", kFrontBase),
    HiddenDec("fA.2.raw", Width::kByte, 17),
    Relative("fA.3", 18, "/%2d,", "fA.3.raw", kFrontBase),
    HiddenDec("fA.3.raw", Width::kByte, 18),
    Relative("fD.1", 19, " fD %2d", "fD.1.raw", kFrontBase),
    HiddenDec("fD.1.raw", Width::kByte, 19),
    Relative("fD.2", 20, " %2d", "fD.2.raw", kFrontBase),
    HiddenDec("fD.2.raw", Width::kByte, 20),
    Relative("fD.3", 21, "/%2d,", "fD.3.raw", kFrontBase),
    HiddenDec("fD.3.raw", Width::kByte, 21),
    Hex("rBase", Width::kByte, kRearBase, " %02X,"),
    Relative("rI.1", 23, "-> rI %2d", "rI.1.raw", kRearBase),
    HiddenDec("rI.1.raw", Width::kByte, 23),
    Relative("rI.2", 24, " %2d", "rI.2.raw", kRearBase),
    HiddenDec("rI.2.raw", Width::kByte, 24),
    Relative("rI.3", 25, "/%2d,", "rI.3.raw", kRearBase),
    HiddenDec("rI.3.raw", Width::kByte, 25),
    Relative("rA.1", 26, " rA %2d", "rA.1.raw", kRearBase),
    HiddenDec("rA.1.raw", Width::kByte, 26),
    Relative("rA.2", 27, "/%2d", "rA.2.raw", kRearBase),
    HiddenDec("rA.2.raw", Width::kByte, 27),
    Relative("rA.3", 28, "/%2d,", "rA.3.raw", kRearBase),
    HiddenDec("rA.3.raw", Width::kByte, 28),
    Relative("rD.1", 29, " rD %2d", "rD.1.raw", kRearBase),
    HiddenDec("rD.1.raw", Width::kByte, 29),
    Relative("rD.2", 30, " %2d", "rD.2.raw", kRearBase),
    HiddenDec("rD.2.raw", Width::kByte, 30),
    Relative("rD.3", 31, "/%2d", "rD.3.raw", kRearBase),
    HiddenDec("rD.3.raw", Width::kByte, 31),
};

}  // namespace

const FieldList kCoolerMufflerFields = Fields(kCoolerMuffler);
const FieldList kLsdFields = Fields(kLsd);

}  // namespace kestrin
