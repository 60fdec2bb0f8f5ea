// The export: every category split NN.d of a folder as a table file, CSV or
// JSON, named like the construct run's text file (_susp.csv, __base.json).
// Rows are read as the construct run reads them, and each value is the
// field's value text, so the tables and the text files can't disagree.
#ifndef KESTRIN_TABLES_EXPORT_RUN_H
#define KESTRIN_TABLES_EXPORT_RUN_H

#include <string>
#include <vector>

#include "platform/byte_buffer.h"
#include "platform/line_list.h"
#include "platform/progress.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"
#include "tables/table_format.h"

namespace kestrin {

struct ExportJob {
  std::string splits_folder;  // where the splits NN.d lie (trailing separator, or empty)
  std::string out_folder;     // every table file goes here (trailing separator, or empty)
  TableFormat format = TableFormat::kCsv;
  RowLengthLookup row_lengths;
  const LineList* strings = nullptr;  // the string list, line k = string k
  // 2: a table's rows are written in chunks on two threads and handed to
  // the file in order; 1: all on the caller's thread. The files are the
  // same either way.
  int threads = 2;
  // Takes one line per clean-up of a stopped run's leftovers in the splits'
  // folder (see folder_locks.h); may be null.
  std::vector<std::string>* notes = nullptr;
  // Told after each table file is written.
  ProgressCallback progress;
};

// The folder of the splits that path names: path itself when it is a
// folder, else the folder of the split it names (as construct takes it).
std::string SplitsFolderOf(const std::string& path);

// Writes one table file per category split, in the construct run's order.
// Stops at the first failure with the construct run's messages (a split that
// can't be read, a row length that isn't an integer) or the file's own
// ("NAME - File Creation Error", "NAME - Result Write Error"); the tables
// before it stay complete. Each split is read in chunks of rows as they are
// formatted. split_data is empty afterwards.
Status RunExport(const ExportJob& job, ByteBuffer* split_data);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_EXPORT_RUN_H
