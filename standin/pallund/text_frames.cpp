// The frames of texts: measures, the span and frame points of a text on an arc, and the
// scaled copies that the pick tool's handle drags make.

#include <cmath>

#include "host/geometry.h"
#include "host/text.h"
#include "standin/pallund/internal.h"
#include "standin/text/text_layout.h"
#include "standin/text/text_outlines.h"

namespace host {

namespace {

using standin::pallund::MakeTextRun;
using standin::pallund::TextRunOf;

/// The letters' cap height and descent, from the text's first character.
struct LetterSizes {
  double cap = 0.0;
  double descent = 0.0;
};

LetterSizes LetterSizesOf(const EntityRecord& run) {
  const TextDetail& detail = *run.As<TextDetail>();
  // The first character's font speaks for the whole text. An empty text falls back to font 0, so
  // that there is still a descent to report.
  const int font = detail.characters.empty() ? 0 : detail.characters.front().font;
  return {detail.height, GetFontLineMetrics(font, detail.height).descent};
}

// Gives nothing when the run has no arc span, which GetPathTextFrame uses to tell straight texts
// from those on an arc.
std::optional<ArcTextBand> BandOf(const EntityRecord& run) {
  const std::optional<standin::text::ArcSpan> span = standin::text::ArcSpanOf(run);
  if (!span) return std::nullopt;
  const LetterSizes sizes = LetterSizesOf(run);
  ArcTextBand band;
  band.centre = span->centre;
  band.baseline_radius = span->radius;
  // Letters inside the arc point towards the centre, so cap height and descent change sides. With
  // radius 100, cap 10 and descent 3 the band runs from 97 to 110 outside the arc, and from 90 to
  // 103 inside it.
  band.inner_radius = span->radius - (span->inside ? sizes.cap : sizes.descent);
  band.outer_radius = span->radius + (span->inside ? sizes.descent : sizes.cap);
  band.start = span->start;
  band.sweep = span->sweep;
  return band;
}

/// The oriented scale of RotatePointInPlace: about `anchor`, by f1 towards `axis` and by f2
/// across.
struct OrientedScale {
  Point2D anchor;
  Point2D axis;
  double f1 = 1.0;
  double f2 = 1.0;
  Point2D operator()(Point2D p) const { return RotatePointInPlace(p, anchor, axis, f1, f2); }
};

// Builds a scaled copy through LoadTextEntity and CreateTextEntity and returns its handle; the old
// text is not changed or removed.
Handle MakeScaledText(Handle text, const OrientedScale& scale) {
  const EntityRecord* run = TextRunOf(text);
  // A factor of 0 would flatten the text and, for f2, divide by zero in the width ratio below.
  if (run == nullptr || scale.f1 == 0.0 || scale.f2 == 0.0 || !std::isfinite(scale.f1) ||
      !std::isfinite(scale.f2)) {
    return kNoHandle;
  }
  TextBuild build;
  if (!LoadTextEntity(text, build)) return kNoHandle;
  ArcTextRecord& layout = build.layout;
  const double size = std::abs(scale.f2);
  layout.height *= size;
  // The letter size follows f2 alone, and the width ratio makes up the difference along the axis.
  // With f1 = 3 and f2 = 2 the height doubles and the ratio grows by 1.5, so the letters get 3
  // times as wide.
  layout.width_ratio *= std::abs(scale.f1) / size;
  layout.line_advance *= size;
  for (TextCharRecord& character : build.characters) {
    character.size *= size;
    character.kerning *= size;
    character.rise *= size;
  }
  if (layout.on_arc) {
    layout.centre = scale(layout.centre);
    // An arc has a single radius, so it takes the same factor as the letters; f1 reaches an arc
    // text only through its centre and the width ratio.
    layout.radius *= size;
  } else {
    layout.anchor = scale(layout.anchor);
    // Mirroring across the axis flips the letters; along it, it also turns them half round.
    if (scale.f2 < 0.0) layout.mirrored = !layout.mirrored;
    // When both factors are negative the two flips cancel and only the half turn is left.
    if (scale.f1 < 0.0) {
      layout.mirrored = !layout.mirrored;
      layout.angle += std::acos(-1.0);
    }
  }
  // The new text goes into the list that holds the old one's container.
  const Handle container =
      GetEntityRecord(text).kind == EntityKind::kTextRun ? GetEntityRecord(run->owner).owner : text;
  return CreateTextEntity(GetEntityRecord(container).owner, build);
}

}  // namespace

// Characters after the first end mark do not count. Without an end mark the whole vector counts,
// so the index stays within it.
std::size_t GetTextLength(const TextBuild& build) {
  std::size_t length = 0;
  while (length < build.characters.size() && build.characters[length].code != kEndOfText) {
    ++length;
  }
  return length;
}

bool IsArcText(Handle object) {
  const EntityRecord* run = TextRunOf(object);
  return run != nullptr && run->As<TextDetail>()->on_arc;
}

// True for every text that has a run, straight ones included; IsArcText is the test for an arc.
bool IsTextOnPath(Handle object) { return TextRunOf(object) != nullptr; }

std::optional<ArcTextBand> GetArcTextBand(Handle object) {
  const EntityRecord* run = TextRunOf(object);
  return run ? BandOf(*run) : std::nullopt;
}

std::optional<ArcTextFrame> ArcTextGeometry(const ArcTextRecord& layout,
                                            const std::vector<TextCharRecord>& characters) {
  TextBuild build;
  build.layout = layout;
  build.characters = characters;
  if (!layout.on_arc || GetTextLength(build) == 0) return std::nullopt;
  const EntityRecord run = MakeTextRun(build);
  const std::optional<standin::text::ArcSpan> span = standin::text::ArcSpanOf(run);
  if (!span) return std::nullopt;
  // Inside the arc the letters rise towards the centre. With radius 100 and height 10 the radii
  // are 110, 105 and 100 outside, and 90, 95 and 100 inside.
  const double up = span->inside ? -layout.height : layout.height;
  const double radii[] = {span->radius + up, span->radius + up / 2.0, span->radius};
  ArcTextFrame frame;
  for (int i = 0; i < 3; ++i) {
    const Point2D radial = AngleToUnitVector(span->start + span->sweep * (i / 2.0));
    // i steps along the sweep and j goes from the top of the letters down to the baseline. Point 0
    // is the top at the start, point 4 the middle, and point 8 the baseline at the end.
    for (int j = 0; j < 3; ++j) frame.points[3 * i + j] = span->centre + radial * radii[j];
  }
  frame.baseline_radius = span->radius;
  frame.start = span->start;
  frame.sweep = span->sweep;
  return frame;
}

// The run is a temporary one that never enters the document. The box is that of the run, while
// start and end come from its first line.
TextMeasure MeasureTextLine(const TextBuild& build) {
  const EntityRecord run = MakeTextRun(build);
  const standin::text::LineExtent extent = standin::text::FirstLineExtent(run);
  return {standin::TextBox(run), extent.start, extent.end};
}

TextMeasure MeasureTextRun(const TextBuild& build) { return MeasureTextLine(build); }

std::optional<Frame> GetTextGeometry(Handle text) {
  const std::optional<PathTextFrame> frame = GetPathTextFrame(text);
  if (!frame) return std::nullopt;
  return frame->frame;
}

std::optional<PathTextFrame> GetPathTextFrame(Handle text) {
  const EntityRecord* run = TextRunOf(text);
  if (run == nullptr) return std::nullopt;
  PathTextFrame frame;
  if (const std::optional<ArcTextBand> band = BandOf(*run)) {
    const Box2D box = standin::TextBox(*run);
    // A text on an arc gets an upright frame around its box, with angle 0; only the baseline
    // points follow the arc.
    frame.frame = {box.Centre(), {box.Width() / 2.0, box.Height() / 2.0}, 0.0};
    frame.baseline_start = band->centre + AngleToUnitVector(band->start) * band->baseline_radius;
    frame.baseline_end =
        band->centre + AngleToUnitVector(band->start + band->sweep) * band->baseline_radius;
    return frame;
  }
  // The box in the text's own frame: laid at the origin, unturned.
  EntityRecord local = *run;
  local.x0 = 0.0;
  local.y0 = 0.0;
  // Only position and angle are cleared. The slant in y1 stays, so the box still fits the slanted
  // letters.
  local.x1 = 0.0;
  const standin::text::LineExtent extent = standin::text::FirstLineExtent(local);
  Box2D box = standin::TextBox(local);
  // A text that draws nothing, such as blanks, has an empty box but may still have an extent. With
  // an extent from 0 to 12 and height 5, the frame gets half sizes 6 and 2.5.
  if (box.IsEmpty()) box = {{extent.start, 0.0}, {extent.end, run->As<TextDetail>()->height}};
  const double angle = run->x1;
  const Point2D turn = AngleToUnitVector(angle);
  // Undoes the clearing above: turns a local point by the text's angle, then moves it to the
  // text's anchor.
  auto place = [&](Point2D p) {
    return run->first() + Point2D{turn.x * p.x - turn.y * p.y, turn.y * p.x + turn.x * p.y};
  };
  frame.frame = {place(box.Centre()), {box.Width() / 2.0, box.Height() / 2.0}, angle};
  frame.baseline_start = place({extent.start, 0.0});
  frame.baseline_end = place({extent.end, 0.0});
  return frame;
}

// The third point is not used. As with ScalePathText, the result is a new text, or kNoHandle when
// the object is no text or a factor is refused.
Handle TransformEntity(Handle text, Point2D anchor, Point2D axis, Point2D, double f1, double f2) {
  return MakeScaledText(text, OrientedScale{anchor, axis, f1, f2});
}

Handle ScalePathText(Handle text, Point2D anchor, Point2D axis, double f1, double f2, double,
                     double, bool) {
  return MakeScaledText(text, OrientedScale{anchor, axis, f1, f2});
}

}  // namespace host

namespace standin::pallund {

// Gives nothing when the object is no arc text, 0 for a miss, 1 to 9 for the frame's points in
// their order, and 10 for the body of the text.
std::optional<int> HitTestArcText(host::Handle object, host::Point2D point) {
  constexpr int kBody = 10;
  host::TextBuild build;
  if (!host::IsArcText(object) || !host::LoadTextEntity(object, build)) return std::nullopt;
  const std::optional<host::ArcTextFrame> frame =
      host::ArcTextGeometry(build.layout, build.characters);
  if (!frame) return 0;
  // Tested before the band, because the frame's points lie on or within it and would otherwise
  // count as the body.
  if (const std::optional<std::size_t> handle = host::HitTestHandles(point, frame->points)) {
    return static_cast<int>(*handle) + 1;
  }
  const std::optional<host::ArcTextBand> band = host::GetArcTextBand(object);
  const double distance = host::PointDistance(band->centre, point);
  const std::optional<double> angle = host::GetLineAngle(band->centre, point);
  // A point without an angle from the centre counts as a miss, and the check keeps the empty value
  // from being read.
  const bool in_band = distance >= band->inner_radius && distance <= band->outer_radius && angle &&
                       host::IsAngleInSweep(*angle, band->start, band->sweep);
  return in_band ? kBody : 0;
}

}  // namespace standin::pallund
