/*
 * Turns the calls of a comparison into lines of text. Each method builds its line in line_, and
 * Put() adds the line break, writes the line and empties it, so a line is begun only after the one
 * before was put. A piece's heading comes first, then its rows with their changed values; strings
 * have lines of their own, and Finish() writes the totals and flushes. A failed write is returned
 * at once as a status naming out_name_. any_piece_ tells Finish() whether a blank line is due
 * before the totals.
 */
#include "diff/text_report.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "fields/table_fields.h"
#include "text/append_format.h"

namespace kestrin {

namespace {

constexpr const char kBold[] = "\033[1m";
constexpr const char kCyan[] = "\033[36m";
constexpr const char kRed[] = "\033[31m";
constexpr const char kGreen[] = "\033[32m";
constexpr const char kReset[] = "\033[m";

// Old values are padded to the longest in their row, but no further than
// this, so that a line of ordinary values fits 80 columns.
constexpr size_t kOldColumn = 24;

// Four digits are the least, not the most: row 10 gives 000A, row 65536 gives 10000.
void AppendRowNumber(uint64_t r, std::string* out) { AppendF(out, "%04" PRIX64, r); }

void AppendCount(uint64_t n, const char* one, const char* many, std::string* out) {
  AppendF(out, "%" PRIu64 " %s", n, n == 1 ? one : many);
}

// A text as wide as the column or wider goes in uncut and unpadded.
void AppendPadded(const std::string& text, size_t width, std::string* out) {
  out->append(text);
  if (text.size() < width) out->append(width - text.size(), ' ');
}

// A change's name: the field's, or "w" and the word's index in its row.
void AppendChangeName(const Change& change, std::string* out) {
  if (change.field != nullptr) {
    out->append(change.field->name);
  } else {
    AppendF(out, "w%" PRIu64, change.word);
  }
}

// A value as the line shows it: "-" where the version has no such word,
// "" for an empty text (a name that is empty).
const std::string& ShownValue(bool present, const std::string& text, std::string* scratch) {
  // The result refers to text or to scratch, so it must be used before scratch is filled again.
  if (!present) {
    *scratch = "-";
    return *scratch;
  }
  if (text.empty()) {
    *scratch = "\"\"";
    return *scratch;
  }
  return text;
}

// Callers rule out kBoth first; it would read as "only in new" here.
const char* PresenceText(Presence presence) {
  return presence == Presence::kOnlyInOld ? "only in old" : "only in new";
}

}  // namespace

Status TextReport::Put() {
  line_ += '\n';
  const bool ok = out_->Write(line_);
  line_.clear();
  return ok ? Status::Ok() : Status::Message(out_name_ + kFileWriteError);
}

// The codes go into line_ itself, so column widths are taken from the texts and not from the
// length of line_.
void TextReport::Colour(const char* code) {
  if (colours_) line_ += code;
}

void TextReport::Plain() {
  if (colours_) line_ += kReset;
}

Status TextReport::Begin(const std::string&, const std::string&) { return Status::Ok(); }

Status TextReport::BeginPiece(const PieceDiff& piece) {
  any_piece_ = true;
  Colour(kBold);
  AppendF(&line_, "piece %02d", piece.number);
  if (piece.split != nullptr) {
    line_ += ' ';
    line_ += piece.table;
  }
  line_ += ": ";
  if (piece.presence != Presence::kBoth) {
    line_ += PresenceText(piece.presence);
    line_ += ", ";
    AppendCount(piece.presence == Presence::kOnlyInOld ? piece.old_length : piece.new_length, "byte", "bytes",
                &line_);
  } else {
    AppendCount(piece.bytes_differing, "byte differs", "bytes differ", &line_);
    AppendF(&line_, ", first at byte %" PRIu64, piece.first_difference);
    if (piece.old_length != piece.new_length)
      AppendF(&line_, "; length %" PRIu64 " -> %" PRIu64, piece.old_length, piece.new_length);
  }
  Plain();
  return Put();
}

Status TextReport::Row(const PieceDiff& piece, const RowDiff& row) {
  const bool one_side = row.presence != Presence::kBoth;
  Colour(one_side ? (row.presence == Presence::kOnlyInOld ? kRed : kGreen) : kCyan);
  line_ += "  ";
  switch (row.kind) {
    case RowKind::kRow: {
      line_ += "row ";
      AppendRowNumber(row.first, &line_);
      // A row in both versions is described by its new view; only a row that the new version lacks
      // uses the old one.
      const RowView& view = row.presence == Presence::kOnlyInOld ? row.old_view : row.new_view;
      if (piece.split != nullptr) {
        line_ += "  code ";
        line_ += RowCode(piece, view);
        const std::string names = RowNames(piece, view);
        if (!names.empty()) {
          line_ += "  ";
          line_ += names;
        }
      }
      break;
    }
    // Both ends belong to the range: first 16 and last 18 give "rows 0010-0012 (3 rows)".
    case RowKind::kRange:
      if (row.first == row.last) {
        line_ += "row ";
        AppendRowNumber(row.first, &line_);
      } else {
        line_ += "rows ";
        AppendRowNumber(row.first, &line_);
        line_ += '-';
        AppendRowNumber(row.last, &line_);
        line_ += " (";
        AppendCount(row.last - row.first + 1, "row", "rows", &line_);
        line_ += ')';
      }
      break;
    case RowKind::kTail:
      line_ += "bytes behind the last whole row";
      break;
  }
  if (one_side && row.kind != RowKind::kTail) {
    line_ += "  ";
    line_ += PresenceText(row.presence);
  }
  Plain();
  Status status = Put();
  if (!status.ok() || row.change_count == 0) return status;

  // The changes, names and old values each in a column of their own.
  size_t name_width = piece.name_width;
  // A first pass finds the widths, since no line can be padded before the longest name and old
  // value are known. Names start from the piece's own width, so its rows line up with each other
  // unless a row holds a longer name.
  size_t old_width = 0;
  for (size_t i = 0; i < row.change_count; ++i) {
    const Change& change = (*row.changes)[i];
    scratch_.clear();
    AppendChangeName(change, &scratch_);
    name_width = std::max(name_width, scratch_.size());
    // An empty old text is shown as two quotes, hence at least 2; a missing one as "-", hence 1.
    old_width = std::max(old_width, change.has_old ? std::max<size_t>(change.old_text.size(), 2) : 1);
  }
  // Old values of 3 and 30 bytes give a column of 24: the short one gets 21 spaces, the long one
  // stays whole and pushes its arrow to the right.
  old_width = std::min(old_width, kOldColumn);
  std::string shown;
  for (size_t i = 0; i < row.change_count; ++i) {
    const Change& change = (*row.changes)[i];
    line_ += "    ";
    scratch_.clear();
    AppendChangeName(change, &scratch_);
    AppendPadded(scratch_, name_width + 2, &line_);
    Colour(kRed);
    AppendPadded(ShownValue(change.has_old, change.old_text, &shown), old_width, &line_);
    Plain();
    line_ += " -> ";
    Colour(kGreen);
    // shown may be filled a second time here because the old value is already copied into line_.
    line_ += ShownValue(change.has_new, change.new_text, &shown);
    Plain();
    status = Put();
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

Status TextReport::EndPiece(const PieceDiff&, const DiffCounts&) { return Status::Ok(); }

// string 812: 'Vantor' -> 'Vantor GT'
//   shown by base 0003 name1, engine 0003 name1
Status TextReport::String(const StringDiff& string) {
  // Strings count as well, so the totals after them get their blank line.
  any_piece_ = true;
  Colour(kBold);
  AppendF(&line_, "string %" PRIu64 ": ", string.number);
  Plain();
  if (!string.has_old || !string.has_new) {
    Colour(string.has_old ? kRed : kGreen);
    line_ += string.has_old ? "only in old '" + string.old_text + "'" : "only in new '" + string.new_text + "'";
    Plain();
  } else {
    Colour(kRed);
    line_ += "'" + string.old_text + "'";
    Plain();
    line_ += " -> ";
    Colour(kGreen);
    line_ += "'" + string.new_text + "'";
    Plain();
  }
  Status status = Put();
  if (!status.ok() || string.shown_by.empty()) return status;
  line_ += "  shown by ";
  for (size_t i = 0; i < string.shown_by.size(); ++i) {
    const StringUse& use = string.shown_by[i];
    if (i > 0) line_ += ", ";
    line_ += TableName(*use.split);
    line_ += ' ';
    AppendRowNumber(use.row, &line_);
    line_ += ' ';
    line_ += use.field->name;
  }
  return Put();
}

Status TextReport::Finish(const DiffSummary& summary) {
  Status status;
  // line_ is empty at this point, so Put() writes the line break alone.
  if (any_piece_) status = Put();  // a blank line between the pieces and the totals
  if (!status.ok()) return status;
  const bool strings = summary.strings_compared + summary.strings_only_in_old + summary.strings_only_in_new != 0;
  const bool pieces = summary.pieces_compared + summary.pieces_only_in_old + summary.pieces_only_in_new != 0;
  // When neither kind was counted, the piece and row lines are still written, so the report
  // doesn't end without totals.
  if (pieces || !strings) {
    line_ += "pieces: ";
    AppendF(&line_, "%" PRIu64 " compared, %" PRIu64 " identical, %" PRIu64 " differ; %" PRIu64
                    " only in old, %" PRIu64 " only in new",
            summary.pieces_compared, summary.pieces_identical, summary.pieces_differing,
            summary.pieces_only_in_old, summary.pieces_only_in_new);
    status = Put();
    if (!status.ok()) return status;
    line_ += "rows: ";
    AppendF(&line_, "%" PRIu64 " changed (", summary.rows.rows_changed);
    AppendCount(summary.rows.fields_changed, "field", "fields", &line_);
    line_ += ", ";
    AppendCount(summary.rows.words_changed, "word", "words", &line_);
    AppendF(&line_, "); %" PRIu64 " only in old, %" PRIu64 " only in new", summary.rows.rows_only_in_old,
            summary.rows.rows_only_in_new);
    status = Put();
    if (!status.ok()) return status;
  }
  // Identical strings are worked out, not counted: 10 compared with 3 changed give 7.
  // strings_changed must therefore not exceed strings_compared here.
  if (strings) {
    // A comparison of string databases.
    AppendF(&line_,
            "strings: %" PRIu64 " compared, %" PRIu64 " identical, %" PRIu64 " differ; %" PRIu64
            " only in old, %" PRIu64 " only in new",
            summary.strings_compared, summary.strings_compared - summary.strings_changed, summary.strings_changed,
            summary.strings_only_in_old, summary.strings_only_in_new);
    status = Put();
    if (!status.ok()) return status;
  } else if (summary.strings_changed != 0) {
    // An import's strings that get new texts.
    line_ += "strings: ";
    AppendCount(summary.strings_changed, "changed", "changed", &line_);
    status = Put();
    if (!status.ok()) return status;
  }
  // The flush decides the result too: every line may have been put and the report can still fail
  // here.
  return out_->Flush() ? Status::Ok() : Status::Message(out_name_ + kFileWriteError);
}

}  // namespace kestrin
