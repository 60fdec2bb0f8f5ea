// SourceBytes: the bytes of a picked source file while an action takes it
// apart. A caller that keeps the file's bytes (the window holds the source
// it last loaded) gives a buffer, and the file is read whole into it, as
// LoadSourceFile does. A caller that keeps nothing gives none: the file is
// then mapped where the system allows it, so nothing is copied, and read
// whole into a buffer of its own elsewhere, with the same failures and
// messages either way.
//
// A mapping shows the file as it is now, so an action that is about to
// create or truncate one of its outputs asks BeforeOverwriting() first: when
// that output is the source file itself (the same name, a link to it), its
// bytes are copied before it is truncated, and the action goes on with them
// as if the file had been read whole at the start.
#ifndef KESTRIN_EXTRACT_SOURCE_BYTES_H
#define KESTRIN_EXTRACT_SOURCE_BYTES_H

#include <string>

#include "extract/source_file.h"
#include "platform/byte_buffer.h"
#include "platform/byte_reader.h"
#include "platform/mapped_file.h"
#include "platform/result.h"

namespace kestrin {

class SourceBytes {
 public:
  // kept: the buffer that takes and keeps the file's bytes, or nullptr.
  explicit SourceBytes(ByteBuffer* kept) : kept_(kept) {}
  SourceBytes(const SourceBytes&) = delete;
  SourceBytes& operator=(const SourceBytes&) = delete;

  // Reads or maps the file at path and applies the type test. Failures as
  // LoadSourceFile's; nothing is held then.
  Status Load(const std::string& path, TypeTest test);

  // The file's bytes. Valid until the next Load() or BeforeOverwriting().
  ByteReader reader() const { return bytes_; }

  // To be called before the file at path is created or truncated. When the
  // source is mapped and path leads to it, its bytes are copied into a
  // buffer and the mapping let go (reader() then gives the copy). Fails
  // only when no memory for the copy can be had ("Memory allocation Error").
  Status BeforeOverwriting(const std::string& path);

 private:
  ByteBuffer* kept_;
  ByteBuffer own_;  // the bytes when the caller keeps none and no mapping is had
  MappedFile map_;
  ByteReader bytes_;
  std::string path_;
  bool mapped_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_SOURCE_BYTES_H
