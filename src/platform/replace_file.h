// Replacing a user's files so that a failure at any point leaves every one of
// them as it was.
//
// A FileTransaction replaces one file or several as one step:
//
//   FileTransaction t;
//   Status s = t.Begin(path);              // creates TemporaryName(path)
//   if (s.ok()) s = t.Write(data, size);   // as often as needed
//   if (s.ok()) s = t.End();               // flush, sync to disk, close
//   ... or t.Stage(path, bytes) for Begin + Write + End at once ...
//   if (s.ok()) s = t.Commit();            // the temporaries take their places
//
// 1. Staging. Begin(path) creates the temporary file TemporaryName(path)
//    beside path. Whatever holds that name first (a stale file left by a run
//    that was killed, or a link) is removed, so that the new contents never
//    go through a link into some other file. Write() appends to it, End() flushes and closes it;
//    when path exists, End() first asks the system to put the temporary on
//    the disk, so that a crash after the rename can't leave a user's file
//    empty or half-written. A new path has no contents to lose: its
//    temporary is closed without that wait, as any program writes a new
//    file (and synced at Commit() should path appear meanwhile). path itself
//    is not touched. One file is staged at a time; each path at most once
//    per transaction.
// 2. Commit() first checks that no path is a folder. When several files are
//    replaced, every temporary is then put on the disk and the journal
//    (kJournalName in the first file's folder) names them, so that a run
//    stopped among the renames is finished by the next (FinishInterrupted).
//    Then the temporaries are renamed over their paths, in the order they
//    were begun. Before a file other than the last is replaced, its old
//    contents get a second name, the backup BackupName(path), so that the
//    replacement can be undone. When a rename fails, the files
//    replaced before it are put back from their backups (one that did not
//    exist before is removed), the remaining temporaries are removed, and the
//    failure is reported. When every rename worked, the backups and then the
//    journal are removed (one that can't be is left; the commit still
//    stands).
// 3. Abort(), and the destructor of a transaction that was not committed,
//    remove the temporaries. The paths are untouched.
//
// Any failure while staging aborts the whole transaction at once; later
// calls return the same failure. After a failed Commit() the transaction is
// done as well; after Abort(), calls fail with "The replacement was
// abandoned: no file was replaced". A single file is renamed over its path in one step, with no
// backup.
//
// Messages name the file being replaced (path, never the temporary):
//   path + " - File Creation Error"  the temporary can't be created, or path
//                                    was staged twice
//   path + " - File Write Error"     a write, the flush, the sync or the close
//                                    of its temporary failed (the sync of a
//                                    temporary at Commit() included)
//   path + " - File Rename Error"    path is a folder, its old contents can't
//                                    be kept under a backup name, or the
//                                    temporary can't take its place
// When putting a file back fails too, one line per file left changed follows
// the first, each after a "\n":
//   path + " - File Restore Error: it holds the new contents; the old ones are in " + backup
//   path + " - File Restore Error: it holds the new contents and did not exist before"
//   path + " - File Restore Error: it is missing; its contents are in " + backup
//
// The system calls go through a FileOps, which tests replace to make any one
// of them fail.
#ifndef KESTRIN_PLATFORM_REPLACE_FILE_H
#define KESTRIN_PLATFORM_REPLACE_FILE_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/output_file.h"
#include "platform/result.h"

namespace kestrin {

// A temporary is named path + kTemporarySuffix + the run's token, a backup
// path + kBackupSuffix + the token (see run_token.h): no other run makes or
// removes them.
inline constexpr const char kTemporarySuffix[] = ".kestrin-new-";
inline constexpr const char kBackupSuffix[] = ".kestrin-old-";
// The journal of a replacement of several files, in their folder.
inline constexpr const char kJournalName[] = ".kestrin-journal";
inline constexpr const char kJournalHeader[] = "kestrin replacement journal 1";

// The system calls of a replacement. The base class makes the real calls;
// a test derives from it and makes a chosen call fail.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual bool Create(OutputFile* file, const std::string& path);
  virtual bool Write(OutputFile* file, const void* data, size_t size);
  // Flush, sync to disk when sync is set, close.
  virtual bool Finish(OutputFile* file, bool sync);
  // Puts the closed file at path on the disk.
  virtual bool Sync(const std::string& path);
  // True when a file, folder or link of that name exists.
  virtual bool Exists(const std::string& path);
  virtual bool IsFolder(const std::string& path);
  // See KeepUnderSecondName and RenameReplacing (system_files.h).
  virtual bool Keep(const std::string& path, const std::string& backup);
  virtual bool Rename(const std::string& from, const std::string& to);
  // Removes a file or link; true when it is gone.
  virtual bool Remove(const std::string& path);
  virtual void SyncFolder(const std::string& folder);
};

// The real system calls.
FileOps& SystemFileOps();

class FileTransaction {
 public:
  explicit FileTransaction(FileOps* ops = &SystemFileOps());
  ~FileTransaction();
  FileTransaction(const FileTransaction&) = delete;
  FileTransaction& operator=(const FileTransaction&) = delete;

  Status Begin(const std::string& path);
  Status Write(const void* data, size_t size);
  Status End();
  Status Stage(const std::string& path, std::string_view bytes);
  Status Commit();
  void Abort();

  static std::string TemporaryName(const std::string& path);
  static std::string BackupName(const std::string& path);

 private:
  struct Staged {
    std::string path;
    std::string temporary;
    std::string backup;     // set while the old contents are kept under it
    bool existed = false;   // path existed when the commit began
    bool synced = false;    // the temporary was put on the disk
    bool renamed = false;   // the temporary took path's place
    bool temporary_left = true;
  };

  Status Fail(Status status);
  Status FailCommit(std::string message);
  Status WriteJournal();
  void RemoveJournal();
  std::string PutBack(size_t count);
  void RemoveTemporaries();
  void SyncFolders();

  FileOps* ops_;
  std::vector<Staged> staged_;
  std::unique_ptr<OutputFile> open_;  // the file being staged, between Begin and End
  Status failure_;                    // the first failure; the transaction is over
  bool done_ = false;                 // committed or aborted
  std::string journal_;               // the journal while it stands
};

// Finishes in folder what a run stopped in the middle of a replacement left
// there: when its journal stands, every file it names that still has its
// temporary gets it (the new contents were all on the disk before the
// journal was written), its backups and the journal are removed; then the
// temporaries of stopped runs (NAME.kestrin-new-TOKEN, journals never
// named) are removed. Only to be called with the folder's lock held in its
// exclusive form, when no other run can be writing there. *note gets one
// line saying what was done, or stays empty when there was nothing to do.
// Failure: a file the journal names that can't take its new contents
// (path + " - File Rename Error").
Status FinishInterrupted(const std::string& folder, FileOps* ops, std::string* note);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_REPLACE_FILE_H
