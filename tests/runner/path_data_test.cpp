#include "runner/path_data.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(PathData, ReadsLoopsOfLinesAndCurves) {
  ParsedPath path = ParsePathData("M 0 0 L 2 0 C 2 1, 1 2, 0 2 Z M5,5L6,5 6,6");
  ASSERT_TRUE(path.fault.empty()) << path.fault;
  ASSERT_EQ(path.loops.size(), 2u);
  const PathLoop& first = path.loops[0];
  EXPECT_TRUE(first.closed);
  ASSERT_EQ(first.segments.size(), 2u);
  EXPECT_TRUE(first.segments[0].is_line);
  EXPECT_FALSE(first.segments[1].is_line);
  EXPECT_EQ(first.segments[1].control1, (host::Point2D{2, 1}));
  EXPECT_EQ(first.segments[1].control2, (host::Point2D{1, 2}));
  EXPECT_EQ(first.segments[1].end, (host::Point2D{0, 2}));
  const PathLoop& second = path.loops[1];
  EXPECT_FALSE(second.closed);
  EXPECT_EQ(second.start, (host::Point2D{5, 5}));
  ASSERT_EQ(second.segments.size(), 2u) << "numbers after L repeat it";
  EXPECT_EQ(second.segments[1].end, (host::Point2D{6, 6}));
}

TEST(PathData, KeepsEveryDigit) {
  ParsedPath path = ParsePathData("M 0.1 -1e-7 L 0.30000000000000004 2.5E3");
  ASSERT_TRUE(path.fault.empty());
  EXPECT_EQ(path.loops[0].start.y, -1e-7);
  EXPECT_EQ(path.loops[0].segments[0].end, (host::Point2D{0.30000000000000004, 2500}));
}

TEST(PathData, FaultsSayWhere) {
  const char* bad[] = {"",
                       "L 1 1",
                       "M 0",
                       "M 0 0 L 1",
                       "M 0 0 C 1 1 2 2",
                       "M 0 0 l 1 1",
                       "M 0 0 Z Z",
                       "M 0 0 Z L 1 1",
                       "M nan 0",
                       "M 0 0 L 1 inf",
                       "1 2",
                       "M 0 0 H 3"};
  for (const char* data : bad) {
    ParsedPath path = ParsePathData(data);
    EXPECT_FALSE(path.fault.empty()) << data;
    EXPECT_NE(path.fault.find("at character"), std::string::npos) << path.fault;
  }
}

}  // namespace
}  // namespace runner
