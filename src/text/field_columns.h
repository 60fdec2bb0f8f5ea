// The category columns of a construct line, written from a field table.
#ifndef KESTRIN_TEXT_FIELD_COLUMNS_H
#define KESTRIN_TEXT_FIELD_COLUMNS_H

#include <cstdint>
#include <string>
#include <vector>

#include "text/column_step.h"
#include "text/column_text.h"
#include "fields/field.h"
#include "text/next_names.h"
#include "text/text_steps.h"
#include "platform/block_writer.h"
#include "platform/result.h"

namespace kestrin {

// Appends the line text of every field of the list, in order. A catalogued
// name also enters the context's catalogue (trimmed, key = its index in
// decimal), when there is one; only a refused catalogue write fails.
Status AppendFieldColumns(const RowContext& context, const FieldList& fields, std::string* line);

// A field list with the texts of its fields found once, for the many rows
// of one split: EnterNames makes the catalogue entries AppendFieldColumns
// makes for row number `number`, in the same order, and Write writes into
// out the text it appends. Entering a row's names before its text is
// written means a refused entry leaves no part of the row's line behind.
//
// A catalogued name's value is the trimmed line of the string list at its
// key, so within one split (one section, one list) a key once entered
// always comes again with the same value, which the catalogue would take
// as no change: Append enters each key only once.
class FieldColumns {
 public:
  explicit FieldColumns(const FieldList& fields);
  Status EnterNames(const RowContext& context, uint64_t number);
  // Writes the row's line texts (view.strings: the string list).
  void Write(const RowView& view, BlockWriter* out);

 private:
  // The line in pieces: runs of texts with a bound, written straight into
  // the block as steps [first, last), and single texts without one (names),
  // written by their ColumnText. Fields the line doesn't show have none.
  TextSteps steps_;
  std::vector<StepPiece> pieces_;
  // Names the line shows or the catalogue takes: their lines of the string
  // list are asked for one row ahead (see Write).
  NextNames next_names_;
  std::vector<const Field*> catalogued_;  // in line order
  std::vector<bool> entered_;  // by key: the word index of a catalogued name
  std::string scratch_;        // a text that can't be written in place
};

}  // namespace kestrin

#endif  // KESTRIN_TEXT_FIELD_COLUMNS_H
