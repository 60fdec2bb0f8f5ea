// Whether two paths lead to the same file: the same name, another name for
// it (a hard link), a symbolic link to it, or a path through a linked folder.
#ifndef KESTRIN_PLATFORM_SAME_FILE_H
#define KESTRIN_PLATFORM_SAME_FILE_H

#include <string>

namespace kestrin {

// True when both paths exist and lead to one file. False when either is
// missing or can't be examined.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_SAME_FILE_H
