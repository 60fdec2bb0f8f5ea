/*
 * Turns the splits of a folder into one .xlsx file with libxlsxwriter. RunWorkbookExport takes a
 * shared lock on the splits' folder and calls Export, which opens a workbook under a temporary
 * name and walks kSplitTable in order. For each split a Writer adds a sheet: widths and header
 * first, then the rows, chunk by chunk. The row lengths and counts gathered on the way go into the
 * info sheet at the end. Library errors collect in the Writer's one Status, where the first one
 * stays, and the file takes its final name once the close has succeeded.
 */
#include "tables/workbook_export.h"

#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "extract/container.h"
#include "fields/field_kind.h"
#include "fields/split_rows.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/folder_locks.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/system_files.h"
#include "tables/workbook_reader.h"
#include "text/field_text.h"
#include "text/latin1_text.h"

namespace kestrin {

namespace {

// 2000-01-01 00:00:00 UTC: the workbook's creation time, fixed so that the
// same tables give the same bytes.
constexpr time_t kFixedCreationTime = 946684800;

// Closes the workbook when Export is left early, for example by std::bad_alloc. The result of
// workbook_close is dropped here, so the normal path releases the pointer and makes the call
// itself.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    if (workbook != nullptr) workbook_close(workbook);
  }
};

// The formats every sheet shares, made once per workbook.
struct Formats {
  // The workbook owns the formats and frees them in workbook_close, so these pointers must not be
  // used after it.
  lxw_format* header = nullptr;
  lxw_format* text = nullptr;          // stored codes: text
  lxw_format* derived_text = nullptr;  // derived names, marks, ...: text, grey
  // Numbers by their decimals (0 to kMaxDecimals), stored and derived.
  static constexpr int kMaxDecimals = 9;
  // Indexed by the number of decimals itself, 0 to 9, hence the one extra element.
  lxw_format* number[kMaxDecimals + 1] = {};
  lxw_format* derived_number[kMaxDecimals + 1] = {};
};

// Red, green and blue from the high byte down: a light grey.
constexpr lxw_color_t kDerivedFill = 0xE7E6E6;

// Call it once per workbook: each call adds a new set of formats to the file.
Formats MakeFormats(lxw_workbook* workbook) {
  Formats f;
  f.header = workbook_add_format(workbook);
  format_set_bold(f.header);
  format_set_bottom(f.header, LXW_BORDER_THIN);
  f.text = workbook_add_format(workbook);
  // "@" is the spreadsheet's text format: a code such as 0704 typed into the cell keeps its
  // leading zero.
  format_set_num_format(f.text, "@");
  f.derived_text = workbook_add_format(workbook);
  format_set_num_format(f.derived_text, "@");
  format_set_bg_color(f.derived_text, kDerivedFill);
  for (int d = 0; d <= Formats::kMaxDecimals; ++d) {
    // d = 0 gives "0" and d = 2 gives "0.00", which shows 5.5 as 5.50.
    const std::string pattern = d == 0 ? "0" : "0." + std::string(static_cast<size_t>(d), '0');
    f.number[d] = workbook_add_format(workbook);
    format_set_num_format(f.number[d], pattern.c_str());
    f.derived_number[d] = workbook_add_format(workbook);
    format_set_num_format(f.derived_number[d], pattern.c_str());
    format_set_bg_color(f.derived_number[d], kDerivedFill);
  }
  return f;
}

// How one column is written.
struct Column {
  // Not owned.
  const Field* field = nullptr;
  // Chooses between number and text cells, and decides whether Validate can apply.
  bool number = false;
  // Set on the whole column; the data cells are written without a format of their own and take
  // this one.
  lxw_format* format = nullptr;
};

// Keeps the order of fields, so an index into the result is also the sheet column.
std::vector<Column> ColumnsOf(const std::vector<const Field*>& fields, const Formats& formats) {
  std::vector<Column> columns;
  for (const Field* field : fields) {
    Column c;
    c.field = field;
    c.number = CellTypeOf(*field) == CellType::kNumber;
    const bool derived = IsDerived(*field);
    if (c.number) {
      int d = CellDecimals(*field);
      // A field with more than nine decimals is shown with nine. This keeps the index inside the
      // arrays and limits the display, not the value stored in the cell.
      if (d > Formats::kMaxDecimals) d = Formats::kMaxDecimals;
      c.format = derived ? formats.derived_number[d] : formats.number[d];
    } else {
      c.format = derived ? formats.derived_text : formats.text;
    }
    columns.push_back(c);
  }
  return columns;
}

// Fills a workbook that it neither opens nor closes. Export calls Sheet once per split and then
// Info; both write through Check and return the shared error_. The job is held by reference and
// must outlive the writer.
class Writer {
 public:
  // shown_path is the name used in messages: Export passes the path the user asked for, not the
  // temporary one the library writes to.
  Writer(const WorkbookExportJob& job, lxw_workbook* workbook, const std::string& shown_path)
      : job_(job), workbook_(workbook), path_(shown_path), formats_(MakeFormats(workbook)) {}

  // Writes one split as a sheet and hands back its row length and row count, which Info records
  // later. rows_written is set after the last row, so it means nothing when the call fails before
  // that. The caller lends split_file, which is opened anew for each split.
  Status Sheet(const SplitInfo& split, InputFile* split_file, int32_t* row_length, uint64_t* rows_written) {
    Status status = job_.row_lengths(split.number, row_length);
    if (!status.ok()) return status;
    const std::string source_path = job_.splits_folder + PieceFileName(split.number);
    const ReadResult opened = split_file->Open(source_path);
    if (opened != ReadResult::kOk) return ReadFailureStatus(opened, source_path);
    const SplitRows rows(split_file->size(), *row_length, RowReach(split));
    // The header takes one row of the sheet: 1048575 data rows still fit, one more is refused. The
    // test comes before the sheet is added and any row is read.
    if (rows.count + 1 > kSheetRowLimit) {
      return Status::Message(source_path + ": " + std::to_string(rows.count) +
                             " rows: more than a sheet holds (" + std::to_string(kSheetRowLimit - 1) +
                             " below its header); export this table as CSV or JSON");
    }

    const std::vector<const Field*> fields = TableFields(split);
    const std::vector<Column> columns = ColumnsOf(fields, formats_);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, TableName(split).c_str());
    if (sheet == nullptr) return WriteError();

    // Column widths and formats first: in constant-memory mode they must
    // come before the rows.
    for (size_t c = 0; c < columns.size(); ++c) {
      // Widths are in characters: 10 for numbers, 24 for fields whose value form is text, 8 for
      // the remaining text cells.
      const double width = columns[c].number ? 10 : (ValueFormOf(*columns[c].field) == ValueForm::kText ? 24 : 8);
      Check(worksheet_set_column(sheet, Col(c), Col(c), width, columns[c].format));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // The header is row 0, so the last data row has the index rows.count. The last column is
    // columns.size() - 1, which requires at least one field in the table.
    Check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows.count), Col(columns.size() - 1)));
    for (size_t c = 0; c < columns.size(); ++c) {
      Check(worksheet_write_string(sheet, 0, Col(c), columns[c].field->name, formats_.header));
      const std::string note = FieldDescription(*columns[c].field, fields);
      lxw_comment_options options = {};
      options.width = 360;
      options.height = 180;
      Check(worksheet_write_comment_opt(sheet, 0, Col(c), note.c_str(), &options));
      // Text and derived columns take no validation. An empty table has no range for one either:
      // it would run from row 1 to row 0.
      if (!columns[c].number || IsDerived(*columns[c].field) || rows.count == 0) continue;
      Validate(sheet, c, *columns[c].field, rows.count);
    }

    ChunkBytes bytes;
    std::string text;
    for (size_t chunk = 0; chunk < rows.chunks(); ++chunk) {
      if (!rows.ReadChunk(chunk, split_file, &bytes)) return Status::Message(source_path + kFileReadError);
      for (uint64_t r = rows.ChunkStart(chunk); r < rows.ChunkEnd(chunk); ++r) {
        RowView view;
        view.row = rows.Row(r, bytes);
        view.number = r;
        view.strings = job_.strings;
        // Row r of the split goes to sheet row r + 1, below the header. The rows must rise: in
        // constant-memory mode the library writes a row out once a later one begins and can't go
        // back to it.
        const lxw_row_t at = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
          text.clear();
          AppendValueText(*columns[c].field, view, &text);
          if (columns[c].number) {
            double value = 0;
            // from_chars takes the point as the decimal mark whatever the locale, so the text
            // "5.5" becomes the double nearest to 5.5.
            std::from_chars(text.data(), text.data() + text.size(), value);
            // With a null format the cell takes the column's format, set above.
            Check(worksheet_write_number(sheet, at, Col(c), value, nullptr));
          } else {
            // The value text is Latin-1 but the library takes UTF-8; a character above 0x7F grows
            // from one byte to two.
            const std::string utf8 = Latin1AsUtf8(text);
            Check(worksheet_write_string(sheet, at, Col(c), utf8.c_str(), nullptr));
          }
        }
      }
      // Check only records an error, so this is where a failed write ends the loop, after the
      // chunk in which it happened.
      if (!error_.ok()) return error_;
    }
    split_file->Close();
    *rows_written = rows.count;
    return error_;
  }

  // The last sheet: what the import checks.
  Status Info(const std::vector<const SplitInfo*>& splits, const std::vector<int32_t>& row_lengths,
              const std::vector<uint64_t>& rows) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, kWorkbookInfoSheet);
    if (sheet == nullptr) return WriteError();
    const char* const head[] = {"table", "split", "row_length", "rows"};
    for (lxw_col_t c = 0; c < 4; ++c) Check(worksheet_write_string(sheet, 0, c, head[c], formats_.header));
    Check(worksheet_set_column(sheet, 0, 3, 12, nullptr));
    // The three vectors run in parallel: entry i of each belongs to the same split, and its record
    // goes to row i + 1.
    for (size_t i = 0; i < splits.size(); ++i) {
      const lxw_row_t r = static_cast<lxw_row_t>(i + 1);
      Check(worksheet_write_string(sheet, r, 0, TableName(*splits[i]).c_str(), nullptr));
      Check(worksheet_write_number(sheet, r, 1, splits[i]->number, nullptr));
      Check(worksheet_write_number(sheet, r, 2, row_lengths[i], nullptr));
      Check(worksheet_write_number(sheet, r, 3, static_cast<double>(rows[i]), nullptr));
    }
    // Leaves one empty row below the records: with 3 splits they fill rows 1 to 3, row 4 stays
    // empty and the version goes to row 5, counted from 0.
    const lxw_row_t r = static_cast<lxw_row_t>(splits.size() + 2);
    Check(worksheet_write_string(sheet, r, 0, "version", formats_.header));
    Check(worksheet_write_string(sheet, r, 1, job_.version.c_str(), formats_.text));
    Check(worksheet_write_string(sheet, r + 1, 0, "note", formats_.header));
    Check(worksheet_write_string(
        sheet, r + 1, 1,
        "Written by kestrin-cli export. Import checks the splits' row lengths against these; leave this sheet as it is.",
        nullptr));
    return error_;
  }

 private:
  static lxw_col_t Col(size_t c) { return static_cast<lxw_col_t>(c); }

  Status WriteError() const { return Status::Message(path_ + kResultWriteError); }

  // Keeps the first error and ignores later ones, which may only follow from it. The calling code
  // carries on until it looks at error_ itself.
  void Check(lxw_error e) {
    if (e != LXW_NO_ERROR && error_.ok()) {
      error_ = Status::Message(path_ + kResultWriteError + ": " + lxw_strerror(e));
    }
  }

  // The field's range, and its step, as data validation of its column
  // below the header. A field of whole units takes whole numbers between
  // its bounds; one with decimals or a step of more than one unit takes a
  // formula that also checks that the value lies on a step (within a
  // rounding error, as import takes it).
  void Validate(lxw_worksheet* sheet, size_t c, const Field& field, uint64_t rows) {
    // The bounds are turned into shown units because the rule compares them with the numbers in
    // the cells, not with the stored ones.
    const ValueRange stored = StoredRange(field);
    const std::string low = ShownUnitsText(field, stored.low);
    const std::string high = ShownUnitsText(field, stored.high);
    const FieldScale scale = ScaleOf(field);
    // A whole-number rule can express neither decimals nor a step of several units, so those
    // fields need the formula.
    const bool stepped = scale.places > 0 || scale.step != 1;
    lxw_data_validation v = {};
    v.error_type = LXW_VALIDATION_ERROR_TYPE_STOP;
    std::string formula;
    if (stepped) {
      // Steps per shown unit: 10^places / step ("10" for tenths, "20" for
      // twentieths, "0.1" for a factor of 10).
      const std::string per_unit = StepsPerUnit(scale);
      // Row 2 is the first data row. The reference is relative, so the spreadsheet shifts it along
      // the range: in row 7 the rule tests the cell of row 7.
      const std::string cell = ColumnName(static_cast<uint32_t>(c)) + "2";
      const std::string steps = cell + "*" + per_unit;
      // For tenths with the bounds 0 and 20 in column C this gives
      // AND(ISNUMBER(C2),C2>=0,C2<=20,ABS(C2*10-ROUND(C2*10,0))<0.000001). The value 5.5 makes 55
      // steps and passes; 5.55 makes 55.5, half a step off, and is refused.
      formula = "AND(ISNUMBER(" + cell + ")," + cell + ">=" + low + "," + cell + "<=" + high + ",ABS(" + steps +
                "-ROUND(" + steps + ",0))<0.000001)";
      v.validate = LXW_VALIDATION_TYPE_CUSTOM_FORMULA;
      // The library takes plain char pointers; formula, title and message are locals of the whole
      // function, so they live until the call at its end.
      v.value_formula = &formula[0];
    } else {
      v.validate = LXW_VALIDATION_TYPE_INTEGER;
      v.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
      std::from_chars(low.data(), low.data() + low.size(), v.minimum_number);
      std::from_chars(high.data(), high.data() + high.size(), v.maximum_number);
    }
    std::string title = field.name;
    // A validation title may have at most 32 characters; the library refuses a longer one.
    if (title.size() > 32) title.resize(32);
    std::string message = std::string(field.name) + " takes " + (stepped ? "numbers" : "whole numbers") + " from " +
                          low + " to " + high;
    if (stepped) message += " in steps of " + ScaleStepText(field);
    message += ".";
    v.error_title = &title[0];
    v.error_message = &message[0];
    Check(worksheet_data_validation_range(sheet, 1, Col(c), static_cast<lxw_row_t>(rows), Col(c), &v));
  }

  // 10^places / step as exact decimal text.
  static std::string StepsPerUnit(const FieldScale& scale) {
    // 10^places / step = 10^(places + k) / (step * 10^k): step's factors of
    // 2 and 5 divide a power of ten; a step with other factors is written
    // as a quotient the spreadsheet works out.
    int64_t power = 1;
    // The power fits an int64_t up to 18 places.
    for (int i = 0; i < scale.places; ++i) power *= 10;
    // The step must not be 0. Two places and a step of 5 give 100 / 5, so "20".
    if (power % scale.step == 0) return std::to_string(power / scale.step);
    int64_t step = scale.step;
    int places = 0;
    // Moves the step's trailing zeros into decimals: a step of 100 without places becomes 1 with
    // places = 2.
    while (step % 10 == 0) {
      step /= 10;
      ++places;
    }
    if (step == 1) return UnitsText(power, places);  // 0.1 for a factor of 10
    // Steps such as 4 or 20 end here. The text takes scale.step, not the shortened local: 20 gives
    // (1/20), although step is 2 by now.
    return "(" + std::to_string(power) + "/" + std::to_string(scale.step) + ")";
  }

  const WorkbookExportJob& job_;
  lxw_workbook* workbook_;
  std::string path_;
  Formats formats_;
  Status error_;
};

Status Export(const WorkbookExportJob& job) {
  const std::string temporary = FileTransaction::TemporaryName(job.path);
  // The library only finds out at the end whether the file can be made:
  // the temporary is made first, so that a folder that takes no file fails
  // before any work.
  {
    OutputFile probe;
    if (!probe.Create(temporary)) return Status::Message(job.path + kFileCreationError);
    // Closed again before the library opens the same name.
    probe.Close();
  }
  lxw_workbook_options options = {};
  // The library keeps finished rows in a temporary file instead of in memory, which is why Sheet
  // has to write from top to bottom.
  options.constant_memory = LXW_TRUE;
  // The library's own temporary files go to the workbook's folder, not to the system's; a path
  // without a folder means the current one.
  std::string tmpdir = ExtractFilePath(job.path);
  if (tmpdir.empty()) tmpdir = ".";
  options.tmpdir = &tmpdir[0];
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(temporary.c_str(), &options));
  if (workbook == nullptr) return Status::Message(job.path + kFileCreationError);
  lxw_doc_properties properties = {};
  properties.created = kFixedCreationTime;
  workbook_set_properties(workbook.get(), &properties);

  Writer writer(job, workbook.get(), job.path);
  std::vector<const SplitInfo*> splits;
  std::vector<int32_t> row_lengths;
  std::vector<uint64_t> rows;
  InputFile split_file;
  Status status;
  for (size_t i = 0; status.ok() && i < kSplitCount; ++i) {
    int32_t row_length = 0;
    uint64_t count = 0;
    status = writer.Sheet(kSplitTable[i], &split_file, &row_length, &count);
    if (!status.ok()) break;
    // The three lists grow together, and only after the sheet has succeeded, so they have equal
    // lengths when Info reads them.
    splits.push_back(&kSplitTable[i]);
    row_lengths.push_back(row_length);
    rows.push_back(count);
    ReportProgress(job.progress, i + 1, kSplitCount, TableName(kSplitTable[i]));
  }
  if (status.ok()) status = writer.Info(splits, row_lengths, rows);

  // release() keeps the closer from closing a second time. The library assembles the file here, so
  // this result tells whether it could be written. The close also runs after a failed sheet: it
  // frees the workbook, and it has to come before the temporary is removed.
  const lxw_error closed = workbook_close(workbook.release());
  // An earlier failure keeps its own message; the close error counts only when everything before
  // it went well.
  if (status.ok() && closed != LXW_NO_ERROR) {
    status = Status::Message(job.path + (closed == LXW_ERROR_CREATING_XLSX_FILE ? kFileCreationError
                                                                                 : kResultWriteError));
  }
  if (!status.ok()) {
    SystemFileOps().Remove(temporary);
    return status;
  }
  if (!RenameReplacing(temporary, job.path)) {
    SystemFileOps().Remove(temporary);
    return Status::Message(job.path + kFileRenameError +
                           ": it may be open in a spreadsheet; close it there and export again");
  }
  return Status::Ok();
}

}  // namespace

// The locks object lives until Export has returned, so the shared lock covers the reading of all
// splits as well as the final rename.
Status RunWorkbookExport(const WorkbookExportJob& job) {
  try {
    // The splits are read while no other run replaces them.
    FolderLocks locks;
    Status status = locks.Take({{job.splits_folder, LockMode::kShared}});
    // Passed on before the status is tested, so the caller gets the clean-up lines even when the
    // lock can't be taken.
    if (job.notes != nullptr) job.notes->insert(job.notes->end(), locks.notes().begin(), locks.notes().end());
    if (!status.ok()) return status;
    return Export(job);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin
