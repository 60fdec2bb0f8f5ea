/*
 * Reads an edited table back into a split's bytes, comparing its cells with what the old bytes
 * hold. Columns must run first, to match the header with fields. RowAsExported then takes lines
 * equal to the export's, Row reads the others cell by cell and Skip passes one over; they share
 * seen_, the number of the next row. End judges whole columns and the row count. Problems are
 * added to the caller's list and reading goes on.
 */
#include "tables/table_import.h"

#include <algorithm>

#include "extract/container.h"
#include "fields/field_kind.h"
#include "fields/row_length_fit.h"
#include "fields/split_rows.h"
#include "fields/table_fields.h"
#include "text/field_text.h"
#include "text/hex_digits.h"
#include "text/latin1_text.h"
#include "platform/convert.h"
#include "tables/spreadsheet_damage.h"
#include "tables/value_parser.h"
#include "tables/workbook_cells.h"

namespace kestrin {

namespace {

// "; at N words per row ..." when another row length cuts the split into
// exactly the table's rows, else nothing.
std::string RowCountHintAfter(const SplitInfo& split, uint64_t size, uint64_t rows, int32_t row_length) {
  const std::string hint = RowCountHint(split, size, rows, row_length);
  return hint.empty() ? hint : "; " + hint;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The same text, as the export wrote it or as its raw bytes.
bool SameText(std::string_view cell, std::string_view value) {
  return cell == value || cell == Latin1AsUtf8(value);
}

// The row number as the export writes it: upper-case hexadecimal digits,
// at least four (printf's "%04llX").
std::string_view RowText(uint64_t r, char (&text)[16]) {
  // A 64-bit number has at most 16 hexadecimal digits, which text just holds; no terminator is
  // counted in. The view returned points into the caller's buffer. Row 26 gives "001A".
  const size_t count = std::max(HexCount(r), size_t{4});
  PutHex(r, count, text + count);
  return std::string_view(text, count);
}

}  // namespace

TableImport::TableImport(const SplitInfo& split, int32_t row_length, ByteReader old_data, const LineList* strings,
                         std::vector<TableProblem>* problems)
    : split_(split),
      fields_(TableFields(split)),
      row_length_(row_length),
      row_bytes_(SplitRows(old_data.size(), row_length, 0).row_bytes),
      rows_(SplitRows(old_data.size(), row_length, 0).count),
      old_(old_data),
      strings_(strings),
      problems_(problems) {
  // parsers_[f] belongs to fields_[f]. Columns keeps pointers into parsers_, so the vector must
  // not grow after this.
  parsers_.reserve(fields_.size());
  for (const Field* field : fields_) parsers_.emplace_back(*field);
}

// Returns true when this call added no problem; those already in the list don't count. A column
// whose name is empty, unknown or repeated keeps a null field, and Row passes over its cells.
bool TableImport::Columns(const std::vector<std::string_view>& names, uint64_t line) {
  header_line_ = line;
  columns_.assign(names.size(), Column());
  std::vector<bool> seen(fields_.size(), false);
  const size_t problems_before = problems_->size();
  for (size_t c = 0; c < names.size(); ++c) {
    const std::string_view name = Stripped(names[c]);
    size_t f = 0;
    while (f < fields_.size() && name != fields_[f]->name) ++f;
    if (name.empty()) {
      problems_->push_back(ProblemWithoutValue(
          line, "",
          "column " + std::to_string(c + 1) +
              " of the header has no name: give it its field's name, or delete the column"));
    } else if (f == fields_.size()) {
      const std::string table = TableName(split_);
      problems_->push_back(ProblemWithoutValue(
          line, std::string(name),
          name.find(';') != std::string_view::npos
              ? "unknown column: the values seem to be separated by ';'; save the file with ',' between values"
              : "unknown column: table " + table + " has no field of that name"));
    } else if (seen[f]) {
      problems_->push_back(ProblemWithoutValue(line, std::string(name), "repeated column"));
    } else {
      seen[f] = true;
      columns_[c].field = fields_[f];
      columns_[c].parser = &parsers_[f];
      columns_[c].derived = IsDerived(*fields_[f]);
    }
  }
  // Names are looked up in the string list, and an edited one goes into it.
  std::string name_columns;
  for (const Column& column : columns_) {
    if (column.field != nullptr && column.field->shown == Shown::kName) {
      name_columns += (name_columns.empty() ? "" : ", ") + std::string(column.field->name);
    }
  }
  if (strings_ == nullptr && !name_columns.empty()) {
    problems_->push_back(ProblemWithoutValue(
        line, "",
        "name columns (" + name_columns +
            ") need the string list the table was exported with: give --strings LIST, which takes edited names "
            "too (or leave the name columns out)"));
  }
  for (size_t f = 0; f < fields_.size(); ++f) {
    // A stored field left out would have no value to import, while a derived one is worked out
    // from the row.
    if (!seen[f] && !IsDerived(*fields_[f])) {
      problems_->push_back(
          ProblemWithoutValue(line, fields_[f]->name, "column missing: only derived columns may be left out"));
    }
  }
  // Whole lines can be compared with the export's only if the columns are the same fields in the
  // same order and names can be written, which needs the string list.
  bool as_exported = strings_ != nullptr && columns_.size() == fields_.size();
  for (size_t c = 0; as_exported && c < columns_.size(); ++c) as_exported = columns_[c].field == fields_[c];
  if (as_exported) {
    exported_writer_ = MakeTableWriter(TableFormat::kCsv, fields_);
    exported_block_ = std::make_unique<BlockWriter>(&exported_);
  }
  return problems_->size() == problems_before;
}

// A quick way past unchanged rows: writes the old row as the export would and compares it with the
// line. On a match the row is counted and no cell is parsed. On a mismatch seen_ stays put, so
// that Row can take the same line as the same row.
bool TableImport::RowAsExported(std::string_view line) {
  if (!exported_writer_ || seen_ >= rows_) return false;
  RowView view;
  view.row = old_.From(static_cast<size_t>(seen_ * row_bytes_));
  view.number = seen_;
  view.strings = strings_;
  exported_.clear();
  exported_writer_->WriteRow(view, exported_block_.get());
  exported_block_->Finish();
  if (line != exported_) return false;
  ++seen_;
  return true;
}

// A field must end inside its row and inside the data, which may stop before the last row is full.
// With rows of 6 bytes, a two-byte field at offset 6 ends at 8 and is refused: its bytes would
// belong to the next row.
bool TableImport::Writable(const Field& field, uint64_t row_start) const {
  const uint64_t end = static_cast<uint64_t>(field.offset) + static_cast<uint64_t>(WidthBytes(field.width));
  return end <= row_bytes_ && row_start + end <= old_.size();
}

// Stores the low bytes of value, lowest first: -2 in two bytes becomes FE FF. Writable must have
// said yes to the field and row before, since nothing is checked here.
void TableImport::Write(const Field& field, uint64_t row_start, int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  // The copy is made at the first change: a table without changes gives
  // the old bytes back as they are.
  if (data_.empty()) data_.assign(old_.data(), old_.data() + old_.size());
  uint8_t* at = data_.data() + row_start + static_cast<uint64_t>(field.offset);
  for (int i = 0; i < WidthBytes(field.width); ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Reads the cell of a stored field and writes it if it differs from the old value; true only when
// bytes were written. Values are compared, not texts, so another spelling of the same value is no
// change.
bool TableImport::Stored(Column& column, std::string_view cell, uint64_t line, uint64_t row_start) {
  const Field& field = *column.field;
  const std::string_view text = Stripped(cell);
  RowView old_view;
  old_view.row = old_.From(static_cast<size_t>(row_start));
  const int64_t old_value = StoredValue(field, old_view);
  int64_t value = 0;
  // Parse runs only where Quick gives up. Its message is dropped here, because a cell that fails
  // is read again below with the old text at hand.
  const bool read = column.parser->Quick(text, &value) || column.parser->Parse(text, &value).ok();
  if (!read || value != old_value) {
    // A changed value: read again knowing the exported text, so that a code
    // a spreadsheet turned into a number is never taken as other digits.
    old_text_.clear();
    AppendValueText(field, old_view, &old_text_);
    // A code that a spreadsheet turned into a number ("0E00" into 0, "9E01"
    // into 90 or 9.00E+01) and saved so: exactly the number of the code the
    // row holds, so the code is unchanged.
    double number = 0, code_number = 0;
    if (ValueFormOf(field) == ValueForm::kHexDigits && SpreadsheetNumberText(text, &number) &&
        SpreadsheetNumberOfCode(old_text_, &code_number) && number == code_number) {
      // Only counted, for codes_from_numbers to report: the row's bytes already hold the code.
      ++column.codes_from_numbers;
      return false;
    }
    Status status = column.parser->Parse(text, old_text_, &value);
    if (!status.ok()) {
      problems_->push_back(Problem(line, field.name, std::string(text), status.message()));
      return false;
    }
    if (value != old_value) {
      // Changes of the column that look like what a spreadsheet does to
      // numbers; judged at the end, over the whole column.
      if (column.changed == 0) {
        // The first change serves as the example, and its line as the place, in a problem from
        // ColumnChecks.
        column.first_line = line;
        column.first_value = std::string(text);
        column.first_old = old_text_;
      }
      ++column.changed;
      if (PointReadAsThousandsSeparator(old_text_, text)) ++column.thousands;
      if (DecimalsCut(old_text_, text)) ++column.cut;
    }
  }
  if (value == old_value) return false;
  // Tested only for a changed value, so a field outside the row or the split is no problem while
  // its cell stays as it was.
  if (!Writable(field, row_start)) {
    const int holding = RowLengthHolding(field);
    problems_->push_back(Problem(
        line, field.name, std::string(text),
        static_cast<uint64_t>(holding) > static_cast<uint64_t>(row_length_)
            ? "can't be written: the field lies beyond the row's " + std::to_string(row_length_) +
                  " words (the row length of split " + std::to_string(split_.number) + " would have to be " +
                  std::to_string(holding) + ")"
            : "can't be written: the field lies beyond the end of the split"));
    return false;
  }
  Write(field, row_start, value);
  ++changed_;
  return true;
}

// The trimmed text of the string that the row's index names, kept by index so that rows with the
// same index share the work. An index outside the kept range is looked up afresh.
std::string_view TableImport::TrimmedName(const Field& field, const RowView& view) {
  // Name indexes are words: at most 65536 names are kept.
  const size_t room = strings_->count() < 0x10000 ? strings_->count() : 0x10000;
  const int64_t index = StoredValue(field, view);
  if (index < 0 || static_cast<uint64_t>(index) >= room) return Trim(NameOf(field, view));
  if (names_.empty()) {
    names_.resize(room);
    named_.assign(room, 0);
  }
  const size_t i = static_cast<size_t>(index);
  // named_ marks what is filled in, since an empty text can be a real result.
  if (!named_[i]) {
    names_[i] = Trim(NameOf(field, view));
    named_[i] = 1;
  }
  return names_[i];
}

// Checks a cell whose value follows from the row's place or its stored fields; no row bytes are
// written. Apart from the row number, a cell passes if it shows what the old bytes give or, in a
// changed row, what the new ones give, so a user may leave it or bring it up to date.
void TableImport::Derived(Column& column, std::string_view cell, uint64_t line, uint64_t r,
                          uint64_t row_start, bool row_changed) {
  const Field& field = *column.field;
  const std::string_view text = Stripped(cell);
  RowView old_view, new_view;
  old_view.row = old_.From(static_cast<size_t>(row_start));
  old_view.number = r;
  old_view.strings = strings_;
  new_view = old_view;
  new_view.row = data().From(static_cast<size_t>(row_start));

  if (field.shown == Shown::kRowNumber) {
    char digits[16];
    const std::string_view expected = RowText(r, digits);
    if (text == expected) return;  // as exported
    double number = 0, code_number = 0;
    // Row 0x01E5 is exported as "01E5", which a spreadsheet can read as 1 times 10 to the 5th and
    // save as 100000 or 1.00E+05. That takes an E among the digits, so other row numbers go on to
    // the parser.
    if (SpreadsheetNumberText(text, &number) && SpreadsheetNumberOfCode(expected, &code_number) &&
        number == code_number && expected.find('E') != std::string_view::npos) {
      ++column.codes_from_numbers;  // the row's number, made a number by a spreadsheet
      return;
    }
    int64_t value = 0;
    Status status = column.parser->Parse(text, expected, &value);
    if (!status.ok()) {
      problems_->push_back(Problem(line, field.name, std::string(text), status.message()));
    } else if (static_cast<uint64_t>(value) != r) {
      problems_->push_back(Problem(line, field.name, std::string(text),
                                   "not the row of this line (" + std::string(expected) +
                                       "): rows can't be moved, added or removed; sort the table by row"));
    }
    return;
  }

  // The new bytes are only looked at when the row changed: otherwise they
  // show what the old ones do.
  bool same = false;
  if (field.shown == Shown::kName) {
    if (strings_ == nullptr) return;  // the header was refused
    const int64_t old_index = StoredValue(field, old_view);
    const int64_t new_index = row_changed ? StoredValue(field, new_view) : old_index;
    const bool old_name = SameText(text, TrimmedName(field, old_view));
    if (old_index != new_index) {
      // The row shows another string now: the cell may show either text.
      if (old_name || SameText(text, TrimmedName(field, new_view))) return;
    } else {
      // The string's text, or a new one for it.
      if (old_name) return;
      // With the index unchanged, a differing name is a new text for the string itself, kept with
      // its row and line. The text is copied because cell is only a view.
      NameCell name;
      name.row = r;
      name.line = line;
      name.field = &field;
      name.string = static_cast<uint64_t>(old_index);
      name.text = std::string(text);
      name_cells_.push_back(std::move(name));
      return;
    }
  } else if (field.shown == Shown::kDisplacement) {
    old_text_.clear();
    AppendValueText(field, old_view, &old_text_);
    same = text == old_text_;
    if (!same && row_changed) {
      new_text_.clear();
      AppendValueText(field, new_view, &new_text_);
      same = text == new_text_;
    }
  } else {
    int64_t value = 0;
    if (!column.parser->Quick(text, &value)) {
      Status status = column.parser->Parse(text, &value);
      if (!status.ok()) {
        problems_->push_back(Problem(line, field.name, std::string(text), status.message()));
        return;
      }
    }
    same = value == ShownInteger(field, old_view) || (row_changed && value == ShownInteger(field, new_view));
  }
  if (same) return;

  // Past this point the cell fits neither state of the row. What the message advises depends on
  // whether the field it follows from was changed too.
  const Field* source = SourceOf(field, fields_);
  const bool source_changed = source != nullptr && StoredValue(*source, old_view) != StoredValue(*source, new_view);
  const std::string source_name = source != nullptr ? source->name : "its stored field";
  if (source_changed) {
    problems_->push_back(Problem(line, field.name, std::string(text),
                                 "doesn't match the new " + source_name + ", which shows as '" +
                                     ValueText(field, new_view) + "'" +
                                     (field.shown == Shown::kName ? "; to give a string a new text, leave " +
                                                                        source_name + " as it was"
                                                                  : std::string())));
  } else {
    problems_->push_back(Problem(line, field.name, std::string(text),
                                 "changed while " + source_name +
                                     " was not: derived values are not imported; change " + source_name));
  }
}

// Reads one table line as row seen_. present, if given, tells which values the row holds; without
// it the number of values must equal the header's.
void TableImport::Row(uint64_t line, const std::vector<std::string_view>& values,
                      const std::vector<uint8_t>* present) {
  // Counted before the checks, so a refused line still takes its place and later lines keep their
  // row numbers.
  const uint64_t r = seen_++;
  if (r >= rows_) {
    if (r == rows_) first_extra_line_ = line;
    return;
  }
  if (present == nullptr && values.size() != columns_.size()) {
    const bool fewer = values.size() < columns_.size();
    // With too few values this is the first column left without one; with too many, no column is
    // named. The line is dropped whole, since after a stray comma the values would stand under
    // wrong columns.
    const size_t at = fewer ? values.size() : columns_.size();
    const Field* field = at < columns_.size() ? columns_[at].field : nullptr;
    problems_->push_back(ProblemWithoutValue(
        line, field != nullptr ? field->name : "",
        "the line has " + std::to_string(values.size()) + " values, the header " + std::to_string(columns_.size()) +
            (fewer ? "" : ": a comma too many, a value with a comma that lacks its quotes, or a decimal comma "
                            "(save the file with '.' as the decimal separator)")));
    return;
  }
  const uint64_t row_start = r * row_bytes_;
  const size_t count = values.size() < columns_.size() ? values.size() : columns_.size();
  // Stored values first: the derived ones are compared with the new bytes.
  bool row_changed = false;
  for (size_t c = 0; c < count; ++c) {
    Column& column = columns_[c];
    if (column.field == nullptr || column.derived) continue;
    if (present != nullptr && (c >= present->size() || !(*present)[c])) {
      problems_->push_back(ProblemWithoutValue(line, column.field->name, "missing in this row"));
      continue;
    }
    if (Stored(column, values[c], line, row_start)) row_changed = true;
  }
  for (size_t c = 0; c < count; ++c) {
    Column& column = columns_[c];
    if (column.field == nullptr || !column.derived) continue;
    if (present != nullptr && (c >= present->size() || !(*present)[c])) continue;
    Derived(column, values[c], line, r, row_start, row_changed);
  }
}

// Looks for damage that runs through a whole column: it is reported only if all the column's
// changed values show the same pattern. If 5 values changed and 4 of them had the point read as a
// thousands separator, nothing is said.
void TableImport::ColumnChecks() {
  for (const Column& column : columns_) {
    if (column.field == nullptr || column.changed == 0 || accept_suspect_columns_) continue;
    const std::string count = std::to_string(column.changed);
    const std::string values = column.changed == 1 ? "the changed value is" : "all " + count + " changed values are";
    const std::string example = " ('" + column.first_old + "' became '" + column.first_value + "')";
    if (column.thousands == column.changed) {
      problems_->push_back(Problem(
          column.first_line, column.field->name, column.first_value,
          values + " the old ones with the decimal point read as a thousands separator" + example +
              ": a spreadsheet with a decimal comma probably opened the file; open it with '.' as the decimal "
              "separator (or import the workbook), or give --accept-suspect-columns if you meant these values"));
    } else if (column.changed >= 2 && column.cut == column.changed) {
      // At least two changes are asked for here, as a single rounded value, such as 3.55 made 3.6,
      // can well be an ordinary edit.
      problems_->push_back(Problem(
          column.first_line, column.field->name, column.first_value,
          values + " the old ones with decimals cut" + example +
              ": a number format with fewer decimal places probably saved them; give the column the field's "
              "decimals before saving, or give --accept-suspect-columns if you meant these values"));
    }
  }
}

std::vector<std::pair<std::string, uint64_t>> TableImport::codes_from_numbers() const {
  std::vector<std::pair<std::string, uint64_t>> counts;
  for (const Column& column : columns_) {
    if (column.codes_from_numbers > 0) counts.emplace_back(column.field->name, column.codes_from_numbers);
  }
  return counts;
}

std::vector<const Field*> TableImport::name_columns() const {
  std::vector<const Field*> fields;
  for (const Column& column : columns_) {
    if (column.field != nullptr && column.field->shown == Shown::kName) fields.push_back(column.field);
  }
  return fields;
}

// Reads the old bytes even when changes were written since; a row past the end gives an empty
// text.
std::string TableImport::OldValueText(const Field& field, uint64_t r) const {
  if (r >= rows_) return std::string();
  const size_t start = static_cast<size_t>(r * row_bytes_);
  RowView view;
  view.row = ByteReader(old_.data() + start, old_.size() - start);
  view.number = r;
  view.strings = strings_;
  return ValueText(field, view);
}

// Counts a line without reading it, so that the rows after it keep their numbers. The count before
// the step equals rows_ just once, at the first row too many.
void TableImport::Skip(uint64_t line) {
  if (seen_++ == rows_) first_extra_line_ = line;
}

void TableImport::End(uint64_t line) {
  // Comes before the return below, so that the columns are judged in a table with the right number
  // of rows too.
  ColumnChecks();
  if (seen_ == rows_) return;
  const std::string words = std::to_string(row_length_);
  const std::string split_name = PieceFileName(split_.number);
  // Extra rows are reported at the first of them, missing ones at the line given, but not above
  // the header.
  problems_->push_back(ProblemWithoutValue(
      seen_ > rows_ ? first_extra_line_ : (line > header_line_ ? line : header_line_), "",
      "the table has " + std::to_string(seen_) + " rows, the split " + split_name + " " + std::to_string(rows_) +
          " rows of " + words + " words: rows can't be added or removed (or the row length in the settings differs "
          "from the export's)" + RowCountHintAfter(split_, old_.size(), seen_, row_length_)));
}

}  // namespace kestrin
