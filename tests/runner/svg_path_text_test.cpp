#include "runner/svg_path_text.h"

#include <gtest/gtest.h>

#include "runner/path_data.h"

namespace runner {
namespace {

TEST(SvgPathText, OneLetterForEachSegment) {
  SvgPathText text;
  text.MoveTo({0, 0});
  text.LineTo({1, 0});
  text.LineTo({1, 1});
  text.CurveTo({0.5, 1.5}, {0, 1}, {0, 0});
  text.Close();
  text.MoveTo({2, 2});
  text.LineTo({3, 2});
  EXPECT_EQ(text.text(), "M 0 0 L 1 0 L 1 1 C 0.5 1.5 0 1 0 0 Z M 2 2 L 3 2");
}

TEST(SvgPathText, NumbersReadBackAsTheSameDoubles) {
  const host::Point2D points[] = {{0.1, 1.0 / 3.0}, {-1e-300, 4e8}, {123.456789012345678, -0.0}};
  SvgPathText text;
  text.MoveTo(points[0]);
  text.LineTo(points[1]);
  text.LineTo(points[2]);
  ParsedPath back = ParsePathData(text.text());
  ASSERT_TRUE(back.fault.empty()) << back.fault;
  EXPECT_EQ(back.loops[0].start, points[0]);
  EXPECT_EQ(back.loops[0].segments[0].end, points[1]);
  EXPECT_EQ(back.loops[0].segments[1].end, points[2]);
}

}  // namespace
}  // namespace runner
