#include "text/text_steps.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/column_format.h"
#include "text/column_text.h"
#include "text/decimal_digits.h"
#include "text/hex_digits.h"

namespace kestrin {

namespace {

// Literals are copied as blocks of this size when they fit in one.
constexpr size_t kLiteralBlock = 32;

// The pattern with the four digits of v set in.
char* PutHexWord(const TextStep& step, uint32_t v, char* p) {
  std::memcpy(p, step.pattern, sizeof step.pattern);
  PutHex(v, 4, p + step.digits_at + 4);
  return p + step.pattern_size;
}

// The pattern with the row number's digits in place of its four: as many
// as the number has (the pattern's literals around them).
char* PutWideHexNumber(const TextStep& step, uint64_t v, char* p) {
  const size_t count = HexCount(v);
  std::memcpy(p, step.pattern, step.digits_at);
  p += step.digits_at;
  PutHex(v, count, p + count);
  p += count;
  const size_t after = static_cast<size_t>(step.digits_at) + 4;
  std::memcpy(p, step.pattern + after, step.pattern_size - after);
  return p + (step.pattern_size - after);
}

// The field's value read straight from bytes known to hold it.
int64_t ValueAt(const uint8_t* row, const TextStep& step) { return ValueOfBytes(step.width, row + step.offset); }

// A fixed-point or decimal number right-aligned in a narrow width between
// short literals: what the format writes, without a call to it.
void MakePlain(TextStep* step) {
  if (step->op != TextStep::Op::kFixed && step->op != TextStep::Op::kInteger &&
      step->op != TextStep::Op::kShownInteger) {
    return;
  }
  const PrintFormat& parts = step->format->parts();
  constexpr size_t kBlock = sizeof step->prefix;
  if (parts.prefix.size() > kBlock || parts.suffix.size() > kBlock || parts.width > 16 || parts.left || parts.zero) {
    return;
  }
  if (step->op == TextStep::Op::kFixed && parts.conversion == 'f' && parts.precision >= 1 && parts.precision <= 18) {
    step->op = TextStep::Op::kPlainFixed;
    step->decimals = static_cast<uint8_t>(parts.precision);
    step->unit = decimal_digits::kPowers[parts.precision];
  } else if (step->op != TextStep::Op::kFixed && parts.conversion == 'd' && parts.precision < 0) {
    step->op = step->op == TextStep::Op::kInteger ? TextStep::Op::kPlainDecimal : TextStep::Op::kPlainShown;
    step->long_long = parts.long_long;
  } else {
    return;
  }
  step->width_of_number = static_cast<uint8_t>(parts.width);
  step->prefix_size = static_cast<uint8_t>(parts.prefix.size());
  step->suffix_size = static_cast<uint8_t>(parts.suffix.size());
  parts.prefix.copy(step->prefix, kBlock);
  parts.suffix.copy(step->suffix, kBlock);
}

// The prefix, then spaces up to the width for a number of body characters.
// The step's room (its format's) covers the blocks written whole.
char* PutBefore(const TextStep& step, size_t body, char* p) {
  std::memcpy(p, step.prefix, sizeof step.prefix);
  p += step.prefix_size;
  std::memset(p, ' ', 16);
  return p + (step.width_of_number > body ? step.width_of_number - body : 0);
}

char* PutAfter(const TextStep& step, char* p) {
  std::memcpy(p, step.suffix, sizeof step.suffix);
  return p + step.suffix_size;
}

// Numbers below this are written eight digits at a time (the room a
// step's format gives covers the eight bytes written).
constexpr uint64_t kEightDigits = 100000000;

// The decimal digits of m, led by a minus sign when negative.
char* PutSignedDecimal(const TextStep& step, bool negative, uint64_t m, char* p) {
  const size_t count = DecimalCount(m);
  p = PutBefore(step, count + (negative ? 1 : 0), p);
  *p = '-';
  p += negative ? 1 : 0;
  if (m < kEightDigits) {
    PutDigits8(static_cast<uint32_t>(m), count, p);
  } else {
    PutDecimal(m, count, p + count);
  }
  return PutAfter(step, p + count);
}

// units / 10^decimals with exactly `decimals` digits after the point.
char* PutFixed(const TextStep& step, int64_t units, char* p) {
  const uint64_t m = Magnitude(units);
  const uint64_t whole = WholeOfUnits(m, step.decimals, step.unit);
  const size_t count = DecimalCount(whole);
  const bool negative = units < 0;
  p = PutBefore(step, count + 1 + step.decimals + (negative ? 1 : 0), p);
  *p = '-';
  p += negative ? 1 : 0;
  const uint64_t part = m - whole * step.unit;
  if (whole < kEightDigits && step.decimals <= 3) {
    PutDigits8(static_cast<uint32_t>(whole), count, p);
    p += count;
    PutPointAndDigits3(static_cast<uint32_t>(part), step.decimals, p);
  } else if (whole < kEightDigits && step.decimals <= 8) {
    PutDigits8(static_cast<uint32_t>(whole), count, p);
    p += count;
    *p = '.';
    PutDigits8(static_cast<uint32_t>(part), step.decimals, p + 1);
  } else {
    PutDecimal(whole, count, p + count);
    p += count;
    *p = '.';
    PutDecimal(part, step.decimals, p + 1 + step.decimals);
  }
  return PutAfter(step, p + 1 + step.decimals);
}

}  // namespace

const char* TextSteps::SharedTable(std::vector<char> slots) {
  for (const auto& table : tables_) {
    if (*table == slots) return table->data();
  }
  tables_.push_back(std::make_shared<const std::vector<char>>(std::move(slots)));
  return tables_.back()->data();
}

bool TextSteps::TakeLiterals(TextStep* step, std::string_view lead, std::string_view trail) {
  if (step->op == TextStep::Op::kTable) {
    size_t longest = 0;
    for (size_t v = 0; v < 256; ++v) {
      longest = std::max(longest, static_cast<size_t>(static_cast<uint8_t>(step->table[v * step->stride + step->stride - 1])));
    }
    const size_t size = lead.size() + longest + trail.size();
    // Slots of 8, 16 or 32 bytes, the last one the length.
    const size_t stride = size < 8 ? 8 : size < 16 ? 16 : size < 32 ? 32 : 0;
    if (stride == 0 || stride > step->stride) return false;
    if (stride == step->stride && lead.empty() && trail.empty()) return true;
    std::vector<char> slots(256 * stride, ' ');
    for (size_t v = 0; v < 256; ++v) {
      const char* from = step->table + v * step->stride;
      const size_t n = static_cast<uint8_t>(from[step->stride - 1]);
      char* slot = slots.data() + v * stride;
      std::copy(lead.begin(), lead.end(), slot);
      std::copy(from, from + n, slot + lead.size());
      std::copy(trail.begin(), trail.end(), slot + lead.size() + n);
      slot[stride - 1] = static_cast<char>(lead.size() + n + trail.size());
    }
    step->table = SharedTable(std::move(slots));
    step->stride = static_cast<uint32_t>(stride);
    step->room = stride;
    return true;
  }
  if (step->op == TextStep::Op::kHexWord && !(lead.empty() && trail.empty())) {
    const size_t size = lead.size() + step->pattern_size + trail.size();
    if (size > sizeof step->pattern) return false;
    char pattern[sizeof step->pattern] = {};
    std::copy(lead.begin(), lead.end(), pattern);
    std::copy(step->pattern, step->pattern + step->pattern_size, pattern + lead.size());
    std::copy(trail.begin(), trail.end(), pattern + lead.size() + step->pattern_size);
    std::copy(pattern, pattern + sizeof pattern, step->pattern);
    step->digits_at = static_cast<uint8_t>(step->digits_at + lead.size());
    step->pattern_size = static_cast<uint8_t>(size);
    return true;
  }
  return false;
}

void TextSteps::Add(const ColumnText& column, bool line, std::string_view lead, std::string_view trail) {
  steps_.push_back(column.Step(line));
  TextStep& step = steps_.back();
  auto literal = [](std::string_view text) {
    std::string block(text);
    if (block.size() < kLiteralBlock) block.resize(kLiteralBlock, '\0');
    return Literal{std::move(block), text.size()};
  };
  leads_.push_back(literal(lead));
  trails_.push_back(literal(trail));
  // The room of the checked way: the column's own text between the literals.
  size_t checked = step.room;
  if (!lead.empty()) checked += std::max(lead.size(), kLiteralBlock);
  if (!trail.empty()) checked += std::max(trail.size(), kLiteralBlock);
  MakePlain(&step);
  const bool taken = TakeLiterals(&step, lead, trail);
  step.lead = !taken && !lead.empty();
  step.trail = !taken && !trail.empty();
  size_t direct = step.room;
  if (step.lead) direct += std::max(lead.size(), kLiteralBlock);
  if (step.trail) direct += std::max(trail.size(), kLiteralBlock);
  rooms_.push_back(std::max(checked, direct));
  slots_.push_back(Slot{step.offset, step.table});
  streaks_.push_back(0);
  if (IsBareSlot(step)) {
    // The steps before it that lead up to it in one streak reach one further.
    const size_t last = steps_.size() - 1;
    streaks_[last] = 1;
    for (size_t i = last; i > 0 && streaks_[i - 1] > 0 && steps_[i - 1].stride == step.stride; --i) {
      ++streaks_[i - 1];
    }
  }
  // Row numbers and computed values are read through the bounds-checked view.
  const bool read_here = step.op != TextStep::Op::kColumn && step.op != TextStep::Op::kHexNumber &&
                      step.op != TextStep::Op::kShownInteger && step.op != TextStep::Op::kPlainShown;
  if (read_here) reach_ = std::max(reach_, FieldReach(column.field()));
}

bool TextSteps::IsBareSlot(const TextStep& step) {
  return step.op == TextStep::Op::kTable && !step.lead && !step.trail &&
         (step.stride == 8 || step.stride == 16 || step.stride == 32);
}

template <size_t kStride>
char* TextSteps::PutSlots(const Slot* first, const Slot* last, const uint8_t* row, char* p) {
  for (const Slot* slot = first; slot != last; ++slot) {
    const char* text = slot->table + kStride * size_t{row[slot->offset]};
    std::memcpy(p, text, kStride);
    p += static_cast<uint8_t>(text[kStride - 1]);
  }
  return p;
}

size_t TextSteps::Room(size_t first, size_t last) const {
  size_t room = 0;
  for (size_t i = first; i < last; ++i) room += rooms_[i];
  return room;
}

char* TextSteps::PutLiteral(const Literal& literal, char* p) {
  if (literal.size <= kLiteralBlock) {
    std::memcpy(p, literal.text.data(), kLiteralBlock);
  } else {
    std::memcpy(p, literal.text.data(), literal.size);
  }
  return p + literal.size;
}

char* TextSteps::WriteChecked(const RowView& view, size_t first, size_t last, char* p) const {
  for (size_t i = first; i < last; ++i) {
    const TextStep& step = steps_[i];
    // The literals as given, whether or not the direct step carries them.
    if (leads_[i].size > 0) p = PutLiteral(leads_[i], p);
    p = step.line ? step.text->WriteLine(view, p) : step.text->WriteValue(view, p);
    if (trails_[i].size > 0) p = PutLiteral(trails_[i], p);
  }
  return p;
}

char* TextSteps::Write(const RowView& view, size_t first, size_t last, char* p) const {
  if (!view.row.Has(0, reach_)) return WriteChecked(view, first, last, p);
  // Every byte a direct step reads lies in the row's span.
  const uint8_t* row = view.row.data();
  for (size_t i = first; i < last; ++i) {
    const TextStep& step = steps_[i];
    if (streaks_[i] > 1) {
      // A streak of bare slots: one tight loop, without the steps' own
      // fields. It may reach past the run being written.
      const size_t n = std::min(static_cast<size_t>(streaks_[i]), last - i);
      const Slot* from = slots_.data() + i;
      if (step.stride == 8) {
        p = PutSlots<8>(from, from + n, row, p);
      } else if (step.stride == 16) {
        p = PutSlots<16>(from, from + n, row, p);
      } else {
        p = PutSlots<32>(from, from + n, row, p);
      }
      i += n - 1;
      continue;
    }
    if (step.lead) p = PutLiteral(leads_[i], p);
    switch (step.op) {
      case TextStep::Op::kTable: {
        const char* slot = step.table + size_t{row[step.offset]} * step.stride;
        // A whole slot: room for it is part of the step's room.
        if (step.stride == 8) {
          std::memcpy(p, slot, 8);
        } else if (step.stride == 16) {
          std::memcpy(p, slot, 16);
        } else if (step.stride == 32) {
          std::memcpy(p, slot, 32);
        } else {
          std::memcpy(p, slot, step.stride);
        }
        p += static_cast<uint8_t>(slot[step.stride - 1]);
        break;
      }
      case TextStep::Op::kRelative: {
        const size_t v = row[step.offset];
        const size_t index = v == 0 ? 511 : v + 255 - row[step.base_offset];
        const char* slot = step.table + index * step.stride;
        if (step.stride == 16) {
          std::memcpy(p, slot, 16);
        } else {
          std::memcpy(p, slot, 32);
        }
        p += static_cast<uint8_t>(slot[step.stride - 1]);
        break;
      }
      case TextStep::Op::kHexWord:
        p = PutHexWord(step, static_cast<uint32_t>(row[step.offset] | (row[step.offset + 1] << 8)), p);
        break;
      case TextStep::Op::kHexNumber:
        if (view.number < 0x10000) {
          p = PutHexWord(step, static_cast<uint32_t>(view.number), p);
        } else if (step.widens && view.number <= 0xFFFFFFFF) {
          p = PutWideHexNumber(step, view.number, p);
        } else {
          p = step.format->WriteInteger(static_cast<int64_t>(view.number), p);
        }
        break;
      case TextStep::Op::kFixed:
        p = step.format->WriteFixed(ValueAt(row, step) - step.bias, p);
        break;
      case TextStep::Op::kInteger:
        p = step.format->WriteInteger(ValueAt(row, step), p);
        break;
      case TextStep::Op::kColumn:
        p = step.line ? step.text->WriteLine(view, p) : step.text->WriteValue(view, p);
        break;
      case TextStep::Op::kPlainFixed:
        p = PutFixed(step, ValueAt(row, step) - step.bias, p);
        break;
      case TextStep::Op::kPlainDecimal: {
        const int64_t value = ValueAt(row, step);
        const int64_t v = step.long_long ? value : static_cast<int32_t>(static_cast<uint32_t>(value));
        p = PutSignedDecimal(step, v < 0, Magnitude(v), p);
        break;
      }
      case TextStep::Op::kShownInteger:
        p = step.format->WriteInteger(step.text->IntegerOf(view), p);
        break;
      case TextStep::Op::kPlainShown: {
        const int64_t value = step.text->IntegerOf(view);
        const int64_t v = step.long_long ? value : static_cast<int32_t>(static_cast<uint32_t>(value));
        p = PutSignedDecimal(step, v < 0, Magnitude(v), p);
        break;
      }
    }
    if (step.trail) p = PutLiteral(trails_[i], p);
  }
  return p;
}

}  // namespace kestrin
