#include "fields/row_length_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "fields/split_table.h"

namespace kestrin {
namespace {

// The row lengths the categories are laid out with: the lengths that hold
// the furthest byte each of them reads.
TEST(RowLengthFitTest, LayoutRowLengthsOfTheCategories) {
  const struct {
    int split;
    int words;
  } cases[] = {
      {1, 5}, {4, 10}, {5, 6}, {6, 14}, {7, 28}, {14, 8}, {16, 7}, {19, 38}, {22, 16}, {23, 7}, {24, 5}, {31, 36},
  };
  for (const auto& c : cases) {
    const SplitInfo* split = FindSplit(c.split);
    ASSERT_NE(split, nullptr) << c.split;
    EXPECT_EQ(LayoutRowLength(*split), c.words) << "split " << c.split;
  }
}

TEST(RowLengthFitTest, MisfitsNameTheSplitItsSizeAndTheKey) {
  const SplitInfo& susp = *FindSplit(19);
  const struct {
    uint64_t size;
    int32_t row_length;
    const char* says;  // empty: fits
  } cases[] = {
      {96 * 76, 38, ""},
      {0, 38, ""},  // no rows is a whole number of rows
      {0, 6, ""},   // and has no rows to come out wrong
      {96 * 76, 6,
       "19.d (7296 bytes): rows of 6 words are shorter than the 38 words of the susp table's rows, so they come out as "
       "junk; [lengths] key 19 should most likely be 38"},
      {96 * 76, 0, "19.d (7296 bytes): rows of 0 words are shorter than the 38 words"},
      {96 * 76, -4, "19.d (7296 bytes): rows of -4 words are shorter"},
      {96 * 76 + 3, 38,
       "19.d (7299 bytes): not a whole number of rows of 38 words (3 bytes left over); check [lengths] key 19"},
      {96 * 76 + 1, 38, "(1 byte left over)"},
      {96 * 76, 39, "19.d (7296 bytes): not a whole number of rows of 39 words (42 bytes left over)"},
  };
  for (const auto& c : cases) {
    const std::string misfit = RowLengthMisfit(susp, c.size, c.row_length);
    if (std::string(c.says).empty()) {
      EXPECT_EQ(misfit, "") << c.size << " at " << c.row_length;
    } else {
      EXPECT_NE(misfit.find(c.says), std::string::npos) << misfit;
    }
  }
}

TEST(RowLengthFitTest, ARowCountHintOnlyWhenAnotherLayoutFitsExactly) {
  const SplitInfo& susp = *FindSplit(19);
  // 96 rows of 38 words read at 6 words: 608 rows; the table has 96.
  EXPECT_EQ(RowCountHint(susp, 96 * 76, 96, 6),
            "at 38 words per row the split holds exactly 96 rows: most likely the row length in the settings is the "
            "cause ([lengths] key 19=38)");
  EXPECT_EQ(RowCountHint(susp, 96 * 76, 96, 38), "") << "the settings' own length is no hint";
  EXPECT_EQ(RowCountHint(susp, 96 * 76 + 2, 96, 6), "") << "no length fits exactly";
  EXPECT_EQ(RowCountHint(susp, 96 * 76, 0, 6), "") << "an empty table";
  EXPECT_EQ(RowCountHint(susp, 608 * 12, 608 * 2, 38), "") << "3 words is shorter than the layout: no hint";
}

}  // namespace
}  // namespace kestrin
