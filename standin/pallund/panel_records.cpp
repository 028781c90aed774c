// Panel layouts in the document: a container of sub-kind 5 holding one panel record (kind 15),
// then one strip record (kind 16) for each strip, top first; and the frames of rotated shapes.

#include <cmath>

#include "host/entities.h"
#include "host/state.h"
#include "standin/pallund/document.h"

namespace host {

using standin::pallund::Doc;
using standin::pallund::Document;

namespace {

// Liveness is tested first, so the sub-kind is read only from a live record.
bool IsLayout(Handle layout) {
  return Doc().IsLive(layout) && Doc().Read(layout).IsContainer(SubKind::kPanelLayout);
}

// Puts a copy of the record at the end of the layout's member list, so the order of the Create
// calls is the stored order: the panel first, then the strips from the top down. Callers check
// IsLayout beforehand, since the list head is taken from the layout's `child` without a test here.
Handle AppendToLayout(Handle layout, const EntityRecord& record) {
  Document& doc = Doc();
  const Handle head = doc.Read(layout).child;
  const Handle handle = doc.AllocateLast(EntityRecord(record), head);
  doc.MarkStale(layout);
  doc.touched_this_command.push_back(doc.TopLevel(layout));
  return handle;
}

// NaN fails this test as well as both infinities.
bool AllFinite(std::initializer_list<double> values) {
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace

// The frame goes into the record's plain fields: the centre as the first point, the half sizes as
// the second. GetRotatedFrame reads them back the same way, so the two must change together.
Handle CreatePanelEntity(Handle layout, const PanelRecordValues& values) {
  const Frame& frame = values.frame;
  if (!IsLayout(layout) || !AllFinite({frame.centre.x, frame.centre.y, frame.half_sizes.x,
                                       frame.half_sizes.y, frame.angle})) {
    return kNoHandle;
  }
  EntityRecord panel;
  panel.kind = EntityKind::kPanel;
  panel.x0 = frame.centre.x;
  panel.y0 = frame.centre.y;
  panel.x1 = frame.half_sizes.x;
  panel.y1 = frame.half_sizes.y;
  panel.angle = frame.angle;
  panel.detail = values.detail;
  return AppendToLayout(layout, panel);
}

// The panel sizes are not passed in: the first `panel_count` entries of the host state's
// `panel_sizes` are used, so that list must hold this strip's sizes before the call. With three
// sizes there, a count of 3 takes them all, 0 gives an empty list and 4 is refused.
Handle CreateStripEntity(Handle layout, double step, int panel_count) {
  const std::vector<float>& sizes = GetHostState().panel_sizes;
  if (!IsLayout(layout) || !std::isfinite(step) || panel_count < 0 ||
      static_cast<std::size_t>(panel_count) > sizes.size()) {
    return kNoHandle;
  }
  EntityRecord strip;
  strip.kind = EntityKind::kStrip;
  strip.x0 = step;
  strip.detail = StripDetail{{sizes.begin(), sizes.begin() + panel_count}};
  return AppendToLayout(layout, strip);
}

// For these four kinds the second point is handed out as half sizes, not as a corner. Other kinds
// give no frame.
std::optional<Frame> GetRotatedFrame(Handle object) {
  const EntityRecord& record = GetEntityRecord(object);
  switch (record.kind) {
    case EntityKind::kEllipse:
    case EntityKind::kBox:
    case EntityKind::kRectangle:
    case EntityKind::kPanel:
      return Frame{record.first(), record.second(), record.angle};
    default:
      return std::nullopt;
  }
}

// The first panel record among the members supplies the frame; the container's own box is not
// used. A layout without a panel record gives nullopt.
std::optional<Frame> GetPanelLayoutFrame(Handle layout) {
  if (!IsLayout(layout)) return std::nullopt;
  for (Handle member : Members(layout)) {
    if (GetEntityRecord(member).kind == EntityKind::kPanel) return GetRotatedFrame(member);
  }
  return std::nullopt;
}

}  // namespace host
