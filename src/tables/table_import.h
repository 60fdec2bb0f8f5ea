// One table's rows checked against its split and applied to a copy of it.
//
// The reader of the table file hands over the column names, then the rows
// one by one, then the end. Each row's stored values are parsed and written
// into the copy at their fields' places (the copy is made at the first
// change); its derived values are compared with what the old and the new
// bytes show. Every problem goes to the table's problem list; the new bytes
// are only usable when there is none.
#ifndef KESTRIN_TABLES_TABLE_IMPORT_H
#define KESTRIN_TABLES_TABLE_IMPORT_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fields/field.h"
#include "fields/field_kind.h"
#include "fields/split_table.h"
#include "platform/byte_reader.h"
#include "platform/line_list.h"
#include "tables/table_problem.h"
#include "tables/table_writer.h"
#include "tables/value_parser.h"

namespace kestrin {

// An edited name cell: the string its row shows (the index its stored
// field holds, unchanged) and the cell's text, a new text for that string.
struct NameCell {
  uint64_t row = 0;
  uint64_t line = 0;  // where the row begins in the file
  const Field* field = nullptr;
  uint64_t string = 0;
  std::string text;  // the cell as it stands, without blanks around it
};

class TableImport {
 public:
  // old_data: the split as it is; row_length in words. strings may be null:
  // a table with name columns is then refused.
  TableImport(const SplitInfo& split, int32_t row_length, ByteReader old_data, const LineList* strings,
              std::vector<TableProblem>* problems);

  // The header: matches each column to its field. Unknown, repeated and
  // missing stored columns are problems; false when there is one (the
  // rows can't be read then).
  bool Columns(const std::vector<std::string_view>& names, uint64_t line);

  // One row: values[i] is the text of column i; present[i] says whether the
  // row has it (null: every column, the CSV case; a CSV line with a
  // different number of values is a problem of its own).
  void Row(uint64_t line, const std::vector<std::string_view>& values, const std::vector<uint8_t>* present);

  // True when line (a CSV line with its CR LF) is exactly what export
  // writes for the next row, under a header that is exactly export's: such
  // a row changes nothing and has no problem, so it's counted without being
  // read. False otherwise; the row is then read by Row().
  bool RowAsExported(std::string_view line);

  // A row that can't be read: it only keeps the rows after it in place.
  void Skip(uint64_t line);

  // After the last row; line is the file's last line.
  void End(uint64_t line);

  // The index of the row the next Row() or Skip() stands for.
  uint64_t next_row() const { return seen_; }
  // The field of header column c (null: unknown, repeated, or past the
  // header).
  const Field* ColumnField(size_t c) const { return c < columns_.size() ? columns_[c].field : nullptr; }
  // The value text field shows in row r of the split as it is now (empty
  // past its rows): what a cell of that row held when it was exported.
  std::string OldValueText(const Field& field, uint64_t r) const;

  // The split's new bytes.
  ByteReader data() const { return data_.empty() ? old_ : ByteReader(data_.data(), data_.size()); }
  uint64_t rows() const { return rows_; }
  uint64_t changed() const { return changed_; }
  // The name cells that show another text than their string's, in the
  // order of the rows: each a new text for the string its row shows (a
  // row whose index changed must show the old or the new string's text).
  // Whether a new text can be taken is for the caller to judge, across
  // every table of the run.
  const std::vector<NameCell>& name_cells() const { return name_cells_; }
  // Columns in which codes that a spreadsheet had turned into numbers were
  // taken as the codes they were: the column's name and how many.
  std::vector<std::pair<std::string, uint64_t>> codes_from_numbers() const;
  // Takes changed values that look like a spreadsheet's doing (the decimal
  // point read as a thousands separator, decimals cut) as they are.
  void set_accept_suspect_columns(bool accept) { accept_suspect_columns_ = accept; }
  bool accept_suspect_columns() const { return accept_suspect_columns_; }
  // The name fields the table's columns hold.
  std::vector<const Field*> name_columns() const;

 private:
  // What a column's values are read as, worked out once from the header.
  struct Column {
    const Field* field = nullptr;  // null: an unknown or repeated column
    const ValueParser* parser = nullptr;
    bool derived = false;
    // Codes a spreadsheet had turned into numbers, taken as they were.
    uint64_t codes_from_numbers = 0;
    // The changed values, and how many of them look like what a
    // spreadsheet does to numbers; the first one as an example.
    uint64_t changed = 0;
    uint64_t thousands = 0;
    uint64_t cut = 0;
    uint64_t first_line = 0;
    std::string first_value, first_old;
  };

  // Stored: true when the row's bytes changed.
  bool Stored(Column& column, std::string_view text, uint64_t line, uint64_t row_start);
  // At the end: a column whose changed values all look like a
  // spreadsheet's doing is refused.
  void ColumnChecks();
  // row_changed: whether any stored value of the row changed (when none did,
  // its new bytes show what its old ones do).
  void Derived(Column& column, std::string_view text, uint64_t line, uint64_t r, uint64_t row_start,
               bool row_changed);
  // Trim(NameOf(field, view)), each name looked up once.
  std::string_view TrimmedName(const Field& field, const RowView& view);
  bool Writable(const Field& field, uint64_t row_start) const;
  void Write(const Field& field, uint64_t row_start, int64_t value);

  const SplitInfo& split_;
  std::vector<const Field*> fields_;
  std::vector<ValueParser> parsers_;  // of each field
  int32_t row_length_;
  uint64_t row_bytes_;
  uint64_t rows_;
  ByteReader old_;
  std::vector<uint8_t> data_;  // the copy of old_ with the changes; empty while there is none
  const LineList* strings_;
  std::vector<TableProblem>* problems_;

  std::vector<Column> columns_;
  uint64_t header_line_ = 0;
  uint64_t seen_ = 0;                  // rows handed over
  uint64_t first_extra_line_ = 0;
  uint64_t changed_ = 0;
  std::vector<NameCell> name_cells_;
  bool accept_suspect_columns_ = false;
  std::vector<std::string_view> names_;  // trimmed names of the string list, once looked up
  std::vector<uint8_t> named_;           // whether names_[i] was looked up
  // The export's writer, while the header is export's own and names can be
  // written (a string list is given); its text of the next row.
  std::unique_ptr<TableWriter> exported_writer_;
  std::string exported_;
  std::unique_ptr<BlockWriter> exported_block_;  // writes into exported_
  std::string old_text_;  // scratch
  std::string new_text_;
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_TABLE_IMPORT_H
