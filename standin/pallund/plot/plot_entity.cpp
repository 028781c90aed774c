// Cutting whole objects: the outline of every kind, through the page writer. An object whose box
// lies wholly off the window writes only its pen-up travel to each start, as cutting it would,
// without flattening a curve: a big drawing gives many pages, and each page cuts every object.

#include "host/entities.h"
#include "host/geometry.h"
#include "host/plot_driver.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/pallund/plot/plot_driver_state.h"
#include "standin/pallund/shape_outline.h"
#include "standin/text/font_table.h"
#include "standin/text/text_outlines.h"

namespace host {

namespace {

using standin::pallund::PassOver;

bool IsFinite(const Cubic& curve) {
  return host::IsFinite(curve.p0) && host::IsFinite(curve.p1) && host::IsFinite(curve.p2) &&
         host::IsFinite(curve.p3);
}

/// A segment that lies off the window: nothing is cut, and the cut goes on from its end. Points
/// that are not finite fail as they do when cut.
bool PassTo(Point2D to) {
  if (!IsFinite(to)) return false;
  PassOver(to);
  return true;
}

bool PassCurve(const Cubic& curve) { return IsFinite(curve) && PassTo(curve.p3); }

bool PlotContour(const standin::OutlineContour& contour, bool off_window) {
  if (!PlotMoveTo(contour.start)) return false;
  Point2D from = contour.start;
  for (const standin::OutlineSegment& segment : contour.segments) {
    const Cubic curve{from, segment.control1, segment.control2, segment.end};
    bool cut = false;
    if (off_window) {
      cut = segment.is_line ? PassTo(segment.end) : PassCurve(curve);
    } else {
      cut = segment.is_line ? PlotPenDownTo(segment.end) : PlotCubicCurve(curve);
    }
    if (!cut) return false;
    from = segment.end;
  }
  return true;
}

/// Cuts the segments of a path's nodes; one whose box lies off the window is only travelled
/// over, the cut going on from where the last segment ends.
class PathCutter {
 public:
  explicit PathCutter(Handle path)
      // The path's box is made of the very segments cut below.
      : off_window_(standin::pallund::IsBoxOffWindow(GetEntityBox(path))) {}

  bool Start(Point2D point) {
    passed_ = false;
    return PlotMoveTo(point);
  }
  bool Line(Point2D from, Point2D to) {
    if (!off_window_) return PlotLineTo(from, to);
    return IsFinite(from) && Pass(to);
  }
  bool Curve(const Cubic& curve) {
    if (!off_window_) return PlotCubicCurve(curve);
    return IsFinite(curve) && Pass(curve.p3);
  }
  /// From here on every segment is cut in full.
  void CutInFull() {
    Finish();
    off_window_ = false;
  }
  void Finish() {
    if (passed_) PassOver(passed_to_);
    passed_ = false;
  }

 private:
  bool Pass(Point2D to) {
    if (!IsFinite(to)) return false;
    passed_to_ = to;
    passed_ = true;
    return true;
  }

  bool off_window_ = false;
  bool passed_ = false;
  Point2D passed_to_;
};

bool PlotPathNodes(Handle path) {
  const standin::pallund::Document& doc = standin::pallund::Doc();
  PathCutter cutter(path);
  Point2D from;
  bool started = false;
  const Handle head = ListHeadOf(path);
  for (Handle node = head ? doc.Read(head).next : kNoHandle; node != kNoHandle;) {
    const EntityRecord& record = doc.Read(node);
    node = record.next;
    bool cut = true;
    switch (record.kind) {
      case EntityKind::kStartNode:
        from = record.first();
        cut = cutter.Start(from);
        started = true;
        break;
      case EntityKind::kLineNode:
        cut = !started || cutter.Line(from, record.first());
        from = record.first();
        break;
      case EntityKind::kCurveNode:
        if (const auto* control = record.As<CurveControl>()) {
          cut =
              !started || cutter.Curve({from, control->control1, control->control2, control->end});
          from = control->end;
        } else {
          // The box went on from this node's point, the cut does not.
          cutter.CutInFull();
        }
        break;
      default:
        break;
    }
    if (!cut) return false;
  }
  cutter.Finish();
  return true;
}

/// A run laid out once for as long as it and the fonts in use stay as they are.
const standin::pallund::LaidOutRun& LaidOut(Handle handle) {
  const EntityRecord& run = GetEntityRecord(handle);
  const std::size_t fonts = standin::text::FontsInUse();
  auto& runs = standin::pallund::Driver().text_runs;
  const auto known = runs.find(handle);
  if (known != runs.end()) {
    const EntityRecord& laid = known->second.run;
    const TextDetail* detail = run.As<TextDetail>();
    const TextDetail* laid_detail = laid.As<TextDetail>();
    const bool same_detail = detail == nullptr ? laid_detail == nullptr
                                               : laid_detail != nullptr && *detail == *laid_detail;
    if (known->second.fonts_in_use == fonts && laid.kind == run.kind && laid.flags == run.flags &&
        laid.x0 == run.x0 && laid.y0 == run.y0 && laid.x1 == run.x1 && laid.y1 == run.y1 &&
        laid.angle == run.angle && same_detail) {
      return known->second;
    }
  }
  standin::pallund::LaidOutRun laid{run, fonts, standin::TextOutlines(run), {}};
  laid.box = standin::GlyphsBox(laid.glyphs);
  return runs.insert_or_assign(handle, std::move(laid)).first->second;
}

bool PlotText(Handle text) {
  for (Handle member : Members(text)) {
    if (GetEntityRecord(member).kind != EntityKind::kTextRun) continue;
    const standin::pallund::LaidOutRun& run = LaidOut(member);
    const bool off_window = standin::pallund::IsBoxOffWindow(run.box);
    for (const standin::GlyphOutline& glyph : run.glyphs) {
      for (const standin::OutlineContour& contour : glyph.contours) {
        if (!PlotContour(contour, off_window)) return false;
      }
    }
  }
  return true;
}

}  // namespace

bool PlotEntity(Handle object, int /*mode*/) {
  const EntityRecord& record = GetEntityRecord(object);
  if (record.dead) return false;
  if (record.kind == EntityKind::kContainer) {
    switch (record.sub_kind()) {
      case SubKind::kPath:
        return PlotPathNodes(object);
      case SubKind::kText:
        return PlotText(object);
      case SubKind::kPanelLayout:
        return true;
      default:
        for (Handle member : Members(object)) {
          if (!PlotEntity(member, 0)) return false;
        }
        return true;
    }
  }
  if (const auto outline = standin::pallund::OutlineOfShape(record)) {
    return PlotContour(outline->contour, false);
  }
  return true;  // nothing of this kind is cut
}

double GetPlotPosition(Handle object) {
  const EntityRecord& record = GetEntityRecord(object);
  if (!record.dead && record.IsContainer(SubKind::kText)) {
    const Handle run = standin::pallund::FirstTextRun(object);
    return (run ? LaidOut(run).box : Box2D::Empty()).min.x;
  }
  return GetEntityBox(object).min.x;
}

bool LayerHasPlotObjects(Handle list) {
  for (Handle member : Members(list)) {
    const EntityRecord& record = GetEntityRecord(member);
    if (record.IsContainer(SubKind::kPanelLayout)) continue;
    if (!GetEntityBox(member).IsEmpty()) return true;
  }
  return false;
}

}  // namespace host
