// Difference and Intersect run as the program runs them: what they write, what they delete,
// what undo gives back, and how they refuse.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/module_start.h"
#include "host/params/difference.h"
#include "host/params/merge.h"
#include "host/path_builder.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "standin/session.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tormid/arrange/cutting/curve_slot.h"
#include "tormid/arrange/cutting/slot_io.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::Point2D;

// The fixture runs the two commands on a chosen set of handles and reads back what they left in
// the drawing. gtest builds a new fixture and calls SetUp for each test, but a test that loops
// over cases has to call host::ResetHost itself, since otherwise objects of the earlier case would
// be counted in the next one.
class DifferenceTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    host::BindHostRecords(tormid::Bound(), host::FontTableBinding::kFetch);
  }

  // The order of the handles matters: the first is the subject that is cut, the second is the
  // cutter that is taken away. With keep_cutter left false both operands leave the drawing. The
  // return value is the command's own: the tests expect 1 when it ran, even if nothing was left to
  // write, and 0 when it refused.
  int Difference(const std::vector<Handle>& selected, bool keep_cutter = false) {
    host::DifferenceParams params;
    params.keep_cutter = keep_cutter ? 1 : 0;
    return RunOn(selected, HF_Difference, params);
  }
  // Intersect is run without parameters, so unlike Difference there is no choice here to keep an
  // operand.
  int Intersect(const std::vector<Handle>& selected) { return RunOn(selected, HF_Intersect); }

  /// The signed areas of the paths of the one result, or none when nothing was written.
  static std::vector<double> ResultAreas(Handle layer = 0) {
    // Only the last written object is read, so a caller that could get several objects must walk
    // WrittenIn itself, as the tests do for the region engine. The areas are signed: a hole has
    // the opposite sign to its outline, as in {16, -1} for a 4 by 4 square with a unit hole.
    const std::vector<Written> written = WrittenIn(layer);
    if (written.empty()) return {};
    return written.back().areas;
  }
  // Because holes count as negative, the plain sum is the filled area: 16 and -1 give 15. Tests in
  // which the outline may run either way take the absolute value of the sum, not of its terms.
  static double Total(const std::vector<double>& areas) {
    double total = 0.0;
    for (double a : areas) total += a;
    return total;
  }
  // Reading empties the log, and messages of the other tables are dropped with it, so one call
  // answers for one table and for what was logged since the last read. A test that draws first
  // calls standin::TakeMessages before the command, to keep earlier messages out of the
  // comparison.
  static std::vector<int> Shown(host::MessageTable table) {
    std::vector<int> numbers;
    for (const standin::LoggedMessage& m : standin::TakeMessages()) {
      if (m.table == table) numbers.push_back(m.number);
    }
    return numbers;
  }
};

// The squares overlap in the unit square from (1, 1) to (2, 2), so 4 - 1 = 3 is left as an L with
// six corners. Besides the area, the test fixes the node order, the box, the unselected and
// unfilled state of the result, and that undo brings back the same two handles in their old order.
TEST_F(DifferenceTest, CutsTheSecondSquareOutOfTheFirstAndUndoGivesBothBack) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  EXPECT_EQ(Difference({p, q}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u) << "both squares go";
  const Handle result = objects[0];
  EXPECT_TRUE(host::GetEntityRecord(result).IsContainer(host::SubKind::kCompound));
  EXPECT_EQ(ResultAreas(), (std::vector<double>{3.0}));
  ExpectBox(BoxOf(result), {{0, 0}, {2, 2}}, 1e-12);
  const Handle path = *host::Members(host::GetEntityRecord(result).child).begin();
  // The first corner is repeated at the end, as a closed path stores its start again as its last
  // node. That makes seven entries for six corners.
  const std::vector<Point2D> corners{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}};
  std::vector<Point2D> nodes;
  for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
    nodes.push_back(host::GetEntityRecord(node).first());
  }
  // The same loop, from wherever it begins.
  ASSERT_EQ(nodes.size(), corners.size());
  // The closing node has to come off before the rotation. Left in, it would end up in the middle
  // of the list as a doubled corner, and the start of the rotated loop would not be repeated at
  // its end.
  nodes.pop_back();
  // If no node is exactly (0, 0), find gives the end, the rotation changes nothing, and the
  // comparison below fails with the nodes printed. The rotation keeps the direction, so a loop
  // that ran clockwise would fail too.
  const auto start = std::find(nodes.begin(), nodes.end(), Point2D{0, 0});
  std::rotate(nodes.begin(), start, nodes.end());
  nodes.push_back(nodes.front());
  EXPECT_EQ(nodes, corners);
  EXPECT_EQ(host::GetHostState().selection_count, 0u) << "the result is not selected";
  EXPECT_FALSE(host::GetEntityRecord(result).Has(host::entity_flag::kFilled));

  host::Undo();
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{p, q}));
}

// The kept cutter is the same entity, not a copy, and it stands before the result in the list.
// That order is what lets ResultAreas and objects.back() find the result in the tests that keep
// the cutter.
TEST_F(DifferenceTest, KeepsTheCutterWhenAsked) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  EXPECT_EQ(Difference({p, q}, true), 1);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0], q);
  EXPECT_EQ(ResultAreas(), (std::vector<double>{3.0}));
}

TEST_F(DifferenceTest, IntersectKeepsTheCommonSquare) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  EXPECT_EQ(Intersect({p, q}), 1);
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_EQ(ResultAreas(), (std::vector<double>{1.0}));
  ExpectBox(BoxOf(ObjectsIn()[0]), {{1, 1}, {2, 2}}, 1e-12);
}

TEST_F(DifferenceTest, NestedAndApartSquaresGiveWhatTheirAreasSay) {
  // Here `swapped` puts the small square first, making it the subject. An empty `areas` means that
  // the command succeeds and writes nothing.
  struct Case {
    const char* name;
    bool intersect;
    bool swapped;
    Point2D inner_min;
    Point2D inner_max;
    std::vector<double> areas;
  };
  const std::vector<Case> cases = {
      {"a hole", false, false, {1, 1}, {2, 2}, {16.0, -1.0}},
      {"the cutter covers the subject", false, true, {1, 1}, {2, 2}, {}},
      {"the common part is the small square", true, false, {1, 1}, {2, 2}, {1.0}},
      {"apart, the subject stays", false, false, {5, 5}, {6, 6}, {16.0}},
      {"apart, nothing in common", true, false, {5, 5}, {6, 6}, {}},
  };
  for (const Case& c : cases) {
    host::ResetHost();
    const Handle big = DrawRectangle({0, 0}, {4, 4});
    const Handle small = DrawRectangle(c.inner_min, c.inner_max);
    const std::vector<Handle> order =
        c.swapped ? std::vector<Handle>{small, big} : std::vector<Handle>{big, small};
    EXPECT_EQ(c.intersect ? Intersect(order) : Difference(order), 1) << c.name;
    EXPECT_EQ(status_.status, host::StatusWord::kDone) << c.name;
    EXPECT_EQ(ResultAreas(), c.areas) << c.name;
    // An empty result is not a refusal: the command still returns 1 with kDone and removes both
    // squares, so the count drops to 0. Where something is left, the result is the one object.
    EXPECT_EQ(ObjectsIn().size(), c.areas.empty() ? 0u : 1u) << c.name << ": both operands go";
  }
}

TEST_F(DifferenceTest, ContoursDrawnEitherWayCutAlike) {
  // A clockwise contour is an outline still when nothing is around it.
  for (const auto& [p_text, q_text] :
       {std::pair{"M 0 0 L 0 2 L 2 2 L 2 0 Z", "M 1 1 L 3 1 L 3 3 L 1 3 Z"},
        std::pair{"M 0 0 L 2 0 L 2 2 L 0 2 Z", "M 1 1 L 1 3 L 3 3 L 3 1 Z"},
        std::pair{"M 0 0 L 0 2 L 2 2 L 2 0 Z", "M 1 1 L 1 3 L 3 3 L 3 1 Z"}}) {
    host::ResetHost();
    EXPECT_EQ(Difference({DrawPath(p_text), DrawPath(q_text)}), 1);
    // The direction of the drawn contours may carry over to the result, so only the size of the
    // sum is compared. In each of the three pairs the squares are the same two, and 4 - 1 = 3 must
    // be left.
    EXPECT_NEAR(std::fabs(Total(ResultAreas())), 3.0, 1e-12) << p_text << " - " << q_text;
  }
  // A hole drawn the same way as its outline is still a hole.
  host::ResetHost();
  const Handle ring = DrawPath("M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 3 1 L 3 3 L 1 3 Z");
  // The bar spans the ring and its hole from side to side. It meets solid only for x from 0 to 1
  // and from 3 to 4, each 1 high, which takes 2 from the ring's 16 - 4 = 12 and leaves 10.
  const Handle bar = DrawRectangle({-1, 1.5}, {5, 2.5});
  EXPECT_EQ(Difference({ring, bar}), 1);
  // The ring of 12 less the bar's 6 x 1 where it crosses the ring: 4 x 1 of solid.
  EXPECT_NEAR(Total(ResultAreas()), 12.0 - 2.0, 1e-12);
}

// The square's centre lies 9.6 from the circle's centre, at 22.5 degrees. The straight chord from
// (10, 0) to (0, 10) crosses that ray at about 7.65, so a containment test that took the arc for
// its chord would put the square outside. Its farthest corner is about 9.67 out, still inside the
// circle, so the outlines never meet.
TEST_F(DifferenceTest, ASquareInTheOuterBandOfACircleIsCutOutAndKept) {
  const double angle = std::numbers::pi / 8;
  const Point2D centre{9.6 * std::cos(angle), 9.6 * std::sin(angle)};
  Handle circle = DrawCircle({0, 0}, 10);
  Handle square = DrawRectangle(centre - Point2D{0.05, 0.05}, centre + Point2D{0.05, 0.05});
  EXPECT_EQ(Difference({circle, square}), 1);
  const std::vector<double> areas = ResultAreas();
  ASSERT_EQ(areas.size(), 2u);
  // Adding the square's 0.1 by 0.1 back gives 314.2472, a little more than the 314.1593 of a true
  // circle of radius 10. The expected value is therefore the area within the curves that stand for
  // the circle, and the tolerance is too tight for the true one.
  EXPECT_NEAR(Total(areas), 314.2372, 5e-5);

  host::ResetHost();
  circle = DrawCircle({0, 0}, 10);
  square = DrawRectangle(centre - Point2D{0.05, 0.05}, centre + Point2D{0.05, 0.05});
  EXPECT_EQ(Intersect({circle, square}), 1);
  EXPECT_NEAR(Total(ResultAreas()), 0.01, 1e-12);
}

TEST_F(DifferenceTest, RefusesOneOrThreeObjectsAndIntersectAcrossLayers) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  const Handle r = DrawRectangle({5, 5}, {6, 6});
  standin::TakeMessages();
  // Both commands want exactly two objects. Each refusal must log its message once, and since
  // Shown empties the log, the second check sees only what Intersect logged.
  for (const std::vector<Handle>& selected : {std::vector<Handle>{p}, {p, q, r}}) {
    EXPECT_EQ(Difference(selected), 0);
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
    EXPECT_EQ(Shown(host::MessageTable::kMessage), (std::vector<int>{31}));
    EXPECT_EQ(Intersect(selected), 0);
    EXPECT_EQ(Shown(host::MessageTable::kMessage), (std::vector<int>{31}));
  }
  const Handle red = host::CreateColorLayer("Red", {255, 0, 0});
  // This square covers the same ground as q but lies in the layer of another colour, so the
  // refusal that follows comes from the layers and not from a lack of common area. It is missing
  // from the last check because ObjectsIn is called there without that layer.
  const Handle elsewhere =
      DrawRectangle({1, 1}, {3, 3}, host::GetLayerForColor(host::lists::kDrawingLayers, red));
  EXPECT_EQ(Intersect({p, elsewhere}), 0);
  EXPECT_EQ(Shown(host::MessageTable::kError), (std::vector<int>{20}));
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{p, q, r}));
}

TEST_F(DifferenceTest, ASegmentWithTooManyCrossingsLeavesTheDrawingAsItWas) {
  std::string comb = "M 0 0";
  // Each tooth rises to y = 2 and comes back to y = 0, so its two sides both cross the subject's
  // bottom edge at y = 0.5. Twelve teeth put 24 crossings on that one segment, while the rest of
  // the comb stays below it.
  for (int tooth = 0; tooth < 12; ++tooth) {
    comb += " L " + std::to_string(tooth + 0.25) + " 2 L " + std::to_string(tooth + 0.5) + " 0";
  }
  comb += " L 12 -1 L 0 -1 Z";
  const Handle subject = DrawRectangle({-1, 0.5}, {13, 14});
  const Handle cutter = DrawPath(comb);
  standin::TakeMessages();
  EXPECT_EQ(Difference({subject, cutter}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(Shown(host::MessageTable::kError), (std::vector<int>{28}));
  // A refusal found in the middle of the work must look as if the command had never started: same
  // handles, same order, no partial result, and the selection still in place.
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{subject, cutter}));
  EXPECT_EQ(host::GetHostState().selection_count, 2u) << "the operands stay selected";
}

TEST_F(DifferenceTest, ACutThatMakesMoreThanAHundredAndOnePiecesLeavesTheDrawingAsItWas) {
  // A strip with 99 holes loads as 100 pieces; a bar across its end cuts it into pieces that
  // bring the count past 101, while the workspace still has room for them.
  constexpr int kHoles = 99;
  std::vector<std::vector<Point2D>> contours{
      {{-1, 0}, {kHoles + 1.0, 0}, {kHoles + 1.0, 3}, {-1, 3}}};
  for (int k = 0; k < kHoles; ++k) {
    const double x = k + 0.25;
    contours.push_back({{x, 1}, {x + 0.5, 1}, {x + 0.5, 2}, {x, 2}});
  }
  const Handle subject = DrawCompound(contours);
  // The last hole ends at x = 98.75, so a bar from 99.1 to 99.5 crosses no hole. It reaches past
  // the strip above and below and cuts only its outline, which keeps the crossings few while the
  // number of pieces grows.
  const Handle bar = DrawRectangle({kHoles + 0.1, -1}, {kHoles + 0.5, 4});
  std::vector<std::string> traces;
  // The sink writes into a local vector through a reference, so it has to be taken off again
  // before the test ends. Otherwise a later trace line would be added to a vector that no longer
  // exists.
  standin::SetTraceSink([&](const std::string& line) { traces.push_back(line); });
  standin::TakeMessages();
  EXPECT_EQ(Difference({subject, bar}), 0);
  standin::SetTraceSink(nullptr);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  // The error number alone does not tell which limit was reached, so the trace is searched as
  // well. The search compares whole lines, and the space at the end of the text is part of it.
  EXPECT_EQ(Shown(host::MessageTable::kError),
            (std::vector<int>{static_cast<int>(host::ErrorMessage::kTooManyCurves)}));
  EXPECT_NE(std::find(traces.begin(), traces.end(), "maxnumber of curve overflowed "), traces.end())
      << "refused for the pieces' count, not for a full workspace";
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{subject, bar}));
  EXPECT_EQ(host::GetHostState().selection_count, 2u) << "the operands stay selected";
}

TEST_F(DifferenceTest, ACutterThatCannotBeCopiedCutsNothing) {
  const Handle subject = DrawRectangle({0, 0}, {2, 2});
  const Handle empty_text = DrawWord("");
  // The handle is checked first so that the refusal below is the command's answer to an existing
  // object and not to a missing operand.
  ASSERT_NE(empty_text, 0u);
  EXPECT_EQ(Difference({subject, empty_text}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{subject, empty_text}));
}

// One handle, the group's, stands for two cutters. The subject is 2 by 8, and each member overlaps
// it in a strip 1 wide and 2 high, so 16 - 2 - 2 = 12 is left. The members have to be removed with
// the group, or more than one object would remain.
TEST_F(DifferenceTest, AGroupGoesWithItsMembers) {
  const Handle a = DrawRectangle({1, 1}, {3, 3});
  const Handle b = DrawRectangle({1, -3}, {3, -1});
  host::SetEntityGroup(a, 7);
  host::SetEntityGroup(b, 7);
  const Handle group = host::DefineEntityGroup(7);
  const Handle subject = DrawRectangle({0, -4}, {2, 4});
  EXPECT_EQ(Difference({subject, group}), 1);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u) << "the group's members go with it";
  EXPECT_NEAR(Total(ResultAreas()), 16.0 - 2.0 - 2.0, 1e-12);
}

/// A letter's outline as a compound of paths in the current layer.
Handle Letter(const std::string& letter, Point2D anchor, double height = 2.0,
              std::string_view font = {}) {
  // The text serves only as a source of outlines. They are copied to a scratch list and moved into
  // the current list, and then the text is deleted so that it does not count as an object of the
  // drawing. Only the first copied entry is returned, so the helper is meant for a single glyph.
  const Handle text = DrawWord(letter, {font, height, anchor});
  const std::vector<Handle> glyphs = CopyGlyphPaths(text, host::lists::kLastScratch);
  host::AddToCompound(glyphs, CurrentList());
  host::DeleteEntity(text);
  return glyphs.front();
}

TEST_F(DifferenceTest, TextsShapesAndGroupsAreCutAsTheirOutlines) {
  // Each operand as an object of its own kind, and as the paths it shows: the same areas.
  struct Case {
    const char* name;
    Handle (*draw)();
  };
  const Case cases[] = {
      {"a text",
       [] {
         return DrawWord("O", {{}, 2.0, {0, 0}});
       }},
      {"a rectangle",
       [] {
         return host::CreateRectangleEntity(CurrentList(), {0.8, 0.8}, {0.6, 0.9});
       }},
      {"an ellipse",
       [] {
         return host::CreateEllipseEntity(CurrentList(), {0.8, 0.8}, {0.7, 0.5}, 0.3);
       }},
  };
  for (const Case& c : cases) {
    for (const bool intersect : {false, true}) {
      for (const bool as_cutter : {false, true}) {
        double areas[2] = {0, 0};
        // The same cut is made twice from a clean host, first with the object itself and then with
        // its outlines as paths. The second area is the reference for the first, so no area has to
        // be known beforehand.
        for (const bool as_paths : {false, true}) {
          host::ResetHost();
          Handle object = c.draw();
          if (as_paths) {
            std::vector<Handle> paths = CopyGlyphPaths(object, host::lists::kLastScratch);
            host::AddToCompound(paths, CurrentList());
            host::DeleteEntity(object);
            object = paths.front();
          }
          const Handle bar = DrawRectangle({-1, 0.5}, {3, 1.0});
          const std::vector<Handle> order =
              as_cutter ? std::vector<Handle>{bar, object} : std::vector<Handle>{object, bar};
          ASSERT_EQ(intersect ? Intersect(order) : Difference(order), 1) << c.name;
          areas[as_paths ? 1 : 0] = Total(ResultAreas());
        }
        // Two empty results would agree as well. This check makes sure that the bar really met the
        // shape and that something was written.
        EXPECT_GT(std::fabs(areas[1]), 0.1) << c.name;
        EXPECT_NEAR(areas[0], areas[1], 1e-9)
            << c.name << (intersect ? " intersect" : " difference") << (as_cutter ? " cutter" : "");
      }
    }
  }
}

// The stored form is a flat list of points: a start, then three points for each cubic, so a path
// of n segments has 3n + 1 points. The test goes from points to nodes and back again.
TEST_F(DifferenceTest, StoresPiecesAsLinesAndCurvesAndDropsPoints) {
  using tormid::cutting::StoreCoordPath;
  const std::optional<host::PathBuild> list =
      host::BeginPathEntity(CurrentList(), host::SubKind::kCompound, 0);
  ASSERT_TRUE(list);
  const Point2D a{0, 0};
  // Dropping a piece is not a failure: both calls return true and add nothing to the compound. The
  // first piece is a single place given three times, the second one cubic that ends where it
  // began, which is dropped although its controls lie elsewhere.
  EXPECT_TRUE(StoreCoordPath(list->object, std::vector<Point2D>{a, a, a}));
  EXPECT_TRUE(StoreCoordPath(list->object, std::vector<Point2D>{a, {1, 1}, {2, 0}, a}));
  EXPECT_EQ(host::CountChain(host::GetEntityRecord(list->object).child), 0u);
  // Seven points are two cubics. The first bulges from (0, 0) to (3, 0) and becomes a curve node.
  // The second has its controls on its own ends, (3, 0) and (0, 0), which is how a straight
  // segment is written, and becomes a line node.
  const std::vector<Point2D> seven{a, {1, 1}, {2, 1}, {3, 0}, {3, 0}, {0, 0}, {0, 0}};
  EXPECT_TRUE(StoreCoordPath(list->object, seven));
  const Handle path = *host::Members(host::GetEntityRecord(list->object).child).begin();
  std::vector<host::EntityKind> kinds;
  for (Handle node : host::Members(host::GetEntityRecord(path).child)) {
    kinds.push_back(host::GetEntityRecord(node).kind);
  }
  EXPECT_EQ(kinds, (std::vector<host::EntityKind>{host::EntityKind::kStartNode,
                                                  host::EntityKind::kCurveNode,
                                                  host::EntityKind::kLineNode}));
  // Reading the path back has to give the same seven points exactly, with the line's controls on
  // its ends again.
  EXPECT_EQ(tormid::cutting::EntityToBezierPoints(path), seven);
}

TEST_F(DifferenceTest, TellsAClosedContourFromItsEndsAsFromItsPoints) {
  struct Case {
    const char* path;
    bool closed;
  };
  // What counts is whether the last point meets the first after at least one segment. Passing
  // through the start on the way does not close a path, and neither does a lone point, though its
  // first and last point are the same.
  const Case cases[] = {
      {"M 0 0 L 1 0 L 1 1 Z", true},
      {"M 0 0 C 1 1 2 1 3 0 C 2 -1 1 -1 0 0", true},
      {"M 0 0 L 1 0 L 1 1", false},
      {"M 0 0 L 1 0 L 0 0 L -1 0", false},  // through its start and on
      {"M 0 0", false},
  };
  for (const Case& c : cases) {
    const Handle path = DrawPath(c.path);
    ASSERT_NE(path, 0u) << c.path;
    EXPECT_EQ(tormid::cutting::IsClosedContour(path), c.closed) << c.path;
    // The second form judges the bare points. It has to give the same answer as the first, which
    // looks at the entity, because either may be asked about the same contour.
    EXPECT_EQ(tormid::cutting::IsClosedContour(tormid::cutting::EntityToBezierPoints(path)),
              c.closed)
        << c.path;
  }
}

TEST_F(DifferenceTest, ReadsACutterAgainstItsSenseAsItsReversedCopyReads) {
  // The contours of two letters in one compound.
  auto letters = [] {
    const Handle text = DrawWord("Bg", {{}, 1.5, {0.2, 0.1}});
    std::vector<Handle> paths;
    // A glyph may come as one path or as a compound of several, as letters with holes do. Both are
    // flattened to plain paths, so the new compound holds contours only and no compound within a
    // compound.
    for (Handle glyph : CopyGlyphPaths(text, host::lists::kLastScratch)) {
      if (host::GetEntityRecord(glyph).IsContainer(host::SubKind::kPath)) {
        paths.push_back(glyph);
      } else {
        for (Handle path : host::Members(host::GetEntityRecord(glyph).child)) paths.push_back(path);
      }
    }
    host::DeleteEntity(text);
    const std::optional<host::PathBuild> compound =
        host::BeginPathEntity(CurrentList(), host::SubKind::kCompound, 0);
    host::AddToCompound(paths, compound->object);
    host::FinishEntity(compound->object);
    return compound->object;
  };
  struct Case {
    const char* name;
    std::function<Handle()> draw;
    bool read;  // read in place, else copied
  };
  const Case cases[] = {
      {"lines and curves",
       [] { return DrawPath("M 0 0 L 2 0 C 2.5 0.3 2.7 1.1 2 2 C 1.3 1.7 0.1 1.4 0 0 Z"); }, true},
      {"a compound of letters", letters, true},
      {"an open path", [] { return DrawPath("M 0 0 L 1 0 L 1 1"); }, false},
      {"a text",
       [] {
         return DrawWord("O", {{}, 2.0, {0, 0}});
       },
       false},
      {"an ellipse",
       [] {
         return host::CreateEllipseEntity(CurrentList(), {0.8, 0.8}, {0.7, 0.5}, 0.3);
       },
       false},
  };
  for (const Case& c : cases) {
    host::ResetHost();
    const Handle cutter = c.draw();
    ASSERT_NE(cutter, 0u) << c.name;
    const std::optional<tormid::cutting::ReversedCutter> read =
        tormid::cutting::ReadCutterReversed(cutter);
    ASSERT_EQ(read.has_value(), c.read) << c.name;
    // For the kinds that cannot be read in place the empty answer is all there is to check.
    if (!read) continue;
    // The copy that the command makes where it cannot read the cutter in place.
    const std::optional<host::PathBuild> holder =
        host::BeginPathEntity(host::lists::kFirstScratch, host::SubKind::kCompound, 0);
    // The steps depend on each other from left to right: the holder must exist before anything is
    // copied into it, and it is finished only after the copy is in.
    ASSERT_TRUE(holder && tormid::cutting::CopyCutterReversed(holder->object, cutter) &&
                host::FinishEntity(holder->object));
    const Handle copy = *host::Members(host::GetEntityRecord(holder->object).child).begin();
    const host::EntityRecord& record = host::GetEntityRecord(copy);
    std::vector<Handle> paths{copy};
    // A compound is compared path by path, in order, along with its own box. A single path stands
    // as the only entry of the list, so its box is checked in the loop below. The comparisons are
    // exact, because reading in place must be interchangeable with copying.
    if (read->compound) {
      EXPECT_EQ(read->box, record.box()) << c.name;
      paths.clear();
      for (Handle path : host::Members(record.child)) paths.push_back(path);
    }
    ASSERT_EQ(paths.size(), read->paths.size()) << c.name;
    for (std::size_t k = 0; k < paths.size(); ++k) {
      EXPECT_EQ(tormid::cutting::EntityToBezierPoints(paths[k]), read->paths[k].points) << c.name;
      EXPECT_EQ(host::GetEntityRecord(paths[k]).box(), read->paths[k].box) << c.name << " " << k;
    }
  }
}

/// The closed loops of a path or of a compound's paths, each cubic cut into fine chords.
std::vector<std::vector<Point2D>> FlatLoops(Handle object) {
  constexpr int kChordsPerCubic = 400;
  std::vector<std::vector<Point2D>> loops;
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (!record.IsContainer(host::SubKind::kPath)) {
    for (Handle member : host::Members(record.child)) {
      for (std::vector<Point2D>& loop : FlatLoops(member)) loops.push_back(std::move(loop));
    }
    return loops;
  }
  const std::vector<Point2D> points = tormid::cutting::EntityToBezierPoints(object);
  std::vector<Point2D>& loop = loops.emplace_back();
  // Neighbouring cubics share a point, so the step is 3 while each one reads 4: seven points give
  // cubics at 0 and at 3.
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const host::Cubic c{points[k], points[k + 1], points[k + 2], points[k + 3]};
    // The end of each cubic, at parameter 1, is left out because the next one starts there. The
    // last end is left out too, so the loop is closed only when its user joins the last point to
    // the first, as CrossingsAt does.
    for (int i = 0; i < kChordsPerCubic; ++i) loop.push_back(c.At(double(i) / kChordsPerCubic));
  }
  return loops;
}

/// Where a horizontal line crosses the loops, in ascending x: the even-odd fill lies between
/// the first and the second, the third and the fourth, and so on.
std::vector<double> CrossingsAt(const std::vector<std::vector<Point2D>>& loops, double y) {
  std::vector<double> xs;
  for (const std::vector<Point2D>& loop : loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Point2D a = loop[i];
      const Point2D b = loop[(i + 1) % loop.size()];
      // A point exactly on the line counts as below it. A corner that touches the line is
      // therefore counted once where the loop passes through and twice or not at all where it
      // turns back, so the number of crossings stays even. Horizontal chords never pass the test,
      // which also keeps the divisor from being zero. From (0, 0) to (2, 4) at y = 1 the crossing
      // is at x = 0.5.
      if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

/// The area that the even-odd fills of two sets of loops have in common (or, with `difference`,
/// that the first covers and the second does not), summed along many horizontal lines.
double ScannedArea(const std::vector<std::vector<Point2D>>& first,
                   const std::vector<std::vector<Point2D>>& second, bool difference) {
  constexpr int kLines = 20000;
  double low = 1e300;
  double high = -1e300;
  // The height is taken from the first set alone, since both the common part and the difference
  // lie within it. The first set must not be empty, while the second may be, which gives the whole
  // area of the first when `difference` is set.
  for (const std::vector<Point2D>& loop : first) {
    for (const Point2D p : loop) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
  }
  const double step = (high - low) / kLines;
  double area = 0.0;
  for (int k = 0; k < kLines; ++k) {
    // Each line runs through the middle of its strip, so the width found there stands for the
    // strip's full height.
    const double y = low + (k + 0.5) * step;
    const std::vector<double> a = CrossingsAt(first, y);
    const std::vector<double> b = CrossingsAt(second, y);
    // Walk the ends of both sets of intervals in order, tracking which fills the walk is in.
    std::vector<std::pair<double, int>> ends;
    ends.reserve(a.size() + b.size());
    for (double x : a) ends.emplace_back(x, 0);
    for (double x : b) ends.emplace_back(x, 1);
    std::sort(ends.begin(), ends.end());
    bool in[2] = {false, false};
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      // Each end switches its own set on or off, and the gap up to the next end then counts or
      // not. With ends 0 and 4 of the first set and 1 and 3 of the second, the difference takes 0
      // to 1 and 3 to 4, in all 2, and the common part takes 1 to 3.
      in[ends[i].second] = !in[ends[i].second];
      if (in[0] && (difference ? !in[1] : in[1]))
        area += (ends[i + 1].first - ends[i].first) * step;
    }
  }
  return area;
}

/// Whether the loops of the one result cross themselves or each other.
bool ResultLoopsCross(Handle layer = 0) {
  // The last object of the layer is taken as the result, which holds also when the cutter was
  // kept. An empty layer counts as not crossing.
  const std::vector<Handle> objects = MembersOf(layer == 0 ? CurrentList() : layer);
  return !objects.empty() && LoopsCross(FlatLoops(objects.back()));
}

TEST_F(DifferenceTest, CutsOperandsThatLeaveASharedNodeAlmostTogether) {
  // Two paths that share their first node, their last and the line that closes them; their
  // first cubics leave the first node a hair apart in angle and cross again farther on.
  struct Case {
    const char* name;
    bool intersect;
    const char* subject;
    const char* other;
  };
  const char* low =
      "M 4.753 1.608 C 5.789 1.607 6.127 1.629 6.238 1.846 "
      "C 5.789 3.102 5.715 3.109 5.642 3.108 Z";
  const char* high =
      "M 4.753 1.608 C 5.826 1.608 6.001 1.643 6.113 1.713 "
      "C 5.962 3.077 5.825 3.108 5.642 3.108 Z";
  // Two paths, each an outline and a hole; the holes share their lines and the ends of their
  // curves, which leave one end almost together and cross once.
  const char* outline_and_hole =
      "M 2.9384 2.11 C 2.7231 2.1569 2.6523 2.1905 2.5858 2.2317 "
      "C 2.7403 1.9384 2.8745 1.917 3.0088 1.923 L 3.0088 2.112 Z "
      "M 2.9688 1.962 L 2.6258 2.162 C 2.73 2.1025 2.8476 2.0641 2.9688 2.0708 Z";
  const char* other_outline_and_hole =
      "M 2.9386 2.09 C 2.8177 2.0907 2.7089 2.135 2.6058 2.1965 "
      "C 2.7487 1.9592 2.862 1.9364 2.9888 1.9423 L 2.9888 2.0914 Z "
      "M 2.9688 1.962 L 2.6258 2.162 C 2.7354 2.0994 2.8418 2.0674 2.9688 2.0708 Z";
  // Two paths that share both nodes and the line between them; between the nodes their curves
  // cross twice, running within 3e-5 of each other from the first crossing on.
  const char* inner =
      "M 5.3313 1.7296 C 5.6672 2.3384 5.7166 2.3157 5.7583 2.2821 "
      "C 5.8296 2.223 5.8519 2.1305 5.8517 2.042 Z";
  const char* other_inner =
      "M 5.3313 1.7296 C 5.6016 2.3615 5.696 2.3351 5.7583 2.2821 "
      "C 5.8206 2.2292 5.8517 2.1492 5.8517 2.042 Z";
  // The same, with holes whose first curves leave the shared node tangent to within 2e-7
  // radian and then run on side by side, within 1e-9 of each other for 1.4e-4 inch.
  const char* outline_and_tangent_hole =
      "M 3.0087542 1.9229977 L 3.0087542 2.112889 C 2.7230769 2.1569123 2.6522368 2.1905331 "
      "2.585771 2.2316813 L 2.6146132 1.9859992 Z M 2.9687542 1.9619785 C 2.8584432 1.9601369 "
      "2.7501184 1.9788763 2.6466643 2.0168835 L 2.625771 2.0814819 C 2.729972 2.1025261 "
      "2.8475698 2.0640634 2.9687542 2.0708424 Z";
  const char* other_outline_and_tangent_hole =
      "M 2.9887542 1.9423096 L 2.9887542 2.0913968 C 2.8455952 2.0810869 2.7273344 2.1239962 "
      "2.605771 2.1964724 L 2.6306832 2.001304 Z M 2.9687542 1.9619785 C 2.8532313 1.9600499 "
      "2.7545285 1.978939 2.6466643 2.0168835 C 2.7353777 2.0994395 2.8417592 2.0673694 "
      "2.9687542 2.0708424 Z";
  const Case cases[] = {
      {"intersect", true, low, high},
      {"intersect crossing twice", true, inner, other_inner},
      {"difference", false, low, high},
      {"intersect with holes", true, outline_and_hole, other_outline_and_hole},
      {"difference with holes", false, outline_and_hole, other_outline_and_hole},
      {"intersect with tangent holes", true, outline_and_tangent_hole,
       other_outline_and_tangent_hole},
  };
  for (const Case& c : cases) {
    host::ResetHost();
    const Handle subject = DrawPath(c.subject);
    const Handle other = DrawPath(c.other);
    // The reference has to be measured before the command runs, because the command deletes both
    // operands. It comes from plain scanning and shares no cutting step with the command, only the
    // reading of the points.
    const double expected = ScannedArea(FlatLoops(subject), FlatLoops(other), !c.intersect);
    ASSERT_EQ(c.intersect ? Intersect({subject, other}) : Difference({subject, other}), 1)
        << c.name;
    EXPECT_EQ(status_.status, host::StatusWord::kDone) << c.name;
    // This guards the case itself: if the shapes hardly overlapped, an empty result could pass the
    // comparison with its tolerance of 1e-4.
    EXPECT_GT(expected, 0.01) << c.name;
    EXPECT_NEAR(std::fabs(Total(ResultAreas())), expected, 1e-4) << c.name;
    // The area alone would miss a loop that took a wrong turn at a nearly tangent crossing, since
    // a thin twist changes it by very little.
    EXPECT_FALSE(ResultLoopsCross()) << c.name;
  }
}

TEST_F(DifferenceTest, ASubjectInsideACutterThatSharesTwoOfItsCurvesIsCutAway) {
  // The cutter runs along the subject's two outer curves and closes with a line; the subject
  // closes with a curve that bulges from that line into the cutter.
  const Handle subject = DrawPath(
      "M 5.1381557175007373 2.1352042117679004 "
      "C 5.1930309977926044 2.0878197806649585 5.2286016856097186 2.0219389166673487 "
      "5.2381175367241619 1.9500638217065196 "
      "C 5.2532806545266411 1.8449449463149732 5.2384660714265801 1.7211319459801597 "
      "5.1610930895964033 1.6407122580405746 "
      "C 5.1712444638119255 1.8058882112730377 5.1635542168874302 1.971677265506373 "
      "5.1381557175007373 2.1352042117679004 Z");
  const Handle cutter = DrawPath(
      "M 5.1381557175007373 2.1352042117679004 "
      "C 5.1930309977926044 2.0878197806649585 5.2286016856097186 2.0219389166673487 "
      "5.2381175367241619 1.9500638217065196 "
      "C 5.2532806545266411 1.8449449463149732 5.2384660714265801 1.7211319459801597 "
      "5.1610930895964033 1.6407122580405746 Z");
  // The two checks before the cut show that the subject has a real area and that, by scanning, the
  // cutter covers all of it. An empty result is then the right answer and not a sign of a subject
  // that vanished on its own.
  EXPECT_GT(std::fabs(SignedArea(subject)), 0.02);
  EXPECT_LT(ScannedArea(FlatLoops(subject), FlatLoops(cutter), true), 1e-6);
  ASSERT_EQ(Difference({subject, cutter}, true), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  // With the cutter kept, an empty result shows as a drawing that holds the cutter alone.
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{cutter})) << "nothing is left of the subject";
}

TEST_F(DifferenceTest, ACutterThatFillsAHoleAlmostExactlyLeavesTheHoleAsItWas) {
  // The cutter runs along the hole's outline but for one leg: the hole's corner lies 3e-8 off
  // that leg, and its tail leaves the leg a hair before the corner. The two meet nowhere that
  // removes more than a sliver of 3e-8 by 1.6 inches.
  const Handle subject = DrawPath(
      "M 0.5 0.5 L 4 0.5 L 4 3.6 L 0.5 3.6 Z "
      "M 1.805844 1.8660315 L 2.3582397 3.3574 L 2.8193917 3.3574 L 3.3749845 1.8574 "
      "L 2.98617 1.8574 L 2.8917293 2.1306753 L 2.2869068 2.1306753 L 2.1914614 1.8574 "
      "L 1.8045547 1.8574 L 1.5485599 1 L 1.1493637 1 Z");
  const Handle cutter = DrawPath(
      "M 2.8917293 2.1306753 L 2.98617 1.8574 L 3.3749845 1.8574 L 2.8193917 3.3574 "
      "L 2.3582397 3.3574 L 1.8026469 1.8574 L 2.1914614 1.8574 L 2.2869068 2.1306753 Z");
  const double expected = ScannedArea(FlatLoops(subject), FlatLoops(cutter), true);
  // Scanning against an empty second set gives the subject's whole area. A sliver of 3e-8 by 1.6
  // is about 5e-8, far below the tolerance, so the two values agree although the outlines do not
  // quite coincide.
  EXPECT_NEAR(expected, ScannedArea(FlatLoops(subject), {}, true), 1e-4) << "nothing is cut";
  ASSERT_EQ(Difference({subject, cutter}, true), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<double> areas = ResultAreas();
  // The count catches what the area cannot: a sliver written as a path of its own would add almost
  // nothing to the sum.
  EXPECT_EQ(areas.size(), 2u) << "the outline and the hole";
  EXPECT_NEAR(std::fabs(Total(areas)), expected, 1e-4);
  EXPECT_FALSE(ResultLoopsCross());
}

TEST_F(DifferenceTest, AHoleThatBothOperandsShareIsLeftOutOnce) {
  // Both operands have the same hole; the subject's outline stands out of the cutter's at two
  // places. Neither copy of the hole bounds what is left.
  const char* hole =
      "M 5.138 2.135 C 5.193 2.088 5.229 2.022 5.238 1.95 C 5.253 1.845 5.238 1.721 5.161 1.641 "
      "C 5.171 1.806 5.164 1.972 5.138 2.135 Z";
  const Handle subject = DrawPath(std::string("M 5.337 1.964 C 5.172 2.238 5.126 2.243 5.09 2.223 "
                                              "C 5.059 1.605 5.083 1.566 5.121 1.549 "
                                              "C 5.332 1.674 5.358 1.828 5.337 1.964 Z ") +
                                  hole);
  const Handle cutter = DrawPath(std::string("M 5.004 1.516 C 5.426 1.628 5.461 1.81 5.436 1.979 "
                                             "C 3.956 2.843 3.868 2.784 3.806 2.701 "
                                             "L 0.5984 0.7461 Z ") +
                                 hole);
  const double expected = ScannedArea(FlatLoops(subject), FlatLoops(cutter), true);
  EXPECT_GT(expected, 0.005);
  ASSERT_EQ(Difference({subject, cutter}, true), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<double> areas = ResultAreas();
  // Two paths mean that neither copy of the shared hole was written. A hole written once in each
  // direction would cancel out in the sum and show only here.
  EXPECT_EQ(areas.size(), 2u) << "the two parts of the subject outside the cutter";
  EXPECT_NEAR(std::fabs(Total(areas)), expected, 1e-4);
  EXPECT_FALSE(ResultLoopsCross());
}

TEST_F(DifferenceTest, ACutterThatCrossesWhereAHoleRunsAlongTheOutlineCutsBoth) {
  // The hole shares a corner and two edges with the subject's outline, and the cutter's lower
  // curve crosses both at one point of the shared left edge: the part below it stays.
  const Handle subject = DrawPath(
      "M 2.879 2.57 L 2.879 2.489 L 2.898 2.57 Z "
      "M 3.282 2.489 L 3.002 2.57 L 2.879 2.57 L 2.879 2.489 Z");
  const Handle cutter = DrawPath(
      "M 3.304 2.378 C 3.01 2.681 2.968 2.671 2.932 2.652 L 2.6 2.58 "
      "C 3.007 2.569 3.032 2.558 3.046 2.535 L 2.982 1.949 Z");
  const double expected = ScannedArea(FlatLoops(subject), FlatLoops(cutter), true);
  EXPECT_GT(expected, 0.01);
  ASSERT_EQ(Difference({subject, cutter}, true), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<double> areas = ResultAreas();
  EXPECT_EQ(areas.size(), 2u) << "the parts of the subject left and right of the cutter";
  EXPECT_NEAR(std::fabs(Total(areas)), expected, 1e-4);
  EXPECT_FALSE(ResultLoopsCross());
}

/// Kelvra's region engine, loaded beside Tormid, for a second answer.
int MergeObjects(host::FuncStatus* status, host::MergeObjectsParams* params) {
  // The setup runs at the first call and its outcome is kept, so if it fails each later call
  // returns 0 and the test that asked for a result of 1 stops there.
  static bool bound = [] {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&HF_MergeObjects), &info) == 0) return false;
    // The library is found through the address of one of its own functions and opened with
    // RTLD_NOLOAD, which gives a handle to the copy already loaded and does not load another.
    // LibMain is then looked up through that handle, so that the entry point called is that of the
    // module holding HF_MergeObjects.
    void* module = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!module) return false;
    auto lib_main = reinterpret_cast<decltype(&LibMain)>(::dlsym(module, "LibMain"));
    return lib_main && lib_main(nullptr, 0, 0, "") == 1;
  }();
  if (!bound) return 0;
  return HF_MergeObjects(status, params);
}

TEST_F(DifferenceTest, AgreesWithTheRegionEngineOnSeededLetters) {
  const std::string letters = "ABDOPQRSaegmo8&";
  // The fixed seed makes the trials the same from run to run. Changing the letters, the ranges or
  // the order of the draws below changes each trial that follows.
  std::mt19937 random(21);
  std::uniform_real_distribution<double> shift(0.2, 1.2);
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  for (int trial = 0; trial < 12; ++trial) {
    const bool intersect = trial % 2 == 1;
    const std::string first(1, letters[pick(random)]);
    const std::string second(1, letters[pick(random)]);
    // The second letter is moved right by 0.2 to 1.2 and up or down by at most 0.5, near enough to
    // the first for their outlines to meet. The braces fix the order of the two draws, x before y.
    const Point2D offset{shift(random), shift(random) - 0.7};
    auto draw = [&] {
      host::ResetHost();
      return std::vector<Handle>{Letter(first, {0, 0}), Letter(second, offset)};
    };
    std::vector<Handle> operands = draw();
    ASSERT_EQ(intersect ? Intersect(operands) : Difference(operands), 1) << first << second;
    const double ours = Total(ResultAreas());

    // The first command removed its operands, so the same letters are drawn again on a reset host
    // for the second engine.
    operands = draw();
    host::MergeObjectsParams params;
    params.fKind = intersect ? host::MergeKind::kCommon : host::MergeKind::kCutout;
    Select(operands);
    ASSERT_EQ(Run(MergeObjects, params), 1) << first << second;
    double theirs = 0.0;
    // This engine may write its result as several objects, so the areas of all of them are added
    // up. ResultAreas would give only the last.
    for (const Written& written : WrittenIn()) theirs += Total(written.areas);
    EXPECT_NEAR(ours, theirs, 1e-6) << (intersect ? "intersect " : "difference ") << first
                                    << " and " << second << " at " << offset.x << ", " << offset.y;
  }
}

/// Every segment of every path in an object, as cubics (lines with their controls on their ends).
std::vector<host::Cubic> SegmentsOf(Handle object) {
  std::vector<host::Cubic> segments;
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) {
    const std::vector<Point2D> points = tormid::cutting::EntityToBezierPoints(object);
    for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
      segments.push_back({points[k], points[k + 1], points[k + 2], points[k + 3]});
    }
  } else {
    for (Handle member : host::Members(record.child)) {
      for (const host::Cubic& c : SegmentsOf(member)) segments.push_back(c);
    }
  }
  return segments;
}

TEST_F(DifferenceTest, ResultsLieOnTheirSourcesAndApartSubjectsComeBackAsTheyWere) {
  const Handle a = Letter("R", {0, 0});
  const Handle b = Letter("O", {0.7, 0.4});
  // The source segments are collected before the cut, as the letters are deleted by it.
  std::vector<host::Cubic> sources = SegmentsOf(a);
  for (const host::Cubic& c : SegmentsOf(b)) sources.push_back(c);
  ASSERT_EQ(Difference({a, b}), 1);
  const std::vector<host::Cubic> result = SegmentsOf(ObjectsIn().back());
  ASSERT_FALSE(result.empty());
  for (const host::Cubic& piece : result) {
    // Three inner points of each piece must lie on some source curve. A piece that was split or
    // trimmed badly would leave its source between its ends even where the ends themselves are
    // right.
    for (double t : {0.25, 0.5, 0.75}) {
      const Point2D p = piece.At(t);
      double nearest = 1e300;
      for (const host::Cubic& source : sources) {
        nearest = std::min(nearest, host::NearestPointOnCurve(source, p).distance);
      }
      EXPECT_LT(nearest, 1e-7) << "at " << p.x << ", " << p.y;
    }
  }

  host::ResetHost();
  const Handle subject = Letter("B", {0, 0});
  const Handle far = Letter("O", {5, 0});
  // The contours are read at once, while the subject still exists. The O stands 5 to the right and
  // does not touch the B, so the result should have the same points, bit for bit.
  const std::vector<std::vector<Point2D>> before = [&] {
    std::vector<std::vector<Point2D>> paths;
    for (Handle path : host::Members(host::GetEntityRecord(subject).child)) {
      paths.push_back(tormid::cutting::EntityToBezierPoints(path));
    }
    return paths;
  }();
  ASSERT_EQ(Difference({subject, far}), 1);
  std::vector<std::vector<Point2D>> after;
  for (Handle path : host::Members(host::GetEntityRecord(ObjectsIn().back()).child)) {
    after.push_back(tormid::cutting::EntityToBezierPoints(path));
  }
  // The order of the contours in the result is not part of what is tested, so both lists are
  // sorted by their number of points before they are compared.
  std::sort(after.begin(), after.end(),
            [](const auto& x, const auto& y) { return x.size() < y.size(); });
  std::vector<std::vector<Point2D>> expected = before;
  std::sort(expected.begin(), expected.end(),
            [](const auto& x, const auto& y) { return x.size() < y.size(); });
  EXPECT_EQ(after, expected);
}

TEST_F(DifferenceTest, TheDirectionSumsAreTheSignedAreaOfEachContour) {
  for (const char* letter : {"B", "g", "8", "&", "S"}) {
    const Handle glyph = Letter(letter, {0.3, -0.2}, 3.0, "DejaVu Serif");
    for (Handle path : host::Members(host::GetEntityRecord(glyph).child)) {
      const std::vector<Point2D> points = tormid::cutting::EntityToBezierPoints(path);
      // The area inside a closed contour is minus the integral of y dx, positive when it runs
      // counterclockwise. For the unit square drawn that way only the top edge contributes, 1
      // times -1, so the integral is -1 and the area 1.
      EXPECT_NEAR(-tormid::cutting::SignedYdx(points), SignedArea(path), 1e-12) << letter;
      // The direction is just the sign of that area: 1 for counterclockwise, -1 for clockwise. The
      // letters with holes supply contours of both kinds.
      EXPECT_EQ(tormid::cutting::CurveSlotDirection(points), SignedArea(path) > 0 ? 1 : -1)
          << letter;
    }
  }
}

TEST_F(DifferenceTest, LettersOnOneBaselineAreCutCleanlyAlongIt) {
  // The stem of the b stands on the E's bottom edge, and its bowl crosses that edge: the edge
  // split where the bowl crosses it must stay on its line, or the stem's foot is lost beside it
  // and the result keeps a cut line along the baseline.
  auto draw = [] {
    host::ResetHost();
    return std::vector<Handle>{Letter("E", {0, 0}, 2.9, "DejaVu Sans Bold"),
                               Letter("b", {0.5, 0}, 2.9, "DejaVu Sans Bold")};
  };
  ASSERT_EQ(Difference(draw()), 1);
  // Length is compared as well as area because a cut line left along the baseline encloses
  // nothing: the area would still agree, while the line would add its length to the outline.
  const double ours = OutlineLength(ObjectsIn().back());
  const double our_area = Total(ResultAreas());
  const std::vector<Handle> operands = draw();
  host::MergeObjectsParams params;
  params.fKind = host::MergeKind::kCutout;
  Select(operands);
  ASSERT_EQ(Run(MergeObjects, params), 1);
  double theirs = 0.0;
  double their_area = 0.0;
  for (const Written& written : WrittenIn()) {
    // Lengths and areas are summed over all objects the other engine wrote, to be set against the
    // single object of Difference.
    theirs += OutlineLength(written.object);
    their_area += Total(written.areas);
  }
  EXPECT_NEAR(our_area, their_area, 1e-6);
  EXPECT_NEAR(ours, theirs, 1e-6);
}

}  // namespace
}  // namespace sarvello::test
