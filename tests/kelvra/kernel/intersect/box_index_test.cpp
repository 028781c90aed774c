// The box index against a plain scan of every box.
#include "kelvra/kernel/intersect/box_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kelvra {
namespace {

Box2D RandomBox(std::mt19937& random, double field, double largest) {
  std::uniform_real_distribution<double> at(0.0, field);
  std::uniform_real_distribution<double> size(0.0, largest);
  const host::Point2D min{at(random), at(random)};
  return {min, {min.x + size(random), min.y + size(random)}};
}

TEST(BoxIndex, FindsExactlyTheBoxesThatMeetTheQueryInOrder) {
  // From a single leaf to a tree many levels deep, with flat, touching and empty boxes.
  for (const int count : {0, 1, 7, 9, 100, 20000}) {
    std::mt19937 random(static_cast<unsigned>(count) + 1);
    std::vector<Box2D> boxes;
    for (int i = 0; i < count; ++i) boxes.push_back(RandomBox(random, 100.0, 3.0));
    if (count > 9) {
      boxes[3] = {{10, 10}, {10, 12}};  // flat
      boxes[5] = {{20, 20}, {19, 21}};  // empty
      boxes[8] = {{50, 50}, {51, 51}};  // touched by the query below
    }
    const BoxIndex index(boxes);
    std::vector<Box2D> queries = {{{51, 51}, {60, 60}}, {{-5, -5}, {200, 200}}, {{3, 4}, {2, 5}}};
    for (int q = 0; q < 200; ++q) queries.push_back(RandomBox(random, 100.0, 10.0));
    std::vector<std::int32_t> found;
    for (const Box2D& query : queries) {
      std::vector<std::int32_t> expected;
      for (int i = 0; i < count; ++i) {
        if (host::BoxesOverlap(boxes[static_cast<std::size_t>(i)], query)) expected.push_back(i);
      }
      index.Query(query, found);
      ASSERT_EQ(found, expected) << count << " boxes";
    }
  }
}

}  // namespace
}  // namespace kelvra
