// The weld of an outline and a hole that only its box reaches: the list's walk must leave them
// exactly as the two-region operation does, whether the hole lies well inside, near the
// outline, on it, across it or beside it, and beside, near or across the outline's own holes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "kelvra/regions/boolean/two_region_boolean.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/set_operations.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra {
namespace {

using testing::SquareRegion;
using testing::TestPath;

std::string Bits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%a ", value);
  return text;
}

std::string Bits(const Box2D& box) {
  return Bits(box.min.x) + Bits(box.min.y) + Bits(box.max.x) + Bits(box.max.y);
}

/// Everything a region tree holds, every number to the bit.
std::string Describe(const RegionList& list) {
  std::string text;
  for (const RegionRecord* region : list) {
    text += "region " + Bits(region->area) + Bits(region->box) + std::to_string(region->open) +
            ' ' + std::to_string(region->key) + ' ' + std::to_string(region->source) + ' ' +
            std::to_string(region->picture) + ' ' + std::to_string(region->walk_mark) + ' ' +
            std::to_string(region->piece_list) + ' ' + std::to_string(region->crossed) + ' ' +
            std::to_string(region->group_position) + '\n';
    for (const ContourRecord* contour : region->contours) {
      text += " contour " + std::to_string(contour->fill_stroke);
      const PathRecord& path = *contour->path;
      text += ' ' + std::to_string(path.element_count) + ' ' + Bits(path.box);
      for (std::size_t i = 0; i < path.points.size(); ++i) {
        text += std::to_string(static_cast<int>(path.codes[i])) + ':' + Bits(path.points[i].x) +
                Bits(path.points[i].y);
      }
      for (const Box2D& box : path.element_boxes) text += "| " + Bits(box);
      text += '\n';
    }
    if (!region->children.empty()) text += "(\n" + Describe(region->children) + ")\n";
  }
  return text;
}

/// A counter-clockwise circle of `arcs` equal arcs.
std::unique_ptr<RegionRecord> CircleRegion(Point2D centre, double radius, int arcs) {
  TestPath path({centre.x + radius, centre.y});
  for (int i = 0; i < arcs; ++i) path.Arc(centre, 2.0 * std::numbers::pi / arcs);
  return PathToRegion(path.Build()).value();
}

/// An L of arm 2 in the corner of a 10 by 10 box, counter-clockwise.
std::unique_ptr<RegionRecord> CornerRegion() {
  return PathToRegion(
             TestPath({0, 0}).Lines({{10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}, {0, 0}}).Build())
      .value();
}

struct HoleCase {
  const char* name;
  std::function<std::unique_ptr<RegionRecord>()> outline;
  std::function<std::unique_ptr<RegionRecord>()> hole;  // clockwise
  std::vector<Box2D> own_holes = {};                    // squares the outline holds already
};

/// The outline with its own holes below it, keyed after the new hole.
std::unique_ptr<RegionRecord> WithOwnHoles(const HoleCase& c) {
  std::unique_ptr<RegionRecord> outline = c.outline();
  outline->key = 1;
  int key = 3;
  for (const Box2D& box : c.own_holes) {
    outline->children.push_back(SquareRegion(box.min.x, box.min.y, box.Width(), true))->key = key++;
  }
  return outline;
}

TEST(WeldHole, TheWalkLeavesAnOutlineAndItsHoleAsTheOperationDoes) {
  const auto square = [] { return SquareRegion(0, 0, 10); };
  const auto hole_at = [](double x, double y, double side) {
    return [=] { return SquareRegion(x, y, side, true); };
  };
  const auto circle = [](int arcs) { return [=] { return CircleRegion({0, 0}, 5, arcs); }; };
  const HoleCase cases[] = {
      {"well inside", square, hole_at(3, 3, 4)},
      {"a hair from the outline", square, hole_at(1e-5, 3, 4)},
      {"within the clearance", square, hole_at(3, 3, 7 - 1e-4)},
      {"on the outline", square, hole_at(0, 3, 4)},
      {"across the outline", square, hole_at(-1, 3, 4)},
      {"beside the outline in its box", CornerRegion, hole_at(5, 5, 3)},
      {"inside a circle of arcs", circle(8), hole_at(-1, -1, 2)},
      {"under a circle's wide arcs", circle(2), hole_at(-1, -1, 2)},
      {"a circle in a square", square,
       [] {
         std::unique_ptr<RegionRecord> hole = CircleRegion({5, 5}, 2, 4);
         EXPECT_EQ(ReverseRegionTree(*hole), Code::kDone);
         return hole;
       }},
      {"beside the outline's hole", square, hole_at(5, 5, 3), {{{1, 1}, {3, 3}}}},
      {"between the outline's holes",
       square,
       hole_at(4, 4, 2),
       {{{1, 1}, {3, 3}}, {{7, 7}, {9, 9}}}},
      {"on the box of the outline's hole", square, hole_at(3, 3, 3), {{{1, 1}, {3, 3}}}},
      {"across the outline's hole", square, hole_at(2, 2, 3), {{{1, 1}, {3, 3}}}},
  };
  for (const HoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegionList welded;
    welded.push_back(WithOwnHoles(c));
    welded.push_back(c.hole())->key = 2;
    ASSERT_GT(welded.back()->area, 0.0);
    ASSERT_EQ(UnionRegionList(welded), Code::kDone);

    // The walk hands the hole to the operation with the outline, and keeps what it gives back,
    // then what it passed by, then the hole unless it was combined.
    RegionList expected;
    expected.push_back(WithOwnHoles(c));
    std::unique_ptr<RegionRecord> hole = c.hole();
    hole->key = 2;
    RegionList passed_by;
    const Result<Contact> contact =
        TwoRegionBoolean(BooleanKind::kUnion, hole.get(), expected, {&passed_by, {}});
    ASSERT_TRUE(contact);
    expected.splice(std::move(passed_by));
    if (*contact != Contact::kCombined) expected.push_back(std::move(hole));

    EXPECT_EQ(Describe(welded), Describe(expected));
  }
}

}  // namespace
}  // namespace kelvra
