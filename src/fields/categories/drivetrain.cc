#include "fields/categories/drivetrain.h"

namespace kestrin {

namespace {

// Drivetrain row (no value column; byte 4 is not shown): byte 5 under its
// label, then bytes 6 to 15 as one run of twenty hexadecimal digits, a field
// per byte numbered in the run's order.
const Field kDrivetrain[] = {
    Hex("ofs5", Width::kByte, 5, "  ofs5: %02X"),
    Hex("hex.1", Width::kByte, 6, "%02X"),
    Hex("hex.2", Width::kByte, 7, "%02X"),
    Hex("hex.3", Width::kByte, 8, "%02X"),
    Hex("hex.4", Width::kByte, 9, "%02X"),
    Hex("hex.5", Width::kByte, 10, "%02X"),
    Hex("hex.6", Width::kByte, 11, "%02X"),
    Hex("hex.7", Width::kByte, 12, "%02X"),
    Hex("hex.8", Width::kByte, 13, "%02X"),
    Hex("hex.9", Width::kByte, 14, "%02X"),
    Hex("hex.10", Width::kByte, 15, "%02X"),
};

// Flywheel row: 8 type, 9..11 percentages.
const Field kFlywheel[] = {
    Dec("type", Width::kByte, 8, " type %d"),
    Dec("ofs9", Width::kByte, 9, "  ofs9:%3d%%"),
    Dec("ofs0A", Width::kByte, 10, "  ofs0A:%3d%%"),
    Dec("ofs0B", Width::kByte, 11, "  ofs0B:%3d%%"),
};

// Clutch row: 8 type, 9..12 percentages, 13 hexadecimal.
const Field kClutch[] = {
    Dec("type", Width::kByte, 8, " type %d"),
    Dec("ofs9.1", Width::kByte, 9, "  ofs9:%3d%%"),
    Dec("ofs9.2", Width::kByte, 10, " %3d%%"),
    Dec("ofs9.3", Width::kByte, 11, " %3d%%"),
    Dec("ofs9.4", Width::kByte, 12, " %3d%%"),
    Hex("ofs0D", Width::kByte, 13, "  ofs0D: %02X"),
};

// Gearbox row: 8 type, 9 number of gears.
const Field kGearbox[] = {
    Dec("type", Width::kByte, 8, " type %d"),
    Dec("gears", Width::kByte, 9, " %d gears"),
};

}  // namespace

const FieldList kDrivetrainFields = Fields(kDrivetrain);
const FieldList kClutchFields = Fields(kClutch);
const FieldList kFlywheelFields = Fields(kFlywheel);
const FieldList kGearboxFields = Fields(kGearbox);

}  // namespace kestrin
