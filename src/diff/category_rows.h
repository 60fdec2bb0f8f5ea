// Comparing a category piece as the construct run reads it: rows of
// row_length words, matched by their number, compared field by field.
//
// A row's fields may read past its own bytes (a row length shorter than the
// category's fields reads the next row's bytes, and zeros past the end, as
// the construct run does), so a row is looked at when a difference lies in
// its reach: its own bytes and those its fields read. A row that differs
// gives its changed fields by name, then the words of its own bytes that
// differ and that no stored field holds. Rows present in one version only
// are handed on one by one; so are the bytes behind the last whole row
// (the construct run ignores them), when they differ.
#ifndef KESTRIN_DIFF_CATEGORY_ROWS_H
#define KESTRIN_DIFF_CATEGORY_ROWS_H

#include "diff/byte_difference.h"
#include "diff/diff_report.h"
#include "platform/byte_reader.h"
#include "platform/line_list.h"

namespace kestrin {

// piece.split, piece.fields and piece.row_length must be set; differences
// is the comparison of old_bytes and new_bytes. old_strings and new_strings
// may be null (no names).
Status DiffCategoryRows(const PieceDiff& piece, const ByteReader& old_bytes, const ByteReader& new_bytes,
                        ByteDifferences* differences, const LineList* old_strings, const LineList* new_strings, DiffReport* report,
                        DiffCounts* counts);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_CATEGORY_ROWS_H
