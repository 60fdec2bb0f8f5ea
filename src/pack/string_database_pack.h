// Packing an edited string list back into a WSDB string database shaped like
// a template: the database the list was written from, or one like it.
//
// The list has one line per record that the string list reads from the
// template (see string_database.h and string_record.h), in order; its lines
// end with CR LF, a lone CR or a lone LF (as LineList reads them). Record k
// of the new database is made from line k:
//
// - A line equal to the template's line for the record is unchanged: the
//   record's bytes are copied as they are, the unit after the text included.
// - Any other line gives a record of new text: the count is the line's
//   length in bytes, each unit's low byte is the line's byte, its high byte
//   the template's unit's at the same place, or zero past the template's
//   count. The unit after the text is the template's. A template record of
//   count -1 has none: the new record gets a zero unit there. A template
//   record that the file ends inside of (the unit after the text missing or
//   cut to one byte) stays cut the same way, so it still ends the file.
//
// The records behind a changed one move. The end offset E at byte 0 moves
// with the records before it: by the total change of all records read when
// E lies at or behind the end of the last of them; when E lies inside that
// last record, by the change of the records before it, and no further than
// the new end of that record. So the list of the new database has exactly as
// many lines. "WSDB", the unused bytes 8 and 9 and every byte behind the last
// record read are kept. An unchanged list gives the template back byte for
// byte; the list of the new database is the packed list.
//
// Everything is read and checked before anything is written: the template,
// the list, the line count, every changed line, the new end offset, and that
// the output is neither the template nor the list (compared as files, so
// another name or a link for either counts as the same). The output is then
// written through a FileTransaction: a new file beside it, synced, renamed
// over it. On any failure the output, the template and the list are as they
// were.
#ifndef KESTRIN_PACK_STRING_DATABASE_PACK_H
#define KESTRIN_PACK_STRING_DATABASE_PACK_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/folder_locks.h"
#include "platform/replace_file.h"
#include "platform/result.h"

namespace kestrin {

struct StringPackRequest {
  std::string list;        // the edited string list
  std::string like;        // the template database
  std::string out_folder;  // empty, or a folder with its trailing separator
};

// Whether the file at path is a WSDB string database by its content ("WSDB"
// in bytes 4 to 7, as the string list tells one). False when it can't be
// read.
bool IsStringDatabaseFile(const std::string& path);

// out_folder followed by the template's file name.
std::string StringPackOutputPath(const StringPackRequest& request);

// Messages, besides those of reading the template as the string list reads
// it (LIKE + " - File Open Error", " - Unknown File Type", " - string record
// K: ...") and of FileTransaction (N is a line number, from 1; K = N - 1 the
// record's):
//   LIST + " - File Open Error" / " - File Seek Error" / " - File Read Error"
//   LIST + " - is a folder: a string database as the template (LIKE) packs a
//     string list; name the list file, for example LIKE's name + .txt"
//   OUT + " - the template database itself would be replaced; write the
//     packed database into another folder"
//   OUT + " - the string list itself would be replaced; write the packed
//     database into another folder"
//   LIST + " - holds L lines, but the template LIKE holds R strings: the list
//     needs one line per string, as the strings action writes it"
//   LIST + " - line N (string record K) is B bytes long: a string holds at
//     most 32767 characters"
//   LIST + " - line N (string record K) holds a zero byte at character C: the
//     string would end there; remove it"
//   OUT + " - the end offset at byte 0 would be E, past a signed 32-bit
//     number (at most 2147483647)"
class PackedStringDatabase {
 public:
  // Reads the template and the list and builds the new database in memory;
  // nothing is written. Holds the list's folder for reading (see
  // folder_locks.h) from then on, and the output folder for writing when it
  // exists.
  Status Prepare(const StringPackRequest& request);
  // Writes the built database over StringPackOutputPath(request); takes the
  // output folder for writing first when Prepare could not (it was made
  // since).
  Status Write(FileOps* ops = &SystemFileOps());
  // One line per clean-up of a stopped run's leftovers in the folders.
  const std::vector<std::string>& notes() const { return locks_.notes(); }

  // After Prepare: the number of strings, how many of them changed, and
  // the path the database goes to.
  size_t strings() const { return strings_; }
  size_t changed() const { return changed_; }
  const std::string& out_path() const { return out_; }

 private:
  std::vector<uint8_t> bytes_;  // the new database
  bool prepared_ = false;
  size_t strings_ = 0;
  size_t changed_ = 0;
  std::string out_;
  std::string out_folder_;
  FolderLocks locks_;
};

// Prepare, then Write.
Status PackStringDatabase(const StringPackRequest& request, FileOps* ops = &SystemFileOps());

}  // namespace kestrin

#endif  // KESTRIN_PACK_STRING_DATABASE_PACK_H
