// Cutting whole objects: the outline of every kind, through the page writer.

#include "host/entities.h"
#include "host/plot_driver.h"
#include "standin/pallund/shape_outline.h"
#include "standin/text/text_outlines.h"

namespace host {

namespace {

bool PlotContour(const standin::OutlineContour& contour) {
  if (!PlotMoveTo(contour.start)) return false;
  Point2D from = contour.start;
  for (const standin::OutlineSegment& segment : contour.segments) {
    const bool cut = segment.is_line
                         ? PlotPenDownTo(segment.end)
                         : PlotCubicCurve({from, segment.control1, segment.control2, segment.end});
    if (!cut) return false;
    from = segment.end;
  }
  return true;
}

bool PlotPathNodes(Handle path) {
  Point2D from;
  bool started = false;
  for (Handle node : Members(path)) {
    const EntityRecord& record = GetEntityRecord(node);
    bool cut = true;
    switch (record.kind) {
      case EntityKind::kStartNode:
        from = record.first();
        cut = PlotMoveTo(from);
        started = true;
        break;
      case EntityKind::kLineNode:
        cut = !started || PlotLineTo(from, record.first());
        from = record.first();
        break;
      case EntityKind::kCurveNode:
        if (const auto* control = record.As<CurveControl>()) {
          cut = !started ||
                PlotCubicCurve({from, control->control1, control->control2, control->end});
          from = control->end;
        }
        break;
      default:
        break;
    }
    if (!cut) return false;
  }
  return true;
}

bool PlotText(Handle text) {
  for (Handle member : Members(text)) {
    const EntityRecord& run = GetEntityRecord(member);
    if (run.kind != EntityKind::kTextRun) continue;
    for (const standin::GlyphOutline& glyph : standin::TextOutlines(run)) {
      for (const standin::OutlineContour& contour : glyph.contours) {
        if (!PlotContour(contour)) return false;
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
    return PlotContour(outline->contour);
  }
  return true;  // nothing of this kind is cut
}

double GetPlotPosition(Handle object) { return GetEntityBox(object).min.x; }

bool LayerHasPlotObjects(Handle list) {
  for (Handle member : Members(list)) {
    const EntityRecord& record = GetEntityRecord(member);
    if (record.IsContainer(SubKind::kPanelLayout)) continue;
    if (!GetEntityBox(member).IsEmpty()) return true;
  }
  return false;
}

}  // namespace host
