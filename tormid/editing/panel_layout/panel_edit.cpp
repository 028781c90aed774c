/*
 * Lets the user change one panel layout with the pointer and the readout, then writes it back to
 * the document. EditPanelLayout reads the layout into a working table, deletes the entity and
 * loops over input. Each point goes through HitTestPanelLayout, and ActOnPoint turns the hit into
 * a drag, a switched panel or the end of the edit. During a drag the bands change the working
 * layout for the preview; RunDrag then restores it from the saved one, and the final change is
 * applied once with the release point.
 */
#include "tormid/editing/panel_layout/panel_edit.h"

#include <cmath>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/panel_layout/panel_geometry.h"
#include "tormid/output/panel_layout.h"

namespace tormid::panel_layout {

namespace {

using host::ClientPoint;
using host::PanelInfo;
using host::Point2D;

// The sizes of handles and markers as they are drawn and hit, in pixels.
constexpr double kHandleOutset = 6.0;
constexpr double kHandleReach = 7.0;
constexpr double kMarkerReach = 5.0;
constexpr double kMarkerInset = 10.0;
constexpr double kOutlineReach = 4.0;

constexpr int kLeftButtonDown = 0x201;
constexpr int kLeftButtonUp = 0x202;
/// The host command that ends the edit and leaves the layout out of the document.
constexpr int kDiscardLayout = 530;
constexpr int kRedrawDeleted = 15;
constexpr int kRedrawWritten = 5;

/// Where a page handle is drawn and hit: moved outwards from the rectangle, in client pixels
/// (client y grows downwards).
ClientPoint HandleSpot(const Point2D& handle, int index) {
  ClientPoint spot = host::WorldToScreen(handle);
  // The indexes run round the rectangle from 0 at the lower left through 2, 4 and 6 at the other
  // corners, with the side middles between them. A corner therefore moves on both axes and a
  // middle on one: handle 2 goes 6 pixels left and 6 up, handle 3 just 6 up.
  if (index <= 2) spot.x -= kHandleOutset;
  if (index >= 4 && index <= 6) spot.x += kHandleOutset;
  if (index >= 2 && index <= 4) spot.y -= kHandleOutset;
  if (index == 0 || index >= 6) spot.y += kHandleOutset;
  return spot;
}

bool Within(ClientPoint a, ClientPoint b, double reach) {
  // Tests a square, not a circle, and the border is outside: with a reach of 7 an offset of 7 on
  // either axis misses.
  return std::abs(a.x - b.x) < reach && std::abs(a.y - b.y) < reach;
}

std::optional<PanelHit> HitPageHandle(const PanelInfo& layout, ClientPoint at) {
  const std::array<Point2D, 8> handles = PageHandles(layout);
  for (int n = 0; n < 8; ++n) {
    if (!Within(at, HandleSpot(handles[n], n), kHandleReach)) continue;
    PanelHit hit;
    if (n % 2 == 0) {
      hit.code = PanelHitCode::kCorner;
      // The opposite corner stays fixed. The second point is the other corner on the same upright
      // side, so the line from reference to second runs along the height, as ApplyResize expects:
      // handle 0 gives reference 4 and second 6, handle 2 gives 6 and 4.
      hit.reference = handles[(n + 4) % 8];
      hit.second = handles[(n == 0 || n == 4 ? n + 6 : n + 2) % 8];
    } else {
      // Handles 1 and 5 are the middles of the left and right sides. Here the second point is the
      // handle itself, so the line to it from the opposite middle runs in the direction that is
      // resized.
      hit.code = n == 1 || n == 5 ? PanelHitCode::kWidth : PanelHitCode::kHeight;
      hit.reference = handles[(n + 4) % 8];
      hit.second = handles[n];
    }
    return hit;
  }
  return std::nullopt;
}

std::optional<PanelHit> HitEdgeMarker(const PanelInfo& layout, ClientPoint at) {
  if (!layout.strips) return std::nullopt;
  // Converted from pixels so that the markers keep their distance from the middle of the edge at
  // any zoom. The positions are worked out in the layout's own frame and turned by ToWorld
  // afterwards.
  const double inset = host::PixelsToWorld(kMarkerInset);
  const double left = layout.centre.x - layout.half_width;
  const double right = layout.centre.x + layout.half_width;
  for (int k = 0; k < layout.strip_count; ++k) {
    const double top = StripTop(layout, k);
    const Point2D marker = ToWorld(layout, {layout.centre.x - inset, top});
    if (Within(at, host::WorldToScreen(marker), kMarkerReach)) {
      // The two points are the ends of the strip's upper edge in world coordinates. A strip edge
      // belongs to no single panel, hence the -1.
      return PanelHit{PanelHitCode::kStripEdge, ToWorld(layout, {left, top}),
                      ToWorld(layout, {right, top}), k, -1};
    }
  }
  // Panel edges come after all strip edges, so where two markers overlap the strip edge wins.
  for (int k = 0; k < layout.strip_count; ++k) {
    const double top = StripTop(layout, k);
    const double bottom = StripBottom(layout, k);
    const double middle = (top + bottom) / 2.0 - inset;
    for (int j = 0; j < (*layout.strips)[k].panel_count; ++j) {
      const double x = PanelStart(layout, k, j);
      if (Within(at, host::WorldToScreen(ToWorld(layout, {x, middle})), kMarkerReach)) {
        return PanelHit{PanelHitCode::kPanelEdge, ToWorld(layout, {x, top}),
                        ToWorld(layout, {x, bottom}), k, j};
      }
    }
  }
  return std::nullopt;
}

bool OnOutline(const PanelInfo& layout, Point2D point) {
  const std::array<Point2D, 8> handles = PageHandles(layout);
  const double reach = host::PixelsToWorld(kOutlineReach);
  for (int n = 0; n < 8; n += 2) {
    const Point2D a = handles[n];
    const Point2D b = handles[(n + 2) % 8];
    const Point2D foot = host::ProjectPointOnLine(point, a, b);
    const double length = host::VectorLengthSquared(b - a);
    // Tells how far along the side the foot lies, since the projection is on the line through both
    // corners: on a side of length 100 a foot 25 from its start gives 2500 / 10000 = 0.25. Values
    // outside 0 to 1 lie past a corner. A side of no length gives 0 and avoids the division.
    const double t = length > 0.0 ? host::Dot2D(foot - a, b - a) / length : 0.0;
    if (host::PointDistance(point, foot) <= reach && t >= 0.0 && t <= 1.0) return true;
  }
  return false;
}

/// The panel that holds the point; each panel is a turned rectangle, so the point is tested in
/// the layout's own frame.
std::optional<PanelHit> HitPanel(const PanelInfo& layout, Point2D point) {
  if (!layout.strips) return std::nullopt;
  const Point2D local = ToLocal(layout, point);
  for (int k = 0; k < layout.strip_count; ++k) {
    if (local.y > StripTop(layout, k) || local.y < StripBottom(layout, k)) continue;
    for (int j = 0; j < (*layout.strips)[k].panel_count; ++j) {
      // PanelStart is the greater x and PanelEnd the smaller one. Both borders count as inside, so
      // a point shared by two panels goes to the one with the lower index.
      if (local.x <= PanelStart(layout, k, j) && local.x >= PanelEnd(layout, k, j)) {
        return PanelHit{PanelHitCode::kPanel, {}, {}, k, j};
      }
    }
  }
  return std::nullopt;
}

/// Whether `p` lies beyond `r` as seen from `centre`, on one axis.
bool Beyond(double p, double r, double centre) { return (p - r) * (r - centre) > 0.0; }

/// The two strip tables of an edit: the working layout and the one before the current drag.
struct EditTables {
  PanelInfo working;
  PanelInfo saved;
  bool Allocate() {
    working.strips = host::AllocateStripTable();
    saved.strips = host::AllocateStripTable();
    return working.strips && saved.strips;
  }
};

/// Clears the host's editing slot on every way out.
class EditingSlot {
 public:
  explicit EditingSlot(host::Handle list) { host::GetHostState().edited_layout_list = list; }
  ~EditingSlot() { host::GetHostState().edited_layout_list = host::kNoHandle; }
  // Not copyable, because the destructor of a copy would clear the slot while the edit is still
  // running.
  EditingSlot(const EditingSlot&) = delete;
  EditingSlot& operator=(const EditingSlot&) = delete;
};

/// One drag of the edit: its band runs while the pointer moves; without a release point the
/// working layout goes back to what it was.
bool RunDrag(EditTables& tables, PanelDrag& drag, host::RubberBandFn band, host::FuncStatus& status,
             Point2D& last) {
  // Saved first, because the band rebuilds its preview from this copy on each move.
  CopyLayout(tables.working, tables.saved);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(band, &drag);
  tool.SetFlag2();
  last = host::GetUserPoint(status);
  // Undoes the last preview whether or not a point came. The caller then applies the final change
  // to the layout as it was at the press, so it counts once.
  CopyLayout(tables.saved, tables.working);
  return status.status == host::StatusWord::kPoint;
}

void PostClick(Point2D at) {
  const ClientPoint client = host::WorldToScreen(at);
  // Packs y into the high word and x into the low one: x 100 and y 50 give 50 * 65536 + 100 =
  // 3276900. The mask keeps the sign bits of a negative x out of the y part.
  const long position = (static_cast<long>(std::lround(client.y)) << 16) |
                        (static_cast<long>(std::lround(client.x)) & 0xFFFF);
  const int window = host::GetHostState().client_window;
  host::PostMessage(window, kLeftButtonDown, 0, position);
  host::PostMessage(window, kLeftButtonUp, 0, position);
}

enum class Step { kGoOn, kLeave };

/// One input of the edit loop after a point.
Step ActOnPoint(EditTables& tables, host::Handle layout, Point2D point, host::FuncStatus& status,
                Point2D& last) {
  // Read before any drag runs, because RunDrag asks for the next input into the same status.
  const bool drag = status.IsDrag();
  const host::Handle other = SelectEntity(point, ViewTolerances(), {true, true});
  // Another object under the point goes before the layout's own handles. The edit ends, the layout
  // is written, and the posted click gives the same point to whatever takes input next.
  if (other != host::kNoHandle && other != layout) {
    PostClick(point);
    return Step::kLeave;
  }
  const PanelHit hit = HitTestPanelLayout(tables.working, point);
  PanelDrag data{&tables.working, &tables.saved, hit, point};
  switch (hit.code) {
    case PanelHitCode::kWidth:
    case PanelHitCode::kHeight:
    case PanelHitCode::kCorner: {
      const host::RubberBandFn band = hit.code == PanelHitCode::kWidth    ? EditCallbacks().width
                                      : hit.code == PanelHitCode::kHeight ? EditCallbacks().height
                                                                          : EditCallbacks().corner;
      // A drag that ends without a release point also ends the edit. The layout has its state from
      // before the drag by then.
      if (!RunDrag(tables, data, band, status, last)) return Step::kLeave;
      ApplyResize(tables.working, tables.saved, hit, last);
      return Step::kGoOn;
    }
    case PanelHitCode::kStripEdge:
      if (!RunDrag(tables, data, EditCallbacks().strip, status, last)) return Step::kLeave;
      host::MoveStripEdge(tables.working, hit.strip, hit.reference, last);
      return Step::kGoOn;
    case PanelHitCode::kPanelEdge:
      if (!RunDrag(tables, data, EditCallbacks().page, status, last)) return Step::kLeave;
      host::MovePanelEdge(tables.working, hit.strip, hit.panel, hit.reference, last);
      return Step::kGoOn;
    case PanelHitCode::kOutline:
      // A plain click on the outline ends the edit.
      if (!drag || !RunDrag(tables, data, EditCallbacks().move, status, last)) return Step::kLeave;
      // RubMovePanel leaves the centre as it was, so the whole shift is added here: a press at
      // (10, 10) and a release at (15, 8) move the layout by (5, -2).
      tables.working.centre += last - point;
      return Step::kGoOn;
    case PanelHitCode::kPanel: {
      host::PanelEntry& panel = (*tables.working.strips)[hit.strip].panels[hit.panel];
      panel.plotted = !panel.plotted;
      return Step::kGoOn;
    }
    case PanelHitCode::kNothing:
      break;
  }
  return Step::kGoOn;
}

}  // namespace

// The order decides between overlapping targets. Handles and edge markers are small and can lie on
// the outline or over a panel, so they are tried first; otherwise a press on a marker would switch
// the panel under it or move the layout.
PanelHit HitTestPanelLayout(const PanelInfo& layout, Point2D point) {
  const ClientPoint at = host::WorldToScreen(point);
  if (std::optional<PanelHit> hit = HitPageHandle(layout, at)) return *hit;
  if (std::optional<PanelHit> hit = HitEdgeMarker(layout, at)) return *hit;
  if (OnOutline(layout, point)) return PanelHit{PanelHitCode::kOutline, {}, {}, -1, -1};
  if (std::optional<PanelHit> hit = HitPanel(layout, point)) return *hit;
  return {};
}

// Computes the layout from the saved one and the pointer alone, so the band can call it for each
// move and ActOnPoint once more at the release with the same outcome. The reference point of the
// hit keeps its place.
void ApplyResize(PanelInfo& working, const PanelInfo& saved, const PanelHit& hit, Point2D pointer) {
  CopyLayout(saved, working);
  const Point2D r = hit.reference;
  const Point2D q = hit.second;
  // The projection drops the pointer's sideways movement, so a side handle changes one size. For a
  // corner, the distance found here is the new height.
  Point2D far = host::ProjectPointOnLine(pointer, r, q);
  const double d = host::PointDistance(r, far);
  const Point2D r_local = ToLocal(working, r);
  const Point2D p_local = ToLocal(working, pointer);
  // On either axis the pointer may have crossed the fixed point. With the centre at 50 and the
  // reference at 0, a pointer at -10 gives (-10) * (-50) = 500 and counts as crossed, while 20
  // gives -1000 and does not. The corner case alone uses the answer.
  const bool mirrored = Beyond(p_local.x, r_local.x, working.centre.x) ||
                        Beyond(p_local.y, r_local.y, working.centre.y);
  switch (hit.code) {
    case PanelHitCode::kHeight:
      host::ResizePanelLayout(working, r_local, 2.0 * working.half_width, d, false);
      break;
    case PanelHitCode::kWidth:
      host::ResizePanelLayout(working, r_local, d, 2.0 * working.half_height, false);
      break;
    case PanelHitCode::kCorner: {
      // A second line through the fixed corner, at right angles to the upright side, measures the
      // width. For an unturned layout with the corner at (0, 0) and the pointer at (30, 20), the
      // width is 30 and the height 20.
      const Point2D across = r + host::Perpendicular(q - r);
      const Point2D g = host::ProjectPointOnLine(pointer, r, across);
      host::ResizePanelLayout(working, r_local, host::PointDistance(r, g), d, mirrored);
      far = pointer;
      break;
    }
    default:
      return;
  }
  // The centre is the midpoint between the fixed point and the dragged one, (15, 10) in the corner
  // example. It is set after the resize so that this value stands.
  working.centre = (r + far) / 2.0;
  host::DrawPanelLayout(working, 1);
}

// Expects to run inside a document change of the caller, which it aborts when the write fails. An
// empty result means that the edit did not start and the layout is still in the document; later
// results carry the last point.
PanelEditResult EditPanelLayout(host::Handle layout, host::FuncStatus& status) {
  const host::EntityRecord& object = host::GetEntityRecord(layout);
  const host::Handle panel_record = host::GetEntityRecord(object.child).next;
  if (object.dead || !host::LoadEntity(panel_record)) return {};
  const host::PanelDetail* detail = host::EntityBuffer().As<host::PanelDetail>();
  if (detail == nullptr) return {};
  // Copied out of the entity buffer, which other loads may fill during the edit; WritePanelLayout
  // needs these attributes at the end.
  const host::PanelDetail attributes = *detail;
  EditTables tables;
  if (!tables.Allocate()) {
    host::ShowErrorNumber(host::ErrorMessage::kOutOfMemory);
    host::DrawEntity(layout, 1, 0, 1);
    return {};
  }
  if (!ReadPanelLayout(layout, tables.working)) {
    host::DrawEntity(layout, 1, 0, 1);
    return {};
  }

  // The list, the layer and the box are read before the deletion, as the write, the loop and the
  // redraw need them afterwards.
  const host::Handle list = object.owner;
  const EditingSlot slot(list);
  const host::Handle layer = host::GetEntityLayer(layout);
  const host::Box2D old_box = host::GetEntityBox(layout);
  host::DeleteEntity(layout);
  host::RedrawWorldBox(old_box, kRedrawDeleted);

  host::ReadoutValues readout;
  Point2D last;
  while (true) {
    host::SelectPanelLayer(layer);
    host::ToolContext& tool = host::GetToolContext();
    // Set up anew on each pass, because a drag initialises the same tool context and puts its own
    // band there.
    tool.Init();
    tool.SetReadoutRecord(&readout);
    tool.SetReadoutInit(EditCallbacks().readout_init, &tables.working);
    tool.SetReadoutProcess(EditCallbacks().readout_process, &tables.working);
    tool.SetRubberBand(EditCallbacks().redraw, &tables.working);
    tool.SetFlag60();
    last = host::GetUserPoint(status);
    if (status.status == host::StatusWord::kReadoutEdited) continue;
    // Any other input ends the loop, and the layout is still written unless the status is the
    // discard command.
    if (status.status != host::StatusWord::kPoint) break;
    // The point goes in by value and `last` by reference, so the press survives in ActOnPoint when
    // the release overwrites the variable.
    if (ActOnPoint(tables, layout, last, status, last) == Step::kLeave) break;
  }

  // The entity was deleted before the loop, so leaving without a write is enough to keep it out of
  // the document.
  if (static_cast<int>(status.status) == kDiscardLayout) return {true, host::kNoHandle, last};
  const std::optional<host::Handle> written = WritePanelLayout(tables.working, attributes, list);
  if (!written) {
    // The original goes back with everything else of the caller's change.
    host::AbortDocumentChange();
    return {false, host::kNoHandle, last};
  }
  // Without a frame the redraw is skipped, but the written layout is still reported.
  if (const std::optional<host::Frame> frame = host::GetPanelLayoutFrame(*written)) {
    host::RedrawWorldBox(host::GetRotatedRectBox(frame->centre, frame->half_sizes, frame->angle),
                         kRedrawWritten);
  }
  return {true, *written, last};
}

}  // namespace tormid::panel_layout
