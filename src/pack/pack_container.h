// Packing pieces NN.d back into a GTDTl container shaped like a template:
// the container they were split from, or one like it.
//
// The new container has the template's piece count; piece i is the file
// SPLITS/NN.d ("%02d.d" of i, as split names them). Where the pieces are
// the template's own, the template comes back byte for byte; where they
// changed, the layout follows pack_plan.h.
//
// Everything is read and checked before anything is written: the template
// (its table, and its pieces as they are compared), every piece file
// (present, readable, at most 4294967295 bytes), the 32-bit limits of the
// new table, and that the output is not the template itself (compared as
// files, so another name or a link for it counts as the same). The output
// is then written through a FileTransaction: a new file beside it, synced,
// renamed over it. The template's bytes are not held meanwhile but read
// again as they are written; a template that can no longer be read then
// fails the write with its read error. On any failure the output and the
// template are as they were.
#ifndef KESTRIN_PACK_PACK_CONTAINER_H
#define KESTRIN_PACK_PACK_CONTAINER_H

#include <memory>
#include <string>
#include <vector>

#include "extract/container_file.h"
#include "pack/pack_plan.h"
#include "platform/byte_buffer.h"
#include "platform/folder_locks.h"
#include "platform/progress.h"
#include "platform/replace_file.h"
#include "platform/result.h"

namespace kestrin {

struct PackRequest {
  std::string splits;      // folder of the pieces; empty for the current folder
  std::string like;        // the template container
  std::string out_folder;  // empty, or a folder with its trailing separator
  // Told after each piece is read.
  ProgressCallback progress;
};

// out_folder followed by the template's file name.
std::string PackOutputPath(const PackRequest& request);

// Messages, besides those of loading the template and of FileTransaction:
//   OUT + " - the template container itself would be replaced; write the
//     packed container into another folder"
//   NN.d + " - File Open Error: the file of piece N is missing"
//   NN.d + " - File Open Error" / " - File Seek Error" / " - File Read Error"
//   NN.d + " - File Too Large: a piece holds at most 4294967295 bytes"
//   OUT + " - Container Too Large: piece N would end at byte B, past the
//     32-bit offsets and lengths of the table (at most 4294967295)"
//   OUT + " - piece N shares bytes with the table of pieces in the template,
//     so no piece can change"
Status PackContainer(const PackRequest& request, FileOps* ops = &SystemFileOps());

// The two halves of PackContainer, for a front end that prepares the output
// folder only once everything was found right.
class PackedContainer {
 public:
  class Content;  // the new bytes of the pieces (pack_container.cc)

  PackedContainer();
  ~PackedContainer();
  PackedContainer(const PackedContainer&) = delete;
  PackedContainer& operator=(const PackedContainer&) = delete;

  // Reads the template and every piece and plans the new container; nothing
  // is written. Holds the pieces' folder for reading (see folder_locks.h)
  // from then on, and the output folder for writing when it exists.
  Status Prepare(const PackRequest& request);
  // Writes the planned container over PackOutputPath(request), reading the
  // template's bytes again as they are written; takes the output folder for
  // writing first when Prepare could not (it was made since).
  Status Write(FileOps* ops = &SystemFileOps());
  // One line per clean-up of a stopped run's leftovers in the folders.
  const std::vector<std::string>& notes() const { return locks_.notes(); }

  // After Prepare: the template's pieces, each marked unchanged or not, and
  // the path the container goes to.
  const std::vector<PackPiece>& pieces() const { return pieces_; }
  const std::string& out_path() const { return out_; }

 private:
  ContainerFile template_;  // read piece by piece
  std::unique_ptr<uint8_t[]> blocks_;  // for comparing and copying the template's bytes
  std::vector<PackPiece> pieces_;
  std::unique_ptr<Content> content_;
  PackPlan plan_;
  std::string out_;
  std::string out_folder_;
  FolderLocks locks_;
};

}  // namespace kestrin

#endif  // KESTRIN_PACK_PACK_CONTAINER_H
