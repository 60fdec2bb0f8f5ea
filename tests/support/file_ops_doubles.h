// FileOps doubles for the tests of safe replacement: the real calls, except
// the ones a test makes fail, and a full disk under one name.
#ifndef KESTRIN_TESTS_SUPPORT_FILE_OPS_DOUBLES_H
#define KESTRIN_TESTS_SUPPORT_FILE_OPS_DOUBLES_H

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/output_file.h"
#include "platform/replace_file.h"

namespace kestrin::testing {

// Real calls, except those named in fail: "create", "write", "finish",
// "sync", "keep", "rename" with the path concerned (for a rename the source;
// for a write or finish the file being written), or with "*" for every path.
// Every call is listed in calls as "OP PATH"; a finish that syncs is listed
// first as "finish+sync PATH".
class FailingOps : public FileOps {
 public:
  std::set<std::pair<std::string, std::string>> fail;
  std::vector<std::string> calls;

  bool Create(OutputFile* file, const std::string& path) override {
    current_ = path;
    return Call("create", path) && FileOps::Create(file, path);
  }
  bool Write(OutputFile* file, const void* data, size_t size) override {
    return Call("write", current_) && FileOps::Write(file, data, size);
  }
  bool Finish(OutputFile* file, bool sync) override {
    bool ok = FileOps::Finish(file, sync);
    if (sync) calls.push_back("finish+sync " + current_);
    return Call("finish", current_) && ok;
  }
  bool Sync(const std::string& path) override { return Call("sync", path) && FileOps::Sync(path); }
  bool Keep(const std::string& path, const std::string& backup) override {
    return Call("keep", path) && FileOps::Keep(path, backup);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return Call("rename", from) && FileOps::Rename(from, to);
  }

 private:
  bool Call(const std::string& op, const std::string& path) {
    calls.push_back(op + " " + path);
    return fail.count({op, path}) == 0 && fail.count({op, "*"}) == 0;
  }
  std::string current_;
};

// Real calls, but the file created under the name full (every file created
// when full is empty) is the full device: it opens, and writing it fails as
// on a full disk. Tests skip where the system has no /dev/full.
class FullDiskOps : public FileOps {
 public:
  std::string full;

  bool Create(OutputFile* file, const std::string& path) override {
    return FileOps::Create(file, full.empty() || path == full ? std::string("/dev/full") : path);
  }
};

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_FILE_OPS_DOUBLES_H
