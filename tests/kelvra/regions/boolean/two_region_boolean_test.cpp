// The two-region operation on squares, circles and letters that share edges, corners and
// tangents: areas, counts and what comes back untouched.
#include "kelvra/regions/boolean/two_region_boolean.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr double kAreaTolerance = 1e-9;
const char* const kSquareP = "M 0 0 L 2 0 L 2 2 L 0 2 Z";
const char* const kSquareQ = "M 1 1 L 3 1 L 3 3 L 1 3 Z";

struct AreaCase {
  const char* name;
  const char* a;
  const char* b;
  BooleanKind kind;
  Code code;
  double area;
  int regions;
};

class TwoRegionAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(TwoRegionAreas, CoverTheTrueArea) {
  const AreaCase& c = GetParam();
  const RegionList a = ShapeOf(c.a), b = ShapeOf(c.b);
  const Outcome out = Apply(c.kind, a, b);
  ASSERT_EQ(out.code, c.code);
  EXPECT_NEAR(CoveredArea(out.regions), c.area, kAreaTolerance);
  EXPECT_EQ(CountRegions(out.regions), c.regions);
  if (c.code == Code::kDone) {
    EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(c.kind)), 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Squares, TwoRegionAreas,
    ::testing::Values(
        AreaCase{"union", kSquareP, kSquareQ, BooleanKind::kUnion, Code::kDone, 7, 1},
        AreaCase{"difference", kSquareP, kSquareQ, BooleanKind::kDifference, Code::kDone, 3, 1},
        AreaCase{"intersection", kSquareP, kSquareQ, BooleanKind::kIntersection, Code::kDone, 1, 1},
        AreaCase{"corner", kSquareP, "M 2 2 L 4 2 L 4 4 L 2 4 Z", BooleanKind::kUnion,
                 Code::kTouchAtOnePoint, 4, 1},
        AreaCase{"apart", kSquareP, "M 5 0 L 6 0 L 6 1 L 5 1 Z", BooleanKind::kUnion,
                 Code::kNothingToDo, 4, 1},
        AreaCase{"inside", "M 0 0 L 4 0 L 4 4 L 0 4 Z", "M 1 1 L 2 1 L 2 2 L 1 2 Z",
                 BooleanKind::kDifference, Code::kDone, 15, 2},
        AreaCase{"covered", "M 1 1 L 2 1 L 2 2 L 1 2 Z", "M 0 0 L 4 0 L 4 4 L 0 4 Z",
                 BooleanKind::kDifference, Code::kDone, 0, 0},
        AreaCase{"weld inside", "M 0 0 L 4 0 L 4 4 L 0 4 Z", "M 1 1 L 2 1 L 2 2 L 1 2 Z",
                 BooleanKind::kUnion, Code::kDone, 16, 1},
        AreaCase{"twin union", kSquareP, kSquareP, BooleanKind::kUnion, Code::kDone, 4, 1},
        AreaCase{"twin common", kSquareP, kSquareP, BooleanKind::kIntersection, Code::kDone, 4, 1},
        AreaCase{"twin cutout", kSquareP, kSquareP, BooleanKind::kDifference, Code::kDone, 0, 0},
        AreaCase{"shared edge", kSquareP, "M 2 0 L 4 0 L 4 2 L 2 2 Z", BooleanKind::kUnion,
                 Code::kDone, 8, 1},
        AreaCase{"shared half edge", kSquareP, "M 2 1 L 4 1 L 4 3 L 2 3 Z", BooleanKind::kUnion,
                 Code::kDone, 8, 1},
        AreaCase{"shared edge common", kSquareP, "M 2 0 L 4 0 L 4 2 L 2 2 Z",
                 BooleanKind::kIntersection, Code::kDone, 0, 0}),
    [](const auto& param_info) {
      std::string name = param_info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace kelvra::testing
