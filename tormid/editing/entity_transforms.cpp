/*
 * Scales the one record held in the host's entity buffer, in place. Both entry points wrap a host
 * point operation in a PointMap and hand it to ApplyToBuffer, which picks by kind the fields that
 * move as points, those that grow by a factor and those that a mirroring must turn. The map
 * reaches positions only, so lengths and angles need their own lines in each case. Kinds without a
 * case are left unchanged.
 */
#include "tormid/editing/entity_transforms.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/path_queries.h"
#include "host/text.h"
#include "tormid/editing/curve_node_box.h"

namespace tormid {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Point2D;

constexpr double kZeroAngle = 1e-8;
constexpr double kPi = std::numbers::pi;

using PointMap = std::function<Point2D(Point2D)>;

bool IsZeroAngle(double angle) { return host::IsNearlyEqual(angle, 0.0, kZeroAngle); }

/// An angle as a negative factor mirrors it: across the vertical for x, the horizontal for y.
double MirroredAngle(double angle, double x_factor, double y_factor) {
  // The two tests run in turn, so two negative factors add up to a half turn: 30 degrees becomes
  // 150 and then -150, which is 30 plus 180 less a full turn.
  if (x_factor < 0.0) angle = host::SetNormalizedAngle(kPi - angle);
  if (y_factor < 0.0) angle = host::SetNormalizedAngle(-angle);
  return angle;
}

void MapFirst(EntityRecord& record, const PointMap& map) {
  const Point2D first = map(record.first());
  record.x0 = first.x;
  record.y0 = first.y;
}
void MapSecond(EntityRecord& record, const PointMap& map) {
  const Point2D second = map(record.second());
  record.x1 = second.x;
  record.y1 = second.y;
}

/// The curve type in a curve node's flags: which control points follow a scale.
int CurveSubCode(const EntityRecord& node) { return (node.flags & 0x00F0) >> 4; }

void MapCurveControls(EntityRecord& node, const PointMap& map) {
  auto* control = node.As<host::CurveControl>();
  if (control == nullptr) return;
  // Sub code 1 moves the second control point and the end, 2 moves the first control point alone,
  // and any other value moves all three; flags of 0x0020 give sub code 2.
  switch (CurveSubCode(node)) {
    case 1:
      control->control2 = map(control->control2);
      control->end = map(control->end);
      break;
    case 2:
      control->control1 = map(control->control1);
      break;
    default:
      control->control1 = map(control->control1);
      control->control2 = map(control->control2);
      control->end = map(control->end);
      break;
  }
}

/// A height or width ratio that a text can take.
bool IsUsable(double value) { return std::isfinite(value) && value != 0.0; }

/// A text run: its anchor (or an arc's centre) through the point operation, its height, width
/// ratio, angle, mirror flag and slant from where the scale takes its baseline and up
/// directions. A scale that leaves no height or width keeps the text as it was.
void ScaleText(EntityRecord& run, const PointMap& map, double x_factor, double y_factor) {
  auto* text = run.As<host::TextDetail>();
  if (text == nullptr) return;
  if (text->on_arc) {
    // Arc text takes x_factor alone, sign included, for both height and radius. The check comes
    // before the writes, so a rejected scale leaves every field as it was.
    const double height = text->height * x_factor;
    if (!IsUsable(height)) return;
    text->arc_centre = map(text->arc_centre);
    text->height = height;
    text->arc_radius *= x_factor;
    return;
  }
  const bool mirrored = run.Has(host::entity_flag::kMirrored);
  // The text's own matrix, with the scaled sizes applied, is probed with two unit vectors: (1, 0)
  // shows where the baseline direction goes and (0, 1) where up goes. Lengths between the images
  // give height and width ratio, their directions the angles.
  const host::Matrix3 matrix =
      host::DeriveTextMatrix(host::BuildTransformMatrix(run.x1, 0.0, text->width_ratio, mirrored));
  host::Matrix3 sizes = host::SetIdentityMatrix();
  sizes[0][0] = text->height * x_factor;
  sizes[1][1] = text->height * y_factor;
  const host::Matrix3 scaled = host::MultiplyMatrices(matrix, sizes);
  const Point2D origin = host::TransformPoint({0.0, 0.0}, scaled);
  const Point2D up = host::TransformPoint({0.0, 1.0}, scaled);
  const Point2D along = host::TransformPoint({1.0, 0.0}, scaled);
  const double height = host::PointDistance(origin, up);
  const double width_ratio = host::PointDistance(origin, along) / height;
  const std::optional<double> up_angle = host::GetLineAngle(origin, up);
  const std::optional<double> along_angle = host::GetLineAngle(origin, along);
  // A zero height makes the ratio infinite or not a number, which this test catches; nothing in
  // the run has been changed up to here.
  if (!IsUsable(height) || !IsUsable(width_ratio) || !up_angle || !along_angle) return;

  MapFirst(run, map);
  text->height = height;
  text->line_advance *= std::abs(y_factor);
  text->length *= std::abs(y_factor);
  text->width_ratio = width_ratio;
  const double angle = *along_angle;
  // A full turn is added where needed so that the difference is not negative. Baseline 0 and up 90
  // degrees give 360 - 90 = 270, not mirrored; baseline 180 and up 90 give 90, below 180, so
  // mirrored.
  const double turned = *up_angle > angle ? angle + host::kFullTurn : angle;
  const bool now_mirrored = turned - *up_angle < kPi;
  // The slant changes by how far up has left the right angle to the baseline. In the mirrored case
  // above this is 180 + 90 - 90 = 180, and taking it from a half turn gives 0.
  double slant_change = angle + kPi / 2.0 - *up_angle;
  if (now_mirrored) slant_change = kPi - slant_change;
  run.x1 = angle;
  run.y1 += host::SetNormalizedAngle(slant_change);
  run.flags = static_cast<std::uint16_t>(now_mirrored ? run.flags | host::entity_flag::kMirrored
                                                      : run.flags & ~host::entity_flag::kMirrored);
}

/// An arc's centre, radius and angles; a negative factor mirrors start and sweep together,
/// about the axis that the scale runs along.
void ScaleArc(EntityRecord& record, const PointMap& map, double x_factor, double y_factor,
              double axis_angle) {
  auto* arc = record.As<host::ArcDetail>();
  if (arc == nullptr) return;
  arc->centre = map(arc->centre);
  arc->radius *= std::abs(x_factor);
  if (x_factor < 0.0) {
    // On axis 0, start 30 degrees with sweep 90 becomes start 150 with sweep -90; without the sign
    // change the arc would run away from its mirror image.
    arc->start = host::SetNormalizedAngle(2.0 * axis_angle + kPi - arc->start);
    arc->sweep = -arc->sweep;
  }
  if (y_factor < 0.0) {
    arc->start = host::SetNormalizedAngle(2.0 * axis_angle - arc->start);
    arc->sweep = -arc->sweep;
  }
  host::CloseBufferEdit();
}

/// What the two routines share; `scale_mode` is ScaleCurrentEntity's own way for the kinds
/// where they differ.
void ApplyToBuffer(const PointMap& map, double x_factor, double y_factor, bool scale_mode,
                   double axis_angle) {
  EntityRecord& record = host::EntityBuffer();
  const double ex = std::abs(x_factor);
  const double fy = std::abs(y_factor);
  switch (record.kind) {
    case EntityKind::kLine:
      MapFirst(record, map);
      MapSecond(record, map);
      break;
    case EntityKind::kEllipse:
    case EntityKind::kBox:
      MapFirst(record, map);
      record.x1 *= ex;
      record.y1 *= fy;
      if (scale_mode && !IsZeroAngle(record.angle)) {
        record.angle = MirroredAngle(record.angle, x_factor, y_factor);
      }
      break;
    case EntityKind::kArc:
      ScaleArc(record, map, x_factor, y_factor, axis_angle);
      break;
    case EntityKind::kRectangle:
      MapFirst(record, map);
      record.x1 *= ex;
      record.y1 *= fy;
      if (auto* detail = record.As<host::RectangleDetail>()) {
        detail->corner_width *= ex;
        detail->corner_height *= fy;
        if (scale_mode) detail->shape_value *= fy < ex ? fy : ex;
      }
      if (scale_mode && !IsZeroAngle(record.angle)) {
        record.angle = MirroredAngle(record.angle, x_factor, y_factor);
      }
      break;
    case EntityKind::kStartNode:
      MapFirst(record, map);
      if (scale_mode) MapSecond(record, map);
      break;
    case EntityKind::kLineNode:
      MapFirst(record, map);
      break;
    case EntityKind::kCurveNode: {
      MapCurveControls(record, map);
      const int sub_code = CurveSubCode(record);
      // With sub codes 1 and 2 only some points have moved, so scaling the old box would not give
      // the new one and it is computed again. The result depends on where the node before stands
      // at this moment.
      if (!scale_mode || (sub_code != 0 && sub_code != 3)) {
        RefreshCurveBox(record, host::GetNodePoint(record.previous));
      } else {
        MapFirst(record, map);
        MapSecond(record, map);
      }
      break;
    }
    case EntityKind::kTextRun:
      ScaleText(record, map, x_factor, y_factor);
      break;
    default:
      break;
  }
}

}  // namespace

void ScaleCurrentEntity(const BufferScale& scale) {
  const PointMap map = [&](Point2D point) {
    return host::ScalePointInPlace(point, scale.anchor, scale.second, scale.x_factor,
                                   scale.y_factor);
  };
  ApplyToBuffer(map, scale.x_factor, scale.y_factor, true, 0.0);
}

void TransformCurrentEntity(const BufferScale& scale) {
  const PointMap map = [&](Point2D point) {
    return host::RotatePointInPlace(point, scale.anchor, scale.second, scale.x_factor,
                                    scale.y_factor);
  };
  // If the anchor and the axis point give no angle, axis 0 is used; the value matters only to
  // arcs.
  const double axis_angle = host::GetLineAngle(scale.anchor, scale.second).value_or(0.0);
  ApplyToBuffer(map, scale.x_factor, scale.y_factor, false, axis_angle);
}

}  // namespace tormid
