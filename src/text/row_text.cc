/*
 * Turns a field list into pieces once, then replays them for each row. Add sorts the fields: texts
 * with a bound join a run of steps, the others become a piece of their own, and the pieces keep
 * the fields' order. Write goes through them, sending runs to WriteRun and the rest to
 * WriteUnbounded, whose buffers text_ and cell_ are reused from row to row, so one RowText can't
 * serve two threads at once.
 */
#include "text/row_text.h"

#include <cstring>
#include <string_view>

#include "fields/field_kind.h"
#include "platform/convert.h"
#include "text/cell_text.h"
#include "text/column_text.h"

namespace kestrin {

RowText::RowText(const std::vector<const Field*>& fields, TextMode mode, const NameTexts* names)
    : mode_(mode), names_(names) {
  for (const Field* field : fields) Add(*field, count_++);
  SetRunRooms(steps_, &pieces_);
}

RowText::RowText(const FieldList& fields, TextMode mode, const NameTexts* names) : mode_(mode), names_(names) {
  for (const Field& field : fields) Add(field, count_++);
  SetRunRooms(steps_, &pieces_);
}

RowText::RowText(const FieldList& first, const FieldList& second, TextMode mode) : mode_(mode), names_(nullptr) {
  for (const Field& field : first) Add(field, count_++);
  for (const Field& field : second) Add(field, count_++);
  SetRunRooms(steps_, &pieces_);
}

// A break leads to the push at the end; a return means the field is in a run or shows nothing.
// index counts the fields given, shown or not, and only decides the lead: in JSON, fields a and b
// get {"a": and ,"b": in turn.
void RowText::Add(const Field& field, size_t index) {
  const ColumnText& text = ColumnTextOf(field);
  if (field.shown == Shown::kName) names_.Add(&field);
  const ValueForm form = ValueFormOf(field);
  Piece unbounded;
  unbounded.unbounded = &text;
  switch (mode_) {
    case TextMode::kLine:
      if (field.format == nullptr) return;
      if (text.line_room() == 0) break;
      AddToRun(&steps_, &pieces_, text, true);
      return;
    case TextMode::kCsv:
      unbounded.lead = index > 0 ? "," : "";
      unbounded.cell = form == ValueForm::kText ? Cell::kCsv : Cell::kNumber;
      if (form == ValueForm::kText || text.value_room() == 0) break;
      AddToRun(&steps_, &pieces_, text, false, unbounded.lead);
      return;
    case TextMode::kJson: {
      unbounded.lead = index == 0 ? "{" : ",";
      AppendJsonString(field.name, &unbounded.lead);
      unbounded.lead.push_back(':');
      // Hexadecimal digits need no escaping.
      unbounded.cell = form == ValueForm::kNumber      ? Cell::kNumber
                       : form == ValueForm::kHexDigits ? Cell::kPlain
                                                       : Cell::kJson;
      if (form == ValueForm::kText || text.value_room() == 0) break;
      if (form == ValueForm::kHexDigits) {
        AddToRun(&steps_, &pieces_, text, false, unbounded.lead + '"', "\"");
      } else {
        AddToRun(&steps_, &pieces_, text, false, unbounded.lead);
      }
      return;
    }
  }
  pieces_.push_back(std::move(unbounded));
}

void RowText::Write(const RowView& view, BlockWriter* out) {
  if (!names_.empty()) names_.StartRow(view);
  for (const Piece& piece : pieces_) {
    if (piece.unbounded == nullptr) {
      WriteRun(steps_, piece, view, out);
    } else {
      WriteUnbounded(piece, view, out);
    }
  }
  // The opening brace is the first field's lead, so an object without fields needs both.
  if (mode_ == TextMode::kJson) out->Append(count_ == 0 ? "{}" : "}");
}

void RowText::WriteUnbounded(const Piece& piece, const RowView& view, BlockWriter* out) {
  const ColumnText& text = *piece.unbounded;
  const Field& field = text.field();
  if (piece.cell == Cell::kLine) {
    if (text.WriteLineName(view, out)) return;
    text_.clear();
    text.AppendLine(view, &text_);
    out->Append(text_);
    return;
  }
  out->Append(piece.lead);
  // The lead is out already; a false return has written nothing, so the cell can still be made
  // below.
  if (field.shown == Shown::kName && names_.Write(field, view, out)) return;
  // A name's value text is the trimmed name itself: no copy of it needed.
  std::string_view value;
  if (field.shown == Shown::kName) {
    value = Trim(NameOf(field, view));
  } else {
    // value will point into text_, which must stay untouched until value is written; the escaped
    // form goes to cell_ for that reason.
    text_.clear();
    text.AppendValue(view, &text_);
    value = text_;
  }
  // Values that can be written as they stand, in quotes for JSON strings;
  // the others go through their cell's escaping.
  void (*escape)(std::string_view, std::string*) = nullptr;
  bool quoted = false;
  switch (piece.cell) {
    case Cell::kLine:
    case Cell::kNumber:
      break;
    case Cell::kCsv:
      if (!IsPlainCsvText(value)) escape = AppendCsvText;
      break;
    case Cell::kPlain:
      quoted = true;
      break;
    case Cell::kJson:
      quoted = true;
      if (!IsPlainJsonText(value)) escape = AppendJsonString;
      break;
  }
  // AppendJsonString puts its own quotes, as for the keys in Add, so escape is tested before
  // quoted.
  if (escape != nullptr) {
    cell_.clear();
    escape(value, &cell_);
    out->Append(cell_);
  } else if (quoted) {
    // Two more for the quotes: abc takes 5 characters, an empty value 2.
    char* p = out->Room(value.size() + 2);
    *p++ = '"';
    // memcpy mustn't be given a null pointer even for no bytes, and an empty view may hold one.
    if (!value.empty()) std::memcpy(p, value.data(), value.size());
    p += value.size();
    *p++ = '"';
    out->Advance(p);
  } else {
    out->Append(value);
  }
}

}  // namespace kestrin
