/*
 * Takes edited table files (CSV, JSON, workbook sheets) back into the binary splits within one
 * transaction. RunImport locks the folders, loads the string list and starts a Run. For each
 * table, ImportTable or ImportWorkbook finds the split and passes a feed to ImportSplit, which
 * checks the rows against the old bytes and stages the new ones. CheckNames follows once the
 * tables are read, because several of them may show the same string; the change list and the
 * commit come last. Problems gather in members shared by these steps, and a single one keeps the
 * run from being committed.
 */
#include "tables/import_run.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string_view>

#include "diff/diff_run.h"
#include "extract/container.h"
#include "fields/row_length_fit.h"
#include "fields/split_rows.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/convert.h"
#include "platform/folder_locks.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "tables/csv_dialect.h"
#include "tables/csv_table_feed.h"
#include "tables/json_table_reader.h"
#include "tables/row_order.h"
#include "tables/string_list_edit.h"
#include "tables/table_import.h"
#include "tables/workbook_cells.h"
#include "tables/workbook_export.h"
#include "tables/workbook_reader.h"
#include "text/latin1_text.h"

namespace kestrin {

namespace {

bool EndsWithIgnoreCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && EqualsIgnoreCase(text.substr(text.size() - ending.size()), ending);
}

// The split whose construct text file has this name with ".csv" for ".txt"
// ("_susp.csv" is split 19).
const SplitInfo* SplitOfCsvName(std::string_view name) {
  // The expected name is made from the split table: "_susp.txt" has 9 characters, so the 4 from
  // position 5 on are replaced, giving "_susp.csv". This relies on each text file name there
  // ending in a three-letter extension with its point.
  for (size_t i = 0; i < kSplitCount; ++i) {
    std::string expected = kSplitTable[i].text_file_name;
    expected.replace(expected.size() - 4, 4, ".csv");
    if (EqualsIgnoreCase(name, expected)) return &kSplitTable[i];
  }
  return nullptr;
}

// The split whose table has this name ("susp" is split 19).
const SplitInfo* SplitOfTableName(std::string_view name) {
  for (size_t i = 0; i < kSplitCount; ++i) {
    if (EqualsIgnoreCase(name, TableName(kSplitTable[i]))) return &kSplitTable[i];
  }
  return nullptr;
}

// A row length the table file says it was exported with.
struct RecordedLength {
  // While this is false ImportSplit makes no comparison, so a table without a record is imported
  // with the settings' row length alone.
  bool given = false;
  int64_t value = 0;
  // Holds only the position and field name; ImportSplit adds the value and the reason if the
  // lengths turn out to differ.
  TableProblem where;  // line or place, and field, of the record
};

using Feed = std::function<void(TableImport*, std::vector<TableProblem>*)>;
// Where a cell of a table file lies, for a message: "FILE:LINE" or
// "FILE:SHEET!CELL".
using Where = std::function<std::string(uint64_t line, const Field& field)>;

bool HasNameFields(const SplitInfo& split) {
  for (const Field* field : TableFields(split)) {
    if (field->shown == Shown::kName) return true;
  }
  return false;
}

// A table of the run whose split has name fields: what the strings it shows
// are checked against once every table is read.
struct NamedTable {
  // Has to point into kSplitTable itself, because CheckNames finds a split's table by comparing
  // addresses.
  const SplitInfo* split = nullptr;
  int32_t row_length = 0;
  // A copy, because the TableImport and the old split's buffer that the bytes come from are gone
  // when ImportSplit returns, while CheckNames runs after the last table.
  std::vector<uint8_t> bytes;  // the split's new bytes
  std::vector<const Field*> columns;  // the name fields the table file holds
  std::vector<NameCell> edits;
  Where where;
};

// "base 0003 name1"
std::string RowAndField(const SplitInfo& split, uint64_t row, const Field& field) {
  // The row number is written in upper case hex with at least four digits: row 26 becomes "001A".
  // A 64-bit number needs at most 16 digits, so the buffer has room to spare.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04llX", static_cast<unsigned long long>(row));
  return TableName(split) + " " + digits + " " + field.name;
}

// The rows of a split that show string k in a name field.
void RowsShowing(const SplitInfo& split, ByteReader bytes, int32_t row_length, uint64_t k,
                 std::vector<StringUse>* uses) {
  // Adds to uses without clearing it, so that CheckNames can gather the rows of several splits in
  // one list. A row with two name fields that both hold k is listed twice, once for each field.
  const SplitRows rows = SplitRows(bytes.size(), row_length, 0);
  for (uint64_t r = 0; r < rows.count; ++r) {
    RowView view;
    view.row = bytes.From(static_cast<size_t>(r * rows.row_bytes));
    view.number = r;
    for (const Field* field : TableFields(split)) {
      // The cast makes a negative stored value a huge number, which matches no string of the list.
      if (field->shown == Shown::kName && static_cast<uint64_t>(StoredValue(*field, view)) == k) {
        uses->push_back(StringUse{&split, r, field});
      }
    }
  }
}

// One import run, used for a single call of Go(). The methods pass results on through the members:
// ImportSplit fills imported_ and named_, CheckNames reads named_, and ReportChanges reads
// imported_. Adding a problem doesn't end the run, so the user gets to see the problems of several
// tables at once.
class Run {
 public:
  Run(const ImportJob& job, const LineList* strings, std::vector<std::string>* report)
      : job_(job), strings_(strings), report_(report) {}

  // Reads the tables, checks the edited names, makes the change list, and only then commits or
  // aborts. A problem found in any of these steps leads to the abort branch, so a step may stage
  // its bytes before the later checks are done.
  Status Go() {
    FileTransaction transaction(job_.file_ops != nullptr ? job_.file_ops : &SystemFileOps());
    // Two parallel lists: entry i of seen_from names the table from which split splits_seen[i] was
    // imported. ImportSplit adds to both together.
    std::vector<int> splits_seen;
    std::vector<std::string> seen_from;
    for (size_t i = 0; i < job_.tables.size(); ++i) {
      ImportTable(job_.tables[i], &splits_seen, &seen_from, &transaction);
      ReportProgress(job_.progress, i + 1, job_.tables.size(), job_.tables[i]);
    }
    // Called even when tables had problems, so that bad names among the tables collected so far
    // are reported in the same run.
    std::map<uint64_t, StringDiff> strings = CheckNames(&transaction);
    // Has to come before the commit: ReportChanges loads the old splits from their folder again,
    // and after the commit it would find the new bytes there and compare them with themselves.
    if (problem_count_ == 0 && job_.changes != nullptr) {
      Status status = ReportChanges(strings);
      if (!status.ok()) Add(status.message());
    }
    if (problem_count_ > 0) {
      transaction.Abort();
      std::string text;
      for (const std::string& line : problems_) text += line + "\n";
      // Add() counts beyond the lines it keeps: with a limit of 20 and 25 problems, 20 lines are
      // listed and the text ends with "... and 5 more problems".
      if (problem_count_ > problems_.size()) {
        text += "... and " + std::to_string(problem_count_ - problems_.size()) + " more problems\n";
      }
      return Status::Message(text + "No split was changed.");
    }
    // In a dry run neither ImportSplit nor CheckNames stages a file, so there is nothing to
    // commit; the notes and the table count are still handed out below.
    if (!job_.dry_run) {
      Status status = transaction.Commit();
      if (!status.ok()) return status;
    }
    // Notes reach the report only here, after success. They are collected while later problems are
    // still possible, and a note such as "3 values changed" would be false for an aborted run.
    for (const std::string& note : notes_) report_->push_back(note);
    if (job_.imported_tables != nullptr) *job_.imported_tables = splits_seen.size();
    return Status::Ok();
  }

 private:
  // The one way to record a problem. The count goes up even when the line is dropped for the
  // limit, so whether the run failed has to be asked of problem_count_, not of problems_.
  void Add(std::string line) {
    ++problem_count_;
    if (problems_.size() < job_.max_problems) problems_.push_back(std::move(line));
  }
  void AddAll(const std::string& file, const std::vector<TableProblem>& problems) {
    for (const TableProblem& p : problems) Add(ProblemText(file, p));
  }

  // Finds the split a file belongs to, then leaves the rest to ImportSplit. A CSV file is matched
  // by its name, since it carries no split number; a JSON file names its split inside, so its file
  // name is free apart from the ending. A workbook may hold several tables and takes its own path.
  void ImportTable(const std::string& path, std::vector<int>* splits_seen, std::vector<std::string>* seen_from,
                   FileTransaction* transaction) {
    const std::string name = ExtractFileName(path);
    if (EndsWithIgnoreCase(name, ".xlsx")) {
      ImportWorkbook(path, splits_seen, seen_from, transaction);
      return;
    }
    const bool json = EndsWithIgnoreCase(name, ".json");
    const SplitInfo* split = nullptr;
    if (!json) {
      split = SplitOfCsvName(name);
      if (split == nullptr) {
        Add(path + ": can't tell the table from the file name: give the name the export gave it (_susp.csv, "
                   "__base.csv, ...), a .json file or an .xlsx workbook");
        return;
      }
    }

    ByteBuffer file;
    Status status = LoadWholeFile(path, &file);
    if (!status.ok()) {
      Add(status.message());
      return;
    }
    const std::string_view text(reinterpret_cast<const char*>(file.reader().data()), file.reader().size());

    // Collects what is wrong with this table before its rows are fed. ImportSplit goes on filling
    // the same list and turns it into messages, so each early return from here has to call AddAll
    // itself.
    std::vector<TableProblem> problems;
    JsonTable table;
    if (json) {
      // False means there is no table to go on with. After true, table.problems may still hold
      // entries: FeedJson hands them over later, and the two returns below, which don't get that
      // far, add them directly.
      if (!ReadJsonTable(text, &table)) {
        AddAll(path, table.problems);
        return;
      }
      if (!table.split.given) {
        Add(path + ":1: split: no split number: the table can't be matched to its split");
        AddAll(path, table.problems);
        return;
      }
      // A number outside the range of int is turned into -1 before the lookup. Cut to 32 bits,
      // 4294967315 (2^32 + 19) would become 19 and the table would pass for split 19.
      split = FindSplit(table.split.value >= INT32_MIN && table.split.value <= INT32_MAX
                            ? static_cast<int>(table.split.value)
                            : -1);
      if (split == nullptr) {
        problems.push_back(Problem(table.split.line, "split", std::to_string(table.split.value),
                                   "not a split with a table"));
        AddAll(path, problems);
        AddAll(path, table.problems);
        return;
      }
      // A wrong table name is recorded but the rows are still read, so their problems show in the
      // same run.
      if (table.table_given && table.table != TableName(*split)) {
        problems.push_back(Problem(table.table_line, "table", table.table,
                                   "is not the table of split " + std::to_string(split->number) + " (" +
                                       TableName(*split) + ")"));
      }
    }

    RecordedLength recorded;
    if (json && table.row_length.given) {
      recorded.given = true;
      recorded.value = table.row_length.value;
      recorded.where = ProblemWithoutValue(table.row_length.line, "row_length", "");
    }
    // Detection needs the split's fields, so it waits until the split is known. JSON gets kComma,
    // which also keeps the semicolon note at the end from being made for it.
    const CsvDialect dialect = json ? CsvDialect::kComma : DetectCsvDialect(text, TableFields(*split));
    // Captures by reference, which holds because ImportSplit calls the feed before it returns and
    // keeps no copy.
    const Feed feed = [&](TableImport* import, std::vector<TableProblem>* found) {
      if (json) {
        FeedJson(table, import, found);
      } else {
        FeedCsvTable(text, dialect, import, found);
      }
    };
    // Captures the path by value, unlike the feed: ImportSplit may store this function in named_,
    // and CheckNames calls it after ImportTable has returned.
    const Where where = [path](uint64_t line, const Field&) { return path + ":" + std::to_string(line); };
    ImportSplit(path, path, *split, recorded, feed, where, &problems, splits_seen, seen_from, transaction);
    if (dialect == CsvDialect::kSemicolon) notes_.push_back(path + ": " + kSemicolonDialectNote);
  }

  // Checks one table (of a file, or a workbook's sheet) against its split
  // and stages the split's new bytes. label: how messages name the table.
  void ImportSplit(const std::string& path, const std::string& label, const SplitInfo& split_info,
                   const RecordedLength& recorded, const Feed& feed, const Where& where,
                   std::vector<TableProblem>* found,
                   std::vector<int>* splits_seen, std::vector<std::string>* seen_from, FileTransaction* transaction) {
    // The part shared by all three formats; the feed hides where the rows come from. The steps
    // depend on each other: the split is claimed first, then the row length and the old bytes are
    // fetched, because TableImport needs both before it can take a row.
    const SplitInfo* split = &split_info;
    std::vector<TableProblem>& problems = *found;
    Status status;
    const std::string split_name = PieceFileName(split->number);
    // A split may come from one table only, for instance not from both _susp.csv and the sheet
    // susp of a workbook: each import starts from the old bytes, so the second would undo the
    // first one's edits.
    for (size_t i = 0; i < splits_seen->size(); ++i) {
      if ((*splits_seen)[i] == split->number) {
        Add(label + ": split " + split_name + " is imported from " + (*seen_from)[i] + " already");
        return;
      }
    }
    // The split counts as taken before its table is checked, so a second table for it is refused
    // even if this one fails further down.
    splits_seen->push_back(split->number);
    seen_from->push_back(label);

    int32_t row_length = 0;
    status = job_.row_lengths(split->number, &row_length);
    if (!status.ok()) {
      Add(label + ": " + status.message());
      return;
    }
    // Refused although the rows might still parse: another row length puts the row borders
    // elsewhere, so the values would be compared with the wrong bytes. Reading goes on to show
    // further problems.
    if (recorded.given && recorded.value != row_length) {
      TableProblem p = recorded.where;
      p.has_value = true;
      p.value = std::to_string(recorded.value);
      p.why = "differs from the settings' row length of split " + std::to_string(split->number) + " (" +
              std::to_string(row_length) + " words): import with the settings the table was exported with";
      problems.push_back(p);
    }

    const std::string split_path = job_.splits_folder + split_name;
    // Has to outlive import, which reads the old values from this buffer and whose data() may
    // still point into it at the end.
    ByteBuffer old_split;
    status = LoadWholeFile(split_path, &old_split);
    if (!status.ok()) {
      Add(label + ": " + status.message());
      return;
    }

    TableImport import(*split, row_length, old_split.reader(), strings_, &problems);
    import.set_accept_suspect_columns(job_.accept_suspect_columns);
    feed(&import, &problems);
    // Rows shorter than the category's are the likely cause of what follows.
    if (!problems.empty()) {
      // The misfit is worked out only when something else is wrong, and is added ahead of the
      // collected problems, so that the likely cause stands above its effects.
      const std::string misfit = RowLengthMisfit(*split, old_split.reader().size(), row_length);
      if (!misfit.empty() && row_length < LayoutRowLength(*split)) Add(label + ": " + misfit);
    }
    AddAll(path, problems);
    // This asks about the whole run, not just this table. After the first problem later tables are
    // still read and checked, but nothing more is staged, kept for the change list or collected
    // for CheckNames.
    if (problem_count_ > 0) return;

    const ByteReader data = import.data();
    // The change list compares the split's old bytes, read again, with the
    // new ones, which are kept when they differ.
    std::vector<uint8_t> new_bytes;
    // If data() still points at the old buffer, new_bytes stays empty, and ReportChanges takes the
    // empty list as "identical" without loading the split again.
    if (job_.changes != nullptr && data.data() != old_split.reader().data()) {
      new_bytes.assign(data.data(), data.data() + data.size());
    }
    imported_.emplace(split->number, std::move(new_bytes));
    if (!job_.dry_run) {
      status = transaction->Stage(
          split_path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
      if (!status.ok()) {
        Add(status.message());
        return;
      }
    }
    // Collected even when no name was edited: CheckNames also has to find rows here that keep the
    // old name of a string edited in another table.
    if (HasNameFields(*split)) {
      NamedTable named;
      named.split = split;
      named.row_length = row_length;
      named.bytes.assign(data.data(), data.data() + data.size());
      named.columns = import.name_columns();
      named.edits = import.name_cells();
      named.where = where;
      named_.push_back(std::move(named));
    }
    notes_.push_back(label + ": " + std::to_string(import.rows()) + " rows into " + split_path + ", " +
                     std::to_string(import.changed()) + (import.changed() == 1 ? " value" : " values") +
                     (job_.dry_run ? " would change" : " changed"));
    for (const auto& [column, count] : import.codes_from_numbers()) {
      notes_.push_back(label + ": " + std::to_string(count) + (count == 1 ? " code" : " codes") +
                       " that a spreadsheet had turned into numbers taken as the codes they were (" + column + ")");
    }
  }

  // Names edited in the tables: each a new text for the string its row
  // shows, taken when every row of the run that shows that string gives it
  // the same new text and the list and the database can hold it. The new
  // list is staged with the splits; the change list gets each string.
  std::map<uint64_t, StringDiff> CheckNames(FileTransaction* transaction) {
    // Works in three steps: sort the edits by the string they change, refuse the strings on which
    // the rows disagree, then write the new list and describe the changes. The returned map stays
    // empty if there were no edits, if something failed, or if no change list was asked for.
    std::map<uint64_t, StringDiff> diffs;
    // Points into named_ and its edits, so named_ must not grow or be moved from while this method
    // runs.
    struct Edit {
      const NamedTable* table;
      const NameCell* cell;
      std::string bytes;
    };
    // Keyed by string number, so messages and new lines come out in the list's order, however the
    // tables were ordered.
    std::map<uint64_t, std::vector<Edit>> edits;
    uint64_t beyond = 0;
    std::string first_beyond;
    for (const NamedTable& table : named_) {
      for (const NameCell& cell : table.edits) {
        std::string bytes;
        // An empty reason means the text fits; bytes then holds it as the list stores it, which is
        // the form compared and written below. Messages use the cell's own text instead.
        const std::string why = NameAsListLine(cell.text, &bytes);
        if (!why.empty()) {
          Add(table.where(cell.line, *cell.field) + ": " + cell.field->name + ": '" + cell.text + "' " + why);
          continue;
        }
        // Strings count from 0, so in a list of 100 lines string 99 is the last and string 100 is
        // already beyond it.
        if (cell.string >= strings_->count()) {
          // Names of strings the list doesn't have: most likely another
          // list than the export's. Said once, with the first such cell.
          if (beyond++ == 0) {
            first_beyond = table.where(cell.line, *cell.field) + ": " + cell.field->name + ": '" + cell.text +
                           "' the row shows string " + std::to_string(cell.string);
          }
          continue;
        }
        edits[cell.string].push_back(Edit{&table, &cell, std::move(bytes)});
      }
    }
    // One problem stands for the whole group: three such cells give the place of the first and "(3
    // names of such strings)".
    if (beyond > 0) {
      const std::string list = job_.strings_path.empty() ? std::string("the string list") : job_.strings_path;
      Add(first_beyond + ", past the " + std::to_string(strings_->count()) + " lines of " + list + " (" +
          std::to_string(beyond) + (beyond == 1 ? " name" : " names") +
          " of such strings): most likely not the list the tables were exported with; give that list "
          "(kestrin-cli strings writes it from the database)");
    }
    // Leaves before the path is looked at, so tables can be imported without a string list file as
    // long as no name in them was edited.
    if (edits.empty()) return diffs;
    if (job_.strings_path.empty()) {
      Add("names were edited, but no string list file was given to write them into");
      return diffs;
    }

    std::map<uint64_t, std::string> lines;
    for (const auto& [k, list] : edits) {
      // Converted for the messages only; the change list further down takes the line's bytes as
      // they stand.
      const std::string old_text = Latin1AsUtf8(strings_->Line(static_cast<size_t>(k)));
      // Rows that show the string and give it another text, or keep the old
      // one, in a table whose name columns were read.
      std::vector<std::string> others;
      // Comparing with the first edit is enough to find a disagreement. If three rows give string
      // 7 the texts "Axe", "Axe" and "Pick", others gets one entry, for the third row.
      for (const Edit& edit : list) {
        if (edit.bytes != list.front().bytes) {
          others.push_back(RowAndField(*edit.table->split, edit.cell->row, *edit.cell->field) + " makes it '" +
                           edit.cell->text + "'");
        }
      }
      // Searches the new bytes, not the old ones: a row whose index was pointed at another string
      // in this import no longer counts as showing k, and a row newly pointed at k does.
      for (const NamedTable& table : named_) {
        const SplitRows rows = SplitRows(table.bytes.size(), table.row_length, 0);
        for (uint64_t r = 0; r < rows.count; ++r) {
          RowView view;
          view.row = ByteReader(table.bytes.data(), table.bytes.size()).From(static_cast<size_t>(r * rows.row_bytes));
          for (const Field* field : table.columns) {
            if (static_cast<uint64_t>(StoredValue(*field, view)) != k) continue;
            bool edited = false;
            // Matches table, row and field together, because one row can show the same string in
            // two name fields with only one of them edited. Fields are compared by address.
            for (const Edit& edit : list) edited = edited || (edit.table == &table && edit.cell->row == r && edit.cell->field == field);
            if (!edited) others.push_back(RowAndField(*table.split, r, *field) + " keeps '" + old_text + "'");
          }
        }
      }
      const Edit& first = list.front();
      if (!others.empty()) {
        std::string rows;
        // At most five rows are named: with 8 others the message lists 5 and adds "and 3 more".
        const size_t shown = others.size() < 5 ? others.size() : 5;
        for (size_t i = 0; i < shown; ++i) rows += (i == 0 ? "" : ", ") + others[i];
        if (others.size() > shown) rows += " and " + std::to_string(others.size() - shown) + " more";
        Add(first.table->where(first.cell->line, *first.cell->field) + ": " + first.cell->field->name + ": '" +
            first.cell->text + "' a new text for string " + std::to_string(k) + " ('" + old_text + "'), which " +
            rows + ": a string shown by several rows changes the same way in all of them; give them the same "
            "name, or point this row's " + first.cell->field->name + " index at another string");
        continue;
      }
      // Reached only when the rows agree, so any edit of the list could supply the text; the first
      // one does.
      lines[k] = first.bytes;
    }
    // The new list belongs to the same run as the splits, so a problem in any table keeps it from
    // being staged as well.
    if (problem_count_ > 0) return diffs;

    // The list as it is on the disk, with the new texts.
    ByteBuffer file;
    Status status = LoadWholeFile(job_.strings_path, &file);
    if (!status.ok()) {
      Add(status.message());
      return diffs;
    }
    const std::string_view text(reinterpret_cast<const char*>(file.reader().data()), file.reader().size());
    const std::string new_list = ReplaceListLines(text, lines);
    if (!job_.dry_run) {
      // Goes into the same transaction as the splits, because the new names and the rows that show
      // them have to be committed or aborted together.
      status = transaction->Stage(job_.strings_path, new_list);
      if (!status.ok()) {
        Add(status.message());
        return diffs;
      }
    }
    notes_.push_back(job_.strings_path + ": " + std::to_string(lines.size()) +
                     (lines.size() == 1 ? " string gets" : " strings get") + " a new text" +
                     (job_.dry_run ? " (not written: dry run)" : ""));
    // The rest serves the change list alone and may read many split files, so it is skipped when
    // nobody asked for one.
    if (job_.changes == nullptr) return diffs;
    // Each string with every row that shows it, in every table of the
    // splits' folder.
    for (const auto& [k, bytes] : lines) {
      StringDiff diff;
      diff.number = k;
      diff.old_text = std::string(strings_->Line(static_cast<size_t>(k)));
      diff.new_text = bytes;
      // Goes through the whole split table, not just the imported tables, since a new text also
      // shows in rows the user never opened.
      for (size_t i = 0; i < kSplitCount; ++i) {
        const SplitInfo& split = kSplitTable[i];
        if (!HasNameFields(split)) continue;
        const NamedTable* imported = nullptr;
        for (const NamedTable& table : named_) imported = table.split == &split ? &table : imported;
        // An imported split is searched in its new bytes, because the file on the disk still holds
        // the old ones at this point. For the other splits the file is what will remain, so it is
        // loaded.
        if (imported != nullptr) {
          RowsShowing(split, ByteReader(imported->bytes.data(), imported->bytes.size()), imported->row_length, k,
                      &diff.shown_by);
          continue;
        }
        int32_t row_length = 0;
        ByteBuffer other;
        if (!job_.row_lengths(split.number, &row_length).ok() ||
            !LoadWholeFile(job_.splits_folder + PieceFileName(split.number), &other).ok()) {
          continue;  // a split that isn't there shows nothing
        }
        RowsShowing(split, other.reader(), row_length, k, &diff.shown_by);
      }
      diffs.emplace(k, std::move(diff));
    }
    return diffs;
  }

  // The change list: the splits in the order of their numbers, as a
  // comparison of the folder before and after shows them, then the strings.
  Status ReportChanges(const std::map<uint64_t, StringDiff>& strings) {
    // Writes the report in a fixed order: Begin, the splits, the strings, Finish. A failure is
    // kept in status and checked at the start of the next round, so after one nothing more is
    // written and Finish is not called.
    DiffReport* report = job_.changes;
    std::string tables;
    for (const std::string& table : job_.tables) tables += (tables.empty() ? "" : " ") + table;
    Status status = report->Begin(job_.splits_folder.empty() ? "." : job_.splits_folder, tables);
    for (const auto& [number, new_bytes] : imported_) {
      if (!status.ok()) return status;
      // An empty list is the mark ImportSplit left for unchanged bytes. The split is counted as
      // compared and identical, and its file isn't read.
      if (new_bytes.empty()) {
        summary_.pieces_compared += 1;
        summary_.pieces_identical += 1;
        continue;
      }
      // Loaded anew for each split and freed at the end of the round, so only one old split is
      // held in memory at a time.
      ByteBuffer old_split;
      status = LoadWholeFile(job_.splits_folder + PieceFileName(number), &old_split);
      if (status.ok()) {
        // The same string list stands for both sides, so the row comparison shows edits to the
        // splits' own bytes, while the new texts of strings are reported by the loop below.
        status = DiffPiece(number, old_split.reader(), ByteReader(new_bytes.data(), new_bytes.size()),
                           job_.row_lengths, strings_, strings_, report, &summary_);
      }
    }
    for (const auto& [k, diff] : strings) {
      if (!status.ok()) return status;
      summary_.strings_changed += 1;
      status = report->String(diff);
    }
    if (status.ok()) status = report->Finish(summary_);
    return status;
  }


  // A workbook: every sheet named after a table is imported into its split;
  // the sheet "kestrin" says which row lengths the workbook was exported
  // with.
  void ImportWorkbook(const std::string& path, std::vector<int>* splits_seen, std::vector<std::string>* seen_from,
                      FileTransaction* transaction) {
    // Runs over the sheets twice: first for the sheet with the records, then for the tables. The
    // sheets can stand in any order, and a table's records have to be known before its rows are
    // checked.
    WorkbookReader reader;
    Status status = reader.Open(path);
    if (!status.ok()) {
      Add(status.message());
      return;
    }
    const std::vector<std::string>& sheets = reader.sheets();

    // What the export recorded: table, split, row length, by table name.
    struct Recorded {
      std::string split, row_length;  // the cells' values as they stand
      // The texts above are kept beside these numbers so that a message can quote a cell that
      // isn't a number.
      int64_t split_number = -1, row_length_number = -1;  // -1: not a whole number
      uint32_t row = 0;
    };
    std::map<std::string, Recorded> recorded;
    bool has_info = false;
    // A whole number as a number cell or as digits.
    auto whole = [](const WorkbookCell& cell, int64_t* value) {
      double v = 0;
      // Nine digits at most keep the value below 2^31. "416" passes, while "-3", "4.5" and an
      // empty cell don't. The result is stored before the cell's type is checked, so on false the
      // callers set their number back to -1.
      const bool digits = !cell.text.empty() && cell.text.size() <= 9 &&
                          cell.text.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || !SpreadsheetNumberOfCode(cell.text, &v)) return false;
      *value = static_cast<int64_t>(v);
      return cell.type == WorkbookCell::Type::kNumber || cell.type == WorkbookCell::Type::kText;
    };
    for (size_t i = 0; i < sheets.size(); ++i) {
      if (!EqualsIgnoreCase(sheets[i], kWorkbookInfoSheet)) continue;
      has_info = true;
      // Row 1 is the header, so the records start at row 2 and have to follow without a gap. With
      // rows 2, 3 and 5 filled, row 5 arrives where 4 is expected and reading stops, so notes
      // written below the records aren't taken for them.
      uint32_t expected = 2;
      status = reader.ReadSheet(i, [&](uint32_t row, const std::vector<WorkbookCell>& cells) {
        if (row == 1) return true;
        if (row != expected) return false;  // the records end at the first empty row
        ++expected;
        Recorded r;
        r.row = row;
        std::string table;
        for (const WorkbookCell& cell : cells) {
          if (cell.column == 0) table = cell.text;
          if (cell.column == 1) {
            r.split = cell.text;
            if (!whole(cell, &r.split_number)) r.split_number = -1;
          }
          if (cell.column == 2) {
            r.row_length = cell.text;
            if (!whole(cell, &r.row_length_number)) r.row_length_number = -1;
          }
        }
        // A row without a table name is passed over but doesn't end the records; of two rows with
        // the same name the later one counts.
        if (!table.empty()) recorded[table] = r;
        return true;
      });
      if (!status.ok()) {
        Add(status.message());
        return;
      }
    }

    // The tables for which a sheet was met, compared with the records at the end to find sheets
    // that were renamed or deleted.
    std::vector<std::string> found;
    for (size_t i = 0; i < sheets.size(); ++i) {
      if (EqualsIgnoreCase(sheets[i], kWorkbookInfoSheet)) continue;
      const SplitInfo* split = SplitOfTableName(sheets[i]);
      if (split == nullptr) {
        notes_.push_back(path + ": sheet " + sheets[i] + " is no table: passed over");
        continue;
      }
      found.push_back(TableName(*split));
      std::vector<TableProblem> problems;
      RecordedLength length;
      const auto r = recorded.find(TableName(*split));
      if (r != recorded.end()) {
        const std::string row = std::to_string(r->second.row);
        const std::string info = kWorkbookInfoSheet;
        // A cell that was no whole number left -1 here, which also differs from the split's
        // number; the sign then picks the message.
        if (r->second.split_number != split->number) {
          TableProblem p = Problem(0, "split", r->second.split,
                                   r->second.split_number < 0
                                       ? "not a whole number: leave the sheet " + info + " as export wrote it"
                                       : "is not the split of table " + TableName(*split) + " (" +
                                             std::to_string(split->number) + ")");
          p.place = info + "!B" + row;
          problems.push_back(p);
        }
        if (r->second.row_length_number < 0) {
          TableProblem p = Problem(0, "row_length", r->second.row_length,
                                   "not a whole number: leave the sheet " + info + " as export wrote it");
          p.place = info + "!C" + row;
          problems.push_back(p);
        } else {
          // Only a readable length is passed on. An unreadable one has its own problem already,
          // and comparing -1 with the settings would add a second for the same cell.
          length.given = true;
          length.value = r->second.row_length_number;
          length.where = ProblemWithoutValue(0, "row_length", "");
          length.where.place = info + "!C" + row;
        }
      }
      // A feed returns nothing, so the status of reading the sheet is carried out through this
      // variable. It is looked at after ImportSplit, which may have staged bytes from a sheet read
      // only in part; the problem added then makes Go() abort them.
      Status read_status;
      const std::string sheet = sheets[i];
      // Shared because it is filled late and read later still: FeedSheet writes the names while
      // ImportSplit runs, and the where function in named_ looks them up in CheckNames, after this
      // round of the loop is over.
      auto header = std::make_shared<std::vector<std::string>>();
      const Feed feed = [&](TableImport* import, std::vector<TableProblem>* into) {
        read_status = FeedSheet(path, &reader, i, sheet, *split, import, into, header.get());
      };
      // A cell of the sheet: its column is the one whose header names the field.
      const Where where = [path, sheet, header](uint64_t line, const Field& field) {
        // With the header "number", "name1", a cell of name1 in row 12 is found at index 1 and
        // named "FILE:SHEET!B12".
        size_t c = 0;
        while (c < header->size() && (*header)[c] != field.name) ++c;
        return path + ":" + sheet + "!" + ColumnName(static_cast<uint32_t>(c)) + std::to_string(line);
      };
      ImportSplit(path, path + ":" + sheet, *split, length, feed, where, &problems, splits_seen, seen_from,
                  transaction);
      if (!read_status.ok()) {
        Add(read_status.message());
        return;
      }
    }
    for (const auto& r : recorded) {
      bool there = false;
      for (const std::string& table : found) there = there || EqualsIgnoreCase(table, r.first);
      // Testing for a known table skips records with names that mean nothing here and keeps the
      // next statement from using a null split.
      if (!there && SplitOfTableName(r.first) != nullptr) {
        notes_.push_back(path + ": no sheet " + r.first + " (renamed or deleted?): split " +
                         PieceFileName(SplitOfTableName(r.first)->number) + " is left as it is");
      }
    }
    if (!has_info) {
      notes_.push_back(path + ": no sheet " + std::string(kWorkbookInfoSheet) +
                       ": the row lengths the workbook was exported with were not checked");
    }
  }

  // Hands a sheet's rows to import: the first row with values is the
  // header. Problems name their cell as SHEET!CELL.
  Status FeedSheet(const std::string& path, WorkbookReader* reader, size_t index, const std::string& sheet,
                   const SplitInfo& split, TableImport* import, std::vector<TableProblem>* problems,
                   std::vector<std::string>* header_names) {
    // The list may already hold problems of the info sheet, which carry their own places; the loop
    // at the end starts from this index and leaves them alone.
    const size_t first_problem = problems->size();
    const std::vector<const Field*> fields = TableFields(split);
    std::vector<std::string> names;
    std::vector<const Field*> column_fields;
    std::vector<uint64_t> codes_from_numbers;
    std::vector<std::string> texts;
    // These views point into texts and are handed to import in place of the strings; both vectors
    // are reused from row to row.
    std::vector<std::string_view> views;
    std::vector<uint8_t> present;
    bool header = true, header_ok = false;
    uint32_t last_row = 0, header_row = 0;
    // Sets the place at once, because the column is known here, also for a cell beyond the header,
    // which has no field name to look up later.
    auto cell_problem = [&](uint32_t row, uint32_t column, const std::string& field, const std::string& value,
                            const std::string& why) {
      TableProblem p = Problem(row, field, value, why);
      p.place = sheet + "!" + ColumnName(column) + std::to_string(row);
      problems->push_back(p);
    };
    // Rows go into the places their row numbers give them (see
    // row_order.h). Where one is out of place, the sheet is read again: once
    // for the row numbers from there on, once more to hand those rows over.
    size_t row_column = SIZE_MAX;
    RowPlacer placer(import, problems, false);
    // Sheet rows count from 1, so 0 can mean that no plan was needed.
    uint32_t resume = 0;  // the row from which on the rows need a plan
    std::vector<RowEntry> rest;
    bool stopped = false;  // out of order
    // A sheet without a row number column gives plain entries with only their line. With such a
    // column, a row whose number cell is missing is marked kBlank, as is an empty row, for which
    // cells is null.
    auto entry_of = [&](uint32_t row, const std::vector<WorkbookCell>* cells) {
      RowEntry e;
      e.line = row;
      if (row_column == SIZE_MAX) return e;
      e.kind = RowEntry::Number::kBlank;
      for (size_t k = 0; cells != nullptr && k < cells->size(); ++k) {
        if ((*cells)[k].column == row_column) return EntryOfRowCell(row, (*cells)[k].text);
      }
      return e;
    };
    // False to stop reading: a plan is needed from the line on, or the rows
    // are out of order.
    auto place = [&](const RowEntry& e, bool empty) {
      // Asked before Place(), which would call for the remaining entries at once. They aren't
      // known while the sheet is being read the first time, so that pass stops here. Later resume
      // is set, the question is skipped and rest has been filled.
      if (resume == 0 && placer.NeedsPlan(e)) {
        resume = static_cast<uint32_t>(e.line);
        return false;
      }
      if (!placer.Place(e, [&] { return rest; }, empty)) {
        stopped = true;
        return false;
      }
      return true;
    };
    auto on_row = [&](uint32_t row, const std::vector<WorkbookCell>& cells) {
      // Rows left empty between two rows with values.
      for (uint32_t empty = last_row + 1; empty < row; ++empty) {
        if (!place(entry_of(empty, nullptr), true)) return false;
        problems->push_back(
            ProblemWithoutValue(empty, "", "an empty row: delete it, or give it its values again"));
        if (placer.feed()) import->Skip(empty);
      }
      last_row = row;
      if (!place(entry_of(row, &cells), false)) return false;
      if (!placer.feed()) return true;
      // Taken before Row() moves on: the current values compared with the cells have to be those
      // of the row about to be handed over.
      const uint64_t r = import->next_row();
      texts.assign(names.size(), std::string());
      present.assign(names.size(), 0);
      for (const WorkbookCell& cell : cells) {
        // Such a value is refused on its own, and the row's other cells are still read.
        if (cell.column >= names.size()) {
          cell_problem(row, cell.column, "", cell.text, "a value beyond the header's columns");
          continue;
        }
        const Field* field = column_fields[cell.column];
        present[cell.column] = 1;
        // No known field stands under this header, so there is no kind of value to convert to and
        // the text goes on as it is.
        if (field == nullptr) {
          texts[cell.column] = cell.text;
          continue;
        }
        const std::string current = import->OldValueText(*field, r);
        CellReading reading = ReadCell(*field, cell, current);
        if (!reading.ok) {
          cell_problem(row, cell.column, field->name, reading.text, reading.why);
          texts[cell.column] = current;  // the row is refused already: no second problem for the cell
          continue;
        }
        if (reading.code_from_number) ++codes_from_numbers[cell.column];
        texts[cell.column] = std::move(reading.text);
      }
      // A stored field's empty cell is its value: "empty".
      for (size_t c = 0; c < names.size(); ++c) {
        // A derived field without a cell stays marked absent, so an empty cell there isn't handed
        // over as an edit to an empty value.
        if (column_fields[c] != nullptr && !IsDerived(*column_fields[c])) present[c] = 1;
      }
      // Made only once the texts are final, since assigning to a string can move its characters
      // and leave an earlier view pointing at freed memory.
      views.assign(texts.begin(), texts.end());
      import->Row(row, views, &present);
      return true;
    };
    Status status = reader->ReadSheet(index, [&](uint32_t row, const std::vector<WorkbookCell>& cells) {
      if (header) {
        header = false;
        header_row = last_row = row;
        for (const WorkbookCell& cell : cells) {
          // Cells may leave gaps, so the names grow to the cell's column: headers in A and C give
          // three names with the middle one empty, and indexes keep matching the sheet's columns.
          if (cell.column >= names.size()) names.resize(cell.column + 1);
          names[cell.column] = cell.text;
        }
        column_fields.assign(names.size(), nullptr);
        codes_from_numbers.assign(names.size(), 0);
        for (size_t c = 0; c < names.size(); ++c) {
          for (const Field* field : fields) {
            if (names[c] == field->name) column_fields[c] = field;
          }
        }
        std::vector<std::string_view> header_views(names.begin(), names.end());
        header_ok = import->Columns(header_views, row);
        for (size_t c = 0; c < names.size(); ++c) {
          const Field* field = import->ColumnField(c);
          if (field != nullptr && field->shown == Shown::kRowNumber) row_column = c;
        }
        // Only now is it known whether row numbers can guide the placing. Nothing was placed with
        // the earlier placer, so no state is lost.
        placer = RowPlacer(import, problems, row_column != SIZE_MAX);
        return header_ok;
      }
      return on_row(row, cells);
    });
    if (status.ok() && resume != 0) {
      // Starting one row before resume also catches empty rows at the very start: if row 5 called
      // for the plan and the next filled row is 7, rest gets entries for 5, 6 and 7.
      uint32_t last = resume - 1;
      status = reader->ReadSheet(index, [&](uint32_t row, const std::vector<WorkbookCell>& cells) {
        if (row <= header_row || row < resume) return true;
        for (uint32_t empty = last + 1; empty < row; ++empty) rest.push_back(entry_of(empty, nullptr));
        last = row;
        rest.push_back(entry_of(row, &cells));
        return true;
      });
      // The first pass may have moved last_row to the row at which it stopped. Setting it back
      // lets on_row treat the rows from resume on as if seen for the first time, including empty
      // ones.
      last_row = resume - 1;
      if (status.ok()) {
        status = reader->ReadSheet(index, [&](uint32_t row, const std::vector<WorkbookCell>& cells) {
          if (row <= header_row || row < resume) return true;
          return on_row(row, cells);
        });
      }
    }
    if (!status.ok()) return status;
    *header_names = names;
    if (header) {
      problems->push_back(ProblemWithoutValue(1, "", "empty: no header row"));
    } else if (header_ok && !stopped) {
      import->End(last_row);
    }
    // Each problem names its cell, or its row.
    for (size_t i = first_problem; i < problems->size(); ++i) {
      TableProblem& p = (*problems)[i];
      if (!p.place.empty()) continue;
      // This index, one past the last name, means that no column was found. A problem with a field
      // then gets a place such as "base!B12", one without a field the whole row, "base!12:12".
      size_t column = names.size();
      for (size_t c = 0; c < names.size() && !p.field.empty(); ++c) {
        if (names[c] == p.field) {
          column = c;
          break;
        }
      }
      p.place = sheet + "!" +
                (column < names.size() ? ColumnName(static_cast<uint32_t>(column)) + std::to_string(p.line)
                                       : std::to_string(p.line) + ":" + std::to_string(p.line));
    }
    // Counted by column and told once for each, with the column's letter and name, so that a sheet
    // with hundreds of such cells gives one line per column.
    for (size_t c = 0; c < codes_from_numbers.size(); ++c) {
      if (codes_from_numbers[c] == 0) continue;
      notes_.push_back(path + ":" + sheet + "!" + ColumnName(static_cast<uint32_t>(c)) + ": " +
                       std::to_string(codes_from_numbers[c]) +
                       (codes_from_numbers[c] == 1 ? " code" : " codes") +
                       " that a spreadsheet had turned into numbers taken as the codes they were (" + names[c] + ")");
    }
    return Status::Ok();
  }

  // The rows are already parsed, so, unlike a sheet, they can be looked ahead in without a second
  // reading. The parser's problems go first, then the columns, the rows and End(). A refused
  // header or rows out of order end the feed before End() is called.
  static void FeedJson(const JsonTable& table, TableImport* import, std::vector<TableProblem>* problems) {
    for (const TableProblem& p : table.problems) problems->push_back(p);
    // Serves twice: as the header for Columns() now and as the values of each row afterwards.
    std::vector<std::string_view> values(table.columns.begin(), table.columns.end());
    if (!import->Columns(values, table.rows.empty() ? 1 : table.rows.front().line)) return;
    // Rows in the places their row numbers give them (see row_order.h).
    size_t row_column = values.size();
    for (size_t c = 0; c < values.size(); ++c) {
      const Field* field = import->ColumnField(c);
      if (field != nullptr && field->shown == Shown::kRowNumber) row_column = c;
    }
    // A row that lacks the number gives an entry with nothing but its line.
    auto entry = [&](const JsonTable::Row& row) {
      for (const auto& value : row.values) {
        if (value.first == row_column) return EntryOfRowCell(row.line, value.second);
      }
      RowEntry none;
      none.line = row.line;
      return none;
    };
    RowPlacer placer(import, problems, row_column < values.size());
    std::vector<uint8_t> present(table.columns.size());
    uint64_t last_line = 1;
    for (size_t i = 0; i < table.rows.size(); ++i) {
      const JsonTable::Row& row = table.rows[i];
      last_line = row.line;
      // The list is built only if the placer asks for it, and starts with the current row i, not
      // the one after it.
      const bool placed = placer.Place(entry(row), [&] {
        std::vector<RowEntry> rest;
        for (size_t k = i; k < table.rows.size(); ++k) rest.push_back(entry(table.rows[k]));
        return rest;
      });
      if (!placed) return;
      if (!placer.feed()) continue;
      // The values aren't cleared between rows, so a column this row lacks still shows the
      // previous row's text, or the header's. The zero set here tells import not to take it, so
      // the two have to be filled together.
      present.assign(table.columns.size(), 0);
      for (const auto& value : row.values) {
        values[value.first] = value.second;
        present[value.first] = 1;
      }
      import->Row(row.line, values, &present);
    }
    import->End(last_line);
  }

  // A reference, so the job has to outlive the run.
  const ImportJob& job_;
  // May be null when the job gives neither a list nor a path to one.
  const LineList* strings_;
  std::vector<std::string>* report_;
  DiffSummary summary_;
  std::vector<NamedTable> named_;
  // The splits imported, by number, with their new bytes when these differ
  // from the old ones and a change list is asked for.
  std::map<int, std::vector<uint8_t>> imported_;
  std::vector<std::string> problems_;
  std::vector<std::string> notes_;
  // Can exceed the number of kept lines, and is above 0 even with a limit of 0, where problems_
  // stays empty.
  size_t problem_count_ = 0;
};

}  // namespace

// Besides loading, refuses a file that can't be a text list, because its "lines" would otherwise
// be taken for names and could be written back.
Status LoadStringList(const std::string& path, LineList* list) {
  Status status = list->LoadFromFile(path);
  if (!status.ok()) return Status::Message(path + kFileOpenError);
  // A binary file read as lines: most likely the database in place of its
  // list.
  if (list->has_zero_byte()) {
    const std::string_view first = list->count() > 0 ? list->Line(0) : std::string_view();
    // The mark is looked for in bytes 4 to 7 of the first line. The size is tested first because
    // substr() throws when its start lies past the end.
    const bool database = first.size() >= 8 && first.substr(4, 4) == "WSDB";
    // Emptied so that the caller isn't left with lines from a refused file.
    list->Clear();
    return Status::Message(path + (database ? ": a string database, not its string list"
                                            : ": holds zero bytes, so it is no string list") +
                           ": give the list that kestrin-cli strings wrote from the database (jpn_unistrdb.dat.txt)");
  }
  return Status::Ok();
}

// The order matters: locks first, then the string list, then the run, so the list and the splits
// are read in a state no other run is changing. The locks are released when the block is left,
// after Go() has finished with its transaction.
Status RunImport(const ImportJob& job, std::vector<std::string>* report) {
  try {
    // No other run writes into the splits' folder (or the string list's),
    // or reads it, from before the splits are read until the last one is in
    // place. A dry run only reads.
    FolderLocks locks(job.file_ops != nullptr ? job.file_ops : &SystemFileOps());
    const LockMode mode = job.dry_run ? LockMode::kShared : LockMode::kExclusive;
    std::vector<FolderUse> folders = {{job.splits_folder, mode}};
    // The list may lie in another folder than the splits. Its folder is locked in the same call
    // and in the same mode, since the run may replace the list too.
    if (!job.strings_path.empty()) folders.push_back({ExtractFilePath(job.strings_path), mode});
    Status status = locks.Take(folders);
    // Passed on before the status is checked, so that clean-ups are reported even when a lock
    // can't be had.
    report->insert(report->end(), locks.notes().begin(), locks.notes().end());
    if (!status.ok()) return status;
    LineList loaded;
    // A list the caller has loaded is preferred, and the path then only says where edited names
    // are to be written. Otherwise the list is loaded into the local variable above, which
    // outlives the Run that points to it.
    const LineList* strings = job.strings;
    if (strings == nullptr && !job.strings_path.empty()) {
      status = LoadStringList(job.strings_path, &loaded);
      if (!status.ok()) return status;
      strings = &loaded;
    }
    return Run(job, strings, report).Go();
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
