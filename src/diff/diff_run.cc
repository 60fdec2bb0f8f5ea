#include "diff/diff_run.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "extract/container.h"
#include "fields/table_fields.h"
#include "diff/byte_difference.h"
#include "diff/category_rows.h"
#include "diff/diff_version.h"
#include "diff/dump_rows.h"
#include "platform/folder_locks.h"
#include "platform/paths.h"

namespace kestrin {

namespace {

void AddCounts(const DiffCounts& piece, DiffCounts* total) {
  total->rows_changed += piece.rows_changed;
  total->rows_only_in_old += piece.rows_only_in_old;
  total->rows_only_in_new += piece.rows_only_in_new;
  total->fields_changed += piece.fields_changed;
  total->words_changed += piece.words_changed;
}

// The fields a category piece is compared by: every field of its table but
// the row number (rows are matched by it), and the names only when there
// are string lists to look them up in.
void SetTable(const SplitInfo& split, bool names, PieceDiff* piece) {
  piece->split = &split;
  piece->table = TableName(split);
  piece->fields.clear();
  piece->name_width = 0;
  for (const Field* field : TableFields(split)) {
    if (field->shown == Shown::kRowNumber) continue;
    if (field->shown == Shown::kName && !names) continue;
    piece->fields.push_back(field);
    // Only fields that are kept count towards the width, so a name field skipped above doesn't
    // widen it.
    piece->name_width = std::max(piece->name_width, std::strlen(field->name));
  }
}

Status ComparePieces(const DiffJob& job, DiffVersion* old_version, DiffVersion* new_version, DiffReport* report,
                     DiffSummary* summary) {
  const std::vector<int>& old_numbers = old_version->numbers();
  const std::vector<int>& new_numbers = new_version->numbers();
  const bool names = job.old_strings != nullptr && job.new_strings != nullptr;
  // The pieces of either version, each once.
  uint64_t total = 0;
  // A merge that only counts, giving the total for the progress reports. Old numbers 1, 2, 4 and
  // new numbers 2, 3 take four turns: 1 from old, 2 from both at once, 3 from new, 4 from old.
  for (size_t a = 0, b = 0; a < old_numbers.size() || b < new_numbers.size(); ++total) {
    const bool from_old = b == new_numbers.size() || (a < old_numbers.size() && old_numbers[a] <= new_numbers[b]);
    const bool from_new = a == old_numbers.size() || (b < new_numbers.size() && new_numbers[b] <= old_numbers[a]);
    a += from_old ? 1 : 0;
    b += from_new ? 1 : 0;
  }
  uint64_t done = 0;
  PieceDiff piece;
  size_t i = 0, k = 0;
  while (i < old_numbers.size() || k < new_numbers.size()) {
    // The piece before this one is finished.
    if (done > 0) ReportProgress(job.progress, done, total, PieceFileName(piece.number));
    ++done;
    // The smaller of the two next numbers. When k is at its end, the loop condition guarantees
    // that i is not, so neither index runs past its list. On equal numbers the new side's is
    // taken, and both in_old and in_new become true.
    const int number = k == new_numbers.size() || (i < old_numbers.size() && old_numbers[i] < new_numbers[k])
                           ? old_numbers[i]
                           : new_numbers[k];
    const bool in_old = i < old_numbers.size() && old_numbers[i] == number;
    const bool in_new = k < new_numbers.size() && new_numbers[k] == number;
    if (in_old) ++i;
    if (in_new) ++k;

    ByteReader old_bytes, new_bytes;
    Status status;
    // A side without the piece keeps its default reader, whose size becomes that side's length.
    // Each version has a buffer of its own, so both readers stay valid together until the next
    // turn reads over them.
    if (in_old) status = old_version->Piece(number, &old_bytes);
    if (status.ok() && in_new) status = new_version->Piece(number, &new_bytes);
    if (!status.ok()) return status;

    // Starts from a fresh value so that the table, fields and presence of the piece before don't
    // carry over.
    piece = PieceDiff();
    piece.number = number;
    piece.old_length = old_bytes.size();
    piece.new_length = new_bytes.size();
    const SplitInfo* split = FindSplit(number);
    if (split != nullptr) SetTable(*split, names, &piece);
    if (!in_old || !in_new) {
      piece.presence = in_old ? Presence::kOnlyInOld : Presence::kOnlyInNew;
      (in_old ? summary->pieces_only_in_old : summary->pieces_only_in_new) += 1;
      // With nothing on the other side to compare with, every byte of the piece counts as
      // differing.
      piece.bytes_differing = in_old ? piece.old_length : piece.new_length;
      status = report->BeginPiece(piece);
      if (status.ok()) status = report->EndPiece(piece, DiffCounts());
      if (!status.ok()) return status;
      continue;
    }

    // DiffPiece() fills a PieceDiff of its own; the one here serves one-sided pieces and the
    // progress reports.
    status = DiffPiece(number, old_bytes, new_bytes, job.row_lengths, job.old_strings, job.new_strings, report,
                       summary);
    if (!status.ok()) return status;
  }
  // Inside the loop a piece is reported at the start of the next turn, which also covers the turns
  // that end in continue. The last piece is therefore still due here; with no pieces at all,
  // nothing is reported.
  if (done > 0) ReportProgress(job.progress, done, total, PieceFileName(piece.number));
  return Status::Ok();
}

// A failing step skips all later ones, Finish() included. After an error the report stays without
// its end, while summary keeps the counts reached so far.
Status Run(const DiffJob& job, DiffReport* report, DiffSummary* summary) {
  DiffVersion old_version, new_version;
  Status status = old_version.Open(job.old_path);
  if (status.ok()) status = new_version.Open(job.new_path);
  if (status.ok()) status = report->Begin(job.old_path, job.new_path);
  if (status.ok()) status = ComparePieces(job, &old_version, &new_version, report, summary);
  if (status.ok()) status = report->Finish(*summary);
  return status;
}

}  // namespace

Status DiffPiece(int number, const ByteReader& old_bytes, const ByteReader& new_bytes,
                 const RowLengthLookup& row_lengths, const LineList* old_strings, const LineList* new_strings,
                 DiffReport* report, DiffSummary* summary) {
  PieceDiff piece;
  piece.number = number;
  piece.old_length = old_bytes.size();
  piece.new_length = new_bytes.size();
  const SplitInfo* split = FindSplit(number);
  if (split != nullptr) SetTable(*split, old_strings != nullptr && new_strings != nullptr, &piece);
  // Raised before the comparison, so that compared is the sum of identical and differing.
  summary->pieces_compared += 1;
  ByteDifferences bytes(old_bytes, new_bytes);
  if (bytes.differing() == 0) {
    summary->pieces_identical += 1;
    return Status::Ok();
  }
  summary->pieces_differing += 1;
  piece.bytes_differing = bytes.differing();
  piece.first_difference = bytes.first();
  // Looked up only once the piece is known to differ, so equal pieces need no row length. A
  // failure here stops before BeginPiece(), leaving no half-written piece.
  Status status = row_lengths(number, &piece.row_length);
  if (!status.ok()) return status;

  status = report->BeginPiece(piece);
  if (!status.ok()) return status;
  DiffCounts counts;
  status = split != nullptr ? DiffCategoryRows(piece, old_bytes, new_bytes, &bytes, old_strings, new_strings,
                                               report, &counts)
                            : DiffDumpRows(piece, old_bytes, new_bytes, &bytes, report, &counts);
  // Added even when the row comparison failed, so the totals include the rows found up to then.
  // EndPiece() is called only on success.
  AddCounts(counts, &summary->rows);
  if (status.ok()) status = report->EndPiece(piece, counts);
  return status;
}

Status RunDiff(const DiffJob& job, DiffReport* report, DiffSummary* summary) {
  *summary = DiffSummary();
  try {
    // Folders of splits are read while no other run replaces files in them.
    FolderLocks locks;
    std::vector<FolderUse> folders;
    for (const std::string* path : {&job.old_path, &job.new_path}) {
      std::error_code ec;
      if (std::filesystem::is_directory(NativePath(*path), ec)) {
        folders.push_back({*path, LockMode::kShared});
      }
    }
    Status status = locks.Take(folders);
    if (job.notes != nullptr) job.notes->insert(job.notes->end(), locks.notes().begin(), locks.notes().end());
    if (!status.ok()) return status;
    return Run(job, report, summary);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
