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
// ValueFormOf says it is a number, else a string with the value text (hexadecimal
// digits, names as UTF-8 from Latin-1). CR LF ends every line.
#ifndef KESTRIN_TABLES_JSON_TABLE_WRITER_H
#define KESTRIN_TABLES_JSON_TABLE_WRITER_H

#include <string>
#include <vector>

#include "tables/table_writer.h"
#include "text/name_texts.h"
#include "text/row_text.h"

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
  std::vector<const Field*> fields_;
  RowText row_;
  bool any_row_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_JSON_TABLE_WRITER_H
