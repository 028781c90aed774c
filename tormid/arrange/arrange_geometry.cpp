/*
 * Reflects the object in the host's work buffer across a vertical, horizontal or slanting line,
 * and supplies the box and point helpers the arrangement commands need. Each public mirror call
 * describes its reflection as a point mapping plus a turn for angles, and MirrorBuffer applies
 * that pair according to the kind of the buffered record. The buffer is shared host state: the
 * object must be loaded before the call, and storing the result is left to the caller.
 */
#include "tormid/arrange/arrange_geometry.h"

#include <algorithm>
#include <functional>
#include <numbers>

#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "tormid/editing/curve_node_box.h"

namespace tormid::arrange {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Point2D;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// The columns and rows of the reference points.
constexpr int kReferencesInARow = 3;
constexpr int kLastReference = 8;
// Row 2, column 0 of the grid: 2 * 3 + 0.
constexpr int kBottomLeft = 6;

/// How a mirror maps points and angles.
struct Mirror {
  // Both members must describe the same reflection. The turn is twice the angle of the mirror
  // line: for a line at 45 degrees it is 90, so an angle of 30 becomes 60.
  std::function<Point2D(Point2D)> point;
  double turn = 0.0;  // an angle a becomes turn - a
  bool always_rebox_curves = false;
};

void MirrorFirst(EntityRecord& record, const Mirror& mirror) {
  const Point2D first = mirror.point(record.first());
  record.x0 = first.x;
  record.y0 = first.y;
}
void MirrorSecond(EntityRecord& record, const Mirror& mirror) {
  const Point2D second = mirror.point(record.second());
  record.x1 = second.x;
  record.y1 = second.y;
}
double MirrorAngle(double angle, const Mirror& mirror) {
  return host::SetNormalizedAngle(mirror.turn - angle);
}

/// The curve type in a curve node's flags: which of its points a mirror moves.
int CurveType(const EntityRecord& node) { return (node.flags & 0x00F0) >> 4; }

// Type 1 moves the second control point and the end, type 2 the first control point, and the
// others all three. A node without curve data is left untouched.
void MirrorCurveNode(EntityRecord& node, const Mirror& mirror) {
  auto* control = node.As<host::CurveControl>();
  if (control == nullptr) return;
  const int type = CurveType(node);
  constexpr int kEndsOnly = 1;
  constexpr int kFirstOnly = 2;
  constexpr int kCopied = 3;
  if (type != kFirstOnly) {
    control->control2 = mirror.point(control->control2);
    control->end = mirror.point(control->end);
  }
  if (type != kEndsOnly) control->control1 = mirror.point(control->control1);
  constexpr int kLowFlagBits = 0x000F;
  // The comparison holds when the type is not 0: flags of 0x20 give type 2 and a new box, while
  // 0x05 (type 0) and 0x30 (type 3) have the record's two points mirrored instead.
  const bool rebox =
      mirror.always_rebox_curves || ((node.flags & 0x00FF) > kLowFlagBits && type != kCopied);
  if (!rebox) {
    MirrorFirst(node, mirror);
    MirrorSecond(node, mirror);
    return;
  }
  // The curve starts at the previous node, so the result depends on where that node stands at this
  // moment.
  RefreshCurveBox(node, host::GetNodePoint(node.previous));
}

void MirrorText(EntityRecord& run, const Mirror& mirror) {
  MirrorFirst(run, mirror);
  // In a text run x1 holds an angle, not a coordinate, so MirrorSecond must not be used on it.
  run.x1 = MirrorAngle(run.x1, mirror);
  // Toggled rather than set, so that mirroring twice restores the text.
  run.flags ^= host::entity_flag::kMirrored;
  auto* text = run.As<host::TextDetail>();
  if (text == nullptr) return;
  text->arc_centre = mirror.point(text->arc_centre);
  // The layout repeats the record's anchor, angle and mirrored state, so these copies come after
  // the record itself has been changed.
  text->layout.anchor = run.first();
  text->layout.centre = mirror.point(text->layout.centre);
  text->layout.angle = run.x1;
  text->layout.mirrored = run.Has(host::entity_flag::kMirrored);
  if (text->on_arc) text->layout.start_angle = MirrorAngle(text->layout.start_angle, mirror);
}

// Kinds that are not listed pass through unchanged.
void MirrorBuffer(const Mirror& mirror) {
  EntityRecord& record = host::EntityBuffer();
  switch (record.kind) {
    case EntityKind::kLine:
    case EntityKind::kStartNode:
      MirrorFirst(record, mirror);
      MirrorSecond(record, mirror);
      break;
    case EntityKind::kEllipse:
    case EntityKind::kBox:
    case EntityKind::kRectangle:
      MirrorFirst(record, mirror);
      record.angle = MirrorAngle(record.angle, mirror);
      break;
    case EntityKind::kArc:
      if (auto* arc = record.As<host::ArcDetail>()) {
        arc->centre = mirror.point(arc->centre);
        // A reflection reverses the direction of travel, so the mirrored old end becomes the new
        // start and the sweep keeps its sign. Across a vertical line, an arc from 0 sweeping 90
        // degrees starts at 180 - 90 = 90 and runs to 180.
        arc->start = MirrorAngle(arc->start + arc->sweep, mirror);
        host::CloseBufferEdit();
      }
      break;
    case EntityKind::kLineNode:
      MirrorFirst(record, mirror);
      break;
    case EntityKind::kCurveNode:
      MirrorCurveNode(record, mirror);
      break;
    case EntityKind::kTextRun:
      MirrorText(record, mirror);
      break;
    default:
      break;
  }
}

}  // namespace

host::Box2D OrderedSelectionBox() {
  const host::Box2D box = host::GetSelectionBox();
  return {{std::min(box.min.x, box.max.x), std::min(box.min.y, box.max.y)},
          {std::max(box.min.x, box.max.x), std::max(box.min.y, box.max.y)}};
}

// The remainder picks the column and the quotient the row, counted from the top: 5 gives column 2,
// row 1, the middle of the right side. Negative numbers also fall back to the bottom left.
host::Point2D BoxReferencePoint(const host::Box2D& box, int reference) {
  if (reference < 0 || reference > kLastReference) reference = kBottomLeft;
  const double xs[kReferencesInARow] = {box.min.x, (box.min.x + box.max.x) * 0.5, box.max.x};
  const double ys[kReferencesInARow] = {box.max.y, (box.min.y + box.max.y) * 0.5, box.min.y};
  return {xs[reference % kReferencesInARow], ys[reference / kReferencesInARow]};
}

void MirrorCurrentEntity(host::Point2D axis_point, int axis) {
  MirrorBuffer({[&](Point2D point) { return host::MirrorPoint(point, axis_point, axis); },
                axis == 0 ? kPi : kTwoPi, false});
}

std::optional<Point2D> AskPoint(host::FuncStatus& status, std::optional<int> prompt) {
  if (prompt) host::ShowPrompt(*prompt);
  const Point2D point = host::GetUserPoint(status);
  // The returned point counts only with this status, so it is dropped for any other ending.
  if (status.status != host::StatusWord::kPoint) return std::nullopt;
  return point;
}

Point2D MirrorAcrossLine(Point2D point, Point2D first, Point2D second) {
  const Point2D foot = host::ProjectPointOnLine(point, first, second);
  // Mirroring on both axes is a half turn about the foot. For the line y = x and the point (2, 0),
  // the foot is (1, 1); the first mirror gives (0, 0) and the second (0, 2).
  return host::MirrorPoint(host::MirrorPoint(point, foot, 0), foot, 1);
}

void MirrorCurrentEntityAcrossLine(host::Point2D first, host::Point2D second) {
  const double line = host::GetLineAngle(first, second).value_or(0.0);
  // Curve boxes are always worked out anew here, because the corners of an upright box reflected
  // in a slanting line are in general no longer the corners of an upright box around the curve.
  MirrorBuffer(
      {[&](Point2D point) { return MirrorAcrossLine(point, first, second); }, 2.0 * line, true});
}

}  // namespace tormid::arrange
