// Parallel stripes: the cutters' layout, and the command's results, refusals and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/params/stripes.h"
#include "kelvra/effects/stripes/parallel_stripes.h"
#include "kelvra/exports.h"
#include "kelvra/regions/region_measure.h"
#include "tests/kelvra/effects/stripes/stripe_fixture.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawRectangle;

// Checks parallel stripes from the cutters up to the finished drawing. StripeGapBoxes is tested
// alone for the spans it lays over an extent grown by 0.001 on each side and for the widths it
// refuses. The command tests then draw shapes, select them, run the exported command and compare
// the area, box and loops of what lands in each layer. They also hold the command to its
// all-or-nothing rule: on success the sources are replaced, on refusal they stay and nothing is
// written.
constexpr int kUnusableValueMessage = 6;

/// The cutters' spans along the axis, in order.
std::vector<std::pair<double, double>> Spans(const RegionList& boxes, bool along_x) {
  std::vector<std::pair<double, double>> spans;
  for (const RegionRecord* box : boxes) {
    spans.emplace_back(along_x ? box->box.min.x : box->box.min.y,
                       along_x ? box->box.max.x : box->box.max.y);
  }
  return spans;
}

// By percent, a gap is a share of a stripe: three stripes and two gaps of half a stripe make 4
// widths, so over a length of 4 a stripe is 1 and a gap 0.5. By size, two gaps of 1.0 leave 2 for
// three stripes of 2/3. Across y the grown length is 1, which turns the same shares into 0.25 and
// 0.125. Inverting returns the stripes as cutters in place of the gaps.
TEST(StripeGapBoxes, LaysOutGapsOrStripesOverTheGrownExtent) {
  struct Case {
    const char* name;
    ParallelStripeOptions params;
    std::vector<std::pair<double, double>> spans;  // from the grown extent's start
  };
  // Grown by 0.001 on each side, the extent is 4 long.
  const Box2D extent{{0.001, 0.001}, {3.999, 0.999}};
  // The variants below are copies of this one with a single change each, except that the sized one
  // also names its gap. Changing a value here therefore moves the expected spans of nearly the
  // whole table.
  ParallelStripeOptions percent;
  percent.by_percent = true;
  percent.gap_percent = 0.5;
  percent.stripes = 3;
  ParallelStripeOptions inverted = percent;
  inverted.invert = 1;
  ParallelStripeOptions sized = percent;
  sized.by_percent = false;
  sized.gap_size = 1.0;
  ParallelStripeOptions across_y = percent;
  across_y.along_x = false;
  ParallelStripeOptions one = percent;
  one.stripes = 1;
  const Case cases[] = {
      {"gaps by percent", percent, {{1, 1.5}, {2.5, 3}}},
      {"stripes by percent", inverted, {{0, 1}, {1.5, 2.5}, {3, 4}}},
      {"gaps by size", sized, {{2.0 / 3, 5.0 / 3}, {7.0 / 3, 10.0 / 3}}},
      {"across y", across_y, {{0.25, 0.375}, {0.625, 0.75}}},
      {"one stripe", one, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<RegionList> boxes = StripeGapBoxes(c.params, extent);
    ASSERT_TRUE(boxes);
    const bool along_x = c.params.along_x;
    const auto spans = Spans(*boxes, along_x);
    // Stops before the loop, which indexes both lists by the same counter.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_NEAR(spans[i].first, c.spans[i].first, 1e-12);
      EXPECT_NEAR(spans[i].second, c.spans[i].second, 1e-12);
    }
    for (const RegionRecord* box : *boxes) {  // across the whole grown extent
      EXPECT_NEAR(along_x ? box->box.min.y : box->box.min.x, 0.0, 1e-12);
      EXPECT_NEAR(along_x ? box->box.max.y : box->box.max.x, along_x ? 1.0 : 4.0, 1e-12);
    }
  }
}

// The grown extent is 2.002 long. One gap of 5.0 exceeds it alone, and two gaps of 1.5 need 3.0,
// so the sum of the gaps has to be checked and not just a single one.
TEST(StripeGapBoxes, RefusesWidthsThatDoNotFit) {
  const Box2D extent{{0, 0}, {2, 1}};
  ParallelStripeOptions params;
  params.stripes = 3;
  params.gap_size = 5.0;  // one gap longer than the extent
  EXPECT_EQ(StripeGapBoxes(params, extent).code(), Code::kBadArgument);
  params.gap_size = 1.5;  // each gap fits, both together do not
  EXPECT_EQ(StripeGapBoxes(params, extent).code(), Code::kBadArgument);
  params.gap_size = -0.1;
  EXPECT_EQ(StripeGapBoxes(params, extent).code(), Code::kBadArgument);
  // From here the percent decides and the size left over from the line above is no longer what is
  // tested.
  params.by_percent = true;
  params.gap_percent = -1.0;  // the stripe's denominator vanishes
  EXPECT_EQ(StripeGapBoxes(params, extent).code(), Code::kBadArgument);
}

class ParallelStripeTest : public StripeTest {
 protected:
  int Stripe() { return Run(HF_Stripe, params_); }
  // Half a stripe per gap and three stripes, the same layout as in the cutter tests. The tests
  // below change single fields of it.
  host::StripeParams params_ = [] {
    host::StripeParams p;
    p.byPercent = 1;
    p.gapPercent = 0.5;
    p.nStripes = 3;
    return p;
  }();
};

TEST_F(ParallelStripeTest, CutsTheShapeAndReplacesIt) {
  struct Case {
    const char* name;
    std::int16_t invert;
    double angle;
    double area;
    Box2D box;
  };
  // A width of 3.998 grows to 4, from -0.001 to 3.999, so a stripe is 1 and a gap 0.5. The outer
  // stripes lose 0.001 each to the growth: 0.999 + 1 + 0.999 = 2.998. The gaps run from 0.999 to
  // 1.499 and from 2.499 to 2.999, which gives the area 1.0 and the box of the inverted case.
  const Case cases[] = {
      {"stripes", 0, 0.0, 2.998, {{0, 0}, {3.998, 1}}},
      {"gaps", 1, 0.0, 1.0, {{0.999, 0}, {2.999, 1}}},
      {"stripes turned a quarter", 0, std::numbers::pi / 2, 2.998, {{0, 0}, {1, 3.998}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool turned = c.angle != 0.0;
    // The turned case stands the rectangle upright, so the stripes divide the same length of 3.998
    // and the area stays comparable.
    const Handle source =
        turned ? DrawRectangle({0, 0}, {1, 3.998}) : DrawRectangle({0, 0}, {3.998, 1});
    Select({source});
    params_.isinvert = c.invert;
    params_.angle = c.angle;
    ASSERT_EQ(Stripe(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_EQ(params_.layoutFlag, 1);
    EXPECT_TRUE(host::GetEntityRecord(source).dead);
    EXPECT_EQ(host::GetHostState().selection_count, 0u);
    const std::vector<Handle> written = ObjectsIn(CurrentLayer());
    // All the stripes end up in one object, not in one object per stripe.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NEAR(AbsoluteArea(written[0]), c.area, 1e-9);
    const Box2D box = BoxOf(written[0]);
    EXPECT_NEAR(box.min.x, c.box.min.x, 1e-9);
    EXPECT_NEAR(box.min.y, c.box.min.y, 1e-9);
    EXPECT_NEAR(box.max.x, c.box.max.x, 1e-9);
    EXPECT_NEAR(box.max.y, c.box.max.y, 1e-9);

    // A single undo step has to bring the source back and take the result away together.
    ASSERT_TRUE(host::Undo());
    EXPECT_FALSE(host::GetEntityRecord(source).dead);
    EXPECT_TRUE(host::GetEntityRecord(written[0]).dead);
    EXPECT_TRUE(MessagesShown().empty());
    // After the undo it is the source that lives, so it is deleted here and not the result. Left
    // in place, it would join the next round's objects in the layer.
    RunCommand([&] { return host::DeleteEntity(source); });
  }
}

TEST_F(ParallelStripeTest, EachColourGetsItsOwnResult) {
  const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
  const Handle red_layer = host::GetLayerForColor(host::lists::kDrawingLayers, red);
  const Handle black_layer = CurrentLayer();
  const Handle a = DrawRectangle({0, 0}, {3.998, 1});
  // Same x range as the first shape, so both are cut alike and must keep the same area, each in
  // the layer it came from.
  const Handle b = DrawRectangle({0, 2}, {3.998, 3}, red_layer);
  Select({a, b});
  ASSERT_EQ(Stripe(), 1);
  for (Handle layer : {black_layer, red_layer}) {
    const std::vector<Handle> written = ObjectsIn(layer);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NEAR(AbsoluteArea(written[0]), 2.998, 1e-9);
  }
}

// As one shape the pair spans 0 to 3.998 and keeps 2.998. The kept part of the overlap runs from
// 1.499 to 2, so if it turned into a hole, 0.501 would be missing and 2.497 would remain.
TEST_F(ParallelStripeTest, OverlappingShapesOfOneColourAreStripedAsOne) {
  // Their common part runs from 1 to 2, half in the first gap (0.999 to 1.499) and half in the
  // middle stripe; striped apart and written as one compound, it would turn into a hole.
  const Handle a = DrawRectangle({0, 0}, {2, 1});
  const Handle b = DrawRectangle({1, 0}, {3.998, 1});
  Select({a, b});
  ASSERT_EQ(Stripe(), 1);
  const std::vector<Handle> written = ObjectsIn(CurrentLayer());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(written[0]), 2.998, 1e-9);
}

/// An axis-aligned piece of a picture: filled, or a hole in a filled one.
struct Piece {
  Box2D box;
  bool hole = false;
};

/// What stays of the pieces where a gap from `from` to `to` along x is cut away.
double AreaBesideGap(const std::vector<Piece>& pieces, double from, double to) {
  double area = 0.0;
  for (const Piece& piece : pieces) {
    // The overlap of two intervals; the outer maximum turns the negative length of a piece that
    // misses the gap into no cut.
    const double cut =
        std::max(0.0, std::min(piece.box.max.x, to) - std::max(piece.box.min.x, from));
    const double kept =
        (piece.box.max.x - piece.box.min.x - cut) * (piece.box.max.y - piece.box.min.y);
    area += piece.hole ? -kept : kept;
  }
  return area;
}

TEST_F(ParallelStripeTest, LoopsThatMeetThemselvesAreStripedAsTheirPictureShows) {
  struct Case {
    const char* name;
    const char* path;
    std::vector<Piece> picture;  // what the even-odd fill shows
  };
  // Read as drawn, the figure eight's lobe that runs clockwise was lost, and the loop that runs
  // back along its own edge kept its inner square filled.
  const Case cases[] = {
      {"figure eight",
       "M 0 0 L 2 0 L 2 1 L 1 1 L 1 -1 L 0 -1 Z",
       {{{{1, 0}, {2, 1}}}, {{{0, -1}, {1, 0}}}}},
      {"square round a square, by one loop",
       "M 0 0 L 2 0 L 2 2 L 0 2 L 0 0.5 L 1.5 0.5 L 1.5 1.5 L 0.5 1.5 L 0.5 0.5 L 0 0.5 Z",
       {{{{0, 0}, {2, 2}}}, {{{0.5, 0.5}, {1.5, 1.5}}, true}}},
  };
  params_.nStripes = 2;
  params_.gapPercent = 1.0;  // stripe, gap and stripe of one width over the grown extent
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle source = sarvello::test::DrawPath(c.path);
    Select({source});
    ASSERT_EQ(Stripe(), 1);
    // The pictures are 2 wide and grow to 2.002, starting at -0.001, so the gap runs from about
    // 0.6663 to 1.3337. Each lobe of the figure eight keeps 0.6663, about 1.3327 in all. The
    // square keeps 2.6653 less 0.3327 of its hole, about 2.3327.
    const double third = (2.0 + 0.002) / 3;  // both pictures run from x 0 to 2
    const double want = AreaBesideGap(c.picture, third - 0.001, 2 * third - 0.001);
    const Handle written = sarvello::test::OnlyObject(CurrentLayer());
    EXPECT_NEAR(AbsoluteArea(written), want, 1e-9);
    std::vector<std::vector<Point2D>> loops;
    for (const Handle loop : sarvello::test::MembersOf(written))
      loops.push_back(sarvello::test::NodePoints(loop));
    // The area alone could come out right with loops that touch or overlap, so the written loops
    // are also checked against each other.
    EXPECT_FALSE(sarvello::test::LoopsMeet(loops, 1e-9));
    RunCommand([&] { return host::DeleteEntity(written); });
  }
}

TEST_F(ParallelStripeTest, FewerThanTwoStripesRewriteTheShapesWhole) {
  const Handle source = DrawRectangle({0, 0}, {2, 1});
  Select({source});
  // One stripe has no gap to cut. The command still succeeds and replaces the source with an
  // object of the full area.
  params_.nStripes = 1;
  ASSERT_EQ(Stripe(), 1);
  EXPECT_TRUE(host::GetEntityRecord(source).dead);
  const std::vector<Handle> written = ObjectsIn(CurrentLayer());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NEAR(AbsoluteArea(written[0]), 2.0, 1e-9);
}

TEST_F(ParallelStripeTest, RefusalsKeepTheSources) {
  const Handle source = DrawRectangle({0, 0}, {2, 1});
  // Switches the command to the absolute size; with the percent still on, the 5.0 would not be
  // what decides.
  params_.byPercent = 0;
  params_.gapSize = 5.0;
  Select({source});
  EXPECT_EQ(Stripe(), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(source).dead);
  // Comparing the whole layer proves both that the source is still there and that no partial
  // result was left beside it.
  EXPECT_EQ(ObjectsIn(CurrentLayer()), std::vector<Handle>{source});
  EXPECT_EQ(MessagesShown(), std::vector<int>{kUnusableValueMessage});

  // Three points and no closing command make an open path. The gap is set to a size that fits, so
  // the open path is what gets refused, and the closed source selected with it stays uncut too.
  const Handle open = sarvello::test::DrawPath("M 0 2 L 1 2 L 1 3");
  params_.gapSize = 0.1;
  Select({source, open});
  EXPECT_EQ(Stripe(), 0);
  EXPECT_FALSE(host::GetEntityRecord(source).dead);
  EXPECT_FALSE(host::GetEntityRecord(open).dead);
  EXPECT_EQ(MessagesShown(), std::vector<int>{kUnusableValueMessage});

  host::ClearSelection();
  // An empty selection ends the command without any message, unlike the two refusals above.
  EXPECT_EQ(Stripe(), 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(MessagesShown().empty());
}

}  // namespace
}  // namespace kelvra
