// The column step of a category: appends the category's columns to the line
// of one row, after the leading columns and before the line end.
#ifndef KESTRIN_TEXT_COLUMN_STEP_H
#define KESTRIN_TEXT_COLUMN_STEP_H

#include <string>

#include "platform/byte_reader.h"
#include "platform/line_list.h"
#include "platform/result.h"

namespace kestrin {

class Catalogue;

struct RowContext {
  // The row's bytes from its first byte to the end of the split's data. Bytes
  // at or past the end read as zero, so columns of short rows are defined.
  ByteReader row;
  const LineList* strings = nullptr;  // the string list (name lookups)
  Catalogue* catalogue = nullptr;     // open for writing during the run
  std::string section;                // "name" + the split number
};

// Appends the columns to line. Only a refused catalogue write can fail.
using ColumnStep = Status (*)(const RowContext& context, std::string* line);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_COLUMN_STEP_H
