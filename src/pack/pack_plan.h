// Where every byte of a container goes when it is built again from its
// pieces, some of them changed.
//
// The template is the container the pieces came from. Its header and table
// (bytes 0 to 8 + 8 * count) stay first; the table's entries are rewritten.
// Every other byte of the template belongs to a block, in file order:
//
// - a cluster: the bytes of pieces that overlap (share bytes), or of one
//   piece alone. An empty piece whose offset lies strictly inside a cluster
//   belongs to it;
// - an empty piece anywhere else: a point with no bytes;
// - a gap: template bytes that no piece covers (between pieces, behind the
//   last one). They are copied as they are and move with their neighbours.
//
// The alignment A is the largest power of two, at most kMaxAlignment, that
// divides the template offset of every non-empty piece. The blocks are laid
// out in template order with a running shift S (new position minus template
// position), which starts at 0 and is a multiple of A at every cluster:
//
// - A cluster whose new bytes can be written over the template's bytes in
//   place (every member keeps its length, and where members share bytes their
//   new bytes agree) keeps its shape: members move by S, nothing else changes.
// - Any other cluster is laid out afresh: its members in template order (then
//   by piece number), each at the next multiple of A, zero bytes between;
//   members with the same template offset and the same new bytes share one
//   copy. Behind it, zero bytes bring S up to the next multiple of A, so the
//   blocks behind keep their alignment (a piece that shrank leaves zeros, the
//   pieces behind stay where they were while the shrink is under A).
//
// So with no piece changed, the template comes back byte for byte.
// Offsets and lengths are 32-bit numbers: a piece that would end past
// 4294967295 fails the plan.
#ifndef KESTRIN_PACK_PACK_PLAN_H
#define KESTRIN_PACK_PACK_PLAN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extract/container.h"
#include "platform/result.h"

namespace kestrin {

inline constexpr uint32_t kMaxAlignment = 4096;

// Piece i of the template and what the packer knows of its new bytes.
struct PackPiece {
  uint32_t offset = 0;      // in the template
  uint32_t length = 0;      // in the template
  uint64_t new_length = 0;  // of its new bytes
  bool unchanged = false;   // the new bytes are the template's bytes at offset
};

// What the plan asks about the new bytes beyond their lengths. Indices are
// into the plan's piece list (piece number - 1).
class PackContent {
 public:
  virtual ~PackContent() = default;
  // True when the members' new bytes (each as long as in the template),
  // written over the template at their offsets, leave every member reading
  // its own new bytes.
  virtual bool FitInPlace(const std::vector<size_t>& members) = 0;
  // True when pieces a and b have the same new bytes.
  virtual bool SameNewBytes(size_t a, size_t b) = 0;
};

struct PackSegment {
  enum class Kind {
    kHead,      // the template's first 8 bytes and the new table
    kTemplate,  // template bytes from start
    kPiece,     // new bytes of piece, from start
    kZeros,     // zero bytes
  };
  Kind kind = Kind::kZeros;
  uint64_t start = 0;
  uint64_t size = 0;
  size_t piece = 0;
};

struct PackPlan {
  uint32_t alignment = 1;
  std::vector<Piece> entries;         // the new table, piece 1 first
  std::vector<PackSegment> segments;  // the new file, in order
  uint64_t size = 0;                  // of the new file
};

// The largest power of two up to kMaxAlignment dividing every offset of a
// non-empty piece (kMaxAlignment when there is none).
uint32_t SharedAlignment(const std::vector<PackPiece>& pieces);

// Plans the new container. name is the container being written, for the
// messages. Fails when a piece would end past the 32-bit limit, or when a
// piece shares bytes with the header or table while anything changes.
Status PlanPack(const std::string& name, uint64_t template_size, const std::vector<PackPiece>& pieces,
                PackContent* content, PackPlan* plan);

}  // namespace kestrin

#endif  // KESTRIN_PACK_PACK_PLAN_H
