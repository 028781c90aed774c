#include "tormid/editing/arc_text/arc_text_edits.h"

#include <cmath>

#include "host/geometry.h"

namespace tormid::arc_text {

namespace {

using host::ArcTextRecord;
using host::Point2D;
using host::TextAlignment;
using host::TextBuild;

constexpr double kPercent = 100.0;

bool IsLeft(TextAlignment alignment) {
  return alignment == TextAlignment::kLeft || alignment == TextAlignment::kLeftToo;
}

/// Exactly one orientation flag set: the text reads counter-clockwise.
bool FlagsDiffer(const ArcTextRecord& layout) { return (layout.orientation != 0) != layout.invert; }

/// The pointer's angle about the arc centre; at the centre itself, none.
std::optional<double> PointerAngle(const ArcTextRecord& layout, Point2D pointer) {
  return host::GetLineAngle(layout.centre, pointer);
}

/// A counter-clockwise span from one angle to another.
struct Span {
  double from = 0.0;
  double to = 0.0;
  double Sweep() const { return host::GetAngleSweep(from, to); }
};

/// The span after the dragged end went to the pointer: the start end moves for the start
/// handles, the far end for the end handles.
Span DraggedSpan(const host::ArcTextFrame& frame, double pointer_angle, bool end_handle) {
  if (end_handle) return {frame.start, pointer_angle};
  return {pointer_angle, host::SetNormalizedAngle(frame.start + frame.sweep)};
}

/// Where the start angle goes once the span is `span` with sweep `sweep`: the text's own start,
/// middle or end, as its alignment and reading direction place it.
void PlaceStartAngle(ArcTextRecord& layout, double from, double sweep, bool end_handle) {
  if (layout.alignment == TextAlignment::kCentre) layout.start_angle = from + sweep * 0.5;
  if (FlagsDiffer(layout)) {
    if (end_handle && layout.alignment == TextAlignment::kRight) {
      layout.start_angle = from + sweep;
    } else if (!end_handle && IsLeft(layout.alignment)) {
      layout.start_angle = from;
    }
  } else {
    if (end_handle && IsLeft(layout.alignment)) {
      layout.start_angle = from + sweep;
    } else if (!end_handle && layout.alignment == TextAlignment::kRight) {
      layout.start_angle = from;
    }
  }
}

std::optional<host::ArcTextFrame> FrameOf(const TextBuild& text) {
  return host::ArcTextGeometry(text.layout, text.characters);
}

/// The advances of every character of the first line but its last.
double AdvancesButLast(const TextBuild& text) {
  double sum = 0.0;
  double last = 0.0;
  for (const host::TextCharRecord& character : text.characters) {
    if (character.code == host::kEndOfText || character.code == host::kLineFeed ||
        character.code == host::kCarriageReturn) {
      break;
    }
    const double size = character.size > 0.0 ? character.size : text.layout.height;
    last = host::GetCharAdvance(character.font, character.code, size);
    sum += last;
  }
  return sum - last;
}

/// The length of the text's first line laid straight, with this tracking.
double StraightRunLength(const TextBuild& text, double tracking) {
  TextBuild straight = text;
  straight.layout.tracking = tracking;
  straight.layout.on_arc = false;
  const host::TextMeasure run = host::MeasureTextRun(straight);
  return std::abs(run.line_end - run.line_start);
}

/// The ratio of the pointer's distance from the baseline to the letters' height, negative
/// across the baseline; none when the frame has no height.
std::optional<double> HeightRatio(const host::ArcTextFrame& frame, const ArcTextRecord& layout,
                                  Point2D pointer) {
  const double top = host::PointDistance(layout.centre, frame.points[0]);
  const double baseline = host::PointDistance(layout.centre, frame.points[2]);
  if (host::IsNearlyEqual(top, baseline, kArcTolerance)) return std::nullopt;
  const double d = frame.baseline_radius;
  return (host::PointDistance(layout.centre, pointer) - d) / (top - d);
}

bool IsEndType(int type) { return type >= static_cast<int>(ScaleType::kEndTop); }

}  // namespace

double AlignedArcAngle(const ArcTextRecord& layout, double angle, double half_span) {
  const bool equal = !FlagsDiffer(layout);
  if (IsLeft(layout.alignment)) return equal ? angle + half_span : angle - half_span;
  if (layout.alignment == TextAlignment::kRight)
    return equal ? angle - half_span : angle + half_span;
  return angle;
}

std::optional<RadiusGrip> GripRadius(const TextBuild& text) {
  const std::optional<host::ArcTextFrame> frame = FrameOf(text);
  if (!frame) return std::nullopt;
  RadiusGrip grip;
  grip.half_length = frame->sweep * 0.5 * text.layout.radius;
  grip.offset = host::PointDistance(frame->points[4], frame->points[5]);
  if (text.layout.invert) grip.offset = -grip.offset;
  return grip;
}

void EditRadius(TextBuild& text, const RadiusGrip& grip, Point2D pointer) {
  ArcTextRecord& layout = text.layout;
  const double radius = host::PointDistance(layout.centre, pointer) - grip.offset;
  if (!host::IsNearlyEqual(radius, 0.0, kArcTolerance)) {
    if (const std::optional<double> angle = PointerAngle(layout, pointer)) {
      layout.start_angle = AlignedArcAngle(layout, *angle, grip.half_length / radius);
    }
  }
  layout.radius = radius;
}

void EditPendulum(TextBuild& text, double grabbed_angle, Point2D pointer) {
  if (const std::optional<double> angle = PointerAngle(text.layout, pointer)) {
    text.layout.start_angle += host::GetAngleSweep(grabbed_angle, *angle);
  }
}

void SpreadArcTextKerning(TextBuild& text, KernType type, Point2D pointer) {
  const std::optional<host::ArcTextFrame> frame = FrameOf(text);
  const std::optional<double> angle = PointerAngle(text.layout, pointer);
  if (!frame || !angle) return;
  const bool end_handle = type == KernType::kEnd;
  const Span span = DraggedSpan(*frame, *angle, end_handle);
  const double sweep = span.Sweep();
  ArcTextRecord& layout = text.layout;
  if (const double spaced = AdvancesButLast(text);
      !host::IsNearlyEqual(spaced, 0.0, kArcTolerance)) {
    // The run's own length, measured straight without tracking and with a tracking of 100: the
    // length grows evenly with the tracking, however the host counts it (a share of the height
    // between letters), so the tracking that fills the new span is read off the two.
    const double untracked = StraightRunLength(text, 0.0);
    const double growth = StraightRunLength(text, kPercent) - untracked;
    if (!host::IsNearlyEqual(growth, 0.0, kArcTolerance)) {
      layout.tracking = (layout.radius * sweep - untracked) / growth * kPercent;
    }
  }
  PlaceStartAngle(layout, span.from, sweep, end_handle);
}

void ScaleArcTextEdit(TextBuild& text, ScaleType type, Point2D pointer) {
  std::optional<host::ArcTextFrame> frame = FrameOf(text);
  const std::optional<double> angle = PointerAngle(text.layout, pointer);
  if (!frame || !angle) return;
  ArcTextRecord& layout = text.layout;
  const std::optional<double> ratio = HeightRatio(*frame, layout, pointer);
  if (!ratio) return;
  const int code = static_cast<int>(type);
  const bool end_handle = IsEndType(code);
  Span span = type == ScaleType::kMiddleTop ? Span{frame->start, frame->start + frame->sweep}
                                            : DraggedSpan(*frame, *angle, end_handle);
  const bool top_handle =
      type == ScaleType::kStartTop || type == ScaleType::kMiddleTop || type == ScaleType::kEndTop;
  if (top_handle) {
    if (*ratio < 0.0) {
      // Across the baseline the letters turn over onto the other side.
      if (FlagsDiffer(layout)) layout.placement = layout.placement == 0 ? 2 : 0;
      layout.orientation = layout.orientation != 0 ? 0 : 1;
      layout.invert = !layout.invert;
    }
    layout.height *= std::abs(*ratio);
    if (type != ScaleType::kMiddleTop) {
      frame = FrameOf(text);
      if (!frame) return;
    }
  }
  if (type == ScaleType::kMiddleTop) return;
  const double sweep = span.Sweep();
  // A text of no sweep has no width to scale from.
  if (!host::IsNearlyEqual(frame->sweep, 0.0, kArcTolerance)) {
    layout.width_ratio *= sweep / frame->sweep;
  }
  PlaceStartAngle(layout, span.from, sweep, end_handle);
}

void ArcTextOptionShift(TextBuild& text, int type, double saved_start, Point2D pointer) {
  ArcTextRecord& layout = text.layout;
  layout.start_angle = saved_start;
  const std::optional<host::ArcTextFrame> frame = FrameOf(text);
  const std::optional<double> angle = PointerAngle(layout, pointer);
  if (!frame || !angle) return;
  const std::optional<double> ratio = HeightRatio(*frame, layout, pointer);
  if (!ratio) return;
  const double w = frame->sweep;
  if (type >= 0 && type <= 2) {
    const double sweep = DraggedSpan(*frame, *angle, false).Sweep();
    layout.start_angle = saved_start + (sweep - w);
  } else if (type == static_cast<int>(ScaleType::kMiddleTop)) {
    TextBuild grown = text;
    grown.layout.height *= std::abs(*ratio);
    const std::optional<host::ArcTextFrame> after = FrameOf(grown);
    if (!after) return;
    const double half = (after->sweep - w) * 0.5;
    const bool left = IsLeft(layout.alignment);
    const bool right = layout.alignment == TextAlignment::kRight;
    if (layout.invert) {
      if (left) layout.start_angle = saved_start - half;
      if (right) layout.start_angle = saved_start + half;
    } else {
      if (right) layout.start_angle = saved_start - half;
      if (left) layout.start_angle = saved_start + half;
    }
  } else if (type >= 6 && type <= 8) {
    const double sweep = host::GetAngleSweep(frame->start, *angle);
    layout.start_angle = saved_start - (sweep - w);
  }
}

}  // namespace tormid::arc_text
