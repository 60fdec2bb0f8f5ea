// Comparing a piece as its row dump shows it: rows of row_length words
// (one word per row below 1), matched by their number; per row that differs,
// the words that differ. Only the piece's own bytes count: a last odd byte
// is a word of two digits, not the dump's word with the byte behind it.
#ifndef KESTRIN_DIFF_DUMP_ROWS_H
#define KESTRIN_DIFF_DUMP_ROWS_H

#include <cstdint>
#include <string>
#include <vector>

#include "diff/byte_difference.h"
#include "diff/diff_report.h"
#include "platform/byte_reader.h"

namespace kestrin {

// Appends the text of the word at byte offset at of bytes: four upper-case
// hexadecimal digits of its two bytes in file order, two when only the
// first lies inside. False (nothing appended) when neither does.
bool AppendDumpWord(const ByteReader& bytes, uint64_t at, std::string* out);

// Compares the words of [begin, end) of a with those of [begin, end) of b,
// word k of the stretch starting at begin + 2k, and puts a Change for each
// word whose text differs into changes from *count on. Words past a span's
// end have no text on that side.
void CompareDumpWords(const ByteReader& a, uint64_t a_begin, uint64_t a_end, const ByteReader& b,
                      uint64_t b_begin, uint64_t b_end, std::vector<Change>* changes, size_t* count);

// The rows of the dump of old_bytes and new_bytes that differ, and the rows
// present in one only (as one range), handed to report.
Status DiffDumpRows(const PieceDiff& piece, const ByteReader& old_bytes, const ByteReader& new_bytes,
                    ByteDifferences* differences, DiffReport* report, DiffCounts* counts);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_DUMP_ROWS_H
