// The envelope handles without a document: start layouts, how a drag moves the coupled
// partners of each type, and the records built from the handles over the worked box.
#include <gtest/gtest.h>

#include <cmath>

#include "kelvra/distortion/envelope_handles.h"
#include "kelvra/distortion/envelope_mappers.h"
#include "tests/kelvra/distortion/worked_box.h"

namespace kelvra {
namespace {

using host::Point2D;
using namespace worked;

// For values that follow directly from the box and the drag, where just rounding in double
// arithmetic may differ.
constexpr double kTight = 1e-9;
// For expected values written out to six decimals: their own rounding is up to 5e-7, so kTight
// would reject correct results.
constexpr double kWorked = 2e-6;

void ExpectNear(Point2D actual, Point2D expected, double tolerance = kTight) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(QuadHandleDragTest, CornerPairsMoveTogetherAndMiddlesStayForTypesTwoAndThree) {
  struct Case {
    int type;
    int picked;
    Point2D cursor;
    int partner;
    Point2D shift;  // of the picked handle and its partner
  };
  // The handles run round the box from the lower left corner: 0, 2, 4 and 6 are corners, 1, 3, 5
  // and 7 the side middles. Type 2 slides the bottom or top edge along x, type 3 the left or right
  // edge along y. Cursors with an offset on the other axis, such as +5 in y in the first case,
  // show that this part of the drag is dropped.
  const Case cases[] = {
      {2, 0, {kX0 + 1, kY0 + 5}, 6, {1, 0}},
      {2, 4, {kX1 - 2, kY1}, 2, {-2, 0}},
      {3, 6, {kX1 + 3, kY0 - 1}, 4, {0, -1}},
      {3, 2, {kX0, kY1 + 2}, 0, {0, 2}},
  };
  for (const Case& c : cases) {
    const QuadHandles start = InitQuadHandles(kBox);
    QuadHandles h = start;
    MoveQuadHandle(h, c.type, c.picked, c.cursor, false);
    for (int i = 0; i < 8; ++i) {
      const bool moved = i == c.picked || i == c.partner;
      ExpectNear(h[i], moved ? start[i] + c.shift : start[i]);
    }
  }
  // Picking a side middle must be a complete no-op for these types, hence the exact comparison
  // instead of a tolerance.
  for (const int type : {2, 3}) {
    QuadHandles h = InitQuadHandles(kBox);
    MoveQuadHandle(h, type, 1, {kX0 - 4, kYm + 1}, false);
    EXPECT_EQ(h, InitQuadHandles(kBox)) << type;
  }
}

TEST(QuadHandleDragTest, SideHandlesShareTheirHeightAndCtrlMirrorsTheOtherSide) {
  // One handle set goes through both drags, so handle 1 must still have the x of the first drag,
  // kX0 - 1, after the second one moves handle 5.
  QuadHandles h = InitQuadHandles(kBox);
  MoveQuadHandle(h, 4, 1, {kX0 - 1, 1.5}, false);
  ExpectNear(h[1], {kX0 - 1, 1.5});
  ExpectNear(h[5], {kX1, 1.5});
  // The height stays within the box's side.
  MoveQuadHandle(h, 4, 5, {kX1 + 1, 9}, false);
  ExpectNear(h[5], {kX1 + 1, kY1});
  ExpectNear(h[1], {kX0 - 1, kY1});

  QuadHandles mirrored = InitQuadHandles(kBox);
  // With Ctrl the outward distance is mirrored too: handle 1 goes 1 to the left, so handle 5 goes
  // 1 to the right.
  MoveQuadHandle(mirrored, 4, 1, {kX0 - 1, kYm}, true);
  ExpectNear(mirrored[5], {kX1 + 1, kYm});

  QuadHandles top = InitQuadHandles(kBox);
  // Type 5 is the same coupling turned by a quarter: top and bottom share their x, and Ctrl
  // mirrors the height. Handle 5 takes over the new x as well but stays at middle height.
  MoveQuadHandle(top, 5, 3, {3, kY1 + 1}, true);
  ExpectNear(top[3], {3, kY1 + 1});
  ExpectNear(top[7], {3, kY0 - 1});
  ExpectNear(top[5], {3, kYm});
  for (const int corner : {0, 2, 4, 6}) ExpectNear(top[corner], InitQuadHandles(kBox)[corner]);
}

TEST(QuadHandleDragTest, CornerTypeStartsWithTheFoldLineAndItsHandles) {
  const QuadHandles h = StartQuadHandles(kBox, kCornerType);
  // Handle 1 sets the fold's place across the box, while 3, 5 and 7 share one x at 0.7 of the
  // width and show where the fold is drawn.
  ExpectNear(h[1], {kXm, kYm});
  ExpectNear(h[3], {kX0 + 0.7 * kW, kY1 + 0.3 * kH});
  ExpectNear(h[5], {kX0 + 0.7 * kW, kY0 + 0.5 * kH});
  ExpectNear(h[7], {kX0 + 0.7 * kW, kY0 - 0.3 * kH});
}

TEST(ArcHandleDragTest, InnerMiddleChangesOnlyTheInnerRadiusAndTheEndsStayOutside) {
  ArcHandleRecord r = StartArcHandles(kBox);
  ExpectNear(r.handles[0], {kXm, kY0 - 2 * kH});
  EXPECT_NEAR(r.inner_radius, 2 * kH, kTight);
  EXPECT_NEAR(r.outer_radius, 3 * kH, kTight);
  const ArcHandleRecord start = r;
  r.picked = 4;
  // The sideways 0.3 must not count: the radius grows by the cursor's part along the axis, to 4.12
  // + 0.5 = 4.62. The plain distance from the centre would be about 4.63 and fail kTight.
  MoveArcHandle(r, {kXm + 0.3, kY0 + 0.5});
  EXPECT_NEAR(r.inner_radius, 2 * kH + 0.5, kTight);
  EXPECT_EQ(r.outer_radius, start.outer_radius);
  ExpectNear(r.handles[1], start.handles[1]);
  ExpectNear(r.handles[4], {kXm, kY0 + 0.5});
  // Past the outer radius the ends follow the larger one.
  MoveArcHandle(r, {kXm, kY1 + 2});
  EXPECT_NEAR(host::PointDistance(r.handles[0], r.handles[1]), r.inner_radius, kTight);
  EXPECT_NEAR(host::PointDistance(r.handles[0], r.handles[2]), r.inner_radius, kTight);
}

TEST(ArcHandleDragTest, CentreTurnsTheRingAboutTheAxisMiddle) {
  ArcHandleRecord r = StartArcHandles(kBox);
  const Point2D middle = (r.handles[3] + r.handles[4]) / 2.0;
  r.picked = 0;
  // The cursor gives just a direction. The centre keeps its distance of 2.5 * kH from the middle
  // of handles 3 and 4 although the cursor is 10 away, and going from below that middle to its
  // right turns the ring by a quarter.
  MoveArcHandle(r, {middle.x + 10, middle.y});
  EXPECT_NEAR(host::PointDistance(r.handles[0], middle), 2.5 * kH, kTight);
  ExpectNear((r.handles[3] + r.handles[4]) / 2.0, middle, 1e-9);
  EXPECT_NEAR(r.start_angle, StartArcHandles(kBox).start_angle + kPi / 2, 1e-12);
}

TEST(ArcHandleDragTest, FirstEndKeepsTheSecondEnd) {
  ArcHandleRecord r = StartArcHandles(kBox);
  const Point2D second = r.handles[2];
  r.picked = 1;
  // The start angle becomes the cursor's direction from the centre. As the second end must stay
  // where it is, the angle between the ends has to take up the difference.
  MoveArcHandle(r, r.handles[0] + Point2D{10, 1});
  ExpectNear(r.handles[2], second, 1e-9);
  EXPECT_NEAR(r.start_angle, std::atan2(1.0, 10.0), 1e-12);
}

TEST(SphereHandleDragTest, TheEllipseStaysSymmetricAndInsideTheCircle) {
  SphereHandleRecord r = StartSphereHandles(kBox);
  // The radius is 0.7 of the box width, 0.7 * 10.06 = 7.042, and the side handles start at 0.7 of
  // that radius, 4.9294 from the middle.
  EXPECT_NEAR(r.radius, 7.042, kTight);
  ExpectNear(r.handles[0], {kXm - 4.9294, kYm}, 1e-12);
  r.picked = 0;
  // The handle goes to 6 left of the middle, so its opposite goes to 6 right of it, x = 11.
  MoveSphereHandle(r, {-1, 1});
  ExpectNear(r.handles[0], {-1, kYm});
  ExpectNear(r.handles[2], {11, kYm});
  r.picked = 3;
  // A drag of 20 exceeds the radius and is cut to 7.042; the opposite handle mirrors the cut
  // value, not the cursor.
  MoveSphereHandle(r, {kXm, kYm - 20});
  ExpectNear(r.handles[3], {kXm, kYm - r.radius});
  ExpectNear(r.handles[1], {kXm, kYm + r.radius});
}

/// The curve handles of a type, one handle dragged by (dx, dy): which others moved and how.
struct CurveDrag {
  int type;
  unsigned symmetry;
  // Curve pieces for each side. The first entry is the bottom with handles 1 to 5, the third the
  // top with 13 to 17; 0 is a straight side, and 2 means two pieces that meet at the side's middle
  // handle.
  CurveSides sides;
  int picked;
  std::vector<std::pair<int, Point2D>> followers;  // handle and its displacement
};

TEST(CurveHandleDragTest, PartnersFollowByTheTypesSymmetry) {
  const Point2D d{0.4, 0.3};
  // Symmetry 2 gives the partner on the opposite side the same shift, 8 flips its y, and 4 flips x
  // for the partner on the same side. With 12 both apply, and the fourth handle moves by -d. In a
  // two-piece side the joint 15 carries its controls 14 and 16 along, while dragging one control
  // moves the other by the opposite shift, which keeps the joint smooth.
  const CurveDrag cases[] = {
      {10, 0, {0, 0, 1, 0}, 13, {}},
      {12, 2, {1, 0, 1, 0}, 13, {{5, d}}},
      {13, 4, {0, 0, 1, 0}, 13, {{17, {-d.x, d.y}}}},
      {16, 12, {1, 0, 1, 0}, 13, {{17, {-d.x, d.y}}, {5, {d.x, -d.y}}, {1, -d}}},
      {19, 8, {1, 0, 1, 0}, 17, {{1, {d.x, -d.y}}}},
      {20, 0, {0, 0, 2, 0}, 15, {{14, d}, {16, d}}},
      {20, 0, {0, 0, 2, 0}, 14, {{16, -d}}},
      {22, 2, {2, 0, 2, 0}, 2, {{4, -d}, {14, -d}, {16, d}}},
  };
  for (const CurveDrag& c : cases) {
    CurveHandleRecord r;
    r.handles = GetEnvelopeCurvePoints(kBox, c.type)->handles;
    r.symmetry = c.symmetry;
    r.sides = c.sides;
    r.picked = c.picked;
    const CurveHandles start = r.handles;
    MoveCurveHandle(r, start[static_cast<std::size_t>(c.picked)] + d);
    // All 24 slots are compared, so a handle that moves without being listed as a follower fails
    // the case.
    for (int i = 0; i < 24; ++i) {
      Point2D expected = start[i];
      if (i == c.picked) expected = expected + d;
      for (const auto& [follower, shift] : c.followers) {
        if (follower == i) expected = expected + shift;
      }
      ExpectNear(r.handles[i], expected);
    }
  }
}

TEST(CurveHandleDragTest, JointControlsArePairedAcrossTheirJoint) {
  // Result 1 stands for bottom and top, 2 for the other two sides. Joints and corners have no
  // partner and give -1; their partner is not compared.
  for (const auto& [handle, result, partner] :
       {std::tuple{2, 1, 4}, {16, 1, 14}, {8, 2, 10}, {22, 2, 20}, {3, -1, -1}, {0, -1, -1}}) {
    const MatchedHandle match = MatchHandelPt(handle);
    EXPECT_EQ(match.result, result) << handle;
    if (result > 0) {
      EXPECT_EQ(match.partner, partner) << handle;
    }
  }
  // The shift (1, 2) is applied to the partner at (5, 5): mode 1 flips x and gives (4, 7), mode 3
  // flips both and gives (4, 3). LinkMap below passes the shift on unchanged.
  ExpectNear(MirrorMap(1, {0, 0}, {1, 2}, {5, 5}), {4, 7});
  ExpectNear(MirrorMap(3, {0, 0}, {1, 2}, {5, 5}), {4, 3});
  ExpectNear(LinkMap({0, 0}, {1, 2}, {5, 5}), {6, 7});
}

Point2D MapThrough(const Envelope& envelope, Point2D p) {
  // A failed mapping is recorded as a test failure, but the result is read only when there is one,
  // so the caller's loop can go on.
  const Result<Point2D> mapped = MapDistortPoint(p, envelope, kBox);
  EXPECT_TRUE(mapped.ok());
  return mapped.ok() ? *mapped : Point2D{};
}

TEST(EnvelopeBuilderTest, UntouchedQuadAndSideEnvelopesAreTheIdentity) {
  const Point2D points[] = {{0, 0}, {10, 2}, {3.3, 1.7}, {kX0, kY1}};
  for (const auto& [type, kind] : {std::pair{1, EnvelopeKind::kQuadrilateral},
                                   {3, EnvelopeKind::kQuadrilateral},
                                   {4, EnvelopeKind::kSide},
                                   {5, EnvelopeKind::kSide},
                                   {6, EnvelopeKind::kPerspectivePlane}}) {
    Envelope envelope{kind, {}};
    ASSERT_EQ(SetQuadRecord(kBox, InitQuadHandles(kBox), type, envelope), Code::kDone);
    for (const Point2D p : points) ExpectNear(MapThrough(envelope, p), p, 1e-12);
  }
  // The envelope's kind must be set before the call and must fit the handle type; a mismatch is
  // refused.
  Envelope wrong{EnvelopeKind::kArc, {}};
  EXPECT_EQ(SetQuadRecord(kBox, InitQuadHandles(kBox), 1, wrong), Code::kBadArgument);
}

TEST(EnvelopeBuilderTest, CornerRecordFromTheStartHandles) {
  Envelope envelope{EnvelopeKind::kCorner, {}};
  ASSERT_EQ(SetQuadRecord(kBox, StartQuadHandles(kBox, kCornerType), kCornerType, envelope),
            Code::kDone);
  const auto& corner = std::get<CornerEnvelope>(envelope.record);
  // The start handles give a scale g = 1.648 / 1.03 = 1.6 about the height y = 1. From it the
  // eye's x is (7.012 - 5 * 1.6) / (1 - 1.6) = 1.646667, locally 0.166667, and the depth in box
  // widths is 0.5 + 0.5 / 0.6 = 1.333333.
  ExpectNear(corner.eye, {0.166667, 0.5}, kWorked);
  EXPECT_NEAR(corner.depth, 1.333333, kWorked);
  EXPECT_NEAR(corner.fold, 0.5, kTight);
}

TEST(EnvelopeBuilderTest, CornerFoldHandlesAsFarApartAsTheBoxIsHighAreSeenFlat) {
  // The fold handles yB and yT with yT - yB = H: the edge lines through them never meet.
  QuadHandles h = StartQuadHandles(kBox, kCornerType);
  h[7].y = kY0 + 0.5;
  h[3].y = h[7].y + kH;
  Envelope envelope{EnvelopeKind::kCorner, {}};
  ASSERT_EQ(SetQuadRecord(kBox, h, kCornerType, envelope), Code::kDone);
  const auto& corner = std::get<CornerEnvelope>(envelope.record);
  const double vy = (h[7].y + h[3].y) / 2.0;
  // Without a meeting point, the eye's height is the mean of the two handles and the scale is
  // taken as 1.01. That puts the eye at x = (7.012 - 5.05) / -0.01 = -196.2, far off but finite.
  const double vx = (h[3].x - kXm * 1.01) / (1.0 - 1.01);
  ExpectNear(corner.eye, Local({vx, vy}), 1e-9);
  EXPECT_NEAR(corner.depth, 50.0, 1e-9);
  for (const Point2D p : {Point2D{0, 0}, Point2D{10, 2}, Point2D{5, 1}}) {
    EXPECT_TRUE(host::IsFinite(MapThrough(envelope, p)));
  }
}

TEST(EnvelopeBuilderTest, ArcSphereAndCurveRecordsFromTheirStartHandles) {
  Envelope arc{EnvelopeKind::kArc, {}};
  ASSERT_EQ(SetCircularRecord(kBox, StartArcHandles(kBox), arc), Code::kDone);
  // The point lies 4.15 above the ring's centre (5, -4.15), so its radius is 4.15. Its x share of
  // 0.03 / 10.06 gives an angle of about 140.38 degrees, and 5 + 4.15 * cos(140.38) is about
  // 1.8034.
  ExpectNear(MapThrough(arc, {0, 0}), {1.803417, -1.503425}, kWorked);
  ExpectNear(MapThrough(arc, {10, 2}), {9.737105, -0.227968}, kWorked);
  ExpectNear(MapThrough(arc, {5, 2}), {5, 2}, 1e-9);

  SphereHandleRecord sphere = StartSphereHandles(kBox);
  Envelope round{EnvelopeKind::kSphere, {}};
  ASSERT_EQ(SetSphericalRecord(kBox, sphere, round), Code::kDone);
  ExpectNear(MapThrough(round, {10, 2}), {9.858331, 1.980194}, kWorked);
  ExpectNear(MapThrough(round, {5, 1}), {5, 1}, 1e-9);
  sphere.picked = 0;
  MoveSphereHandle(sphere, {-1, 1});
  ASSERT_EQ(SetSphericalRecord(kBox, sphere, round), Code::kDone);
  // The angle spans both side handles: 2 * asin(6 / 7.042) = 2.039704. The vertical handles were
  // not touched, so the y of the mapped point (10, 2) is the same as before the drag.
  EXPECT_NEAR(std::get<SphereEnvelope>(round.record).horizontal_angle, 2.039704, kWorked);
  ExpectNear(MapThrough(round, {10, 2}), {10.919277, 1.980194}, kWorked);
  ExpectNear(MapThrough(round, {0, 1}), {-0.977466, 1}, kWorked);

  Envelope curve{EnvelopeKind::kSideCurve, {}};
  const CurveStartShape shape = *GetEnvelopeCurvePoints(kBox, 13);
  ASSERT_EQ(SetSideCurveRecord(kBox, shape.handles, false, shape.curved_sides, {0, 0, 1, 0}, curve),
            Code::kDone);
  const auto& sides = std::get<SideCurveEnvelope>(curve.record);
  // A side of one curve is stored as four points, its two ends and two controls, running left to
  // right for the top. A straight side keeps just its two ends.
  ASSERT_EQ(sides.top.size(), 4U);
  ExpectNear(sides.top[0], Local({kX0, kY1}));
  ExpectNear(sides.top[1], Local({kX0 + kW / 4, kY1 + 0.8 * kH}));
  ExpectNear(sides.top[2], Local({kX1 - kW / 4, kY1 + 0.8 * kH}));
  ExpectNear(sides.top[3], Local({kX1, kY1}));
  EXPECT_EQ(sides.bottom.size(), 2U);
  // At half width the top lies at 2.03 + 0.75 * 0.8 * 2.06 = 3.266. The point sits at 2.03 / 2.06
  // of the height, so it lands at -0.03 + 0.98544 * 3.296 = 3.218.
  ExpectNear(MapThrough(curve, {5, 2}), {5, 3.218}, 1e-3);
}

TEST(EnvelopeBuilderTest, UnusedCurveSlotsChangeNothing) {
  const CurveStartShape shape = *GetEnvelopeCurvePoints(kBox, 10);
  CurveHandleRecord r;
  r.handles = shape.handles;
  r.sides = {0, 0, 1, 0};
  r.picked = 3;  // the bottom's middle: the bottom is straight
  MoveCurveHandle(r, {kXm + 1, kYm + 3});
  Envelope before{EnvelopeKind::kSideCurve, {}};
  Envelope after{EnvelopeKind::kSideCurve, {}};
  ASSERT_EQ(SetSideCurveRecord(kBox, shape.handles, false, 4, r.sides, before), Code::kDone);
  ASSERT_EQ(SetSideCurveRecord(kBox, r.handles, false, 4, r.sides, after), Code::kDone);
  for (const Point2D p : {Point2D{1, 1}, Point2D{9, 0.5}}) {
    // Zero tolerance: the dragged slot belongs to a straight side and must not enter the record at
    // all, not even as a rounding difference.
    ExpectNear(MapThrough(after, p), MapThrough(before, p), 0.0);
  }
}

}  // namespace
}  // namespace kelvra
