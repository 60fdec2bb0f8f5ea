/*
 * Turns a list of pieces, some changed, into a new table of entries and an ordered list of
 * segments that describe the new file; no file bytes are read or written here. PlanPack hands over
 * to Planner::Run, which checks the pieces, groups them with Blocks and walks the blocks in
 * template order, copying the gaps between them. InPlace picks LayInPlace or LayAfresh for each
 * block. Both append through Emit, whose running total out_ gives the position of what comes next,
 * and record table entries through Place.
 */
#include "pack/pack_plan.h"

#include <algorithm>

namespace kestrin {

namespace {

// Held in 64 bits so that comparisons with it and sums near it don't wrap.
constexpr uint64_t kLimit = UINT32_MAX;

// A block of the template behind its table: a cluster of pieces that share
// bytes (or one piece), or an empty piece that lies outside every cluster.
struct Block {
  uint64_t start = 0;
  uint64_t end = 0;             // == start for an empty piece
  std::vector<size_t> members;  // in template order, then by piece number
  bool point = false;
};

class Planner {
 public:
  Planner(const std::string& name, uint64_t template_size, const std::vector<PackPiece>& pieces,
          PackContent* content, PackPlan* plan)
      : name_(name), size_(template_size), pieces_(pieces), content_(content), plan_(plan) {}

  Status Run();

 private:
  // The one place that advances out_, so out_ stays the sum of the segment sizes. Callers may pass
  // a size of 0, for example when no padding is needed.
  void Emit(PackSegment::Kind kind, uint64_t start, uint64_t size, size_t piece = 0) {
    if (size == 0) return;
    PackSegment s;
    s.kind = kind;
    s.start = start;
    s.size = size;
    s.piece = piece;
    plan_->segments.push_back(s);
    out_ += size;
  }
  // Testing offset first keeps kLimit - offset from wrapping. Offset 4294967290 with length 5
  // fits; length 6 fails. The first failure is kept and planning goes on; Run returns it at the
  // end.
  void Place(size_t i, uint64_t offset, uint64_t length) {
    if (offset > kLimit || length > kLimit - offset) {
      if (failure_.ok()) {
        failure_ = Status::Message(name_ + " - Container Too Large: piece " + std::to_string(i + 1) +
                                   " would end at byte " + std::to_string(offset + length) +
                                   ", past the 32-bit offsets and lengths of the table (at most " +
                                   std::to_string(kLimit) + ")");
      }
      return;
    }
    plan_->entries[i].offset = static_cast<uint32_t>(offset);
    plan_->entries[i].length = static_cast<uint32_t>(length);
  }
  std::vector<Block> Blocks(uint64_t table_end);
  bool InPlace(const Block& b);
  void LayInPlace(const Block& b);
  void LayAfresh(const Block& b);

  const std::string& name_;
  const uint64_t size_;
  const std::vector<PackPiece>& pieces_;
  PackContent* content_;
  PackPlan* plan_;
  uint64_t out_ = 0;  // bytes of the new file planned so far
  Status failure_;
};

// The piece number breaks ties, so pieces at one offset sort the same way each time.
bool Ordered(const std::vector<PackPiece>& pieces, size_t a, size_t b) {
  if (pieces[a].offset != pieces[b].offset) return pieces[a].offset < pieces[b].offset;
  return a < b;
}

std::vector<Block> Planner::Blocks(uint64_t table_end) {
  std::vector<size_t> filled, empty, head;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].length > 0) {
      filled.push_back(i);
    } else if (pieces_[i].offset >= table_end) {
      empty.push_back(i);
    } else if (pieces_[i].new_length > 0) {
      head.push_back(i);  // an empty piece in the head that got bytes: first behind the table
    }  // else it keeps its offset in the head
  }
  auto order = [this](size_t a, size_t b) { return Ordered(pieces_, a, b); };
  std::sort(filled.begin(), filled.end(), order);
  std::sort(empty.begin(), empty.end(), order);

  std::vector<Block> clusters;
  for (size_t i : filled) {
    const uint64_t start = pieces_[i].offset;
    const uint64_t end = start + pieces_[i].length;
    // Pieces that only touch stay apart: 16..32 and 32..48 give two clusters. The end is a maximum
    // because a later piece may lie wholly inside an earlier one.
    if (!clusters.empty() && start < clusters.back().end) {
      clusters.back().end = std::max(clusters.back().end, end);
    } else {
      Block b;
      b.start = start;
      b.end = end;
      clusters.push_back(b);
    }
    clusters.back().members.push_back(i);
  }

  // An empty piece strictly inside a cluster belongs to it; any other one is
  // a point of its own, placed before a cluster that starts at its offset.
  std::vector<Block> points;
  // These go in before the other points, whose offsets are at least table_end, so points stays
  // sorted as the merge requires.
  for (size_t i : head) {
    Block p;
    p.start = p.end = table_end;
    p.point = true;
    p.members.push_back(i);
    points.push_back(p);
  }
  for (size_t i : empty) {
    const uint64_t at = pieces_[i].offset;
    // Finds the first cluster starting at or behind the piece, so the one before it starts
    // strictly earlier. With clusters 16..32 and 32..48, an empty piece at 20 joins the first,
    // while one at 32 becomes a point.
    auto after = std::upper_bound(clusters.begin(), clusters.end(), at,
                                  [](uint64_t value, const Block& b) { return value <= b.start; });
    if (after != clusters.begin() && at < std::prev(after)->end) {
      std::vector<size_t>& m = std::prev(after)->members;
      m.insert(std::upper_bound(m.begin(), m.end(), i, order), i);
      continue;
    }
    Block p;
    p.start = p.end = at;
    p.point = true;
    p.members.push_back(i);
    points.push_back(p);
  }

  std::vector<Block> blocks;
  blocks.reserve(clusters.size() + points.size());
  // A point must precede a cluster with the same start: Run sets its template position to each
  // block's end, so a point coming second would move it back and copy the cluster's bytes again.
  std::merge(points.begin(), points.end(), clusters.begin(), clusters.end(), std::back_inserter(blocks),
             [](const Block& a, const Block& b) { return a.start < b.start || (a.start == b.start && a.point && !b.point); });
  return blocks;
}

bool Planner::InPlace(const Block& b) {
  bool all_unchanged = true;
  for (size_t i : b.members) {
    if (pieces_[i].new_length != pieces_[i].length) return false;
    all_unchanged = all_unchanged && pieces_[i].unchanged;
  }
  // The content is asked only about several members with kept lengths, at least one of them
  // changed. A lone piece of the same length simply covers its own bytes.
  return all_unchanged || b.members.size() == 1 || content_->FitInPlace(b.members);
}

// The template's bytes of the cluster with the changed members' new bytes
// over them; where changed members overlap, their bytes agree (InPlace).
void Planner::LayInPlace(const Block& b) {
  // Signed, because earlier blocks may have shrunk and moved this one towards the front.
  const int64_t shift = static_cast<int64_t>(out_) - static_cast<int64_t>(b.start);
  uint64_t at = b.start;
  for (size_t i : b.members) {
    const PackPiece& p = pieces_[i];
    Place(i, static_cast<uint64_t>(static_cast<int64_t>(p.offset) + shift), p.length);
    const uint64_t end = uint64_t{p.offset} + p.length;
    // Bytes before at are already planned. In a cluster 16..48 with changed members 20..30 and
    // 24..40, the segments are template 16..20, the first piece whole, the second from its byte 6
    // for 10 bytes, then template 40..48.
    if (p.unchanged || end <= at) continue;
    if (p.offset > at) Emit(PackSegment::Kind::kTemplate, at, p.offset - at);
    const uint64_t from = std::max<uint64_t>(at, p.offset);
    Emit(PackSegment::Kind::kPiece, from - p.offset, end - from, i);
    at = end;
  }
  Emit(PackSegment::Kind::kTemplate, at, b.end - at);
}

// With alignment 16, a lone piece at 32..64 laid at 32 and shrunk to 20 bytes ends at 52; 12 zeros
// bring it to 64 and the shift stays 0. Shrunk to 10 bytes it ends at 42, 6 zeros follow, and the
// shift becomes -16.
void Planner::LayAfresh(const Block& b) {
  const uint64_t mask = plan_->alignment - 1;
  std::vector<size_t> placed;
  for (size_t i : b.members) {
    const PackPiece& p = pieces_[i];
    auto twin = std::find_if(placed.begin(), placed.end(), [&](size_t q) {
      return pieces_[q].offset == p.offset && pieces_[q].new_length == p.new_length && content_->SameNewBytes(q, i);
    });
    if (twin != placed.end()) {
      plan_->entries[i] = plan_->entries[*twin];
      continue;
    }
    // Unsigned wrap-around gives the distance to the next multiple: with alignment 16, 52 needs 12
    // zeros and 64 needs none.
    Emit(PackSegment::Kind::kZeros, 0, (0 - out_) & mask);
    Place(i, out_, p.new_length);
    Emit(PackSegment::Kind::kPiece, 0, p.new_length, i);
    placed.push_back(i);
  }
  // Zeros up to the shift the blocks behind need: a multiple of A.
  Emit(PackSegment::Kind::kZeros, 0, (b.end - out_) & mask);
}

Status Planner::Run() {
  const uint64_t count = pieces_.size();
  const uint64_t table_end = 8 + 8 * count;
  plan_->alignment = SharedAlignment(pieces_);
  plan_->entries.assign(pieces_.size(), Piece());
  plan_->segments.clear();

  bool all_unchanged = true;
  // Entries start as the template's, which is what an empty piece in the head without new bytes
  // keeps, as Blocks leaves it out.
  for (size_t i = 0; i < pieces_.size(); ++i) {
    plan_->entries[i].offset = pieces_[i].offset;
    plan_->entries[i].length = pieces_[i].length;
    all_unchanged = all_unchanged && pieces_[i].unchanged;
  }
  // Returns before the checks below, so a template with pieces in its table can still be copied
  // whole.
  if (all_unchanged) {
    Emit(PackSegment::Kind::kTemplate, 0, size_);
    plan_->size = out_;
    return Status::Ok();
  }
  for (size_t i = 0; i < pieces_.size(); ++i) {
    if (uint64_t{pieces_[i].offset} + pieces_[i].length > size_) {
      return Status::Message(name_ + " - piece " + std::to_string(i + 1) + " lies past the end of the template");
    }
    if (pieces_[i].new_length > kLimit) {
      return Status::Message(name_ + " - Container Too Large: piece " + std::to_string(i + 1) + " is " +
                             std::to_string(pieces_[i].new_length) + " bytes long; a piece holds at most " +
                             std::to_string(kLimit));
    }
    // Blocks and the walk below rely on this: each cluster starts at or behind table_end.
    if (pieces_[i].offset < table_end && pieces_[i].length > 0) {
      return Status::Message(name_ + " - piece " + std::to_string(i + 1) +
                             " shares bytes with the table of pieces in the template, so no piece can change");
    }
  }

  Emit(PackSegment::Kind::kHead, 0, table_end);
  uint64_t at = table_end;  // template bytes up to here are planned
  for (const Block& b : Blocks(table_end)) {
    if (b.start > at) Emit(PackSegment::Kind::kTemplate, at, b.start - at);
    at = std::max(at, b.start);
    if (InPlace(b)) {
      LayInPlace(b);
    } else {
      LayAfresh(b);
    }
    at = b.end;
  }
  if (at < size_) Emit(PackSegment::Kind::kTemplate, at, size_ - at);
  plan_->size = out_;
  return failure_;
}

}  // namespace

// Halving ends at 1 at the latest. Offsets 6144 and 8448 bring 4096 down to 2048, then to 256.
uint32_t SharedAlignment(const std::vector<PackPiece>& pieces) {
  uint32_t alignment = kMaxAlignment;
  bool any = false;
  for (const PackPiece& p : pieces) {
    if (p.length == 0) continue;
    any = true;
    while (p.offset % alignment != 0) alignment /= 2;
  }
  // With 1, the mask in LayAfresh is 0 and no zeros are added.
  return any ? alignment : 1;
}

Status PlanPack(const std::string& name, uint64_t template_size, const std::vector<PackPiece>& pieces,
                PackContent* content, PackPlan* plan) {
  // A new Planner for each plan, since Run doesn't reset out_ or failure_.
  Planner planner(name, template_size, pieces, content, plan);
  return planner.Run();
}

}  // namespace kestrin
