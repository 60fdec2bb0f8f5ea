// Comparing two versions of the string database, each a WSDB file or its
// string list (as strings writes it, or as an import left it): strings are
// matched by their number (line k of a list is string k), and each string
// whose text differs, or that one version lacks, goes to the report.
#ifndef KESTRIN_DIFF_STRING_DIFF_H
#define KESTRIN_DIFF_STRING_DIFF_H

#include <string>

#include "diff/diff_report.h"
#include "platform/result.h"

namespace kestrin {

// What a file is to a comparison of strings: a WSDB database by its
// content, a list when it is a file that is neither a database nor a GTDTl
// container and holds no zero byte, or neither (then it is no string
// version: a container, a folder, a file that can't be read).
enum class StringVersionKind { kNone, kDatabase, kList };
StringVersionKind StringVersionOf(const std::string& path);

// Reads both versions (a failure there stops before anything is reported)
// and hands each differing string to report; summary receives the totals.
Status RunStringDiff(const std::string& old_path, const std::string& new_path, DiffReport* report,
                     DiffSummary* summary);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_STRING_DIFF_H
