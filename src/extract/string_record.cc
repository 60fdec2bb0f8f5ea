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

}  // namespace kestrin
