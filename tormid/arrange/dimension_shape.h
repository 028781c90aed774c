#pragma once
// The lines of a dimension and of a label's arrowhead, worked out in drawing coordinates before
// anything is drawn or built: the preview draws them and the commands build them, one path each.

#include <array>
#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "host/params/dimension.h"

namespace tormid::arrange {

/// One path of a dimension or label, as its points in order.
struct ShapePath {
  std::vector<host::Point2D> points;
  bool filled = false;
};

struct ArrowSize {
  double length = 0.0;
  double ratio = 0.0;  // half the base width over the length
  /// The record's style word: above open it is closed, above closed also filled.
  int style = static_cast<int>(host::ArrowStyle::kOpen);

  bool closed() const { return style > static_cast<int>(host::ArrowStyle::kOpen); }
  bool filled() const { return style > static_cast<int>(host::ArrowStyle::kClosed); }
};

/// The arrowhead with its tip at `tip` and its base towards `towards`: from the first base
/// corner to the tip and the second base corner, back to the first when it is closed; a filled
/// one is marked filled.
ShapePath ArrowHead(host::Point2D tip, host::Point2D towards, const ArrowSize& arrow);

enum class DimensionKind : int { kHorizontal = 0, kVertical = 1, kOblique = 2 };

struct DimensionInput {
  DimensionKind kind = DimensionKind::kHorizontal;
  /// The two measured points and the place of the dimension line and text.
  std::array<host::Point2D, 3> points{};
  double text_width = 0.0;
  double text_height = 0.0;
  ArrowSize arrow;
  /// The arrowheads outside the extension lines, with tails.
  bool outside = false;
};

struct DimensionShape {
  /// The extension lines, the pieces of the dimension line and the two arrowheads, in order.
  std::vector<ShapePath> paths;
  /// The outline of the gap that the text takes, for the preview.
  ShapePath gap;
  host::Point2D text_origin;
};

/// The dimension as the input lays it out; none for an oblique one whose two points lie within
/// 1e-8 of each other, which gives it no direction.
std::optional<DimensionShape> LayOutDimension(const DimensionInput& input);

/// The direction of the text: along x for a horizontal dimension, down for a vertical one,
/// from the first point to the second for an oblique one (radians); none when those coincide.
std::optional<double> DimensionTextAngle(DimensionKind kind, host::Point2D first,
                                         host::Point2D second);

}  // namespace tormid::arrange
