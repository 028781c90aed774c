/*
 * Turns one mouse gesture into a selection change, a move or a scale. The gesture's point is read
 * through the tool context and hit-tested, and the display mode then picks the drawing's or the
 * panel view's rules. Scaling has two steps: a drag reads a second point and yields a HandleScale,
 * which is then applied inside one document change, by rewriting the entity or, for a text, by
 * making a new one. The tool context is given addresses of locals for its bands and readouts, so
 * these must live until the point input returns. A drag that ends without a point moves and scales
 * nothing.
 */
#include "tormid/editing/pick_tool.h"

#include <array>
#include <cmath>
#include <optional>

#include "host/command_frame.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/editing/arc_text/arc_text_drags.h"
#include "tormid/editing/entity_transforms.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/marquee.h"
#include "tormid/editing/panel_layout/panel_edit.h"

namespace tormid {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;
using host::SubKind;

constexpr int kPickPrompt = 7;
/// The host command that takes over a click on an object the host handles itself.
constexpr int kHandOverCommand = 1590;
constexpr int kRedrawMode = 5;
// Lengths this close to zero count as zero, which keeps the ratios below from dividing by them.
constexpr double kDegenerate = 1e-8;
using Handles = std::array<Point2D, host::kFrameHandleCount>;

int Wrap(int handle) {
  // The remainder of a negative number is negative in C++, so the count is added before the second
  // remainder: -1 becomes the last handle instead of an index before the array.
  return ((handle % host::kFrameHandleCount) + host::kFrameHandleCount) % host::kFrameHandleCount;
}

/// What the one selected object lets the user type into the readout bar.
struct ObjectReadouts {
  host::ReadoutInitFn init = nullptr;
  host::ReadoutProcessFn process = nullptr;
};
std::optional<ObjectReadouts> ReadoutsFor(Handle object) {
  const EntityRecord& record = host::GetEntityRecord(object);
  if (record.kind == EntityKind::kEllipse) {
    return ObjectReadouts{&host::ReadoutInitEllipse, &host::ReadoutProcessEllipse};
  }
  if (record.kind == EntityKind::kRectangle) {
    return ObjectReadouts{&host::ReadoutInitShape, &host::ReadoutProcessShape};
  }
  // A text is on a path when the record after its first child is a text run; other texts get no
  // readouts.
  if (record.IsContainer(SubKind::kText) &&
      host::GetEntityRecord(host::GetEntityRecord(record.child).next).kind ==
          EntityKind::kTextRun) {
    return ObjectReadouts{&host::ReadoutInitPathText, &host::ReadoutProcessPathText};
  }
  return std::nullopt;
}

void SelectAlone(Handle object) {
  // The marks are hidden while the old selection still stands, and the new object's marks are
  // toggled on only after it has joined the emptied selection.
  host::HideSelectionMarks();
  host::ClearSelection();
  host::AddToSelection(object);
  host::ClearNodeMarks(object);
  host::ToggleSelectionMarks(object);
}

/// Flag 0x8 goes to the tool context before handle and move drags.
void CopyConstrainFlags(host::ToolContext& tool, const FuncStatus& status, bool with_64) {
  tool.SetFlag60FromStatus(status);
  tool.SetFlag62FromStatus(status);
  if (with_64) tool.SetFlag64FromStatus(status);
}

// Handle drags.

/// The handle record of the host's corner band.
struct CornerDrag {
  Point2D anchor;
  Point2D first_corner;
  double aspect = 1.0;
  // The record holds doubles and points only, so the object's handle, the flag and the handle
  // number are all converted to double.
  double object = 0.0;
  // 1.0 when the from-centre flag is set, else 0.0.
  double from_centre = 0.0;
  double first_distance = 0.0;
  double second_distance = 0.0;
  double one_x = 1.0;
  double one_y = 1.0;
  double anchor_handle = 0.0;
  Point2D second_corner;
  double angle = 0.0;
};

/// The handle record of the host's side band.
struct SideDrag {
  Point2D anchor;
  Point2D axis_corner;
  // For handle 3 the anchor is corner 0, the axis corner 2, this one 6 and the one beyond 4: the
  // four corners of the frame.
  Point2D across;
  Point2D beyond;
  double aspect = 1.0;
  double object = 0.0;
  double from_centre = 0.0;
  double second_distance = 0.0;
  double third_distance = 0.0;
  double one_x = 1.0;
  double one_y = 1.0;
  double handle = 0.0;
  double angle = 0.0;
};

struct HandleFrame {
  host::Box2D box;
  double angle = 0.0;
};

/// The frame a kind's handles stand on; none for the kinds that take no handle drag.
std::optional<HandleFrame> FrameOf(Handle object) {
  const EntityRecord& record = host::GetEntityRecord(object);
  const auto centred = [](const host::Frame& frame) {
    // A centre and half sizes become the unturned box; the angle is kept apart, and the handles
    // are turned by it later.
    return HandleFrame{{frame.centre - frame.half_sizes, frame.centre + frame.half_sizes},
                       frame.angle};
  };
  switch (record.kind) {
    case EntityKind::kEllipse:
    case EntityKind::kBox:
    case EntityKind::kRectangle:
      if (const auto frame = host::GetRotatedFrame(object)) return centred(*frame);
      return std::nullopt;
    case EntityKind::kGroup:
      // Groups, like the compounds, labels and dimensions below, have an upright frame: their box
      // with no angle.
      return HandleFrame{record.box(), 0.0};
    case EntityKind::kContainer:
      break;
    default:
      return std::nullopt;
  }
  switch (record.sub_kind()) {
    case SubKind::kCompound:
    case SubKind::kLabel:
    case SubKind::kDimension:
      return HandleFrame{record.box(), 0.0};
    case SubKind::kText:
      if (const auto frame = host::GetTextGeometry(object)) return centred(*frame);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Height over width, so a box 8 wide and 4 high gives 0.5. A box without width or height gives 1
// instead of a division by zero or a zero ratio.
double AspectRatio(const host::Box2D& box) {
  const double width = std::abs(box.max.x - box.min.x);
  const double height = std::abs(box.max.y - box.min.y);
  if (host::IsNearlyEqual(width, 0.0, kDegenerate) ||
      host::IsNearlyEqual(height, 0.0, kDegenerate)) {
    return 1.0;
  }
  return height / width;
}

/// The factor along the line from the anchor to a frame point that the drag to `point` gives:
/// negative past the anchor, 1 for a frame point on the anchor.
double FactorAlong(Point2D anchor, Point2D frame_point, Point2D point) {
  const double reach = host::PointDistance(anchor, frame_point);
  if (host::IsNearlyEqual(reach, 0.0, kDegenerate)) return 1.0;
  // Only the part of the drag along the line counts. With the anchor at (0,0) and the frame point
  // at (4,0), a drag to (6,3) has its foot at (6,0) and gives 1.5; a drag to (-2,1) gives -0.5.
  const Point2D foot = host::ProjectPointOnLine(point, anchor, frame_point);
  const double factor = host::PointDistance(anchor, foot) / reach;
  // Both coordinates are tested because on an upright or level line one of the products is zero
  // and tells nothing.
  const bool past = (foot.x - anchor.x) * (frame_point.x - anchor.x) < 0.0 ||
                    (foot.y - anchor.y) * (frame_point.y - anchor.y) < 0.0;
  return past ? -factor : factor;
}

/// What a handle drag asks of the object: the scale's anchor, axis point and factors, and the
/// reference points that a text's transform takes.
struct HandleScale {
  Point2D anchor;
  // The factor named along works on the line from the anchor to this point, the factor named
  // across at right angles to it.
  Point2D axis;
  Point2D third;
  double along = 1.0;
  double across = 1.0;
  // Set when one factor holds for both directions; the scale then needs no axis, only the anchor.
  bool proportional = false;
};

std::optional<HandleScale> DragCorner(Handle object, const Handles& handles, int handle,
                                      const HandleFrame& frame, FuncStatus& status) {
  // The opposite corner stays put. Corners have even numbers, so dragging 0 anchors at 4 and
  // dragging 2 anchors at 6.
  const int anchor = Wrap(handle + 4);
  const bool on_diagonal = anchor == 0 || anchor == 4;
  const Point2D a = handles[anchor];
  // The two choices keep n1 on the same frame axis for every corner: anchors 0 and 4 take 6 and 2,
  // anchors 2 and 6 take 4 and 0. Without the swap the two factors would change places at every
  // other corner.
  const Point2D n1 = handles[Wrap(on_diagonal ? anchor + 6 : anchor + 2)];
  const Point2D n2 = handles[Wrap(on_diagonal ? anchor + 2 : anchor - 2)];
  CornerDrag record;
  record.anchor = a;
  record.first_corner = n1;
  record.aspect = AspectRatio(frame.box);
  record.object = static_cast<double>(object);
  record.from_centre = status.Has(host::status_flag::kFromCentre) ? 1.0 : 0.0;
  record.first_distance = host::PointDistance(a, n1);
  record.second_distance = host::PointDistance(a, n2);
  record.anchor_handle = anchor;
  record.second_corner = n2;
  record.angle = frame.angle;
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  CopyConstrainFlags(tool, status, true);
  // The band and the readout share this one record by address; it must stay in scope until
  // GetUserPoint returns.
  tool.SetRubberBand(&host::RubReshape1, &record);
  tool.SetReadout(&host::ReadoutReshape, &record);
  tool.SetFlag2();
  tool.SetFlag4();
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;
  // Each factor is measured on its own edge, so a corner drag may stretch the two directions
  // differently or mirror just one of them.
  return HandleScale{a, n1, n2, FactorAlong(a, n1, point), FactorAlong(a, n2, point), false};
}

std::optional<HandleScale> DragSide(Handle object, const Handles& handles, int handle,
                                    const HandleFrame& frame, FuncStatus& status) {
  // Handles 3 and 7 change the size across the scale's axis, handles 1 and 5 the size along it.
  const bool across_height = handle == 3 || handle == 7;
  // The line from a to n1 runs in the direction of the drag: n1 is a corner of the dragged side
  // and a the corner facing it on the fixed side. Handle 3 gives 0 and 2, handle 1 gives 6 and 0.
  const Point2D a = handles[Wrap(handle + 5)];
  const Point2D n1 = handles[Wrap(handle - 1)];
  SideDrag record;
  record.anchor = a;
  record.axis_corner = n1;
  record.across = handles[Wrap(handle + 3)];
  record.beyond = handles[Wrap(handle + 1)];
  // The sign tells the two pairs of sides apart in the record.
  record.aspect = across_height ? -AspectRatio(frame.box) : AspectRatio(frame.box);
  record.object = static_cast<double>(object);
  record.from_centre = status.Has(host::status_flag::kFromCentre) ? 1.0 : 0.0;
  // The anchor, its neighbour along the scale's axis and its neighbour across it, in that order:
  // 0, 6, 2 for handle 3 and 6, 0, 4 for handle 1.
  const std::array<Point2D, 3> references =
      across_height ? std::array<Point2D, 3>{handles[Wrap(handle - 3)], handles[Wrap(handle + 3)],
                                             handles[Wrap(handle - 1)]}
                    : std::array<Point2D, 3>{handles[Wrap(handle - 3)], handles[Wrap(handle - 1)],
                                             handles[Wrap(handle + 3)]};
  record.second_distance = host::PointDistance(a, references[1]);
  record.third_distance = host::PointDistance(a, references[2]);
  record.handle = handle;
  record.angle = frame.angle;
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  CopyConstrainFlags(tool, status, true);
  tool.SetRubberBand(&host::RubReshape, &record);
  tool.SetFlag2();
  tool.SetFlag4();
  const Point2D point = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return std::nullopt;

  // Without the toggle flag only the dragged direction changes; the other factor stays 1.
  if (!status.Has(host::status_flag::kToggle)) {
    const double factor = FactorAlong(a, n1, point);
    if (!across_height) return HandleScale{a, n1, references[2], factor, 1.0, false};
    // A quarter turn of the drag's direction about the anchor gives the axis, so that the factor
    // falls across it. With a at (0,0) and n1 at (0,2) the axis point is (2,0).
    const Point2D turned{a.x + (n1.y - a.y), a.y - (n1.x - a.x)};
    return HandleScale{a, turned, references[2], 1.0, factor, false};
  }
  // Handles two steps of four apart are opposite corners, so their midpoint is the centre of the
  // frame even when it is turned.
  const Point2D centre = (handles[Wrap(handle + 5)] + handles[Wrap(handle + 1)]) * 0.5;
  const host::ProportionalHandle adjusted = host::ProportionalHandlePoint(centre, a, n1, point);
  // The foot is taken on a line through the adjusted anchor, parallel to the line from a to n1, so
  // the distance to it is the new size in the drag's direction.
  const Point2D foot =
      host::ProjectPointOnLine(adjusted.point, adjusted.anchor, adjusted.anchor + (n1 - a));
  const double reach = host::PointDistance(a, n1);
  // A ratio of two distances, so unlike FactorAlong it is never negative and this drag does not
  // mirror.
  const double factor = host::IsNearlyEqual(reach, 0.0, kDegenerate)
                            ? 1.0
                            : host::PointDistance(adjusted.anchor, foot) / reach;
  const Point2D anchor = (adjusted.anchor + adjusted.point) * 0.5;
  return HandleScale{anchor, n1, references[2], factor, factor, true};
}

/// A text on a path is made anew, scaled as its frame is; the new one takes the old one's place
/// in the selection. A transform that makes none leaves the old text.
void ScalePathTextObject(Handle object, const HandleScale& scale, const HandleFrame& frame,
                         const FuncStatus& status) {
  // Both calls answer with the handle of a new text. Only ScalePathText is told the new frame
  // size, which is made positive because a mirroring factor is negative.
  const Handle scaled =
      status.Has(host::status_flag::kFromCentre)
          ? host::TransformEntity(object, scale.anchor, scale.axis, scale.third, scale.along,
                                  scale.across)
          : host::ScalePathText(object, scale.anchor, scale.axis, scale.along, scale.across,
                                std::abs(frame.box.Width() * scale.along),
                                std::abs(frame.box.Height() * scale.across), scale.proportional);
  if (scaled == host::kNoHandle) return;
  // The selection is pointed at the new text before the old one is deleted, so that it does not
  // keep a dead handle.
  host::ReplaceInSelection(object, scaled);
  host::DeleteEntity(object);
}

void TransformBuffer(const HandleScale& scale) {
  // Works on the host's current entity, so the object must have been loaded just before and must
  // be written back afterwards.
  if (scale.proportional) {
    ScaleCurrentEntity({scale.anchor, {0.0, 0.0}, scale.along, scale.across});
  } else {
    TransformCurrentEntity({scale.anchor, scale.axis, scale.along, scale.across});
  }
}

/// Every leaf of a compound or group loaded, scaled and written back; each container finished
/// once as the walk leaves it.
bool ScaleMembers(Handle object, const HandleScale& scale) {
  host::GetHostState().walk_word = 1;
  host::SelectionWalk walk(object);
  // The walk covers nested containers too. Leaves are changed one at a time, because each load
  // replaces the current entity that the transform works on.
  while (const std::optional<host::SelectionItem> item = host::NextSelectionItem(walk)) {
    switch (item->mode) {
      case host::WalkMode::kLeaf:
        if (!host::LoadEntity(item->handle)) return false;
        TransformBuffer(scale);
        if (!host::ReplaceEntity(item->handle)) return false;
        break;
      case host::WalkMode::kEnter:
        // A group has a record of its own to replace, and that must begin before its members are
        // written; the other containers need nothing on entry.
        if (host::GetEntityRecord(item->handle).kind == EntityKind::kGroup &&
            !(host::LoadEntity(item->handle) && host::BeginReplaceGroup(item->handle))) {
          return false;
        }
        break;
      case host::WalkMode::kLeave:
        host::FinishEntity(item->handle);
        break;
    }
  }
  host::ReplaceInSelection(object, object);
  // The walk finishes the containers it leaves; the object itself is finished last, after it has
  // been put back into the selection.
  return host::FinishEntity(object);
}

bool ScaleShape(Handle object, const HandleScale& scale) {
  if (!host::LoadEntity(object)) return false;
  TransformBuffer(scale);
  if (!host::ReplaceEntity(object)) return false;
  host::ReplaceInSelection(object, object);
  return true;
}

bool ApplyHandleScale(Handle object, const HandleScale& scale, const HandleFrame& frame,
                      const FuncStatus& status) {
  host::Box2D redraw;
  // The old extent is taken before the change, because afterwards the object may have shrunk or
  // have been deleted.
  host::ExtendBBox(host::GetEntityBox(object), redraw);
  bool applied = true;
  {
    // The inner block ends the change before the new boxes are read and the drawing is refreshed.
    host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
    const EntityRecord& record = host::GetEntityRecord(object);
    // A text is a container as well, so it has to be tested before the general container case.
    if (record.IsContainer(SubKind::kText)) {
      ScalePathTextObject(object, scale, frame, status);
    } else if (record.kind == EntityKind::kContainer || record.kind == EntityKind::kGroup) {
      applied = ScaleMembers(object, scale);
    } else {
      applied = ScaleShape(object, scale);
    }
  }
  // The new extent comes from the selection, not from the object, since a scaled text has a new
  // handle there. The redraw also runs after a failure, when some members may already have
  // changed.
  for (Handle selected : host::SelectedObjects()) {
    host::ExtendBBox(host::GetEntityBox(selected), redraw);
  }
  host::RedrawWorldBox(redraw, kRedrawMode);
  return applied;
}

// Gestures.

bool StartMarquee(Point2D point, FuncStatus& status) {
  // The Control key picks the slanted marquee; Alt counts only for the upright box.
  if (host::GetKeyState(host::VirtualKey::kControl)) {
    return SelectEntitiesInSlant(point, status, {false, true, false});
  }
  return SelectEntitiesInBox(point, status,
                             {false, true, host::GetKeyState(host::VirtualKey::kAlt)});
}

/// A drag on a text on an arc: its handles reshape it, its body moves the selection.
bool DragArcText(Handle& object, int code, Point2D point, FuncStatus& status) {
  const std::optional<arc_text::ArcTextDragResult> dragged =
      arc_text::DragArcTextHandle(object, code, point, status);
  // No result means the hit was not on one of the text's own handles, so the drag moves the
  // selection instead.
  if (!dragged) return MoveSelectionByDrag(point, status);
  if (!dragged->rebuilt) return false;
  // Rebuilding gives the text another handle, which is passed back through the reference.
  object = dragged->text;
  return true;
}

/// A drag on an object: its frame handles scale it alone, anything else moves the selection.
bool DragObject(Handle object, Point2D point, host::ClientPoint client, FuncStatus& status) {
  const int code = host::HitTestEntity(object, client, 0);
  if (host::IsArcText(object))
    return DragArcText(object, code, host::ScreenToWorld(client), status);
  // A hit that is neither a miss nor the body is a frame handle. Paths are excepted: a hit on one
  // of their parts moves the selection and never scales.
  if (code != static_cast<int>(host::EntityHit::kMiss) &&
      code != static_cast<int>(host::EntityHit::kBody) && !host::IsPathEntity(object)) {
    // The scale concerns this object alone, so the others leave the selection first.
    SelectAlone(object);
    return DragFrameHandle(object, client, status);
  }
  return MoveSelectionByDrag(point, status);
}

/// The drawing's gestures: select, toggle, marquee, move or scale.
int DrawingGesture(Handle object, Point2D point, host::ClientPoint client, FuncStatus& status) {
  // A frame handle can lie off the object's outline, where the pick finds nothing. A drag from
  // there still belongs to the selected object whose handle it hits, so the selection is searched
  // before a marquee starts.
  if (status.IsDrag() && object == host::kNoHandle) {
    for (Handle selected : host::SelectedObjects()) {
      if (host::HitTestEntity(selected, client, 0) != 0) {
        object = selected;
        break;
      }
    }
  }
  // Noted before the selection changes, since the branches below decide by how things stood when
  // the gesture began.
  const bool was_selected = object != host::kNoHandle && host::IsInSelection(object);
  if (!status.Has(host::status_flag::kToggle)) {
    // A drag on an object that is already selected leaves the selection whole, so that all of it
    // moves. A click on the same object narrows the selection to it.
    if (object == host::kNoHandle || !was_selected || status.IsClick()) {
      host::HideSelectionMarks();
      host::ClearSelection();
    }
    if (object != host::kNoHandle && (!was_selected || status.IsClick())) {
      host::AddToSelection(object);
      host::ClearNodeMarks(object);
      host::ToggleSelectionMarks(object);
    }
  } else if (object != host::kNoHandle) {
    // With the toggle flag the marks flip first and the membership follows, and the rest of the
    // selection is untouched.
    host::ToggleSelectionMarks(object);
    if (was_selected) {
      host::RemoveFromSelection(object);
    } else {
      host::AddToSelection(object);
      host::ClearNodeMarks(object);
    }
  }
  // The selection is settled by now, so a drag on an object that was not selected moves it in the
  // same gesture.
  if (object == host::kNoHandle) {
    if (status.IsDrag() && !StartMarquee(point, status)) return host::kNotDoneResult;
  } else if (status.IsDrag() && !DragObject(object, point, client, status)) {
    return host::kNotDoneResult;
  }
  return host::Done(status);
}

/// A click on a panel layout with nothing selected edits it, in one change; with a selection it
/// joins or leaves it.
void PanelLayoutClick(Handle layout, Point2D point, FuncStatus& status) {
  (void)point;  // the edit takes its points from the input that follows
  // The caller empties the selection unless the toggle flag is set, so this branch is reached only
  // by a toggling click with something selected.
  if (host::GetHostState().selection_count != 0) {
    host::ToggleSelectionMarks(layout);
    if (host::IsInSelection(layout)) {
      host::RemoveFromSelection(layout);
    } else {
      host::AddToSelection(layout);
    }
    return;
  }
  constexpr int kLayoutDiscarded = 530;
  // Opened by hand and closed at the end; a return added between the two must close it as well.
  host::MarkDocumentChange(host::ChangeMark::kOpen);
  status.status = StatusWord::kNothingDone;
  const panel_layout::PanelEditResult edit = panel_layout::EditPanelLayout(layout, status);
  if (edit.ran) {
    // A negative status without the toggle flag leaves nothing selected. Otherwise the layout that
    // the edit returned joins the selection, which need not be the one clicked, unless the edit
    // reports it discarded.
    if (static_cast<int>(status.status) < 0 && !status.Has(host::status_flag::kToggle)) {
      host::HideSelectionMarks();
      host::ClearSelection();
    } else if (static_cast<int>(status.status) != kLayoutDiscarded) {
      host::ToggleSelectionMarks(edit.layout);
      host::AddToSelection(edit.layout);
    }
  }
  host::MarkDocumentChange(host::ChangeMark::kClose);
}

/// The panel view's gestures: select by rectangle, move, or pick panel layouts and compounds.
int PanelGesture(Handle object, Point2D point, FuncStatus& status) {
  const bool toggle = status.Has(host::status_flag::kToggle);
  if (object == host::kNoHandle) {
    if (status.IsDrag()) {
      if (!SelectEntitiesInBox(point, status, {false, true, false})) return host::kNotDoneResult;
    } else if (!toggle) {
      host::HideSelectionMarks();
      host::ClearSelection();
    }
  } else if (host::IsInSelection(object) && status.IsDrag()) {
    // Only an object that is already selected can be dragged here; a drag on any other object is
    // treated as a pick.
    if (!MoveSelectionByDrag(point, status)) return host::kNotDoneResult;
  } else if (const EntityRecord& record = host::GetEntityRecord(object);
             record.kind == EntityKind::kContainer) {
    switch (record.sub_kind()) {
      case SubKind::kCompound:
      case SubKind::kLabel:
      case SubKind::kDimension:
        if (!toggle) host::ClearSelection();
        host::ToggleSelectionMarks(object);
        host::AddToSelection(object);
        break;
      case SubKind::kPanelLayout:
        if (!toggle) host::ClearSelection();
        PanelLayoutClick(object, point, status);
        break;
      default:
        break;
    }
  }
  // Negative statuses become kDone, while a status of zero or more, such as one the layout edit
  // left, is passed on to the host.
  if (static_cast<int>(status.status) < 0) status.status = StatusWord::kDone;
  return host::kDoneResult;
}

}  // namespace

bool MoveSelectionByDrag(Point2D anchor, FuncStatus& status) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetFlag2();
  // Flag 64 is copied only for a plain move, not when the from-centre flag asks for a copy.
  CopyConstrainFlags(tool, status, !status.Has(host::status_flag::kFromCentre));
  tool.SetRubberBand(&host::RubSketchDrag, &anchor);
  tool.SetReadout(&host::ReadoutLine, &anchor);
  const Point2D released = host::GetUserPoint(status);
  if (status.status != StatusWord::kPoint) return false;
  // Node marks on paths are cleared once a point was given, even when the drag ended where it
  // began.
  for (Handle selected : host::SelectedObjects()) {
    if (host::IsPathEntity(selected)) host::ClearNodeMarks(selected);
  }
  // A drag back to its start succeeds without calling the host's move, so it makes neither a
  // change nor a copy on top of the original.
  if (host::IsSamePoint(released, anchor)) return true;
  const Point2D offset = released - anchor;
  return status.Has(host::status_flag::kFromCentre) ? host::MoveSelectionCopy(offset)
                                                    : host::MoveSelection(offset);
}

bool DragFrameHandle(Handle object, host::ClientPoint handle, FuncStatus& status) {
  if (host::GetEntityRecord(object).kind != EntityKind::kContainer) {
    host::ToggleSelectionMarks(object);
    host::DrawEntity(object, 2, 0, 1);
  }
  const std::optional<HandleFrame> frame = FrameOf(object);
  // An object without a frame, or one that cannot be loaded, counts as handled, so the gesture
  // still ends as done.
  if (!frame || !host::LoadEntity(object)) return true;
  const Handles handles = host::OffsetPointsByAngle(frame->box, frame->angle);
  // Even numbers are corners and odd ones sides, which is what the choice below rests on.
  const int dragged = host::FindHandleAtPoint(handles, host::ScreenToWorld(handle));
  const std::optional<HandleScale> scale =
      dragged % 2 == 0 ? DragCorner(object, handles, dragged, *frame, status)
                       : DragSide(object, handles, dragged, *frame, status);
  // No scale means that the input ended without a point; the document has not been changed yet.
  if (!scale) return false;
  return ApplyHandleScale(object, *scale, *frame, status);
}

int Sketch(FuncStatus& status) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  // The tool context keeps the addresses of these two locals while the user types, so they are
  // declared outside the block that registers them.
  host::ReadoutValues readout_values;
  Handle readout_object = host::kNoHandle;
  // Typed values need a single target, so two or more selected objects get no readout.
  if (host::GetHostState().selection_count == 1) {
    readout_object = host::GetSelectionSlot(0);
    if (const std::optional<ObjectReadouts> readouts = ReadoutsFor(readout_object)) {
      tool.SetReadoutRecord(&readout_values);
      tool.SetReadoutInit(readouts->init, &readout_object);
      tool.SetReadoutProcess(readouts->process, &readout_object);
    }
  }
  host::ShowPrompt(kPickPrompt);
  if (status.IsDrag()) {
    host::PeekMessage();
    tool.SetFlag44();
  }
  // Values typed into the readout bar change the object there: all of them one undo step.
  const Point2D point = [&] {
    // The scope ends with the lambda, which closes this change before the gesture below opens one
    // of its own.
    const host::DocumentChangeScope typed(host::FailurePolicy::kCloseChange);
    return host::GetUserPoint(status);
  }();
  // The typed values have already been applied to the object, so only the redraw is left and the
  // gesture picks nothing.
  if (status.status == StatusWord::kReadoutEdited) {
    host::RedrawWorldBox(host::GetSelectionBox(), kRedrawMode);
    return host::kNotDoneResult;
  }
  if (status.status != StatusWord::kPoint) return host::kNotDoneResult;
  if (status.IsClick()) {
    const Handle first = host::GetSelectionSlot(0);
    if (host::GetHostState().selection_count > 0 && host::TestHandOver(first)) {
      // The status carries the number of the command to run next; the result 0 says that the click
      // was not handled here.
      status.status = static_cast<StatusWord>(kHandOverCommand);
      return host::kNotDoneResult;
    }
  }
  const host::ClientPoint client = host::WorldToScreen(point);
  // The pick runs before the view is considered, so both kinds of gesture start from the same
  // object.
  const Handle object = SelectEntity(point, ViewTolerances(), {true, true});
  if (host::GetHostState().display_mode != host::DisplayMode::kPanelView) {
    return DrawingGesture(object, point, client, status);
  }
  return PanelGesture(object, point, status);
}

}  // namespace tormid
