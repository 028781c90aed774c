// Shapes and the nodes of an open path.

#include "host/geometry.h"
#include "host/path_builder.h"
#include "tormid/exchange/native/build_rules.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::native {

namespace {

constexpr int kFillBit = 0x1;

/// The fill pattern's first bit fills the shape, as it fills a path.
ParseResult Filled(const DrawingParseContext& context, host::Handle shape, int pattern) {
  // Tagging comes first, so the fill flag goes only on a shape that was taken. Only the lowest bit
  // counts: pattern 3 fills (3 & 1 is 1), pattern 2 does not. If no record can be had for the
  // shape, it stays unfilled and still counts as taken.
  const ParseResult result = Tagged(context, shape);
  if (result == ParseResult::kTaken && (pattern & kFillBit) != 0) {
    if (host::EntityRecord* record = host::EditEntityRecord(shape)) {
      record->flags |= host::entity_flag::kFilled;
    }
  }
  return result;
}

/// Nodes go only into a path that is open at this depth.
std::optional<host::Handle> OpenPath(DrawingParseContext& context) {
  // The depth is tested first, so KindAtDepth is asked only inside a compound. A node met at depth
  // 0, or directly inside another kind of compound, is refused before TakeTarget is called.
  if (context.depth == 0 || KindAtDepth(context) != CompoundKind::kPath) return std::nullopt;
  return TakeTarget(context);
}

// The caller has already tried to add the node, and `added` is the outcome. What gets tagged is
// the object held at the current depth, not the node; at depth 1 that is entry 1 of open_objects,
// not entry 0.
ParseResult Node(DrawingParseContext& context, bool added) {
  if (!added) return ParseResult::kBuildFailed;
  return Tagged(context, context.open_objects[static_cast<std::size_t>(context.depth)]);
}

}  // namespace

// The order of the steps is shared by the builders below: shift, test the reach, test the place,
// then take the target and create. The reach is tested on shifted points because those are the
// ones stored. Since it comes before the place test, a far line where no object may stand gets
// PassOverFar's answer, not kOutOfPlace.
ParseResult AddLineShape(DrawingParseContext& context, host::Point2D a, host::Point2D b) {
  a = Shifted(context, a);
  b = Shifted(context, b);
  if (!AllInReach({a, b})) return PassOverFar();
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  return Tagged(context, host::CreateLineEntity(TakeTarget(context), a, b));
}

// Draws the same segment as AddLineShape, but as a path of two nodes instead of a line entity.
ParseResult AddLinePath(DrawingParseContext& context, host::Point2D a, host::Point2D b) {
  a = Shifted(context, a);
  b = Shifted(context, b);
  if (!AllInReach({a, b})) return PassOverFar();
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  const auto path = host::BeginPathEntity(TakeTarget(context), host::SubKind::kPath, 0);
  if (!path) return ParseResult::kBuildFailed;
  const bool built = host::AddFirstNode(path->head, a) && host::AddLineNode(path->head, b);
  // The entity is finished whether or not both nodes went in, and before it is deleted, so a
  // failed build leaves no half-made path behind.
  host::FinishEntity(path->object);
  if (!built) {
    host::DeleteEntity(path->object);
    return ParseResult::kBuildFailed;
  }
  return Tagged(context, path->object);
}

// A circle is an ellipse with two equal radii and no rotation. It goes through Tagged and not
// Filled, so the fill bit of the pattern is not looked at here.
ParseResult AddCircle(DrawingParseContext& context, host::Point2D centre, double radius) {
  centre = Shifted(context, centre);
  if (!AllInReach({centre}) || !AllInReach({radius})) return PassOverFar();
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  return Tagged(context,
                host::CreateEllipseEntity(TakeTarget(context), centre, {radius, radius}, 0.0));
}

ParseResult AddEllipse(DrawingParseContext& context, host::Point2D centre, host::Point2D radii,
                       double rotation) {
  // Only the centre is a position. The radii are lengths, and shifting them would change the size
  // of the ellipse.
  centre = Shifted(context, centre);
  if (!AllInReach({centre, radii}) || !AllInReach({rotation})) return PassOverFar();
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  const host::Handle ellipse = host::CreateEllipseEntity(TakeTarget(context), centre, radii,
                                                         host::DegreesToRadians(rotation));
  return Filled(context, ellipse, context.pattern);
}

ParseResult AddRectangle(DrawingParseContext& context, const RectangleValues& values) {
  // Corners (2, 1) and (10, 5) give the centre (6, 3) and half sizes (4, 2). Only the centre is
  // shifted, because a shift common to both corners cancels out in their difference.
  const host::Point2D centre = Shifted(context, (values.corner0 + values.corner1) * 0.5);
  const host::Point2D half_sizes = (values.corner1 - values.corner0) * 0.5;
  if (!AllInReach({centre, half_sizes}) ||
      !AllInReach({values.value_c, values.rotation, values.value_d, values.value_e})) {
    return PassOverFar();
  }
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  host::RectangleDetail detail;
  // The height comes before the width here: value_d is the height and value_e the width. Swapping
  // them would turn unequal corners on their side.
  detail.corner_height = values.value_d;
  detail.corner_width = values.value_e;
  detail.rounded = values.word_a;
  detail.corner_style = values.word_b;
  detail.shape_value = values.value_c;
  const host::Handle rectangle = host::CreateRectangleEntity(
      TakeTarget(context), centre, half_sizes, host::DegreesToRadians(values.rotation), detail);
  return Filled(context, rectangle, context.pattern);
}

// Takes a centre and a size that is passed on whole, where AddRectangle works from corners and
// passes half sizes. The pattern is an argument, so the caller decides about the fill and
// context.pattern has no effect.
ParseResult AddBox(DrawingParseContext& context, host::Point2D centre, host::Point2D size,
                   double rotation, int pattern) {
  centre = Shifted(context, centre);
  if (!AllInReach({centre, size}) || !AllInReach({rotation})) return PassOverFar();
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  const host::Handle box =
      host::CreateBoxEntity(TakeTarget(context), centre, size, host::DegreesToRadians(rotation));
  return Filled(context, box, pattern);
}

ParseResult AddArc(DrawingParseContext& context, host::Point2D centre, double radius, double start,
                   double sweep) {
  centre = Shifted(context, centre);
  if (!AllInReach({centre}) || !AllInReach({radius, start, sweep})) return PassOverFar();
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  const double start_angle = host::DegreesToRadians(start);
  // The sweep is limited after its conversion, so LimitSweep works in radians. The start angle is
  // converted but not limited.
  const double sweep_angle = LimitSweep(host::DegreesToRadians(sweep));
  const auto path = host::BeginPathEntity(TakeTarget(context), host::SubKind::kPath, 0);
  if (!path) return ParseResult::kBuildFailed;
  const bool built =
      host::AddFirstNode(path->head, host::PolarOffset(centre, radius, start_angle)) &&
      host::AddArcNodes(path->head, centre, radius, start_angle, sweep_angle);
  // Finishing comes before both the failure check and the count of the chain, so each of the three
  // ways out leaves with a finished or deleted entity.
  host::FinishEntity(path->object);
  if (!built) {
    host::DeleteEntity(path->object);
    return ParseResult::kBuildFailed;
  }
  // An arc without a sweep leaves a lone start node, which draws nothing.
  if (host::CountChain(path->object) < 2) {
    host::DeleteEntity(path->object);
    // Nothing stays in the document, yet the arc counts as read: an empty arc is no reason to
    // report a failed build.
    return ParseResult::kTaken;
  }
  return Tagged(context, path->object);
}

ParseResult MoveTo(DrawingParseContext& context, host::Point2D point) {
  point = Shifted(context, point);
  if (!AllInReach({point})) return PassOverFar();
  const std::optional<host::Handle> path = OpenPath(context);
  if (!path) return ParseResult::kOutOfPlace;
  return Node(context, host::AddFirstNode(*path, point));
}

// A far point adds no node and leaves the open path as it was, so of the points A, far, C only A
// and C can become nodes.
ParseResult LineTo(DrawingParseContext& context, host::Point2D point) {
  point = Shifted(context, point);
  if (!AllInReach({point})) return PassOverFar();
  const std::optional<host::Handle> path = OpenPath(context);
  if (!path) return ParseResult::kOutOfPlace;
  return Node(context, host::AddLineNode(*path, point));
}

ParseResult CurveTo(DrawingParseContext& context, host::Point2D control1, host::Point2D control2,
                    host::Point2D end) {
  control1 = Shifted(context, control1);
  control2 = Shifted(context, control2);
  end = Shifted(context, end);
  // The three points stand or fall together: one control point out of reach drops the whole curve,
  // even when its end is near.
  if (!AllInReach({control1, control2, end})) return PassOverFar();
  const std::optional<host::Handle> path = OpenPath(context);
  if (!path) return ParseResult::kOutOfPlace;
  return Node(context, host::AddCurveNode(*path, control1, control2, end));
}

}  // namespace tormid::native
