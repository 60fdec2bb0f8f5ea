#include "pack/string_database_pack.h"

#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>

#include "extract/record_text.h"
#include "extract/source_file.h"
#include "extract/string_record.h"
#include "platform/byte_buffer.h"
#include "platform/input_file.h"
#include "platform/line_list.h"
#include "platform/paths.h"
#include "platform/same_file.h"

namespace kestrin {

namespace {

// A record of the template as the string list reads it (16 bytes: a
// database holds millions of them).
struct TemplateRecord {
  size_t at = 0;  // where it starts
  int count = 0;  // as stored: -1 and up

  size_t units() const { return StringRecordUnits(count); }
  // May lie past the file's end.
  size_t next() const { return NextStringRecord(at, count); }
};

// The records the string list reads from file (the template at like).
Status ReadRecords(const ByteReader& file, const std::string& like, std::vector<TemplateRecord>* records) {
  return ForEachStringRecord(file, like, [&](size_t at, int count) { records->push_back({at, count}); });
}

void PutI32(uint8_t* at, int64_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>((v >> (8 * k)) & 0xFF);
}

// "line N (string record K)" of list line index.
std::string LineName(const std::string& list, size_t index) {
  return list + " - line " + std::to_string(index + 1) + " (string record " + std::to_string(index) + ")";
}

// The new database of file's records with the lines of the list; changed
// counts the records given new text.
Status Build(const ByteReader& file, const std::string& like, const LineList& lines,
             const std::string& list, const std::string& out, std::vector<uint8_t>* bytes, size_t* changed) {
  std::vector<TemplateRecord> records;
  Status status = ReadRecords(file, like, &records);
  if (!status.ok()) return status;
  if (lines.count() != records.size()) {
    return Status::Message(list + " - holds " + std::to_string(lines.count()) +
                           (lines.count() == 1 ? " line" : " lines") + ", but the template " + like + " holds " +
                           std::to_string(records.size()) + (records.size() == 1 ? " string" : " strings") +
                           ": the list needs one line per string, as the strings action writes it");
  }

  // Which records changed, each line checked, and the change in size of
  // the records up to each one.
  std::vector<bool> is_changed(records.size(), false);
  std::string scratch;  // the template's line of a record
  int64_t change = 0;         // of all records so far
  int64_t change_before = 0;  // of all records but the last
  for (size_t k = 0; k < records.size(); ++k) {
    const TemplateRecord& r = records[k];
    const std::string_view line = lines.Whole(k);
    scratch.resize(r.units() + kTextSlack);
    const size_t length = CopyUnitLowBytes(file, r.at + 2, r.units(), scratch.data());
    change_before = change;
    if (std::string_view(scratch.data(), length) == line) continue;
    if (line.size() > static_cast<size_t>(kMaxStringUnits)) {
      return Status::Message(LineName(list, k) + " is " + std::to_string(line.size()) +
                             " bytes long: a string holds at most " + std::to_string(kMaxStringUnits) +
                             " characters");
    }
    const size_t zero = line.find('\0');
    if (zero != std::string_view::npos) {
      return Status::Message(LineName(list, k) + " holds a zero byte at character " + std::to_string(zero + 1) +
                             ": the string would end there; remove it");
    }
    is_changed[k] = true;
    ++*changed;
    // The record's span from its start to the next record's: the count,
    // the text and the unit after it (which a count of -1 gets).
    const int64_t old_span = static_cast<int64_t>(r.next() - r.at);
    const int64_t new_span = 2 + 2 * static_cast<int64_t>(line.size()) + 2;
    change += new_span - old_span;
  }

  // The end offset moves with the records before it (see the header).
  const int64_t end = file.I32(0);
  int64_t new_end = end;
  // The head (end offset, "WSDB", the unused bytes) ends where the first
  // record starts; the tail starts behind the last record read.
  const size_t head_end = file.size() < kFirstStringRecord ? file.size() : kFirstStringRecord;
  size_t kept_from = head_end;
  if (!records.empty()) {
    const TemplateRecord& last = records.back();
    const int64_t last_next = static_cast<int64_t>(last.next());
    if (end >= last_next) {
      new_end = end + change;
    } else {
      new_end = end + change_before;
      if (new_end > last_next + change) new_end = last_next + change;
    }
    kept_from = last.next() < file.size() ? last.next() : file.size();
  }
  if (new_end < INT32_MIN || new_end > INT32_MAX) {
    return Status::Message(out + " - the end offset at byte 0 would be " + std::to_string(new_end) +
                           ", past a signed 32-bit number (at most " + std::to_string(INT32_MAX) + ")");
  }

  const int64_t new_size = static_cast<int64_t>(file.size()) + change;
  if (new_size < 0 || static_cast<uint64_t>(new_size) > bytes->max_size()) return Status::OutOfMemory();
  bytes->clear();
  bytes->reserve(static_cast<size_t>(new_size));
  // The template's bytes from `from` up to `to` (which it holds: every end
  // above was cut to the file's size).
  const auto copy = [&](size_t from, size_t to) {
    if (to > from && file.Has(from, to - from)) bytes->insert(bytes->end(), file.data() + from, file.data() + to);
  };
  const auto put16 = [&](unsigned v) {
    bytes->push_back(static_cast<uint8_t>(v & 0xFF));
    bytes->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  copy(0, head_end);
  for (size_t k = 0; k < records.size(); ++k) {
    const TemplateRecord& r = records[k];
    // The bytes the file holds of the record: it may end inside the unit
    // after the text.
    const size_t held_end = r.next() < file.size() ? r.next() : file.size();
    if (!is_changed[k]) {
      copy(r.at, held_end);
      continue;
    }
    const std::string_view line = lines.Whole(k);
    put16(static_cast<unsigned>(line.size()));
    for (size_t u = 0; u < line.size(); ++u) {
      const unsigned high = u < r.units() ? file.U8(r.at + 2 + 2 * u + 1) : 0;
      put16(static_cast<unsigned char>(line[u]) | (high << 8));
    }
    if (r.count < 0) {
      put16(0);
    } else {
      copy(r.at + 2 + 2 * r.units(), held_end);
    }
  }
  copy(kept_from, file.size());
  if (new_end != end) PutI32(bytes->data(), new_end);
  return Status::Ok();
}

}  // namespace

bool IsStringDatabaseFile(const std::string& path) {
  InputFile file;
  if (file.Open(path) != ReadResult::kOk || file.size() < 8) return false;
  uint8_t head[8];
  return file.ReadAt(0, sizeof head, head) && IsWsdb(ByteReader(head, sizeof head));
}

std::string StringPackOutputPath(const StringPackRequest& request) {
  return request.out_folder + ExtractFileName(request.like);
}

Status PackedStringDatabase::Prepare(const StringPackRequest& request) {
  try {
    prepared_ = false;
    strings_ = changed_ = 0;
    // The list is read while no other run replaces it; the output folder
    // is held for writing from now on where it exists already.
    out_folder_ = request.out_folder;
    std::vector<FolderUse> folders = {{ExtractFilePath(request.list), LockMode::kShared}};
    std::error_code ec;
    if (std::filesystem::is_directory(NativePath(out_folder_.empty() ? "." : out_folder_), ec)) {
      folders.push_back({out_folder_, LockMode::kExclusive});
    }
    Status status = locks_.Take(folders);
    if (!status.ok()) return status;

    ByteBuffer like;
    status = LoadSourceFile(request.like, IsWsdb, &like);
    if (!status.ok()) return status;
    out_ = StringPackOutputPath(request);
    if (SameFile(out_, request.like)) {
      return Status::Message(out_ +
                             " - the template database itself would be replaced; write the packed database into "
                             "another folder");
    }
    if (SameFile(out_, request.list)) {
      return Status::Message(out_ +
                             " - the string list itself would be replaced; write the packed database into another "
                             "folder");
    }

    if (std::filesystem::is_directory(NativePath(request.list), ec)) {
      return Status::Message(request.list + " - is a folder: a string database as the template (" + request.like +
                             ") packs a string list; name the list file, for example " +
                             ExtractFileName(request.like) + ".txt");
    }
    ByteBuffer text;
    const ReadResult read = ReadWholeFile(request.list, &text);
    if (read != ReadResult::kOk) return ReadFailureStatus(read, request.list);
    LineList list;
    list.SetText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    text.Release();

    status = Build(like.reader(), request.like, list, request.list, out_, &bytes_, &changed_);
    if (!status.ok()) return status;
    strings_ = list.count();
    prepared_ = true;
    return Status::Ok();
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

Status PackedStringDatabase::Write(FileOps* ops) {
  if (!prepared_) return Status::Message(out_ + kFileWriteError);
  try {
    Status status = locks_.Take({{out_folder_, LockMode::kExclusive}});
    if (!status.ok()) return status;
    FileTransaction transaction(ops);
    status = transaction.Stage(
        out_, std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
    if (status.ok()) status = transaction.Commit();
    return status;
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

Status PackStringDatabase(const StringPackRequest& request, FileOps* ops) {
  PackedStringDatabase pack;
  Status status = pack.Prepare(request);
  if (!status.ok()) return status;
  return pack.Write(ops);
}

}  // namespace kestrin
