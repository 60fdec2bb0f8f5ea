#include "construct/categories/tyres_stability.h"

#include "construct/categories/column_table.h"

namespace kestrin {

namespace {

// Front-tyre row: 4..7 value, 8 type, 10 link, 12 ftmt.
const Column kFrontTyre[] = {
    {" type %02d", Field::kByte, 8},
    {"  link %02X", Field::kByte, 10},
    {"  ftmt %02X", Field::kByte, 12},
};

// Rear-tyre row (no value): 4 type, 6 link, 8 ftmt.
const Column kRearTyre[] = {
    {" type %02d", Field::kByte, 4},
    {"  link %02X", Field::kByte, 6},
    {"  ftmt %02X", Field::kByte, 8},
};

// ASC and TCS row: 4..7 value, 8 type.
const Column kStabilityAid[] = {
    {" type %02d", Field::kByte, 8},
};

}  // namespace

Status FrontTyreColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kFrontTyre, line);
  return Status::Ok();
}

Status RearTyreColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kRearTyre, line);
  return Status::Ok();
}

Status StabilityAidColumns(const RowContext& context, std::string* line) {
  AppendColumns(context.row, kStabilityAid, line);
  return Status::Ok();
}

}  // namespace kestrin
