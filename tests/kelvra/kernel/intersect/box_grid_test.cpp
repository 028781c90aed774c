// The grid finds, for each box of a set, exactly the boxes that meet it, as the index does.
#include "kelvra/kernel/intersect/box_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>
#include <vector>

namespace kelvra {
namespace {

/// Rows of boxes like a sheet of letters: sides 1 to 3 about every 2 units, some far apart.
std::vector<Box2D> SheetBoxes(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> side(1.0, 3.0);
  std::uniform_real_distribution<double> jitter(-0.5, 0.5);
  std::vector<Box2D> boxes;
  for (int i = 0; i < count; ++i) {
    const int column = i % 60;
    const int row = i / 60;
    const host::Point2D corner{2.0 * column + jitter(random), 3.0 * row + jitter(random)};
    boxes.push_back(Box2D{corner, corner + host::Point2D{side(random), side(random)}});
  }
  return boxes;
}

void ExpectAsTheIndex(const std::vector<Box2D>& boxes) {
  const std::optional<BoxMeetings> on_grid = MeetingsOnGrid(boxes);
  ASSERT_TRUE(on_grid);
  const BoxMeetings indexed = BoxIndex(boxes).QueryEach(boxes);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::span<const std::int32_t> grid = on_grid->Of(i);
    const std::span<const std::int32_t> index = indexed.Of(i);
    ASSERT_EQ(std::vector<std::int32_t>(grid.begin(), grid.end()),
              std::vector<std::int32_t>(index.begin(), index.end()))
        << i;
  }
}

TEST(MeetingsOnGrid, FindWhatTheIndexFinds) {
  for (const unsigned seed : {1U, 2U, 3U}) {
    SCOPED_TRACE(seed);
    ExpectAsTheIndex(SheetBoxes(seed, 1500));
  }
  // Boxes that only touch, at a side or a corner, on the lines between cells and off them; a
  // copy of one; a point on another's corner; and a flat box across several.
  ExpectAsTheIndex({Box2D{{0, 0}, {1, 1}}, Box2D{{1, 0}, {2, 1}}, Box2D{{2, 1}, {3, 2}},
                    Box2D{{0, 0}, {1, 1}}, Box2D{{3, 2}, {3, 2}}, Box2D{{-1, 0.5}, {4, 0.5}},
                    Box2D{{0.25, 3}, {0.75, 3.5}}, Box2D{{0.75, 3.5}, {1.5, 4}}});
}

TEST(MeetingsOnGrid, RefusesBoxesThatWouldFillTooManyCells) {
  // Small boxes far apart ask for a grid far larger than their number.
  EXPECT_FALSE(
      MeetingsOnGrid({Box2D{{0, 0}, {0.01, 0.01}}, Box2D{{1000, 1000}, {1000.01, 1000.01}}}));
  // Points alone give no size for a cell.
  EXPECT_FALSE(MeetingsOnGrid({Box2D{{1, 1}, {1, 1}}, Box2D{{1, 1}, {1, 1}}}));
}

}  // namespace
}  // namespace kelvra
