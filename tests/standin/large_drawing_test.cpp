// 100,000 objects are an ordinary drawing: building, deleting and undoing them stays linear.

#include <chrono>
#include <cstdio>
#include <vector>

#include "host/entities.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::ChangeMark;

// With 1000 triangles to a row, this fills 100 rows.
constexpr int kObjects = 100000;

class LargeDrawingTest : public DocumentTest {};

TEST_F(LargeDrawingTest, BuildDeleteAndUndoAHundredThousandPaths) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
  };
  std::vector<host::Handle> drawn;
  // Room is taken before the clock starts, so growing the vector does not count as build time.
  drawn.reserve(kObjects);
  const auto build = Clock::now();
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    for (int i = 0; i < kObjects; ++i) {
      const double x = i % 1000;
      // Integer division gives the row: i = 1234 lands at x = 234, y = 1. Legs of 0.5 keep
      // neighbours apart.
      const double y = i / 1000;
      drawn.push_back(DrawPolygon({{x, y}, {x + 0.5, y}, {x, y + 0.5}}));
    }
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  const double build_time = seconds(build);
  ASSERT_EQ(host::CountChain(CurrentList()), std::size_t{kObjects});

  const auto erase = Clock::now();
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    // The loop deletes the very member it stands on, so it depends on Members still finding the
    // next one afterwards.
    for (host::Handle object : host::Members(CurrentList())) host::DeleteEntity(object);
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  const double erase_time = seconds(erase);
  ASSERT_EQ(host::CountChain(CurrentList()), 0u);

  const auto undo = Clock::now();
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  const double undo_time = seconds(undo);

  std::vector<host::Handle> order;
  for (host::Handle object : host::Members(CurrentList())) order.push_back(object);
  // Undo has to bring back the same handles in the same order, not just as many objects.
  EXPECT_EQ(order, drawn);
  // Half of 0.5 * 0.5.
  EXPECT_DOUBLE_EQ(AbsoluteArea(drawn.back()), 0.125);
  EXPECT_TRUE(IsClosed(drawn.front()));
  // The times are for reading only; the checks above rest on counts, order and shape.
  std::printf("%d paths: built in %.3f s, deleted in %.3f s, undone in %.3f s\n", kObjects,
              build_time, erase_time, undo_time);
}

}  // namespace
}  // namespace sarvello::test
