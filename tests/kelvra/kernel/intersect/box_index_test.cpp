// The box index finds exactly the boxes that meet a query, as a walk over all of them would.
#include "kelvra/kernel/intersect/box_index.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

namespace kelvra {
namespace {

/// `count` boxes of corners in 0 .. 100 and sides up to `largest_side`, every `empty_every`-th
/// one empty, from the seed's random numbers.
std::vector<Box2D> RandomBoxes(unsigned seed, int count, double largest_side, int empty_every) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0.0, 100.0);
  std::uniform_real_distribution<double> size(0.0, largest_side);
  std::vector<Box2D> boxes;
  boxes.reserve(static_cast<std::size_t>(count) + 4);
  for (int i = 0; i < count; ++i) {
    if (i % empty_every == 0) {
      boxes.push_back(Box2D::Empty());
      continue;
    }
    const host::Point2D corner{at(random), at(random)};
    boxes.push_back(Box2D{corner, corner + host::Point2D{size(random), size(random)}});
  }
  return boxes;
}

TEST(BoxIndex, FindsWhatAWalkOverEveryBoxFinds) {
  // Enough boxes for a deep tree, with empty ones and ones that share a side.
  std::vector<Box2D> boxes = RandomBoxes(3, 5000, 6.0, 97);
  boxes.push_back(Box2D{{10, 10}, {20, 20}});
  boxes.push_back(Box2D{{20, 10}, {30, 20}});
  const BoxIndex index(boxes);
  constexpr int kRounds = 300;
  const std::vector<Box2D> queries = RandomBoxes(4, kRounds, 6.0, kRounds);
  std::vector<std::int32_t> found;
  for (int round = 0; round < kRounds; ++round) {
    const Box2D query =
        round == 0 ? Box2D{{20, 15}, {20, 15}} : queries[static_cast<std::size_t>(round)];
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

/// Each answer of QueryEach against the same query asked alone.
void ExpectEachAsAlone(const std::vector<Box2D>& boxes, const std::vector<Box2D>& queries) {
  const BoxIndex index(boxes);
  const BoxMeetings meetings = index.QueryEach(queries);
  std::vector<std::int32_t> alone;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    index.Query(queries[i], alone);
    const std::span<const std::int32_t> each = meetings.Of(i);
    ASSERT_EQ(std::vector<std::int32_t>(each.begin(), each.end()), alone) << i;
  }
}

TEST(BoxIndex, AnswersEveryQueryAtOnceAsOneAtATime) {
  // Many boxes, with empty ones, a point, two that share a side and a copy of another.
  std::vector<Box2D> boxes = RandomBoxes(5, 3000, 4.0, 89);
  boxes.push_back(Box2D{{10, 10}, {20, 20}});
  boxes.push_back(Box2D{{20, 10}, {30, 20}});
  boxes.push_back(Box2D{{20, 15}, {20, 15}});
  boxes.push_back(boxes[1]);
  struct Case {
    const char* name;
    double grown;
  };
  // Grown queries meet boxes they would miss plain; shrunk ones turn some into empty boxes with
  // their corners crossed, which meet nothing.
  for (const Case& c :
       {Case{"plain", 0.0}, Case{"grown", 0.25}, Case{"grown far", 30.0}, Case{"shrunk", -1.0}}) {
    SCOPED_TRACE(c.name);
    std::vector<Box2D> queries;
    queries.reserve(boxes.size());
    for (const Box2D& box : boxes) {
      queries.push_back(box.IsEmpty() ? box
                                      : Box2D{box.min - host::Point2D{c.grown, c.grown},
                                              box.max + host::Point2D{c.grown, c.grown}});
    }
    // The same boxes grown, queried with plain ones, as when the stored boxes carry the reach.
    ExpectEachAsAlone(boxes, queries);
    ExpectEachAsAlone(queries, boxes);
  }
  // A box left out of the tree for being empty still has its query answered, and an empty
  // query with crossed corners that span stored boxes meets none of them.
  std::vector<Box2D> queries(boxes.size(), Box2D{{50, 0}, {60, 100}});
  queries[1] = Box2D{{100, 100}, {0, 0}};
  ExpectEachAsAlone(boxes, queries);
}

TEST(BoxIndex, AnswersEachQueryOfAFewBoxesAndOfNone) {
  const std::vector<Box2D> boxes = {Box2D{{0, 0}, {1, 1}}, Box2D::Empty(), Box2D{{2, 0}, {3, 1}},
                                    Box2D{{1, 1}, {2, 2}}};
  const std::vector<Box2D> queries = {Box2D{{1, 1}, {1, 1}}, Box2D{{0.5, 0.5}, {2.5, 0.6}},
                                      Box2D{{5, 5}, {6, 6}}, Box2D{{-1, 1.5}, {4, 1.6}}};
  const BoxMeetings meetings = BoxIndex(boxes).QueryEach(queries);
  const std::vector<std::vector<std::int32_t>> expected = {{0, 3}, {0, 2}, {}, {3}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::span<const std::int32_t> each = meetings.Of(i);
    EXPECT_EQ(std::vector<std::int32_t>(each.begin(), each.end()), expected[i]) << i;
  }
}

}  // namespace
}  // namespace kelvra
