// The outline and inline commands on the document: the bands, contours and rings they write,
// their areas and boxes, how they refuse, and what they keep; and, on real letters, that every
// written point lies at the distance from the letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/merge.h"
#include "host/params/outline.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/conversion.h"
#include "standin/session.h"
#include "tests/support/inputs.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra {
namespace {

using host::Handle;
using host::OutlineSide;
using host::StatusWord;
using sarvello::test::BoxOf;
using sarvello::test::DrawPath;
using sarvello::test::DrawRectangle;
using sarvello::test::DrawWord;
using sarvello::test::ExpectBox;
using sarvello::test::SignedArea;

constexpr std::int16_t kBevel = 0;
constexpr std::int16_t kRound = 1;
constexpr std::int16_t kMitre = 2;
/// Round corners are refitted cubics: their areas hold to this.
constexpr double kRoundArea = 0.01;
constexpr double kExact = 1e-9;

/// The areas of each object a command wrote into the layer (counter-clockwise positive), in
/// stacking order, each object's paths sorted by area.
std::vector<std::vector<double>> WrittenAreas(Handle layer) {
  std::vector<std::vector<double>> written;
  for (const Handle object : host::Members(layer)) {
    std::vector<double> areas;
    if (host::GetEntityRecord(object).IsContainer(host::SubKind::kCompound)) {
      for (const Handle path : host::Members(object)) areas.push_back(SignedArea(path));
    } else {
      areas.push_back(SignedArea(object));
    }
    std::sort(areas.begin(), areas.end());
    written.push_back(areas);
  }
  return written;
}

/// Each written object's covered area: outlines less holes.
std::vector<double> CoveredAreas(Handle layer) {
  std::vector<double> covered;
  for (const std::vector<double>& areas : WrittenAreas(layer)) {
    double sum = 0.0;
    for (const double a : areas) sum += a;
    covered.push_back(std::abs(sum));
  }
  return covered;
}

class OutlineCommandTest : public sarvello::test::KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    params_.distance = 0.5;
  }

  int Outline() { return Run(HF_DrawOutline); }
  int Inline() {
    params_.side = OutlineSide::kInward;
    return Run(HF_DrawInline);
  }

  int Run(int (*command)(host::FuncStatus*, host::OutlineParams*)) {
    return RunStep([&] {
      if (std::exchange(cancel_dialog_, false)) {
        host::QueueInput(sarvello::test::Cancel());
      }
      return command(&status_, &params_);
    });
  }

  static void SelectOnly(Handle object) { Select({object}); }

  /// Runs the selection out (or in) by `distance` as welded contours with mitred corners,
  /// expects one object whose paths' areas, sorted, are `areas`, and undoes the run.
  void ExpectWeldedMitreContour(bool inward, double distance, const std::vector<double>& areas) {
    params_ = {};
    params_.distance = distance;
    params_.corner = kMitre;
    params_.contour_only = true;
    params_.weld = true;
    ASSERT_EQ(inward ? Inline() : Outline(), 1);
    const std::vector<std::vector<double>> written = WrittenAreas(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written[0].size(), areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
      EXPECT_NEAR(written[0][i], areas[i], 1e-6);
    }
    ASSERT_TRUE(host::Undo());
  }

  /// Runs the selection out (or in) by `distance` as one welded band, keeping the selection,
  /// and gives the last object of the layer: the band when the run wrote one.
  Handle WeldedBand(bool inward, double distance, std::int16_t corner) {
    params_ = {};
    params_.distance = distance;
    params_.corner = corner;
    params_.weld = true;
    params_.keep_objects = true;
    params_.side = inward ? OutlineSide::kInward : OutlineSide::kOutward;
    EXPECT_EQ(Run(inward ? HF_DrawInline : HF_DrawOutline), 1);
    return host::GetEntityRecord(CurrentLayer()).last;
  }

  /// The objects written beside the source square, which is kept.
  std::vector<std::vector<double>> Written() {
    std::vector<std::vector<double>> all = WrittenAreas(CurrentLayer());
    if (params_.keep_objects && !all.empty()) all.erase(all.begin());
    return all;
  }

  host::OutlineParams params_;
  bool cancel_dialog_ = false;
};

TEST_F(OutlineCommandTest, BandRoundASquareByCornerMode) {
  struct Case {
    std::int16_t corner;
    double outer;
    double tolerance;
  };
  const Case cases[] = {{kMitre, 9.0, kExact}, {kBevel, 8.5, kExact}, {kRound, 8.7854, kRoundArea}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    const Handle p = DrawRectangle({0, 0}, {2, 2});
    SelectOnly(p);
    params_.corner = c.corner;
    ASSERT_EQ(Outline(), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_TRUE(host::GetEntityRecord(p).dead);
    const std::vector<std::vector<double>> written = WrittenAreas(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written[0].size(), 2u);
    EXPECT_NEAR(written[0][0], -4.0, kExact);  // the source square, now the band's hole
    EXPECT_NEAR(written[0][1], c.outer, c.tolerance);
    ExpectBox(BoxOf(*host::Members(CurrentLayer()).begin()), {{-0.5, -0.5}, {2.5, 2.5}}, 1e-6);

    ASSERT_TRUE(host::Undo());  // one step: the square comes back, the band goes
    EXPECT_FALSE(host::GetEntityRecord(p).dead);
    ASSERT_EQ(WrittenAreas(CurrentLayer()).size(), 1u);
    host::DeleteEntity(p);
  }
}

TEST_F(OutlineCommandTest, InlineContoursShrinkPassByPassUntilNothingIsLeft) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  SelectOnly(p);
  params_.distance = 0.25;
  params_.repeat_count = 3;
  params_.contour_only = true;
  params_.corner = kMitre;
  ASSERT_EQ(Inline(), 1);
  const std::vector<std::vector<double>> written = WrittenAreas(CurrentLayer());
  ASSERT_EQ(written.size(), 3u);
  const double expected[] = {2.25, 1.0, 0.25};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(written[i].size(), 1u);
    EXPECT_NEAR(std::abs(written[i][0]), expected[i], kExact);
  }

  // An inset wider than the shape erodes it to nothing, and that is no failure.
  ASSERT_TRUE(host::Undo());
  SelectOnly(p);
  params_.distance = 1.2;
  params_.repeat_count = 1;
  ASSERT_EQ(Inline(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(WrittenAreas(CurrentLayer()).empty());
}

TEST_F(OutlineCommandTest, TwoDistancesWriteSeparateRings) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  SelectOnly(p);
  params_.second_distance = -0.25;  // its sign is not used
  params_.repeat_count = 2;
  params_.corner = kMitre;
  ASSERT_EQ(Outline(), 1);
  EXPECT_EQ(params_.second_distance, 0.25);
  EXPECT_EQ(CoveredAreas(CurrentLayer()), (std::vector<double>{12.25 - 9.0, 25.0 - 20.25}));
}

TEST_F(OutlineCommandTest, PercentOfTheSelectionsSize) {
  // A unit square: 10 percent of its diagonal over the square root of two is 0.1.
  const Handle square = DrawRectangle({0, 0}, {1, 1});
  SelectOnly(square);
  params_.distance = 10.0;
  params_.percent = true;
  params_.contour_only = true;
  params_.corner = kMitre;
  ASSERT_EQ(Outline(), 1);
  ASSERT_EQ(CoveredAreas(CurrentLayer()).size(), 1u);
  EXPECT_NEAR(CoveredAreas(CurrentLayer())[0], 1.44, kExact);

  // A straight line's box has no area; it counts as covering it rather than dividing by 0.
  ASSERT_TRUE(host::Undo());
  host::DeleteEntity(square);
  const Handle line = DrawPath("M 0 0 L 4 0");
  SelectOnly(line);
  params_.distance = 100.0 * 0.5 / (4.0 * 0.707106781);  // 0.5 inch
  ASSERT_EQ(Outline(), 1);
  ASSERT_EQ(CoveredAreas(CurrentLayer()).size(), 1u);
  EXPECT_NEAR(CoveredAreas(CurrentLayer())[0], 5.0, 1e-6);
}

TEST_F(OutlineCommandTest, OpenPathBecomesABandWithItsEnds) {
  struct Case {
    std::int16_t corner;
    double area;
    double tolerance;
    host::Box2D box;
  };
  // Bevel: butt ends through the end points, which the band may touch.
  const Case cases[] = {
      {kRound, 4.7854, kRoundArea, {{-0.5, -0.5}, {4.5, 0.5}}},
      {kMitre, 5.0, kExact, {{-0.5, -0.5}, {4.5, 0.5}}},
      {kBevel, 4.0, kExact, {{0, -0.5}, {4, 0.5}}},
  };
  params_.contour_only = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    const Handle line = DrawPath("M 0 0 L 4 0");
    SelectOnly(line);
    params_.corner = c.corner;
    ASSERT_EQ(Outline(), 1);
    const std::vector<std::vector<double>> written = WrittenAreas(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written[0].size(), 1u);
    EXPECT_NEAR(std::abs(written[0][0]), c.area, c.tolerance);
    ExpectBox(BoxOf(*host::Members(CurrentLayer()).begin()), c.box, 1e-6);
    ASSERT_TRUE(host::Undo());
    host::DeleteEntity(line);
  }

  // Inward, an open path has no inside: nothing is written, and the command still succeeds.
  const Handle line = DrawPath("M 0 0 L 4 0");
  SelectOnly(line);
  ASSERT_EQ(Inline(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(WrittenAreas(CurrentLayer()).empty());
}

TEST_F(OutlineCommandTest, OutwardWithoutHolesIgnoresTheHoles) {
  // A frame: a 4 x 4 square with a 2 x 2 hole.
  const Handle frame = DrawPath("M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 1 3 L 3 3 L 3 1 Z");
  SelectOnly(frame);
  params_.corner = kMitre;
  params_.contour_only = true;
  ASSERT_EQ(Outline(), 1);
  EXPECT_EQ(WrittenAreas(CurrentLayer()), (std::vector<std::vector<double>>{{-1.0, 25.0}}));

  ASSERT_TRUE(host::Undo());
  SelectOnly(frame);
  params_.side = OutlineSide::kOutwardWithoutHoles;
  ASSERT_EQ(Outline(), 1);
  EXPECT_EQ(WrittenAreas(CurrentLayer()), (std::vector<std::vector<double>>{{25.0}}));
}

TEST_F(OutlineCommandTest, AnIslandInACounterKeepsItsOffset) {
  // A 4 x 4 frame round a 2 x 3 counter that holds a 0.4 x 0.4 island, as in a dotted zero.
  const char* const kDottedFrame =
      "M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 0.5 L 1 3.5 L 3 3.5 L 3 0.5 Z "
      "M 1.8 1.8 L 2.2 1.8 L 2.2 2.2 L 1.8 2.2 Z";
  struct Case {
    const char* name;
    bool inward;
    double distance;
    std::vector<double> areas;
  };
  const Case cases[] = {
      {"the island grows apart", false, 0.3, {-1.4 * 2.4, 1.0, 4.6 * 4.6}},
      {"the island fills the middle of the counter", false, 0.5, {-0.3, -0.3, 25.0}},
      {"the island shrinks", true, 0.1, {-2.2 * 3.2, 0.2 * 0.2, 3.8 * 3.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle frame = DrawPath(kDottedFrame);
    SelectOnly(frame);
    ExpectWeldedMitreContour(c.inward, c.distance, c.areas);
    host::DeleteEntity(frame);
  }
}

TEST_F(OutlineCommandTest, ANeighbourReachingIntoACounterLeavesTheRestOfItOpen) {
  // A 4 x 4 frame round a 2 x 2 counter, and a bar that runs through the frame's wall into the
  // counter, as a letter's tail runs into the next letter's bowl. Grown by 0.2 with mitres the
  // counter is 1.6 x 1.6, less the part of the grown bar that lies in it.
  const char* const kFrame = "M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 1 3 L 3 3 L 3 1 Z";
  struct Case {
    const char* name;
    const char* bar;
    bool bar_first;
    std::vector<double> areas;
  };
  const Case cases[] = {
      {"a long bar from the left, drawn first",
       "M -6 1.5 L 1.5 1.5 L 1.5 1.8 L -6 1.8 Z",
       true,
       {-(2.56 - 0.5 * 0.7), 4.4 * 4.4 + 6.0 * 0.7}},
      {"a bar from below, drawn after",
       "M 2.3 -1 L 2.5 -1 L 2.5 1.6 L 2.3 1.6 Z",
       false,
       {-(2.56 - 0.6 * 0.6), 4.4 * 4.4 + 0.6 * 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle first = DrawPath(c.bar_first ? c.bar : kFrame);
    const Handle second = DrawPath(c.bar_first ? kFrame : c.bar);
    host::ClearSelection();
    host::AddToSelection(first);
    host::AddToSelection(second);
    ExpectWeldedMitreContour(false, 0.2, c.areas);
    host::DeleteEntity(first);
    host::DeleteEntity(second);
  }
}

// Two copies of a framed counter stacked exactly: welded, they cover the frame alone, so the
// counter keeps its offset. The nesting had given both counters to the first copy, and the
// second copy's offset, with no counter of its own, filled the counter in.
TEST_F(OutlineCommandTest, StackedCopiesOfAShapeKeepTheirCounter) {
  const char* const kFrame = "M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 1 3 L 3 3 L 3 1 Z";
  constexpr double kDistance = 0.2;
  const auto square = [](double side) { return side * side; };
  struct Case {
    const char* name;
    bool inward;
    std::vector<double> areas;
  };
  // By 0.2 with mitres the 4 x 4 frame and its 2 x 2 counter move apart or together.
  const Case cases[] = {
      {"inline", true, {-square(2 + 2 * kDistance), square(4 - 2 * kDistance)}},
      {"outline", false, {-square(2 - 2 * kDistance), square(4 + 2 * kDistance)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle first = DrawPath(kFrame);
    const Handle second = DrawPath(kFrame);
    Select({first, second});
    ExpectWeldedMitreContour(c.inward, kDistance, c.areas);

    // The band between the copies and their inline: the frame's ring less the inline's.
    Select({first, second});
    const Handle band = WeldedBand(c.inward, kDistance, kMitre);
    ASSERT_NE(band, second);
    const double ring = square(4) - square(2);
    const double offset_ring = std::abs(c.areas[0] + c.areas[1]);
    EXPECT_NEAR(sarvello::test::AbsoluteArea(band), std::abs(ring - offset_ring), kExact);
    ASSERT_TRUE(host::Undo());
    host::DeleteEntity(first);
    host::DeleteEntity(second);
  }
}

TEST_F(OutlineCommandTest, ACounterWhoseShrunkCornersKnotKeepsWhatIsLeftOfIt) {
  // An upright oval counter of sixteen cubics in a 4 x 4 frame. Grown by 0.394 the frame's
  // outline shrinks the counter to a slot, and at its lower and upper left corners the offset
  // curve crosses itself three times within a ten-thousandth of an inch.
  const std::string counter =
      "M 1.6875 1.05859375 "
      "C 1.6875 1.22265625 1.6748046875 1.3580729166666667 1.6494140625 1.46484375 "
      "C 1.6240234375 1.5716145833333333 1.5869140625 1.6569010416666667 1.5380859375 1.720703125 "
      "C 1.4892578125 1.7845052083333333 1.4296875 1.8291015625 1.359375 1.8544921875 "
      "C 1.2890625 1.8798828125 1.2096354166666667 1.892578125 1.12109375 1.892578125 "
      "C 1.03125 1.892578125 0.9501953125 1.8792317708333333 0.8779296875 1.8525390625 "
      "C 0.8056640625 1.8258463541666667 0.744140625 1.7802734375 0.693359375 1.7158203125 "
      "C 0.642578125 1.6513671875 0.6038411458333334 1.5657552083333333 0.5771484375 1.458984375 "
      "C 0.5504557291666666 1.3522135416666667 0.537109375 1.21875 0.537109375 1.05859375 "
      "C 0.537109375 0.89453125 0.5514322916666666 0.7587890625 0.580078125 0.6513671875 "
      "C 0.6087239583333334 0.5439453125 0.6481119791666666 0.4583333333333333 0.6982421875 "
      "0.39453125 "
      "C 0.7483723958333334 0.3307291666666667 0.8076171875 0.2858072916666667 0.8759765625 "
      "0.259765625 "
      "C 0.9443359375 0.23372395833333334 1.0188802083333333 0.220703125 1.099609375 0.220703125 "
      "C 1.189453125 0.220703125 1.2708333333333333 0.2333984375 1.34375 0.2587890625 "
      "C 1.4166666666666667 0.2841796875 1.478515625 0.3287760416666667 1.529296875 0.392578125 "
      "C 1.580078125 0.4563802083333333 1.619140625 0.5423177083333334 1.646484375 0.650390625 "
      "C 1.673828125 0.7584635416666666 1.6875 0.89453125 1.6875 1.05859375 Z";
  const Handle framed = DrawPath("M -1 -1 L 3 -1 L 3 3 L -1 3 Z " + counter);
  SelectOnly(framed);
  params_.distance = 0.394;
  params_.contour_only = true;
  params_.weld = true;
  ASSERT_EQ(Outline(), 1);
  const std::vector<std::vector<double>> written = WrittenAreas(CurrentLayer());
  ASSERT_EQ(written.size(), 1u);
  ASSERT_EQ(written[0].size(), 2u);
  // The counter less a band of 0.394 round it, as an independent buffer of its flattened
  // outline measures it.
  EXPECT_NEAR(written[0][0], -0.2802, 0.002);
}

TEST_F(OutlineCommandTest, RefusalsLeaveTheDrawingAsItWas) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  struct Case {
    const char* name;
    bool select;
    double distance;
    std::uint16_t passes;
    std::int16_t corner;
    bool cancel;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"nothing selected", false, 0.5, 1, kRound, false, {36}},
      {"no distance", true, 1e-9, 1, kRound, false, {24}},
      {"cancelled", true, 0.5, 1, kRound, true, {}},
      {"no pass", true, 0.5, 0, kRound, false, {}},
      {"unknown corner", true, 0.5, 1, 7, false, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ClearSelection();
    if (c.select) host::AddToSelection(p);
    params_.distance = c.distance;
    params_.repeat_count = c.passes;
    params_.corner = c.corner;
    cancel_dialog_ = c.cancel;
    EXPECT_EQ(Outline(), 0);
    EXPECT_EQ(status_.status, StatusWord::kNothingDone);
    EXPECT_FALSE(host::GetEntityRecord(p).dead);
    EXPECT_EQ(WrittenAreas(CurrentLayer()).size(), 1u);
    EXPECT_EQ(MessagesShown(), c.messages);
  }
}

TEST_F(OutlineCommandTest, KeptObjectsStayBesideTheOutline) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  SelectOnly(p);
  params_.keep_objects = true;
  params_.corner = kMitre;
  ASSERT_EQ(Outline(), 1);
  EXPECT_FALSE(host::GetEntityRecord(p).dead);
  EXPECT_EQ(WrittenAreas(CurrentLayer()), (std::vector<std::vector<double>>{{4.0}, {-4.0, 9.0}}));
}

TEST_F(OutlineCommandTest, ColourPutsThePathsIntoThatLayer) {
  const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
  const Handle red_layer = host::GetLayerForColor(host::lists::kDrawingLayers, red);
  SelectOnly(DrawRectangle({0, 0}, {2, 2}));
  params_.colour = 1;  // Red, made after Black
  ASSERT_EQ(Outline(), 1);
  EXPECT_TRUE(WrittenAreas(CurrentLayer()).empty());
  EXPECT_EQ(WrittenAreas(red_layer).size(), 1u);
}

// A notch between a serif and a diagonal leg: a loop of the raw offset there lies well within
// the distance of the letter, and must not come out as a hole of the outline.
TEST_F(OutlineCommandTest, GrownOutlineHasNoHoleNearerThanTheDistance) {
  const Handle k = DrawPath(
      "M 1.14453125 0 L 0.13671875 0 L 0.13671875 0.20703125 L 0.4609375 0.20703125 "
      "L 0.4609375 2.83203125 L 0.115234375 2.83203125 L 0.115234375 3.0390625 "
      "L 0.8203125 3.0390625 L 0.8203125 1.060546875 L 1.6953125 1.8671875 "
      "L 1.396484375 1.8671875 L 1.396484375 2.076171875 L 2.3359375 2.076171875 "
      "L 2.3359375 1.8671875 L 1.98046875 1.8671875 L 1.36328125 1.296875 "
      "L 2.15234375 0.20703125 L 2.451171875 0.20703125 L 2.451171875 0 "
      "L 1.427734375 0 L 1.427734375 0.20703125 L 1.724609375 0.20703125 "
      "L 1.103515625 1.060546875 L 0.8203125 0.796875 L 0.8203125 0.20703125 "
      "L 1.14453125 0.20703125 Z");
  SelectOnly(k);
  params_.distance = 0.4678;
  params_.contour_only = true;
  params_.weld = true;
  ASSERT_EQ(Outline(), 1);
  const std::vector<std::vector<double>> written = WrittenAreas(CurrentLayer());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].size(), 1u);
}

/// Every contour of an object's paths as a polyline, `per_element` segments to an element.
std::vector<std::vector<Point2D>> SampleObject(Handle object, int per_element) {
  Result<RegionList> read = ReadEntityRegions(object, ConversionMode::kFlat);
  EXPECT_TRUE(read.ok());
  RegionList regions = read ? std::move(*read) : RegionList{};
  std::vector<std::vector<Point2D>> polylines;
  for (const RegionRecord* region : regions) {
    for (const ContourRecord* contour : region->contours) {
      const Result<std::vector<ElementRef>> elements = ListElements(*contour->path);
      EXPECT_TRUE(elements.ok());
      if (!elements) continue;
      std::vector<Point2D>& points = polylines.emplace_back();
      for (const ElementRef& element : *elements) {
        for (int k = 0; k <= per_element; ++k) {
          const double t = k / static_cast<double>(per_element);
          if (const Result<Point2D> p = EvalSegment(SegmentOf(element), t, EvalOrder::kPoint)) {
            points.push_back(*p);
          }
        }
      }
    }
  }
  return polylines;
}

double DistanceToPolylines(Point2D p, const std::vector<std::vector<Point2D>>& polylines) {
  double best = 1e300;
  for (const std::vector<Point2D>& line : polylines) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      best = std::min(best, NearestPointOnSegment(p, {line[i], line[i + 1]}).distance_squared);
    }
  }
  return std::sqrt(best);
}

TEST_F(OutlineCommandTest, LetterOutlinesAndInlinesLieAtTheirDistance) {
  struct Case {
    const char* word;
    const char* font;
    OutlineSide side;
    double distance;
  };
  const Case cases[] = {
      {"Rag", "DejaVu Sans", OutlineSide::kOutward, 0.04},
      {"Sb", "DejaVu Serif", OutlineSide::kInward, 0.015},
      {"e&", "DejaVu Sans", OutlineSide::kOutward, 0.1},
  };
  // Refitted curves stray by their tolerance, 0.001 at most.
  constexpr double kSlack = 0.002;
  constexpr int kSourceSegments = 64;
  constexpr int kResultSamples = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const Handle text = DrawWord(c.word, {.font = c.font});
    ASSERT_NE(text, 0u);
    const std::vector<std::vector<Point2D>> source = SampleObject(text, kSourceSegments);
    ASSERT_FALSE(source.empty());

    SelectOnly(text);
    params_.distance = c.distance;
    params_.contour_only = true;
    params_.keep_objects = true;
    params_.weld = true;  // where the outlines of two letters meet, their union is measured
    params_.side = c.side;
    ASSERT_EQ(Run(c.side == OutlineSide::kInward ? HF_DrawInline : HF_DrawOutline), 1);
    Handle written = 0;
    for (const Handle object : host::Members(CurrentLayer())) written = object;
    ASSERT_NE(written, text);
    double worst = 0.0;
    for (const std::vector<Point2D>& line : SampleObject(written, kResultSamples)) {
      for (const Point2D& p : line) {
        worst = std::max(worst, std::abs(DistanceToPolylines(p, source) - c.distance));
      }
    }
    EXPECT_LT(worst, kSlack);
    ASSERT_TRUE(host::Undo());
    host::DeleteEntity(text);
  }
}

// The curve of an italic r meets a sharp corner where its offset turns through a short arc of
// almost no radius: dropped as if it had no length, it takes the turn with it, and the round
// corner there became a straight cut across the outline.
TEST_F(OutlineCommandTest, ATinyArcOfTheOffsetKeepsItsTurn) {
  const Handle r = DrawPath(
      "M 4.566796875 2.099609375 L 4.445703125 1.48046875 L 4.225 1.48046875 C "
      "4.22890625 1.5078125 4.230859375 1.533203125 4.230859375 1.556640625 C "
      "4.230859375 1.6295572916666667 4.215234375 1.6861979166666667 4.183984375 "
      "1.7265625 C 4.142317708333334 1.78125 4.072005208333334 1.80859375 3.973046875 "
      "1.80859375 C 3.8220052083333336 1.80859375 3.68984375 1.7421875 3.5765625 "
      "1.609375 C 3.46328125 1.4765625 3.3838541666666666 1.2923177083333333 3.33828125 "
      "1.056640625 L 3.133203125 0.0 L 2.441796875 0.0 L 2.79921875 1.83984375 L "
      "2.4828125 1.83984375 L 2.527734375 2.076171875 L 3.535546875 2.076171875 L "
      "3.465234375 1.70703125 C 3.5602864583333336 1.8515625 3.6703125 "
      "1.9586588541666667 3.7953125 2.0283203125 C 3.9203125 2.0979817708333335 "
      "4.063541666666667 2.1328125 4.225 2.1328125 C 4.265364583333334 2.1328125 "
      "4.3138671875 2.1298828125 4.3705078125 2.1240234375 C 4.4271484375 2.1181640625 "
      "4.492578125 2.1100260416666665 4.566796875 2.099609375 Z ");
  ASSERT_NE(r, 0u);
  const std::vector<std::vector<Point2D>> source = SampleObject(r, 64);
  SelectOnly(r);
  params_.distance = 0.448;
  params_.contour_only = true;
  params_.keep_objects = true;
  ASSERT_EQ(Outline(), 1);
  Handle written = 0;
  for (const Handle object : host::Members(CurrentLayer())) written = object;
  ASSERT_NE(written, r);
  double worst = 0.0;
  for (const std::vector<Point2D>& line : SampleObject(written, 8)) {
    for (const Point2D& p : line) {
      worst = std::max(worst, std::abs(DistanceToPolylines(p, source) - params_.distance));
    }
  }
  EXPECT_LT(worst, 0.002);
}

/// The area that two discs of one radius, their centres `apart`, cover together.
double TwoDiscsArea(double radius, double apart) {
  const double lens = 2.0 * radius * radius * std::acos(apart / (2.0 * radius)) -
                      0.5 * apart * std::sqrt(4.0 * radius * radius - apart * apart);
  return 2.0 * std::numbers::pi * radius * radius - lens;
}

// Shapes that overlap, welded into one band: the band runs between the shapes' union and the
// union of their offsets, and no outline of a shape is left crossing another inside it, where
// the knife would cut a sliver out of the vinyl. The last case is a letter's counter with a bar
// drawn over its wall: inside the letter the bar is one of its holes, merged with the counter.
TEST_F(OutlineCommandTest, AWeldedBandOfOverlappingShapesLeavesNoOutlineCrossingIt) {
  const char* const kSquares[] = {"M 0 0 L 2 0 L 2 2 L 0 2 Z", "M 1 1 L 3 1 L 3 3 L 1 3 Z"};
  const char* const kDiscs[] = {
      "M 1 0 C 1 0.5523 0.5523 1 0 1 C -0.5523 1 -1 0.5523 -1 0 "
      "C -1 -0.5523 -0.5523 -1 0 -1 C 0.5523 -1 1 -0.5523 1 0 Z",
      "M 2.2 0 C 2.2 0.5523 1.7523 1 1.2 1 C 0.6477 1 0.2 0.5523 0.2 0 "
      "C 0.2 -0.5523 0.6477 -1 1.2 -1 C 1.7523 -1 2.2 -0.5523 2.2 0 Z"};
  const char* const kBarOverACounter[] = {"M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 1 3 L 3 3 L 3 1 Z",
                                          "M 2 1.5 L 3.5 1.5 L 3.5 2.5 L 2 2.5 Z"};
  struct Case {
    const char* name;
    const char* const* paths;
    std::int16_t corner;
    bool inward;
    double area;
    double tolerance;
  };
  // Mitred squares: the union of 2 x 2 squares a unit apart is 7, of 1.8 x 1.8 ones 5.84, of
  // 2.2 x 2.2 ones 8.24. Offset by 0.1 the counter of 2 x 2 is 2.2 x 2.2, with the grown bar
  // reaching 0.5 past it over a height of 1.2.
  const Case cases[] = {
      {"squares inward", kSquares, kMitre, true, 7.0 - 5.84, kExact},
      {"squares outward", kSquares, kMitre, false, 8.24 - 7.0, kExact},
      {"discs inward", kDiscs, kRound, true, TwoDiscsArea(1.0, 1.2) - TwoDiscsArea(0.9, 1.2),
       0.002},
      {"discs outward", kDiscs, kRound, false, TwoDiscsArea(1.1, 1.2) - TwoDiscsArea(1.0, 1.2),
       0.002},
      {"a bar over a counter", kBarOverACounter, kMitre, true,
       (16.0 - 4.0 - 0.5) - (3.8 * 3.8 - 2.2 * 2.2 - 0.5 * 1.2), kExact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle first = DrawPath(c.paths[0]);
    const Handle second = DrawPath(c.paths[1]);
    host::ClearSelection();
    host::AddToSelection(first);
    host::AddToSelection(second);
    const Handle band = WeldedBand(c.inward, 0.1, c.corner);
    ASSERT_NE(band, second);
    EXPECT_FALSE(sarvello::test::LoopsCross(SampleObject(band, 16)));
    EXPECT_NEAR(sarvello::test::AbsoluteArea(band), c.area, c.tolerance);
    ASSERT_TRUE(host::Undo());
    host::DeleteEntity(first);
    host::DeleteEntity(second);
  }
}

// Shapes that share an edge, or only a node, outlined at one distance and welded: the outlines
// run round the shared nodes on one circle for a stretch, joining and leaving it along
// tangents. Grown by a distance, a union of shapes is the union of the grown shapes, so the
// welded outline is the outline of the shapes welded first: one loop, which neither crosses
// nor runs back over itself.
TEST_F(OutlineCommandTest, WeldedOutlinesOfShapesThatShareAnEdgeOrANodeAreTheOutlineOfTheirWeld) {
  struct Case {
    const char* name;
    std::vector<const char*> paths;
    double distance;
  };
  const Case cases[] = {
      {"two shapes sharing a curved edge",
       {"M 4.841 3.445 C 4.895 3.747 4.949 4.049 5.003 4.35 C 4.157 4.907 3.927 4.879 3.697 4.84 "
        "C 4.204 3.237 4.295 3.241 4.387 3.245 Z",
        "M 5.003 4.35 C 4.949 4.049 4.895 3.747 4.841 3.445 C 4.847 3.452 4.853 3.459 4.858 3.466 "
        "C 5.024 4.181 5.017 4.269 5.003 4.35 Z"},
       0.05},
      {"a triangle sharing a node with one of two shapes",
       {"M 1.127 1.2 C 1.211 1.235 1.207 1.255 1.204 1.275 L 1.127 1.2 Z",
        "M 1.695 1.302 C 1.8 1.433 1.683 1.519 1.587 1.547 C 1.072 2.018 0.9624 1.589 1.376 1.463 "
        "Z",
        "M 1.218 1.216 L 1.127 1.2 L 1.127 1.048 C 1.567 0.9735 1.665 0.9995 1.746 1.054 "
        "C 1.709 1.214 1.711 1.151 1.642 1.099 Z"},
       0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Handle> shapes;
    for (const char* path : c.paths) shapes.push_back(DrawPath(path));
    auto outline_of = [&](const std::vector<Handle>& selected) {
      params_ = {};
      params_.distance = c.distance;
      params_.corner = kRound;
      params_.contour_only = true;
      params_.weld = true;
      Select(selected);
      EXPECT_EQ(Outline(), 1);
      return host::GetEntityRecord(CurrentLayer()).last;
    };
    const Handle welded_outlines = outline_of(shapes);
    const std::vector<std::vector<Point2D>> loops = SampleObject(welded_outlines, 16);
    EXPECT_EQ(loops.size(), 1u);
    EXPECT_FALSE(sarvello::test::LoopsMeet(loops, 1e-6));
    const double area = sarvello::test::AbsoluteArea(welded_outlines);
    ASSERT_TRUE(host::Undo());

    host::MergeObjectsParams weld;
    ASSERT_EQ(RunOn(shapes, HF_MergeObjects, weld), 1);
    const Handle outline_of_weld = outline_of(ObjectsIn());
    EXPECT_NEAR(area, sarvello::test::AbsoluteArea(outline_of_weld), 1e-6);
    for (const Handle object : ObjectsIn()) host::DeleteEntity(object);
  }
}

/// The area and length of a closed polyline.
std::pair<double, double> PolygonAreaAndLength(const std::vector<Point2D>& points) {
  double twice_area = 0.0;
  double length = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point2D a = points[i];
    const Point2D b = points[(i + 1) % points.size()];
    twice_area += host::Cross2D(a, b);
    length += host::PointDistance(a, b);
  }
  return {std::abs(0.5 * twice_area), length};
}

// The eye of a serif e, rounded by an earlier inline, as the hole of a square. Where a curve of
// the eye runs into its rounded corner, the eye's outline turns by 0.02 toward the side it grows
// to, and the two moved pieces overlap and cross just before the gap between them: bridged
// across that gap, the grown hole folded back along itself, and the knife ran up and down a
// spike there. The eye is convex, so grown by d it covers its area, its length times d, and a
// disc of radius d.
TEST_F(OutlineCommandTest, AHoleGrownPastASlightTurnDoesNotFoldBackOnItself) {
  const std::string eye =
      "M 2.361985446626667 1.3631643896098165 "
      "C 2.3001832649949385 1.3626751252068972 2.238401585700277 1.3656176851039388 "
      "2.1769256612924406 1.371978483190576 "
      "C 2.1668383091509025 1.3730222025135332 2.1591287536675456 1.3814505785591833 "
      "2.1589860159936887 1.3915907782223542 "
      "C 2.1581548090648477 1.4441365457512039 2.1622601396573065 1.4918296559700255 "
      "2.1856716927373125 1.5399535668878799 "
      "C 2.218471751014277 1.608862304215326 2.2879707874871498 1.652771204162005 "
      "2.3642876072598638 1.6528015820213922 "
      "C 2.416542154281762 1.6552294370783085 2.466158033795153 1.6297364501249922 "
      "2.4946110705455973 1.585840472355736 "
      "C 2.5349347200734305 1.5257806403122798 2.542712684205493 1.4588997292615997 "
      "2.544406487323808 1.3879957799521359 "
      "C 2.544665658521596 1.3771466669284576 2.5362255420679642 1.368070387264274 "
      "2.5253862110456082 1.367541874163112 "
      "C 2.470957853373064 1.364888011111478 2.416477825493209 1.3634284984748315 "
      "2.361985446626667 1.3631643896098165 Z";
  const Handle framed = DrawPath("M 2 1.2 L 2.8 1.2 L 2.8 1.8 L 2 1.8 Z " + eye);
  ASSERT_NE(framed, 0u);
  const Handle alone = DrawPath(eye);
  ASSERT_NE(alone, 0u);
  const std::vector<std::vector<Point2D>> source = SampleObject(alone, 256);
  ASSERT_EQ(source.size(), 1u);
  const auto [area, length] = PolygonAreaAndLength(source[0]);
  constexpr double kDistance = 0.02;
  const double grown = area + length * kDistance + std::numbers::pi * kDistance * kDistance;
  host::DeleteEntity(alone);

  for (const std::int16_t corner : {kBevel, kRound, kMitre}) {
    SCOPED_TRACE(corner);
    SelectOnly(framed);
    params_ = {};
    params_.distance = kDistance;
    params_.corner = corner;
    params_.contour_only = true;
    params_.keep_objects = true;
    ASSERT_EQ(Inline(), 1);
    const Handle written = host::GetEntityRecord(CurrentLayer()).last;
    ASSERT_NE(written, framed);
    EXPECT_FALSE(sarvello::test::LoopsMeet(SampleObject(written, 16), 1e-6));
    double hole = INFINITY;
    for (const Handle path : host::Members(written))
      hole = std::min(hole, std::abs(SignedArea(path)));
    EXPECT_NEAR(hole, grown, 2e-4);
    ASSERT_TRUE(host::Undo());
  }
}

/// The area of a polygon grown by `d` with bevelled corners, counted on a grid of `step`: a
/// point is covered when it lies inside the polygon, within `d` of an edge that its foot falls
/// on, or in the triangle that bevels a convex corner between the two moved edges.
double BevelGrownAreaOnGrid(const std::vector<Point2D>& polygon, double d, double step) {
  const std::size_t n = polygon.size();
  double twice_signed = 0.0;
  Box2D box = Box2D::Empty();
  for (std::size_t i = 0; i < n; ++i) {
    twice_signed += host::Cross2D(polygon[i], polygon[(i + 1) % n]);
    ExtendBBox(polygon[i], box);
  }
  const double turn_out = twice_signed > 0.0 ? 1.0 : -1.0;  // outward normal is to the right
  auto outward = [&](Point2D a, Point2D b) {
    const double length = host::PointDistance(a, b);
    return Point2D{turn_out * (b.y - a.y) / length * d, -turn_out * (b.x - a.x) / length * d};
  };
  auto inside = [&](Point2D q) {
    bool in = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point2D a = polygon[i], b = polygon[j];
      if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) {
        in = !in;
      }
    }
    return in;
  };
  auto in_triangle = [](Point2D q, Point2D a, Point2D b, Point2D c) {
    const double s1 = host::Cross2D(b - a, q - a), s2 = host::Cross2D(c - b, q - b),
                 s3 = host::Cross2D(a - c, q - c);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  };
  auto covered = [&](Point2D q) {
    for (std::size_t i = 0; i < n; ++i) {
      const Point2D a = polygon[i], b = polygon[(i + 1) % n];
      const Point2D ab = b - a;
      const double t = ((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y);
      if (t >= 0.0 && t <= 1.0 && host::PointDistance(q, a + ab * t) <= d) return true;
      const Point2D before = polygon[(i + n - 1) % n];
      if (turn_out * host::Cross2D(a - before, ab) > 0.0 &&
          in_triangle(q, a, a + outward(before, a), a + outward(a, b))) {
        return true;
      }
    }
    return inside(q);
  };
  double area = 0.0;
  for (double x = box.min.x - d + 0.5 * step; x < box.max.x + d; x += step) {
    for (double y = box.min.y - d + 0.5 * step; y < box.max.y + d; y += step) {
      if (covered({x, y})) area += step * step;
    }
  }
  return area;
}

// A clockwise staircase of steps far shorter than the distance, grown as a hole with bevelled
// corners: the bevels of the steps lie on one line and overlap, and the first untangle of the
// grown contour comes out too small. Split where it truly crosses itself, it kept a thin lobe
// on a stretch that it runs along twice in the same direction, which covered ground twice and
// crossed the rest of the contour.
TEST_F(OutlineCommandTest, AStaircaseHoleGrownWithBevelsCoversItsGroundOnce) {
  const std::vector<Point2D> stairs = {
      {3.9, 1.726},  {3.994, 1.686}, {4, 1.673},    {4.014, 1.666}, {4.014, 1.653},
      {4.014, 1.52}, {4.007, 1.513}, {4, 1.506},    {3.994, 1.506}, {3.994, 1.5},
      {3.987, 1.5},  {3.987, 1.493}, {3.98, 1.493}, {3.98, 1.486},  {3.974, 1.486},
      {3.974, 1.48}, {3.96, 1.48},   {3.96, 1.473}, {3.947, 1.473}, {3.86, 1.72}};
  std::string data;
  for (const Point2D& p : stairs) {
    data += (data.empty() ? "M " : "L ") + std::to_string(p.x) + " " + std::to_string(p.y) + " ";
  }
  const Handle hole = DrawPath(data + "Z");
  ASSERT_NE(hole, 0u);
  constexpr double kDistance = 0.1;
  const double expected = BevelGrownAreaOnGrid(stairs, kDistance, 2e-4);

  SelectOnly(hole);
  params_ = {};
  params_.distance = kDistance;
  params_.corner = kBevel;
  params_.contour_only = true;
  params_.orient = false;
  ASSERT_EQ(Inline(), 1);
  const Handle written = sarvello::test::OnlyObject(CurrentLayer());
  ASSERT_NE(written, 0u);
  EXPECT_FALSE(sarvello::test::LoopsCross(SampleObject(written, 16)));
  EXPECT_NEAR(sarvello::test::AbsoluteArea(written), expected, 2e-4);
}

/// The area that a closed polyline keeps when each edge moves in by `d`, the moved edges meeting
/// where the outline turns inward and going round an arc of radius `d` where it turns outward:
/// its area less its length times d, plus at each inward turn the square that the strips of both
/// edges take twice, d² tan(turn / 2), less at each outward turn the sector that neither strip
/// takes, d² turn / 2. It holds while every moved edge keeps a length; a curve sampled finely
/// gives its limit.
double InlineArea(const std::vector<Point2D>& points, double d) {
  std::vector<Point2D> loop;
  for (const Point2D& p : points) {
    if (loop.empty() || host::PointDistance(p, loop.back()) > 1e-12) loop.push_back(p);
  }
  while (loop.size() > 1 && host::PointDistance(loop.front(), loop.back()) <= 1e-12) {
    loop.pop_back();
  }
  const auto [area, length] = PolygonAreaAndLength(loop);
  double twice_signed = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    twice_signed += host::Cross2D(loop[i], loop[(i + 1) % loop.size()]);
  }
  const double inward = twice_signed > 0.0 ? 1.0 : -1.0;
  double kept = area - length * d;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point2D a = loop[(i + loop.size() - 1) % loop.size()];
    const Point2D b = loop[i];
    const Point2D c = loop[(i + 1) % loop.size()];
    const Point2D in{b.x - a.x, b.y - a.y};
    const Point2D out{c.x - b.x, c.y - b.y};
    const double turn = inward * std::atan2(host::Cross2D(in, out), in.x * out.x + in.y * out.y);
    kept += turn > 0.0 ? d * d * std::tan(0.5 * turn) : 0.5 * d * d * turn;
  }
  return kept;
}

/// A circle of four cubics, counter-clockwise or clockwise.
std::string CirclePath(Point2D centre, double r, bool counter_clockwise) {
  const double k = 0.5523 * r;
  const double s = counter_clockwise ? 1.0 : -1.0;
  const auto at = [&](double dx, double dy) {
    return std::to_string(centre.x + dx) + " " + std::to_string(centre.y + s * dy) + " ";
  };
  return "M " + at(r, 0) + "C " + at(r, k) + at(k, r) + at(0, r) + "C " + at(-k, r) + at(-r, k) +
         at(-r, 0) + "C " + at(-r, -k) + at(-k, -r) + at(0, -r) + "C " + at(k, -r) + at(r, -k) +
         at(r, 0) + "Z";
}

// Lettering outlined, its band kept, then inlined with it: the band's outline lies on the
// letter's or just within it, and its hole, grown by the inline, reaches past the letter's
// inline. Taken for an island inside the letter, that hole cut the inline of the dot of an i
// away. Welded, a shape and a band within it cover the shape alone, so the inline is the
// shape's, whether written alone or as a band from the shape.
TEST_F(OutlineCommandTest, AShapeInlinedWithABandWithinItKeepsItsOwnInline) {
  constexpr double kDistance = 0.02;
  const Point2D centre{1, 1};
  const std::string disc = CirclePath(centre, 1.0, true);
  const std::string ring =
      CirclePath(centre, 1.0 - 1e-4, true) + " " + CirclePath(centre, 0.97, false);
  struct Case {
    const char* name;
    bool letter;  // else a disc and a ring drawn just within its edge, each path's own direction
    bool contour_only;
  };
  const Case cases[] = {
      {"a disc and a ring, contour", false, true},
      {"a disc and a ring, band", false, false},
      {"a serif i and its band, contour", true, true},
      {"a serif i and its band, band", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle shape = 0;
    Handle band = 0;
    params_ = {};
    if (c.letter) {
      shape = DrawWord("i", {.font = "DejaVu Serif", .height = 1.5});
      ASSERT_NE(shape, 0u);
      SelectOnly(shape);
      params_.distance = 0.03;
      params_.corner = kBevel;
      params_.keep_objects = true;
      ASSERT_EQ(Inline(), 1);
      band = host::GetEntityRecord(CurrentLayer()).last;
    } else {
      shape = DrawPath(disc);
      band = DrawPath(ring);
      params_.orient = false;
    }
    ASSERT_NE(band, shape);
    // Each loop's area and the slack it is allowed: the arcs and refits of the run stray from
    // the curves by its tolerance, 0.001 here, so an area by the loop's length times that.
    std::vector<std::pair<double, double>> expected;
    for (const std::vector<Point2D>& loop : SampleObject(shape, 256)) {
      const auto [area, length] = PolygonAreaAndLength(loop);
      expected.emplace_back(InlineArea(loop, kDistance), 1e-3 * length);
      if (!c.contour_only) expected.emplace_back(area, 1e-3 * length);
    }
    std::sort(expected.begin(), expected.end());

    Select({shape, band});
    params_.distance = kDistance;
    params_.corner = kRound;
    params_.weld = true;
    params_.keep_objects = true;
    params_.contour_only = c.contour_only;
    ASSERT_EQ(Inline(), 1);
    const Handle written = host::GetEntityRecord(CurrentLayer()).last;
    std::vector<double> areas;
    if (written != band) {
      for (const Handle path : host::Members(written)) {
        areas.push_back(std::abs(SignedArea(path)));
      }
      ASSERT_TRUE(host::Undo());
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas.size(), expected.size());
    for (std::size_t i = 0; i < std::min(areas.size(), expected.size()); ++i) {
      EXPECT_NEAR(areas[i], expected[i].first, expected[i].second);
    }
    host::DeleteEntity(shape);
    host::DeleteEntity(band);
  }
}

}  // namespace
}  // namespace kelvra
