#include "construct/categories/engine.h"

#include <string_view>

#include "construct/categories/column_table.h"
#include "construct/string_lookup.h"
#include "platform/convert.h"

namespace kestrin {

namespace {

// Text padded with blanks to width: on the left (right-aligned) or on the
// right. A longer text is kept whole.
void AppendPadded(std::string* line, std::string_view text, size_t width, bool align_left) {
  const size_t pad = text.size() < width ? width - text.size() : 0;
  if (!align_left) line->append(pad, ' ');
  line->append(text);
  if (align_left) line->append(pad, ' ');
}

}  // namespace

void AppendEnginePower(uint16_t ps, std::string* line) {
  AppendF(line, " Pwr%4dps %4dhp", static_cast<int>(ps), HorsepowerOf(ps));
}

// Speed word 0 keeps the ten places of a four-digit speed.
void AppendEngineSpeed(uint16_t tens, std::string* line) {
  if (tens == 0) {
    line->append("/         ");
  } else {
    AppendF(line, "/%5drpm,", tens * 10);
  }
}

// The trimmed text right-aligned in eight places and five blanks; a longer
// text after one blank instead.
void AppendTextAfterTorque(std::string_view text, std::string* line) {
  line->append("/");
  std::string_view trimmed = Trim(text);
  if (trimmed.size() > 8) {
    line->append(" ");
    line->append(trimmed);
  } else {
    AppendPadded(line, trimmed, 8, false);
    line->append("     ");
  }
}

// Nine places whatever the code: blanks for 0, " %6dcc" below 8192, else
// the count from bits 13-15 and the cc from bits 0-12.
void AppendEngineDisplacement(uint16_t code, std::string* line) {
  if (code == 0) {
    line->append("         ");
  } else if (code < 0x2000) {
    AppendF(line, " %6dcc", static_cast<int>(code));
  } else {
    AppendF(line, " %dx%4dcc", code >> 13, code & 0x1FFF);
  }
}

int HorsepowerOf(uint16_t ps) { return (static_cast<int>(ps) * 9861 - 1) / 10000; }

Status EngineColumns(const RowContext& context, std::string* line) {
  const ByteReader& row = context.row;
  AppendF(line, "  ofs36:%3d%%", static_cast<int>(row.U8(54)));
  AppendEnginePower(row.U16(46), line);
  AppendEngineSpeed(row.U16(48), line);
  AppendF(line, " Trq %4.1fkgm", row.U16(50) * 0.1);
  AppendTextAfterTorque(LookUpString(context.strings, row.U16(52)), line);
  AppendEngineDisplacement(row.U16(44), line);

  struct NameColumn {
    int offset;
    size_t width;
  };
  static constexpr NameColumn kNames[] = {{4, 6}, {6, 6}, {8, 9}};
  for (const NameColumn& column : kNames) {
    std::string_view name;
    Status status = LookUpCataloguedName(context, row.U16(static_cast<size_t>(column.offset)), &name);
    if (!status.ok()) return status;
    line->append(" ");
    AppendPadded(line, name, column.width, true);
  }
  return Status::Ok();
}

}  // namespace kestrin
