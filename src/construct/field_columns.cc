/*
 * Writes a row's columns from a field list and enters the names of catalogued fields.
 * AppendFieldColumns does both in one pass. FieldColumns prepares the list once and splits the
 * work: EnterNames handles the catalogue and remembers word keys already entered, while Write only
 * produces text.
 */
#include "construct/field_columns.h"

#include <charconv>

#include "construct/catalogue.h"
#include "construct/field_text.h"
#include "platform/convert.h"

namespace kestrin {

namespace {

// Enters the field's trimmed name into the catalogue under its index.
Status EnterName(const RowContext& context, const Field& field, const RowView& view) {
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

// A refused name stops the loop at once, with the text up to and including that field already on
// the line.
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

// catalogued_ keeps pointers to the fields, so they must outlive this object.
FieldColumns::FieldColumns(const FieldList& fields) {
  texts_.reserve(fields.count);
  for (const Field& field : fields) {
    texts_.push_back(&ColumnTextOf(field));
    if (field.catalogued) catalogued_.push_back(&field);
  }
  run_room_.assign(texts_.size(), 0);
  size_t room = 0;
  // Going backwards, each entry sums the room from its text to the end of its run; a text without
  // a fixed room gets 0 and ends the run. Rooms 10, 0, 4, 6 give 10, 0, 10, 6.
  for (size_t i = texts_.size(); i-- > 0;) {
    const size_t own = texts_[i]->line_room();
    room = own > 0 ? room + own : 0;
    run_room_[i] = room;
  }
}

Status FieldColumns::EnterNames(const RowContext& context, uint64_t number) {
  if (catalogued_.empty() || context.catalogue == nullptr) return Status::Ok();
  const RowView view = ViewOf(context, number);
  for (const Field* field : catalogued_) {
    const int64_t key = StoredValue(*field, view);
    // Names are looked up by a word; any other key is entered every time.
    const bool word_key = field->width == Width::kWord;
    if (word_key) {
      // One flag for each of the 65536 values of a word, allocated when the first word key turns
      // up.
      if (entered_.empty()) entered_.assign(size_t{1} << 16, false);
      if (entered_[static_cast<size_t>(key)]) continue;
    }
    Status status = EnterName(context, *field, view);
    if (!status.ok()) return status;
    // Set only after success, so a refused name isn't taken as entered.
    if (word_key) entered_[static_cast<size_t>(key)] = true;
  }
  return Status::Ok();
}

void FieldColumns::Write(const RowContext& context, uint64_t number, BlockWriter* out) {
  const RowView view = ViewOf(context, number);
  const size_t count = texts_.size();
  for (size_t i = 0; i < count;) {
    if (run_room_[i] > 0) {
      // Room for the whole run first, then each text written into it.
      char* p = out->Room(run_room_[i]);
      for (; i < count && run_room_[i] > 0; ++i) p = texts_[i]->WriteLine(view, p);
      out->Advance(p);
      continue;
    }
    const ColumnText* text = texts_[i++];
    // If the text can't be written directly as a name, it is built in scratch_. That buffer is
    // reused between calls, so two threads must not call Write on the same object at once.
    if (!text->WriteLineName(view, out)) {
      scratch_.clear();
      text->AppendLine(view, &scratch_);
      out->Append(scratch_);
    }
  }
}

}  // namespace kestrin
