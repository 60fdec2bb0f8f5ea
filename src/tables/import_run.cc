#include "tables/import_run.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "construct/split_table.h"
#include "construct/table_fields.h"
#include "platform/convert.h"
#include "platform/file_bytes.h"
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

std::string SplitFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%02d.d", number);
  return name;
}

// The tables are checked two at a time, each on a thread of its own: they
// are read and prepared in their order, and their problems, notes and
// staging are taken in their order again, so that the run says and does
// what checking them one after the other would.
constexpr size_t kTablesAtOnce = 2;

// One table on its way through the run.
struct Pending {
  std::string path;
  // Problems found while preparing, in their order; when the table could
  // not be prepared up to its check, they are all it has.
  std::vector<std::string> messages;
  bool prepared = false;  // ready for the check, then for staging
  bool json = false;
  const SplitInfo* split = nullptr;
  std::string split_path;
  FileBytes file;
  FileBytes old_split;
  JsonTable table;
  std::vector<TableProblem> problems;  // of the check
  std::unique_ptr<TableImport> import;
  std::thread thread;  // the check, when it runs on a thread of its own
  std::exception_ptr failure;

  Pending() = default;
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    if (thread.joinable()) thread.join();
  }

  std::string_view text() const {
    return std::string_view(reinterpret_cast<const char*>(file.reader().data()), file.reader().size());
  }
};

class Run {
 public:
  Run(const ImportJob& job, std::vector<std::string>* report) : job_(job), report_(report) {}

  Status Go() {
    FileTransaction transaction(job_.file_ops != nullptr ? job_.file_ops : &SystemFileOps());
    std::vector<int> splits_seen;
    std::vector<std::string> seen_from;
    std::deque<std::unique_ptr<Pending>> checking;
    for (const std::string& path : job_.tables) {
      std::unique_ptr<Pending> table = Prepare(path, &splits_seen, &seen_from);
      while (checking.size() >= kTablesAtOnce) {
        Finish(checking.front().get(), &transaction);
        checking.pop_front();
      }
      StartCheck(table.get());
      checking.push_back(std::move(table));
    }
    while (!checking.empty()) {
      Finish(checking.front().get(), &transaction);
      checking.pop_front();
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
  static void AddAll(Pending* t, const std::vector<TableProblem>& problems) {
    for (const TableProblem& p : problems) t->messages.push_back(ProblemText(t->path, p));
  }

  // Everything before the check, in the order of the tables: the table's
  // split, its file and the split's bytes read, the split taken only once.
  std::unique_ptr<Pending> Prepare(const std::string& path, std::vector<int>* splits_seen,
                                   std::vector<std::string>* seen_from) {
    std::unique_ptr<Pending> t(new Pending);
    t->path = path;
    const std::string name = ExtractFileName(path);
    t->json = EndsWithIgnoreCase(name, ".json");
    if (!t->json) {
      t->split = SplitOfCsvName(name);
      if (t->split == nullptr) {
        t->messages.push_back(path +
                              ": can't tell the table from the file name: give the name the export gave it "
                              "(_susp.csv, __base.csv, ...), or a .json file");
        return t;
      }
    }

    Status status = t->file.Load(path);
    if (!status.ok()) {
      t->messages.push_back(status.message());
      return t;
    }

    std::vector<TableProblem>& problems = t->problems;
    JsonTable& table = t->table;
    if (t->json) {
      if (!ReadJsonTable(t->text(), &table)) {
        AddAll(t.get(), table.problems);
        return t;
      }
      if (!table.split.given) {
        t->messages.push_back(path + ":1: split: no split number: the table can't be matched to its split");
        AddAll(t.get(), table.problems);
        return t;
      }
      t->split = FindSplit(table.split.value >= INT32_MIN && table.split.value <= INT32_MAX
                               ? static_cast<int>(table.split.value)
                               : -1);
      if (t->split == nullptr) {
        problems.push_back(Problem(table.split.line, "split", std::to_string(table.split.value),
                                   "not a split with a table"));
        AddAll(t.get(), problems);
        AddAll(t.get(), table.problems);
        return t;
      }
      if (table.table_given && table.table != TableName(*t->split)) {
        problems.push_back(Problem(table.table_line, "table", table.table,
                                   "is not the table of split " + std::to_string(t->split->number) + " (" +
                                       TableName(*t->split) + ")"));
      }
    }
    const SplitInfo& split = *t->split;

    const std::string split_name = SplitFileName(split.number);
    for (size_t i = 0; i < splits_seen->size(); ++i) {
      if ((*splits_seen)[i] == split.number) {
        t->messages.push_back(path + ": split " + split_name + " is imported from " + (*seen_from)[i] + " already");
        return t;
      }
    }
    splits_seen->push_back(split.number);
    seen_from->push_back(path);

    int32_t row_length = 0;
    status = job_.row_lengths(split.number, &row_length);
    if (!status.ok()) {
      t->messages.push_back(path + ": " + status.message());
      return t;
    }
    if (t->json && table.row_length.given && table.row_length.value != row_length) {
      problems.push_back(Problem(table.row_length.line, "row_length", std::to_string(table.row_length.value),
                                 "differs from the settings' row length of split " + std::to_string(split.number) +
                                     " (" + std::to_string(row_length) +
                                     " words): import with the settings the table was exported with"));
    }

    t->split_path = job_.splits_folder + split_name;
    status = t->old_split.Load(t->split_path);
    if (!status.ok()) {
      t->messages.push_back(path + ": " + status.message());
      return t;
    }

    t->import.reset(new TableImport(split, row_length, t->old_split.reader(), job_.strings, &t->problems));
    t->prepared = true;
    return t;
  }

  // The check: every row against the split, on a thread of its own where
  // the system gives one (else here and now).
  static void Check(Pending* t) {
    try {
      if (t->json) {
        FeedJson(t->table, t->import.get(), &t->problems);
      } else {
        FeedCsv(t->text(), t->import.get(), &t->problems);
      }
    } catch (...) {
      t->failure = std::current_exception();
    }
  }
  static void StartCheck(Pending* t) {
    if (!t->prepared) return;
    try {
      t->thread = std::thread(Check, t);
    } catch (const std::system_error&) {
      Check(t);
    }
  }

  // After the check, in the order of the tables: the table's problems
  // listed, or its split staged.
  void Finish(Pending* t, FileTransaction* transaction) {
    if (t->thread.joinable()) t->thread.join();
    if (t->failure) std::rethrow_exception(t->failure);
    for (std::string& message : t->messages) Add(std::move(message));
    if (!t->prepared) return;
    for (const TableProblem& p : t->problems) Add(ProblemText(t->path, p));
    if (problem_count_ > 0) return;

    const TableImport& import = *t->import;
    const ByteReader data = import.data();
    Status status = transaction->Stage(
        t->split_path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!status.ok()) {
      Add(status.message());
      return;
    }
    notes_.push_back(t->path + ": " + std::to_string(import.rows()) + " rows into " + t->split_path + ", " +
                     std::to_string(import.changed()) + (import.changed() == 1 ? " value" : " values") +
                     " changed");
    if (import.names_unchecked()) {
      notes_.push_back(t->path + ": names not checked: give --strings LIST to check them against the string list");
    }
  }

  static void FeedCsv(std::string_view text, TableImport* import, std::vector<TableProblem>* problems) {
    CsvReader reader(text);
    std::vector<std::string_view> values;
    bool header = true;
    uint64_t last_line = 1;
    for (;;) {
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
    return Run(job, report).Go();
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
