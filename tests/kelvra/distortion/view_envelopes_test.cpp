// The envelopes of the view dialogs from their scroll positions, checked against the worked
// rectangle, and the spline of the cylinder's wire picture.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvra/distortion/envelope_mappers.h"
#include "kelvra/distortion/interpolating_spline.h"
#include "kelvra/distortion/view_records.h"
#include "kelvra/exports.h"
#include "tests/kelvra/distortion/worked_box.h"

namespace kelvra {
namespace {

using host::Point2D;
using worked::kBox;

// Checks envelopes built from dialog positions by mapping points of the worked 10 by 2 rectangle
// and comparing them with written-out images. Positions first become angles, an eye and a wrap
// angle; a builder stores these in an envelope of the matching kind, and the mapping then reads
// that envelope together with kBox. The exported builders take plain arrays and must land on the
// same images. The spline tests stand apart: they turn points into controls, controls into cubic
// spans, and evaluate the spans.
constexpr double kWorkedTolerance = 2e-6;

// The default tolerance leaves room for expected values written to six decimals, whose rounding
// alone can reach 5e-7; exact cases pass 1e-12 instead.
void ExpectNear(Point2D actual, Point2D expected, double tolerance = kWorkedTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The kind is set before the call because the builder refuses an envelope of another kind. EXPECT
// is used since gtest's ASSERT macros cannot stand in a function that returns a value.
Envelope ViewOf(const PerspectivePositions& positions) {
  Envelope envelope{EnvelopeKind::kView, {}};
  EXPECT_EQ(SetViewPerspRecord(kBox, PerspectiveViewValues(positions), envelope), Code::kDone);
  return envelope;
}

Envelope CylinderOf(const CylinderPositions& positions) {
  Envelope envelope{EnvelopeKind::kCylinder, {}};
  EXPECT_EQ(SetCylinderRecord(CylinderViewValues(positions), envelope), Code::kDone);
  return envelope;
}

// Unwraps the result unchecked, so it suits only points that the envelope can map. The box must
// stay the one ViewOf builds against.
Point2D Mapped(Point2D p, const Envelope& envelope) { return *MapDistortPoint(p, envelope, kBox); }

TEST(ViewEnvelopesTest, ThePerspectivePositionsGiveAnglesInRadiansAndTheZoomedEye) {
  const PerspectiveValues values = PerspectiveViewValues({30, -90, 45, 0});
  EXPECT_NEAR(values.x_angle, worked::kPi / 6, 1e-15);
  EXPECT_NEAR(values.y_angle, -worked::kPi / 2, 1e-15);
  EXPECT_NEAR(values.z_angle, worked::kPi / 4, 1e-15);
  EXPECT_EQ(values.eye.local, (Point2D{0.5, 0.5}));
  EXPECT_DOUBLE_EQ(values.eye.distance_factor, 0.6);
  EXPECT_DOUBLE_EQ(PerspectiveViewValues({}).eye.distance_factor, 5.0);
  // Halfway between the 0.6 of zoom 0 and the 5.0 of the default positions: 0.6 + 4.4 / 2 = 2.8.
  EXPECT_DOUBLE_EQ(PerspectiveViewValues({0, 0, 0, 50}).eye.distance_factor, 2.8);
}

TEST(ViewEnvelopesTest, TheWorkedPerspectiveTurnsAboutYAndTheResetViewChangesNothing) {
  const Envelope turned = ViewOf({0, 30, 0, 100});
  ExpectNear(Mapped({0, 0}, turned), {0.443402, -0.052301});
  ExpectNear(Mapped({10, 2}, turned), {9.125102, 1.952652});
  const Envelope reset = ViewOf({});
  for (const Point2D p : {Point2D{0, 0}, Point2D{10, 2}, Point2D{3.7, 0.4}}) {
    ExpectNear(Mapped(p, reset), p, 1e-12);
  }
}

TEST(ViewEnvelopesTest, TheCylinderAtItsResetValuesAndAtZoomZero) {
  const CylinderEnvelope reset = CylinderViewValues({});
  EXPECT_EQ(reset.eye.local, (Point2D{0.5, 0.5}));
  EXPECT_NEAR(reset.eye.distance_factor, 1.2, 1e-15);
  EXPECT_NEAR(reset.wrap_angle, 2.053838, 1e-6);
  const Envelope envelope = CylinderOf({});
  ExpectNear(Mapped({10, 2}, envelope), {10.482130, 2.278424});
  // The middle of the top edge keeps its x, and its height above the centre line y = 1 grows from
  // 1 to 1.2 / (1.2 - 0.5) = 1.714286, more than the corner's 1.278424.
  ExpectNear(Mapped({5, 2}, envelope), {5, 2.714286});
  ExpectNear(Mapped({0, 0}, envelope), {-0.482130, -0.278424});

  const CylinderEnvelope near = CylinderViewValues({50, 0, 90});
  EXPECT_NEAR(near.eye.distance_factor, 0.7, 1e-15);
  // The third position is a percentage of the widest wrap, 2 * acos(0.5 / distance). At distance
  // 0.7 that is 1.550387, and 90 percent of it is 1.395348; a nearer eye gives a smaller wrap.
  EXPECT_NEAR(near.wrap_angle, 2 * std::acos(1 / 1.4) * 0.9, 1e-15);
  EXPECT_NEAR(near.wrap_angle, 1.395348, 1e-6);
  // The view point runs the eye from a box height below to two above.
  EXPECT_NEAR(CylinderViewValues({0, 10, 90}).eye.local.y, -1.0, 1e-15);
  EXPECT_NEAR(CylinderViewValues({100, 10, 90}).eye.local.y, 2.0, 1e-15);
}

TEST(ViewEnvelopesTest, ACylinderAngleOfZeroFoldsEveryXOntoTheMiddle) {
  const Envelope envelope = CylinderOf({50, 10, 0});
  const double middle = (worked::kX0 + worked::kX1) / 2;
  for (const Point2D p : {Point2D{0, 1}, Point2D{10, 1}, Point2D{2.5, 1}}) {
    EXPECT_NEAR(Mapped(p, envelope).x, middle, 1e-12);
  }
}

TEST(ViewEnvelopesTest, ABuilderRefusesAnEnvelopeOfAnotherKind) {
  Envelope quad{EnvelopeKind::kQuadrilateral, QuadEnvelope{}};
  EXPECT_EQ(SetViewPerspRecord(kBox, PerspectiveViewValues({}), quad), Code::kBadArgument);
  EXPECT_EQ(SetCylinderRecord(CylinderViewValues({}), quad), Code::kBadArgument);
  // A refusal must leave the caller's record as it was, not half replaced.
  EXPECT_TRUE(std::holds_alternative<QuadEnvelope>(quad.record));
}

TEST(ViewEnvelopesTest, TheExportedBuildersTakeTheValuesInTheirOrder) {
  // The order is the x, y and z angles, the eye's local x and y, then its distance factor; this is
  // the view of positions {0, 30, 0, 100}.
  const double view[] = {0.0, worked::kPi / 6, 0.0, 0.5, 0.5, 5.0};
  Envelope turned{EnvelopeKind::kView, {}};
  EXPECT_EQ(DS_SetViewPerspRec(&kBox, view, &turned), 10);
  ExpectNear(Mapped({0, 0}, turned), {0.443402, -0.052301});
  const CylinderEnvelope reset = CylinderViewValues({});
  const double cylinder[] = {reset.eye.local.x, reset.eye.local.y, reset.eye.distance_factor,
                             reset.wrap_angle};
  Envelope wrapped{EnvelopeKind::kCylinder, {}};
  EXPECT_EQ(DS_SetCylinderRec(&kBox, cylinder, &wrapped), 10);
  ExpectNear(Mapped({10, 2}, wrapped), {10.482130, 2.278424});
  EXPECT_EQ(DS_SetCylinderRec(&kBox, cylinder, &turned), -4);
  EXPECT_EQ(DS_SetViewPerspRec(&kBox, view, &wrapped), -4);
}

// Horner's form of the cubic; t runs from 0 to 1 within one span.
Point2D At(const host::PowerBasis& span, double t) {
  return ((span.a3 * t + span.a2) * t + span.a1) * t + span.a0;
}

TEST(InterpolatingSplineTest, TheSplinePassesThroughEveryPoint) {
  const std::vector<std::vector<Point2D>> rows = {
      {{0, 0}, {1, 2}, {4, 1}},
      {{0, 0}, {1, 2}, {2, 2.5}, {4, 1}},
      {{-0.48, 2.28}, {2.1, 2.61}, {5, 2.71}, {7.9, 2.61}, {10.48, 2.28}},
      {{0, 0}, {1, 3}, {2, -1}, {3, 4}, {4, 0}, {5, 2}, {6, 1}},
  };
  for (const std::vector<Point2D>& points : rows) {
    SCOPED_TRACE(points.size());
    const std::vector<Point2D> controls = SplineThroughPoints(points);
    // Two controls more than points, and one span fewer than points; both sizes are asserted
    // because the loop below indexes points[i + 1].
    ASSERT_EQ(controls.size(), points.size() + 2);
    const std::vector<host::PowerBasis> spans = SplineSpans(controls);
    ASSERT_EQ(spans.size(), points.size() - 1);
    for (std::size_t i = 0; i < spans.size(); ++i) {
      ExpectNear(At(spans[i], 0.0), points[i], 1e-12);
      ExpectNear(At(spans[i], 1.0), points[i + 1], 1e-12);
    }
  }
  // One point spans nothing, so no controls come back.
  EXPECT_TRUE(SplineThroughPoints(std::vector<Point2D>{{1, 1}}).empty());
}

TEST(InterpolatingSplineTest, EvenPointsOnALineGiveTheLineItself) {
  std::vector<Point2D> points;
  for (int i = 0; i < 5; ++i) points.push_back({2.0 * i, 1.0 + 0.5 * i});
  for (const host::PowerBasis& span : SplineSpans(SplineThroughPoints(points))) {
    for (const double t : {0.25, 0.5, 0.75}) {
      const Point2D p = At(span, t);
      EXPECT_NEAR(p.y, 1.0 + 0.25 * p.x, 1e-12);
    }
    // With points 2 apart in x, each span must advance evenly in t, so its cubic and quadratic
    // terms vanish.
    EXPECT_NEAR(span.a3.x, 0.0, 1e-12);
    EXPECT_NEAR(span.a2.x, 0.0, 1e-12);
  }
}

}  // namespace
}  // namespace kelvra
