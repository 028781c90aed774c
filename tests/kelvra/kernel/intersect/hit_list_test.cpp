// The ordered hit list: merging within the tolerance, spans, thinning and reported ends.
#include "kelvra/kernel/intersect/hit_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvra {
namespace {

std::unique_ptr<HitNode> Crossing(double a, double b = 0.5) {
  return FillHitNode({{{a, b, {a, b}}}, HitKind::kCrossing});
}

std::unique_ptr<HitNode> Span(double a0, double a1, double b0, double b1) {
  return FillHitNode({{{a0, b0, {a0, b0}}, {a1, b1, {a1, b1}}}, HitKind::kOverlap});
}

std::vector<double> Collected(HitList& list) {
  Result<std::vector<Hit>> hits = CollectHits(list);
  EXPECT_TRUE(hits.ok());
  std::vector<double> a;
  if (hits.ok()) {
    for (const Hit& hit : *hits) a.push_back(hit.t_a);
  }
  return a;
}

TEST(HitList, CloseCrossingsMergeWithoutLosingTheNodeTheyMergeInto) {
  // The second hit passes the only node, so the walk wraps: it merges into that node, which
  // must not then be merged into itself and freed.
  HitList list;
  for (double a : {0.2, 0.2005, 0.7}) InsertHitMerging(Crossing(a), list, kHitMergeTolerance);
  EXPECT_EQ(Collected(list), (std::vector<double>{0.2, 0.7}));
}

TEST(HitList, KeepsOrderAndBridgesTheGapANewHitCloses) {
  HitList list;
  for (double a : {0.5, 0.1, 0.9, 0.3}) InsertHitMerging(Crossing(a, a), list, kHitMergeTolerance);
  EXPECT_EQ(Collected(list), (std::vector<double>{0.1, 0.3, 0.5, 0.9}));

  // A span from 0.3 to 0.5 touches both neighbours: one node from 0.3 to 0.5 remains, and
  // as a span both its ends are reported.
  InsertHitMerging(Span(0.3005, 0.4995, 0.3005, 0.4995), list, kHitMergeTolerance);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(Collected(list), (std::vector<double>{0.1, 0.3, 0.5, 0.9}));
}

// Close on the first curve but far apart on the second: a long segment crossing one curve
// twice in a short stretch of its own. Both crossings stay.
TEST(HitList, HitsApartOnTheSecondCurveStayApart) {
  HitList list;
  InsertHitMerging(Crossing(0.4839, 0.00025), list, kHitMergeTolerance);
  InsertHitMerging(Crossing(0.4844, 0.1083), list, kHitMergeTolerance);
  EXPECT_EQ(Collected(list), (std::vector<double>{0.4839, 0.4844}));
}

TEST(HitList, HitBelowTheFirstNodeExtendsItOrGoesFirst) {
  HitList list;
  InsertHitMerging(Crossing(0.5), list, kHitMergeTolerance);
  InsertHitMerging(Crossing(0.4995), list, kHitMergeTolerance);
  InsertHitMerging(Crossing(0.1), list, kHitMergeTolerance);
  EXPECT_EQ(Collected(list), (std::vector<double>{0.1, 0.4995}));
}

// Stretches that overlap on the first curve are one, however far apart their ends lie: near a
// tangent contact the chords of neighbouring pieces report such stretches, and the list must
// neither hold them twice nor lose its order.
TEST(HitList, StretchesThatOverlapMergeInOrder) {
  struct Stretch {
    double a0, a1, b0, b1;  // a crossing where a0 and a1 agree
  };
  struct Case {
    const char* name;
    std::vector<Stretch> filed;
    std::vector<double> reported;
  };
  const Case cases[] = {
      {"reaches into the node above",
       {{0.5, 0.501, 0.5, 0.5005}, {0.4985, 0.5002, 0.4992, 0.5001}},
       {0.4985, 0.501}},
      {"covers the crossings it is filed among",
       {{0.3, 0.3, 0.3, 0.3}, {0.4, 0.4, 0.4, 0.4}, {0.8, 0.8, 0.8, 0.8}, {0.2, 0.6, 0.2, 0.6}},
       {0.2, 0.6, 0.8}},
      {"starts inside the node below",
       {{0.2, 0.4, 0.2, 0.4}, {0.45, 0.45, 0.45, 0.45}, {0.3, 0.5, 0.3, 0.5}},
       {0.2, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitList list;
    for (const Stretch& s : c.filed) {
      InsertHitMerging(s.a0 == s.a1 ? Crossing(s.a0, s.b0) : Span(s.a0, s.a1, s.b0, s.b1), list,
                       kHitMergeTolerance);
    }
    EXPECT_EQ(Collected(list), c.reported);
  }
}

TEST(HitList, SpanEndsReportedByWhereTheyLie) {
  struct Case {
    double a0, a1, b0, b1;
    SpanEnds ends;
  };
  const Case cases[] = {
      {0.3, 0.6, 0.0, 1.0, {true, true}},          // both at ends of B
      {0.3, 0.6, 0.4, 0.5, {true, true}},          // neither at an end
      {0.985, 0.99995, 0.4, 0.41, {false, true}},  // short, high end at A's end
      {0.9, 0.99995, 0.4, 0.41, {true, true}},     // long in A
  };
  for (const Case& c : cases) {
    const SpanEnds ends = ChooseSpanEnds(*Span(c.a0, c.a1, c.b0, c.b1));
    EXPECT_EQ(ends.low, c.ends.low) << c.a0;
    EXPECT_EQ(ends.high, c.ends.high) << c.a0;
  }
}

TEST(HitList, ThinsToTenNodesByCoarserMerging) {
  HitList twelve;
  for (int i = 0; i < 12; ++i)
    InsertHitMerging(Crossing(0.05 * i + 0.1), twelve, kHitMergeTolerance);
  ASSERT_EQ(twelve.size(), 12u);
  // 0.01 leaves them apart; 0.1 joins them all into one crossing node: its lowest hit.
  const std::vector<double> thinned = Collected(twelve);
  ASSERT_EQ(thinned.size(), 1u);
  EXPECT_DOUBLE_EQ(thinned[0], 0.1);

  // Hits farther apart than 1 in parameter cannot be thinned: undecided.
  HitList wide;
  for (int i = 0; i < 11; ++i) InsertHitMerging(Crossing(1.5 * i), wide, kHitMergeTolerance);
  EXPECT_EQ(CollectHits(wide).code(), Code::kUndecided);
}

TEST(HitList, BufferedOverlapEndsBecomeOneSpan) {
  HitList list;
  MoveHitsToList({{{0.2, 0.1, {}}, HitKind::kCrossing},
                  {{0.4, 0.0, {}}, HitKind::kOverlap},
                  {{0.6, 1.0, {}}, HitKind::kOverlap}},
                 list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list.back()->span);
  EXPECT_DOUBLE_EQ(list.back()->a_high, 0.6);
}

}  // namespace
}  // namespace kelvra
