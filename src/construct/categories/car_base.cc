/*
 * Appends a row's number, tuner code, flag mark and two looked-up names to the line, stopping at
 * the first failed lookup with the earlier columns already appended.
 */
#include "construct/categories/car_base.h"

#include <string_view>

#include "construct/categories/column_table.h"
#include "construct/string_lookup.h"

namespace kestrin {

Status CarBaseColumns(const RowContext& context, std::string* line) {
  const ByteReader& row = context.row;
  AppendF(line, " %7d", static_cast<int>(row.I32(68)));
  AppendF(line, " tuner %02X", static_cast<unsigned>(row.U16(58)));
  // Any of the low three bits sets the mark: 0x04 does, 0x08 doesn't. Both texts are four
  // characters wide, keeping the names aligned.
  line->append((row.U8(0) & 0x07) != 0 ? " [R]" : "    ");

  std::string_view first;
  Status status = LookUpCataloguedName(context, row.U16(60), &first);
  if (!status.ok()) return status;
  line->append(first);

  std::string_view second;
  status = LookUpCataloguedName(context, row.U16(62), &second);
  if (!status.ok()) return status;
  line->append(" ");
  line->append(second);
  return Status::Ok();
}

}  // namespace kestrin
