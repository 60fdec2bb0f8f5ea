/*
 * Turns the records of a string database into text lines, written to a list file or only collected
 * in memory. The writing path asks a SourceWindow for one record after another and builds each
 * line directly in the output's buffer; the reading path loads the file whole and goes through
 * ForEachStringRecord. Both check records with StringRecordWalk and convert them with
 * CopyUnitLowBytes, so their lines agree.
 */
#include "extract/string_database.h"

#include <new>
#include <utility>
#include <vector>

#include "extract/record_text.h"
#include "extract/source_file.h"
#include "extract/source_window.h"
#include "extract/string_record.h"
#include "platform/output_file.h"
#include "platform/paths.h"

namespace kestrin {

std::string StringListPath(const std::string& source_path, const std::string& out_folder) {
  return out_folder + ExtractFileName(source_path) + ".txt";
}

namespace {

Status WriteList(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                 std::string* list_path, size_t* line_count, LineList* lines, const WindowedRun& run) {
  SourceWindow source(data, run);
  Status status = source.Load(source_path, IsWsdb);
  if (!status.ok()) return status;
  *list_path = StringListPath(source_path, out_folder);
  // Has to come before Create(), which would empty a windowed source that the list path leads to.
  status = source.BeforeOverwriting(*list_path);
  if (!status.ok()) return status;

  OutputFile list;
  if (!list.Create(*list_path)) return Status::Message(*list_path + kFileCreationError);
  auto list_failure = [&] {
    list.Close();
    return Status::Message(*list_path + kFileWriteError);
  };
  auto read_failure = [&] {
    list.Close();
    return source.Failure();
  };

  ByteReader bytes;  // the file's bytes from the record being read on
  // IsWsdb has passed, so the file has at least 8 bytes and the 4 of the end offset can be asked
  // for. A file of 8 to 10 bytes holds no record and gives an empty list.
  if (!source.Show(0, 4, &bytes)) return read_failure();
  StringRecordWalk walk(bytes.I32(0), source.size());
  size_t count = 0;
  while (walk.more()) {
    const size_t r = walk.at();
    if (!walk.HasCount()) {
      list.Close();
      return Status::Message(StringRecordFaultMessage(source_path, walk.index(), StringRecordFault::kCountPastEnd, 0));
    }
    if (!source.Show(r, 2, &bytes)) return read_failure();
    const int n = bytes.I16(0);
    const StringRecordFault fault = walk.Take(n);
    if (fault != StringRecordFault::kNone) {
      list.Close();
      return Status::Message(StringRecordFaultMessage(source_path, walk.index(), fault, n));
    }
    const size_t units = walk.units();
    // The first Show() asked for the count alone. With a count of 3 the record needs 2 + 6 = 8
    // bytes; when fewer came, they are asked for again from r, so the text still begins at offset
    // 2.
    if (!bytes.Has(2, 2 * units) && !source.Show(r, 2 + 2 * units, &bytes)) return read_failure();
    // The line is made in the list's own buffer: its text, then CR LF.
    char* line = list.Room(units + kTextSlack + 2);
    const size_t length = CopyUnitLowBytes(bytes, 2, units, line);
    line[length] = '\r';
    line[length + 1] = '\n';
    list.Advance(line + length + 2);
    if (!list.ok()) return list_failure();
    if (lines) lines->Add(std::string_view(line, length));
    ++count;
    if (!walk.Next()) break;
  }
  if (!list.Close()) return Status::Message(*list_path + kFileWriteError);
  // Reached only after a successful close, so a failed list leaves line_count untouched.
  if (line_count) *line_count = count;
  return Status::Ok();
}

}  // namespace

Status WriteStringList(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       std::string* list_path, size_t* line_count, LineList* lines, const WindowedRun& run) {
  // Without memory for the list's buffer or its lines the list ends with
  // "Memory allocation Error"; the file closes as the stack unwinds.
  try {
    return WriteList(source_path, out_folder, data, list_path, line_count, lines, run);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

// lines is cleared only after the file has loaded and passed its type test; a bad record further
// on leaves the lines before it in place.
Status ReadStringDatabaseLines(const std::string& path, LineList* lines) {
  try {
    ByteBuffer file;
    Status status = LoadSourceFile(path, IsWsdb, &file);
    if (!status.ok()) return status;
    const ByteReader bytes = file.reader();
    lines->Clear();
    std::vector<char> line;
    return ForEachStringRecord(bytes, path, [&](size_t at, int count) {
      const size_t units = StringRecordUnits(count);
      line.resize(units + kTextSlack);
      const size_t length = CopyUnitLowBytes(bytes, at + 2, units, line.data());
      lines->Add(std::string_view(line.data(), length));
    });
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

Status ExtractStringDatabase(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                             std::string* list_path, LineList* lines, const WindowedRun& run) {
  // WriteList adds lines as it goes, so a failure midway leaves a partial set. They gather here
  // and replace the caller's only on success.
  LineList written;
  Status status = WriteStringList(source_path, out_folder, data, list_path, nullptr, &written, run);
  if (!status.ok()) return status;
  *lines = std::move(written);
  return Status::Ok();
}

}  // namespace kestrin
