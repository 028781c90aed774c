// The box index finds exactly the boxes that meet a query, as a walk over all of them would.
#include "kelvra/kernel/intersect/box_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kelvra {
namespace {

TEST(BoxIndex, FindsWhatAWalkOverEveryBoxFinds) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> at(0.0, 100.0);
  std::uniform_real_distribution<double> size(0.0, 6.0);
  const auto some_box = [&] {
    const host::Point2D corner{at(random), at(random)};
    return Box2D{corner, corner + host::Point2D{size(random), size(random)}};
  };
  // Enough boxes for a deep tree, with empty ones and ones that share a side.
  constexpr int kBoxes = 5000;
  std::vector<Box2D> boxes;
  boxes.reserve(kBoxes + 2);
  for (int i = 0; i < kBoxes; ++i) boxes.push_back(i % 97 == 0 ? Box2D::Empty() : some_box());
  boxes.push_back(Box2D{{10, 10}, {20, 20}});
  boxes.push_back(Box2D{{20, 10}, {30, 20}});
  const BoxIndex index(boxes);
  std::vector<std::int32_t> found;
  for (int round = 0; round < 300; ++round) {
    const Box2D query = round == 0 ? Box2D{{20, 15}, {20, 15}} : some_box();
    index.Query(query, found);
    std::vector<std::int32_t> walked;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (host::BoxesOverlap(boxes[i], query)) walked.push_back(static_cast<std::int32_t>(i));
    }
    ASSERT_EQ(found, walked) << round;
  }
  index.Query(Box2D::Empty(), found);
  EXPECT_TRUE(found.empty());
}

TEST(BoxIndex, FindsInAnIndexOfOneLeafAndNothingBeyondEveryBox) {
  const std::vector<Box2D> boxes = {Box2D{{0, 0}, {1, 1}}, Box2D::Empty(), Box2D{{2, 0}, {3, 1}},
                                    Box2D{{1, 1}, {2, 2}}};
  const BoxIndex index(boxes);
  struct Case {
    Box2D query;
    std::vector<std::int32_t> expected;
  };
  const std::vector<Case> cases = {
      {Box2D{{1, 1}, {1, 1}}, {0, 3}},          // a corner that two boxes share
      {Box2D{{0.5, 0.5}, {2.5, 0.6}}, {0, 2}},  // across the gap between two
      {Box2D{{5, 5}, {6, 6}}, {}},              // beyond every box
      {Box2D{{-1, 1.5}, {4, 1.6}}, {3}},
  };
  std::vector<std::int32_t> found;
  for (const Case& c : cases) {
    index.Query(c.query, found);
    EXPECT_EQ(found, c.expected);
  }
}

}  // namespace
}  // namespace kelvra
