/*
 * Puts record faults into words and walks a database held whole in memory. Each record's count is
 * checked before the callback sees it, and the first bad record ends the walk with its message.
 */
#include "extract/string_record.h"

namespace kestrin {

std::string StringRecordFaultMessage(const std::string& path, size_t index, StringRecordFault fault, int count) {
  const std::string where = path + " - string record " + std::to_string(index) + ": ";
  switch (fault) {
    case StringRecordFault::kCountPastEnd:
      return where + "the count runs past the end of the file";
    case StringRecordFault::kNegativeCount:
      return where + "the count " + std::to_string(count) + " is negative";
    case StringRecordFault::kTextPastEnd:
      return where + "the text runs past the end of the file";
    case StringRecordFault::kNone:
      break;
  }
  return where;
}

Status ForEachStringRecord(const ByteReader& file, const std::string& path,
                           const std::function<void(size_t at, int count)>& take) {
  StringRecordWalk walk(file.I32(0), file.size());
  while (walk.more()) {
    if (!walk.HasCount()) {
      return Status::Message(StringRecordFaultMessage(path, walk.index(), StringRecordFault::kCountPastEnd, 0));
    }
    const int count = file.I16(walk.at());
    const StringRecordFault fault = walk.Take(count);
    if (fault != StringRecordFault::kNone) {
      return Status::Message(StringRecordFaultMessage(path, walk.index(), fault, count));
    }
    take(walk.at(), count);
    // The end offset is tested only here, so the first record is read whatever that offset says. A
    // count of 3 at 10 moves on to 10 + 6 + 4 = 20, a count of -1 to 12.
    if (!walk.Next()) break;
  }
  return Status::Ok();
}

}  // namespace kestrin
