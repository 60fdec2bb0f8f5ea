/*
 * Decides which row of the split each table line stands for when the row numbers may have gaps,
 * copies or edits. EntryOfRowCell turns a row cell into an entry, and RowPlacer passes entries
 * through while InPlace accepts them. At the first that doesn't fit, PlanRows plans that line and
 * the rest at once, and later calls to Place hand out the plan in order. RowPlaceProblem words
 * what a place means for the user.
 */
#include "tables/row_order.h"

#include <algorithm>
#include <cstddef>

#include "text/hex_digits.h"

namespace kestrin {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A row number as the export writes it: at least four upper-case
// hexadecimal digits.
std::string RowNumberText(uint64_t r) {
  char text[20];
  const size_t count = std::max(HexCount(r), size_t{4});
  PutHex(r, count, text + count);
  return std::string(text, count);
}

}  // namespace

// Reads the cell as hexadecimal in either case, leading zeros allowed: "000a" gives 10. The early
// returns for other text leave the kind at its default, kOther.
RowEntry EntryOfRowCell(uint64_t line, std::string_view cell) {
  while (!cell.empty() && IsBlank(cell.front())) cell.remove_prefix(1);
  while (!cell.empty() && IsBlank(cell.back())) cell.remove_suffix(1);
  RowEntry entry;
  entry.line = line;
  entry.text = std::string(cell);
  if (cell.empty()) {
    entry.kind = RowEntry::Number::kBlank;
    return entry;
  }
  // Fifteen digits are at most 60 bits, so neither v nor the sums PlanRows makes with the number
  // can overflow.
  if (cell.size() > 15) return entry;
  uint64_t v = 0;
  for (char c : cell) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return entry;
    }
    v = v * 16 + static_cast<uint64_t>(digit);
  }
  entry.kind = RowEntry::Number::kGiven;
  entry.number = v;
  return entry;
}

bool InPlace(const RowEntry& entry, uint64_t next_row, uint64_t rows) {
  if (next_row >= rows) return false;
  switch (entry.kind) {
    case RowEntry::Number::kGiven:
      return entry.number == next_row;
    case RowEntry::Number::kBlank:
      // A blank cell calls for a plan, because only the numbers after it tell whether the line is
      // a row with its number cleared or an added one.
      return false;
    case RowEntry::Number::kOther:
      return true;
  }
  return true;
}

// Goes through the lines once, with expected as the row the next line should be. Only take() moves
// expected on; copies, added lines and lines beyond the end leave it, so the line after them can
// still fit.
std::vector<RowPlace> PlanRows(uint64_t next_row, uint64_t rows, const std::vector<RowEntry>& entries) {
  const size_t m = entries.size();
  std::vector<RowPlace> plan(m);
  std::vector<bool> seen(static_cast<size_t>(rows), false);
  // Rows before next_row were placed before the plan began, so a line that names one of them again
  // counts as a copy.
  std::fill(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(std::min(next_row, rows)), true);
  uint64_t expected = next_row;
  // The next entry with a row number after each one (m: none).
  std::vector<size_t> next_given(m + 1, m);
  // Filled from the back, so each entry can take over the answer of the one after it.
  for (size_t i = m; i-- > 0;) {
    next_given[i] = i + 1 < m && entries[i + 1].kind == RowEntry::Number::kGiven ? i + 1 : next_given[i + 1];
  }
  auto take = [&](size_t i, uint64_t row, uint64_t missing) {
    plan[i].fate = RowFate::kRow;
    plan[i].row = row;
    plan[i].missing = missing;
    seen[static_cast<size_t>(row)] = true;
    expected = row + 1;
  };
  for (size_t i = 0; i < m; ++i) {
    const RowEntry& e = entries[i];
    if (expected < rows && (e.kind == RowEntry::Number::kOther ||
                            (e.kind == RowEntry::Number::kGiven && e.number == expected))) {
      take(i, expected, 0);
      continue;
    }
    // Does the next number count this line as the row expected here?
    const size_t j = next_given[i];
    // With row 5 expected and the numbers 9, 6, 7, the next number 6 equals 5 + 1, so the line
    // showing 9 is row 5 with an edited number. With 7, 8 instead, 8 is not 6, so rows 5 and 6 are
    // missing. When no number follows, the line fits if the lines left exactly fill the split.
    const bool fits = expected < rows && (j < m ? entries[j].number == expected + (j - i) : expected + (m - i) == rows);
    if (fits) {
      take(i, expected, 0);
      continue;
    }
    if (e.kind != RowEntry::Number::kGiven) {
      plan[i].fate = expected >= rows ? RowFate::kBeyond : RowFate::kAdded;
      continue;
    }
    const uint64_t n = e.number;
    // Tested before the order, since a copied number is also smaller than the expected one and
    // would otherwise make the whole table look unsorted.
    if (n < rows && seen[static_cast<size_t>(n)]) {
      plan[i].fate = RowFate::kCopy;
    } else if (n >= rows) {
      plan[i].fate = RowFate::kBeyond;
    } else if (n > expected) {
      take(i, n, n - expected);
    } else {
      // Rows before next_row are marked as seen, so this number belongs to a row an earlier line
      // jumped over. For three rows numbered 2, 0, 1, the 2 skips rows 0 and 1, and the 0 then
      // ends the plan with this single place.
      RowPlace out;
      out.fate = RowFate::kOutOfOrder;
      return {out};
    }
  }
  // Several lines past the split's rows at the end are counted: the import
  // then names the row counts, and another row length that fits them.
  size_t tail = m;
  while (tail > 0 && plan[tail - 1].fate == RowFate::kBeyond) --tail;
  // A single line beyond the end keeps kBeyond and gets its own message.
  if (m - tail > 1) {
    for (size_t i = tail; i < m; ++i) plan[i].fate = RowFate::kExtra;
  }
  return plan;
}

bool RowPlaceProblem(const RowPlace& place, const RowEntry& entry, uint64_t next_row, uint64_t rows,
                     TableProblem* problem) {
  const bool given = entry.kind == RowEntry::Number::kGiven;
  const std::string field = given ? "row" : "";
  switch (place.fate) {
    case RowFate::kRow:
      if (place.missing == 0) return false;
      *problem = ProblemWithoutValue(
          entry.line, "",
          place.missing == 1
              ? "row " + RowNumberText(place.row - 1) +
                    " is missing (deleted?): rows can't be removed; put the row back as the export wrote it"
              : "rows " + RowNumberText(place.row - place.missing) + " to " + RowNumberText(place.row - 1) +
                    " are missing (deleted?): rows can't be removed; put the rows back as the export wrote them");
      return true;
    case RowFate::kExtra:
      return false;
    case RowFate::kCopy:
      *problem = Problem(entry.line, "row", entry.text,
                         "a second line of this row (copied?): rows can't be added; delete this line");
      return true;
    case RowFate::kBeyond: {
      const std::string why =
          "a row beyond the split's rows (" +
          (rows == 0 ? std::string("it has none") : RowNumberText(0) + " to " + RowNumberText(rows - 1)) +
          "): rows can't be added; delete this line";
      *problem = given ? Problem(entry.line, field, entry.text, why) : ProblemWithoutValue(entry.line, "", why);
      return true;
    }
    case RowFate::kAdded:
      *problem = ProblemWithoutValue(entry.line, "",
                                     "a row without a row number between the rows: rows can't be added; delete "
                                     "this line");
      return true;
    case RowFate::kOutOfOrder:
      *problem = Problem(entry.line, "row", entry.text,
                         "rows out of order (row " + RowNumberText(next_row) +
                             " belongs on this line): sort the table by row");
      return true;
  }
  return false;
}

TableProblem EmptyLineProblem(uint64_t line) { return ProblemWithoutValue(line, "", "an empty line: delete it"); }

// Only finds the line's place, lists problems and skips missing rows; the caller hands the line
// over when feed() says so. Once a plan exists it serves the remaining lines, even if their
// numbers follow one another again.
bool RowPlacer::Place(const RowEntry& entry, const std::function<std::vector<RowEntry>()>& rest, bool named) {
  const uint64_t next_row = import_->next_row();
  if (!planned_) {
    if (!numbered_ || InPlace(entry, next_row, import_->rows())) {
      place_ = RowPlace();
      place_.row = next_row;
      // Reached only without a row column, since InPlace is false past the last row.
      if (next_row >= import_->rows()) place_.fate = RowFate::kExtra;
      return true;
    }
    plan_ = PlanRows(next_row, import_->rows(), rest());
    planned_ = true;
    next_ = 0;
  }
  place_ = next_ < plan_.size() ? plan_[next_++] : RowPlace{RowFate::kExtra, 0, 0};
  // The plan leaves the row of an extra line at 0, so it gets the import's next row, which lies
  // past the split's rows.
  if (place_.fate == RowFate::kExtra) place_.row = next_row;
  TableProblem problem;
  if ((!named || place_.fate == RowFate::kRow || place_.fate == RowFate::kOutOfOrder) &&
      RowPlaceProblem(place_, entry, next_row, import_->rows(), &problem)) {
    problems_->push_back(problem);
  }
  if (place_.fate == RowFate::kOutOfOrder) return false;
  // The missing rows are skipped before the caller hands over this line, which belongs after them.
  for (uint64_t i = 0; i < place_.missing; ++i) import_->Skip(entry.line);
  return true;
}

}  // namespace kestrin
