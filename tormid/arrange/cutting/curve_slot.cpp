#include "tormid/arrange/cutting/curve_slot.h"

#include <algorithm>

#include "host/geometry.h"

namespace tormid::cutting {

namespace {
constexpr std::size_t kBlockUnit = 500;
constexpr std::size_t kBytesPerNodeTwice = 96;
constexpr std::size_t kBytesPerPoint = 16;
/// Areas within this of none have no direction.
constexpr double kNoArea = 1e-8;
}  // namespace

std::size_t PointBlockBytes(std::size_t node_count) {
  return (node_count * kBytesPerNodeTwice / kBlockUnit + 1) * kBlockUnit;
}

void CurveSlot::Join(const CurveSlot& next) {
  points.insert(points.end(), next.points.begin() + 1, next.points.end());
  const std::size_t joined = notes.size();
  notes.insert(notes.end(), next.notes.begin(), next.notes.end());
  if (joined < notes.size()) notes[joined].measured = false;  // it starts on this one's end
  end_link = next.end_link;
  dirty = true;
  if (end_link == start_link) {
    closed = true;
    start_link = end_link = 0;
  }
}

bool CurveSlot::IsStraight(std::size_t index) const {
  const std::size_t k = index * 3;
  return host::IsSamePoint(points[k], points[k + 1]) &&
         host::IsSamePoint(points[k + 2], points[k + 3]);
}

void CurveSlot::Reserve(std::size_t node_count) {
  points.reserve(PointBlockBytes(node_count) / kBytesPerPoint);
}

void CurveSlot::Clear() {
  points.clear();
  notes.clear();
  closed = false;
  start_link = end_link = 0;
  dirty = true;
}

Box2D CurveSlotBox(std::span<const Point2D> points) {
  Box2D box;
  if (points.empty()) return box;
  host::ExtendBBox(points[0], box);
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const bool straight = host::IsSamePoint(points[k], points[k + 1]) &&
                          host::IsSamePoint(points[k + 2], points[k + 3]);
    if (straight) {
      host::ExtendBBox(points[k + 3], box);
    } else {
      host::ExtendBBox(host::GetCurveBox({points[k], points[k + 1], points[k + 2], points[k + 3]}),
                       box);
    }
  }
  return box;
}

double SignedYdx(std::span<const Point2D> points) {
  host::SegmentMeasureSums sums;
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const bool straight = host::IsSamePoint(points[k], points[k + 1]) &&
                          host::IsSamePoint(points[k + 2], points[k + 3]);
    if (straight) {
      host::LineSegmentMeasure(points[k], points[k + 3], sums);
    } else {
      host::CurveSegmentMeasure({points[k], points[k + 1], points[k + 2], points[k + 3]}, sums);
    }
  }
  return sums.Integral();
}

int CurveSlotDirection(std::span<const Point2D> points) {
  const double s = SignedYdx(points);
  if (s < -kNoArea) return 1;
  if (s > kNoArea) return -1;
  return 0;
}

void ReverseSlot(CurveSlot& slot) {
  std::reverse(slot.points.begin(), slot.points.end());
  std::reverse(slot.notes.begin(), slot.notes.end());
  for (SegmentNote& note : slot.notes) note.ydx = -note.ydx;
  slot.dirty = true;
  slot.direction = -slot.direction;
}

void RefreshBox(CurveSlot& slot) {
  if (!slot.dirty) return;
  slot.dirty = false;
  slot.direction_known = false;
  const std::size_t count = slot.SegmentCount();
  if (slot.notes.size() != count) slot.notes.resize(count);
  Box2D box;
  if (!slot.points.empty()) host::ExtendBBox(slot.points[0], box);
  slot.run_boxes.resize((count + kSegmentsPerRun - 1) / kSegmentsPerRun);
  for (std::size_t first = 0, run = 0; first < count; first += kSegmentsPerRun, ++run) {
    const std::size_t end = std::min(count, first + kSegmentsPerRun);
    Box2D run_box;
    for (std::size_t k = first; k < end; ++k) {
      SegmentNote& note = slot.notes[k];
      if (!note.measured) {
        const std::span<const Point2D> segment(slot.points.data() + 3 * k, 4);
        note.box = CurveSlotBox(segment);
        note.ydx = SignedYdx(segment);
        note.measured = true;
      }
      host::ExtendBBox(note.box, run_box);
    }
    slot.run_boxes[run] = run_box;
    host::ExtendBBox(run_box, box);
  }
  slot.box = box;
}

void RefreshSlot(CurveSlot& slot) {
  RefreshBox(slot);
  if (slot.direction_known) return;
  slot.direction_known = true;
  // Summed in the order of the segments: the sign near no area depends on it.
  double ydx = 0.0;
  for (const SegmentNote& note : slot.notes) ydx += note.ydx;
  slot.direction = ydx < -kNoArea ? 1 : (ydx > kNoArea ? -1 : 0);
}

}  // namespace tormid::cutting
