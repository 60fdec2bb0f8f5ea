// The import: edited table files (CSV, JSON or an .xlsx workbook, as the
// export writes them) put back into the category splits NN.d they were
// exported from.
//
// For every row the value of every stored field is written at the field's
// place in that row of the split; bytes no field covers stay as they are.
// Derived columns (row, hp, names, ...) may be left out; where present they
// must show the old value or the one the row's new stored values give.
//
// Everything is checked before any split changes: every table, every row,
// every value. Problems are collected as "FILE:LINE: FIELD: 'VALUE' why"
// (the first max_problems of them, then a count of the rest) and the run
// fails without changing a split. Otherwise each split is staged beside
// itself and all of them are renamed into place together, so that a failure
// at any point leaves every split as it was (see replace_file.h).
#ifndef KESTRIN_TABLES_IMPORT_RUN_H
#define KESTRIN_TABLES_IMPORT_RUN_H

#include <cstddef>
#include <string>
#include <vector>

#include "diff/diff_report.h"
#include "platform/line_list.h"
#include "platform/replace_file.h"
#include "platform/result.h"
#include "platform/progress.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

struct ImportJob {
  std::vector<std::string> tables;  // the table files, CSV (named as exported) or JSON
  std::string splits_folder;        // holds the splits NN.d (trailing separator, or empty)
  RowLengthLookup row_lengths;
  // The string list the tables were exported with: name columns are checked
  // against it, and names edited in a table are written into it. A table
  // with name columns is refused without it. strings_path is its file, read
  // (into strings when that is null) while the run holds its folder's lock;
  // strings, when given, is its content.
  std::string strings_path;
  const LineList* strings = nullptr;
  // Receives the change list once every check passed, before anything is
  // written: each split's changes as a comparison of its old and new bytes
  // (the string lists before and after giving the names), then the strings
  // that get new texts. Null: no change list.
  DiffReport* changes = nullptr;
  // Takes changed values that look like a spreadsheet's doing (the decimal
  // point read as a thousands separator, decimals cut) as they are.
  bool accept_suspect_columns = false;
  // Every check, and the change list, but nothing is written.
  bool dry_run = false;
  FileOps* file_ops = nullptr;  // nullptr: the real system calls
  size_t max_problems = 100;
  // When not null, takes the number of tables imported (a workbook counts
  // each of its table sheets).
  size_t* imported_tables = nullptr;
  // Told after each table is read and checked.
  ProgressCallback progress;
};

// On success, *report holds one line per table ("FILE: R rows into
// SPLIT, N values changed") and the notes, and the splits (and the string
// list, when a name was edited) are replaced, unless job.dry_run. On failure the status's message
// lists the problems, one per line, and ends with "No split was changed."
// (or the replacement's own failure when the renaming failed).
Status RunImport(const ImportJob& job, std::vector<std::string>* report);

// Reads a string list for an import, refusing a file that is no list (a
// binary file, the string database itself) with what to give instead.
Status LoadStringList(const std::string& path, LineList* list);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_IMPORT_RUN_H
