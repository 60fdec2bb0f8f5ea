// The layout of a packed container from sizes alone: the shared alignment,
// where moved pieces land, the zeros between them, and the 32-bit limits,
// with numbers too large to build as files.
#include "pack/pack_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// Answers the plan's questions about bytes as the test says: no two
// different pieces fit in place, and pieces have the same bytes only when
// named as twins.
class FakeContent : public PackContent {
 public:
  bool fit = false;
  std::vector<std::pair<size_t, size_t>> twins;
  bool FitInPlace(const std::vector<size_t>&) override { return fit; }
  bool SameNewBytes(size_t a, size_t b) override {
    for (auto t : twins) {
      if ((t.first == a && t.second == b) || (t.first == b && t.second == a)) return true;
    }
    return false;
  }
};

PackPiece Same(uint32_t offset, uint32_t length) { return {offset, length, length, true}; }
PackPiece Changed(uint32_t offset, uint32_t length, uint64_t new_length) {
  return {offset, length, new_length, false};
}

std::string Describe(const PackPlan& plan) {
  std::string s;
  for (const PackSegment& g : plan.segments) {
    switch (g.kind) {
      case PackSegment::Kind::kHead: s += "head"; break;
      case PackSegment::Kind::kTemplate: s += "t" + std::to_string(g.start); break;
      case PackSegment::Kind::kPiece: s += "p" + std::to_string(g.piece + 1) + "@" + std::to_string(g.start); break;
      case PackSegment::Kind::kZeros: s += "z"; break;
    }
    s += ":" + std::to_string(g.size) + " ";
  }
  return s;
}

std::vector<std::pair<uint32_t, uint32_t>> Entries(const PackPlan& plan) {
  std::vector<std::pair<uint32_t, uint32_t>> e;
  for (const Piece& p : plan.entries) e.push_back({p.offset, p.length});
  return e;
}

TEST(SharedAlignmentTest, LargestPowerOfTwoOfTheNonEmptyOffsets) {
  struct Case {
    std::vector<PackPiece> pieces;
    uint32_t alignment;
  } cases[] = {
      {{Same(16, 3), Same(32, 5)}, 16},
      {{Same(16, 3), Same(19, 5)}, 1},
      {{Same(24, 8), Same(32, 8), Same(40, 0)}, 8},
      {{Same(24, 8), Same(33, 0)}, 8},  // an empty piece's offset doesn't count
      {{Same(8192, 4), Same(16384, 4)}, kMaxAlignment},
      {{Same(0, 0), Same(7, 0)}, 1},  // nothing to keep aligned
      {{}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(SharedAlignment(c.pieces), c.alignment) << c.pieces.size();
}

// Two pieces, header and table of 24 bytes, at alignment 8:
//   24: piece 1 (6 bytes), 30: two gap bytes, 32: piece 2 (4), 36: 2 more.
TEST(PackPlanTest, ALengthChangeMovesTheLaterPiecesByMultiplesOfTheAlignment) {
  struct Case {
    const char* what;
    uint64_t new_length;
    std::string segments;
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    uint64_t size;
  } cases[] = {
      {"grown by one", 7, "head:24 p1@0:7 z:7 t30:2 t32:4 t36:2 ", {{24, 7}, {40, 4}}, 46},
      {"grown by ten", 16, "head:24 p1@0:16 z:6 t30:2 t32:4 t36:2 ", {{24, 16}, {48, 4}}, 54},
      {"shrunk by one: zeros keep the rest in place", 5, "head:24 p1@0:5 z:1 t30:2 t32:4 t36:2 ",
       {{24, 5}, {32, 4}}, 38},
      {"emptied", 0, "head:24 z:6 t30:2 t32:4 t36:2 ", {{24, 0}, {32, 4}}, 38},
      {"same length, other bytes: in place", 6, "head:24 p1@0:6 t30:2 t32:4 t36:2 ", {{24, 6}, {32, 4}}, 38},
  };
  for (const Case& c : cases) {
    FakeContent content;
    PackPlan plan;
    ASSERT_TRUE(PlanPack("out", 38, {Changed(24, 6, c.new_length), Same(32, 4)}, &content, &plan).ok()) << c.what;
    EXPECT_EQ(plan.alignment, 8u);
    EXPECT_EQ(Describe(plan), c.segments) << c.what;
    EXPECT_EQ(Entries(plan), c.entries) << c.what;
    EXPECT_EQ(plan.size, c.size) << c.what;
  }
}

TEST(PackPlanTest, NothingChangedIsTheTemplateWhole) {
  FakeContent content;
  PackPlan plan;
  // Piece 2 lies over the table: harmless while nothing changes.
  ASSERT_TRUE(PlanPack("out", 100, {Same(40, 10), Same(0, 100), Same(40, 10)}, &content, &plan).ok());
  EXPECT_EQ(Describe(plan), "t0:100 ");
  EXPECT_EQ(Entries(plan), (std::vector<std::pair<uint32_t, uint32_t>>{{40, 10}, {0, 100}, {40, 10}}));
}

TEST(PackPlanTest, PiecesThatShareBytesAreSeparatedWhenTheyNoLongerAgree) {
  // Pieces 1 and 3 are one range, piece 2 lies inside it, piece 4 behind;
  // alignment 4. Piece 3 changed its bytes but not its length.
  const std::vector<PackPiece> pieces = {Same(40, 12), Same(44, 4), Changed(40, 12, 12), Same(52, 4)};
  FakeContent content;
  PackPlan plan;
  ASSERT_TRUE(PlanPack("out", 56, pieces, &content, &plan).ok());
  EXPECT_EQ(plan.alignment, 4u);
  // Pieces 1 and 3 first (same offset, piece order), then piece 2, each
  // laid down whole; piece 4 moves by what they grew.
  EXPECT_EQ(Describe(plan), "head:40 p1@0:12 p3@0:12 p2@0:4 t52:4 ");
  EXPECT_EQ(Entries(plan), (std::vector<std::pair<uint32_t, uint32_t>>{{40, 12}, {64, 4}, {52, 12}, {68, 4}}));

  // When their new bytes still agree they stay one range.
  content.fit = true;
  ASSERT_TRUE(PlanPack("out", 56, pieces, &content, &plan).ok());
  EXPECT_EQ(Describe(plan), "head:40 p3@0:12 t52:4 ");
  EXPECT_EQ(Entries(plan), (std::vector<std::pair<uint32_t, uint32_t>>{{40, 12}, {44, 4}, {40, 12}, {52, 4}}));
}

TEST(PackPlanTest, TwinsKeepSharingOneCopy) {
  // Pieces 1 and 2 share their bytes and grew alike; alignment 1.
  FakeContent content;
  content.twins = {{0, 1}};
  PackPlan plan;
  ASSERT_TRUE(PlanPack("out", 42, {Changed(32, 5, 6), Changed(32, 5, 6), Same(37, 5)}, &content, &plan).ok());
  EXPECT_EQ(Describe(plan), "head:32 p1@0:6 t37:5 ");
  EXPECT_EQ(Entries(plan), (std::vector<std::pair<uint32_t, uint32_t>>{{32, 6}, {32, 6}, {38, 5}}));
}

TEST(PackPlanTest, EmptyPiecesKeepTheirPlaceAmongTheOthers) {
  // Header and table of 48 bytes (5 pieces), alignment 8.
  //   piece 1: empty at 0 (in the head), piece 2: 48..56, piece 3: empty
  //   at 52 (inside piece 2), piece 4: empty at 56 (between), piece 5: 56..60
  const std::vector<PackPiece> pieces = {Same(0, 0), Changed(48, 8, 10), Same(52, 0), Same(56, 0), Same(56, 4)};
  FakeContent content;
  PackPlan plan;
  ASSERT_TRUE(PlanPack("out", 60, pieces, &content, &plan).ok());
  EXPECT_EQ(plan.alignment, 8u);
  // Piece 3 follows piece 2 at the next multiple of 8; piece 4 stays just
  // before piece 5.
  EXPECT_EQ(Describe(plan), "head:48 p2@0:10 z:6 t56:4 ");
  EXPECT_EQ(Entries(plan),
            (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {48, 10}, {64, 0}, {64, 0}, {64, 4}}));

  // Empty pieces that get bytes: the one in the head goes first behind the
  // table, the other one where it was; both aligned.
  const std::vector<PackPiece> filled = {Changed(0, 0, 3), Same(48, 8), Same(52, 0), Changed(56, 0, 2), Same(56, 4)};
  ASSERT_TRUE(PlanPack("out", 60, filled, &content, &plan).ok());
  EXPECT_EQ(Describe(plan), "head:48 p1@0:3 z:5 t48:8 p4@0:2 z:6 t56:4 ");
  EXPECT_EQ(Entries(plan),
            (std::vector<std::pair<uint32_t, uint32_t>>{{48, 3}, {56, 8}, {60, 0}, {64, 2}, {72, 4}}));
}

TEST(PackPlanTest, PiecesPastThe32BitLimitFail) {
  FakeContent content;
  PackPlan plan;
  // Alignment 32; piece 2 ends at 4294967295, the last byte a 32-bit table
  // can reach. Any growth of piece 1 moves it by 32.
  const std::vector<PackPiece> pieces = {Changed(0x20, 0xE0, 0xE1), Same(0x100, 0xFFFFFEFFu)};
  Status s = PlanPack("out.dat", 0xFFFFFFFFu, pieces, &content, &plan);
  EXPECT_EQ(s.message(),
            "out.dat - Container Too Large: piece 2 would end at byte 4294967327, past the 32-bit offsets and "
            "lengths of the table (at most 4294967295)");
  for (uint64_t fits : {0xE0, 0xC0}) {
    std::vector<PackPiece> p = pieces;
    p[0].new_length = fits;
    ASSERT_TRUE(PlanPack("out.dat", 0xFFFFFFFFu, p, &content, &plan).ok()) << fits;
    EXPECT_EQ(plan.entries[1].offset, fits == 0xE0 ? 0x100u : 0xE0u);
  }

  s = PlanPack("out.dat", 64, {Changed(16, 8, uint64_t{1} << 32)}, &content, &plan);
  EXPECT_EQ(s.message(),
            "out.dat - Container Too Large: piece 1 is 4294967296 bytes long; a piece holds at most 4294967295");
}

TEST(PackPlanTest, APieceOverTheTableCanOnlyStayAsItIs) {
  FakeContent content;
  PackPlan plan;
  Status s = PlanPack("out.dat", 64, {Same(0, 64), Changed(32, 4, 5)}, &content, &plan);
  EXPECT_EQ(s.message(), "out.dat - piece 1 shares bytes with the table of pieces in the template, so no piece can change");
}

}  // namespace
}  // namespace kestrin
