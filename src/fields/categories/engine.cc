#include "fields/categories/engine.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/append_format.h"
#include "text/column_format.h"
#include "text/field_columns.h"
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

namespace {

struct DisplacementFormats {
  ColumnFormat cc{" %6dcc"};
  ColumnFormat count{" %dx"};
  ColumnFormat count_cc{"%4dcc"};
};

const DisplacementFormats& Displacement() {
  static const DisplacementFormats formats;
  return formats;
}

}  // namespace

// Nine places whatever the code: blanks for 0, " %6dcc" below 8192, else
// the count from bits 13-15 and the cc from bits 0-12.
// The second form is written as its two conversions, " %dx" and "%4dcc".
char* WriteEngineDisplacement(uint16_t code, char* p) {
  const DisplacementFormats& f = Displacement();
  if (code == 0) {
    std::memcpy(p, "         ", 9);
    return p + 9;
  }
  if (code < 0x2000) return f.cc.WriteInteger(code, p);
  return f.count_cc.WriteInteger(code & 0x1FFF, f.count.WriteInteger(code >> 13, p));
}

size_t EngineDisplacementRoom() {
  // The count is a single digit after a blank, so the second conversion
  // starts at most three places on.
  const DisplacementFormats& f = Displacement();
  return std::max({size_t{9}, f.cc.bound(), 3 + f.count_cc.bound(), f.count.bound()});
}

void AppendEngineDisplacement(uint16_t code, std::string* line) {
  char small[256];
  std::vector<char> large;
  char* text = small;
  if (EngineDisplacementRoom() > sizeof small) {
    large.resize(EngineDisplacementRoom());
    text = large.data();
  }
  line->append(text, static_cast<size_t>(WriteEngineDisplacement(code, text) - text));
}

int HorsepowerOf(uint16_t ps) { return (static_cast<int>(ps) * 9861 - 1) / 10000; }

namespace {

// Engine row (no value column). The names at 4, 6 and 8 and the text at 52
// are string list indices (stored as ".idx" fields); the names are entered
// into the catalogue. The displacement code at 44 is stored as
// "displ.code", its text derived from it.
constexpr Field kTextAfterTorque{"text", Width::kWord, 52, Shown::kName, "/%s", 0, 0, 1,
                                 Layout::kTextAfterTorque, nullptr, "text.idx"};
constexpr Field kSpeed{"rpm", Width::kWord, 48, Shown::kDecimal, "/%5drpm,", 0, 0, 10, Layout::kBlankAtZero,
                       "/         "};

const Field kEngine[] = {
    Dec("ofs36", Width::kByte, 54, "  ofs36:%3d%%"),
    Dec("Pwr", Width::kWord, 46, " Pwr%4dps"),
    Derived("hp", Width::kWord, 46, Shown::kHorsepower, " %4dhp", "Pwr"),
    kSpeed,
    Scaled("Trq", Width::kWord, 50, " Trq %4.1fkgm", 0.1),
    kTextAfterTorque,
    HiddenDec("text.idx", Width::kWord, 52),
    Derived("displ", Width::kWord, 44, Shown::kDisplacement, "%s", "displ.code", Layout::kDisplacement),
    HiddenHex("displ.code", Width::kWord, 44),
    Name("name1", 4, " %-6s", "name1.idx", true),
    HiddenDec("name1.idx", Width::kWord, 4),
    Name("name2", 6, " %-6s", "name2.idx", true),
    HiddenDec("name2.idx", Width::kWord, 6),
    Name("name3", 8, " %-9s", "name3.idx", true),
    HiddenDec("name3.idx", Width::kWord, 8),
};

}  // namespace

const FieldList kEngineFields = Fields(kEngine);

Status EngineColumns(const RowContext& context, std::string* line) {
  return AppendFieldColumns(context, kEngineFields, line);
}

}  // namespace kestrin
