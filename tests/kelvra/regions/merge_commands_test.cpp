// The merge and automatic paths commands on the document: what they write, what they delete,
// how they refuse, and that one undo gives the drawing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/params/merge.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "kelvra/exports.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_writers.h"
#include "standin/session.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::MergeKind;
using host::StatusWord;
using sarvello::test::AbsoluteArea;
using sarvello::test::BoxOf;
using sarvello::test::DrawRectangle;
using sarvello::test::DrawWord;
using sarvello::test::ExpectBox;
using sarvello::test::SignedArea;

void ExpectAreas(std::vector<double> actual, std::vector<double> expected) {
  ASSERT_EQ(actual.size(), expected.size());
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9);
}

/// Boxes of rectangles that come through a merge unchanged agree to rounding.
constexpr double kExactBox = 1e-12;

class MergeCommandTest : public sarvello::test::KelvraCommandTest {
 protected:
  int Merge(MergeKind kind) {
    params_.fKind = kind;
    return Run(HF_MergeObjects, params_);
  }

  int AutomaticPaths() { return Run(HF_AutomaticPaths); }

  /// A one-letter text drawn and copied into the layer as paths: the copy's object.
  Handle LetterPaths(const char* letter, const sarvello::test::Lettering& lettering) {
    const Handle text = DrawWord(letter, lettering, host::lists::kFirstScratch);
    EXPECT_TRUE(host::CopyEntityAsPaths(text, CurrentLayer()));
    host::ClearEntityList(host::lists::kFirstScratch);
    return host::GetEntityRecord(host::ListHeadOf(CurrentLayer())).last;
  }

  /// The area that a merge of the two objects writes, the first selected first; then undone.
  double MergedArea(MergeKind kind, Handle first, Handle second) {
    Select({first, second});
    EXPECT_EQ(Merge(kind), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    double area = 0.0;
    for (const Written& written : WrittenIn(CurrentLayer())) area += AbsoluteArea(written.object);
    EXPECT_TRUE(host::Undo());
    return area;
  }

  host::MergeObjectsParams params_;
};

struct BooleanCase {
  const char* name;
  MergeKind kind;
  std::vector<double> areas;  // the paths of the one compound written
  host::Box2D box;
};

TEST_F(MergeCommandTest, TwoOverlappingSquaresInOneLayer) {
  const BooleanCase cases[] = {
      {"weld", MergeKind::kWeld, {7}, {{0, 0}, {3, 3}}},
      {"cutout", MergeKind::kCutout, {3}, {{0, 0}, {2, 2}}},
      {"common", MergeKind::kCommon, {1}, {{1, 1}, {2, 2}}},
      {"xor", MergeKind::kXor, {3, 3}, {{0, 0}, {3, 3}}},
      {"loop separation", MergeKind::kLoopSeparation, {7, 1}, {{0, 0}, {3, 3}}},
  };
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  for (const BooleanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Select({p, q});
    ASSERT_EQ(Merge(c.kind), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_EQ(host::GetHostState().selection_count, 0u);
    EXPECT_TRUE(host::GetEntityRecord(p).dead);
    EXPECT_TRUE(host::GetEntityRecord(q).dead);
    const std::vector<Written> written = WrittenIn(CurrentLayer());
    ASSERT_EQ(written.size(), 1u);
    ExpectAreas(written[0].areas, c.areas);
    ExpectBox(BoxOf(written[0].object), c.box, kExactBox);
    EXPECT_TRUE(MessagesShown().empty());

    ASSERT_TRUE(host::Undo());
    EXPECT_FALSE(host::GetEntityRecord(p).dead);
    EXPECT_FALSE(host::GetEntityRecord(q).dead);
    EXPECT_TRUE(host::GetEntityRecord(written[0].object).dead);
    EXPECT_EQ(WrittenIn(CurrentLayer()).size(), 2u);
  }
}

TEST_F(MergeCommandTest, KeepCutterLeavesTheSecondObject) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  Select({p, q});
  params_.keep_cutter = true;
  ASSERT_EQ(Merge(MergeKind::kCutout), 1);
  EXPECT_TRUE(host::GetEntityRecord(p).dead);
  EXPECT_FALSE(host::GetEntityRecord(q).dead);
  EXPECT_EQ(WrittenIn(CurrentLayer()).size(), 2u);
}

TEST_F(MergeCommandTest, WeldKeepsLayersApartUnlessAResultColourIsChosen) {
  const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
  const Handle red_layer = host::GetLayerForColor(host::lists::kDrawingLayers, red);
  const Handle black_layer = CurrentLayer();
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3}, red_layer);
  Select({p, q});
  ASSERT_EQ(Merge(MergeKind::kWeld), 1);
  ASSERT_EQ(WrittenIn(black_layer).size(), 1u);
  ExpectAreas(WrittenIn(black_layer)[0].areas, {4});
  ASSERT_EQ(WrittenIn(red_layer).size(), 1u);
  ExpectAreas(WrittenIn(red_layer)[0].areas, {4});

  ASSERT_TRUE(host::Undo());
  Select({p, q});
  params_.result_colour = true;
  params_.colour = 1;  // Red, made after Black
  ASSERT_EQ(Merge(MergeKind::kWeld), 1);
  EXPECT_TRUE(WrittenIn(black_layer).empty());
  ASSERT_EQ(WrittenIn(red_layer).size(), 1u);
  ExpectAreas(WrittenIn(red_layer)[0].areas, {7});
}

struct ShapesCase {
  const char* name;
  host::Point2D a_min, a_max, b_min, b_max;
  MergeKind kind;
  std::vector<double> areas;  // empty: nothing written
};

TEST_F(MergeCommandTest, TouchingContainedAndIdenticalShapes) {
  const ShapesCase cases[] = {
      {"corner touch weld", {0, 0}, {2, 2}, {2, 2}, {4, 4}, MergeKind::kWeld, {4, 4}},
      {"hole cut", {0, 0}, {4, 4}, {1, 1}, {2, 2}, MergeKind::kCutout, {16, -1}},
      {"covered shape cut", {1, 1}, {2, 2}, {0, 0}, {4, 4}, MergeKind::kCutout, {}},
      {"contained weld", {0, 0}, {4, 4}, {1, 1}, {2, 2}, MergeKind::kWeld, {16}},
      {"identical weld", {0, 0}, {2, 2}, {0, 0}, {2, 2}, MergeKind::kWeld, {4}},
      {"identical common", {0, 0}, {2, 2}, {0, 0}, {2, 2}, MergeKind::kCommon, {4}},
      {"identical cutout", {0, 0}, {2, 2}, {0, 0}, {2, 2}, MergeKind::kCutout, {}},
      {"disjoint common", {0, 0}, {1, 1}, {5, 5}, {6, 6}, MergeKind::kCommon, {}},
  };
  for (const ShapesCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle a = DrawRectangle(c.a_min, c.a_max);
    const Handle b = DrawRectangle(c.b_min, c.b_max);
    Select({a, b});
    ASSERT_EQ(Merge(c.kind), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    EXPECT_TRUE(host::GetEntityRecord(a).dead);
    EXPECT_TRUE(host::GetEntityRecord(b).dead);
    const std::vector<Written> written = WrittenIn(CurrentLayer());
    if (c.areas.empty()) {
      EXPECT_TRUE(written.empty());
    } else {
      ASSERT_EQ(written.size(), 1u);
      ExpectAreas(written[0].areas, c.areas);
    }
  }
}

// The percent sign of a serif face laid over that of its sans face, half an inch high: the rings'
// outlines coincide, and the counters, of one width, cross in lenses a few millionths wide at
// their sides. The serif sign lies inside the sans one but for the lenses, so a weld gives the
// sans sign and the common part the serif one, each with both counters open.
// A compound whose inner loop starts 5e-8 above the square's bottom edge and runs on along it,
// turned down by 1e-7 rad, is a square with a hole: welded with a rectangle apart, the hole stays.
TEST_F(MergeCommandTest, AHoleRunningAHairAboveItsOutlineStaysAHole) {
  const std::vector<host::Point2D> hole = {
      {1.2, 5e-8}, {1.5, 5e-8 - 0.3 * std::sin(1e-7)}, {1.4, 1}, {1, 0.8}};
  double hole_area = 0.0;
  for (std::size_t i = 0; i < hole.size(); ++i) {
    const host::Point2D p = hole[i], q = hole[(i + 1) % hole.size()];
    hole_area += 0.5 * (p.x * q.y - q.x * p.y);
  }
  const Handle compound = sarvello::test::DrawCompound({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, hole});
  const Handle apart = DrawRectangle({5, 5}, {6, 6});
  EXPECT_NEAR(MergedArea(MergeKind::kWeld, compound, apart), 4 - std::fabs(hole_area) + 1, 1e-9);
}

TEST_F(MergeCommandTest, PercentSignsOfTwoFacesOneInsideTheOther) {
  auto percent = [&](const char* font) {
    return LetterPaths("%", {font, 0.5, {65.0 / 64, 110.0 / 64}});
  };
  const Handle serif = percent("DejaVu Serif");
  const Handle sans = percent("DejaVu Sans");
  const double serif_area = AbsoluteArea(serif), sans_area = AbsoluteArea(sans);
  struct Case {
    const char* name;
    Handle first, second;
    MergeKind kind;
    double area;  // 0: nothing written
  };
  const Case cases[] = {
      {"weld", serif, sans, MergeKind::kWeld, sans_area},
      {"weld the other way", sans, serif, MergeKind::kWeld, sans_area},
      {"common", serif, sans, MergeKind::kCommon, serif_area},
      {"common the other way", sans, serif, MergeKind::kCommon, serif_area},
      {"serif less sans", serif, sans, MergeKind::kCutout, 0.0},
      {"sans less serif", sans, serif, MergeKind::kCutout, sans_area - serif_area},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select({c.first, c.second});
    ASSERT_EQ(Merge(c.kind), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    double area = 0.0;
    for (const Written& written : WrittenIn(CurrentLayer())) {
      area += AbsoluteArea(written.object);
      if (c.kind == MergeKind::kCutout) continue;
      // Two rings, each with its counter as a hole, and the stroke.
      EXPECT_EQ(
          std::count_if(written.areas.begin(), written.areas.end(), [](double a) { return a < 0; }),
          2);
      EXPECT_EQ(written.areas.size(), 5u);
    }
    // The lenses, less than a millionth of a square inch, may fall to either side.
    EXPECT_NEAR(area, c.area, 1e-6);
    if (c.area == 0.0) {
      EXPECT_TRUE(WrittenIn(CurrentLayer()).empty());
    }
    ASSERT_TRUE(host::Undo());
  }
}

/// The chords of an object's paths, each curve cut into many, for a sampled measure of area that
/// owes nothing to the engine.
std::vector<std::pair<host::Point2D, host::Point2D>> Chords(Handle object) {
  constexpr int kPieces = 64;
  std::vector<std::pair<host::Point2D, host::Point2D>> chords;
  for (const Handle path : sarvello::test::MembersOf(object)) {
    const std::vector<Handle> nodes = sarvello::test::MembersOf(path);
    if (nodes.empty()) continue;
    host::Point2D start = host::GetEntityRecord(nodes.front()).first();
    host::Point2D from = start;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
      const host::EntityRecord& node = host::GetEntityRecord(nodes[i]);
      if (const auto* control = node.As<host::CurveControl>()) {
        const host::Cubic curve{from, control->control1, control->control2, control->end};
        for (int piece = 1; piece <= kPieces; ++piece) {
          const host::Point2D to = curve.At(static_cast<double>(piece) / kPieces);
          chords.emplace_back(from, to);
          from = to;
        }
      } else {
        chords.emplace_back(from, node.first());
        from = node.first();
      }
    }
    chords.emplace_back(from, start);
  }
  return chords;
}

bool InsideChords(const std::vector<std::pair<host::Point2D, host::Point2D>>& chords,
                  host::Point2D point) {
  bool inside = false;
  for (const auto& [p, q] : chords) {
    if ((p.y > point.y) != (q.y > point.y) &&
        point.x < p.x + (point.y - p.y) * (q.x - p.x) / (q.y - p.y)) {
      inside = !inside;
    }
  }
  return inside;
}

/// The area inside both objects, sampled at the centres of a fine grid over their boxes.
double SampledCommonArea(Handle a, Handle b) {
  constexpr int kSteps = 600;
  const host::Box2D box_a = BoxOf(a), box_b = BoxOf(b);
  const host::Point2D min{std::max(box_a.min.x, box_b.min.x), std::max(box_a.min.y, box_b.min.y)};
  const host::Point2D max{std::min(box_a.max.x, box_b.max.x), std::min(box_a.max.y, box_b.max.y)};
  if (min.x >= max.x || min.y >= max.y) return 0.0;
  const auto chords_a = Chords(a), chords_b = Chords(b);
  const double dx = (max.x - min.x) / kSteps, dy = (max.y - min.y) / kSteps;
  int hits = 0;
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      const host::Point2D point{min.x + (i + 0.5) * dx, min.y + (j + 0.5) * dy};
      if (InsideChords(chords_a, point) && InsideChords(chords_b, point)) ++hits;
    }
  }
  return hits * dx * dy;
}

// A serif "e" laid a sixty-fourth of an inch above a serif "o" of its size: the sides of their
// counters run close together, and the e's bar crosses the o's counter. The common part, the
// weld and the cutouts must agree with the areas sampled over the two letters.
TEST_F(MergeCommandTest, ALetterLaidJustAboveAnotherWeldsByItsArea) {
  const Handle e = LetterPaths("e", {"DejaVu Serif", 1.125, {65.0 / 64, 65.0 / 64}});
  const Handle o = LetterPaths("o", {"DejaVu Serif", 1.125, {65.0 / 64, 1.0}});
  const double e_area = AbsoluteArea(e), o_area = AbsoluteArea(o);
  const double common = SampledCommonArea(e, o);
  const struct {
    const char* name;
    MergeKind kind;
    bool e_first;
    double area;
  } cases[] = {
      {"weld", MergeKind::kWeld, true, e_area + o_area - common},
      {"weld the other way", MergeKind::kWeld, false, e_area + o_area - common},
      {"common", MergeKind::kCommon, true, common},
      {"common the other way", MergeKind::kCommon, false, common},
      {"e less o", MergeKind::kCutout, true, e_area - common},
      {"o less e", MergeKind::kCutout, false, o_area - common},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(MergedArea(c.kind, c.e_first ? e : o, c.e_first ? o : e), c.area, 2e-3)
        << c.name << ", sampled common part " << common;
  }
}

// Letters laid over each other where an outline of one passes a hair beside a corner of the
// other: a stem's corner half a millionth of an inch above the end of a bowl's curve that runs
// on along the stem's top, small letters whose crossings fall a hair off their nodes, and two
// bowls that leave a shared node along one tangent, one inside the other. The weld and the
// common part cover the two letters' areas between them, and the cutout is the first letter
// less the common part.
TEST_F(MergeCommandTest, LettersWhoseOutlinesPassAHairBesideACornerWeldAsTheyLie) {
  struct Letter {
    const char* glyph;
    const char* font;
    double height;
    host::Point2D corner;
  };
  struct Case {
    const char* name;
    Letter first, second;
  };
  const Case cases[] = {
      {"K over B, two inches",
       {"K", "DejaVu Sans", 2.0, {58.0 / 64, 1}},
       {"B", "DejaVu Sans", 2.0, {31.0 / 64, 1}}},
      {"R beside D, a sixteenth",
       {"R", "DejaVu Sans", 1.0 / 16, {0, 0}},
       {"D", "DejaVu Sans", 1.0 / 16, {1.0 / 32, 0}}},
      {"O on Q, half an inch",
       {"Q", "DejaVu Serif", 0.5, {1.0 / 32, 0}},
       {"O", "DejaVu Serif", 0.5, {1.0 / 32, 0}}},
  };
  auto letter = [&](const Letter& l) { return LetterPaths(l.glyph, {l.font, l.height, l.corner}); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle first = letter(c.first);
    const Handle second = letter(c.second);
    const double first_area = AbsoluteArea(first), second_area = AbsoluteArea(second);
    const double weld = MergedArea(MergeKind::kWeld, first, second);
    const double common = MergedArea(MergeKind::kCommon, first, second);
    const double cutout = MergedArea(MergeKind::kCutout, first, second);
    // Where outlines run closer than the junction tolerance a sliver may fall either way.
    const double slack = 1e-6 * (first_area + second_area) + 2e-6;
    EXPECT_GT(common, 0.0);
    EXPECT_NEAR(weld + common, first_area + second_area, slack);
    EXPECT_NEAR(cutout, first_area - common, slack);
  }
}

// A small circle inside a large one, touching it at one point, adds nothing to a weld with a
// third circle that crosses the large one: in whatever order they come, the weld covers just
// the two large circles. The touch falls on the circles' shared bottom point, where their
// quarters end, and then on a point inside their quarters.
TEST_F(MergeCommandTest, ACircleTouchingAnotherFromInsideAddsNothingToAWeld) {
  struct Scene {
    const char* name;
    host::Point2D small_centre;
    host::Point2D other_centre;
  };
  const double half_root2 = std::sqrt(0.5);
  const Scene scenes[] = {
      {"touch where quarters end", {4, 3}, {2, 4}},
      {"touch inside quarters",
       {4 + half_root2, 4 - half_root2},
       {4 + 2 * half_root2, 4 + 2 * half_root2}},
  };
  const host::Point2D large_centre{4, 4};
  // Two circles of radius 2 whose centres lie 2 apart.
  const double true_area = 16 * std::acos(-1.0) / 3 + 2 * std::sqrt(3.0);
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    host::ResetHost();
    Select({sarvello::test::DrawCircle(large_centre, 2),
            sarvello::test::DrawCircle(scene.other_centre, 2)});
    ASSERT_EQ(Merge(MergeKind::kWeld), 1);
    const std::vector<Written> two = WrittenIn(CurrentLayer());
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(two[0].areas.size(), 1u);
    // Cubic circles hold a little more than true ones.
    EXPECT_NEAR(two[0].areas[0], true_area, 0.01);

    int order[] = {0, 1, 2};
    do {
      SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
      host::ResetHost();
      const host::Point2D centres[] = {large_centre, scene.small_centre, scene.other_centre};
      const double radii[] = {2, 1, 2};
      std::vector<Handle> circles;
      for (int i : order) circles.push_back(sarvello::test::DrawCircle(centres[i], radii[i]));
      Select(circles);
      ASSERT_EQ(Merge(MergeKind::kWeld), 1);
      const std::vector<Written> three = WrittenIn(CurrentLayer());
      ASSERT_EQ(three.size(), 1u);
      ASSERT_EQ(three[0].areas.size(), 1u);
      EXPECT_NEAR(three[0].areas[0], two[0].areas[0], 1e-6);
    } while (std::next_permutation(std::begin(order), std::end(order)));
  }
}

// A circle of radius 0.5 that touches one of radius 2 from inside, halfway along a quarter of
// both. About the touch the two run within the tolerance of each other over a stretch, and the
// weld must still read them as touching, whichever comes first: it is the large circle, to the
// area that its four cubics enclose.
TEST_F(MergeCommandTest, ACircleTouchingAnotherInsideAQuarterWeldsToTheLargerOne) {
  const double k = 4.0 / 3.0 * std::tan(std::acos(-1.0) / 8.0);  // quarter handle per radius
  const double radius = 2;
  const double cubic_circle_area = radius * radius * (2 + 12 * k / 5 - 3 * k * k / 5);
  const host::Point2D large_centre{4, 4};
  const double touch_angle = 7 * std::acos(-1.0) / 4;
  const double small_radius = 0.5;
  const host::Point2D small_centre =
      large_centre +
      host::Point2D{std::cos(touch_angle), std::sin(touch_angle)} * (radius - small_radius);
  for (const bool small_first : {true, false}) {
    SCOPED_TRACE(small_first ? "small first" : "large first");
    host::ResetHost();
    const Handle first = small_first ? sarvello::test::DrawCircle(small_centre, small_radius)
                                     : sarvello::test::DrawCircle(large_centre, radius);
    const Handle second = small_first ? sarvello::test::DrawCircle(large_centre, radius)
                                      : sarvello::test::DrawCircle(small_centre, small_radius);
    Select({first, second});
    ASSERT_EQ(Merge(MergeKind::kWeld), 1);
    const std::vector<Written> welded = WrittenIn(CurrentLayer());
    ASSERT_EQ(welded.size(), 1u);
    ASSERT_EQ(welded[0].areas.size(), 1u);
    EXPECT_NEAR(welded[0].areas[0], cubic_circle_area, 1e-9);
  }
}

TEST_F(MergeCommandTest, RefusalsLeaveTheDocumentAsItWas) {
  const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
  const Handle red_layer = host::GetLayerForColor(host::lists::kDrawingLayers, red);
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3}, red_layer);
  const Handle r = DrawRectangle({5, 5}, {6, 6});
  struct Refusal {
    const char* name;
    std::initializer_list<Handle> selected;
    int kind;
    std::vector<int> messages;
  };
  const int kDifferentLayers = static_cast<int>(host::ErrorMessage::kDifferentLayers);
  const Refusal refusals[] = {
      {"common across layers", {p, q}, 2, {kDifferentLayers}},
      {"loop separation across layers", {p, q}, 5, {kDifferentLayers}},
      {"cutout of three", {p, q, r}, 1, {}},
      {"unknown kind", {p, r}, 6, {}},
      {"nothing selected", {}, 0, {}},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    Select(refusal.selected);
    EXPECT_EQ(Merge(static_cast<MergeKind>(refusal.kind)), 0);
    EXPECT_EQ(status_.status, StatusWord::kNothingDone);
    EXPECT_EQ(MessagesShown(), refusal.messages);
    EXPECT_EQ(WrittenIn(CurrentLayer()).size(), 2u);
    for (Handle object : {p, q, r}) EXPECT_FALSE(host::GetEntityRecord(object).dead);
  }
}

TEST_F(MergeCommandTest, AnOpenLineAloneFailsAndBesideAShapeStays) {
  const Handle line = sarvello::test::DrawPath("M 0 5 L 3 6");
  ASSERT_NE(line, 0u);
  Select({line});
  EXPECT_EQ(Merge(MergeKind::kWeld), 0);
  EXPECT_EQ(MessagesShown(),
            std::vector<int>{static_cast<int>(host::StatusMessage::kUnusableValue)});
  Select({line});
  EXPECT_EQ(Merge(MergeKind::kLoopSeparation), 0);
  EXPECT_EQ(MessagesShown(),
            std::vector<int>{static_cast<int>(host::StatusMessage::kNoClosedShape)});
  EXPECT_FALSE(host::GetEntityRecord(line).dead);

  const Handle p = DrawRectangle({0, 0}, {2, 2});
  const Handle q = DrawRectangle({1, 1}, {3, 3});
  Select({p, line, q});
  ASSERT_EQ(Merge(MergeKind::kWeld), 1);
  const std::vector<Written> written = WrittenIn(CurrentLayer());
  ASSERT_EQ(written.size(), 1u);
  ExpectAreas(written[0].areas, {7, 0});
  std::size_t open_paths = 0;
  for (Handle path : host::Members(written[0].object))
    open_paths += !sarvello::test::IsClosed(path);
  EXPECT_EQ(open_paths, 1u);
}

TEST_F(MergeCommandTest, AutomaticPathsNestEachLayerAndLeaveTexts) {
  const Handle squares[] = {DrawRectangle({-3, -3}, {3, 3}), DrawRectangle({-2, -2}, {2, 2}),
                            DrawRectangle({-1, -1}, {1, 1}), DrawRectangle({10, 0}, {11, 1})};
  const Handle text = DrawWord("o", {.anchor = {0, 10}});
  ASSERT_NE(text, 0u);
  Select({squares[0], squares[1], squares[2], squares[3], text});

  ASSERT_EQ(AutomaticPaths(), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  for (Handle square : squares) EXPECT_TRUE(host::GetEntityRecord(square).dead);
  EXPECT_FALSE(host::GetEntityRecord(text).dead);
  const std::vector<Written> written = WrittenIn(CurrentLayer());
  ASSERT_EQ(written.size(), 3u);  // the text, then the new objects
  EXPECT_EQ(written[0].object, text);
  EXPECT_EQ(written[1].areas, (std::vector<double>{36, -16, 4}));
  EXPECT_TRUE(host::GetEntityRecord(written[2].object).IsContainer(host::SubKind::kPath));
  EXPECT_EQ(written[2].areas, std::vector<double>{1});
  EXPECT_EQ(host::GetHostState().selection_count, 3u);
  EXPECT_TRUE(host::IsInSelection(text));
  EXPECT_TRUE(host::IsInSelection(written[1].object));
  EXPECT_TRUE(host::IsInSelection(written[2].object));
  ASSERT_TRUE(host::Undo());
  for (Handle square : squares) EXPECT_FALSE(host::GetEntityRecord(square).dead);
  EXPECT_TRUE(host::GetEntityRecord(written[1].object).dead);
}

TEST_F(MergeCommandTest, PickToolConversionOfOnePath) {
  const Handle p = DrawRectangle({0, 0}, {2, 2});
  RegionRecord* list = nullptr;
  ASSERT_EQ(BO_Link2reg(p, &list), 10);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->contours.front()->path->slot_count(), 5);
  EXPECT_EQ(list->area, -4.0);
  EXPECT_FALSE(list->open);
  ExpectBox(list->box, {{0, 0}, {2, 2}}, kExactBox);
  BO_FreeREGLISTall(&list);

  const Handle polyline = sarvello::test::DrawPath("M 0 0 L 1 0 L 1 1");
  ASSERT_EQ(BO_Link2reg(polyline, &list), 50);
  EXPECT_TRUE(list->open);
  EXPECT_EQ(list->area, 0.0);
  BO_FreeREGLISTall(&list);

  // A path without nodes, and an object that is no path, leave the variable alone.
  const auto empty = host::BeginPathEntity(CurrentLayer(), host::SubKind::kPath, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(BO_Link2reg(empty->object, &list), -4);
  EXPECT_EQ(BO_Link2reg(host::CreateEllipseEntity(CurrentLayer(), {0, 0}, {1, 1}), &list), -4);
  EXPECT_EQ(list, nullptr);
}

TEST_F(MergeCommandTest, AWriterThatMeetsAGapRemovesWhatItBegan) {
  ContourList pieces;
  pieces.push_back(std::make_unique<ContourRecord>());
  pieces.back()->path = std::make_unique<PathRecord>(testing::TestPath({0, 0}).Line({1, 0}));
  pieces.push_back(std::make_unique<ContourRecord>());
  pieces.back()->path = std::make_unique<PathRecord>(testing::TestPath({1.001, 0}).Line({0, 0}));
  const Result<Handle> written = WriteContourPath(pieces, {CurrentLayer(), true, 0}, false);
  EXPECT_EQ(written.code(), Code::kBadArgument);
  EXPECT_TRUE(WrittenIn(CurrentLayer()).empty());
}

TEST_F(MergeCommandTest, AClosedSpeckIsNotWrittenAsAnOpenPath) {
  // The corner of a shadow's gap, as the engine left it: three points within half a millionth
  // of an inch, which the host could not close.
  const Point2D start = {3.1253844955261463, -5.8960866098406965};
  const auto speck = [&] {
    ContourList contour;
    contour.push_back(std::make_unique<ContourRecord>());
    contour.back()->path = std::make_unique<PathRecord>(
        testing::TestPath(start).Lines({start, {3.1253840559024737, -5.8960869180902575}, start}));
    return contour;
  };
  const Result<Handle> written = WriteContourPath(speck(), {CurrentLayer(), true, 0}, false);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(*written, host::kNoHandle);
  EXPECT_TRUE(WrittenIn(CurrentLayer()).empty());

  // The same points as an open path are written as they are.
  const Result<Handle> open = WriteContourPath(speck(), {CurrentLayer(), true, 0}, true);
  ASSERT_TRUE(open.ok());
  EXPECT_EQ(WrittenIn(CurrentLayer()).size(), 1u);
}

TEST_F(MergeCommandTest, ATextConvertsThroughAScratchCopyThatIsGone) {
  const Handle text = DrawWord("O", {.height = 2});
  RegionList regions;
  RunCommand([&] {
    Result<RegionList> read = ReadEntityRegions(text, ConversionMode::kContainment);
    EXPECT_EQ(read.code(), Code::kDone);
    if (read) regions = std::move(*read);
    EXPECT_EQ(host::CountChain(host::lists::kLastScratch), 0u);
    host::SetBusyState(host::BusyState::kEnd);
  });
  // The letter O: an outline with its counter as a hole.
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions.front()->children.size(), 1u);
}

}  // namespace
}  // namespace kelvra
