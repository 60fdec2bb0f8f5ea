#include "tables/import_run.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "extract/container.h"
#include "fields/row_length_fit.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/convert.h"
#include "platform/folder_locks.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "tables/csv_reader.h"
#include "tables/json_table_reader.h"
#include "tables/table_import.h"

namespace kestrin {

namespace {

bool EndsWithIgnoreCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && EqualsIgnoreCase(text.substr(text.size() - ending.size()), ending);
}

// The split whose construct text file has this name with ".csv" for ".txt"
// ("_susp.csv" is split 19).
const SplitInfo* SplitOfCsvName(std::string_view name) {
  for (size_t i = 0; i < kSplitCount; ++i) {
    std::string expected = kSplitTable[i].text_file_name;
    expected.replace(expected.size() - 4, 4, ".csv");
    if (EqualsIgnoreCase(name, expected)) return &kSplitTable[i];
  }
  return nullptr;
}

class Run {
 public:
  Run(const ImportJob& job, std::vector<std::string>* report) : job_(job), report_(report) {}

  Status Go() {
    FileTransaction transaction(job_.file_ops != nullptr ? job_.file_ops : &SystemFileOps());
    std::vector<int> splits_seen;
    std::vector<std::string> seen_from;
    for (size_t i = 0; i < job_.tables.size(); ++i) {
      ImportTable(job_.tables[i], &splits_seen, &seen_from, &transaction);
      ReportProgress(job_.progress, i + 1, job_.tables.size(), job_.tables[i]);
    }
    if (problem_count_ > 0) {
      transaction.Abort();
      std::string text;
      for (const std::string& line : problems_) text += line + "\n";
      if (problem_count_ > problems_.size()) {
        text += "... and " + std::to_string(problem_count_ - problems_.size()) + " more problems\n";
      }
      return Status::Message(text + "No split was changed.");
    }
    Status status = transaction.Commit();
    if (!status.ok()) return status;
    for (const std::string& note : notes_) report_->push_back(note);
    return Status::Ok();
  }

 private:
  void Add(std::string line) {
    ++problem_count_;
    if (problems_.size() < job_.max_problems) problems_.push_back(std::move(line));
  }
  void AddAll(const std::string& file, const std::vector<TableProblem>& problems) {
    for (const TableProblem& p : problems) Add(ProblemText(file, p));
  }

  void ImportTable(const std::string& path, std::vector<int>* splits_seen, std::vector<std::string>* seen_from,
                   FileTransaction* transaction) {
    const std::string name = ExtractFileName(path);
    const bool json = EndsWithIgnoreCase(name, ".json");
    const SplitInfo* split = nullptr;
    if (!json) {
      split = SplitOfCsvName(name);
      if (split == nullptr) {
        Add(path + ": can't tell the table from the file name: give the name the export gave it (_susp.csv, "
                   "__base.csv, ...), or a .json file");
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

    std::vector<TableProblem> problems;
    JsonTable table;
    if (json) {
      if (!ReadJsonTable(text, &table)) {
        AddAll(path, table.problems);
        return;
      }
      if (!table.split.given) {
        Add(path + ":1: split: no split number: the table can't be matched to its split");
        AddAll(path, table.problems);
        return;
      }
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
      if (table.table_given && table.table != TableName(*split)) {
        problems.push_back(Problem(table.table_line, "table", table.table,
                                   "is not the table of split " + std::to_string(split->number) + " (" +
                                       TableName(*split) + ")"));
      }
    }

    const std::string split_name = PieceFileName(split->number);
    for (size_t i = 0; i < splits_seen->size(); ++i) {
      if ((*splits_seen)[i] == split->number) {
        Add(path + ": split " + split_name + " is imported from " + (*seen_from)[i] + " already");
        return;
      }
    }
    splits_seen->push_back(split->number);
    seen_from->push_back(path);

    int32_t row_length = 0;
    status = job_.row_lengths(split->number, &row_length);
    if (!status.ok()) {
      Add(path + ": " + status.message());
      return;
    }
    if (json && table.row_length.given && table.row_length.value != row_length) {
      problems.push_back(Problem(table.row_length.line, "row_length", std::to_string(table.row_length.value),
                                 "differs from the settings' row length of split " + std::to_string(split->number) +
                                     " (" + std::to_string(row_length) +
                                     " words): import with the settings the table was exported with"));
    }

    const std::string split_path = job_.splits_folder + split_name;
    ByteBuffer old_split;
    status = LoadWholeFile(split_path, &old_split);
    if (!status.ok()) {
      Add(path + ": " + status.message());
      return;
    }

    TableImport import(*split, row_length, old_split.reader(), job_.strings, &problems);
    if (json) {
      FeedJson(table, &import, &problems);
    } else {
      FeedCsv(text, &import, &problems);
    }
    // Rows shorter than the category's are the likely cause of what follows.
    if (!problems.empty()) {
      const std::string misfit = RowLengthMisfit(*split, old_split.reader().size(), row_length);
      if (!misfit.empty() && row_length < LayoutRowLength(*split)) Add(path + ": " + misfit);
    }
    AddAll(path, problems);
    if (problem_count_ > 0) return;

    const ByteReader data = import.data();
    status = transaction->Stage(
        split_path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!status.ok()) {
      Add(status.message());
      return;
    }
    notes_.push_back(path + ": " + std::to_string(import.rows()) + " rows into " + split_path + ", " +
                     std::to_string(import.changed()) + (import.changed() == 1 ? " value" : " values") +
                     " changed");
    if (import.names_unchecked()) {
      notes_.push_back(path + ": names not checked: give --strings LIST to check them against the string list");
    }
  }

  static void FeedCsv(std::string_view text, TableImport* import, std::vector<TableProblem>* problems) {
    CsvReader reader(text);
    std::vector<std::string_view> values;
    bool header = true;
    uint64_t last_line = 1;
    for (;;) {
      // Rows as export wrote them are recognised whole, without being read.
      if (!header) {
        const std::string_view line = reader.PeekLine();
        if (!line.empty() && import->RowAsExported(line)) {
          reader.SkipLine(line);
          last_line = reader.line();
          continue;
        }
      }
      const CsvReader::Step step = reader.Next(&values);
      if (step == CsvReader::Step::kEnd) break;
      if (step == CsvReader::Step::kBroken) {
        problems->push_back(ProblemWithoutValue(reader.problem_line(), "", "broken quote: " + reader.problem()));
        last_line = reader.problem_line();
        if (header) {
          return;  // without the header no row can be read
        }
        // The row is counted, so that the rows after it keep their places.
        import->Skip(reader.problem_line());
        continue;
      }
      last_line = reader.line();
      if (header) {
        if (!import->Columns(values, reader.line())) return;
        header = false;
      } else {
        import->Row(reader.line(), values, nullptr);
      }
    }
    if (header) {
      problems->push_back(ProblemWithoutValue(1, "", "empty: no header line"));
      return;
    }
    import->End(last_line);
  }

  static void FeedJson(const JsonTable& table, TableImport* import, std::vector<TableProblem>* problems) {
    for (const TableProblem& p : table.problems) problems->push_back(p);
    std::vector<std::string_view> values(table.columns.begin(), table.columns.end());
    if (!import->Columns(values, table.rows.empty() ? 1 : table.rows.front().line)) return;
    std::vector<uint8_t> present(table.columns.size());
    uint64_t last_line = 1;
    for (const JsonTable::Row& row : table.rows) {
      present.assign(table.columns.size(), 0);
      for (const auto& value : row.values) {
        values[value.first] = value.second;
        present[value.first] = 1;
      }
      import->Row(row.line, values, &present);
      last_line = row.line;
    }
    import->End(last_line);
  }

  const ImportJob& job_;
  std::vector<std::string>* report_;
  std::vector<std::string> problems_;
  std::vector<std::string> notes_;
  size_t problem_count_ = 0;
};

}  // namespace

Status RunImport(const ImportJob& job, std::vector<std::string>* report) {
  try {
    // No other run writes into the splits' folder, or reads it, from before
    // the splits are read until the last one is in place.
    FolderLocks locks(job.file_ops != nullptr ? job.file_ops : &SystemFileOps());
    Status status = locks.Take({{job.splits_folder, LockMode::kExclusive}});
    report->insert(report->end(), locks.notes().begin(), locks.notes().end());
    if (!status.ok()) return status;
    return Run(job, report).Go();
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
