// The export as one spreadsheet workbook (.xlsx): every category split NN.d
// of a folder as a sheet named after its table ("susp", "base"), with typed
// cells, so that a spreadsheet has nothing left to guess:
//
//   - row 1 holds the field names (frozen, with an autofilter), each with a
//     note that describes the field: its place in the row, how it is shown,
//     its range, what a derived column is computed from;
//   - stored numbers are number cells whose number format shows the field's
//     decimals, with data validation of the field's range; codes, names and
//     texts are text cells (formatted as text, so a code typed again stays
//     text); derived columns have a grey fill;
//   - the last sheet, "kestrin", records what an import checks: each
//     table's split number, row length and rows, and the program's version.
//
// The values are the ones the CSV and JSON tables show (the same value
// texts). The workbook's document properties carry a fixed time, so the same
// splits give the same bytes on every run.
#ifndef KESTRIN_TABLES_WORKBOOK_EXPORT_H
#define KESTRIN_TABLES_WORKBOOK_EXPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/line_list.h"
#include "platform/progress.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

// The name of the sheet that records the workbook's splits and row lengths.
inline constexpr const char kWorkbookInfoSheet[] = "kestrin";

// A sheet holds this many rows at most, the header included.
inline constexpr uint64_t kSheetRowLimit = 1048576;

struct WorkbookExportJob {
  std::string splits_folder;  // where the splits NN.d lie (trailing separator, or empty)
  std::string path;           // the workbook file to write
  RowLengthLookup row_lengths;
  const LineList* strings = nullptr;  // the string list, line k = string k
  std::string version;                // the program's version, recorded in the workbook
  // Takes one line per clean-up of a stopped run's leftovers in the splits'
  // folder (see folder_locks.h); may be null.
  std::vector<std::string>* notes = nullptr;
  // Told after each sheet is written.
  ProgressCallback progress;
};

// Writes the workbook. The file is written under a temporary name beside
// path and renamed into place once it is complete, so a failure leaves no
// half-written workbook (and an older one of the same name as it was).
// Fails with the construct run's messages for a split, with
// "NAME: N rows: more than a sheet holds (...)" for a table too long for a
// sheet, and with "PATH - File Creation Error" / "PATH - Result Write Error"
// when the workbook can't be written.
Status RunWorkbookExport(const WorkbookExportJob& job);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_WORKBOOK_EXPORT_H
