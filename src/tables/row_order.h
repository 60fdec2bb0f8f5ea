// The rows of a table whose row numbers don't follow one another: the
// smallest explanation of each line, so that one cause gives one message.
//
// The import takes the table's lines as the split's rows in order. When a
// line's row number isn't the next row's, the lines from there on are
// planned together by their row numbers:
//   - a line whose number fits its place when the rows around it are
//     counted (the number alone was edited) stays a row: the import then
//     says its number is not the row of its line;
//   - a number past the next row's: the rows between are missing
//     (deleted), named once;
//   - a number seen before: a copied row; a number beyond the split's
//     rows, or a line past the split's last row: an added row; a line
//     without a number where the numbers around it leave no place for it:
//     an added row. Such lines are no rows (a run of lines beyond the last
//     row at the end is counted instead, so that the import says how many
//     rows the table has: the settings' row length may be the cause);
//   - a number smaller than the next row's that wasn't seen yet: the table
//     is out of order (sorted by another column), which one line says for
//     the whole table.
#ifndef KESTRIN_TABLES_ROW_ORDER_H
#define KESTRIN_TABLES_ROW_ORDER_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_import.h"
#include "tables/table_problem.h"

namespace kestrin {

// A line of the table as its row cell shows it.
struct RowEntry {
  uint64_t line = 0;
  enum class Number : uint8_t {
    kGiven,  // hexadecimal digits: number
    kBlank,  // an empty row cell
    kOther,  // text that is no row number (the import refuses it), or no row column
  } kind = Number::kOther;
  uint64_t number = 0;
  std::string text;  // the row cell, for the messages
};

// The row cell's text as an entry.
RowEntry EntryOfRowCell(uint64_t line, std::string_view cell);

// True when the line can be handed over as the next row without a plan.
bool InPlace(const RowEntry& entry, uint64_t next_row, uint64_t rows);

enum class RowFate : uint8_t {
  kRow,         // row: the split's row it goes into (after `missing` rows left out)
  kExtra,       // one of the lines past the split's rows at the end: counted as a row
  kCopy,        // a row number seen before
  kBeyond,      // a row number beyond the split's rows, or a line past them
  kAdded,       // a line without a row number, where none fits
  kOutOfOrder,  // only as the plan's single place: the table is out of order
};

struct RowPlace {
  RowFate fate = RowFate::kRow;
  uint64_t row = 0;
  uint64_t missing = 0;  // kRow: rows row - missing to row - 1 are missing
};

// The place of each entry, from the first one not in place on; next_row:
// the row that entry would go into; rows: the split's. Out of order: one
// place, kOutOfOrder.
std::vector<RowPlace> PlanRows(uint64_t next_row, uint64_t rows, const std::vector<RowEntry>& entries);

// The problem a place gives (none for a row in place: false); next_row as
// above, for the out-of-order message.
bool RowPlaceProblem(const RowPlace& place, const RowEntry& entry, uint64_t next_row, uint64_t rows,
                     TableProblem* problem);

// The problem of a line of only separators or blanks.
TableProblem EmptyLineProblem(uint64_t line);

// Places a table's lines one by one for a reader that hands them to
// import: in place while the row numbers follow one another, from the
// first that doesn't on as PlanRows plans the rest. Problems of the places
// go to problems, missing rows are skipped in import.
class RowPlacer {
 public:
  // numbered: the table has a row column (without one every line is in
  // place).
  RowPlacer(TableImport* import, std::vector<TableProblem>* problems, bool numbered)
      : import_(import), problems_(problems), numbered_(numbered) {}

  // The next line. rest gives the entries from this line on (this one
  // first), when they are needed. False when the table is out of order:
  // its one problem is listed, and no more lines may be read. named: the
  // caller names the line's own problem (an empty row): only rows missing
  // before it are listed here.
  bool Place(const RowEntry& entry, const std::function<std::vector<RowEntry>()>& rest, bool named = false);
  // Whether entry would need a plan when placed next.
  bool NeedsPlan(const RowEntry& entry) const {
    return numbered_ && !planned_ && !InPlace(entry, import_->next_row(), import_->rows());
  }
  // Whether the line placed last is to be handed over (Row() or Skip()),
  // and the split's row it then goes into (past the split's rows: an extra
  // line).
  bool feed() const { return place_.fate == RowFate::kRow || place_.fate == RowFate::kExtra; }
  uint64_t row() const { return place_.row; }
  // Whether a plan was needed: lines are no longer in place.
  bool planned() const { return planned_; }

 private:
  TableImport* import_;
  std::vector<TableProblem>* problems_;
  bool numbered_;
  bool planned_ = false;
  std::vector<RowPlace> plan_;
  size_t next_ = 0;
  RowPlace place_;
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_ROW_ORDER_H
