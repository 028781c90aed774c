// Two cubics by fat-line subdivision: crossings, coincidence, shared stretches and the fat
// line that must enclose its curve.
#include "kelvra/kernel/intersect/curve_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/fat_line.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/progress.h"

namespace kelvra {
namespace {

constexpr double kTol = 1e-6;
const Cubic kArch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};

Hits Curves(const Cubic& a, const Cubic& b) {
  Result<Hits> found = IntersectCurves(a, b, kTol);
  EXPECT_TRUE(found.ok()) << static_cast<int>(found.code());
  return found.ok() ? *found : Hits{};
}

TEST(IntersectCurves, ArchAgainstItselfItsReverseAndItsMiddle) {
  const Hits same = Curves(kArch, kArch);
  EXPECT_EQ(same.kind, HitKind::kCoincident);
  ASSERT_EQ(same.size(), 2u);
  EXPECT_EQ(same.hits[0], (Hit{0, 0, kArch.p0}));
  EXPECT_EQ(same.hits[1], (Hit{1, 1, kArch.p3}));

  const Hits reversed = Curves(kArch, kArch.Reversed());
  EXPECT_EQ(reversed.kind, HitKind::kCoincident);
  ASSERT_EQ(reversed.size(), 2u);
  EXPECT_EQ(reversed.hits[0].t_b, 1.0);
  EXPECT_EQ(reversed.hits[1].t_b, 0.0);

  const Cubic middle = host::SplitCubic(host::SplitCubic(kArch, 0.25).second, 2.0 / 3.0).first;
  const Hits shared = Curves(kArch, middle);
  EXPECT_EQ(shared.kind, HitKind::kOverlap);
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_NEAR(shared.hits[0].t_a, 0.25, 1e-6);
  EXPECT_NEAR(shared.hits[1].t_a, 0.75, 1e-6);
  EXPECT_NEAR(shared.hits[0].t_b, 0.0, 1e-6);
  EXPECT_NEAR(shared.hits[1].t_b, 1.0, 1e-6);
}

TEST(IntersectCurves, CrossingArchesMeetAtTheirPointsInOrder) {
  const Cubic flipped{{0, 0.6}, {1, -0.4}, {2, -0.4}, {3, 0.6}};
  const Hits hits = Curves(kArch, flipped);
  EXPECT_EQ(hits.kind, HitKind::kCrossing);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_LT(hits.hits[0].t_a, hits.hits[1].t_a);
  for (const Hit& hit : hits.hits) {
    EXPECT_NEAR(host::PointDistance(kArch.At(hit.t_a), hit.point), 0.0, 1e-5);
    EXPECT_NEAR(host::PointDistance(flipped.At(hit.t_b), hit.point), 0.0, 1e-5);
  }
}

TEST(IntersectCurves, SharedEndPointIsOneHit) {
  const Cubic next{{3, 0}, {4, 1}, {5, 1}, {6, 0}};  // a corner at the shared end
  const Hits hits = Curves(kArch, next);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits.hits[0].t_a, 1.0, 1e-6);
  EXPECT_NEAR(hits.hits[0].t_b, 0.0, 1e-6);
}

// Quarter circles of radius 1 and 2 that end together at the bottom, (4, 2), where the
// smaller one touches the larger from inside. Within the tolerance they run together for about
// 0.003 before that end, and the chords there cross as well: still one hit, at the end.
TEST(IntersectCurves, TangentContactAtASharedEndIsOneHit) {
  constexpr double k = 0.5522847498307936;  // quarter circle handle length per radius
  const Cubic small{{3, 3}, {3, 3 - k}, {4 - k, 2}, {4, 2}};
  const Cubic large{{2, 4}, {2, 4 - 2 * k}, {4 - 2 * k, 2}, {4, 2}};
  const Cubic small_piece = host::SplitCubic(small, 0.4).second;
  for (const auto& [a, b] : {std::pair{small, large}, std::pair{large, small},
                             std::pair{small_piece, large}, std::pair{large, small_piece}}) {
    const Hits hits = Curves(a, b);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(host::PointDistance(hits.hits[0].point, {4, 2}), 0.0, 1e-6);
    EXPECT_NEAR(hits.hits[0].t_a, 1.0, 1e-6);
    EXPECT_NEAR(hits.hits[0].t_b, 1.0, 1e-6);
  }
}

// The lower left of two bowls of one face, from their shared leftmost node down along one
// tangent: the second curves away a little faster and stays inside the first, running within
// a millionth of an inch of it only over the first 0.008 below the node. The chords in that band
// meet, but the curves never cross: one hit, at the node, either way round.
TEST(IntersectCurves, BowlsPartingFromASharedNodeAlongOneTangentMeetOnlyThere) {
  const Cubic outer{{0.069763060951105543, 0.24949765572672469},
                    {0.069763060951105543, 0.17068542085286895},
                    {0.092424369278857499, 0.10772493860236658},
                    {0.13774698593436141, 0.060616208975217682}};
  const Cubic inner{{0.069763060951105543, 0.24949765572672469},
                    {0.069763060951105543, 0.20908684974324626},
                    {0.075791192230409005, 0.17302969412815358},
                    {0.087847454789015955, 0.14132618888144674}};
  for (const auto& [a, b] : {std::pair{outer, inner}, std::pair{inner, outer}}) {
    const Hits hits = Curves(a, b);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.hits[0].t_a, 0.0);
    EXPECT_EQ(hits.hits[0].t_b, 0.0);
  }
}

// Quarter circles of radius 2 about (4, 4) and a smaller circle's quarter that touches them from
// inside, halfway along (at 315 degrees) or near it (at 224 degrees, where the cubics pass
// within 5e-7 of each other without meeting). Within the tolerance they run together over a
// stretch about the touch, where the curves lie at a small angle to each other: the one hit is
// where they run parallel.
TEST(IntersectCurves, TangentContactInsideTheCurvesIsOneHitWhereTheyRunParallel) {
  constexpr double k = 0.5522847498307936;  // quarter circle handle length per radius
  const auto quarter = [](Point2D centre, double r, Point2D from, Point2D to) {
    return Cubic{centre + from * r, centre + (from + to * k) * r, centre + (to + from * k) * r,
                 centre + to * r};
  };
  const Point2D centre{4, 4};
  const auto offset = [&](double degrees, double by) {
    const double angle = degrees * std::acos(-1.0) / 180.0;
    return centre + Point2D{std::cos(angle), std::sin(angle)} * by;
  };
  const Point2D down{0, -1}, right{1, 0}, left{-1, 0};
  struct Touch {
    const char* name;
    Cubic small, large;
  };
  const Cubic small_315 = quarter(offset(315, 1.5), 0.5, down, right);
  const Touch touches[] = {
      {"315", small_315, quarter(centre, 2, down, right)},
      {"315, a piece", host::SplitCubic(small_315, 0.3).second, quarter(centre, 2, down, right)},
      {"224", quarter(offset(224, 0.5), 1.5, left, down), quarter(centre, 2, left, down)},
  };
  for (const Touch& touch : touches) {
    for (const auto& [a, b] :
         {std::pair{touch.small, touch.large}, std::pair{touch.large, touch.small}}) {
      SCOPED_TRACE(touch.name);
      const Hits hits = Curves(a, b);
      ASSERT_EQ(hits.size(), 1u);
      const Hit& hit = hits.hits[0];
      EXPECT_LE(host::PointDistance(a.At(hit.t_a), b.At(hit.t_b)), kTol);
      const Point2D along_a = a.DerivativeAt(hit.t_a) / host::Length(a.DerivativeAt(hit.t_a));
      const Point2D along_b = b.DerivativeAt(hit.t_b) / host::Length(b.DerivativeAt(hit.t_b));
      EXPECT_NEAR(host::Cross2D(along_a, along_b), 0.0, 1e-9);
    }
  }
}

// The left sides of two counters, each from its leftmost node up, with their handles at one
// height: the curves cross at one point, (1.0384096, 0.8287922), at an angle of 0.0026, having
// come within 4e-7 of each other from below, where they run parallel (their other crossing
// lies on the elements before these). A crossing that bounds such a lens alone stays where
// the curves cross.
TEST(IntersectCurves, CrossingPastANearTouchStaysWhereTheCurvesCross) {
  const Cubic inner{{1.0383979403884567, 0.8276435867381411},
                    {1.0383979403884567, 0.8348996706854531},
                    {1.0397654331323714, 0.8405929057825748},
                    {1.0425004186202007, 0.8447232920295062}};
  const Cubic outer{{1.0383979403884567, 0.8274761386470493},
                    {1.0383979403884567, 0.8357927271712761},
                    {1.0397654331323714, 0.842267386693493},
                    {1.0425004186202007, 0.8469001172136998}};
  const Point2D crossing{1.0384096307, 0.8287922476};
  for (const auto& [a, b] : {std::pair{inner, outer}, std::pair{outer, inner}}) {
    const Hits hits = Curves(a, b);
    EXPECT_EQ(hits.kind, HitKind::kCrossing);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(host::PointDistance(hits.hits[0].point, crossing), 1e-5);
    EXPECT_LT(host::PointDistance(a.At(hits.hits[0].t_a), crossing), 1e-5);
    EXPECT_LT(host::PointDistance(b.At(hits.hits[0].t_b), crossing), 1e-5);
  }
}

// The floors of two counters of an "a", running into one node along one tangent: they cross
// once at 0.6052 along the first, at an angle of a few ten-thousandths, so that the chords
// about the crossing run within the tolerance of each other over a band whose two ends both
// look like meetings. Past the band the curves lie on opposite sides: one crossing.
TEST(IntersectCurves, ShallowCrossingIsOneHit) {
  const Cubic first{{1.081934444072271, 0.7538827026121965},
                    {1.0767993692787954, 0.7478545713328911},
                    {1.069961905559222, 0.7448405056932385},
                    {1.0614220529135507, 0.7448405056932385}};
  const Cubic second{{1.0814320997989961, 0.7536315304755588},
                     {1.07657610515734, 0.7477708472873452},
                     {1.0699060895288581, 0.7448405056932385},
                     {1.0614220529135507, 0.7448405056932385}};
  const Point2D crossing = first.At(0.6052);
  for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
    const Hits hits = Curves(a, b);
    std::size_t inside = 0;
    for (const Hit& hit : hits.hits) {
      if (hit.t_a > 0.99) continue;  // the shared end node
      ++inside;
      EXPECT_LT(host::PointDistance(hit.point, crossing), 2e-5);
    }
    EXPECT_EQ(inside, 1u);
  }
}

// Strokes that run into or out of a shared node along nearly one tangent, a few ten-thousandths
// of a radian apart, and lie a few millionths of an inch apart or less near it: two strokes of a
// script face, the second crossing the first 0.015 inch before the node and again midway, and
// near copies of one stroke, the second lying on one side of the first for a twentieth of the
// curve and then crossing it. The band by the node is a lens: its crossing is a hit of its own,
// where the side changes, and no chord hit inside the band, whose sides change only at that
// crossing, is another. Three hits, either way round: the node, that crossing and one beyond.
TEST(IntersectCurves, LensFromASharedNodeIsClosedByOneCrossing) {
  struct Case {
    const char* name;
    Cubic first, second;
    double node;       // the node's parameter on both curves
    Point2D crossing;  // where the lens closes
  };
  const Case cases[] = {
      {"strokes",
       {{1.9188, 2.4997}, {1.4998, 2.4344}, {1.3289, 2.0823}, {1.423, 1.7007}},
       {{1.9032, 2.4291}, {1.4607, 2.3726}, {1.3372, 2.0493}, {1.423, 1.7007}},
       1.0,
       {1.41946, 1.71557}},
      {"near copies",
       {{5.2173376, 2.1893276},
        {5.1912754, 2.2058144},
        {5.163969, 2.2206243},
        {5.1354186, 2.2337575}},
       {{5.2173376, 2.1893276},
        {5.1821693, 2.2115474},
        {5.1553705, 2.2247378},
        {5.1160898, 2.2424956}},
       0.0,
       {5.21291, 2.19210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [a, b] : {std::pair{c.first, c.second}, std::pair{c.second, c.first}}) {
      const Hits hits = Curves(a, b);
      ASSERT_EQ(hits.size(), 3u);
      const Hit& node = c.node == 0.0 ? hits.hits.front() : hits.hits.back();
      EXPECT_EQ(node.t_a, c.node);
      EXPECT_EQ(node.t_b, c.node);
      EXPECT_LT(host::PointDistance(hits.hits[1].point, c.crossing), 1e-3);
    }
  }
}

// Near copies of one stroke that run from a shared node within a few millionths of an inch of
// each other, closer than the tolerance, for a good way: the chords meet all along that band.
// Where the curves stay on one side of each other past its far end, that end is no meeting, be
// the band short or long, and the node stands for it: the lower strokes of two copies of one
// letter, the second lying a hair inside the first from the node to a lens that it crosses
// twice, meet at the node and at the lens alone. Where the far end lies too near a curve's
// start for the sides to be read past it, it stays a meeting: the stroke that begins on the
// other a ten-millionth off it meets it where it begins and at the node.
TEST(IntersectCurves, BandFromASharedNodeEndsWhereTheSidesSay) {
  struct Case {
    const char* name;
    Cubic first, second;
    std::vector<double> along_first;  // each hit's parameter on the first curve, roughly
  };
  const Case cases[] = {
      {"lower strokes",
       {{2.9663295, 2.2555795},
        {2.9310842, 2.1524508},
        {2.8482917, 2.0726328},
        {2.7439429, 2.0411828}},
       {{2.9663295, 2.2555795},
        {2.9451779, 2.1936895},
        {2.906531, 2.1392622},
        {2.8550716, 2.0988928}},
       {0.0, 0.424, 0.565}},
      {"stroke beginning on the other",
       {{4.9790294090026359, 1.3710262705542895},
        {4.9927539592925481, 1.3627742807265202},
        {5.0096007704672765, 1.3615956578079642},
        {5.0243406377542552, 1.3678562431751791}},
       {{4.9784687136085273, 1.3713684272355195},
        {4.9922807197666268, 1.3628148273709317},
        {5.0093874461170209, 1.3615050507977586},
        {5.0243406377542552, 1.3678562431751791}},
       {0.001, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool swapped : {false, true}) {
      const Hits hits = swapped ? Curves(c.second, c.first) : Curves(c.first, c.second);
      ASSERT_EQ(hits.size(), c.along_first.size());
      for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(swapped ? hits.hits[i].t_b : hits.hits[i].t_a, c.along_first[i], 0.01);
      }
    }
  }
}

// The tops of two counters of one face: both come level at one height, the second's top node
// a little right of the first's. Just past its top the second curve dips below the first by
// two ten-millionths and crosses back above it at x = 1.050107; the lens begins on the curve
// before the second's top node, so the pair holds the crossing that closes it and no other.
// Its chord hits both come to the lens's middle, but the crossing must stay where it is.
TEST(IntersectCurves, CrossingThatClosesALensFromTheNeighbourStays) {
  const Cubic first{{1.0495646349631116, 1.0829705291358844},
                    {1.0577695914265997, 1.0829705291358844},
                    {1.0637419066755331, 1.0812681402097866},
                    {1.067481580709912, 1.0778633623575908}};
  const Cubic second{{1.0497320830542032, 1.0829705291358844},
                     {1.0569323509711417, 1.0829705291358844},
                     {1.0624023219468004, 1.0799564634962358},
                     {1.0661419959811793, 1.0739283322169384}};
  for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
    const Hits hits = Curves(a, b);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits.hits[0].point.x, 1.050107, 2e-5);
  }
}

// The sides of two counters of one sign in two faces, half an inch high: both come to their
// leftmost point at one x, the second's a little higher, so that between the two nodes each
// curve's end lies within a few millionths of the other curve, on opposite sides. That is no
// shared stretch but a crossing at a hundredth of a radian, and it counts once, where it lies:
// read as a shared stretch, each of its ends would count as a crossing.
TEST(IntersectCurves, ShallowCrossingBetweenTheCurvesEndsIsOneHit) {
  const Cubic rising{{0.09109176155391828, 0.3724045545880777},
                     {0.09109176155391828, 0.4056709086849743},
                     {0.096561732529582486, 0.43156954677383347},
                     {0.10750167448091091, 0.45010046885465504}};
  const Cubic arriving{{0.10750167448091091, 0.30408573342263895},
                       {0.096561732529582486, 0.32060727841035946},
                       {0.09109176155391828, 0.34360348292029469},
                       {0.09109176155391828, 0.37307434695244474}};
  for (const auto& [a, b] : {std::pair{rising, arriving}, std::pair{arriving, rising}}) {
    const Result<Hits> found = IntersectCurves(a, b, kPathIntersectionTolerance);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->kind, HitKind::kCrossing);
    ASSERT_EQ(found->size(), 1u);
    const Hit& hit = found->hits[0];
    EXPECT_GT(hit.t_a, 0.0);
    EXPECT_LT(hit.t_a, 1.0);
    EXPECT_GT(hit.t_b, 0.0);
    EXPECT_LT(hit.t_b, 1.0);
    EXPECT_LT(host::PointDistance(a.At(hit.t_a), b.At(hit.t_b)), 1e-9);
    EXPECT_GT(hit.point.y, rising.p0.y);
    EXPECT_LT(hit.point.y, arriving.p3.y);
  }
}

// A curve of a letter and its copy moved by a hair almost along the curve's end tangent: the
// copy runs within three ten-millionths of the curve near its end and crosses it once, at
// t = 0.9815, while the subdivision's hits bound the band about it, the second so near the
// curves' ends that as far again past it lies beyond them. The crossing counts once, either way
// round; two hits would each read as a crossing of their own.
TEST(IntersectCurves, ShallowCrossingNearTheCurvesEndsIsOneHit) {
  const Cubic curve{{1.9356999330207534, 1.4963161419959758},
                    {1.9312346505916398, 1.4494306764902831},
                    {1.9200714445188558, 1.4052243804420586},
                    {1.9022103148024014, 1.3636972538513021}};
  const Point2D hair{-1.8822e-5, -4.4475e-5};
  const Cubic copy{curve.p0 + hair, curve.p1 + hair, curve.p2 + hair, curve.p3 + hair};
  for (const auto& [a, b] : {std::pair{curve, copy}, std::pair{copy, curve}}) {
    const Hits hits = Curves(a, b);
    ASSERT_EQ(hits.size(), 1u);
    const Hit& hit = hits.hits[0];
    EXPECT_NEAR(hit.t_a, 0.9815, 5e-4);
    EXPECT_LT(host::PointDistance(a.At(hit.t_a), b.At(hit.t_b)), 1e-8);
  }
}

// Two upright edges drawn as cubics with their controls at the thirds, sharing the stretch
// from y = 0.55 to 1.2, side by side or on each other: each box has no width, and side by side
// they lie apart by less than the tolerance. Either way the two ends of the stretch are where
// the curves meet.
TEST(IntersectCurves, StraightCurvesAHairApartShareTheirStretch) {
  const Cubic upper{{2.5, 2.05}, {2.5, 1.55}, {2.5, 1.05}, {2.5, 0.55}};
  for (const double apart : {0.0, 2e-9, 2e-7}) {
    const double x = 2.5 - apart;
    const Cubic lower{{x, 1.2}, {x, 0.7}, {x, 0.2}, {x, -0.3}};
    for (const auto& [a, b] : {std::pair{upper, lower}, std::pair{lower, upper}}) {
      const Hits hits = Curves(a, b);
      EXPECT_EQ(hits.kind, HitKind::kOverlap) << apart;
      ASSERT_EQ(hits.size(), 2u) << apart;
      EXPECT_NEAR(std::fmax(hits.hits[0].point.y, hits.hits[1].point.y), 1.2, 1e-9) << apart;
      EXPECT_NEAR(std::fmin(hits.hits[0].point.y, hits.hits[1].point.y), 0.55, 1e-9) << apart;
    }
  }
}

TEST(IntersectCurves, PointCurveApartIsDegenerate) {
  const Cubic point{{9, 9}, {9, 9}, {9, 9}, {9, 9}};
  const Result<Hits> found = IntersectCurves(kArch, point, kTol);
  EXPECT_TRUE(IsDegenerateApart(found));
  ASSERT_TRUE(found.ok());  // an answer of its own kind, not a failure
  EXPECT_TRUE(found->empty());
  EXPECT_TRUE(Curves(kArch, {{9, 9}, {10, 9}, {11, 9}, {12, 9}}).empty());
}

TEST(IntersectCurves, StraightPiecesStandForTheirChordOnlyWhenEvenlyRun) {
  // Straight along the x axis, but running out to x = 2.66 and back to its end at x = 2.
  const Cubic overshoot{{0, 0}, {1, 0}, {4, 0}, {2, 0}};
  const Result<Hits> beyond = IntersectLineCurve({{2.3, -1}, {2.3, 1}}, overshoot, kTol);
  ASSERT_TRUE(beyond.ok());
  ASSERT_FALSE(beyond->empty());
  for (const Hit& hit : beyond->hits) EXPECT_NEAR(overshoot.At(hit.t_b).x, 2.3, 1e-5);

  // Straight with its controls on its ends: it starts and stops slowly, so its parameter is
  // not the chord's.
  const Cubic eased{{0, 0}, {0, 0}, {4, 0}, {4, 0}};
  const Result<Hits> quarter = IntersectLineCurve({{1, -1}, {1, 1}}, eased, kTol);
  ASSERT_TRUE(quarter.ok());
  ASSERT_FALSE(quarter->empty());
  for (const Hit& hit : quarter->hits) EXPECT_NEAR(eased.At(hit.t_b).x, 1.0, 1e-5);
}

TEST(IntersectCurves, CurvesTooLargeForDoublesEndTheSearchAsAFailure) {
  // A quarter of a circle of radius 1e308 about the origin, and a quarter of one of radius 1
  // about (1e308, 0): the pieces' bands overflow, and every piece seemed to meet every other.
  constexpr double kHuge = 1e308;
  constexpr double kHandle = 0.5522847498;
  const Cubic huge{{kHuge, 0}, {kHuge, kHandle * kHuge}, {kHandle * kHuge, kHuge}, {0, kHuge}};
  const Cubic far{{kHuge + 1, 0}, {kHuge + 1, kHandle}, {kHuge + kHandle, 1}, {kHuge, 1}};
  for (const auto& [a, b] : {std::pair{huge, far}, std::pair{far, huge}, std::pair{huge, huge}}) {
    const Result<Hits> found = IntersectCurves(a, b, 1e-6);
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.code(), Code::kBadArgument);
  }
}

TEST(IntersectCurves, ALongSearchStopsWhenTheCallerAsks) {
  // Two arches a hair apart keep the subdivision busy along their whole length.
  const Point2D hair{0, 1e-9};
  const Cubic near{kArch.p0 + hair, kArch.p1 + hair, kArch.p2 + hair, kArch.p3 + hair};
  int asked = 0;
  const Progress never{nullptr,
                       [](void* data) {
                         ++*static_cast<int*>(data);
                         return false;
                       },
                       &asked};
  const Result<Hits> unasked = IntersectCurves(kArch, near, 1e-12, never);
  EXPECT_FALSE(!unasked.ok() && unasked.code() == Code::kCancelled);
  EXPECT_GT(asked, 0) << "the search was long enough to ask";
  const Progress always{nullptr, [](void*) { return true; }, nullptr};
  const Result<Hits> stopped = IntersectCurves(kArch, near, 1e-12, always);
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.code(), Code::kCancelled);
}

TEST(FatLineOf, EnclosesControlPointsBehindTheStartAndBeyondTheEnd) {
  // The curve reaches x = 2.08 while its chord ends at x = 1.
  const Cubic hook{{0, 0}, {4, 1}, {1, 1}, {1, 0}};
  const FatLine line = FatLineOf(hook);
  for (int i = 0; i <= 100; ++i) {
    const Point2D p = hook.At(i / 100.0);
    EXPECT_GE(line.ProjectionOf(p), line.smin - 1e-12);
    EXPECT_LE(line.ProjectionOf(p), line.smax + 1e-12);
  }
  // A vertical line at x = 2 meets the hook twice; both crossings survive the culling.
  const Result<Hits> hits = IntersectLineCurve({{2, -1}, {2, 2}}, hook, kTol);
  ASSERT_TRUE(hits.ok());
  EXPECT_EQ(hits->size(), 2u);
}

}  // namespace
}  // namespace kelvra
