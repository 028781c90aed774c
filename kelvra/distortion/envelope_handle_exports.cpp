// The exported builders, rubber bands and drawers of the envelope handles. The bands run while
// the host's point input moves the cursor: a hover band previews the envelope of the current
// handles on the selection's copies, a drag band moves the picked handle and its partners.

#include <cmath>
#include <numbers>
#include <span>

#include "host/guards.h"
#include "host/view.h"
#include "host/windowing.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/distortion/envelope_handles.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/primitives/curve_points.h"

namespace {

using host::ClientPoint;
using host::Point2D;
using kelvra::Code;

constexpr int kFrameMode = 3;     // the hover band's handle frame
constexpr int kRedrawFrame = -1;  // the drag band's handle frame
constexpr int kRepaintMode = 5;
// Hover acts on these two phases only; the drag bands ignore the phase and do their work at every
// call.
enum BandPhase : int { kMove = 1, kRelease = 4 };
constexpr int kBandResult = 1;

std::int16_t CodeOf(Code code) { return static_cast<std::int16_t>(code); }

// Runs an export's body through GuardExport with the two codes to give back in place of the body's
// own result. Being noexcept, it ends the program rather than let an exception that still escaped
// unwind into the host.
template <class Body>
std::int16_t Guarded(Body&& body) noexcept {
  return host::GuardExport(CodeOf(Code::kOutOfMemory), CodeOf(Code::kBadArgument),
                           std::forward<Body>(body));
}

// A band reports no failure: the body's own result is dropped and the three values handed to
// GuardExport are the same, so the host gets 1 whatever became of the preview or the drawing.
template <class Body>
int GuardedBand(Body&& body) noexcept {
  return host::GuardExport(kBandResult, kBandResult, [&] {
    body();
    return kBandResult;
  });
}

ClientPoint Screen(Point2D p) { return host::WorldToScreen(p); }

void Line(Point2D a, Point2D b) { host::DrawScreenLine(Screen(a), Screen(b)); }
// Joins neighbouring points, so n points give n - 1 lines and a closed outline has to repeat its
// first point at the end. The pointer to the previous point stays valid because the list lives
// until the call returns.
void Polyline(std::initializer_list<Point2D> points) {
  const Point2D* previous = nullptr;
  for (const Point2D& p : points) {
    if (previous != nullptr) Line(*previous, p);
    previous = &p;
  }
}
void Mark(Point2D p) { host::DrawHandleMark(Screen(p)); }
void Bezier(Point2D p0, Point2D p1, Point2D p2, Point2D p3, int mode) {
  host::DrawBezier({Screen(p0), Screen(p1), Screen(p2), Screen(p3)}, mode);
}

void RepaintAround(std::span<const Point2D> points) {
  if (const auto box = kelvra::PointsBoundingBox(points))
    host::InvalidateWorldBox(*box, kRepaintMode);
}

// Distorts the copies only when the envelope was built; after a failure the envelope could still
// hold an older record that does not match the handles. The result of the distortion itself is not
// passed on.
void Preview(const kelvra::EditorContext& context, Code built) {
  if (kelvra::Failed(built)) return;
  kelvra::ApplyDistortion(*context.params, *context.envelope, kelvra::ApplyTarget::kPreview,
                          context.box);
}

// The hover band's phases: the preview at every move, the frame at every move and at the
// release, and at the release the repaint of the handles' box.
template <class Build, class Draw>
void Hover(int phase, std::span<const Point2D> frame_points, Build&& build, Draw&& draw) {
  if (phase == kMove) {
    // A failed build ends the move before draw, so handles that give no envelope show neither a
    // preview nor a frame. The code tested is that of building the record, as Preview returns
    // nothing.
    if (kelvra::Failed(build())) return;
  }
  if (phase == kMove || phase == kRelease) draw();
  if (phase == kRelease) RepaintAround(frame_points);
}

}  // namespace

SARVELLO_EXPORT std::int16_t DS_SetQuadRec(const host::Box2D* box, const Point2D* handles,
                                           const host::DistortParams* params,
                                           kelvra::Envelope* envelope) {
  return Guarded([&] {
    kelvra::QuadHandles h{};
    // The caller's array has to hold the full set of handles in the order of InitQuadHandles, even
    // for types that use only some of them.
    std::copy(handles, handles + h.size(), h.begin());
    return CodeOf(kelvra::SetQuadRecord(*box, h, params->type, *envelope));
  });
}

SARVELLO_EXPORT std::int16_t DS_SetCircularRec(const host::Box2D* box,
                                               const kelvra::ArcHandleRecord* record,
                                               kelvra::Envelope* envelope) {
  return Guarded([&] { return CodeOf(kelvra::SetCircularRecord(*box, *record, *envelope)); });
}

SARVELLO_EXPORT std::int16_t DS_SetSideCurveRec(const host::Box2D* box, const Point2D* handles,
                                                const host::DistortParams* params,
                                                std::uint16_t curved_sides,
                                                const std::int16_t* sides,
                                                kelvra::Envelope* envelope) {
  return Guarded([&] {
    kelvra::CurveHandles h{};
    // Slots that a straight or one-piece side leaves unread are copied too, so the caller's array
    // has to be as long as CurveHandles.
    std::copy(handles, handles + h.size(), h.begin());
    // One count of pieces for each side, in the order bottom, right, top, left that
    // SetSideCurveRecord relies on.
    const kelvra::CurveSides pieces = {sides[0], sides[1], sides[2], sides[3]};
    return CodeOf(kelvra::SetSideCurveRecord(*box, h, params->direction == 1, curved_sides, pieces,
                                             *envelope));
  });
}

SARVELLO_EXPORT std::int16_t DS_SetSphericalRec(const host::Box2D* box,
                                                const kelvra::SphereHandleRecord* record,
                                                kelvra::Envelope* envelope) {
  return Guarded([&] { return CodeOf(kelvra::SetSphericalRecord(*box, *record, *envelope)); });
}

SARVELLO_EXPORT std::int16_t DrawQuadHandle(const Point2D* h, std::int16_t type,
                                            std::int16_t mode) {
  (void)mode;
  return Guarded([&] {
    switch (type) {
      case 4:
        Polyline({h[0], h[1], h[2], h[4], h[5], h[6], h[0]});
        // Type 4 marks the two side handles, the only ones MoveQuadHandle moves for it; the
        // corners just shape the outline.
        Mark(h[1]);
        Mark(h[5]);
        break;
      case 5:
      case kelvra::kCornerType:
        Polyline({h[0], h[2], h[3], h[4], h[6], h[7], h[0]});
        Mark(h[3]);
        Mark(h[7]);
        if (type == kelvra::kCornerType) {
          // The corner type shows two upright lines: one at the x of handle 1, as high as the left
          // edge from corner 0 to corner 2, and one through handles 3 and 7, which can reach
          // beyond the box. Two more lines join their ends.
          const Point2D fold_top{h[1].x, h[2].y};
          const Point2D fold_bottom{h[1].x, h[0].y};
          Line(h[3], h[7]);
          Line(fold_bottom, fold_top);
          Line(fold_top, h[3]);
          Line(fold_bottom, h[7]);
          // Handles 1 and 5 exist for type 5 as well, but only the corner type marks them: there 1
          // sets the fold inside the box and 5 shifts the whole outer fold line sideways.
          Mark(h[1]);
          Mark(h[5]);
        }
        break;
      default:
        Polyline({h[0], h[2], h[4], h[6], h[0]});
        for (const int corner : {0, 2, 4, 6}) Mark(h[corner]);
        break;
    }
    return CodeOf(Code::kDone);
  });
}

// The rims are drawn from the stored radii and angles but the straight lines from the handles, so
// the frame holds together only while both agree. StartArcHandles sets them up that way and
// MoveArcHandle updates them together.
SARVELLO_EXPORT std::int16_t DrawRubArcHandle(const kelvra::ArcHandleRecord* record,
                                              std::int16_t mode) {
  (void)mode;
  return Guarded([&] {
    const Point2D centre = record->handles[0];
    for (const double radius : {record->inner_radius, record->outer_radius}) {
      host::DrawWorldArc(centre, {radius, radius}, record->start_angle, record->sweep);
    }
    Line(centre, record->handles[1]);
    Line(centre, record->handles[2]);
    Line(record->handles[3], record->handles[4]);
    for (const Point2D& handle : record->handles) Mark(handle);
    return CodeOf(Code::kDone);
  });
}

SARVELLO_EXPORT std::int16_t DrawSphereBond(const kelvra::SphereHandleRecord* record,
                                            std::int16_t mode) {
  (void)mode;
  return Guarded([&] {
    const Point2D c = record->centre;
    const double big_r = record->radius;
    const auto& h = record->handles;
    const double rx = std::abs(h[2].x - h[0].x) / 2.0;
    const double ry = std::abs(h[1].y - h[3].y) / 2.0;
    host::DrawWorldArc(c, {big_r, big_r}, 0.0, 2.0 * std::numbers::pi);
    // The height is capped at the radius, since asin of a ratio above 1 gives no number.
    const double a = std::min(ry, big_r);
    const double b = std::asin(a / big_r);
    // Half the width that an ellipse with half-axes rx and big_r has at height a, so the straight
    // edges end where the curved ones begin. With big_r 100, rx 60 and ry 50, b is 30 degrees and
    // half is about 52.
    const double half = rx * std::cos(b);
    Line({c.x - half, c.y + a}, {c.x + half, c.y + a});
    Line({c.x - half, c.y - a}, {c.x + half, c.y - a});
    host::DrawWorldArc(c, {rx, big_r}, std::numbers::pi - b, 2.0 * b);
    host::DrawWorldArc(c, {rx, big_r}, 2.0 * std::numbers::pi - b, 2.0 * b);
    for (const Point2D& handle : h) Mark(handle);
    return CodeOf(Code::kDone);
  });
}

SARVELLO_EXPORT std::int16_t DrawCurveHandle(const kelvra::CurveHandleRecord* record,
                                             std::int16_t mode) {
  return Guarded([&] {
    const auto& h = record->handles;
    // The last side ends at slot 24, which wraps round to slot 0, so the outline closes on the
    // first corner.
    const auto at = [&](int slot) { return h[static_cast<std::size_t>(slot % 24)]; };
    for (const int corner : {0, 6, 12, 18}) Mark(at(corner));
    for (int side = 0; side < 4; ++side) {
      const int first = 6 * side;
      switch (record->sides[static_cast<std::size_t>(side)]) {
        case 0:
          Line(at(first), at(first + 6));
          break;
        case 1:
          // A one-piece side uses its slots 0, 1, 5 and 6, the same choice as in
          // SetSideCurveRecord. The three slots between stay in the record but are neither drawn
          // nor marked.
          Bezier(at(first), at(first + 1), at(first + 5), at(first + 6), mode);
          Line(at(first), at(first + 1));
          Line(at(first + 5), at(first + 6));
          Mark(at(first + 1));
          Mark(at(first + 5));
          break;
        default:
          // Two cubic pieces meet at slot 3 of the side, which ends the first and starts the
          // second.
          Bezier(at(first), at(first + 1), at(first + 2), at(first + 3), mode);
          Bezier(at(first + 3), at(first + 4), at(first + 5), at(first + 6), mode);
          Line(at(first), at(first + 1));
          // One line joins both neighbours of the meeting point, as dragging either of them moves
          // the other the opposite way.
          Line(at(first + 2), at(first + 4));
          Line(at(first + 5), at(first + 6));
          for (int k = 1; k <= 5; ++k) Mark(at(first + k));
          break;
      }
    }
    return CodeOf(Code::kDone);
  });
}

// Leaves the handles alone and writes only the envelope. The cast is unchecked, so data has to
// point to a QuadHandleRecord whose context is already set.
SARVELLO_EXPORT int RubQuadHandle1(ClientPoint cursor, void* data, int mode, int phase) {
  (void)cursor;
  (void)mode;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::QuadHandleRecord*>(data);
    Hover(
        phase, r.handles,
        [&] {
          const Code built =
              kelvra::SetQuadRecord(r.context.box, r.handles, r.type, *r.context.envelope);
          Preview(r.context, built);
          return built;
        },
        [&] { DrawQuadHandle(r.handles.data(), static_cast<std::int16_t>(r.type), kFrameMode); });
  });
}

// The whole record goes to SetCircularRecord, since the radii and angles are stored beside the
// handles and not worked out from them.
SARVELLO_EXPORT int RubArcHandle(ClientPoint cursor, void* data, int mode, int phase) {
  (void)cursor;
  (void)mode;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::ArcHandleRecord*>(data);
    Hover(
        phase, r.handles,
        [&] {
          const Code built = kelvra::SetCircularRecord(r.context.box, r, *r.context.envelope);
          Preview(r.context, built);
          return built;
        },
        [&] { DrawRubArcHandle(&r, kFrameMode); });
  });
}

// SetSideCurveRecord gets the same arguments here as at the end of GetCurvePoints, so the preview
// and the applied envelope agree.
SARVELLO_EXPORT int RubCurveHandle(ClientPoint cursor, void* data, int mode, int phase) {
  (void)cursor;
  (void)mode;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::CurveHandleRecord*>(data);
    Hover(
        phase, r.handles,
        [&] {
          const Code built =
              kelvra::SetSideCurveRecord(r.context.box, r.handles, r.context.params->direction == 1,
                                         r.curved_sides, r.sides, *r.context.envelope);
          Preview(r.context, built);
          return built;
        },
        [&] { DrawCurveHandle(&r, kFrameMode); });
  });
}

SARVELLO_EXPORT int RubSphereBond1(ClientPoint cursor, void* data, int mode, int phase) {
  (void)cursor;
  (void)mode;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::SphereHandleRecord*>(data);
    // Serves only the repaint at the release; the build and the drawing read the record itself.
    const std::array<Point2D, 5> frame = {r.handles[0], r.handles[1], r.handles[2], r.handles[3],
                                          r.centre};
    Hover(
        phase, frame,
        [&] {
          const Code built = kelvra::SetSphericalRecord(r.context.box, r, *r.context.envelope);
          Preview(r.context, built);
          return built;
        },
        [&] { DrawSphereBond(&r, kFrameMode); });
  });
}

// Reads the Control key at this very call, so pressing or releasing it during a drag takes effect
// at the next call. The envelope is not rebuilt here; that is left to the hover band or to the end
// of the input.
SARVELLO_EXPORT int RubQuadHandle(ClientPoint cursor, void* data, int mode, int phase) {
  (void)mode;
  (void)phase;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::QuadHandleRecord*>(data);
    kelvra::MoveQuadHandle(r.handles, r.type, r.picked, host::ScreenToWorld(cursor),
                           host::GetKeyState(host::VirtualKey::kControl));
    DrawQuadHandle(r.handles.data(), static_cast<std::int16_t>(r.type), kRedrawFrame);
  });
}

// The picked index has to be in the record before the first call. With an index that MoveArcHandle
// does not know, the arc is redrawn unchanged.
SARVELLO_EXPORT int RubDistortArc(ClientPoint cursor, void* data, int mode, int phase) {
  (void)mode;
  (void)phase;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::ArcHandleRecord*>(data);
    kelvra::MoveArcHandle(r, host::ScreenToWorld(cursor));
    DrawRubArcHandle(&r, kRedrawFrame);
  });
}

// MoveCurveHandle also moves the symmetry partners, so the frame is drawn once, after all of them
// are in place.
SARVELLO_EXPORT int RubDistortCurve(ClientPoint cursor, void* data, int mode, int phase) {
  (void)mode;
  (void)phase;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::CurveHandleRecord*>(data);
    kelvra::MoveCurveHandle(r, host::ScreenToWorld(cursor));
    DrawCurveHandle(&r, kRedrawFrame);
  });
}

// The move has to come before the drawing, which works out the half-axes from the handles each
// time and keeps no copy of them.
SARVELLO_EXPORT int RubSphereBond(ClientPoint cursor, void* data, int mode, int phase) {
  (void)mode;
  (void)phase;
  return GuardedBand([&] {
    auto& r = *static_cast<kelvra::SphereHandleRecord*>(data);
    kelvra::MoveSphereHandle(r, host::ScreenToWorld(cursor));
    DrawSphereBond(&r, kRedrawFrame);
  });
}
