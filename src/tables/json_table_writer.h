// A table as one JSON document, written row by row so that a large split
// needs no document in memory:
//
//   {
//     "split": 19,
//     "table": "susp",
//     "row_length": 38,
//     "fields": [
//       {"name":"row","offset":-1,"width":"none","shown":"rownumber","derived":true},
//       {"name":"fSR.1","offset":31,"width":"byte","shown":"scaled","derived":false,"scale":0.1,"bias":0,"decimals":1},
//       ...
//     ],
//     "rows": [
//       {"row":"0000","word0":"1300",...,"fSR.1":3.8,...},
//       ...
//     ]
//   }
//
// A field entry carries "scale", "bias" and "decimals" for scaled fields,
// "factor" for decimal fields shown as a multiple of the stored value,
// "base_offset" for values relative to another byte, and "source" (the
// stored field read) for derived ones. A row value is a JSON number when
// IsNumericValue says so, else a string with the value text (hexadecimal
// digits, names as UTF-8 from Latin-1). CR LF ends every line.
#ifndef KESTRIN_TABLES_JSON_TABLE_WRITER_H
#define KESTRIN_TABLES_JSON_TABLE_WRITER_H

#include <string>
#include <string_view>
#include <vector>

#include "text/column_text.h"
#include "text/text_steps.h"
#include "tables/name_texts.h"
#include "tables/table_writer.h"

namespace kestrin {

class JsonTableWriter : public TableWriter {
 public:
  // names: the cells of the rows' string list made ahead (may be null).
  explicit JsonTableWriter(std::vector<const Field*> fields, const NameTexts* names = nullptr);

  void AppendHead(const SplitInfo& split, int32_t row_length, std::string* out) override;
  void WriteRow(const RowView& view, BlockWriter* out) override;
  void AppendTail(std::string* out) override;
  // Rows after the first are set apart from the one before by a comma.
  void ContinueAfter(uint64_t rows) override { any_row_ = rows > 0; }

 private:
  // How a field's value is written.
  enum class Kind : uint8_t {
    kNumber,  // the value text as it is
    kPlain,   // the value text in quotes (digits and letters only)
    kString,  // the value text escaped as a JSON string
  };

  // The row in pieces: runs of numbers and plain texts, each led by its
  // key (and quote), written straight into the block as steps
  // [first, last); and single values of other kinds after their key.
  struct Piece : StepPiece {
    Kind kind = Kind::kString;
    std::string key;  // unbounded: its key
  };

  std::vector<const Field*> fields_;
  TextSteps steps_;
  std::vector<Piece> pieces_;
  RowNames names_;
  std::string text_;               // a string value before it is escaped
  std::string json_;               // the same as a JSON string
  bool any_row_ = false;
};

// True when text is a JSON string's content as it stands: ASCII from
// blank on, without a quote or a backslash.
bool IsPlainJsonText(std::string_view text);

// Appends text as a JSON string: quoted, escaped, UTF-8 from Latin-1.
void AppendJsonString(std::string_view text, std::string* out);

// Appends a trimmed name as its value: the JSON string of it.
void AppendJsonName(std::string_view name, std::string* out);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_JSON_TABLE_WRITER_H
