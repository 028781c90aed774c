// The box tests as the host and Tormid call them; no exception leaves them.

#include "host/guards.h"
#include "host/shape_tests.h"
#include "kelvra/kernel/intersect/box_tests.h"

// Hands the corners on in the order given, so the caller puts the minimum first; the answer is a
// BoxMeeting value, 0 or 4 to 7.
SARVELLO_EXPORT std::int16_t BZ_LNboxintersected(double x0, double y0, double x1, double y1,
                                                 double px, double py, double qx, double qy) {
  double c0[2];
  double c1[2];
  AssigAM2DBox(x0, y0, x1, y1, c0, c1);
  return static_cast<std::int16_t>(
      kelvra::LineBoxTest({c0[0], c0[1]}, {c1[0], c1[1]}, {{px, py}, {qx, qy}}));
}

// `controls` must point at four points, the cubic's two ends first and last.
SARVELLO_EXPORT std::int16_t BZ_CVboxintersected(double x0, double y0, double x1, double y1,
                                                 const host::Point2D* controls) {
  constexpr auto kCrosses = static_cast<std::int16_t>(kelvra::BoxMeeting::kCrosses);
  // Both values given to GuardExport are kCrosses, in line with CurveBoxTest, which counts a
  // failed edge intersection as a meeting.
  return host::GuardExport(kCrosses, kCrosses, [&] {
    const host::Cubic curve{controls[0], controls[1], controls[2], controls[3]};
    return static_cast<std::int16_t>(kelvra::CurveBoxTest({x0, y0}, {x1, y1}, curve));
  });
}

SARVELLO_EXPORT std::int16_t BZ_ARCboxintersected(double x0, double y0, double x1, double y1,
                                                  double cx, double cy, double radius, double start,
                                                  double sweep) {
  constexpr auto kApart = static_cast<std::int16_t>(kelvra::BoxMeeting::kApart);
  return host::GuardExport(kApart, kApart, [&] {
    // The arc's nodes are its circle's points; its radius is read back from its start.
    const host::Point2D centre{cx, cy};
    // Angles are in radians and the middle lies at half the sweep: a start of 0 and a sweep of pi
    // put it at pi/2 and the end at pi.
    const kelvra::Arc arc =
        kelvra::Arc::Through(kelvra::PointOnCircle(centre, radius, start),
                             kelvra::PointOnCircle(centre, radius, start + 0.5 * sweep), centre,
                             start, sweep, kelvra::PointOnCircle(centre, radius, start + sweep));
    // ArcBoxTest gives a bool, so a meeting is 1 here and not one of the BoxMeeting codes that the
    // other two return.
    return static_cast<std::int16_t>(kelvra::ArcBoxTest({x0, y0}, {x1, y1}, arc));
  });
}

SARVELLO_EXPORT void AssigAM2DBox(double x0, double y0, double x1, double y1, double* first,
                                  double* second) {
  first[0] = x0;
  first[1] = y0;
  second[0] = x1;
  second[1] = y1;
}
