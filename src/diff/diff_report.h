// What a comparison of two versions finds, as it is handed to a report: one
// call per piece that differs or is present in one version only, one per row
// that changed or is present in one version only, and the totals at the end.
// The comparison hands each row on as soon as it is found and keeps nothing
// of it, so a report of any size costs no more memory than its largest row.
#ifndef KESTRIN_DIFF_DIFF_REPORT_H
#define KESTRIN_DIFF_DIFF_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "fields/field.h"
#include "text/field_text.h"
#include "fields/split_table.h"
#include "platform/result.h"

namespace kestrin {

enum class Presence : uint8_t { kBoth, kOnlyInOld, kOnlyInNew };

// A piece present in both versions with different bytes, or in one only.
struct PieceDiff {
  int number = 0;
  Presence presence = Presence::kBoth;
  uint64_t old_length = 0;
  uint64_t new_length = 0;
  // Bytes at the same offset that differ, plus the bytes that one version
  // has beyond the other's end; and the first offset where they differ
  // (the shorter length when one is the start of the other).
  uint64_t bytes_differing = 0;
  uint64_t first_difference = 0;
  int32_t row_length = 0;  // words per row, from the settings
  // The category table of the piece, or nullptr for a piece that is
  // compared as its row dump.
  const SplitInfo* split = nullptr;
  std::string table;                  // TableName(*split)
  std::vector<const Field*> fields;   // the fields compared (the row number and, without names, the names left out)
  size_t name_width = 0;              // the longest field name, for aligned columns
};

// One changed value of a row: a field of a category row, or a word of the
// row dump (other pieces, and bytes of a category row that no field holds).
// A dump word is its two bytes in file order as upper-case hexadecimal; a
// last odd byte shows as two digits. A word that one version lacks (a
// shorter last row) has no text on that side.
struct Change {
  const Field* field = nullptr;  // nullptr: a dump word
  uint64_t word = 0;             // the word's index in its row
  bool has_old = true;
  bool has_new = true;
  std::string old_text;          // ValueText of the field, or the word's digits
  std::string new_text;
};

enum class RowKind : uint8_t {
  kRow,    // one row, matched by its number
  kRange,  // rows first ... last of a dump, present in one version only
  kTail,   // the bytes behind the last whole row of a category piece
};

struct RowDiff {
  RowKind kind = RowKind::kRow;
  Presence presence = Presence::kBoth;
  uint64_t first = 0;  // the row number (kRow), the first row (kRange)
  uint64_t last = 0;   // the last row (kRange)
  // Category rows: the row as the fields see it in each version present
  // (for its code, names and, for rows in one version only, its values).
  RowView old_view;
  RowView new_view;
  // Rows present in both: the values that changed, in field order, then
  // the dump words. Only the first change_count entries count.
  const std::vector<Change>* changes = nullptr;
  size_t change_count = 0;
};

// A row of a category table that shows a string in a name field.
struct StringUse {
  const SplitInfo* split = nullptr;
  uint64_t row = 0;
  const Field* field = nullptr;  // the name field (name1, text, ...)
};

// A string of a string list whose text changed: its number (the line of
// the list, from 0), the old and the new text as the list's bytes, and the
// rows that show it.
struct StringDiff {
  uint64_t number = 0;
  bool has_old = true;  // false: a string of the new version only
  bool has_new = true;  // false: a string of the old version only
  std::string old_text;
  std::string new_text;
  std::vector<StringUse> shown_by;
};

// Totals of one piece, and of the whole comparison.
struct DiffCounts {
  uint64_t rows_changed = 0;
  uint64_t rows_only_in_old = 0;
  uint64_t rows_only_in_new = 0;
  uint64_t fields_changed = 0;  // changed values of named fields
  uint64_t words_changed = 0;   // changed dump words
};

struct DiffSummary {
  uint64_t pieces_compared = 0;  // present in both
  uint64_t pieces_identical = 0;
  uint64_t pieces_differing = 0;
  uint64_t pieces_only_in_old = 0;
  uint64_t pieces_only_in_new = 0;
  DiffCounts rows;
  // Strings: those of both versions compared (a comparison of string
  // databases), those whose text changed, those of one version only.
  uint64_t strings_compared = 0;
  uint64_t strings_changed = 0;
  uint64_t strings_only_in_old = 0;
  uint64_t strings_only_in_new = 0;

  bool differences() const {
    return pieces_differing != 0 || pieces_only_in_old != 0 || pieces_only_in_new != 0 || strings_changed != 0 ||
           strings_only_in_old != 0 || strings_only_in_new != 0;
  }
};

// The receiver of a comparison: a text for a person, a JSON document. Each
// call returns a failure when its output can't be written; the comparison
// then stops with it.
class DiffReport {
 public:
  virtual ~DiffReport() = default;
  virtual Status Begin(const std::string& old_path, const std::string& new_path) = 0;
  virtual Status BeginPiece(const PieceDiff& piece) = 0;
  virtual Status Row(const PieceDiff& piece, const RowDiff& row) = 0;
  virtual Status EndPiece(const PieceDiff& piece, const DiffCounts& counts) = 0;
  // A changed string, after the last piece.
  virtual Status String(const StringDiff& string) = 0;
  virtual Status Finish(const DiffSummary& summary) = 0;
};

// The names a category row shows with its number (car and engine rows, when
// string lists are given): the trimmed catalogued names joined by blanks.
std::string RowNames(const PieceDiff& piece, const RowView& view);

// The row's code: its first two words as the text files show them.
std::string RowCode(const PieceDiff& piece, const RowView& view);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_DIFF_REPORT_H
