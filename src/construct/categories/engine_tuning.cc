/*
 * Each function appends one category's columns by handing its own constant table to AppendColumns,
 * so the order of a table's rows is the order of the text. The functions keep no state and return
 * Ok in every case.
 */
#include "construct/categories/engine_tuning.h"

#include "construct/categories/column_table.h"

namespace kestrin {

namespace {

// The width is a minimum: byte 5 gets a blank in front, while 120 takes three places and shifts
// what follows.
constexpr Column kPortPolishing[] = {
    {"  ofs8:%2d", Field::kByte, 8},
    {"  ofs9:%2d", Field::kByte, 9},
};

// The label gives the offset in hexadecimal, 0B being byte 11.
constexpr Column kBalancing[] = {
    {"  ofs0B:%2d", Field::kByte, 11},
};

// Displacement increase and ROM show the same byte.
constexpr Column kDisplacement[] = {
    {"  ofs9:%2d", Field::kByte, 9},
};

constexpr Column kNaTune[] = {
    {" stage %d", Field::kByte, 8},
    {"  ofs9:%2d", Field::kByte, 9},
    {"  ofs0A:%2d", Field::kByte, 10},
    {"  ofs0B:%02X", Field::kByte, 11},
};

// Labels 18 and 19 are decimal offsets here, unlike 0A and 0B in kNaTune.
constexpr Column kTurbineKit[] = {
    {" stage %d", Field::kByte, 8},
    {"  ofs9:%02X", Field::kByte, 9},
    {"  ofs18:%3d%%", Field::kByte, 18},
    {"  ofs19:%3d%%", Field::kByte, 19},
};

}  // namespace

Status PortPolishingColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kPortPolishing, line);
  return Status::Ok();
}

Status BalancingColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kBalancing, line);
  return Status::Ok();
}

Status DisplacementColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kDisplacement, line);
  return Status::Ok();
}

Status NaTuneColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kNaTune, line);
  return Status::Ok();
}

Status TurbineKitColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kTurbineKit, line);
  return Status::Ok();
}

}  // namespace kestrin
