#include "diff/category_rows.h"

#include <algorithm>
#include <vector>

#include "fields/field_kind.h"
#include "fields/split_rows.h"
#include "fields/table_fields.h"
#include "diff/dump_rows.h"

namespace kestrin {

namespace {

// True when the bytes the field reads are the same in both rows. Its value
// then counts as unchanged: the bytes are what the versions hold, and a name
// changes with its index (a line that differs between the string lists
// under the same index is a difference of the lists, not of the tables).
bool SameBytes(const Field& field, const RowView& a, const RowView& b) {
  if (field.offset < 0) return false;
  bool same = true;
  ForEachByteRead(field, [&](size_t at) { same = same && a.row.U8(at) == b.row.U8(at); });
  return same;
}

}  // namespace

Status DiffCategoryRows(const PieceDiff& piece, const ByteReader& old_bytes, const ByteReader& new_bytes,
                        ByteDifferences* differences, const LineList* old_strings, const LineList* new_strings, DiffReport* report,
                        DiffCounts* counts) {
  // Rows as the construct run cuts them: whole rows only, none for a row
  // length of 0 or below.
  const SplitRows old_split(old_bytes.size(), piece.row_length, 0);
  const uint64_t row_bytes = old_split.row_bytes;
  const uint64_t old_rows = old_split.count;
  const uint64_t new_rows = SplitRows(new_bytes.size(), piece.row_length, 0).count;
  const uint64_t both = std::min(old_rows, new_rows);

  // Which of a row's own bytes a stored field holds; the others are
  // compared as dump words. Bytes past the last field's end are held by
  // none, so the table is no longer than that.
  uint64_t reach = 0;
  for (const Field* field : piece.fields) reach = std::max(reach, static_cast<uint64_t>(FieldReach(*field)));
  std::vector<bool> held(static_cast<size_t>(std::min(reach, row_bytes)), false);
  for (const Field* field : piece.fields) {
    if (IsDerived(*field)) continue;
    ForEachByteRead(*field, [&held](size_t at) {
      if (at < held.size()) held[at] = true;
    });
  }
  // How far past a row's start a difference can change what it shows.
  const uint64_t window = std::max(row_bytes, reach);

  std::vector<Change> changes;
  std::string old_text, new_text;
  RowDiff row;
  row.changes = &changes;
  row.old_view.strings = old_strings;
  row.new_view.strings = new_strings;

  auto set_views = [&](uint64_t r) {
    row.old_view.row = old_bytes.From(static_cast<size_t>(r * row_bytes));
    row.new_view.row = new_bytes.From(static_cast<size_t>(r * row_bytes));
    row.old_view.number = row.new_view.number = r;
    if (r >= old_rows) row.old_view.row = ByteReader();
    if (r >= new_rows) row.new_view.row = ByteReader();
  };

  auto compare_row = [&](uint64_t r) -> Status {
    set_views(r);
    size_t count = 0;
    uint64_t fields = 0;
    for (const Field* field : piece.fields) {
      if (SameBytes(*field, row.old_view, row.new_view)) continue;
      old_text.clear();
      new_text.clear();
      AppendValueText(*field, row.old_view, &old_text);
      AppendValueText(*field, row.new_view, &new_text);
      if (old_text == new_text) continue;
      if (count == changes.size()) changes.emplace_back();
      Change& change = changes[count++];
      change.field = field;
      change.has_old = change.has_new = true;
      change.old_text.swap(old_text);
      change.new_text.swap(new_text);
      ++fields;
    }
    // Own bytes that no field holds, word by word.
    const uint64_t begin = r * row_bytes;
    size_t before = count;
    for (uint64_t k = 0; 2 * k < row_bytes; ++k) {
      const uint64_t at = 2 * k;
      const bool free0 = at >= held.size() || !held[static_cast<size_t>(at)];
      const bool free1 = at + 1 >= held.size() || !held[static_cast<size_t>(at + 1)];
      if (!free0 && !free1) continue;
      const bool differs =
          (free0 && old_bytes.U8(static_cast<size_t>(begin + at)) != new_bytes.U8(static_cast<size_t>(begin + at))) ||
          (free1 &&
           old_bytes.U8(static_cast<size_t>(begin + at + 1)) != new_bytes.U8(static_cast<size_t>(begin + at + 1)));
      if (!differs) continue;
      size_t one = count;
      CompareDumpWords(old_bytes, begin + at, begin + at + 2, new_bytes, begin + at, begin + at + 2, &changes, &one);
      if (one > count) changes[count].word = k;
      count = one;
    }
    if (count == 0) return Status::Ok();
    row.kind = RowKind::kRow;
    row.presence = Presence::kBoth;
    row.first = row.last = r;
    row.change_count = count;
    counts->rows_changed += 1;
    counts->fields_changed += fields;
    counts->words_changed += count - before;
    return report->Row(piece, row);
  };

  // Rows in both whose reach holds a difference. A row's reach begins at
  // its first byte, so the search for the next row's differences starts at
  // that row's first byte.
  if (both > 0) {
    const uint64_t limit = (both - 1) * row_bytes + window;
    uint64_t next_row = 0;
    for (uint64_t p = differences->Next(0, limit); p < limit;) {
      const uint64_t lowest = p < window ? 0 : (p - window) / row_bytes + 1;
      const uint64_t highest = std::min(p / row_bytes, both - 1);
      for (uint64_t r = std::max(lowest, next_row); r <= highest; ++r) {
        Status status = compare_row(r);
        if (!status.ok()) return status;
      }
      next_row = std::max(next_row, highest + 1);
      p = differences->Next(std::max(p + 1, next_row * row_bytes), limit);
    }
  }

  // Rows of one version only.
  for (uint64_t r = both; r < std::max(old_rows, new_rows); ++r) {
    set_views(r);
    row.kind = RowKind::kRow;
    row.presence = old_rows > new_rows ? Presence::kOnlyInOld : Presence::kOnlyInNew;
    row.first = row.last = r;
    row.change_count = 0;
    (old_rows > new_rows ? counts->rows_only_in_old : counts->rows_only_in_new) += 1;
    Status status = report->Row(piece, row);
    if (!status.ok()) return status;
  }

  // The bytes behind the last whole row of each version.
  const uint64_t old_tail = old_rows * row_bytes;
  const uint64_t new_tail = new_rows * row_bytes;
  size_t count = 0;
  CompareDumpWords(old_bytes, old_tail, old_bytes.size(), new_bytes, new_tail, new_bytes.size(), &changes, &count);
  if (count > 0) {
    row.kind = RowKind::kTail;
    row.presence = old_tail < old_bytes.size() && new_tail < new_bytes.size()
                       ? Presence::kBoth
                       : (old_tail < old_bytes.size() ? Presence::kOnlyInOld : Presence::kOnlyInNew);
    row.first = old_rows;
    row.last = new_rows;
    row.change_count = count;
    counts->words_changed += count;
    return report->Row(piece, row);
  }
  return Status::Ok();
}

}  // namespace kestrin
