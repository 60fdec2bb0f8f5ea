// The columns every line of a construct run begins with, as fields:
//
//   row    "%04X"   the row number (left out for split 31, whose lines begin with a blank)
//   word0  " %04X"  the word at 0
//   word1  " %04X"  the word at 2
//   value  " %7.3f" the int32 at 4 times 0.001, where the split has a value column
#ifndef KESTRIN_FIELDS_LEADING_COLUMNS_H
#define KESTRIN_FIELDS_LEADING_COLUMNS_H

#include "fields/field.h"
#include "fields/split_table.h"

namespace kestrin {

// The leading fields of the split's rows (row, word0, word1 and, where the
// split has it, value). The row number is a field of every table, also of
// split 31, whose line doesn't show it.
FieldList LeadingFields(const SplitInfo& split);

// The leading fields the split's lines show: those of LeadingFields, less
// the row number for split 31.
FieldList LeadingLineFields(const SplitInfo& split);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_LEADING_COLUMNS_H
