/*
 * Writes the comparison as one JSON text in parts: the JSON library builds the small objects,
 * while the brackets and commas around them are put down by hand. Begin() leaves the "pieces"
 * array open, BeginPiece() leaves a piece and its "rows" open for Row(), and EndPiece() closes
 * them. The first String() closes "pieces" and opens "strings"; Finish() closes whichever of the
 * two is open and adds the summary. The first_ flags carry this state from call to call, so the
 * text is valid JSON only when the calls come in that order.
 */
#include "diff/json_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>

#include "fields/table_fields.h"
#include "text/latin1_text.h"

namespace kestrin {

namespace {

using Json = nlohmann::ordered_json;

// Four digits at least, more when needed: 26 gives "001A" and 70000 gives "11170".
std::string RowNumber(uint64_t r) {
  char text[32];
  std::snprintf(text, sizeof text, "%04" PRIX64, r);
  return text;
}

// The compact text of value; texts that aren't UTF-8 (a path) get the
// replacement character rather than an exception.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// An object's members without its braces, to be written into an object
// whose other members follow.
std::string Members(const Json& object) {
  // Only an object may come in, since the first and last characters are cut off unseen. An empty
  // object gives an empty text.
  std::string text = Dump(object);
  return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

// A field's value text as JSON: a number where the field's values are
// numbers, else a string.
Json FieldValue(const Field& field, const std::string& text) {
  if (ValueFormOf(field) != ValueForm::kNumber) return Latin1ToUtf8(text);
  // Scaled values may have a fraction; the other numbers are whole and are read in base 10, so
  // leading zeros don't turn them octal.
  if (field.shown == Shown::kScaled) return std::strtod(text.c_str(), nullptr);
  return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

const char* PresenceName(Presence presence) {
  switch (presence) {
    case Presence::kBoth:
      return "both";
    case Presence::kOnlyInOld:
      return "only_in_old";
    case Presence::kOnlyInNew:
      return "only_in_new";
  }
  return "both";
}

const char* RowStatus(Presence presence) { return presence == Presence::kBoth ? "changed" : PresenceName(presence); }

Json RowObject(const PieceDiff& piece, const RowDiff& row) {
  Json object;
  // A row only the old version has is described from the old side, any other from the new side. A
  // changed row therefore shows the code and names of the new version.
  const RowView& view = row.presence == Presence::kOnlyInOld ? row.old_view : row.new_view;
  switch (row.kind) {
    case RowKind::kRow:
      object["row"] = RowNumber(row.first);
      object["status"] = RowStatus(row.presence);
      if (piece.split != nullptr) {
        object["code"] = RowCode(piece, view);
        const std::string names = RowNames(piece, view);
        if (!names.empty()) object["names"] = Latin1ToUtf8(names);
      }
      break;
    case RowKind::kRange:
      object["row"] = RowNumber(row.first);
      object["last_row"] = RowNumber(row.last);
      object["status"] = RowStatus(row.presence);
      break;
    case RowKind::kTail:
      object["row"] = "tail";
      object["status"] = RowStatus(row.presence);
      break;
  }
  // A row on one side has no old and new pairs to list, so all compared fields are written out
  // with their values. Without a table there are no fields to name, and the row carries its number
  // and status only.
  if (row.kind == RowKind::kRow && row.presence != Presence::kBoth && piece.split != nullptr) {
    Json values = Json::object();
    std::string text;
    for (const Field* field : piece.fields) {
      text.clear();
      AppendValueText(*field, view, &text);
      values[field->name] = FieldValue(*field, text);
    }
    object["values"] = std::move(values);
  }
  if (row.change_count > 0) {
    Json changes = Json::array();
    // change_count is the limit, not the size of the vector, which may hold entries left from
    // earlier rows.
    for (size_t i = 0; i < row.change_count; ++i) {
      const Change& change = (*row.changes)[i];
      Json entry;
      // A change without a field is a dump word, known by its position in the row.
      if (change.field != nullptr) {
        entry["field"] = change.field->name;
        entry["old"] = FieldValue(*change.field, change.old_text);
        entry["new"] = FieldValue(*change.field, change.new_text);
      } else {
        entry["word"] = change.word;
        // null keeps a word that one side lacks apart from a word with text. For fields, above,
        // both texts are converted without looking at has_old and has_new.
        entry["old"] = change.has_old ? Json(change.old_text) : Json(nullptr);
        entry["new"] = change.has_new ? Json(change.new_text) : Json(nullptr);
      }
      changes.push_back(std::move(entry));
    }
    object["changes"] = std::move(changes);
  }
  return object;
}

// Runs a step of the report; an exception of the JSON library (exhausted
// memory, in practice) becomes a failure.
template <typename Step>
Status Guarded(Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    // This handler has to come first: std::bad_alloc is a std::exception too, and the one below
    // would build a message, which needs memory itself.
    return Status::OutOfMemory();
  } catch (const std::exception& e) {
    return Status::Message(std::string("JSON output - ") + e.what());
  }
}

}  // namespace

std::string Latin1ToUtf8(const std::string& text) { return Latin1AsUtf8(text); }

Status JsonReport::Put(const std::string& text) {
  // The text goes to the file right away, so what earlier calls wrote stays there when a later one
  // fails.
  return out_->Write(text) ? Status::Ok() : Status::Message(out_name_ + kFileWriteError);
}

Status JsonReport::Begin(const std::string& old_path, const std::string& new_path) {
  return Guarded([&] {
    // The paths go through Dump() for their quotes and escapes; a backslash in a path would
    // otherwise break the document.
    return Put("{\n  \"old\": " + Dump(Json(old_path)) + ",\n  \"new\": " + Dump(Json(new_path)) +
               ",\n  \"pieces\": [");
  });
}

Status JsonReport::BeginPiece(const PieceDiff& piece) {
  return Guarded([&]() -> Status {
    Json head;
    head["piece"] = piece.number;
    if (piece.split != nullptr) head["table"] = piece.table;
    head["presence"] = PresenceName(piece.presence);
    head["old_length"] = piece.old_length;
    head["new_length"] = piece.new_length;
    // These three mean something only when there were two sides to compare, so a one-sided piece
    // leaves them out.
    if (piece.presence == Presence::kBoth) {
      head["bytes_differing"] = piece.bytes_differing;
      head["first_difference"] = piece.first_difference;
      head["row_length"] = piece.row_length;
    }
    // The comma is written before each piece but the first, because nobody knows yet whether
    // another one follows.
    std::string text = first_piece_ ? "\n    {" : ",\n    {";
    first_piece_ = false;
    // Rows are separated anew in each piece, whereas first_piece_ is never set back.
    first_row_ = true;
    // The braces are left off because the object stays open: "rows" and the counts of EndPiece()
    // become members of it.
    text += Members(head);
    if (piece.presence == Presence::kBoth) text += ", \"rows\": [";
    return Put(text);
  });
}

Status JsonReport::Row(const PieceDiff& piece, const RowDiff& row) {
  return Guarded([&]() -> Status {
    std::string text = first_row_ ? "\n      " : ",\n      ";
    first_row_ = false;
    text += Dump(RowObject(piece, row));
    return Put(text);
  });
}

Status JsonReport::EndPiece(const PieceDiff& piece, const DiffCounts& counts) {
  return Guarded([&]() -> Status {
    // Has to test the same condition as BeginPiece(): a one-sided piece opened no "rows" array, so
    // only its brace is closed.
    if (piece.presence != Presence::kBoth) return Put("}");
    Json tail;
    tail["rows_changed"] = counts.rows_changed;
    tail["rows_only_in_old"] = counts.rows_only_in_old;
    tail["rows_only_in_new"] = counts.rows_only_in_new;
    tail["fields_changed"] = counts.fields_changed;
    tail["words_changed"] = counts.words_changed;
    // first_row_ still being set means no row was written, and the array closes as "[]" on the
    // same line.
    return Put(std::string(first_row_ ? "]" : "\n    ]") + ", " + Members(tail) + "}");
  });
}

// The changed strings follow the pieces as an array of their own:
//   "strings": [{"string": 812, "old": "Vantor", "new": "Vantor GT",
//                "shown_by": [{"table": "base", "row": "0003", "field": "name1"}]}]
Status JsonReport::String(const StringDiff& string) {
  return Guarded([&]() -> Status {
    Json object;
    object["string"] = string.number;
    // null says that this side has no string of that number, which differs from having an empty
    // one.
    object["old"] = string.has_old ? Json(Latin1ToUtf8(string.old_text)) : Json(nullptr);
    object["new"] = string.has_new ? Json(Latin1ToUtf8(string.new_text)) : Json(nullptr);
    Json uses = Json::array();
    for (const StringUse& use : string.shown_by) {
      Json u;
      u["table"] = TableName(*use.split);
      u["row"] = RowNumber(use.row);
      u["field"] = use.field->name;
      uses.push_back(u);
    }
    object["shown_by"] = uses;
    std::string text;
    // The first string ends the "pieces" array. RunStringDiff() reports no pieces, so first_piece_
    // is still set there and the array closes as "[]".
    if (first_string_) text = std::string(first_piece_ ? "]" : "\n  ]") + ",\n  \"strings\": [";
    text += first_string_ ? "\n    " : ",\n    ";
    first_string_ = false;
    return Put(text + Dump(object));
  });
}

Status JsonReport::Finish(const DiffSummary& summary) {
  return Guarded([&]() -> Status {
    Json object;
    object["pieces_compared"] = summary.pieces_compared;
    object["pieces_identical"] = summary.pieces_identical;
    object["pieces_differing"] = summary.pieces_differing;
    object["pieces_only_in_old"] = summary.pieces_only_in_old;
    object["pieces_only_in_new"] = summary.pieces_only_in_new;
    object["rows_changed"] = summary.rows.rows_changed;
    object["rows_only_in_old"] = summary.rows.rows_only_in_old;
    object["rows_only_in_new"] = summary.rows.rows_only_in_new;
    object["fields_changed"] = summary.rows.fields_changed;
    object["words_changed"] = summary.rows.words_changed;
    object["strings_compared"] = summary.strings_compared;
    object["strings_changed"] = summary.strings_changed;
    object["strings_only_in_old"] = summary.strings_only_in_old;
    object["strings_only_in_new"] = summary.strings_only_in_new;
    object["differences"] = summary.differences();
    // Once "strings" is open it holds at least one entry, so its bracket goes on a line of its
    // own. Otherwise "pieces" is still the open array, and it closes on the same line when it is
    // empty.
    const std::string close = !first_string_ ? "\n  ]" : first_piece_ ? "]" : "\n  ]";
    Status status = Put(close + ",\n  \"summary\": " + Dump(object) + "\n}\n");
    if (!status.ok()) return status;
    // A write error may show up only when buffered text is flushed, so success is reported only
    // after that.
    return out_->Flush() ? Status::Ok() : Status::Message(out_name_ + kFileWriteError);
  });
}

}  // namespace kestrin
