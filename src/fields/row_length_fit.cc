/*
 * Checks a split's size and row length against the layout its table needs, returning a sentence
 * for the user or an empty string. RowLengthMisfit judges the length in use, while RowCountHint
 * works back from an expected row count to the length that would give it.
 */
#include "fields/row_length_fit.h"

#include <cstdio>

#include "fields/table_fields.h"

namespace kestrin {

namespace {

std::string SplitName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%02d.d", number);
  return name;
}

std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

// Rounds up, so a reach of 37 bytes needs 19 words.
int LayoutRowLength(const SplitInfo& split) { return static_cast<int>((RowReach(split) + 1) / 2); }

std::string LengthsKey(int number) { return "[lengths] key " + std::to_string(number); }

std::string RowLengthMisfit(const SplitInfo& split, uint64_t size, int32_t row_length) {
  if (size == 0) return std::string();  // no rows to come out wrong
  const int layout = LayoutRowLength(split);
  const std::string lead = SplitName(split.number) + " (" + Bytes(size) + "): ";
  // Tested before the division: given a layout of at least one word, zero and negative lengths
  // return here.
  if (row_length < layout) {
    return lead + "rows of " + std::to_string(row_length) + " words are shorter than the " + std::to_string(layout) +
           " words of the " + TableName(split) + " table's rows, so they come out as junk; " +
           LengthsKey(split.number) + " should most likely be " + std::to_string(layout);
  }
  const uint64_t row_bytes = 2 * static_cast<uint64_t>(row_length);
  // For example, 100 bytes at 19 words (38 bytes) per row leave 24 over.
  const uint64_t left = size % row_bytes;
  if (left != 0) {
    return lead + "not a whole number of rows of " + std::to_string(row_length) + " words (" + Bytes(left) +
           " left over); check " + LengthsKey(split.number);
  }
  return std::string();
}

std::string RowCountHint(const SplitInfo& split, uint64_t size, uint64_t rows, int32_t row_length) {
  if (rows == 0 || size % (2 * rows) != 0) return std::string();
  // 3800 bytes for 100 rows give 19 words.
  const uint64_t words = size / (2 * rows);
  // No hint when that length is already in use or is too short for the layout. A negative
  // row_length counts as 0, since the cast would turn it into a huge number.
  if (words == static_cast<uint64_t>(row_length < 0 ? 0 : row_length) ||
      words < static_cast<uint64_t>(LayoutRowLength(split))) {
    return std::string();
  }
  return "at " + std::to_string(words) + " words per row the split holds exactly " + std::to_string(rows) +
         " rows: most likely the row length in the settings is the cause (" + LengthsKey(split.number) + "=" +
         std::to_string(words) + ")";
}

}  // namespace kestrin
