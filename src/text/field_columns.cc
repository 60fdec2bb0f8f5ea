/*
 * Writes a row's columns from a list of fields and enters the names of catalogued fields into the
 * catalogue. AppendFieldColumns does both for one row, field by field. FieldColumns splits the
 * work for many rows: its constructor sorts the fields once into runs of bounded steps and single
 * unbounded texts, Write puts out a row's texts, and EnterNames, called separately, makes the
 * entries.
 */
#include "text/field_columns.h"

#include <charconv>

#include "construct/catalogue.h"
#include "text/field_text.h"
#include "fields/string_lookup.h"
#include "platform/convert.h"

namespace kestrin {

namespace {

// Enters the field's trimmed name into the catalogue under its index.
Status EnterName(const RowContext& context, const Field& field, const RowView& view) {
  // An int64_t takes at most 20 characters with its sign, and to_chars adds no terminator, so the
  // length comes from end.
  char key[24];
  const auto end = std::to_chars(key, key + sizeof key, StoredValue(field, view)).ptr;
  return context.catalogue->Write(context.section, std::string_view(key, static_cast<size_t>(end - key)),
                                  Trim(NameOf(field, view)));
}

RowView ViewOf(const RowContext& context, uint64_t number) {
  RowView view;
  view.row = context.row;
  view.number = number;
  view.strings = context.strings;
  return view;
}

}  // namespace

Status AppendFieldColumns(const RowContext& context, const FieldList& fields, std::string* line) {
  const RowView view = ViewOf(context, 0);
  for (const Field& field : fields) {
    AppendLineText(field, view, line);
    if (field.catalogued && context.catalogue != nullptr) {
      Status status = EnterName(context, field, view);
      if (!status.ok()) return status;
    }
  }
  return Status::Ok();
}

// Catalogued fields are noted before the test for a format, so one without a line text still has
// its name entered. The pointers kept refer to the caller's fields, which must outlive this
// object.
FieldColumns::FieldColumns(const FieldList& fields) {
  for (const Field& field : fields) {
    if (field.catalogued) catalogued_.push_back(&field);
    if (field.shown == Shown::kName) next_names_.Add(&field);
    if (field.format == nullptr) continue;
    const ColumnText& text = ColumnTextOf(field);
    if (text.line_room() == 0) {
      StepPiece piece;
      piece.unbounded = &text;
      pieces_.push_back(piece);
      continue;
    }
    AddToRun(&steps_, &pieces_, text, true);
  }
  SetRunRooms(steps_, &pieces_);
}

Status FieldColumns::EnterNames(const RowContext& context, uint64_t number) {
  if (catalogued_.empty() || context.catalogue == nullptr) return Status::Ok();
  const RowView view = ViewOf(context, number);
  for (const Field* field : catalogued_) {
    const int64_t key = StoredValue(*field, view);
    // Names are looked up by a word; any other key is entered every time.
    const bool word_key = field->width == Width::kWord;
    if (word_key) {
      // One flag per word value, shared by the catalogued word fields: once key 5 is entered, a
      // later field or row with key 5 skips the write.
      if (entered_.empty()) entered_.assign(size_t{1} << 16, false);
      if (entered_[static_cast<size_t>(key)]) continue;
    }
    Status status = EnterName(context, *field, view);
    if (!status.ok()) return status;
    // Set only after success, so a refused name is tried again.
    if (word_key) entered_[static_cast<size_t>(key)] = true;
  }
  return Status::Ok();
}

void FieldColumns::Write(const RowView& view, BlockWriter* out) {
  if (!next_names_.empty()) next_names_.AskFor(view.row, view.strings);
  for (const StepPiece& piece : pieces_) {
    if (piece.unbounded == nullptr) {
      WriteRun(steps_, piece, view, out);
    } else if (!piece.unbounded->WriteLineName(view, out)) {
      scratch_.clear();
      piece.unbounded->AppendLine(view, &scratch_);
      out->Append(scratch_);
    }
  }
}

}  // namespace kestrin
