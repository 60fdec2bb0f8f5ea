#include "platform/replace_file.h"

#include <filesystem>
#include <new>
#include <set>
#include <system_error>
#include <utility>

#include "platform/paths.h"
#include "platform/system_files.h"

namespace kestrin {

namespace fs = std::filesystem;

bool FileOps::Create(OutputFile* file, const std::string& path) { return file->Create(path); }

bool FileOps::Write(OutputFile* file, const void* data, size_t size) { return file->Write(data, size); }

bool FileOps::Finish(OutputFile* file, bool sync) {
  const bool ok = !sync || file->Sync();
  return file->Close() && ok;
}

bool FileOps::Sync(const std::string& path) { return SyncFileAt(path); }

bool FileOps::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(fs::u8path(path), ec));
}

bool FileOps::IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(fs::u8path(path), ec);
}

bool FileOps::Keep(const std::string& path, const std::string& backup) { return KeepUnderSecondName(path, backup); }

bool FileOps::Rename(const std::string& from, const std::string& to) { return RenameReplacing(from, to); }

bool FileOps::Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(fs::u8path(path), ec);
  return !ec;
}

void FileOps::SyncFolder(const std::string& folder) { kestrin::SyncFolder(folder); }

FileOps& SystemFileOps() {
  static FileOps ops;
  return ops;
}

FileTransaction::FileTransaction(FileOps* ops) : ops_(ops) {}

FileTransaction::~FileTransaction() {
  if (!done_) Abort();
}

Status FileTransaction::Fail(Status status) {
  Abort();
  failure_ = status;
  return status;
}

Status FileTransaction::Begin(const std::string& path) {
  if (done_) return failure_;
  if (open_) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  for (const Staged& s : staged_) {
    if (s.path == path) return Fail(Status::Message(path + kFileCreationError));
  }
  open_.reset(new (std::nothrow) OutputFile);
  if (!open_) return Fail(Status::OutOfMemory());
  Staged s;
  s.path = path;
  s.temporary = TemporaryName(path);
  staged_.push_back(std::move(s));
  // A link of that name would lead the writes into the file it points to.
  ops_->Remove(staged_.back().temporary);
  if (!ops_->Create(open_.get(), staged_.back().temporary)) {
    // Nothing was made: there is no temporary to remove.
    staged_.back().temporary_left = false;
    return Fail(Status::Message(path + kFileCreationError));
  }
  return Status::Ok();
}

Status FileTransaction::Write(const void* data, size_t size) {
  if (done_) return failure_;
  if (!open_) return Fail(Status::Message((staged_.empty() ? std::string() : staged_.back().path) + kFileWriteError));
  if (!ops_->Write(open_.get(), data, size)) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  return Status::Ok();
}

Status FileTransaction::End() {
  if (done_) return failure_;
  if (!open_) return Fail(Status::Message((staged_.empty() ? std::string() : staged_.back().path) + kFileWriteError));
  Staged& s = staged_.back();
  s.synced = ops_->Exists(s.path);
  const bool ok = ops_->Finish(open_.get(), s.synced);
  open_.reset();
  if (!ok) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  return Status::Ok();
}

Status FileTransaction::Stage(const std::string& path, std::string_view bytes) {
  Status status = Begin(path);
  if (status.ok()) status = Write(bytes.data(), bytes.size());
  if (status.ok()) status = End();
  return status;
}

std::string FileTransaction::FreeBackupName(const std::string& path) {
  std::string name = path + kBackupSuffix;
  for (int n = 2; ops_->Exists(name) && n < 10000; ++n) name = path + kBackupSuffix + std::to_string(n);
  return name;
}

// Puts back the first count files; returns one line per file that stays
// changed (empty when every one is back).
std::string FileTransaction::PutBack(size_t count) {
  std::string lines;
  for (size_t i = count; i-- > 0;) {
    Staged& s = staged_[i];
    if (!s.renamed) continue;
    if (s.existed) {
      if (ops_->Rename(s.backup, s.path)) {
        s.backup.clear();
        continue;
      }
      lines += "\n" + s.path + kFileRestoreError + ": it holds the new contents; the old ones are in " + s.backup;
      s.backup.clear();  // it holds the only copy: never removed
    } else if (!ops_->Remove(s.path)) {
      lines += "\n" + s.path + kFileRestoreError + ": it holds the new contents and did not exist before";
    }
  }
  return lines;
}

void FileTransaction::RemoveTemporaries() {
  for (Staged& s : staged_) {
    if (s.temporary_left && ops_->Remove(s.temporary)) s.temporary_left = false;
  }
}

void FileTransaction::SyncFolders() {
  std::set<std::string> folders;
  // Only replacements need their new names on the disk at once; a new file
  // is named there whenever the system gets to it.
  for (const Staged& s : staged_) {
    if (s.synced) folders.insert(ExtractFilePath(s.path));
  }
  for (const std::string& folder : folders) ops_->SyncFolder(folder);
}

Status FileTransaction::Commit() {
  if (done_) return failure_;
  if (open_) return Fail(Status::Message(staged_.back().path + kFileWriteError));
  for (const Staged& s : staged_) {
    if (ops_->IsFolder(s.path)) return Fail(Status::Message(s.path + kFileRenameError));
  }

  for (size_t i = 0; i < staged_.size(); ++i) {
    Staged& s = staged_[i];
    s.existed = ops_->Exists(s.path);
    if (s.existed && !s.synced) {
      // path appeared after its temporary was closed: it now has contents
      // to lose, so the new ones must be on the disk before they replace it.
      if (!ops_->Sync(s.temporary)) {
        std::string message = s.path + kFileWriteError + PutBack(i);
        RemoveTemporaries();
        SyncFolders();
        done_ = true;
        failure_ = Status::Message(message);
        return failure_;
      }
      s.synced = true;
    }
    const bool last = i + 1 == staged_.size();
    if (s.existed && !last) {
      const std::string backup = FreeBackupName(s.path);
      if (!ops_->Keep(s.path, backup)) {
        std::string message = s.path + kFileRenameError + PutBack(i);
        RemoveTemporaries();
        SyncFolders();
        done_ = true;
        failure_ = Status::Message(message);
        return failure_;
      }
      s.backup = backup;
    }
    if (!ops_->Rename(s.temporary, s.path)) {
      std::string message = s.path + kFileRenameError;
      // This file's own backup: a second name of the unchanged file, or the
      // file itself when it had to be moved there.
      if (!s.backup.empty()) {
        if (ops_->Exists(s.path)) {
          ops_->Remove(s.backup);
        } else if (!ops_->Rename(s.backup, s.path)) {
          message += "\n" + s.path + kFileRestoreError + ": it is missing; its contents are in " + s.backup;
        }
        s.backup.clear();
      }
      message += PutBack(i);
      RemoveTemporaries();
      SyncFolders();
      done_ = true;
      failure_ = Status::Message(message);
      return failure_;
    }
    s.renamed = true;
    s.temporary_left = false;
  }

  for (Staged& s : staged_) {
    if (!s.backup.empty()) ops_->Remove(s.backup);
  }
  SyncFolders();
  done_ = true;
  return Status::Ok();
}

void FileTransaction::Abort() {
  if (open_) {
    open_->Close();
    open_.reset();
  }
  if (!done_) RemoveTemporaries();
  done_ = true;
  if (failure_.ok()) failure_ = Status::Message("The replacement was abandoned: no file was replaced");
}

}  // namespace kestrin
