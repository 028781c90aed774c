#include "kelvra/regions/exact_offset/offset_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/geometry.h"

namespace kelvra {

namespace {

constexpr double kCurveToleranceShare = 0.1;
constexpr double kFinestCurveTolerance = 0.001;
constexpr double kCoarsestCurveTolerance = 0.01;

OffsetElement ElementOf(const host::CurvePiece& piece) {
  if (!piece.is_arc) return OffsetElement::Line(piece.start, piece.end);
  return OffsetElement::Arc(piece.centre, piece.radius, piece.start_angle, piece.sweep);
}

}  // namespace

double OffsetCurveTolerance(double distance) {
  return std::clamp(kCurveToleranceShare * std::fabs(distance), kFinestCurveTolerance,
                    kCoarsestCurveTolerance);
}

bool AddLineRun(OffsetBuffers& buffers, Point2D from, Point2D to) {
  return buffers.AddElement(OffsetElement::Line(from, to, true));
}

bool AddCubicRun(OffsetBuffers& buffers, const Cubic& curve, double curve_tolerance) {
  const std::vector<host::CurvePiece> pieces = host::CurveToOffsetElements(curve_tolerance, curve);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    OffsetElement element = ElementOf(pieces[i]);
    element.ends_run = i + 1 == pieces.size();
    if (!buffers.AddElement(element)) return false;
  }
  return true;
}

Code FillElementBuffer(OffsetBuffers& buffers, const PathRecord& path, double curve_tolerance) {
  if (path.points.empty()) return Code::kDone;
  Point2D current = path.points[0];
  std::size_t slot = 1;
  while (slot < path.points.size()) {
    bool added = false;
    if (path.codes[slot] == ElementCode::kLineEnd) {
      added = AddLineRun(buffers, current, path.points[slot]);
      current = path.points[slot];
      slot += 1;
    } else if (path.codes[slot] == ElementCode::kControl && slot + 2 < path.points.size() &&
               path.codes[slot + 1] == ElementCode::kControl &&
               path.codes[slot + 2] == ElementCode::kCubicEnd) {
      const Cubic curve{current, path.points[slot], path.points[slot + 1], path.points[slot + 2]};
      added = AddCubicRun(buffers, curve, curve_tolerance);
      current = curve.p3;
      slot += 3;
    } else {
      return Code::kBadArgument;
    }
    if (!added) return Code::kOutOfMemory;
  }
  return Code::kDone;
}

}  // namespace kelvra
