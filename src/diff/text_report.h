// The comparison as text for a person, readable in an 80-column terminal:
// one block per piece that differs or is present in one version only, one
// line per changed value with old and new value in aligned columns, and the
// totals at the end. Identical pieces are counted, not listed.
//
//   piece 19 susp: 3 bytes differ, first at byte 306
//     row 0003  code 0113 0004
//       fSR.1       1.5 -> 1.7
//       w12        3412 -> 3512
//     row 0009  code 0113 0009  only in new
//   piece 30: 1 byte differs, first at byte 128
//     row 000A
//       w4         7F -> 80
//   piece 03: only in old, 320 bytes
//
//   pieces: 31 compared, 29 identical, 2 differ; 1 only in old, 0 only in new
//   rows: 2 changed (1 field, 2 words); 0 only in old, 1 only in new
//
// With colours, as a terminal shows them: piece lines bold, row lines cyan,
// old values and rows of the old version only red, new ones green.
#ifndef KESTRIN_DIFF_TEXT_REPORT_H
#define KESTRIN_DIFF_TEXT_REPORT_H

#include <string>

#include "diff/diff_report.h"
#include "platform/output_file.h"

namespace kestrin {

class TextReport : public DiffReport {
 public:
  // out_name names out in a write failure's message.
  TextReport(OutputFile* out, std::string out_name, bool colours)
      : out_(out), out_name_(std::move(out_name)), colours_(colours) {}

  Status Begin(const std::string& old_path, const std::string& new_path) override;
  Status BeginPiece(const PieceDiff& piece) override;
  Status Row(const PieceDiff& piece, const RowDiff& row) override;
  Status EndPiece(const PieceDiff& piece, const DiffCounts& counts) override;
  Status String(const StringDiff& string) override;
  Status Finish(const DiffSummary& summary) override;

 private:
  Status Put();  // writes line_ and empties it
  void Colour(const char* code);
  void Plain();

  OutputFile* out_;
  std::string out_name_;
  bool colours_;
  std::string line_;
  std::string scratch_;
  bool any_piece_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_DIFF_TEXT_REPORT_H
