#include "construct/categories/drivetrain.h"

#include "construct/categories/column_table.h"

namespace kestrin {

namespace {

// Drivetrain row (no value column; byte 4 is not shown): byte 5 under its
// label, then bytes 6 to 15 as one run of twenty hexadecimal digits.
const Column kDrivetrainLabel[] = {
    {"  ofs5: %02X", Field::kByte, 5},
};
constexpr int kHexRunFirst = 6;
constexpr int kHexRunLast = 15;

// Flywheel row: 8 type, 9..11 percentages.
const Column kFlywheel[] = {
    {" type %d", Field::kByte, 8},
    {"  ofs9:%3d%%", Field::kByte, 9},
    {"  ofs0A:%3d%%", Field::kByte, 10},
    {"  ofs0B:%3d%%", Field::kByte, 11},
};

// Clutch row: 8 type, 9..12 percentages, 13 hexadecimal.
const Column kClutch[] = {
    {" type %d", Field::kByte, 8},
    {"  ofs9:%3d%%", Field::kByte, 9},
    {" %3d%%", Field::kByte, 10},
    {" %3d%%", Field::kByte, 11},
    {" %3d%%", Field::kByte, 12},
    {"  ofs0D: %02X", Field::kByte, 13},
};

// Gearbox row: 8 type, 9 number of gears.
const Column kGearbox[] = {
    {" type %d", Field::kByte, 8},
    {" %d gears", Field::kByte, 9},
};

// Bytes first..last as two-digit hexadecimal numbers with nothing between.
void AppendHexRun(const ByteReader& row, int first, int last, std::string* line) {
  for (int b = first; b <= last; ++b) AppendF(line, "%02X", row.U8(static_cast<size_t>(b)));
}

}  // namespace

Status DrivetrainColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kDrivetrainLabel, line);
  AppendHexRun(context.row, kHexRunFirst, kHexRunLast, line);
  return Status::Ok();
}

Status FlywheelColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kFlywheel, line);
  return Status::Ok();
}

Status ClutchColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kClutch, line);
  return Status::Ok();
}

Status GearboxColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kGearbox, line);
  return Status::Ok();
}

}  // namespace kestrin
