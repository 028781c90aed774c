/*
 * Turns a path record into the lines and arcs that an exact offset works on, appended to the
 * caller's buffers. FillElementBuffer checks the form of the path, splits it into segments and
 * hands each one to AddLineRun or AddCubicRun, which mark where a source segment ends. The first
 * failure stops the work, and elements added before it stay in the buffers.
 */
#include "kelvra/regions/exact_offset/offset_input.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"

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
    // A curve split into three pieces gets false, false, true, so the joints inside it stay
    // distinct from the end of the source segment.
    element.ends_run = i + 1 == pieces.size();
    if (!buffers.AddElement(element)) return false;
  }
  return true;
}

Code FillElementBuffer(OffsetBuffers& buffers, const PathRecord& path, double curve_tolerance) {
  if (path.points.size() <= 1) return Code::kDone;
  const Result<bool> long_form = PathIsLongForm(path);
  if (!long_form || *long_form) return Code::kBadArgument;
  const Result<std::vector<Segment>> segments = ReadSegments(path);
  if (!segments) return Code::kBadArgument;
  for (const Segment& segment : *segments) {
    bool added = false;
    if (const Line* line = segment.line()) {
      added = AddLineRun(buffers, line->start, line->end);
    } else if (const Cubic* curve = segment.cubic()) {
      added = AddCubicRun(buffers, *curve, curve_tolerance);
    } else {
      return Code::kBadArgument;
    }
    if (!added) return Code::kOutOfMemory;
  }
  return Code::kDone;
}

}  // namespace kelvra
