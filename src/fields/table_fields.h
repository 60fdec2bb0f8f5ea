// A split's table as the export, the import, the comparison and the field
// reference see it: its name and every field of its rows.
#ifndef KESTRIN_FIELDS_TABLE_FIELDS_H
#define KESTRIN_FIELDS_TABLE_FIELDS_H

#include <cstddef>
#include <string>
#include <vector>

#include "fields/field.h"
#include "fields/split_table.h"

namespace kestrin {

// The table's name: its text file's name without the leading underscores
// and ".txt" ("susp" for "_susp.txt", "base" for "__base.txt").
std::string TableName(const SplitInfo& split);

// Every field of the split's rows in the order of its line: the leading
// fields (row, word0, word1, value where the split has it), then the
// category's, a stored field without a format right behind the derived
// field that shows it.
std::vector<const Field*> TableFields(const SplitInfo& split);

// How many bytes from a row's start its reading reaches at most: the
// bytes of every field (and of a relative field's base byte) and those of
// the row's PartRecord.
size_t RowReach(const SplitInfo& split);

// The smallest row length, in words, that holds the field's bytes inside
// its own row (0 for the row number).
int RowLengthHolding(const Field& field);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_TABLE_FIELDS_H
