// The comparison as one JSON document for scripts. The document is written
// as the comparison goes, one row object per line, so that its size costs
// no memory:
//
//   {
//     "old": "a/gtmode_data.dat",
//     "new": "b/split",
//     "pieces": [
//       {"piece": 19, "table": "susp", "presence": "both", "old_length": 720, "new_length": 720,
//        "bytes_differing": 3, "first_difference": 306, "row_length": 38, "rows": [
//         {"row": "0003", "status": "changed", "code": "0113 0004",
//          "changes": [{"field": "fSR.1", "old": 1.5, "new": 1.7}, {"word": 12, "old": "3412", "new": "3512"}]},
//         {"row": "0009", "status": "only_in_new", "code": "0113 0009", "values": {"word0": "0113", ...}}
//       ], "rows_changed": 1, "rows_only_in_old": 0, "rows_only_in_new": 1, "fields_changed": 1, "words_changed": 1},
//       {"piece": 3, "presence": "only_in_old", "old_length": 320, "new_length": 0}
//     ],
//     "summary": {"pieces_compared": 31, ..., "differences": true}
//   }
//
// Field values are JSON numbers where ValueFormOf says they are, else strings
// holding the value text (bytes 80 to FF of names read as Latin-1). Row
// numbers are strings of hexadecimal digits, as the text files show them.
// Dump words are strings of their digits; a word one version lacks is null.
#ifndef KESTRIN_DIFF_JSON_REPORT_H
#define KESTRIN_DIFF_JSON_REPORT_H

#include <string>

#include "diff/diff_report.h"
#include "platform/output_file.h"

namespace kestrin {

class JsonReport : public DiffReport {
 public:
  JsonReport(OutputFile* out, std::string out_name) : out_(out), out_name_(std::move(out_name)) {}

  Status Begin(const std::string& old_path, const std::string& new_path) override;
  Status BeginPiece(const PieceDiff& piece) override;
  Status Row(const PieceDiff& piece, const RowDiff& row) override;
  Status EndPiece(const PieceDiff& piece, const DiffCounts& counts) override;
  Status String(const StringDiff& string) override;
  Status Finish(const DiffSummary& summary) override;

 private:
  Status Put(const std::string& text);

  OutputFile* out_;
  std::string out_name_;
  bool first_piece_ = true;
  bool first_row_ = true;
  bool first_string_ = true;
};

// Bytes read as Latin-1, written as UTF-8: 80 to FF become two bytes.
std::string Latin1ToUtf8(const std::string& text);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_JSON_REPORT_H
