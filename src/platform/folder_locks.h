// FolderLocks: the folder locks of one run (see folder_lock.h), taken in one
// fixed order so that two runs that use the same folders never wait for each
// other in a circle, and each folder once: a folder the run writes into and
// reads from is held in the exclusive form.
//
// Taking a folder for writing also finishes what a run stopped in the middle
// of a replacement left there (see FinishInterrupted in replace_file.h);
// taking one for reading does the same when a journal stands there, under
// the exclusive form for that moment. Each such clean-up leaves one line in
// notes().
#ifndef KESTRIN_PLATFORM_FOLDER_LOCKS_H
#define KESTRIN_PLATFORM_FOLDER_LOCKS_H

#include <memory>
#include <string>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/replace_file.h"
#include "platform/result.h"

namespace kestrin {

struct FolderUse {
  std::string folder;  // empty: the current folder
  LockMode mode;
};

class FolderLocks {
 public:
  explicit FolderLocks(FileOps* ops = &SystemFileOps(), int wait_ms = kFolderLockWaitMs)
      : ops_(ops), wait_ms_(wait_ms) {}

  // Takes every folder of uses that this set doesn't hold yet, in order of
  // their full paths. A folder held in the shared form that uses asks to
  // write into is not taken again: a run names all the folders it writes
  // into in its first Take. On failure nothing more is held than before.
  Status Take(const std::vector<FolderUse>& uses);
  void ReleaseAll() { held_.clear(); }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  struct Held {
    std::string key;  // the folder's full path
    LockMode mode;
    std::unique_ptr<FolderLock> lock;
  };
  Status TakeOne(const std::string& named, LockMode mode, std::unique_ptr<FolderLock>* lock);

  FileOps* ops_;
  int wait_ms_;
  std::vector<Held> held_;
  std::vector<std::string> notes_;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_FOLDER_LOCKS_H
