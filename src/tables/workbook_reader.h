// Reading a spreadsheet workbook (.xlsx, as Excel, LibreOffice and the
// export write it): its sheets by name, and each sheet's cells row by row
// with their stored values, never their displayed text.
//
// The file is a ZIP archive of XML parts, read through minizip (over the
// input layer, so any file the program can open is read the same way) and
// expat. A hostile file is refused with a message, never followed:
//   - each part may inflate to 2 GiB, all parts read together to 8 GiB
//     (generous for sheets of hundreds of thousands of rows; see
//     WorkbookLimits); what a part inflates to is parsed as it comes, never
//     held whole;
//   - the shared strings may hold 256 MiB in all;
//   - no document type declarations (so no entities to expand or fetch),
//     and expat's protection against amplification stays on;
//   - cell references beyond a sheet's grid (16 384 columns, 1 048 576 rows)
//     are refused.
#ifndef KESTRIN_TABLES_WORKBOOK_READER_H
#define KESTRIN_TABLES_WORKBOOK_READER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace kestrin {

struct WorkbookCell {
  enum class Type : uint8_t {
    kNumber,               // text: the stored number ("5.500000000000001")
    kText,                 // text: the UTF-8 text (shared, inline, rich text or a formula's text)
    kBoolean,              // text: "TRUE" or "FALSE"
    kError,                // text: the error ("#REF!")
    kFormulaWithoutValue,  // a formula whose result was never saved
  };
  uint32_t column = 0;  // 0 for A
  Type type = Type::kText;
  bool date = false;      // a number shown as a date or time by its cell's format
  bool formula = false;   // the value is a formula's saved result
  std::string text;
};

// "A" for 0, "Z" for 25, "AA" for 26, ...
std::string ColumnName(uint32_t column);

// How much a workbook may make the reader inflate and hold.
struct WorkbookLimits {
  uint64_t part_bytes = uint64_t{2} << 30;             // one part, inflated: 2 GiB
  uint64_t total_bytes = uint64_t{8} << 30;            // all parts read, inflated: 8 GiB
  uint64_t shared_string_bytes = uint64_t{256} << 20;  // the shared strings, and one cell: 256 MiB
};

class WorkbookReader {
 public:
  static constexpr uint32_t kMaxColumns = 16384;
  static constexpr uint32_t kMaxRows = 1048576;

  explicit WorkbookReader(WorkbookLimits limits = WorkbookLimits());
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  // Opens the workbook and reads its list of sheets, shared strings and
  // styles. Fails with "PATH - File Open Error" (or the input layer's read
  // messages), or "PATH: not a workbook: WHY" / "PATH: a damaged workbook:
  // WHY".
  Status Open(const std::string& path);

  // The sheets' names, in the workbook's order.
  const std::vector<std::string>& sheets() const;

  // Reads sheet i, handing each row that holds a cell with a value to
  // on_row: its number (1 for the first) and its cells in column order.
  // Cells without a value (formatting only) are left out. on_row returns
  // false to stop reading. Fails as Open does.
  using RowHandler = std::function<bool(uint32_t row, const std::vector<WorkbookCell>& cells)>;
  Status ReadSheet(size_t i, const RowHandler& on_row);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_WORKBOOK_READER_H
