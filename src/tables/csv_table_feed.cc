#include "tables/csv_table_feed.h"

#include <string>

#include "fields/field_kind.h"
#include "tables/csv_reader.h"
#include "tables/row_order.h"
#include "tables/spreadsheet_dates.h"

namespace kestrin {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A line of only separators or blanks.
bool IsEmptyLine(const std::vector<std::string_view>& values) {
  for (std::string_view value : values) {
    if (!Stripped(value).empty()) return false;
  }
  return true;
}

// Whether a number cell may be a date or time: it holds something besides
// a sign, digits and one decimal sign. Saves the date check for most cells.
bool MayBeDate(std::string_view cell) {
  int points = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      if (++points > 1) return true;
      continue;
    }
    if ((c == '+' || c == '-') && i == 0) continue;
    if (c == ',') continue;
    return true;
  }
  return !cell.empty() && cell.back() == '.';
}

bool AllDigits(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

class CsvFeed {
 public:
  CsvFeed(std::string_view text, CsvDialect dialect, TableImport* import, std::vector<TableProblem>* problems)
      : text_(text), dialect_(dialect), separator_(CsvSeparator(dialect)), import_(import), problems_(problems) {}

  void Go() {
    Read();
    // A cause the whole file shares is named once, at its first value.
    for (const Repeated& r : {decimal_commas_, thousands_}) {
      if (r.more > 0) {
        (*problems_)[r.first].why +=
            " (and " + std::to_string(r.more) + " more such " + (r.more == 1 ? "value" : "values") + " in this file)";
      }
    }
  }

 private:
  // Refusals of one cause the whole file shares: the first problem's
  // index, and how many more there were.
  struct Repeated {
    size_t first = 0;
    uint64_t more = 0;
    bool seen = false;
  };

  void Read() {
    CsvReader reader(text_, separator_);
    std::vector<std::string_view> values;
    bool header = true;
    uint64_t last_line = 1;
    for (;;) {
      // Rows as export wrote them are recognised whole, without being read,
      // while the rows are in their places.
      if (!header && !placer_.planned() && dialect_ == CsvDialect::kComma) {
        const std::string_view line = reader.PeekLine();
        if (!line.empty() && import_->RowAsExported(line)) {
          reader.SkipLine(line);
          last_line = reader.line();
          continue;
        }
      }
      const CsvReader::Step step = reader.Next(&values);
      if (step == CsvReader::Step::kEnd) break;
      if (step == CsvReader::Step::kBroken) {
        problems_->push_back(ProblemWithoutValue(reader.problem_line(), "", "broken quote: " + reader.problem()));
        last_line = reader.problem_line();
        if (header) return;  // without the header no row can be read
        RowEntry entry;
        entry.line = reader.problem_line();
        if (!placer_.Place(entry, [&] { return Rest(reader); })) return;
        // The row is counted, so that the rows after it keep their places.
        if (placer_.feed()) import_->Skip(entry.line);
        continue;
      }
      last_line = reader.line();
      if (header) {
        if (!import_->Columns(values, reader.line())) return;
        header = false;
        Header(values.size());
        placer_ = RowPlacer(import_, problems_, row_column_ != kNone);
        continue;
      }
      if (IsEmptyLine(values)) {
        problems_->push_back(EmptyLineProblem(reader.line()));
        continue;
      }
      if (!placer_.Place(Entry(reader.line(), values), [&] { return Rest(reader); })) return;
      if (!placer_.feed()) continue;
      ReadNumbers(reader.line(), &values);
      import_->Row(reader.line(), values, nullptr);
    }
    if (header) {
      problems_->push_back(ProblemWithoutValue(1, "", "empty: no header line"));
      return;
    }
    import_->End(last_line);
  }

  // The columns whose values are numbers, and the row column.
  void Header(size_t columns) {
    rooms_.resize(columns);
    for (size_t c = 0; c < columns; ++c) {
      const Field* field = import_->ColumnField(c);
      if (field == nullptr) continue;
      if (field->shown == Shown::kRowNumber) row_column_ = c;
      if (ValueFormOf(*field) == ValueForm::kNumber) {
        number_columns_.push_back(c);
        thousandths_.push_back(ScaleOf(*field).places == 3);
      }
    }
  }

  RowEntry Entry(uint64_t line, const std::vector<std::string_view>& values) const {
    if (row_column_ < values.size()) return EntryOfRowCell(line, values[row_column_]);
    RowEntry entry;
    entry.line = line;
    return entry;
  }

  // The entries of the lines from the one the reader read last on.
  std::vector<RowEntry> Rest(const CsvReader& reader) const {
    CsvReader rest(text_, separator_, reader.record_start(), reader.line());
    std::vector<RowEntry> entries;
    std::vector<std::string_view> values;
    for (;;) {
      const CsvReader::Step step = rest.Next(&values);
      if (step == CsvReader::Step::kEnd) break;
      if (step == CsvReader::Step::kBroken) {
        RowEntry entry;
        entry.line = rest.problem_line();
        entries.push_back(entry);
      } else if (!IsEmptyLine(values)) {
        entries.push_back(Entry(rest.line(), values));
      }
    }
    return entries;
  }

  // Number cells as the value parser reads them: dates and times, decimal
  // commas the dialect doesn't have and ambiguous points refused (the cell
  // then shows the row's current value, so that the import finds no second
  // problem in it).
  void ReadNumbers(uint64_t line, std::vector<std::string_view>* values) {
    for (size_t k = 0; k < number_columns_.size(); ++k) {
      const size_t c = number_columns_[k];
      if (c >= values->size()) break;
      const std::string_view cell = Stripped((*values)[c]);
      const Field& field = *import_->ColumnField(c);
      std::string why;
      std::string_view number;
      Repeated* repeated = nullptr;
      bool refused = false;
      if (MayBeDate(cell) && LooksLikeDateOrTime(cell)) {
        why = DateWhereNumberBelongs("", kDateInCsvRemedy);
        refused = true;
      } else if (!DialectNumber(dialect_, cell, &rooms_[c], &number, &why)) {
        refused = true;
        if (dialect_ == CsvDialect::kComma) repeated = &decimal_commas_;
      } else if (thousandths_[k] && !import_->accept_suspect_columns() && AllDigits(cell) &&
                 ThousandsFromDecimals(cell, import_->OldValueText(field, placer_.row()), &why)) {
        refused = true;
        repeated = &thousands_;
      }
      if (refused) {
        if (repeated != nullptr && repeated->seen) {
          ++repeated->more;
        } else {
          if (repeated != nullptr) {
            repeated->seen = true;
            repeated->first = problems_->size();
          }
          problems_->push_back(Problem(line, field.name, std::string(cell), why));
        }
        rooms_[c] = import_->OldValueText(field, placer_.row());
        number = rooms_[c];
      }
      (*values)[c] = number;
    }
  }

  static constexpr size_t kNone = static_cast<size_t>(-1);

  std::string_view text_;
  CsvDialect dialect_;
  char separator_;
  TableImport* import_;
  std::vector<TableProblem>* problems_;
  size_t row_column_ = kNone;
  std::vector<size_t> number_columns_;
  std::vector<bool> thousandths_;  // of each number column: a field with three decimals
  std::vector<std::string> rooms_;  // converted values, by column
  RowPlacer placer_{nullptr, nullptr, false};
  Repeated decimal_commas_, thousands_;
};

}  // namespace

void FeedCsvTable(std::string_view text, CsvDialect dialect, TableImport* import,
                  std::vector<TableProblem>* problems) {
  CsvFeed(text, dialect, import, problems).Go();
}

}  // namespace kestrin
