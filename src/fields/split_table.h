// The table of the category splits a construct run processes, in the order
// it processes them. A row says everything the run needs of one split: its
// number, its text file, whether its lines carry the value column, where
// the four values of its PartRecord come from, the fixed part names of its
// catalogue section, and the field table of its category. Adding a
// category is one file with its field table and one row here.
#ifndef KESTRIN_FIELDS_SPLIT_TABLE_H
#define KESTRIN_FIELDS_SPLIT_TABLE_H

#include <cstddef>

#include "fields/field.h"
#include "fields/part_record.h"

namespace kestrin {

// The fixed part names of a category, keys 0, 1, 2, ... of its section.
struct PartNames {
  const char* const* names = nullptr;
  size_t count = 0;
};

template <size_t N>
constexpr PartNames Names(const char* const (&names)[N]) {
  return PartNames{names, N};
}

struct SplitInfo {
  int number;
  const char* text_file_name;  // joined to the output folder as it is
  bool value_column;           // " %7.3f" of the int32 at 4 times 0.001
  RecordValues record_values;  // PartRecord value 1 to value 4
  PartNames part_names;        // fixed catalogue section "name" + number; may be empty
  FieldList fields;           // the category's columns; empty for none
};

// The rows in processing order: 1, 2, 4 to 24, 28, 29, 31.
extern const SplitInfo kSplitTable[];
extern const size_t kSplitCount;

// The row of split number, or nullptr when the run doesn't process it.
const SplitInfo* FindSplit(int number);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_SPLIT_TABLE_H
