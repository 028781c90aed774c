/*
 * Holds the geometry of the envelope handles: where they start round the box, how a drag moves
 * them and how they become an envelope record. The Start functions give the first positions, the
 * Move functions change them in place at each cursor position, and the Set functions only read
 * them. A Set function writes the record that goes with envelope.kind, so the caller has to choose
 * the kind first. When it fails, it returns before the envelope is touched, and an earlier record
 * survives.
 */
#include "kelvra/distortion/envelope_handles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/geometry.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/perspective_plane.h"

namespace kelvra {
namespace {

using host::Point2D;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The corner type's fold line and its start reach beyond the box.
constexpr double kFoldLineAt = 0.7;
constexpr double kFoldReach = 0.3;
// When both fold handles meet, the lower one stands this far below the upper one.
constexpr double kFoldHandleGap = 0.1;
// A fold whose edge lines do not meet is seen as flat from this far.
constexpr double kFlatFoldSpread = 1.01;
constexpr double kFlatFoldDepth = 100.0;

constexpr double kSphereRadius = 0.7;
constexpr double kSphereWide = 0.7;
constexpr double kSphereTall = 0.8;
constexpr double kFullSphere = 0.99999999;

// The top-bottom (T1) and left-right (T2) partner of each curve handle.
constexpr std::array<int, 24> kTopBottomPartner = {18, 17, 16, 15, 14, 13, 12, 11, 8,  9,  10, 7,
                                                   6,  5,  4,  3,  2,  1,  0,  23, 20, 21, 22, 19};
// Both tables are their own inverse: the partner of a partner is the slot itself, as with 1 and 5
// here. Slots on the mirror axis map to themselves, here 2, 3, 4, 14, 15 and 16, and above 8, 9,
// 10, 20, 21 and 22. An edit has to change both ends of a pair.
constexpr std::array<int, 24> kLeftRightPartner = {6,  5,  2,  3,  4,  1,  0,  23, 22, 21, 20, 19,
                                                   18, 17, 14, 15, 16, 13, 12, 11, 10, 9,  8,  7};
// The values are bits, so kOpposite is both mirrors at once. Mode 0, as Follow takes it, is a
// plain shift.
enum MirrorMode : int { kMirrorX = 1, kMirrorY = 2, kOpposite = 3 };

Point2D Polar(Point2D from, double length, double angle) {
  return from + host::AngleToUnitVector(angle) * length;
}

/// The direction from one point to another; 0 when they are the same.
double DirectionAngle(Point2D from, Point2D to) {
  return host::GetLineAngle(from, to).value_or(0.0);
}

// Maps the box to the unit square: in a box from (10, 20) to (30, 60) the point (20, 30) becomes
// (0.5, 0.25). Points outside the box fall outside 0 to 1. The box needs a width and a height,
// which callers check first.
Point2D ToLocal(Point2D p, const host::Box2D& box) {
  return {(p.x - box.min.x) / box.Width(), (p.y - box.min.y) / box.Height()};
}

// Replaces the held alternative only when it is of another type, so a record of the right type
// keeps the fields that the caller does not overwrite. It does not look at envelope.kind; matching
// the two is up to the caller.
template <class Record>
Record& RecordOf(Envelope& envelope) {
  if (!std::holds_alternative<Record>(envelope.record)) envelope.record.emplace<Record>();
  return std::get<Record>(envelope.record);
}

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Moves one partner, unless it is the dragged handle itself.
void Follow(CurveHandles& h, int dragged, int partner, int mode, Point2D from, Point2D to) {
  if (partner == dragged) return;
  h[partner] = mode == 0 ? LinkMap(from, to, h[partner]) : MirrorMap(mode, from, to, h[partner]);
}

// The arc's ends and middles from its centre, angles and radii.
void PlaceArcEnds(ArcHandleRecord& r) {
  // The ends sit on the larger radius, so they stay on the outermost rim even when a drag has made
  // the inner radius the larger one.
  const double reach = std::max(r.inner_radius, r.outer_radius);
  r.handles[1] = Polar(r.handles[0], reach, r.start_angle);
  r.handles[2] = Polar(r.handles[0], reach, r.start_angle + r.sweep);
}
void PlaceArcMiddles(ArcHandleRecord& r) {
  const double middle = r.start_angle + r.sweep / 2.0;
  r.handles[4] = Polar(r.handles[0], r.inner_radius, middle);
  r.handles[3] = Polar(r.handles[0], r.outer_radius, middle);
}

// Finds the point from which the box's left or right edge, scaled, lands on the fold line between
// handles 7 and 3. For a box of 100 by 100 at the origin with top 130 and bottom -30, meet is -60,
// vy is 50 and spread is 1.6, the fold's height over the box's. The depth is then 50 + 50 / 0.6,
// about 133, stored as 1.33 box widths.
Code SetCornerRecord(const host::Box2D& box, const QuadHandles& h, Envelope& envelope) {
  const double y0 = box.min.y;
  const double y1 = box.max.y;
  if (host::IsEqualReal(y0, y1)) return Code::kDegenerate;
  const double width = box.Width();
  const double half = width / 2.0;
  const double top = h[3].y;
  double bottom = h[7].y;
  // Handles at the same height would give a spread of 0 and with it a depth of 0.
  if (top == bottom) bottom = top - kFoldHandleGap;
  double vy = 0.0;
  double spread = 0.0;
  double depth = 0.0;
  const double meet = bottom + (y1 - y0) - top;
  const bool bottom_on_edge = host::IsEqualReal(bottom, y0);
  const bool flat = (bottom_on_edge && host::IsEqualReal(top, y1)) ||
                    (!bottom_on_edge && host::IsEqualReal(meet, 0.0));
  if (flat) {
    // Both edge lines run parallel to the box's edges: the fold is seen from far away.
    vy = (bottom + top) / 2.0;
    // A true spread of 1 would divide by zero below, so a value just off 1 stands in for it.
    spread = kFlatFoldSpread;
    depth = kFlatFoldDepth * half;
  } else {
    if (bottom_on_edge) {
      // With the bottom on the box edge, vy equals y0 and the general formula for the spread would
      // be 0 / 0, so the spread is taken from the top instead.
      vy = bottom;
      spread = (top - bottom) / (y1 - bottom);
    } else {
      vy = (y1 * bottom - top * y0) / meet;
      spread = (bottom - vy) / (y0 - vy);
    }
    depth = half - half / (1.0 - spread);
  }
  const double vx = (h[3].x - box.Centre().x * spread) / (1.0 - spread);
  const Point2D eye = ToLocal({vx, vy}, box);
  const double depth_factor = depth / width;
  const double fold = (h[1].x - box.min.x) / width;
  // Checked before RecordOf, so that a division gone wrong leaves the envelope as it was.
  if (!Finite({eye.x, eye.y, depth_factor, fold})) return Code::kDegenerate;
  CornerEnvelope& record = RecordOf<CornerEnvelope>(envelope);
  record = {eye, depth_factor, fold};
  return Code::kDone;
}

}  // namespace

// Even indices are corners and odd ones the middles of the edges, running from the min corner up
// the left edge, along the top and back. The Move, Set and Draw functions address handles by these
// fixed positions.
QuadHandles InitQuadHandles(const host::Box2D& box) {
  const double x0 = box.min.x;
  const double y0 = box.min.y;
  const double x1 = box.max.x;
  const double y1 = box.max.y;
  const Point2D m = box.Centre();
  return {{{x0, y0}, {x0, m.y}, {x0, y1}, {m.x, y1}, {x1, y1}, {x1, m.y}, {x1, y0}, {m.x, y0}}};
}

QuadHandles StartQuadHandles(const host::Box2D& box, int type) {
  QuadHandles h = InitQuadHandles(box);
  if (type != kCornerType) return h;
  const double width = box.Width();
  const double height = box.Height();
  // For a box of 100 by 100 at the origin, the fold line stands at x 70 with its ends at y 130 and
  // -30, handle 5 halfway between them and handle 1 at the box's centre.
  const double fold_x = box.min.x + kFoldLineAt * width;
  h[1] = {box.min.x + 0.5 * width, box.min.y + 0.5 * height};
  h[3] = {fold_x, box.max.y + kFoldReach * height};
  h[5] = {fold_x, box.min.y + 0.5 * height};
  h[7] = {fold_x, box.min.y - kFoldReach * height};
  return h;
}

// The centre lies two heights below the box, so radii of two and three heights make the rims touch
// the middle of the bottom and top edges. The sweep runs from the bottom right corner to the
// bottom left one, as seen from the centre.
ArcHandleRecord StartArcHandles(const host::Box2D& box) {
  const double height = box.Height();
  const Point2D m = box.Centre();
  ArcHandleRecord r;
  r.inner_radius = 2.0 * height;
  r.outer_radius = 3.0 * height;
  r.handles[0] = {m.x, box.min.y - 2.0 * height};
  r.start_angle = DirectionAngle(r.handles[0], {box.max.x, box.min.y});
  r.sweep = host::GetAngleSweep(r.start_angle, DirectionAngle(r.handles[0], box.min));
  PlaceArcEnds(r);
  r.handles[3] = {m.x, box.max.y};
  r.handles[4] = {m.x, box.min.y};
  r.axis = m;
  return r;
}

SphereHandleRecord StartSphereHandles(const host::Box2D& box) {
  const double width = box.Width();
  const double height = box.Height();
  const Point2D m = box.Centre();
  SphereHandleRecord r;
  // Both half-axes below are a share of this radius under 1 and keep the box's proportions, so the
  // handles start inside the sphere. A box of 200 by 100 gives a radius of 140, rx 98 and ry 49. A
  // square takes the second branch.
  r.radius = kSphereRadius * std::max(width, height);
  double rx = 0.0;
  double ry = 0.0;
  if (width > height) {
    rx = kSphereWide * r.radius;
    ry = (height / width) * rx;
  } else {
    ry = kSphereTall * r.radius;
    rx = (width / height) * ry;
  }
  r.handles = {{{m.x - rx, m.y}, {m.x, m.y + ry}, {m.x + rx, m.y}, {m.x, m.y - ry}}};
  r.centre = m;
  return r;
}

Point2D LinkMap(Point2D from, Point2D to, Point2D partner) { return partner + (to - from); }

// A drag from (2, 3) to (5, 7) moves the partner by (-3, 4) with kMirrorX, by (3, -4) with
// kMirrorY and by (-3, -4) with kOpposite.
Point2D MirrorMap(int mode, Point2D from, Point2D to, Point2D partner) {
  Point2D d = to - from;
  if ((mode & kMirrorX) != 0) d.x = -d.x;
  if ((mode & kMirrorY) != 0) d.y = -d.y;
  return partner + d;
}

// Pairs the two neighbours of a side's middle slot, such as 2 and 4 round 3. Result 1 stands for
// the bottom and top sides, 2 for the right and left ones, which tells MoveCurveHandle which
// symmetry applies. Other slots, the middles included, get the default, which has to fail its test
// for a result above 0.
MatchedHandle MatchHandelPt(int handle) {
  switch (handle) {
    case 2:
      return {1, 4};
    case 4:
      return {1, 2};
    case 14:
      return {1, 16};
    case 16:
      return {1, 14};
    case 8:
      return {2, 10};
    case 10:
      return {2, 8};
    case 20:
      return {2, 22};
    case 22:
      return {2, 20};
    default:
      return {};
  }
}

void MoveQuadHandle(QuadHandles& h, int type, int picked, Point2D cursor, bool ctrl) {
  if (picked < 0 || picked >= static_cast<int>(h.size())) return;
  Point2D& p = h[static_cast<std::size_t>(picked)];
  switch (type) {
    case 1:
      p = cursor;
      return;
    case 6:
      p.y = cursor.y;
      return;
    case 7:
      p.x = cursor.x;
      return;
    case 2: {
      const int partner = picked == 0   ? 6
                          : picked == 6 ? 0
                          : picked == 2 ? 4
                          : picked == 4 ? 2
                                        : -1;
      if (partner < 0) return;
      // The record is updated at every call, so this is the step since the last call, not since
      // the drag began. A handle at x 10 dragged to 14 and then 20 moves its partner by 4 and then
      // by 6. It has to be taken before p.x is overwritten.
      const double dx = cursor.x - p.x;
      p.x = cursor.x;
      h[static_cast<std::size_t>(partner)].x += dx;
      return;
    }
    case 3: {
      const int partner = picked == 0   ? 2
                          : picked == 2 ? 0
                          : picked == 4 ? 6
                          : picked == 6 ? 4
                                        : -1;
      if (partner < 0) return;
      const double dy = cursor.y - p.y;
      p.y = cursor.y;
      h[static_cast<std::size_t>(partner)].y += dy;
      return;
    }
    case 4: {
      if (picked != 1 && picked != 5) return;
      // Both side handles share one height, kept between the corners of the left edge.
      const double y = std::clamp(cursor.y, std::min(h[0].y, h[2].y), std::max(h[0].y, h[2].y));
      Point2D& other = h[picked == 1 ? 5 : 1];
      p = {cursor.x, y};
      other.y = y;
      // Control mirrors the other handle about the x of handle 3: with that at 50, a handle
      // dragged to 10 puts the other at 90.
      if (ctrl) other.x = 2.0 * h[3].x - p.x;
      return;
    }
    case 5:
    case kCornerType: {
      const double x = std::clamp(cursor.x, std::min(h[2].x, h[4].x), std::max(h[2].x, h[4].x));
      if (picked == 3 || picked == 7) {
        Point2D& other = h[picked == 3 ? 7 : 3];
        p = {x, cursor.y};
        other.x = x;
        h[5].x = x;
        if (ctrl) other.y = 2.0 * h[1].y - p.y;
        // Taken after the Control step, so that handle 5 ends up halfway between the final
        // positions of 3 and 7.
        h[5].y = (h[3].y + h[7].y) / 2.0;
      } else if (picked == 5) {
        h[5].x = x;
        h[3].x = x;
        h[7].x = x;
      } else if (picked == 1) {
        h[1].x = x;
      }
      return;
    }
    default:
      return;
  }
}

void MoveArcHandle(ArcHandleRecord& r, Point2D cursor) {
  Point2D& centre = r.handles[0];
  switch (r.picked) {
    case 0: {
      // The point midway between the rims is the pivot: the centre swings round it at the mean
      // radius, so the cursor sets a direction but not a distance. Radii and sweep stay, and the
      // start angle turns by the same amount.
      const Point2D m = (r.handles[3] + r.handles[4]) / 2.0;
      const double before = DirectionAngle(m, centre);
      const double after = DirectionAngle(m, cursor);
      centre = Polar(m, (r.inner_radius + r.outer_radius) / 2.0, after);
      r.start_angle = host::SetNormalizedAngle(r.start_angle + (after - before));
      break;
    }
    case 1: {
      // The far end is noted before the start angle changes, so that only the near end moves.
      const double end = r.start_angle + r.sweep;
      r.start_angle = DirectionAngle(centre, cursor);
      r.sweep = host::GetAngleSweep(r.start_angle, host::SetNormalizedAngle(end));
      break;
    }
    case 2:
      r.sweep = host::GetAngleSweep(r.start_angle, DirectionAngle(centre, cursor));
      break;
    case 3:
    case 4: {
      Point2D& handle = r.handles[static_cast<std::size_t>(r.picked)];
      // The handle slides along its line through the centre, so the arc changes its radius without
      // turning. The other middle has not moved, hence the return without PlaceArcMiddles.
      handle = host::ProjectPointOnLine(cursor, centre, handle);
      (r.picked == 3 ? r.outer_radius : r.inner_radius) = host::PointDistance(centre, handle);
      PlaceArcEnds(r);
      return;
    }
    default:
      return;
  }
  PlaceArcEnds(r);
  PlaceArcMiddles(r);
}

void MoveSphereHandle(SphereHandleRecord& r, Point2D cursor) {
  auto& h = r.handles;
  const Point2D c = r.centre;
  const double R = r.radius;
  switch (r.picked) {
    case 0:
    case 2: {
      const int other = 2 - r.picked;
      Point2D& p = h[static_cast<std::size_t>(r.picked)];
      // Inside the radius the opposite handle takes the reverse step, which keeps the pair
      // symmetric about the centre. From the radius on, both are set to the rim.
      if (std::abs(cursor.x - c.x) < R) {
        const double dx = cursor.x - p.x;
        p.x += dx;
        h[static_cast<std::size_t>(other)].x -= dx;
      } else {
        h[0].x = c.x - R;
        h[2].x = c.x + R;
      }
      return;
    }
    case 1:
    case 3: {
      const int other = 4 - r.picked;
      Point2D& p = h[static_cast<std::size_t>(r.picked)];
      if (std::abs(cursor.y - c.y) < R) {
        const double dy = cursor.y - p.y;
        p.y += dy;
        h[static_cast<std::size_t>(other)].y -= dy;
      } else {
        h[1].y = c.y + R;
        h[3].y = c.y - R;
      }
      return;
    }
    default:
      return;
  }
}

void MoveCurveHandle(CurveHandleRecord& r, Point2D cursor) {
  const int h = r.picked;
  if (h < 0 || h >= static_cast<int>(r.handles.size())) return;
  CurveHandles& p = r.handles;
  const unsigned s = r.symmetry;
  // Partners move by the step from this position to the cursor, so it is saved first and the
  // picked slot itself is written last.
  const Point2D from = p[static_cast<std::size_t>(h)];
  const Point2D to = cursor;
  const auto t1 = [](int k) { return kTopBottomPartner[static_cast<std::size_t>(k)]; };
  const auto t2 = [](int k) { return kLeftRightPartner[static_cast<std::size_t>(k)]; };
  const auto follow = [&](int partner, int mode) { Follow(p, h, partner, mode, from, to); };

  // With both mirrors on, a drag of slot 1 by (3, 4) moves slot 5 by (-3, 4), slot 17 by (3, -4)
  // and slot 13, the partner across both axes, by (-3, -4).
  if ((s & kMirrorLeftRight) != 0) {
    follow(t2(h), kMirrorX);
    if ((s & kOppositeFollows) != 0) {
      follow(t1(h), 0);
      follow(t1(t2(h)), kMirrorX);
    }
    if ((s & kMirrorTopBottom) != 0) {
      follow(t1(h), kMirrorY);
      follow(t1(t2(h)), kOpposite);
    }
  } else {
    if ((s & kOppositeFollows) != 0) follow(t1(h), 0);
    if ((s & kMirrorTopBottom) != 0) follow(t1(h), kMirrorY);
  }

  // The middle slot of a side takes its two neighbours along by the same step, which keeps the
  // bend of the curve there.
  if (h == 3 || h == 15 || h == 9 || h == 21) {
    for (const int n : {h - 1, h + 1}) {
      follow(n, 0);
      if (h == 3 || h == 15) {
        if ((s & kOppositeFollows) != 0) follow(t1(n), 0);
        if ((s & kMirrorTopBottom) != 0) follow(t1(n), kMirrorY);
      } else if ((s & kMirrorLeftRight) != 0) {
        follow(t2(n), kMirrorY);
      }
    }
  }

  if (const MatchedHandle match = MatchHandelPt(h); match.result > 0) {
    // The two neighbours move by opposite steps, so the point halfway between them stays where it
    // is.
    follow(match.partner, kOpposite);
    if (match.result == 1) {
      if ((s & kOppositeFollows) != 0) follow(t1(match.partner), kOpposite);
      // The partner moved by (-dx, -dy); its image across the top-bottom axis flips y again and
      // moves by (-dx, dy), which is kMirrorX. For the same reason the left-right image below
      // takes kMirrorY.
      if ((s & kMirrorTopBottom) != 0) follow(t1(match.partner), kMirrorX);
    } else if ((s & kMirrorLeftRight) != 0) {
      follow(t2(match.partner), kMirrorY);
    }
  }
  p[static_cast<std::size_t>(h)] = to;
}

// The kind of the envelope picks the record; the type matters only within kSide, where it tells
// which pair of sides is bent. A box without width or height is refused first, as ToLocal divides
// by both.
Code SetQuadRecord(const host::Box2D& box, const QuadHandles& h, int type, Envelope& envelope) {
  if (host::IsEqualReal(box.min.x, box.max.x) || host::IsEqualReal(box.min.y, box.max.y)) {
    return Code::kDegenerate;
  }
  // The corners go into the record as bottom left, bottom right, top right, top left, the reverse
  // of the way the handles run.
  const std::array<Point2D, 4> corners = {ToLocal(h[0], box), ToLocal(h[6], box),
                                          ToLocal(h[4], box), ToLocal(h[2], box)};
  switch (envelope.kind) {
    case EnvelopeKind::kQuadrilateral:
      RecordOf<QuadEnvelope>(envelope).corners = corners;
      return Code::kDone;
    case EnvelopeKind::kSide: {
      const Point2D left = ToLocal(h[1], box);
      const Point2D top = ToLocal(h[3], box);
      const Point2D right = ToLocal(h[5], box);
      const Point2D bottom = ToLocal(h[7], box);
      SideEnvelope& record = RecordOf<SideEnvelope>(envelope);
      record.sides = type == 4 ? (kLeftSide | kRightSide) : (kBottomSide | kTopSide);
      record.left_v = left.y;
      record.left_u = left.x;
      record.top_u = top.x;
      // Insets count inward from the far edge: a top handle at local y 0.75 gives 0.25, and one
      // dragged beyond the box gives a negative value.
      record.top_inset = 1.0 - top.y;
      record.right_v = right.y;
      record.right_inset = 1.0 - right.x;
      record.bottom_u = bottom.x;
      record.bottom_v = bottom.y;
      return Code::kDone;
    }
    case EnvelopeKind::kPerspectivePlane: {
      // Prepared in a local copy, so a failure of InitPerspective leaves the envelope as it was.
      PerspPlaneEnvelope plane;
      plane.corners = corners;
      plane.depth = kPerspectiveDepth;
      Result<PerspPlaneEnvelope> ready = InitPerspective(plane);
      if (!ready) return ready.code();
      RecordOf<PerspPlaneEnvelope>(envelope) = *ready;
      return Code::kDone;
    }
    case EnvelopeKind::kCorner:
      return SetCornerRecord(box, h, envelope);
    default:
      return Code::kBadArgument;
  }
}

Code SetCircularRecord(const host::Box2D& box, const ArcHandleRecord& r, Envelope& envelope) {
  if (envelope.kind != EnvelopeKind::kArc) return Code::kBadArgument;
  if (host::IsEqualReal(box.min.x, box.max.x) || host::IsEqualReal(box.min.y, box.max.y)) {
    return Code::kDegenerate;
  }
  const double height = box.Height();
  ArcEnvelope& record = RecordOf<ArcEnvelope>(envelope);
  record.centre = ToLocal(r.handles[0], box);
  // The radii are stored in box heights, so the start position of StartArcHandles gives 2 here and
  // 3 for the outer one.
  record.inner_radius = (box.min.y + r.inner_radius - box.min.y) / height;
  record.outer_radius = (box.min.y + r.outer_radius - box.min.y) / height;
  record.sweep = r.sweep / kTwoPi;
  // Angles become shares of a full turn, and the start is measured from the arc's far end back to
  // the half turn. A start angle of 45 degrees with a sweep of 90 gives a sweep of 0.25 and a
  // start of 0.5 - 0.375 = 0.125.
  record.start = 0.5 - (r.start_angle + r.sweep) / kTwoPi;
  return Code::kDone;
}

// Unlike the other records, this one keeps the centre and radius in world units, which is why the
// box is not needed.
Code SetSphericalRecord(const host::Box2D& box, const SphereHandleRecord& r, Envelope& envelope) {
  (void)box;
  if (envelope.kind != EnvelopeKind::kSphere) return Code::kBadArgument;
  const auto span = [&](double a, double b) {
    double q = std::abs(b - a) / 2.0 / r.radius;
    // Ratios this close to 1 count as the rim and give an angle of pi; a ratio of 0.5 gives pi /
    // 3. The negated test also sends a ratio that is not a number to 1.
    if (!(q < kFullSphere)) q = 1.0;
    return 2.0 * std::asin(std::min(q, 1.0));
  };
  const double across = span(r.handles[0].x, r.handles[2].x);
  const double up = span(r.handles[3].y, r.handles[1].y);
  if (!Finite({across, up, r.radius})) return Code::kDegenerate;
  SphereEnvelope& record = RecordOf<SphereEnvelope>(envelope);
  record = {r.centre, r.radius, across, up};
  return Code::kDone;
}

Code SetSideCurveRecord(const host::Box2D& box, const CurveHandles& handles, bool by_parameter,
                        unsigned curved_sides, const CurveSides& sides, Envelope& envelope) {
  if (envelope.kind != EnvelopeKind::kSideCurve) return Code::kBadArgument;
  if (host::IsEqualReal(box.min.x, box.max.x) || host::IsEqualReal(box.min.y, box.max.y)) {
    return Code::kDegenerate;
  }
  // The slots of a side from its first corner to its last, by its pieces; step -1 walks back.
  const auto side_points = [&](int first, int step, std::int16_t pieces) {
    const auto at = [&](int k) {
      return ToLocal(handles[static_cast<std::size_t>((first + step * k + 24) % 24)], box);
    };
    std::vector<Point2D> points;
    // One piece gives the four points of a cubic, two give seven with the middle one shared, and a
    // straight side just its two corners.
    if (pieces == 1) {
      points = {at(0), at(1), at(5), at(6)};
    } else if (pieces >= 2) {
      for (int k = 0; k <= 6; ++k) points.push_back(at(k));
    } else {
      points = {at(0), at(6)};
    }
    return points;
  };
  SideCurveEnvelope& record = RecordOf<SideCurveEnvelope>(envelope);
  record.curved_sides = curved_sides;
  record.by_parameter = by_parameter;
  record.bottom = side_points(0, 1, sides[0]);
  record.right = side_points(6, 1, sides[1]);
  // Top and left are walked backwards, so that top runs left to right like the bottom, and left
  // runs upwards like the right. The left side starts at slot 24, which is slot 0, and goes
  // through 23 down to 18.
  record.top = side_points(18, -1, sides[2]);
  record.left = side_points(24, -1, sides[3]);
  return Code::kDone;
}

}  // namespace kelvra
