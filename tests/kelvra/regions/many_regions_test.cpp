// Walks over many regions, which find each region's neighbours through an index of the boxes:
// they must build the very trees and orders that the plain walk of the list builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/set_operations.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra {
namespace {

using testing::BoxRelationForTests;
using testing::SquareRegion;

constexpr int kScattered = 400;
constexpr double kGridStep = 0.5;

/// Squares snapped to a grid, so that many nest, overlap, touch, share edges or coincide; some
/// run clockwise. Each is tagged with its place in the list.
RegionList Scatter(unsigned seed, bool all_outlines = false) {
  std::mt19937 pick(seed);
  constexpr double kSides[] = {0.5, 1, 1, 2, 3, 4, 8, 16};
  RegionList list;
  for (int i = 0; i < kScattered; ++i) {
    const double x = static_cast<double>(pick() % 60) * kGridStep;
    const double y = static_cast<double>(pick() % 40) * kGridStep;
    const double side = kSides[pick() % std::size(kSides)];
    const bool clockwise = pick() % 4 == 0 && !all_outlines;
    RegionRecord* region = list.push_back(SquareRegion(x, y, side, clockwise));
    region->key = i;
  }
  return list;
}

/// The tree as text: each region's key, then its children in brackets.
std::string Shape(const RegionList& list) {
  std::string text;
  for (const RegionRecord* region : list) {
    text += std::to_string(region->key);
    if (!region->children.empty()) {
      text += '(';
      text += Shape(region->children);
      text += ')';
    }
    text += ' ';
  }
  return text;
}

std::string Tags(const RegionList& list) {
  std::string text;
  for (const RegionRecord* region : list) text += std::to_string(region->key) + ' ';
  return text;
}

struct NamedTest {
  const char* name;
  RelationTest test;
};
const NamedTest kTests[] = {
    {"RegionRelation", {RegionRelation}},
    {"RegionInRegion", {RegionInRegion}},
    {"boxes", {BoxRelationForTests}},
};

TEST(ManyRegions, NestRegionsBuildsTheTreeOfInsertingOneByOne) {
  for (const NamedTest& relation : kTests) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(relation.name) + " seed " + std::to_string(seed));
      RegionList nested = Scatter(seed);
      ASSERT_EQ(NestRegions(relation.test, nested), Code::kDone);
      RegionList flat = Scatter(seed);
      RegionRecord root;
      while (std::unique_ptr<RegionRecord> region = flat.pop_front()) {
        ASSERT_EQ(InsertRegionIntoTree(relation.test, std::move(region), root), Code::kDone);
      }
      EXPECT_EQ(Shape(nested), Shape(root.children));
      EXPECT_NE(nested.size(), static_cast<std::size_t>(kScattered));  // something nested
    }
  }
}

TEST(ManyRegions, NestRegionsBySizeBuildsTheTreeOfPlacingLargestFirst) {
  for (const NamedTest& relation : kTests) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(relation.name) + " seed " + std::to_string(seed));
      RegionList nested = Scatter(seed);
      ASSERT_EQ(NestRegionsBySize(relation.test, nested), Code::kDone);
      RegionList flat = Scatter(seed);
      std::vector<std::unique_ptr<RegionRecord>> by_size;
      while (std::unique_ptr<RegionRecord> region = flat.pop_front()) {
        by_size.push_back(std::move(region));
      }
      // The squares' diagonals order them as their sides do.
      std::stable_sort(by_size.begin(), by_size.end(), [](const auto& a, const auto& b) {
        return a->box.Width() > b->box.Width();
      });
      RegionList placed;
      for (std::unique_ptr<RegionRecord>& region : by_size) {
        ASSERT_EQ(InsertRegionBySize(relation.test, region, placed), Code::kDone);
      }
      EXPECT_EQ(Shape(nested), Shape(placed));
    }
  }
}

TEST(ManyRegions, OrderByBoxDistanceChainsTheFarthestMeetingBox) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    RegionList chained = Scatter(seed);
    OrderByBoxDistance(chained);

    // The chain as its rule states it, over the whole list each time.
    RegionList left = Scatter(seed);
    RegionList expected;
    std::unique_ptr<RegionRecord> current = left.pop_front();
    while (!left.empty()) {
      const RegionRecord* chosen = nullptr;
      double farthest = 0.0;
      for (const RegionRecord* candidate : left) {
        if (!host::BoxesOverlap(current->box, candidate->box)) continue;
        const double distance = BoxDistance(*current, *candidate);
        if (!chosen || distance > farthest) {
          chosen = candidate;
          farthest = distance;
        }
      }
      expected.push_back(std::move(current));
      current = left.remove(chosen ? const_cast<RegionRecord*>(chosen) : left.front());
    }
    expected.push_back(std::move(current));
    EXPECT_EQ(Tags(chained), Tags(expected));
  }
}

/// The area that a tree covers: outlines count their area, holes take theirs away.
double Covered(const RegionList& list) {
  double covered = 0.0;
  for (const RegionRecord* region : list) covered += -region->area + Covered(region->children);
  return covered;
}

/// The grid cells that the squares cover.
std::set<std::pair<long, long>> CoveredCells(const RegionList& squares) {
  std::set<std::pair<long, long>> cells;
  for (const RegionRecord* square : squares) {
    const auto first = [](double v) { return std::lround(v / kGridStep); };
    for (long i = first(square->box.min.x); i < first(square->box.max.x); ++i) {
      for (long j = first(square->box.min.y); j < first(square->box.max.y); ++j)
        cells.insert({i, j});
    }
  }
  return cells;
}

/// How many pieces the cells make, joined where they share a side: squares that meet only at
/// a corner stay apart in a weld.
std::size_t Pieces(std::set<std::pair<long, long>> cells) {
  std::size_t pieces = 0;
  while (!cells.empty()) {
    ++pieces;
    std::vector<std::pair<long, long>> pending{*cells.begin()};
    cells.erase(cells.begin());
    while (!pending.empty()) {
      const auto [i, j] = pending.back();
      pending.pop_back();
      for (const auto& side : {std::pair{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}}) {
        if (cells.erase(side)) pending.push_back(side);
      }
    }
  }
  return pieces;
}

TEST(ManyRegions, TheWeldOfScatteredSquaresCoversTheirCells) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    RegionList welded = Scatter(seed, true);
    const std::set<std::pair<long, long>> cells = CoveredCells(welded);
    ASSERT_EQ(UnionRegionList(welded), Code::kDone);
    EXPECT_NEAR(Covered(welded), static_cast<double>(cells.size()) * kGridStep * kGridStep, 1e-9);
    EXPECT_EQ(welded.size(), Pieces(cells));
  }
}

}  // namespace
}  // namespace kelvra
