// Lines whose row numbers don't follow one another, explained by the
// fewest causes: each line's place as the CSV import finds it (in place
// while the numbers follow, planned from the first that doesn't on).
#include "tables/row_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// Each line's place: "2" (row 2), "5 after 3-4" (row 5, rows 3 and 4
// missing), "extra", "copy", "beyond", "added"; or only "out of order".
std::vector<std::string> Places(const std::vector<std::string>& cells, uint64_t rows) {
  std::vector<RowEntry> entries;
  for (size_t i = 0; i < cells.size(); ++i) entries.push_back(EntryOfRowCell(i + 2, cells[i]));
  std::vector<std::string> out;
  uint64_t next = 0;
  size_t i = 0;
  // Stops at the first entry that isn't in place, with next as the row expected there. For 0, 1, 3
  // it writes "0" and "1" and stops with i and next both 2.
  for (; i < entries.size() && InPlace(entries[i], next, rows); ++i) out.push_back(std::to_string(next++));
  // The plan gets only the remaining entries, so it has to be told which row comes next. When
  // every line was in place, the remainder is empty.
  const std::vector<RowPlace> plan =
      PlanRows(next, rows, std::vector<RowEntry>(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.end()));
  // This verdict replaces the places already written: for 0, 1, 3, 4, 2 the first two lines were
  // in place, yet the result is "out of order" alone.
  if (plan.size() == 1 && plan[0].fate == RowFate::kOutOfOrder) return {"out of order"};
  for (const RowPlace& p : plan) {
    switch (p.fate) {
      case RowFate::kRow:
        // The missing rows are those just before p.row: row 4 with 3 missing gives "4 after 1-3",
        // and a single one gives a range such as "2-2".
        out.push_back(std::to_string(p.row) + (p.missing == 0 ? std::string()
                                                               : " after " + std::to_string(p.row - p.missing) +
                                                                     "-" + std::to_string(p.row - 1)));
        break;
      case RowFate::kExtra: out.push_back("extra"); break;
      case RowFate::kCopy: out.push_back("copy"); break;
      case RowFate::kBeyond: out.push_back("beyond"); break;
      case RowFate::kAdded: out.push_back("added"); break;
      // No case expects this text, so an out-of-order verdict mixed with other places makes the
      // test fail.
      case RowFate::kOutOfOrder: out.push_back("out of order inside"); break;
    }
  }
  return out;
}

TEST(RowOrder, EachLineByTheFewestCauses) {
  struct Case {
    const char* name;
    std::vector<std::string> cells;
    // The number of rows the split has, which may differ from the number of cells.
    uint64_t rows;
    std::vector<std::string> places;
  };
  // The line count often decides between causes. In 0, 1, 1 with 3 rows the last line is row 2
  // with a wrong number, as three lines fill three rows; in 0, 1, 1, 2, 3 with 4 rows one line is
  // too many, so the second 1 is a copy. Likewise 7 among five lines for five rows is an edited
  // number, while FF in four lines for three rows is beyond.
  const Case cases[] = {
      {"in order", {"0000", "1", "0002", "03"}, 4, {"0", "1", "2", "3"}},
      {"no row numbers", {"x", "", "y"}, 3, {"0", "1", "2"}},
      {"a row deleted", {"0", "1", "3", "4", "5"}, 6, {"0", "1", "3 after 2-2", "4", "5"}},
      {"rows deleted", {"0", "4", "5"}, 6, {"0", "4 after 1-3", "5"}},
      {"the first row deleted", {"1", "2"}, 3, {"1 after 0-0", "2"}},
      {"a number edited", {"0", "1", "7", "3", "4"}, 5, {"0", "1", "2", "3", "4"}},
      {"the last number edited", {"0", "1", "9"}, 3, {"0", "1", "2"}},
      {"the last number edited to an earlier one", {"0", "1", "1"}, 3, {"0", "1", "2"}},
      {"a row copied in place", {"0", "1", "1", "2", "3"}, 4, {"0", "1", "copy", "2", "3"}},
      {"a row copied to the end", {"0", "1", "2", "1"}, 3, {"0", "1", "2", "copy"}},
      {"a row added at the end", {"0", "1", "2", "3"}, 3, {"0", "1", "2", "beyond"}},
      {"a row added without a number", {"0", "1", "", "2"}, 3, {"0", "1", "added", "2"}},
      {"a blank number in its place", {"0", "", "2"}, 3, {"0", "1", "2"}},
      {"a row beyond in between", {"0", "1", "FF", "2"}, 3, {"0", "1", "beyond", "2"}},
      // Many rows past the split's at the end: counted (another row length
      // may be the cause).
      {"rows past the end", {"0", "1", "2", "3", "4"}, 3, {"0", "1", "2", "extra", "extra"}},
      {"rows swapped", {"1", "0", "2"}, 3, {"out of order"}},
      {"sorted by another column", {"0", "5", "2", "9", "1", "3", "4", "6", "7", "8"}, 10, {"out of order"}},
      {"a row moved to the end", {"0", "1", "3", "4", "2"}, 5, {"out of order"}},
      {"a split without rows", {"0"}, 0, {"beyond"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Places(c.cells, c.rows), c.places) << c.name;
}

TEST(RowOrder, TheProblemOfEachPlace) {
  // The blanks around the number are deliberate: the messages below quote it as '0008'.
  RowEntry entry = EntryOfRowCell(9, " 0008 ");
  TableProblem p;
  // A row with nothing missing before it is no problem, and an extra line gets none of its own
  // either.
  EXPECT_FALSE(RowPlaceProblem(RowPlace{RowFate::kRow, 8, 0}, entry, 8, 16, &p));
  EXPECT_FALSE(RowPlaceProblem(RowPlace{RowFate::kExtra, 8, 0}, entry, 8, 16, &p));
  struct Case {
    RowPlace place;
    RowEntry entry;
    std::string text;
  };
  // Row numbers are hexadecimal with four digits: 16 rows run from 0000 to 000F, so "10" is the
  // first one beyond. With row 8 and 3 missing, the range starts at 8 - 3 = 5. A blank cell leaves
  // out the quoted part of the message. The out-of-order text names row 0008 from the expected row
  // passed below, as its place holds only zeros.
  const Case cases[] = {
      {{RowFate::kRow, 8, 1}, entry,
       "F:9: row 0007 is missing (deleted?): rows can't be removed; put the row back as the export wrote it"},
      {{RowFate::kRow, 8, 3}, entry,
       "F:9: rows 0005 to 0007 are missing (deleted?): rows can't be removed; put the rows back as the export "
       "wrote them"},
      {{RowFate::kCopy, 0, 0}, entry,
       "F:9: row: '0008' a second line of this row (copied?): rows can't be added; delete this line"},
      {{RowFate::kBeyond, 0, 0}, EntryOfRowCell(9, "10"),
       "F:9: row: '10' a row beyond the split's rows (0000 to 000F): rows can't be added; delete this line"},
      {{RowFate::kBeyond, 0, 0}, EntryOfRowCell(9, ""),
       "F:9: a row beyond the split's rows (0000 to 000F): rows can't be added; delete this line"},
      {{RowFate::kAdded, 0, 0}, EntryOfRowCell(9, ""),
       "F:9: a row without a row number between the rows: rows can't be added; delete this line"},
      {{RowFate::kOutOfOrder, 0, 0}, EntryOfRowCell(9, "000C"),
       "F:9: row: '000C' rows out of order (row 0008 belongs on this line): sort the table by row"},
  };
  for (const Case& c : cases) {
    // ASSERT rather than EXPECT, because p is shared by all cases: going on after a false result
    // could compare the problem left by an earlier case.
    ASSERT_TRUE(RowPlaceProblem(c.place, c.entry, 8, 16, &p));
    EXPECT_EQ(ProblemText("F", p), c.text);
  }
}

}  // namespace
}  // namespace kestrin
