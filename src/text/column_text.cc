/*
 * Prepares a field's line text and value text once, then writes them row after row. The
 * constructor picks a way for each of the two texts, fills tables where a text depends on a single
 * byte, and last works out the room the direct writers need. AppendLine and AppendValue grow a
 * string and serve for any way, while WriteLine and WriteValue fill a caller's buffer and need a
 * nonzero room. Step hands the same choice out as a record that points into this object.
 * ColumnTextOf keeps one finished object per field address, made under a lock.
 */
#include "text/column_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "fields/field_kind.h"
#include "platform/convert.h"

namespace kestrin {

namespace {

// True when the field's texts depend on its own byte alone.
bool TextsOfOneByte(const Field& field) {
  if (field.width != Width::kByte || field.offset < 0) return false;
  // A name also needs the string list, a relative value its base byte and a row number the view's
  // number, so 256 prepared texts could not cover them.
  switch (field.shown) {
    case Shown::kName:
    case Shown::kRelative:
    case Shown::kRowNumber:
      return false;
    default:
      return field.layout != Layout::kTextAfterTorque;
  }
}

}  // namespace

// The order matters: Fill reads the ways chosen first and may lead to kTable, and the rooms are
// taken last, from the final ways. The field is kept as a pointer, so it must outlive this object.
// A negative offset becomes 0 in offset_, and such a field gets no tables.
ColumnText::ColumnText(const Field& field)
    : field_(&field), offset_(field.offset >= 0 ? static_cast<size_t>(field.offset) : 0) {
  const int decimals = FixedDecimals(field);
  // Writing from the integer needs the format's precision to equal the scale's decimals. With
  // decimals 1, "%.1f" gives kFixed, while "%.2f" gives kDouble and goes through snprintf.
  auto scaled_way = [&](const ColumnFormat& format) {
    if (decimals > 0 && format.WritesFixed(decimals)) return Way::kFixed;
    return Way::kDouble;
  };
  decimals_ = decimals;
  bias_ = decimals > 0 ? ScaleOf(field).bias : 0;

  char format[32];
  switch (field.shown) {
    case Shown::kRowNumber:
      value_format_ = ColumnFormat("%04llX");
      value_way_ = Way::kInteger;
      break;
    case Shown::kHex:
      // The doubled percent sign leaves one in the result: 4 digits make "%04llX".
      std::snprintf(format, sizeof format, "%%0%dllX", HexDigitsShown(field));
      value_format_ = ColumnFormat(format);
      value_way_ = Way::kInteger;
      break;
    case Shown::kScaled:
      std::snprintf(format, sizeof format, "%%.%df", ShownDecimals(field));
      value_format_ = ColumnFormat(format);
      value_way_ = scaled_way(value_format_);
      break;
    case Shown::kName:
      value_way_ = Way::kTrimmedName;
      break;
    case Shown::kDisplacement:
      value_way_ = Way::kTrimmedDisplacement;
      break;
    case Shown::kDecimal:
    case Shown::kHorsepower:
    case Shown::kRelative:
    case Shown::kRacingMark:
      value_format_ = ColumnFormat("%lld");
      value_way_ = Way::kInteger;
      break;
  }

  // Without a format the line way stays kNothing. The layout is tested before the kind of value,
  // so a name laid out after the torque gets kAfterTorque and not kName.
  if (field.format != nullptr) {
    line_format_ = ColumnFormat(field.format);
    if (field.layout == Layout::kTextAfterTorque) {
      line_way_ = Way::kAfterTorque;
    } else if (field.layout == Layout::kDisplacement) {
      line_way_ = Way::kDisplacement;
    } else if (field.shown == Shown::kName) {
      line_way_ = Way::kName;
    } else if (field.shown == Shown::kScaled) {
      line_way_ = scaled_way(line_format_);
    } else {
      line_way_ = Way::kInteger;
    }
  }

  // A way turns into kTable only after Fill has succeeded; if a text is too long for a slot, the
  // way chosen above stays in use.
  if (TextsOfOneByte(field)) {
    if (line_way_ != Way::kNothing && Fill(line_way_, line_format_, true, &line_table_)) line_way_ = Way::kTable;
    if (Fill(value_way_, value_format_, false, &value_table_)) value_way_ = Way::kTable;
  }

  // The way stays kInteger here, so WriteLine and WriteValue still work the number out; only Step
  // uses these tables. A failed FillRelative leaves its table empty, which is what Step tests.
  if (field.shown == Shown::kRelative && field.width == Width::kByte && field.offset >= 0 && field.base_offset >= 0) {
    if (line_way_ == Way::kInteger && field.layout == Layout::kPrintf && line_format_.bound() > 0) {
      FillRelative(line_format_, &line_relative_);
    }
    if (value_way_ == Way::kInteger && value_format_.bound() > 0) FillRelative(value_format_, &value_relative_);
  }

  // The room WriteLine needs; 0 where it can't write the text itself.
  const size_t blank = field.layout == Layout::kBlankAtZero && field.blank != nullptr ? std::strlen(field.blank) : 0;
  // A catalogued field gets no line room even when its table was filled, so only AppendLine or
  // WriteLineName can serve it.
  switch (field.catalogued ? Way::kNothing : line_way_) {
    case Way::kTable:
      line_room_ = line_table_.stride;
      break;
    case Way::kInteger:
    case Way::kFixed:
      // The largest of what WriteLine may put here: the formatted number, the blank, or the four
      // bytes of a racing mark.
      if (line_format_.bound() > 0) line_room_ = std::max({line_format_.bound(), blank, size_t{4}});
      break;
    case Way::kDisplacement:
      line_room_ = kDisplacementSize;
      break;
    default:
      break;
  }
  switch (value_way_) {
    case Way::kTable:
      value_room_ = value_table_.stride;
      break;
    case Way::kInteger:
    case Way::kFixed:
      value_room_ = value_format_.bound();
      break;
    default:
      break;
  }
}

// The texts of every difference of a relative byte and its base, made by
// snprintf of the format; false (and no table) when one is too long.
bool ColumnText::FillRelative(const ColumnFormat& format, Table* table) const {
  const ColumnFormat printed = format.ByPrintf();
  std::vector<std::string> texts(512);
  size_t longest = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    // Slot i < 511 is a byte v > 0 with v - base = i - 255: v = i + 1
    // against a base of 256 gives that difference.
    const int64_t shown = i == 511 ? 0 : RelativeValue(static_cast<int64_t>(i) + 1, 256);
    printed.AppendInteger(shown, &texts[i]);
    longest = std::max(longest, texts[i].size());
  }
  // The last byte of a slot holds the length, so 31 characters are the most that fit a stride of
  // 32, and 15 the most for 16.
  if (longest >= 32) return false;
  table->stride = longest < 16 ? 16 : 32;
  table->slots.assign(texts.size() * table->stride, ' ');
  for (size_t i = 0; i < texts.size(); ++i) {
    char* slot = table->slots.data() + i * table->stride;
    std::copy(texts[i].begin(), texts[i].end(), slot);
    slot[table->stride - 1] = static_cast<char>(texts[i].size());
  }
  return true;
}

// The texts of all 256 values, made by snprintf of the format; false when
// one is too long for a slot.
bool ColumnText::Fill(Way way, const ColumnFormat& format, bool line, Table* table) const {
  const ColumnFormat printed = format.ByPrintf();
  // The printed format is meant for a double, so a fixed-point value is taken through kDouble,
  // which applies the field's own bias and scale.
  const Way by_printf = way == Way::kFixed ? Way::kDouble : way;
  std::vector<uint8_t> bytes(offset_ + 1, 0);
  std::vector<std::string> texts(256);
  size_t longest = 0;
  for (int v = 0; v < 256; ++v) {
    bytes[offset_] = static_cast<uint8_t>(v);
    RowView view;
    view.row = ByteReader(bytes.data(), bytes.size());
    std::string& text = texts[static_cast<size_t>(v)];
    // AppendLine and WriteLine return from a table before they look at the layout, so racing marks
    // and the blank for zero must already be in the slots.
    if (line && field_->layout == Layout::kRacingMark) {
      text = RacingMarkText(ShownInteger(*field_, view) != 0);
    } else if (line && field_->layout == Layout::kBlankAtZero && v == 0) {
      text = field_->blank;
    } else {
      Append(by_printf, printed, *table, view, &text);
    }
    longest = std::max(longest, text.size());
  }
  // The length is kept in one byte, hence the limit of 255. Strides of 16 and 32 allow copies of a
  // constant size; a longest text of 40 gives a stride of 41.
  if (longest > 255) return false;
  table->stride = longest < 16 ? 16 : longest < 32 ? 32 : longest + 1;
  table->slots.assign(256 * table->stride, ' ');
  for (size_t v = 0; v < 256; ++v) {
    char* slot = table->slots.data() + v * table->stride;
    std::copy(texts[v].begin(), texts[v].end(), slot);
    slot[table->stride - 1] = static_cast<char>(texts[v].size());
  }
  return true;
}

// Call it only when line_room() is above 0, with that much room at p. Ways without a room, such as
// kName or kDouble, are not told apart here and would end in WriteInteger.
char* ColumnText::WriteLine(const RowView& view, char* p) const {
  switch (line_way_) {
    case Way::kTable: {
      const uint8_t v = view.row.U8(offset_);
      const char* slot = line_table_.Slot(v);
      const size_t stride = line_table_.stride;
      // A whole slot: room for it is part of line_room().
      if (stride == 16) {
        std::memcpy(p, slot, 16);
      } else if (stride == 32) {
        std::memcpy(p, slot, 32);
      } else {
        std::memcpy(p, slot, stride);
      }
      // Read as unsigned, since a length above 127 would turn negative where char is signed.
      return p + static_cast<uint8_t>(slot[stride - 1]);
    }
    case Way::kDisplacement:
      return WriteDisplacement(static_cast<uint16_t>(Stored(view)), p);
    default:
      break;
  }
  if (field_->layout == Layout::kRacingMark) {
    std::memcpy(p, RacingMarkText(ShownInteger(*field_, view) != 0), 4);
    return p + 4;
  }
  // Zero is judged on the stored value, before a bias or factor is applied.
  if (field_->layout == Layout::kBlankAtZero && Stored(view) == 0) {
    const size_t n = std::strlen(field_->blank);
    std::memcpy(p, field_->blank, n);
    return p + n;
  }
  // WriteFixed takes units of the last decimal: with one decimal, a stored 1234 and a bias of 1000
  // leave 234, shown by "%.1f" as 23.4.
  if (line_way_ == Way::kFixed) return line_format_.WriteFixed(Stored(view) - bias_, p);
  return line_format_.WriteInteger(IntegerOf(view), p);
}

// Needs value_room() above 0. Layouts play no part in a value text, so there is no mark or blank
// to test for.
char* ColumnText::WriteValue(const RowView& view, char* p) const {
  switch (value_way_) {
    case Way::kTable: {
      const char* slot = value_table_.Slot(view.row.U8(offset_));
      // A whole slot: room for it is part of value_room().
      std::memcpy(p, slot, value_table_.stride);
      return p + static_cast<uint8_t>(slot[value_table_.stride - 1]);
    }
    case Way::kFixed:
      return value_format_.WriteFixed(Stored(view) - bias_, p);
    default:
      return value_format_.WriteInteger(IntegerOf(view), p);
  }
}

// A name has no bound known beforehand, so room is asked for this very text, and Advance then gets
// the end really written. The false return comes before out is touched, so the caller can fall
// back on AppendLine.
bool ColumnText::WriteLineName(const RowView& view, BlockWriter* out) const {
  if (line_way_ == Way::kAfterTorque) {
    const std::string_view text = Trim(NameOf(*field_, view));
    out->Advance(WriteTextAfterTorque(text, out->Room(TextAfterTorqueSize(text))));
    return true;
  }
  if (line_way_ != Way::kName || !line_format_.WritesText()) return false;
  const std::string_view name = NameOf(*field_, view);
  out->Advance(line_format_.WriteText(name, out->Room(line_format_.TextRoom(name.size()))));
  return true;
}

// The step points into this object's tables and formats, so the object must stay in place as long
// as the step is used. A step returned before op is set keeps the default op of TextStep.
TextStep ColumnText::Step(bool line) const {
  TextStep step;
  step.text = this;
  step.line = line;
  step.room = line ? line_room_ : value_room_;
  step.offset = static_cast<uint32_t>(offset_);
  step.width = field_->width;
  const Way way = line ? line_way_ : value_way_;
  const ColumnFormat& format = line ? line_format_ : value_format_;
  const Table& table = line ? line_table_ : value_table_;
  if (way == Way::kTable) {
    step.op = TextStep::Op::kTable;
    step.table = table.slots.data();
    step.stride = static_cast<uint32_t>(table.stride);
    return step;
  }
  const Table& relative = line ? line_relative_ : value_relative_;
  if (!relative.slots.empty()) {
    step.op = TextStep::Op::kRelative;
    step.table = relative.slots.data();
    step.stride = static_cast<uint32_t>(relative.stride);
    step.base_offset = static_cast<uint32_t>(field_->base_offset);
    step.room = std::max(step.room, relative.stride);
    return step;
  }
  // Layouts other than plain printf have texts of their own.
  if ((line && field_->layout != Layout::kPrintf) || format.bound() == 0) return step;
  step.format = &format;
  if (way == Way::kFixed && field_->width != Width::kNone) {
    step.op = TextStep::Op::kFixed;
    step.bias = bias_;
    return step;
  }
  if (way != Way::kInteger) return step;

  // Four zero-padded upper-case digits or more: every word (and every row
  // number below 0x10000) gives the same pattern with its digits set in.
  const PrintFormat& parts = format.parts();
  const bool four_digits = parts.conversion == 'X' && parts.zero && !parts.left && parts.width >= 4;
  const bool hex_word = field_->shown == Shown::kHex && field_->width == Width::kWord;
  const bool row_number = field_->shown == Shown::kRowNumber;
  if (four_digits && (hex_word || row_number)) {
    char text[256];
    const size_t size = static_cast<size_t>(format.WriteInteger(0, text) - text);
    // A text too long for the pattern falls through: a hex word then becomes kInteger, and a row
    // number keeps the default op.
    if (size <= sizeof step.pattern) {
      std::memcpy(step.pattern, text, size);
      step.pattern_size = static_cast<uint8_t>(size);
      // Where the last four digits stand. A prefix of 5 characters before "%06llX" gives 5 + 6 - 4
      // = 7, so places 7 to 10 take the digits while 5 and 6 stay zero.
      step.digits_at = static_cast<uint8_t>(parts.prefix.size() + static_cast<size_t>(parts.width) - 4);
      step.op = hex_word ? TextStep::Op::kHexWord : TextStep::Op::kHexNumber;
      // With a width of exactly 4, row number 0x10000 needs a fifth character; with a larger width
      // its extra digit takes the place of a padding zero.
      step.widens = parts.width == 4;
      step.room = std::max(step.room, sizeof step.pattern);
      return step;
    }
  }
  // Integers shown as they are stored.
  const bool plain = (field_->shown == Shown::kDecimal && field_->factor == 1) ||
                     (field_->shown == Shown::kHex && field_->width != Width::kInt32);
  if (plain && field_->width != Width::kNone) {
    step.op = TextStep::Op::kInteger;
  } else if (field_->shown != Shown::kRowNumber) {
    step.op = TextStep::Op::kShownInteger;
  }
  return step;
}

int64_t ColumnText::IntegerOf(const RowView& view) const {
  switch (field_->shown) {
    case Shown::kDecimal:
      return Stored(view) * field_->factor;
    // Without the mask a stored -1 would come out of "llX" as sixteen F digits instead of eight.
    case Shown::kHex:
      // A hexadecimal value text shows the 32 bits of the value.
      return Stored(view) & 0xFFFFFFFFLL;
    case Shown::kRowNumber:
      return Stored(view);
    default:
      return ShownInteger(*field_, view);
  }
}

// Racing marks and the blank for zero are not handled here; Fill and AppendLine deal with them
// before they call this.
void ColumnText::Append(Way way, const ColumnFormat& format, const Table& table, const RowView& view,
                        std::string* out) const {
  switch (way) {
    case Way::kNothing:
      return;
    case Way::kTable:
      out->append(table.Of(view.row.U8(offset_)));
      return;
    case Way::kInteger:
      format.AppendInteger(IntegerOf(view), out);
      return;
    case Way::kFixed:
      format.AppendFixed(Stored(view) - bias_, decimals_, out);
      return;
    case Way::kDouble:
      // The bias is taken off before scaling, so it counts in stored units, as under kFixed.
      format.AppendDouble((static_cast<double>(Stored(view)) - field_->bias) * field_->scale, out);
      return;
    case Way::kName:
      format.AppendText(NameOf(*field_, view), out);
      return;
    case Way::kTrimmedName:
      out->append(Trim(NameOf(*field_, view)));
      return;
    case Way::kAfterTorque: {
      const std::string_view text = Trim(NameOf(*field_, view));
      const size_t at = out->size();
      // The string is grown first so that the text can be written in place; at is an index because
      // resizing may move the characters.
      out->resize(at + TextAfterTorqueSize(text));
      WriteTextAfterTorque(text, &(*out)[at]);
      return;
    }
    case Way::kDisplacement:
    case Way::kTrimmedDisplacement: {
      char text[kDisplacementSize];
      const std::string_view shown(text, static_cast<size_t>(WriteDisplacement(static_cast<uint16_t>(Stored(view)), text) - text));
      out->append(way == Way::kDisplacement ? shown : Trim(shown));
      return;
    }
  }
}

// A field without a format returns ahead of the layout tests, so it adds nothing whatever its
// layout.
void ColumnText::AppendLine(const RowView& view, std::string* line) const {
  switch (line_way_) {
    case Way::kNothing:
      return;
    case Way::kTable:
      line->append(line_table_.Of(view.row.U8(offset_)));
      return;
    default:
      break;
  }
  if (field_->layout == Layout::kRacingMark) {
    line->append(RacingMarkText(ShownInteger(*field_, view) != 0));
    return;
  }
  if (field_->layout == Layout::kBlankAtZero && Stored(view) == 0) {
    line->append(field_->blank);
    return;
  }
  Append(line_way_, line_format_, line_table_, view, line);
}

void ColumnText::AppendValue(const RowView& view, std::string* out) const {
  Append(value_way_, value_format_, value_table_, view, out);
}

// The key is the field's address, not its contents, so a field must stay in place and unchanged
// after its first use.
const ColumnText& ColumnTextOf(const Field& field) {
  // One store for the whole process: a ColumnText never changes once made,
  // so every thread may use it; it is made under the lock and kept until
  // the process ends. (Not one store per thread: a thread_local object
  // with a destructor is not safe with MinGW's emulated thread-local
  // storage, which may free a thread's variables before their destructors
  // run when the thread ends.)
  static std::mutex mutex;
  // The map holds pointers, so its growth does not move a ColumnText, and returned references and
  // the steps made from them stay valid.
  static std::unordered_map<const Field*, std::unique_ptr<const ColumnText>> texts;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<const ColumnText>& text = texts[&field];
  // The constructor runs under the lock, so it must not call ColumnTextOf itself. If it throws,
  // the entry stays null and the next call tries again.
  if (!text) text = std::make_unique<const ColumnText>(field);
  return *text;
}

}  // namespace kestrin
