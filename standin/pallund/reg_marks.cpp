// Registration marks: compounds of paths in the registration list, which every page plots.

#include <cmath>

#include "host/entities.h"
#include "host/path_builder.h"

namespace host {

namespace {

// Builds a registration mark as one compound in the registration list, holding one to three paths.
// CreateRegMarkEntity checks its input, opens the compound, has the helpers append finished paths
// under its head, then finishes the compound or deletes it. The helpers chain their steps with &&,
// so the first failure stops the rest and comes back as false.
bool AddOpenLine(Handle compound_head, Point2D from, Point2D to) {
  const auto line = BeginPathEntity(compound_head, SubKind::kPath, 0);
  return line && AddFirstNode(line->head, from) && AddLineNode(line->head, to) &&
         FinishEntity(line->object);
}

// The size is the full span, not the arm: size 10 at (50, 50) draws both lines from 45 to 55.
bool AddCross(Handle head, Point2D centre, double size) {
  const double arm = size / 2.0;
  return AddOpenLine(head, centre - Point2D{arm, 0.0}, centre + Point2D{arm, 0.0}) &&
         AddOpenLine(head, centre - Point2D{0.0, arm}, centre + Point2D{0.0, arm});
}

bool AddCircle(Handle head, Point2D centre, double radius) {
  const auto circle = BeginPathEntity(head, SubKind::kPath, 0);
  return circle && AddFirstNode(circle->head, centre + Point2D{radius, 0.0}) &&
         AddArcNodes(circle->head, centre, radius, 0.0, kFullTurn) && FinishEntity(circle->object);
}

// Four line nodes follow the first node, the last one back at box.min, so that the outline ends
// where it began.
bool AddRectangle(Handle head, const Box2D& box) {
  const auto frame = BeginPathEntity(head, SubKind::kPath, 0);
  return frame && AddFirstNode(frame->head, box.min) &&
         AddLineNode(frame->head, {box.max.x, box.min.y}) && AddLineNode(frame->head, box.max) &&
         AddLineNode(frame->head, {box.min.x, box.max.y}) && AddLineNode(frame->head, box.min) &&
         FinishEntity(frame->object);
}

}  // namespace

Handle CreateRegMarkEntity(Point2D first, Point2D second, double size, RegMarkStyle style) {
  if (!IsFinite(first) || !IsFinite(second) || !std::isfinite(size)) return kNoHandle;
  // A rectangle gets its extent from the two points alone, so a size of zero or less is refused
  // only for the other styles.
  if (style != RegMarkStyle::kRectangle && !(size > 0.0)) return kNoHandle;
  const auto mark = BeginPathEntity(lists::kRegistrationMarks, SubKind::kCompound, 0);
  if (!mark) return kNoHandle;
  bool built = false;
  switch (style) {
    case RegMarkStyle::kCross:
      built = AddCross(mark->head, first, size);
      break;
    case RegMarkStyle::kCircledCross:
      built = AddCross(mark->head, first, size) && AddCircle(mark->head, first, size / 2.0);
      break;
    case RegMarkStyle::kRectangle:
      built = AddRectangle(mark->head, MinMaxOfPoints(first, second));
      break;
  }
  // A style outside the switch also ends here, since built starts out false.
  if (!built) {
    DeleteEntity(mark->object);
    return kNoHandle;
  }
  FinishEntity(mark->object);
  return mark->object;
}

}  // namespace host
