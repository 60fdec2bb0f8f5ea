// The walk through the records of a WSDB string database (the layout is in
// string_database.h): where each record starts, whether the file holds it,
// where the next one starts and when reading stops. The string list and the
// packer of a list into a database both follow it, so that they always agree
// on which records there are.
//
//   StringRecordWalk walk(end, size);
//   while (walk.more()) {
//     if (!walk.HasCount()) -> fault kCountPastEnd
//     fault = walk.Take(count read at walk.at());  -> kNone or why not
//     ... the text: walk.units() units at walk.at() + 2 ...
//     if (!walk.Next()) break;
//   }
#ifndef KESTRIN_EXTRACT_STRING_RECORD_H
#define KESTRIN_EXTRACT_STRING_RECORD_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/byte_reader.h"
#include "platform/result.h"

namespace kestrin {

// Where the first record starts: behind the end offset, "WSDB" and the two
// unused bytes.
inline constexpr size_t kFirstStringRecord = 10;
// The largest count a record can hold (a signed 16-bit number).
inline constexpr int kMaxStringUnits = 32767;

// Why a record can't be read.
enum class StringRecordFault {
  kNone,
  kCountPastEnd,   // the file ends inside the count
  kNegativeCount,  // a count below -1
  kTextPastEnd,    // the file ends inside the units
};

// The units of text of a record of count: the count, or none for a count
// of 0 or -1.
inline size_t StringRecordUnits(int count) { return count > 0 ? static_cast<size_t>(count) : 0; }
// Where the record after the one of count at `at` starts: behind the count,
// the units and the unit after them; a count of -1 makes a record of its 2
// bytes alone.
inline size_t NextStringRecord(size_t at, int count) {
  return at + 2 * StringRecordUnits(count) + (count < 0 ? 2 : 4);
}

class StringRecordWalk {
 public:
  // end: the signed end offset at byte 0; size: the file's size.
  StringRecordWalk(int64_t end, size_t size) : end_(end), size_(size) {}

  // Whether a record starts at at() (the file has bytes there).
  bool more() const { return at_ < size_; }
  size_t at() const { return at_; }
  // The record's number, 0 for the record at byte 10.
  size_t index() const { return index_; }

  // Whether the file holds the count of the record at at().
  bool HasCount() const { return size_ - at_ >= 2; }
  // Takes the count read at at(); kNone when the record can be read.
  StringRecordFault Take(int count) {
    count_ = count;
    if (count <= -2) return StringRecordFault::kNegativeCount;
    units_ = StringRecordUnits(count);
    if (2 * units_ > size_ - at_ - 2) return StringRecordFault::kTextPastEnd;
    return StringRecordFault::kNone;
  }
  int count() const { return count_; }
  size_t units() const { return units_; }
  // Where the next record starts (NextStringRecord). May lie past the end
  // of the file, which then ends inside the unit after the text.
  size_t next() const { return NextStringRecord(at_, count_); }

  // Moves to the next record; false when reading stops there: the next
  // record would start at or past the end offset, or at or past the end of
  // the file.
  bool Next() {
    at_ = next();
    ++index_;
    return static_cast<int64_t>(at_) < end_ && at_ < size_;
  }

 private:
  int64_t end_;
  size_t size_;
  size_t at_ = kFirstStringRecord;
  size_t index_ = 0;
  int count_ = 0;
  size_t units_ = 0;
};

// The message of a record that can't be read:
//   path + " - string record K: the count runs past the end of the file"
//   path + " - string record K: the count N is negative"
//   path + " - string record K: the text runs past the end of the file"
std::string StringRecordFaultMessage(const std::string& path, size_t index, StringRecordFault fault, int count);

// The walk over a database held whole in file: take(at, count) for every
// record in turn; a record that can't be read ends it with its message
// (path names the file).
Status ForEachStringRecord(const ByteReader& file, const std::string& path,
                           const std::function<void(size_t at, int count)>& take);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_STRING_RECORD_H
