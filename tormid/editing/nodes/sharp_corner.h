#pragma once
// Sharpening rounded corners by example: a rectangle round one rounded corner of a closed
// selected path gives the corner's length and turn, and every run of marked curve nodes that
// turns as much within as little length becomes two lines meeting where the run's end tangents
// cross.

#include <array>
#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid::nodes {

/// The sample rectangle, shared by the command and its two bands: its corners in order round
/// it, (x1, y1), (x1, y2), (x2, y2), (x2, y1) for two defining points, and the corner that the
/// moving band drags.
struct SampleRectangle {
  std::array<host::Point2D, 4> corners;
  int moving = 0;
};
SampleRectangle RectangleFrom(host::Point2D first, host::Point2D second);
/// The corner nearest to the point becomes the moving one (ties to the lower index).
void PickSampleCorner(host::Point2D point, SampleRectangle& rectangle);
/// Moves the moving corner to the point, the sides staying parallel to the axes.
void MoveSampleCorner(host::Point2D point, SampleRectangle& rectangle);

/// What a sample corner gives: runs at most `max_length` long that turn by more than `low` and
/// at most `high` (radians) are sharpened.
struct SampleCorner {
  double max_length = 0.0;
  double low = 0.0;
  double high = 0.0;
};
/// Why a sample corner cannot be used.
enum class SampleError : int {
  kTooFewNodes = -1,   // fewer than two nodes inside, or no length between them
  kSeveralPaths = -2,  // nodes of more than one path inside
  kTooManyNodes = -3,  // more than 25 nodes inside
  kNoLength = -4,      // a length could not be measured
  kNotOneRun = -5,     // the nodes inside are not one run (a run may wrap through the start)
  kNoTangent = -6,
  kAngleOutside = -7,  // the corner turns by less than 20 or more than 160 degrees
};
struct SampleAnalysis {
  std::optional<SampleCorner> corner;
  SampleError error = SampleError::kTooFewNodes;
};
/// Measures the rounded corner whose nodes lie inside the rectangle, on the selected closed paths.
SampleAnalysis AnalyseSampleCorner(const SampleRectangle& rectangle);

/// The length of a path from one node's point on to another's (through the nodes between);
/// none when they are not of one path or the end of the path comes first.
std::optional<double> PathLengthBetweenNodes(host::Handle from, host::Handle to);
/// The angle between two directions, 0 when either has no length.
double VectorTurnAngle(host::Point2D v, host::Point2D u);

/// Sharpens every run of marked curve nodes of a path that matches the sample corner; a closed
/// path whose closing and first segments then lie in line is joined across its start. False
/// when the host refused an edit.
bool SharpenMatchingCorners(host::Handle path, const SampleCorner& corner);

}  // namespace tormid::nodes
