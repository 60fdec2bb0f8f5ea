// A table as CSV (RFC 4180): a header line of the field names, then one line
// per row with each field's value text. CR LF ends every line. A value is
// quoted only when it holds a comma, a quote, CR or LF (quotes doubled
// inside); only names and displacement texts can, the other values are
// digits, signs and points. Text of the string list is written as UTF-8.
#ifndef KESTRIN_TABLES_CSV_TABLE_WRITER_H
#define KESTRIN_TABLES_CSV_TABLE_WRITER_H

#include <string>
#include <string_view>
#include <vector>

#include "text/column_text.h"
#include "text/text_steps.h"
#include "tables/name_texts.h"
#include "tables/table_writer.h"

namespace kestrin {

class CsvTableWriter : public TableWriter {
 public:
  // names: the cells of the rows' string list made ahead (may be null).
  explicit CsvTableWriter(std::vector<const Field*> fields, const NameTexts* names = nullptr);

  void AppendHead(const SplitInfo& split, int32_t row_length, std::string* out) override;
  void WriteRow(const RowView& view, BlockWriter* out) override;
  void AppendTail(std::string*) override {}

 private:
  std::vector<const Field*> fields_;
  // The row in pieces: runs of values with a bound, each led by its comma,
  // written straight into the block as steps [first, last); and single
  // values without one (names, displacements), which may need quoting.
  struct Piece : StepPiece {
    bool comma = false;  // unbounded: a comma before it
  };
  TextSteps steps_;
  std::vector<Piece> pieces_;
  RowNames names_;
  std::string text_;  // a text value before it is quoted and converted
  std::string csv_;   // the same as a CSV value
};

// True when text is a CSV value as it stands: ASCII without a comma, a
// quote, CR or LF.
bool IsPlainCsvText(std::string_view text);

// Appends text as one CSV value: UTF-8 from Latin-1, quoted when it must be.
void AppendCsvText(std::string_view text, std::string* out);

// Appends a trimmed name as its cell (AppendCsvText where it isn't plain).
void AppendCsvName(std::string_view name, std::string* out);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_CSV_TABLE_WRITER_H
