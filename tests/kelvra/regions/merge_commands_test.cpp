// The merge and automatic paths commands on the document: what they write, what they delete,
// how they refuse, and that one undo gives the drawing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

/// The area inside both objects, sampled at the centres of a fine grid over their boxes.
double SampledCommonArea(Handle a, Handle b);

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

  /// What a merge of the two objects writes, the first selected first, with the area it
  /// covers; then undone.
  struct Merged {
    std::vector<Written> written;
    double area = 0.0;
  };
  Merged MergeAndUndo(MergeKind kind, Handle first, Handle second) {
    Select({first, second});
    EXPECT_EQ(Merge(kind), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    Merged merged{WrittenIn(CurrentLayer())};
    for (const Written& written : merged.written) merged.area += AbsoluteArea(written.object);
    EXPECT_TRUE(host::Undo());
    return merged;
  }

  /// The area that a merge of the two objects writes, the first selected first; then undone.
  double MergedArea(MergeKind kind, Handle first, Handle second) {
    return MergeAndUndo(kind, first, second).area;
  }

  /// A weld of the object with a square apart covers the object as its picture fills it,
  /// sampled by the even-odd rule, and the square.
  void ExpectWeldCoversPicture(Handle object) {
    const Handle apart = DrawRectangle({5, 5}, {6, 6});
    const double filled = SampledCommonArea(object, object);
    EXPECT_NEAR(MergedArea(MergeKind::kWeld, object, apart), filled + 1, 2e-3);
  }

  /// A merge of two objects, checked by ExpectMergesAsSampled.
  struct SampledMerge {
    const char* name;
    MergeKind kind;
    bool second_first = false;  // the second object is selected first
    std::size_t paths = 0;      // where counted: the paths of the one compound written
  };

  /// Runs each merge of the two objects and checks the area it writes, to `tolerance` (square
  /// inches), against their areas and their common part sampled over them: a weld covers both
  /// less the common part, and a cutout the object selected first less it. The areas written,
  /// in the order of the merges.
  std::vector<double> ExpectMergesAsSampled(Handle first, Handle second,
                                            const std::vector<SampledMerge>& merges,
                                            double tolerance) {
    std::vector<double> areas;
    const double first_area = AbsoluteArea(first), second_area = AbsoluteArea(second);
    const double common = SampledCommonArea(first, second);
    for (const SampledMerge& merge : merges) {
      SCOPED_TRACE(merge.name);
      double expected = 0.0;
      switch (merge.kind) {
        case MergeKind::kWeld:
          expected = first_area + second_area - common;
          break;
        case MergeKind::kCommon:
          expected = common;
          break;
        case MergeKind::kCutout:
          expected = (merge.second_first ? second_area : first_area) - common;
          break;
        default:
          ADD_FAILURE() << "no sampled area for this merge kind";
      }
      const Merged merged = merge.second_first ? MergeAndUndo(merge.kind, second, first)
                                               : MergeAndUndo(merge.kind, first, second);
      EXPECT_NEAR(merged.area, expected, tolerance) << "sampled common part " << common;
      if (merge.paths != 0) {
        EXPECT_EQ(merged.written.size(), 1u);
        if (!merged.written.empty()) {
          EXPECT_EQ(merged.written[0].areas.size(), merge.paths);
        }
      }
      areas.push_back(merged.area);
    }
    return areas;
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

/// The chords of an object's paths (or of the path it is), each curve cut into many, for a sampled
/// measure of area that owes nothing to the engine.
std::vector<std::pair<host::Point2D, host::Point2D>> Chords(Handle object) {
  constexpr int kPieces = 64;
  std::vector<std::pair<host::Point2D, host::Point2D>> chords;
  const std::vector<Handle> paths = host::GetEntityRecord(object).IsContainer(host::SubKind::kPath)
                                        ? std::vector<Handle>{object}
                                        : sarvello::test::MembersOf(object);
  for (const Handle path : paths) {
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
  ExpectMergesAsSampled(e, o,
                        {{"weld", MergeKind::kWeld},
                         {"weld the other way", MergeKind::kWeld, true},
                         {"common", MergeKind::kCommon},
                         {"common the other way", MergeKind::kCommon, true},
                         {"e less o", MergeKind::kCutout},
                         {"o less e", MergeKind::kCutout, true}},
                        2e-3);
}

// A letter and a copy of it a few hundred-thousandths of an inch away, as lettering pasted twice
// and nudged: the copies' outlines, and their counters, run together all along within the
// junction tolerance. The weld and the common part are one letter, a path for its outline and
// one for each counter, by their areas: neither two outlines that the picture's fill cancels nor
// a counter filled in.
TEST_F(MergeCommandTest, ALetterAndItsCopyAHairAwayMergeAsOneLetter) {
  struct Case {
    const char* letter;
    const char* face;
    host::Point2D copy_at;  // the letter itself stands at (1, 1)
    std::size_t paths;
  };
  const Case cases[] = {
      {"o", "DejaVu Sans", {1.0, 1.000024}, 2},
      {"d", "DejaVu Sans", {1.0, 1.000024}, 2},
      {"8", "DejaVu Sans", {1.0, 1.000024}, 3},
      {"t", "DejaVu Serif Italic", {0.9999823, 1.000024}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    host::ResetHost();
    const Handle letter = LetterPaths(c.letter, {c.face, 1.0, {1.0, 1.0}});
    const Handle copy = LetterPaths(c.letter, {c.face, 1.0, c.copy_at});
    ExpectMergesAsSampled(letter, copy,
                          {{"weld", MergeKind::kWeld, false, c.paths},
                           {"weld the other way", MergeKind::kWeld, true, c.paths},
                           {"common", MergeKind::kCommon, false, c.paths}},
                          2e-3);
  }
}

// A board with twenty diamond holes and a copy of it a hair away, straight up and up to the
// left, as a stencil pasted twice: the boards run together, and so does each hole with its copy
// among the forty holes under them. Every merge gives the one board with its twenty holes.
TEST_F(MergeCommandTest, ABoardOfManyHolesAndItsCopyAHairAwayMergeAsTheBoard) {
  constexpr int kHoles = 20;
  auto board = [](host::Point2D shift) {
    const host::Point2D low{0.7 + shift.x, 0.8 + shift.y};
    const host::Point2D high{1.0 + 0.3 * kHoles + shift.x, 1.2 + shift.y};
    std::vector<std::vector<host::Point2D>> loops = {{low, {high.x, low.y}, high, {low.x, high.y}}};
    for (int i = 0; i < kHoles; ++i) {
      const host::Point2D c{1.0 + 0.3 * i + shift.x, 1.0 + shift.y};
      // Clockwise, as a letter's counters run.
      loops.push_back({c + host::Point2D{0.1, 0.0}, c + host::Point2D{0.0, -0.1},
                       c + host::Point2D{-0.1, 0.0}, c + host::Point2D{0.0, 0.1}});
    }
    return sarvello::test::DrawCompound(loops);
  };
  for (const host::Point2D shift : {host::Point2D{0.0, 0.000024}, {-0.0000177, 0.000024}}) {
    SCOPED_TRACE(shift.x);
    host::ResetHost();
    const Handle first = board({0.0, 0.0});
    const Handle copy = board(shift);
    ExpectMergesAsSampled(first, copy,
                          {{"weld", MergeKind::kWeld, false, kHoles + 1},
                           {"weld the other way", MergeKind::kWeld, true, kHoles + 1},
                           {"common", MergeKind::kCommon, false, kHoles + 1}},
                          2e-3);
  }
}

// A serif b over a serif O drawn before it: the corner where the b's stem meets its bowl pokes
// six millionths of an inch across the edge of the O's counter, so the counter crosses the b's
// outline twice, three millionths apart, on either side of the corner. The notch of the O's ring
// between the stem and the bowl stays in the O less the b, and every merge agrees with the areas
// sampled over the two letters.
TEST_F(MergeCommandTest, ACornerPokingAHairAcrossAnEdgeKeepsTheNotchBesideIt) {
  const Handle o = LetterPaths("O", {"DejaVu Serif", 28.0 / 16, {68.0 / 64, 70.0 / 64}});
  const Handle b = LetterPaths("b", {"DejaVu Serif", 27.0 / 16, {104.0 / 64, 111.0 / 64}});
  ExpectMergesAsSampled(o, b,
                        {{"weld", MergeKind::kWeld},
                         {"common", MergeKind::kCommon},
                         {"O less b", MergeKind::kCutout},
                         {"b less O", MergeKind::kCutout, true}},
                        2e-3);
}

// Two polygons whose corners lie three billionths of an inch apart, the second's edges running
// within a hundred-thousandth of a radian along the first's from there: one leaves along the
// first's bottom edge and meets it again at a node, the other runs up the first's right edge past
// the node where that edge turns away, so the two part there without crossing. They weld into
// one outline by their area in either order.
TEST_F(MergeCommandTest, PolygonsRunningTogetherFromAlmostSharedCornersWeldByTheirArea) {
  const std::vector<host::Point2D> first_loop = {{0.8298198741663994, 2.46117167403014},
                                                 {0.783203125, 1.6826171875},
                                                 {3.1240234375, 1.4345703125},
                                                 {3.2335084505498743, 1.7541184385811903},
                                                 {1.8617142223874483, 3.250151144275681}};
  const std::vector<host::Point2D> second_loop = {{3.2642069643602207, 1.843703226905566},
                                                  {3.1240234364892965, 1.43457030967538},
                                                  {2.9212733611012, 1.4560548611996502},
                                                  {1.9093338839327583, 2.090062631094226}};
  const Handle first = sarvello::test::DrawCompound({first_loop});
  const Handle second = sarvello::test::DrawCompound({second_loop});
  ExpectMergesAsSampled(
      first, second,
      {{"first, second", MergeKind::kWeld, false, 1}, {"second, first", MergeKind::kWeld, true, 1}},
      2e-3);
}

// Polygons whose corners lie within a millionth of each other, their sides running on along
// each other's from there, weld into one outline by their area in either order:
// - an L and a four-sided loop whose corner lies a hair above the L's outer corner, a hundredth
//   of a millionth outside its edge: the loop crosses out and back in within that hair, so the
//   weld's common part stands out of the whole by that much and must still nest inside it;
// - an L and a four-sided loop whose corner lies a millionth to the right of the L's outer
//   corner, one side coming down at a hundredth of a radian to the L's edge: it crosses that
//   edge a ten-thousandth below the corner, so both outlines run the same short line from there
//   to the corner, where the loop passes outside. That is one crossing;
// - an L and a four-sided loop whose side crosses the L's bottom edge at a thousandth of a
//   radian eight millionths before the outer corner, with its own corner a hair outside the L's
//   there: the loop runs back in along the L's side, on the side it crossed to;
// - an L and a four-sided loop whose side comes to the L's edge within the tolerance, without
//   crossing it, and runs along it past the L's corner: the loop came in from inside the L;
// - an L and a four-sided loop whose side runs up along the L's inner edge and crosses it at a
//   ten-thousandth of a radian three hundred-thousandths before its own node beside that edge;
// - an L and a four-sided loop whose corner stands three thousandths of a millionth out of the
//   L's edge, both its sides crossing that edge within the hair: the loop only touches it;
// - an L and a four-sided loop whose corner lies a millionth inside the L's outer corner, a side
//   running on from it along the L's edge, half a millionth inside, to a node where the loop
//   turns out across that edge eight millionths on: both outlines run that short line there,
//   and the weld keeps a hole in the L's inner corner;
// - a star and a four-sided loop whose side runs along a tip's edge to a node a millionth outside
//   it, where the loop turns back across the edge within that millionth;
// - an L and a four-sided loop whose side crosses the L's edge at its corner, a tenth of a
//   millionth before its own corner, and runs down along the L's other edge until it turns away
//   inside the L without meeting it again;
// - an L and a four-sided loop whose side runs up along the L's side and out across it to a
//   corner a millionth outside, where the loop turns back across the side a millionth on;
// - a four-sided outline and a loop whose corner lies a millionth outside one of its corners,
//   the loop's sides running along both edges there: one side crosses in and out again within
//   the hair, and the loop runs on round the corner along the other edge before it parts;
// - a five-sided outline and a loop whose side comes in over its corner and runs back along its
//   edge, crossing out of it a thousandth before its own node a hair outside, where it turns away;
// - an L and a four-sided loop whose side crosses out of the L's edge four ten-thousandths before
//   its corner, which stands five hundredths of a millionth out of the L's corner: the loop runs
//   on up outside the L's other edge, so it crossed only once there.
TEST_F(MergeCommandTest, LoopsMeetingAHairFromACornerWeldByTheirArea) {
  const struct {
    const char* name;
    std::vector<host::Point2D> first, second;
    std::size_t paths = 1;  // of the weld: the outline and its holes
  } cases[] = {
      {"common part standing a hair out of the whole",
       {{2.756677349469607, 1.243322650530393},
        {2.756677349469607, 1.761892749083679},
        {1.761892749083679, 1.761892749083679},
        {1.76171875, 2.7568359375},
        {1.243322650530393, 2.756677349469607},
        {1.2431640625, 1.2431640625}},
       {{2.7566767909204426, 1.8123916014202897},
        {1.8319267675570161, 1.8517071403000156},
        {2.706244424196939, 1.2433679486756741},
        {2.756677359989244, 1.2433228001610623}}},
      {"side crossing just below a corner",
       {{2.925278594130484, 1.6505066221885936},
        {2.925278594130484, 1.074721405869516},
        {1.074721405869516, 1.074721405869516},
        {1.074721405869516, 2.925278594130484},
        {1.6505066221885936, 2.925278594130484},
        {1.650390625, 1.650390625}},
       {{2.925279592955213, 1.6505066706567322},
        {2.9224262173132782, 1.3651786177787955},
        {1.8720143786107126, 1.783493197228359},
        {2.4645873313422344, 1.6550718260594024}}},
      {"side crossing a hair before a corner that both turn",
       {{1.0625, 2.9375},
        {1.0625, 1.0625},
        {2.937849264906593, 1.062150735093407},
        {2.937849264906593, 1.9640391363643381},
        {1.9640391363643381, 1.9640391363643381},
        {1.9640391363643381, 2.937849264906593}},
       {{2.0582087144873933, 2.002723038688493},
        {2.867385954170374, 1.0622343137902308},
        {2.9378492585590616, 1.0621507273662572},
        {2.9378492590781535, 1.5812424095085824}}},
      {"side joining an edge without crossing it, past the corner",
       {{1.48046875, 2.51953125},
        {1.48046875, 1.48046875},
        {2.5199167776155114, 1.4800832223844886},
        {2.51953125, 1.82421875},
        {1.82421875, 1.82421875},
        {1.8239915499946386, 2.5199167776155114}},
       {{1.4804688530354368, 1.353872334052335},
        {1.9956058590328303, 1.8643761839306747},
        {1.4804705320463107, 1.9867225968514153},
        {1.4804689, 1.8235179657835443}}},
      {"side crossing a hair before a node on an edge",
       {{1.635921399881525, 1.635921399881525},
        {2.803419733952192, 1.635921399881525},
        {2.803419733952192, 1.1965802660478082},
        {1.1965802660478082, 1.1965802660478082},
        {1.1965802660478082, 2.803419733952192},
        {1.6357421875, 2.8037109375}},
       {{2.065727798781042, 2.7487998320758518},
        {1.6357910344711992, 2.4854322669263706},
        {1.6357954917691504, 2.402060486581426},
        {1.3879881067468944, 3.10462767137992}}},
      {"corner standing a hair out of an edge",
       {{1.7309194591990678, 2.8826448945758725},
        {1.1171875, 2.8828125},
        {1.1171875, 1.1171875},
        {2.8826448945758725, 1.1173551054241275},
        {2.8828125, 1.73046875},
        {1.7309194591990678, 1.7309194591990678}},
       {{1.9508201299316605, 1.9896308321806369},
        {1.361703612692065, 1.4413464326429146},
        {1.117187497, 1.956125613514753},
        {1.12003137887626, 2.240504321471301}}},
      {"side turning out across an edge just past a node beside it",
       {{2.991704570788882, 1.0082954292111181},
        {1.0082954292111181, 1.0082954292111181},
        {1.0082954292111181, 2.991704570788882},
        {2.046875, 2.9921875},
        {2.046875, 2.046875},
        {2.9921875, 2.046875}},
       {{1.9239346402325064, 2.0937159774291128},
        {2.992116689704276, 1.8964314937511857},
        {2.9921866442036795, 2.046874482687079},
        {2.6720016706802814, 2.046874482687079}},
       2},
      {"side turning back across an edge at a node a hair outside it",
       {{2.248976402561052, 1.7510235974389479},
        {2.8950193219837357, 2.0},
        {2.2529296875, 2.2529296875},
        {2.0, 2.89453125},
        {1.655136916453524, 2.344863083546476},
        {1.1049806780162643, 2.0},
        {1.7490234375, 1.7490234375},
        {2.0, 1.10546875}},
       {{1.963824387731383, 2.722647911514299},
        {1.8943909802762187, 2.104032804070536},
        {2.187511871432846, 3.19339344615978},
        {1.907652356050743, 2.7473426593622827}}},
      {"side crossing at a corner and parting inside without a crossing",
       {{1.9580078125, 1.9580078125},
        {2.7783203125, 1.9580078125},
        {2.7783203125, 1.2216796875},
        {1.2216630907365738, 1.2216630907365738},
        {1.2216796875, 2.7783203125},
        {1.9575577712878287, 2.7783369092634262}},
       {{1.2216797675686757, 2.7783204393424503},
        {1.2216794900308476, 2.358950461183898},
        {2.0699932736077113, 2.0572140811781336},
        {1.6918820070171119, 2.783033224334013}}},
      {"side turning back across an edge a millionth past a node outside it",
       {{2.4619140625, 1.755859375},
        {1.755859375, 1.755859375},
        {1.7559304670241187, 2.4623903664575892},
        {1.5376096335424108, 2.4623903664575892},
        {1.5380859375, 1.5380859375},
        {2.4619140625, 1.5380859375}},
       {{1.6065208490888816, 1.7148239032325736},
        {1.5379430439643822, 1.815387645054828},
        {1.5378752538155327, 1.944435367017795},
        {1.8784113485971303, 1.838641443283614}}},
      {"sides running together round a corner before they part",
       {{2.6357421875, 1.6865234375},
        {2.338447152567324, 2.6223500217083515},
        {2.5244140625, 2.4765625},
        {2.6554668865234707, 2.2687548795325263}},
       {{2.163022576602585, 2.7599320199784843},
        {2.5244150602613753, 2.47656243312521},
        {2.7579952051122203, 2.1061712548650693},
        {2.5941246604183483, 2.2829936393231387}}},
      {"side running along an edge to a node a hair outside it",
       {{1.0615270874249392, 1.7263485535167573},
        {1.7744140625, 2.951171875},
        {1.8685348234669286, 2.9686761219100104},
        {2.107421875, 1.0283203125},
        {1.4955398254897956, 1.1626610876517067}},
       {{1.6034352443693254, 2.0493151556007447},
        {2.011990182995941, 2.995355266250375},
        {1.8398511315888981, 2.9633416311554623},
        {1.261719041009143, 2.861793041962733}}},
      {"side crossing out just before a corner standing a hair out of the L's",
       {{1.7143408694581141, 1.7143408694581141},
        {1.7143408694581141, 2.4835691803928013},
        {1.5164308196071987, 2.4835691803928013},
        {1.5164308196071987, 1.5164308196071987},
        {2.4833984375, 1.5166015625},
        {2.4833984375, 1.7138671875}},
       {{1.8900193108278944, 1.9735884063997897},
        {2.303629196503922, 1.516587759501638},
        {2.4833984710668817, 1.516601525442417},
        {2.4834388537632446, 1.9204284877230156}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle first = sarvello::test::DrawCompound({c.first});
    const Handle second = sarvello::test::DrawCompound({c.second});
    ExpectMergesAsSampled(first, second,
                          {{"first, second", MergeKind::kWeld, false, c.paths},
                           {"second, first", MergeKind::kWeld, true, c.paths}},
                          2e-3);
  }
}

// Compounds of an outline and a four-sided hole that stands out of it by a hair at a corner
// stay an outline with a hole: welded with a square apart, the weld covers the compound as its
// picture fills it, and the square.
// - an L whose hole's top corner lies five hundredths of a millionth from its inner corner, the
//   hole's sides running on along the L's edges, so that the hole's box stands out of the L's;
// - a star whose hole's corner lies a millionth from a tip, its sides running along the tip's
//   edges: one crosses the near edge half a thousandth before the tip at a thousandth of a
//   radian, so the hole stands out by less than a millionth there, which is no crossing.
// - a star whose hole's corner lies a millionth from a tip, one side running from there along
//   the tip's edge to a node on it, so that the side's midpoint lies a hair outside the star.
// - a star whose hole's side crosses an edge five millionths before a node a hair outside it,
//   where the hole turns to run along that edge to the tip: it touches the edge there.
TEST_F(MergeCommandTest, HolesStandingAHairOutOfTheirOutlineStayHoles) {
  const struct {
    const char* name;
    std::vector<host::Point2D> outline, hole;
  } cases[] = {
      {"L",
       {{2.7978515625, 1.9658203125},
        {2.7973959715777545, 1.2026040284222455},
        {1.2026040284222455, 1.2026040284222455},
        {1.2021484375, 2.7978515625},
        {1.9658203125, 2.7978515625},
        {1.9654224255115205, 1.9654224255115205}},
       {{1.9431565430248836, 2.0796078678068897},
        {1.9655450812899669, 2.2219473098643787},
        {1.965820354329857, 2.7978515898909304},
        {1.8969089301986368, 2.7978522790051716}}},
      {"star",
       {{2.405223684314489, 1.7660439967790176},
        {2.3388671875, 1.4140625},
        {2.0, 1.6334807915379637},
        {1.6611328125, 1.4140625},
        {1.6770868610227945, 1.8135660122866435},
        {1.3232421875, 2.0},
        {1.6982421875, 2.1748046875},
        {1.6616173086881398, 2.586096013754038},
        {2.0, 2.2919921875},
        {2.3383826913118604, 2.586096013754038},
        {2.2485457040436634, 2.1434979291355343},
        {2.6767653826237208, 2.0}},
       {{2.0254322736120898, 2.2692493327485037},
        {1.6616170111306712, 2.5860969684579462},
        {1.6896910943887136, 2.270833229226784},
        {1.9494927205136332, 1.924236040881412}}},
      {"star, a side along an edge",
       {{2.2294921875, 2.2294921875},
        {2.630859375, 2.0},
        {2.291015625, 1.708984375},
        {1.9999999999999998, 1.369607277096014},
        {1.689453125, 1.689453125},
        {1.369607277096014, 2.0},
        {1.75390625, 2.24609375},
        {2.0, 2.630859375}},
       {{1.9999993540016436, 1.3696065137572138},
        {2.1447796753215824, 1.5384463341258396},
        {1.9472314157045874, 1.9512991404028701},
        {1.9519572531273341, 1.419087180691094}}},
      {"star, a side turning just past an edge",
       {{2.477759356410599, 2.477759356410599},
        {3.1240234375, 2.0},
        {2.4609375, 1.5390625},
        {2.0, 0.8759765625},
        {1.6727264981343002, 1.6727264981343004},
        {0.8758128009722492, 2.0},
        {1.5537109375, 2.4462890625},
        {2.0, 3.1241871990277508}},
       {{1.196420925989472, 2.2110699742937814},
        {1.9973569670169489, 1.935693859329088},
        {1.003302044160341, 1.947641326539101},
        {0.875812340283826, 1.9999998056647825}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle compound = sarvello::test::DrawCompound({c.outline, c.hole});
    const Handle apart = DrawRectangle({5, 5}, {6, 6});
    const double filled = SampledCommonArea(compound, compound);
    EXPECT_NEAR(MergedArea(MergeKind::kWeld, compound, apart), filled + 1, 2e-3);
  }
}

// An L and a triangle in it, one compound, the triangle's upper side coming up to the L's edge
// at a hundredth of a radian and its corner standing out of it: by a hair, by half the tolerance
// and by a thousandth; the same for a triangle whose upper side passes outside the L's inner
// corner, and for a kite whose corner stands out of the edge with both sides coming back at a
// thousandth or at three ten-thousandths of a radian, so that the two crossings lie up to a third
// of an inch apart. Within the tolerance or out of it, the loop is a hole where it lies inside
// the L and fills what stands out, as the compound's picture shows.
TEST_F(MergeCommandTest, AHoleCrossingItsOutlineAndBackCountsAsThePictureFillsIt) {
  const std::vector<host::Point2D> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  auto corner_out = [](double out) {
    return std::vector<host::Point2D>{{2, 1 + out}, {1.2, 1 + out - 0.008}, {2.1, 0.77}};
  };
  auto side_past_inner_corner = [](double out) {
    return std::vector<host::Point2D>{{0.7, 1 + out + 0.003}, {0.9, 0.77}, {1.5, 1 + out - 0.005}};
  };
  auto kite_out = [](double out, double slope) {
    const double side = 1 + out - 0.8 * slope;
    return std::vector<host::Point2D>{{2, 1 + out}, {1.2, side}, {2, 0.5}, {2.8, side}};
  };
  const struct {
    const char* name;
    std::vector<host::Point2D> loop;
  } cases[] = {
      {"corner out by 1e-7", corner_out(1e-7)},
      {"corner out by 1e-6", corner_out(1e-6)},
      {"corner out by 5e-5", corner_out(5e-5)},
      {"corner out by 1e-3", corner_out(1e-3)},
      {"side past the inner corner by 5e-5", side_past_inner_corner(5e-5)},
      {"side past the inner corner by 1e-3", side_past_inner_corner(1e-3)},
      {"kite out by 1e-6 at 1e-3", kite_out(1e-6, 1e-3)},
      {"kite out by 5e-5 at 1e-3", kite_out(5e-5, 1e-3)},
      {"kite out by 1e-6 at 3e-4", kite_out(1e-6, 3e-4)},
      {"kite out by 5e-5 at 3e-4", kite_out(5e-5, 3e-4)},
      {"kite out by 2e-4 at 1e-3", kite_out(2e-4, 1e-3)},
      {"kite out by 1e-3 at 3e-3", kite_out(1e-3, 3e-3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    ExpectWeldCoversPicture(sarvello::test::DrawCompound({ell, c.loop}));
  }
}

// Loops of one object that cross each other, and themselves, are read together as the object's
// picture fills them: where two of them overlap, the picture is empty.
TEST_F(MergeCommandTest, LoopsOfOneObjectThatCrossEachOtherCountAsThePictureFillsThem) {
  const struct {
    const char* name;
    const char* loops;
  } cases[] = {
      {"two squares overlapping by a quarter",
       "M 0 0 L 2 0 L 2 2 L 0 2 Z M 1 1 L 3 1 L 3 3 L 1 3 Z"},
      {"a curved loop that crosses itself and another across it",
       "M 2.604 3.867 C 1.407 2.805 1.462 2.716 1.534 2.643 C 2.455 1.069 2.443 1.068 2.43 1.068 "
       "C 2.251 1.146 2.242 1.158 2.234 1.171 C 2.204 1.249 2.204 1.251 2.203 1.253 Z "
       "M 3.18 1.071 C 1.94 1.905 1.932 1.899 1.925 1.891 C 2.156 0.996 2.259 0.9488 2.367 0.951 "
       "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle compound = sarvello::test::DrawPath(c.loops);
    ASSERT_NE(compound, 0u);
    ExpectWeldCoversPicture(compound);
  }
}

// Letters laid over each other where an outline of one passes a hair beside a corner of the
// other: a stem's corner half a millionth of an inch above the end of a bowl's curve that runs
// on along the stem's top, small letters whose crossings fall a hair off their nodes, and two
// bowls that leave a shared node along one tangent, one inside the other. The weld, the common
// part and the cutout agree with the areas sampled over the two letters, and closer still with
// each other: the weld and the common part cover the two letters' areas between them, and the
// cutout is the first letter less the common part.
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
    const std::vector<double> merged =
        ExpectMergesAsSampled(first, second,
                              {{"weld", MergeKind::kWeld},
                               {"common", MergeKind::kCommon},
                               {"cutout", MergeKind::kCutout}},
                              1e-4 * (first_area + second_area) + 2e-6);
    // Where outlines run closer than the junction tolerance a sliver may fall either way.
    const double slack = 1e-6 * (first_area + second_area) + 2e-6;
    EXPECT_NEAR(merged[0] + merged[1], first_area + second_area, slack);
    EXPECT_NEAR(merged[2], first_area - merged[1], slack);
  }
}

// A ring with a dot in its counter, as a dotted zero has, and a bar across the dot that lies in
// the counter: the cutout takes the bar out of the dot alone, and the bar less the ring is the
// bar less the dot.
TEST_F(MergeCommandTest, AShapeInACounterIsCutWhereABarCrossesIt) {
  const Handle ring =
      sarvello::test::DrawCompound({{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                    {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}},
                                    {{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}}});
  const Handle bar = DrawRectangle({0.3, 0.3}, {0.7, 0.5});
  // Sampled by the even-odd rule, as the picture fills the ring.
  const double filled = SampledCommonArea(ring, ring), common = SampledCommonArea(ring, bar);
  const double bar_area = AbsoluteArea(bar);
  EXPECT_NEAR(MergedArea(MergeKind::kWeld, ring, bar), filled + bar_area - common, 2e-3);
  EXPECT_NEAR(MergedArea(MergeKind::kCommon, ring, bar), common, 2e-3);
  EXPECT_NEAR(MergedArea(MergeKind::kCutout, ring, bar), filled - common, 2e-3);
  EXPECT_NEAR(MergedArea(MergeKind::kCutout, bar, ring), bar_area - common, 2e-3);
}

// A small "s" laid over the counter of an "&" an eighth of an inch high, the s's curve cutting
// the tip of the counter's lower corner where a line meets a curve: it crosses the curve and
// then the line, each within a millionth of an inch of the corner. The weld in either order and
// the common part agree with the areas sampled over the two outlines.
TEST_F(MergeCommandTest, ACurveCuttingTheTipOfACornerJustPastItsNodeWeldsByItsArea) {
  const Handle s = sarvello::test::DrawPath(
      "M 1.05535888671875 1.06634521484375 L 1.05535888671875 1.05572509765625 C "
      "1.05218505859375 1.0573527018229167 1.04888916015625 1.0585734049479167 "
      "1.04547119140625 1.05938720703125 C 1.04205322265625 1.0602010091145833 "
      "1.03851318359375 1.06060791015625 1.03485107421875 1.06060791015625 C "
      "1.0292765299479167 1.06060791015625 1.0250956217447917 1.05975341796875 "
      "1.022308349609375 1.05804443359375 C 1.0195210774739583 1.05633544921875 "
      "1.01812744140625 1.05377197265625 1.01812744140625 1.05035400390625 C "
      "1.01812744140625 1.0477498372395833 1.0191243489583333 1.0457051595052083 "
      "1.0211181640625 1.044219970703125 C 1.0231119791666667 1.0427347819010417 "
      "1.0271199544270833 1.04132080078125 1.03314208984375 1.03997802734375 L "
      "1.0369873046875 1.03912353515625 C 1.0449625651041667 1.03741455078125 "
      "1.050628662109375 1.035003662109375 1.053985595703125 1.031890869140625 C "
      "1.057342529296875 1.028778076171875 1.05902099609375 1.0244344075520833 "
      "1.05902099609375 1.01885986328125 C 1.05902099609375 1.01251220703125 "
      "1.0565083821614583 1.0074869791666667 1.051483154296875 1.0037841796875 C "
      "1.0464579264322917 1.0000813802083333 1.03955078125 0.99822998046875 1.03076171875 "
      "0.99822998046875 C 1.027099609375 0.99822998046875 1.023284912109375 "
      "0.9985860188802084 1.019317626953125 0.999298095703125 C 1.015350341796875 "
      "1.0000101725260417 1.01116943359375 1.0010782877604167 1.00677490234375 "
      "1.00250244140625 L 1.00677490234375 1.01409912109375 C 1.01092529296875 "
      "1.0119425455729167 1.0150146484375 1.0103251139322917 1.01904296875 "
      "1.009246826171875 C 1.0230712890625 1.0081685384114583 1.0270589192708333 "
      "1.00762939453125 1.031005859375 1.00762939453125 C 1.0362955729166667 "
      "1.00762939453125 1.0403645833333333 1.0085347493489583 1.043212890625 "
      "1.010345458984375 C 1.0460611979166667 1.0121561686197917 1.0474853515625 "
      "1.01470947265625 1.0474853515625 1.01800537109375 C 1.0474853515625 1.02105712890625 "
      "1.0464579264322917 1.0233968098958333 1.044403076171875 1.0250244140625 C "
      "1.0423482259114583 1.0266520182291667 1.037841796875 1.0282185872395833 "
      "1.0308837890625 1.02972412109375 L 1.0269775390625 1.0306396484375 C 1.02001953125 "
      "1.0321044921875 1.0149943033854167 1.0343526204427083 1.01190185546875 "
      "1.037384033203125 C 1.0088094075520833 1.0404154459635417 1.00726318359375 "
      "1.0445760091145833 1.00726318359375 1.04986572265625 C 1.00726318359375 "
      "1.0562947591145833 1.0095418294270833 1.0612589518229167 1.01409912109375 "
      "1.06475830078125 C 1.0186564127604167 1.0682576497395833 1.0251261393229167 "
      "1.07000732421875 1.03350830078125 1.07000732421875 C 1.03765869140625 "
      "1.07000732421875 1.04156494140625 1.0697021484375 1.04522705078125 1.069091796875 C "
      "1.04888916015625 1.0684814453125 1.0522664388020833 1.06756591796875 "
      "1.05535888671875 1.06634521484375 Z");
  const Handle counter = sarvello::test::DrawPath(
      "M 1.00775146484375 1.04022216796875 L 1.03875732421875 1.00848388671875 C "
      "1.0411580403645833 1.0121053059895833 1.04302978515625 1.0159810384114583 "
      "1.04437255859375 1.020111083984375 C 1.04571533203125 1.0242411295572917 "
      "1.0465087890625 1.02862548828125 1.0467529296875 1.03326416015625 L 1.05810546875 "
      "1.03326416015625 C 1.0576171875 1.02789306640625 1.0563151041666667 1.0225830078125 "
      "1.05419921875 1.017333984375 C 1.0520833333333333 1.0120849609375 1.04913330078125 "
      "1.00689697265625 1.04534912109375 1.00177001953125 L 1.0623779296875 0.984375 L "
      "1.0469970703125 0.984375 L 1.03826904296875 0.99334716796875 C 1.0340372721354167 "
      "0.9897257486979166 1.02960205078125 0.987030029296875 1.02496337890625 "
      "0.985260009765625 C 1.02032470703125 0.983489990234375 1.0153401692708333 "
      "0.98260498046875 1.010009765625 0.98260498046875 C 1.0002034505208333 "
      "0.98260498046875 0.9921875 0.9854024251302084 0.9859619140625 0.990997314453125 C "
      "0.979736328125 0.9965922037760416 0.97662353515625 1.0037638346354167 "
      "0.97662353515625 1.01251220703125 C 0.97662353515625 1.0177205403645833 "
      "0.9779866536458334 1.022613525390625 0.980712890625 1.027191162109375 C "
      "0.9834391276041666 1.031768798828125 0.9875284830729166 1.03607177734375 "
      "0.99298095703125 1.04010009765625 C 0.99102783203125 1.04266357421875 "
      "0.9895426432291666 1.0452168782552083 0.988525390625 1.047760009765625 C "
      "0.9875081380208334 1.0503031412760417 0.98699951171875 1.05279541015625 "
      "0.98699951171875 1.05523681640625 C 0.98699951171875 1.06182861328125 0.9892578125 "
      "1.0671284993489583 0.9937744140625 1.071136474609375 C 0.998291015625 "
      "1.0751444498697917 1.0042928059895833 1.0771484375 1.01177978515625 1.0771484375 C "
      "1.0151570638020833 1.0771484375 1.018524169921875 1.0767822265625 1.021881103515625 "
      "1.0760498046875 C 1.025238037109375 1.0753173828125 1.0286458333333333 1.07421875 "
      "1.0321044921875 1.07275390625 L 1.0321044921875 1.0616455078125 C 1.028564453125 "
      "1.0635579427083333 1.0251871744791667 1.0650126139322917 1.02197265625 "
      "1.066009521484375 C 1.0187581380208333 1.0670064290364583 1.0157674153645833 "
      "1.0675048828125 1.01300048828125 1.0675048828125 C 1.00872802734375 1.0675048828125 "
      "1.0052591959635417 1.066375732421875 1.002593994140625 1.064117431640625 C "
      "0.9999287923177084 1.061859130859375 0.99859619140625 1.0589396158854167 "
      "0.99859619140625 1.05535888671875 C 0.99859619140625 1.05328369140625 "
      "0.9991963704427084 1.0511983235677083 1.000396728515625 1.049102783203125 C "
      "1.0015970865885417 1.0470072428385417 1.0040486653645833 1.0440470377604167 "
      "1.00775146484375 1.04022216796875 Z");
  ExpectMergesAsSampled(s, counter,
                        {{"weld", MergeKind::kWeld},
                         {"weld the other way", MergeKind::kWeld, true},
                         {"common", MergeKind::kCommon}},
                        2e-5);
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

TEST_F(MergeCommandTest, AWriterTakesEachPieceWholeOrNotAtAll) {
  const auto pieces = [](std::vector<PathRecord> paths) {
    ContourList contours;
    for (PathRecord& path : paths) {
      contours.push_back(std::make_unique<ContourRecord>());
      contours.back()->path = std::make_unique<PathRecord>(std::move(path));
    }
    return contours;
  };
  // The kinds of the written path's nodes, start node first.
  const auto node_kinds = [](Handle path) {
    std::vector<host::EntityKind> kinds;
    for (Handle node : host::Members(path)) kinds.push_back(host::GetEntityRecord(node).kind);
    return kinds;
  };
  using K = host::EntityKind;
  // A piece with an arc after a line, behind a piece of lines alone: the arc becomes two
  // curves, and the line before it is written once.
  const Result<Handle> written = WriteContourPath(
      pieces({testing::TestPath({0, 0}).Line({2, 0}),
              testing::TestPath({2, 0}).Line({2, 1}).Arc({1, 1}, std::numbers::pi).Line({0, 0})}),
      {CurrentLayer(), true, 0}, false);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(node_kinds(*written), (std::vector<K>{K::kStartNode, K::kLineNode, K::kLineNode,
                                                  K::kCurveNode, K::kCurveNode, K::kLineNode}));
  ASSERT_TRUE(host::DeleteEntity(*written));

  // A piece whose codes form no element, behind a good one: nothing is left.
  PathRecord broken = testing::TestPath({2, 0}).Lines({{2, 2}, {0, 0}});
  broken.codes[1] = ElementCode::kControl;
  const Result<Handle> refused =
      WriteContourPath(pieces({testing::TestPath({0, 0}).Line({2, 0}), std::move(broken)}),
                       {CurrentLayer(), true, 0}, false);
  EXPECT_EQ(refused.code(), Code::kBadElement);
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
