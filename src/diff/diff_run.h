// Comparing two versions of a container of data tables piece by piece: each
// a GTDTl container or a folder of its pieces NN.d.
//
// Pieces are matched by number. Equal pieces (one memcmp) are counted only.
// A piece that differs is compared row by row: a category piece that the
// construct run reads field by field (row lengths from the settings, names
// from the string lists when given), any other piece as its row dump.
#ifndef KESTRIN_DIFF_DIFF_RUN_H
#define KESTRIN_DIFF_DIFF_RUN_H

#include <string>
#include <vector>

#include "diff/diff_report.h"
#include "platform/line_list.h"
#include "platform/progress.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

struct DiffJob {
  std::string old_path;
  std::string new_path;
  RowLengthLookup row_lengths;
  // The string lists of the two versions; both or neither. With them, the
  // names of car and engine rows are shown and compared.
  const LineList* old_strings = nullptr;
  const LineList* new_strings = nullptr;
  // Takes one line per clean-up of a stopped run's leftovers in a folder
  // compared (see folder_locks.h); may be null.
  std::vector<std::string>* notes = nullptr;
  // Told after each piece is compared.
  ProgressCallback progress;
};

// Opens both versions (a failure there stops before anything is reported),
// compares them and hands what differs to report. summary receives the
// totals, also when the run stops early.
Status RunDiff(const DiffJob& job, DiffReport* report, DiffSummary* summary);

// Compares one piece that both versions hold, as RunDiff() does: counts it
// in summary and, when its bytes differ, hands it and its rows to report.
// The string lists may be null (both or neither).
Status DiffPiece(int number, const ByteReader& old_bytes, const ByteReader& new_bytes,
                 const RowLengthLookup& row_lengths, const LineList* old_strings, const LineList* new_strings,
                 DiffReport* report, DiffSummary* summary);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_DIFF_RUN_H
