#pragma once
// Splitting one element: cubics at one or two parameters, and any element at a given split
// point, which both pieces share exactly (arcs split as segments, Arc::SplitAt); and moving a
// path's end point.

#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

struct ElementRef;

/// The points strictly between a cubic's ends after splitting it, in path order: for one
/// parameter c1, c2, s, c3, c4; for two, c1, c2, s1, c3, c4, s2, c5, c6. The second parameter
/// is rewritten as its parameter on the part after the first. kBadArgument for another count.
Result<std::vector<Point2D>> SplitCubicAt(const Cubic& curve, std::span<double> parameters);

/// Moves the path's end point to `end`; a last arc is turned to end there (Arc::EndingAt). The
/// last element's box and the path's box follow when the path keeps element boxes.
/// kBadElement when the last code ends no element.
Code MovePathEnd(PathRecord& path, Point2D end);
/// The same with the path's box left as it was, for a caller that knows it another way.
Code MoveLastElementEnd(PathRecord& path, Point2D end);

/// One piece of a split element: its slots from its first, the source's codes slot for slot,
/// and its exact box.
struct ElementPiece {
  std::vector<Point2D> points;
  std::vector<ElementCode> codes;
  Box2D box;
};
struct ElementSplit {
  ElementPiece head;  // before t, ending at the split point
  ElementPiece tail;  // after t, starting at it
};
/// Splits the element that starts at `slot` at t, with `point` as the split point of both
/// pieces. kBadElement where no element starts.
Result<ElementSplit> SplitElementAt(const PathRecord& path, std::int32_t slot, double t,
                                    Point2D point);

/// One piece of that split, the same as SplitElementAt's, for a caller that keeps only one.
enum class SplitHalf { kHead, kTail };
Result<ElementPiece> SplitElementPiece(const PathRecord& path, std::int32_t slot, double t,
                                       Point2D point, SplitHalf half);

/// That piece as its segment, with the source's codes for its slots, for a caller that writes
/// its slots straight into a path of its own.
struct SplitPieceSegment {
  Segment segment;
  std::span<const ElementCode> codes;
};
/// `element` is the path's own, found by the caller.
SplitPieceSegment SplitElementSegment(const PathRecord& path, const ElementRef& element, double t,
                                      Point2D point, SplitHalf half);

}  // namespace kelvra
