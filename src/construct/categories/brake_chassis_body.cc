#include "construct/categories/brake_chassis_body.h"

#include "construct/categories/column_table.h"

namespace kestrin {

namespace {

// Chassis row (no value column; bytes 4 and 5 are not shown):
//   6, 7 bytes (percent)   8 len   10 hgt   12 word   14 wgt   16, 18 words
const Column kChassis[] = {
    {" len:%4d,", Field::kWord, 8},
    {" hgt:%4d,", Field::kWord, 10},
    {" wgt:%4d", Field::kWord, 14},
    {"  ofs06:%3d%%", Field::kByte, 6},
    {"  ofs07:%3d%%", Field::kByte, 7},
    {"  ofs0C:%04X", Field::kWord, 12},
    {"  ofs10:%04X", Field::kWord, 16},
    {"  ofs12:%04X", Field::kWord, 18},
};

// Weight reduction row: 8 word wr (tenths of a percent), 10 byte, 11 state.
const Column kWeightReduction[] = {
    {" state %d", Field::kByte, 11},
    {"  wr:%5.1f%%", Field::kWord, 8, 0.1},
    {"  ofs0A:%3d%%", Field::kByte, 10},
};

// Racing body row: 8, 10 words; 12 wr; 13 byte; 14 type; 16..18 front and
// 19..21 rear downforce (hundredths, the third byte shown first); 22, 24
// words (labelled with their decimal offsets); 26 width in millimetres.
const Column kRacingBody[] = {
    {" %04X", Field::kWord, 8},
    {" %04X", Field::kWord, 10},
    {"  ofs0D:%3d%%", Field::kByte, 13},
    {"  ofs22:%4d", Field::kWord, 22},
    {"  ofs24:%4d", Field::kWord, 24},
    {"  wr:%3d%%", Field::kByte, 12},
    {" type %d,", Field::kByte, 14},
    {" fDF %04.2f", Field::kByte, 18, 0.01},
    {" %04.2f", Field::kByte, 16, 0.01},
    {"/%04.2f,", Field::kByte, 17, 0.01},
    {" rDF %04.2f", Field::kByte, 21, 0.01},
    {" %04.2f", Field::kByte, 19, 0.01},
    {"/%04.2f", Field::kByte, 20, 0.01},
    {"  width:%5dmm", Field::kWord, 26},
};

}  // namespace

Status ChassisColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kChassis, line);
  return Status::Ok();
}

Status WeightReductionColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kWeightReduction, line);
  return Status::Ok();
}

Status RacingBodyColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kRacingBody, line);
  return Status::Ok();
}

}  // namespace kestrin
