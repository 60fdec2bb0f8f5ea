// Fitting a caption into its control without changing the control: the font
// height that every caption has, or the largest smaller height at which the
// text, measured with the font in use, is no wider than the room; when even
// the smallest height is too wide, that height with its characters narrowed
// until the text fits. A window system's face may be wider than the one the
// layout was drawn with, and then a fixed font would cut the text.
#ifndef KESTRIN_APP_CAPTION_FIT_H
#define KESTRIN_APP_CAPTION_FIT_H

#include <algorithm>
#include <functional>
#include <string>

namespace kestrin {

// A font of the captions' face: its pixel height, and the average width of
// its characters in pixels (0: as the face draws them at that height).
struct CaptionFont {
  int height = 0;
  int char_width = 0;
  bool operator==(const CaptionFont& other) const {
    return height == other.height && char_width == other.char_width;
  }
};

// The pixel width of a text drawn with a font.
using MeasureCaption = std::function<int(const std::string& text, const CaptionFont& font)>;

// Captions are never drawn smaller than this (unless the window's own
// height is smaller).
inline constexpr int kSmallestCaptionHeight = 8;

// The font for `text` in `room` pixels, starting from `height`: the first
// that fits of `height`, `height` - 1, ... down to kSmallestCaptionHeight,
// then of that smallest height with character widths from its height down
// to 1. A text that fits nowhere gets the narrowest.
inline CaptionFont FitCaption(const std::string& text, int room, int height, const MeasureCaption& measure) {
  const int smallest = std::min(height, kSmallestCaptionHeight);
  for (int h = height; h >= smallest; --h) {
    if (measure(text, CaptionFont{h, 0}) <= room) return CaptionFont{h, 0};
  }
  for (int w = smallest; w > 1; --w) {
    if (measure(text, CaptionFont{smallest, w}) <= room) return CaptionFont{smallest, w};
  }
  return CaptionFont{smallest, 1};
}

}  // namespace kestrin

#endif  // KESTRIN_APP_CAPTION_FIT_H
