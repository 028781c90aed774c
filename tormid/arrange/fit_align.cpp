// Fitting the selection to a size, lining objects up, and spacing them by a gap.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tormid/arrange/arrange_frame.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/selection_walk.h"
#include "tormid/editing/entity_transforms.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::arrange {

namespace {

using host::Box2D;
using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

// Below this width or height the selection counts as flat; Fit divides by both, so it turns such a
// selection away. The same value is the smallest scale factor it accepts.
constexpr double kFlat = 1e-8;
// How far a box's two y edges may lie apart for the object to still serve as a baseline in
// BaselineOf.
constexpr double kFlatBaseline = 0.0001;
constexpr int kFirstReference = 1;
constexpr int kLastReference = 9;

// Puts the corners in order, so that min is the lower left and max the upper right. The edge
// choices of Align and the sort and gaps of Spacing rely on this, since a box with swapped corners
// would give the wrong edge.
Box2D Ordered(const Box2D& box) {
  return {{std::min(box.min.x, box.max.x), std::min(box.min.y, box.max.y)},
          {std::max(box.min.x, box.max.x), std::max(box.min.y, box.max.y)}};
}

/// Where the new box's centre lies when the click is its reference point (1 top left, 2 bottom
/// left, 3 centre, 4 top right, 5 bottom right, 6 top centre, 7 bottom centre, 8 middle left,
/// 9 middle right; other values as 1).
Point2D CentreFromReference(Point2D click, int reference, Point2D half) {
  // The y axis points up, so a click on a top edge puts the centre half a height below it. With
  // half = (20, 5), a click at (10, 50) gives the centre (30, 45) for reference 1 and (30, 55) for
  // reference 2.
  switch (reference) {
    case 2:
      return {click.x + half.x, click.y + half.y};
    case 3:
      return click;
    case 4:
      return {click.x - half.x, click.y - half.y};
    case 5:
      return {click.x - half.x, click.y + half.y};
    case 6:
      return {click.x, click.y - half.y};
    case 7:
      return {click.x, click.y + half.y};
    case 8:
      return {click.x + half.x, click.y};
    case 9:
      return {click.x - half.x, click.y};
    default:
      return {click.x + half.x, click.y - half.y};
  }
}

/// Selects every object of the drawing: each group, and each object of a layer that is no
/// group's member.
void SelectWholeDrawing() {
  host::HideSelectionMarks();
  host::ClearSelection();
  for (Handle group : host::Members(host::lists::kGroups)) host::AddToSelection(group);
  for (Handle layer : host::Members(host::lists::kDrawingLayers)) {
    for (Handle object : host::Members(layer)) {
      // Members of a group are left out because their group is already in the selection from the
      // loop above; adding them too would list them twice.
      if (host::GetEntityRecord(object).group == 0) host::AddToSelection(object);
    }
  }
}

// Scales the selection so that its box plus a margin on each side fills the wanted size, then
// moves it to where the user clicks. All checks and the point input come before the frame is
// opened, so each early exit leaves the drawing as it was.
int Fit(FuncStatus& status, host::FitParams& params) {
  if (host::GetHostState().selection_count == 0) return host::NothingDone(status);
  const Box2D box = host::GetSelectionBox();
  const double w = std::abs(box.max.x - box.min.x);
  const double h = std::abs(box.max.y - box.min.y);
  if (host::IsNearlyEqual(w, 0.0, kFlat) || host::IsNearlyEqual(h, 0.0, kFlat)) {
    return host::NothingDone(status);
  }
  // A size of zero or less means that this direction keeps the selection's present size, from
  // which the margin is still taken off.
  const double target_width = params.width > 0.0 ? params.width : w;
  const double target_height = params.height > 0.0 ? params.height : h;
  // The margin counts on both sides. A selection 100 wide, with a target of 200 and a margin of
  // 10, gets fx = (200 - 20) / 100 = 1.8 and ends up 180 wide.
  const double fx = (target_width - 2.0 * params.margin) / w;
  const double fy = (target_height - 2.0 * params.margin) / h;
  // A margin that leaves no width or height would collapse or mirror the selection.
  if (fx <= kFlat || fy <= kFlat) {
    host::ShowMessageNumber(host::Message::kSizeNotPositive);
    return host::NothingDone(status);
  }
  const Point2D old_centre{(box.min.x + box.max.x) * 0.5, (box.min.y + box.max.y) * 0.5};
  // Half the size of the box after scaling, since the click marks a point of the new box and not
  // of the old one.
  const Point2D half{w * 0.5 * fx, h * 0.5 * fy};
  Point2D centre;
  while (true) {
    host::ToolContext& tool = host::GetToolContext();
    tool.Init();
    tool.accept_tab = true;
    tool.SetFlag60FromStatus(status);
    tool.SetFlag62FromStatus(status);
    tool.SetFlag64FromStatus(status);
    const Point2D click = host::GetUserPoint(status);
    // A key steps to the next reference point, with 9 going back to 1, and asks again. The step is
    // written into the caller's parameters, so it stays there even when the input is cancelled
    // afterwards.
    if (status.status == StatusWord::kKey) {
      params.reference =
          params.reference >= kLastReference ? kFirstReference : params.reference + 1;
      continue;
    }
    // Ending the input without a point keeps the old centre, so the shift is zero and the
    // selection is scaled in place.
    if (status.status == StatusWord::kEnded) {
      centre = old_centre;
    } else if (status.status == StatusWord::kPoint) {
      centre = CentreFromReference(click, params.reference, half);
    } else {
      return host::NothingDone(status);
    }
    break;
  }
  const Point2D shift = centre - old_centre;
  ArrangeFrame frame(status);
  // The factors and the shift were worked out from the original selection's box. Widening the
  // selection only now makes the whole drawing follow that same scaling, instead of being fitted
  // to the size itself.
  if (params.fit_all) SelectWholeDrawing();
  const BufferScale scale{centre, shift, fx, fy};
  return frame.Finish(ChangeSelection(WalkWord::kTransform,
                                      [&](bool /*text_path*/) { ScaleCurrentEntity(scale); }));
}

// Low and high refer to coordinates: horizontally low is the left edge, vertically high is the top
// edge. The two enums number them in opposite directions, so their values must not be exchanged.
enum class Horizontal : int { kNone = 0, kLow = 1, kCentre = 2, kHigh = 3 };
enum class Vertical : int { kNone = 0, kHigh = 1, kCentre = 2, kLow = 3, kBaseline = 4 };

struct AlignModes {
  Horizontal horizontal = Horizontal::kNone;
  Vertical vertical = Vertical::kNone;
};

// Splits the command's code into one mode for each axis. An unknown code gives kNone for both,
// which Align treats as nothing to do.
AlignModes ModesOf(int code) {
  switch (code) {
    case 1:
      return {Horizontal::kLow, Vertical::kNone};
    case 2:
      return {Horizontal::kHigh, Vertical::kNone};
    case 3:
      return {Horizontal::kNone, Vertical::kHigh};
    case 4:
      return {Horizontal::kNone, Vertical::kLow};
    case 5:
      return {Horizontal::kNone, Vertical::kCentre};
    case 6:
      return {Horizontal::kCentre, Vertical::kNone};
    case 7:
      return {Horizontal::kCentre, Vertical::kCentre};
    case 8:
      return {Horizontal::kNone, Vertical::kBaseline};
    default:
      return {};
  }
}

// Any mode but low and high gives the centre, kNone included. Align may therefore fill in a
// coordinate for an axis that is not aligned, and AlignOneObject leaves that axis alone.
double HorizontalOf(const Box2D& box, Horizontal mode) {
  if (mode == Horizontal::kLow) return box.min.x;
  if (mode == Horizontal::kHigh) return box.max.x;
  return (box.min.x + box.max.x) * 0.5;
}
double VerticalOf(const Box2D& box, Vertical mode) {
  if (mode == Vertical::kHigh) return box.max.y;
  if (mode == Vertical::kLow) return box.min.y;
  return (box.min.y + box.max.y) * 0.5;
}

/// The text run of a text object, none for anything else.
const host::EntityRecord* TextRunOf(Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (!record.IsContainer(host::SubKind::kText)) return nullptr;
  for (Handle member : host::Members(record.child)) {
    const host::EntityRecord& run = host::GetEntityRecord(member);
    if (run.kind == host::EntityKind::kTextRun) return &run;
  }
  return nullptr;
}

/// The baseline that the objects go to: a text's, or the height of a flat object.
std::optional<double> BaselineOf(Handle first) {
  if (const host::EntityRecord* run = TextRunOf(first)) return run->y0;
  const Box2D box = Ordered(host::GetEntityBox(first));
  // A flat object, such as a horizontal line, can stand in for a text; anything taller has no
  // baseline and Align then changes nothing.
  if (host::IsNearlyEqual(box.min.y, box.max.y, kFlatBaseline))
    return (box.min.y + box.max.y) * 0.5;
  return std::nullopt;
}

/// Moves one object (a text onto the baseline) through a walk of its own.
bool AlignOneObject(Point2D reference, AlignModes modes, Handle object) {
  Point2D offset;
  // The offset is fixed from the box of the whole object before the walk starts, so every part
  // moves by the same amount and the object keeps its shape. For a top alignment at y = 100, an
  // object whose top is at 80 moves up by 20. In baseline mode no box is measured.
  if (modes.vertical != Vertical::kBaseline) {
    const Box2D box = Ordered(host::GetEntityBox(object));
    if (modes.horizontal != Horizontal::kNone) {
      offset.x = reference.x - HorizontalOf(box, modes.horizontal);
    }
    if (modes.vertical != Vertical::kNone) offset.y = reference.y - VerticalOf(box, modes.vertical);
  }
  return ChangeSelection(
      WalkWord::kTransform,
      [&](bool /*text_path*/) {
        host::EntityRecord& buffer = host::EntityBuffer();
        if (modes.vertical != Vertical::kBaseline) {
          host::ShiftEntities(offset);
        } else if (buffer.kind == host::EntityKind::kTextRun) {
          host::ShiftEntities({0.0, reference.y - buffer.y0});
        }
      },
      host::SelectionWalk(object));
}

int Align(FuncStatus& status, const host::AlignParams& params) {
  const std::uint32_t count = host::GetHostState().selection_count;
  if (count == 0) return host::Done(status);
  // The objects line up with the page box instead of the first object when only one is selected,
  // as it has no other to follow, or when both status flags are set.
  const bool to_view = count == 1 || (status.Has(host::status_flag::kFromCentre) &&
                                      status.Has(host::status_flag::kToggle));
  const AlignModes modes = ModesOf(params.code);
  if (modes.horizontal == Horizontal::kNone && modes.vertical == Vertical::kNone) {
    return host::Done(status);
  }
  const Handle first = host::GetSelectionSlot(0);
  Point2D reference;
  // The baseline comes from the first selected object even when to_view is set; the page box plays
  // no part here.
  if (modes.vertical == Vertical::kBaseline) {
    const std::optional<double> baseline = BaselineOf(first);
    if (!baseline) return host::Done(status);
    reference.y = *baseline;
  } else {
    const Box2D box = Ordered(to_view ? host::GetViewRecord().page_box : host::GetEntityBox(first));
    reference = {HorizontalOf(box, modes.horizontal), VerticalOf(box, modes.vertical)};
  }
  // The handles are gathered before any object changes, so the loop below runs over a fixed list.
  std::vector<Handle> objects;
  for (Handle object : host::SelectedObjects()) objects.push_back(object);
  ArrangeFrame frame(status);
  // Without to_view the first object is the reference itself and stays where it is.
  for (std::size_t i = to_view ? 0 : 1; i < objects.size(); ++i) {
    if (!AlignOneObject(reference, modes, objects[i])) return frame.Failed();
  }
  return frame.Done();
}

bool ShiftOneObject(Handle object, Point2D offset) {
  return ChangeSelection(
      WalkWord::kTransform, [&](bool /*text_path*/) { host::ShiftEntities(offset); },
      host::SelectionWalk(object));
}

// Sorts the selected objects along one axis and sets the same gap between neighbours. The object
// selected first stays in place, and the others are moved outwards from it on both sides.
int Spacing(FuncStatus& status, const host::SpacingParams& params) {
  std::vector<Handle> slots;
  for (Handle object : host::SelectedObjects()) slots.push_back(object);
  if (slots.size() < 2) return host::NothingDone(status);
  // The dialog works on a copy, so the caller's parameters keep their gap.
  double gap = params.gap;
  if (!host::AskSpacing(gap)) return host::NothingDone(status);
  const Handle anchor = slots.front();
  const bool vertical = params.direction == 1;
  std::vector<Box2D> boxes;
  boxes.reserve(slots.size());
  for (Handle object : slots) boxes.push_back(Ordered(host::GetEntityBox(object)));
  // Objects are ordered by their left edge, or by their lower edge when the direction is vertical.
  const auto key = [&](std::size_t i) { return vertical ? boxes[i].min.y : boxes[i].min.x; };
  // The exchange sort: equal keys end in its order, which a stable sort would not keep.
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      // Handles and boxes are swapped together, as both are read by the same index later. Keys 5,
      // 5, 3 of objects A, B, C end as C, B, A: C changes places with A, and the equal B and A are
      // not swapped back.
      if (key(i) > key(j)) {
        std::swap(slots[i], slots[j]);
        std::swap(boxes[i], boxes[j]);
      }
    }
  }
  // Sorting may have moved the first selected object, so its new place is looked up; it splits the
  // list into the two runs below.
  const auto found = std::find(slots.begin(), slots.end(), anchor);
  const std::size_t at = found == slots.end() ? 0 : static_cast<std::size_t>(found - slots.begin());
  ArrangeFrame frame(status);
  // The selection takes over the sorted order, so its first slot now holds the lowest or leftmost
  // object, which need not be the one that stays in place.
  for (std::uint32_t slot = 0; slot < slots.size(); ++slot)
    host::SetSelectionSlot(slot, slots[slot]);
  host::SetSelectionCount(static_cast<std::uint32_t>(slots.size()));
  const auto move = [&](std::size_t i, double distance) {
    const Point2D offset = vertical ? Point2D{0.0, distance} : Point2D{distance, 0.0};
    // The stored box moves with the object, because the next neighbour's distance is measured from
    // it.
    boxes[i] = {boxes[i].min + offset, boxes[i].max + offset};
    return ShiftOneObject(slots[i], offset);
  };
  // Works away from the fixed object, so each predecessor already has its final place. With a gap
  // of 5, a predecessor ending at 10 and an object starting at 12, the distance is 10 + 5 - 12 = 3
  // and the object then starts at 15.
  for (std::size_t i = at + 1; i < slots.size(); ++i) {
    const double distance = vertical ? boxes[i - 1].max.y + gap - boxes[i].min.y
                                     : boxes[i - 1].max.x + gap - boxes[i].min.x;
    if (!move(i, distance)) return frame.Failed();
  }
  // Counts down from at - 1 to 0; the test comes before the decrement takes effect, so the
  // unsigned index never wraps inside the body, and nothing runs when at is 0. Here an object's
  // high edge is put one gap below its successor's low edge.
  for (std::size_t i = at; i-- > 0;) {
    const double distance = vertical ? boxes[i + 1].min.y - gap - boxes[i].max.y
                                     : boxes[i + 1].min.x - gap - boxes[i].max.x;
    if (!move(i, distance)) return frame.Failed();
  }
  return frame.Done();
}

}  // namespace

}  // namespace tormid::arrange

// Both pointers are dereferenced and must be valid. Fit takes the parameters by reference, so a
// changed reference point reaches the caller.
SARVELLO_EXPORT int HF_Fit(host::FuncStatus* status, host::FitParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::Fit(*status, *params); });
}

SARVELLO_EXPORT int HF_Align(host::FuncStatus* status, host::AlignParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::Align(*status, *params); });
}

SARVELLO_EXPORT int HF_Spacing(host::FuncStatus* status, host::SpacingParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::Spacing(*status, *params); });
}
