#pragma once
// The layout of a text and its characters, as the text builder and every text object keep them.

#include <cstdint>

#include "host/geometry_types.h"

namespace host {

enum class TextAlignment : int { kRight = -1, kCentre = 0, kLeft = 1, kLeftToo = 3 };

/// The layout of every text, straight or on an arc. Lengths in inches, angles in radians.
struct ArcTextRecord {
  Point2D anchor;
  TextAlignment alignment = TextAlignment::kLeft;
  bool on_arc = false;
  int orientation = 0;
  bool invert = false;
  int placement = 0;
  double width_ratio = 1.0;
  double height = 1.0;    // height of capitals
  double tracking = 0.0;  // extra advance, percent of the height
  Point2D centre;
  double radius = 0.0;
  double start_angle = 0.0;
  double angle = 0.0;
  double slant = 0.0;
  bool mirrored = false;
  double line_advance = 0.0;
  double word_spacing = 0.0;
  friend bool operator==(const ArcTextRecord&, const ArcTextRecord&) = default;
};

inline constexpr std::uint16_t kEndOfText = 0;
inline constexpr std::uint16_t kLineFeed = 10;
inline constexpr std::uint16_t kCarriageReturn = 13;

struct TextCharRecord {
  std::uint16_t code = kEndOfText;  // 0 ends the text, 10 or 13 starts a line
  double kerning = 0.0;             // extra advance, inches
  int font = 0;
  int style = 0;
  double size = 0.0;  // 0 takes the layout's height
  double slant = 0.0;
  double rise = 0.0;
  friend bool operator==(const TextCharRecord&, const TextCharRecord&) = default;
};

}  // namespace host
