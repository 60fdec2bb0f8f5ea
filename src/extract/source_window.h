// SourceWindow: the bytes of a picked source file for an action that walks
// through it from front to back (the string list, the dev text listings).
//
// A caller that keeps the file's bytes gives a buffer, and the file is read
// whole into it, as LoadSourceFile does. A caller that keeps nothing gives
// none: the file is then read through a window of 256 KiB (see
// file_window.h), so that neither a buffer of the file's size nor the
// system's work of clearing its pages is needed. Files the window doesn't
// take (no regular file, empty, larger than kMaxWindowed) are read whole
// into a buffer of its own, with the same failures and messages.
//
// An action asks for the bytes at an offset with Show(); in the whole case
// it gets all of the file from there on, in the windowed case at least what
// it asked for. The outputs are the same either way.
//
// An action that is about to create or truncate one of its outputs asks
// BeforeOverwriting() first: when the source is windowed and that output is
// the source file itself (the same name, a link to it), its bytes are read
// whole before it is truncated, and the action goes on with them.
#ifndef KESTRIN_EXTRACT_SOURCE_WINDOW_H
#define KESTRIN_EXTRACT_SOURCE_WINDOW_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "extract/source_file.h"
#include "platform/byte_buffer.h"
#include "platform/byte_reader.h"
#include "platform/file_window.h"
#include "platform/result.h"

namespace kestrin {

// How an action reads a source that its caller keeps none of. Tests choose
// tiny windows to have records cross from one window into the next.
struct WindowedRun {
  // Small enough that the bytes a read puts into the window are still in
  // the processor's cache when they are converted (a 2 MiB window took about
  // 10 % more processor time), large enough that a read costs little.
  size_t window = size_t{256} << 10;
  // Whether the next window is read on a second thread while this one is
  // worked on (see file_window.h).
  bool read_ahead = true;
};

class SourceWindow {
 public:
  // Larger files are loaded whole: a sparse file of a terabyte then fails at
  // once for want of memory, as reading it whole always did, instead of
  // being walked through for hours.
  static constexpr uint64_t kMaxWindowed = uint64_t{1} << 30;

  // kept: the buffer that takes and keeps the file's bytes, or nullptr.
  SourceWindow(ByteBuffer* kept, const WindowedRun& run)
      : kept_(kept), window_size_(run.window > 0 ? run.window : 1), read_ahead_(run.read_ahead) {}
  SourceWindow(const SourceWindow&) = delete;
  SourceWindow& operator=(const SourceWindow&) = delete;

  // Opens or loads the file at path and applies the type test (which sees
  // at least the file's first 64 bytes). Failures as LoadSourceFile's.
  Status Load(const std::string& path, TypeTest test);

  size_t size() const { return windowed_ ? window_.size() : whole().size(); }
  bool Has(size_t at, size_t n) const { return at <= size() && n <= size() - at; }

  // The bytes from at on, at least the n there (Has(at, n) must hold): a
  // reader whose offset 0 is the file's offset at. False when the file
  // can't be read; Failure() then gives the message.
  bool Show(size_t at, size_t n, ByteReader* bytes) {
    if (windowed_) return window_.Show(at, n, bytes);
    *bytes = whole().From(at);
    return true;
  }
  // path + " - File Read Error", or "Memory allocation Error".
  Status Failure() const;

  // To be called before the file at path is created or truncated: when the
  // source is not held whole and path leads to it, its bytes are taken
  // whole now. Fails only when they can't be had (with LoadSourceFile's
  // messages).
  Status BeforeOverwriting(const std::string& path);

 private:
  ByteReader whole() const { return kept_ ? kept_->reader() : own_.reader(); }

  ByteBuffer* kept_;
  ByteBuffer own_;  // the bytes read whole when the caller keeps none
  FileWindow window_;
  size_t window_size_;
  bool read_ahead_;
  std::string path_;
  TypeTest test_ = nullptr;
  bool windowed_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_SOURCE_WINDOW_H
