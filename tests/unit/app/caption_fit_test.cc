#include "app/caption_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// A made-up face: each character is half the height wide (rounded down),
// or the given character width.
int HalfHeightFace(const std::string& text, const CaptionFont& font) {
  const int per_char = font.char_width > 0 ? font.char_width : font.height / 2;
  return static_cast<int>(text.size()) * per_char;
}

TEST(CaptionFitTest, TheLargestFontThatFitsTheRoom) {
  const std::string forty(40, 'x');  // 40 characters: 200 pixels at 10 and 11, 160 at 8 and 9
  struct Case {
    std::string text;
    int room;
    int height;
    CaptionFont expected;
  } const cases[] = {
      {"short", 199, 11, {11, 0}},          // fits as it is
      {"", 0, 11, {11, 0}},                 // nothing to fit
      {forty, 200, 11, {11, 0}},            // exactly as wide as the room
      {forty, 199, 11, {9, 0}},             // one pixel too wide: 11 and 10 draw alike
      {forty, 160, 11, {9, 0}},             // the largest height that fits, not the smallest
      {forty, 159, 11, {8, 3}},             // no height fits: the smallest, narrowed
      {forty, 120, 11, {8, 3}},             // narrowed exactly to the room
      {forty, 39, 11, {8, 1}},              // fits nowhere: the narrowest there is
      {forty, 200, 6, {6, 0}},              // a window font below the smallest
      {forty, 119, 6, {6, 2}},              // which is then the one narrowed
  };
  for (const Case& c : cases) {
    const CaptionFont got = FitCaption(c.text, c.room, c.height, HalfHeightFace);
    EXPECT_EQ(got, c.expected) << c.text.size() << " characters in " << c.room << " from " << c.height
                               << ": got " << got.height << "/" << got.char_width;
    // Whatever can fit, does.
    if (c.room >= static_cast<int>(c.text.size())) {
      EXPECT_LE(HalfHeightFace(c.text, got), c.room) << c.room;
    }
  }
}

TEST(CaptionFitTest, TriesOnlyFontsBetweenTheWindowsAndTheSmallest) {
  std::vector<CaptionFont> tried;
  auto measure = [&tried](const std::string& text, const CaptionFont& f) {
    tried.push_back(f);
    return HalfHeightFace(text, f);
  };
  const CaptionFont got = FitCaption(std::string(100, 'x'), 10, 11, measure);
  EXPECT_EQ(got, (CaptionFont{8, 1}));
  ASSERT_FALSE(tried.empty());
  EXPECT_EQ(tried.front(), (CaptionFont{11, 0}));
  for (const CaptionFont& f : tried) {
    EXPECT_LE(f.height, 11);
    EXPECT_GE(f.height, kSmallestCaptionHeight);
    EXPECT_GE(f.char_width, 0);
    EXPECT_LE(f.char_width, kSmallestCaptionHeight);
  }
}

}  // namespace
}  // namespace kestrin
