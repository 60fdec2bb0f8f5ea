/*
 * Compares two versions of a string list by position: string k of one is matched with string k of
 * the other, so one string inserted in the middle can make those behind it show as changed.
 * StringVersionOf() tells from a file's content what it is, and ReadVersion() picks the loader by
 * that. RunStringDiff() loads both lists before it begins the report, then goes through them once,
 * counting in the summary and reporting each difference.
 */
#include "diff/string_diff.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "extract/source_file.h"
#include "extract/string_database.h"
#include "platform/input_file.h"
#include "platform/line_list.h"

namespace kestrin {

namespace {

Status ReadVersion(const std::string& path, LineList* lines) {
  // Whatever isn't a database is tried as a list, kNone included, so an unreadable file fails in
  // the loader below.
  if (StringVersionOf(path) == StringVersionKind::kDatabase) return ReadStringDatabaseLines(path, lines);
  Status status = lines->LoadFromFile(path);
  return status.ok() ? status : Status::Message(path + kFileOpenError);
}

}  // namespace

StringVersionKind StringVersionOf(const std::string& path) {
  InputFile file;
  if (file.Open(path) != ReadResult::kOk) return StringVersionKind::kNone;
  // The start tells a database or a container; a list is told by having no
  // zero byte anywhere.
  uint8_t head[8] = {};
  // A file shorter than eight bytes is judged by the bytes it has.
  const size_t n = std::min<uint64_t>(file.size(), sizeof head);
  if (n > 0 && !file.ReadAt(0, n, head)) return StringVersionKind::kNone;
  const ByteReader start(head, n);
  if (IsWsdb(start)) return StringVersionKind::kDatabase;
  if (HasGtdtlHeader(start)) return StringVersionKind::kNone;
  std::vector<uint8_t> block(1 << 16);
  for (uint64_t at = 0; at < file.size(); at += block.size()) {
    // The last block may be short: 70000 bytes are read as 65536 and 4464. The search looks at
    // count bytes only, so what the block still holds from before doesn't matter.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(block.size(), file.size() - at));
    if (!file.ReadAt(at, count, block.data())) return StringVersionKind::kNone;
    if (std::memchr(block.data(), 0, count) != nullptr) return StringVersionKind::kNone;
  }
  return StringVersionKind::kList;
}

Status RunStringDiff(const std::string& old_path, const std::string& new_path, DiffReport* report,
                     DiffSummary* summary) {
  *summary = DiffSummary();
  try {
    LineList old_lines, new_lines;
    Status status = ReadVersion(old_path, &old_lines);
    if (status.ok()) status = ReadVersion(new_path, &new_lines);
    if (status.ok()) status = report->Begin(old_path, new_path);
    const size_t count = std::max(old_lines.count(), new_lines.count());
    // The status is tested first, so after a failed load or Begin() no string is looked at.
    for (size_t k = 0; status.ok() && k < count; ++k) {
      StringDiff diff;
      diff.number = k;
      // With 5 old and 7 new strings, numbers 5 and 6 are only in the new version.
      diff.has_old = k < old_lines.count();
      diff.has_new = k < new_lines.count();
      if (diff.has_old && diff.has_new) {
        summary->strings_compared += 1;
        // Equal strings are counted as compared and leave no other trace.
        if (old_lines.Whole(k) == new_lines.Whole(k)) continue;
      } else {
        (diff.has_old ? summary->strings_only_in_old : summary->strings_only_in_new) += 1;
      }
      if (diff.has_old) diff.old_text = std::string(old_lines.Whole(k));
      if (diff.has_new) diff.new_text = std::string(new_lines.Whole(k));
      if (diff.has_old && diff.has_new) summary->strings_changed += 1;
      // shown_by is left empty here, as no tables are read that could use the string.
      status = report->String(diff);
    }
    if (status.ok()) status = report->Finish(*summary);
    return status;
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
