// Status: the outcome of a core operation. A failure carries the exact text
// the user sees; the front end decides how to show it (a message box, or
// stderr and an exit code). The core never throws across its API.
#ifndef KESTRIN_PLATFORM_RESULT_H
#define KESTRIN_PLATFORM_RESULT_H

#include <string>
#include <utility>

namespace kestrin {

class Status {
 public:
  // How a failure reaches the user.
  enum class Kind {
    kOk,
    kMessage,    // a message box (ShowMessage); the action ends in the busy look
    kException,  // a platform error shown by the application's exception display
    kFatal,      // shown, then the application terminates (exhausted memory)
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status Message(std::string text) { return Status(Kind::kMessage, std::move(text)); }
  static Status Exception(std::string text) { return Status(Kind::kException, std::move(text)); }
  static Status Fatal(std::string text) { return Status(Kind::kFatal, std::move(text)); }
  static Status OutOfMemory() { return Fatal("Memory allocation Error"); }

  bool ok() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  const std::string& message() const { return message_; }

 private:
  Status(Kind kind, std::string text) : kind_(kind), message_(std::move(text)) {}

  Kind kind_ = Kind::kOk;
  std::string message_;
};

// Message endings of file failures, appended to the path concerned.
inline constexpr const char kFileOpenError[] = " - File Open Error";
inline constexpr const char kFileSeekError[] = " - File Seek Error";
inline constexpr const char kFileReadError[] = " - File Read Error";
inline constexpr const char kUnknownFileType[] = " - Unknown File Type";
inline constexpr const char kFileCreationError[] = " - File Creation Error";
inline constexpr const char kFileWriteError[] = " - File Write Error";
inline constexpr const char kResultWriteError[] = " - Result Write Error";
inline constexpr const char kFileRenameError[] = " - File Rename Error";
inline constexpr const char kFileRestoreError[] = " - File Restore Error";

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_RESULT_H
