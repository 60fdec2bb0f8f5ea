/*
 * Compares two pieces as rows of two-byte words, going straight from one differing byte to the row
 * around it instead of visiting every row. DiffDumpRows() takes the positions from
 * ByteDifferences, has CompareDumpWords() turn a row into Change entries and hands them to the
 * report as one RowDiff. The row in which the shorter piece ends is checked separately, and the
 * rows after it go out as one range. All rows of a piece share one changes vector, in which the
 * count, not the vector's size, tells how many entries are current.
 */
#include "diff/dump_rows.h"

#include <algorithm>


#include "text/hex_digits.h"

namespace kestrin {

namespace {

void AppendByte(uint8_t b, std::string* out) {
  char digits[2];
  // PutHex() is given the end of the two digits, not their start.
  PutHex(b, 2, digits + 2);
  out->append(digits, 2);
}

// The next free entry of changes, grown on demand; its texts are emptied
// but keep their memory, so a long comparison allocates once.
Change* NextChange(std::vector<Change>* changes, size_t* count) {
  // Growing may move the entries, so the pointer returned holds only until the next call.
  if (*count == changes->size()) changes->emplace_back();
  Change* change = &(*changes)[(*count)++];
  change->field = nullptr;
  change->has_old = change->has_new = true;
  change->old_text.clear();
  change->new_text.clear();
  return change;
}

}  // namespace

bool AppendDumpWord(const ByteReader& bytes, uint64_t at, std::string* out) {
  if (at >= bytes.size()) return false;
  AppendByte(bytes.U8(static_cast<size_t>(at)), out);
  if (at + 1 < bytes.size()) AppendByte(bytes.U8(static_cast<size_t>(at + 1)), out);
  return true;
}

void CompareDumpWords(const ByteReader& a, uint64_t a_begin, uint64_t a_end, const ByteReader& b,
                      uint64_t b_begin, uint64_t b_end, std::vector<Change>* changes, size_t* count) {
  // An end before its begin counts as an empty span; the unsigned subtraction would otherwise wrap
  // to a huge length.
  const uint64_t a_len = a_end > a_begin ? a_end - a_begin : 0;
  const uint64_t b_len = b_end > b_begin ? b_end - b_begin : 0;
  // Rounded up so that a last odd byte gets a word too: spans of 5 and 4 bytes give 3 words.
  const uint64_t words = (std::max(a_len, b_len) + 1) / 2;
  const ByteReader a_part = a.From(static_cast<size_t>(a_begin));
  const ByteReader b_part = b.From(static_cast<size_t>(b_begin));
  const ByteReader a_row(a_part.data(), static_cast<size_t>(std::min<uint64_t>(a_len, a_part.size())));
  const ByteReader b_row(b_part.data(), static_cast<size_t>(std::min<uint64_t>(b_len, b_part.size())));
  for (uint64_t k = 0; k < words; ++k) {
    const uint64_t at = 2 * k;
    // Equal whole words, the common case, are passed over without text.
    if (at + 1 < a_row.size() && at + 1 < b_row.size() && a_row.U16(static_cast<size_t>(at)) == b_row.U16(static_cast<size_t>(at)))
      continue;
    Change* change = NextChange(changes, count);
    change->word = k;
    change->has_old = AppendDumpWord(a_row, at, &change->old_text);
    change->has_new = AppendDumpWord(b_row, at, &change->new_text);
    // Takes the entry back when both sides read the same after all, as when both end in the same
    // odd byte, which the test above doesn't cover. Lowering the count is enough, since
    // NextChange() empties an entry before reuse.
    if (change->has_old == change->has_new && change->old_text == change->new_text) --*count;
  }
}

Status DiffDumpRows(const PieceDiff& piece, const ByteReader& old_bytes, const ByteReader& new_bytes,
                    ByteDifferences* differences, DiffReport* report, DiffCounts* counts) {
  const uint64_t row_bytes = 2 * static_cast<uint64_t>(piece.row_length < 1 ? 1 : piece.row_length);
  // Rounded up, so a partly filled last row counts: at 38 words a row has 76 bytes, and 720 bytes
  // make 10 rows, the last of 36 bytes.
  const uint64_t old_rows = (old_bytes.size() + row_bytes - 1) / row_bytes;
  const uint64_t new_rows = (new_bytes.size() + row_bytes - 1) / row_bytes;
  const uint64_t both = std::min(old_rows, new_rows);
  const uint64_t common = std::min<uint64_t>(old_bytes.size(), new_bytes.size());

  std::vector<Change> changes;
  RowDiff row;
  row.changes = &changes;
  auto compare_row = [&](uint64_t r) -> Status {
    const uint64_t begin = r * row_bytes;
    size_t count = 0;
    CompareDumpWords(old_bytes, begin, std::min<uint64_t>(begin + row_bytes, old_bytes.size()), new_bytes, begin,
                     std::min<uint64_t>(begin + row_bytes, new_bytes.size()), &changes, &count);
    if (count == 0) return Status::Ok();
    row.kind = RowKind::kRow;
    row.presence = Presence::kBoth;
    row.first = row.last = r;
    row.change_count = count;
    counts->rows_changed += 1;
    counts->words_changed += count;
    return report->Row(piece, row);
  };

  // Rows whose bytes differ inside both versions; then the row where the
  // shorter one ends, whose last words one version lacks.
  uint64_t next_row = 0;
  for (uint64_t p = differences->Next(0, common); p < common;) {
    const uint64_t r = p / row_bytes;
    Status status = compare_row(r);
    if (!status.ok()) return status;
    next_row = r + 1;
    // Continues behind the row just compared, so a row is reported once however many of its bytes
    // differ. With 76-byte rows, a difference at 306 leads to row 4 and the search goes on at 380.
    p = differences->Next(next_row * row_bytes, common);
  }
  // Needed when the bytes both pieces have are equal in that row but one piece goes on. Lengths
  // 720 and 730 with 76-byte rows share row 9, which is compared here unless the loop already did
  // so. If the shorter piece ends exactly on a row boundary, the middle test fails and the range
  // below covers the rest.
  if (old_bytes.size() != new_bytes.size() && common / row_bytes < both && common / row_bytes >= next_row) {
    Status status = compare_row(common / row_bytes);
    if (!status.ok()) return status;
  }

  if (old_rows != new_rows) {
    row.kind = RowKind::kRange;
    row.presence = old_rows > new_rows ? Presence::kOnlyInOld : Presence::kOnlyInNew;
    // Lengths 720 and 900 with 76-byte rows give 10 and 12 rows: the range runs from 10 to 11 and
    // adds 2 to the count.
    row.first = both;
    row.last = std::max(old_rows, new_rows) - 1;
    // The vector still holds the entries of the last row compared, which don't belong to the
    // range.
    row.change_count = 0;
    (old_rows > new_rows ? counts->rows_only_in_old : counts->rows_only_in_new) += row.last - row.first + 1;
    return report->Row(piece, row);
  }
  return Status::Ok();
}

}  // namespace kestrin
