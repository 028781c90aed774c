// The raw contour offset: nodes moved along their normals, gaps closed by corner mode.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/trace.h"
#include "kelvra/regions/offset/join_offset_segments.h"
#include "kelvra/regions/offset/node_directions.h"
#include "kelvra/regions/offset/offset_corners.h"
#include "kelvra/regions/offset/offset_path_nodes.h"
#include "kelvra/regions/region_reverse.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/regions/offset/offset_test_shapes.h"

namespace kelvra::testing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTolerance = 0.01;

/// The counter-clockwise square (0,0)-(2,2) in the long form.
PathRecord Square() { return LongForm(SquareA()); }

PathRecord OffsetAndJoin(const PathRecord& path, OffsetSide side, double distance, CornerMode mode,
                         bool open = false) {
  Result<std::optional<PathRecord>> moved_found = OffsetPathNodes(side, distance, path);
  EXPECT_TRUE(moved_found.ok() && moved_found->has_value()) << static_cast<int>(moved_found.code());
  if (!moved_found.ok() || !moved_found->has_value()) return {};
  PathRecord* moved = &**moved_found;
  Result<PathRecord> joined = JoinOffsetSegments({kTolerance, open, mode}, std::move(*moved));
  EXPECT_TRUE(joined.ok()) << static_cast<int>(joined.code());
  return std::move(joined).value();
}

/// Every element starts where the one before it ends, round the closing point when closed.
void ExpectContinuous(const PathRecord& path, bool closed) {
  std::vector<std::pair<Point2D, Point2D>> ends;
  for (std::size_t i = 0; i < path.points.size();) {
    const std::size_t span = path.codes[i] == ElementCode::kLineStart ? 2 : 5;
    ends.push_back({path.points[i], path.points[i + span - 1]});
    i += span;
  }
  for (std::size_t i = 1; i < ends.size(); ++i) {
    EXPECT_LT(host::PointDistance(ends[i - 1].second, ends[i].first), 1e-9) << "element " << i;
  }
  if (closed) {
    EXPECT_LT(host::PointDistance(ends.back().second, ends.front().first), 1e-9);
  }
}

TEST(ContourOffset, OutwardSquareByCornerMode) {
  struct Case {
    CornerMode mode;
    int elements;
    double area;
  };
  // Outward by 0.5: bevels cut the corners, round corners are quarter circles about the
  // square's corners, mitres meet at the corners of the grown square.
  const Case cases[] = {{CornerMode::kBevel, 8, 9.0 - 4 * 0.125},
                        {CornerMode::kRound, 8, 8.0 + kPi * 0.25},
                        {CornerMode::kMitre, 4, 9.0}};
  for (const Case& c : cases) {
    const PathRecord joined = OffsetAndJoin(Square(), OffsetSide::kRight, 0.5, c.mode);
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(joined.element_count, c.elements);
    EXPECT_NEAR(LongFormArea(joined), c.area, 1e-12);
    EXPECT_NEAR(joined.box.min.x, -0.5, 1e-12);
    EXPECT_NEAR(joined.box.max.y, 2.5, 1e-12);
    ExpectContinuous(joined, true);
  }
}

TEST(ContourOffset, RoundCornersAreCentredOnTheSourceCorners) {
  const PathRecord joined = OffsetAndJoin(Square(), OffsetSide::kRight, 0.5, CornerMode::kRound);
  const Point2D corners[] = {{2, 0}, {2, 2}, {0, 2}, {0, 0}};
  int arcs = 0;
  for (std::size_t i = 0; i < joined.points.size();) {
    if (joined.codes[i] == ElementCode::kArcStart) {
      EXPECT_LT(host::PointDistance(joined.points[i + 2], corners[arcs]), 1e-12);
      EXPECT_NEAR(joined.points[i + 3].y, kPi / 2, 1e-12);  // counter-clockwise quarter turns
      ++arcs;
      i += 5;
    } else {
      i += 2;
    }
  }
  EXPECT_EQ(arcs, 4);
}

TEST(ContourOffset, SmallGapsTakeABevelOrNoConnector) {
  // A gap of sqrt(2) x 0.001 is below 5 tolerances: a bevel even in round mode. A gap whose
  // square is below 1e-13 needs nothing in any mode.
  const PathRecord bevelled =
      OffsetAndJoin(Square(), OffsetSide::kRight, 0.001, CornerMode::kRound);
  EXPECT_EQ(bevelled.element_count, 8);
  for (std::size_t i = 0; i < bevelled.codes.size(); ++i) {
    EXPECT_NE(bevelled.codes[i], ElementCode::kArcStart);
  }
  for (const CornerMode mode : {CornerMode::kBevel, CornerMode::kRound, CornerMode::kMitre}) {
    EXPECT_EQ(OffsetAndJoin(Square(), OffsetSide::kRight, 1e-7, mode).element_count, 4);
  }
}

TEST(ContourOffset, ArcMitresKeepOnlyLinesWithALength) {
  // Inward by 0.1 each kink of the circle opens a gap of about 0.1 x kink, and the arcs'
  // tangents meet half that from either end: two lines to the meeting, or one line across the
  // gap when the halves are too short to have a length.
  struct Case {
    double kink;
    int elements;
  };
  const Case cases[] = {{1e-2, 6}, {4.5e-6, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kink);
    const PathRecord joined =
        OffsetAndJoin(LongForm(KinkedCircle(c.kink)), OffsetSide::kLeft, 0.1, CornerMode::kMitre);
    EXPECT_EQ(joined.element_count, c.elements);
    for (std::size_t i = 0; i < joined.points.size(); i += 2) {
      if (joined.codes[i] == ElementCode::kArcStart) {
        i += 3;
        continue;
      }
      EXPECT_GT(DistSquared(joined.points[i], joined.points[i + 1]), kPointsMeetSq) << i;
    }
    ExpectContinuous(joined, true);
  }
}

TEST(ContourOffset, ClosingMitreMovesTheFirstPoint) {
  const PathRecord joined = OffsetAndJoin(Square(), OffsetSide::kRight, 0.5, CornerMode::kMitre);
  EXPECT_LT(host::PointDistance(joined.points[0], {-0.5, -0.5}), 1e-12);
  EXPECT_NEAR(joined.element_boxes[0].min.x, -0.5, 1e-12);
  // The first element's box is its moved one, and the path's box covers the element boxes
  // alone.
  const Result<Segment> first = SegmentAt(joined, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(joined.element_boxes[0].min, first->Bounds().min);
  EXPECT_EQ(joined.element_boxes[0].max, first->Bounds().max);
  Box2D covered = joined.element_boxes.front();
  for (const Box2D& box : joined.element_boxes) ExtendBBox(box, covered);
  EXPECT_EQ(joined.box.min, covered.min);
  EXPECT_EQ(joined.box.max, covered.max);
}

TEST(ContourOffset, OpenPathGetsNoCornerAfterItsLastElement) {
  const PathRecord open = LongForm(TestPath({0, 0}).Lines({{2, 0}, {2, 2}}));
  const PathRecord joined = OffsetAndJoin(open, OffsetSide::kRight, 0.5, CornerMode::kBevel, true);
  EXPECT_EQ(joined.element_count, 3);
  EXPECT_LT(host::PointDistance(joined.points.front(), {0, -0.5}), 1e-12);
  EXPECT_LT(host::PointDistance(joined.points.back(), {2.5, 2}), 1e-12);
}

TEST(ContourOffset, ArcCornersAreRoundEvenInBevelMode) {
  // A lens of two clockwise arcs meeting at sharp corners (-1, 0) and (1, 0), offset outward.
  const PathRecord lens = LongForm(TestPath({-1, 0}).Arc({0, -1}, -kPi / 2).Arc({0, 1}, -kPi / 2));
  const PathRecord joined = OffsetAndJoin(lens, OffsetSide::kLeft, 0.2, CornerMode::kBevel);
  ASSERT_EQ(joined.element_count, 4);
  int arcs = 0;
  for (const ElementCode code : joined.codes) arcs += code == ElementCode::kArcStart;
  EXPECT_EQ(arcs, 4);
  ExpectContinuous(joined, true);
}

TEST(ContourOffset, ArcsMovedOntoAndThroughTheirCentre) {
  // A counter-clockwise quarter arc of radius 1; the left side lies towards its centre.
  const PathRecord arc = LongForm(TestPath({1, 0}).Arc({0, 0}, kPi / 2));
  Result<std::optional<PathRecord>> collapsed_found = OffsetPathNodes(OffsetSide::kLeft, 1.0, arc);
  ASSERT_TRUE(collapsed_found.ok() && collapsed_found->has_value());
  PathRecord* collapsed = &**collapsed_found;
  for (const std::size_t slot : {0u, 1u, 4u}) {
    EXPECT_LT(host::Length(collapsed->points[slot]), 1e-12) << slot;
  }
  Result<std::optional<PathRecord>> through_found = OffsetPathNodes(OffsetSide::kLeft, 1.5, arc);
  ASSERT_TRUE(through_found.ok() && through_found->has_value());
  PathRecord* through = &**through_found;
  EXPECT_LT(host::PointDistance(through->points[0], {-0.5, 0}), 1e-12);
  EXPECT_LT(host::PointDistance(through->points[4], {0, -0.5}), 1e-12);
  EXPECT_NEAR(through->points[3].x, kPi, 1e-12);      // start angle turned by pi
  EXPECT_NEAR(through->points[3].y, kPi / 2, 1e-12);  // sweep kept
}

/// The path's slots and codes as bits, so that two paths compare bit for bit.
std::vector<std::uint64_t> BitsOf(const PathRecord& path) {
  std::vector<std::uint64_t> bits;
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    bits.push_back(std::bit_cast<std::uint64_t>(path.points[i].x));
    bits.push_back(std::bit_cast<std::uint64_t>(path.points[i].y));
    bits.push_back(static_cast<std::uint64_t>(path.codes[i]));
  }
  return bits;
}

TEST(ContourOffset, MovedSegmentsJoinAsTheRawPathDoes) {
  // The moved segments handed on as they are give the raw path's elements and its joins, bit
  // for bit: letters both ways at distances that grow and shrink them, and an arc moved onto
  // and through its centre.
  std::vector<PathRecord> shapes;
  for (const LetterContour& contour : LetterContours("Rog&", "DejaVu Sans", 1e-3)) {
    shapes.push_back(LongFormOf(contour));
  }
  shapes.push_back(LongForm(TestPath({1, 0}).Arc({0, 0}, kPi / 2).Lines({{0, 0}, {1, 0}})));
  std::size_t joined = 0;
  for (const PathRecord& shape : shapes) {
    for (const OffsetSide side : {OffsetSide::kLeft, OffsetSide::kRight}) {
      for (const double distance : {0.02, 0.25, 1.0, 1.5}) {
        for (const CornerMode mode : {CornerMode::kRound, CornerMode::kMitre}) {
          const Result<std::optional<std::vector<Segment>>> segments =
              OffsetPathSegments(side, distance, shape);
          const Result<std::optional<PathRecord>> raw = OffsetPathNodes(side, distance, shape);
          ASSERT_TRUE(segments && raw);
          ASSERT_EQ(segments->has_value(), raw->has_value());
          if (!*raw) continue;
          const std::vector<Segment> read = ReadSegments(**raw).value();
          ASSERT_EQ(**segments, read);
          const Result<PathRecord> from_path = JoinOffsetSegments({kTolerance, false, mode}, **raw);
          const Result<PathRecord> from_list =
              JoinOffsetSegmentList({kTolerance, false, mode}, read);
          ASSERT_EQ(from_list.code(), from_path.code());
          if (!from_path) continue;
          ++joined;
          EXPECT_EQ(BitsOf(*from_list), BitsOf(*from_path));
          EXPECT_EQ(from_list->element_boxes, from_path->element_boxes);
        }
      }
    }
  }
  EXPECT_GT(joined, shapes.size() * 8);
  EXPECT_EQ(JoinOffsetSegmentList({kTolerance, false, CornerMode::kRound}, {}).code(),
            Code::kBadArgument);
}

std::vector<std::string>& TracedLines() {
  static std::vector<std::string> lines;
  return lines;
}

TEST(ContourOffset, ShortPathSegmentsAsTheLongFormGivesThem) {
  // Read in the short form, a path moves as it does once turned to the long form: the same
  // segments bit for bit, the same code and the same trace, for whole lines and arcs and for
  // every path that is not made of them alone.
  const PathRecord rounded = TestPath({1, 0})
                                 .Line({3, 0})
                                 .Arc({3, 1}, kPi / 2)
                                 .Line({4, 3})
                                 .Arc({3, 3}, kPi / 2)
                                 .Line({1, 4})
                                 .Arc({1, 3}, kPi / 2)
                                 .Line({0, 1})
                                 .Arc({1, 1}, kPi / 2);
  PathRecord clockwise = rounded;
  ASSERT_EQ(ReversePath(clockwise), Code::kDone);
  const PathRecord lines_and_arc = TestPath({1, 0}).Arc({0, 0}, kPi / 2).Lines({{0, 0}, {1, 0}});
  std::vector<PathRecord> shapes = {rounded, clockwise, lines_and_arc};
  shapes.push_back(TestPath({1, 1}).Lines({{1, 1}, {1, 1}}));  // nowhere to move to
  // Points that borrow their directions: a zero-length line first, and one after a turn.
  shapes.push_back(TestPath({0, 0}).Lines({{0, 0}, {2, 0}, {2, 2}}));
  shapes.push_back(TestPath({0, 0}).Lines({{2, 0}, {2, 2}, {2, 2}, {0, 2}}));
  shapes.push_back(TestPath({0, 0}).Line({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0}));
  shapes.push_back(TestPath({0, 0}).Line({2, 0}).Cubic({3, 1}, {2, 2}, {0, 2}).Line({0, 0}));
  const auto edited = [&](auto edit) {
    PathRecord path = lines_and_arc;
    edit(path);
    shapes.push_back(std::move(path));
  };
  edited([](PathRecord& p) { ++p.element_count; });
  edited([](PathRecord& p) { p.element_count = 0; });
  edited([](PathRecord& p) { p.codes.front() = ElementCode::kLineEnd; });  // a start of its own
  edited([](PathRecord& p) { std::swap(p.codes[2], p.codes[3]); });        // arc codes out of order
  edited([](PathRecord& p) {  // an arc cut short at the end
    p.points.resize(4);
    p.codes.resize(4);
  });
  edited([](PathRecord& p) { p.codes.back() = ElementCode::kArcStart; });  // a long-form code
  edited([](PathRecord& p) {
    p.points.resize(1);
    p.codes.resize(1);
  });
  SetTraceSink([](const char* line) { TracedLines().emplace_back(line); });
  std::size_t moved = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (const auto& [side, distance] : {std::pair{OffsetSide::kLeft, 0.25},
                                         {OffsetSide::kRight, 0.25},
                                         {OffsetSide::kLeft, 1.5}}) {
      PathRecord long_form = shapes[i];
      TracedLines().clear();
      const Code converted = short2long(long_form);
      const Result<std::optional<std::vector<Segment>>> expected =
          Failed(converted) ? Result<std::optional<std::vector<Segment>>>(converted)
                            : OffsetPathSegments(side, distance, long_form);
      const std::vector<std::string> expected_trace = TracedLines();
      PathRecord short_form = shapes[i];
      TracedLines().clear();
      const Result<std::optional<std::vector<Segment>>> read =
          OffsetShortPathSegments(side, distance, short_form);
      ASSERT_EQ(read.code(), expected.code()) << "shape " << i;
      EXPECT_EQ(TracedLines(), expected_trace) << "shape " << i;
      if (!expected) continue;
      ASSERT_EQ(read->has_value(), expected->has_value()) << "shape " << i;
      if (!*expected) continue;
      ++moved;
      EXPECT_EQ(**read, **expected) << "shape " << i;
    }
  }
  SetTraceSink(nullptr);
  EXPECT_EQ(moved, 15u);
}

TEST(ContourOffset, SlotsWithoutDirectionBorrowOne) {
  // A zero-length line first and one in the middle.
  const PathRecord path = LongForm(TestPath({0, 0}).Lines({{0, 0}, {2, 0}, {2, 0}, {2, 2}}));
  const Result<std::vector<SlotDirection>> directions =
      ComputeNodeDirections(path, OffsetSide::kRight);
  ASSERT_TRUE(directions.ok());
  const Point2D down{0, -1};
  const Point2D right{1, 0};
  const Point2D expected[] = {down, down, down, down, down, down, right, right};
  ASSERT_EQ(directions->size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE((*directions)[i].has_direction()) << i;
    EXPECT_LT(host::PointDistance((*directions)[i].unit, expected[i]), 1e-12) << i;
  }
}

TEST(ContourOffset, PathWithoutAnyDirectionGivesNoResult) {
  const PathRecord points = LongForm(TestPath({1, 1}).Lines({{1, 1}, {1, 1}}));
  const Result<std::optional<PathRecord>> moved = OffsetPathNodes(OffsetSide::kLeft, 0.5, points);
  ASSERT_TRUE(moved.ok());
  EXPECT_FALSE(moved->has_value());
}

TEST(ContourOffset, ElementsOtherThanLongLinesAndArcsAreRefused) {
  PathRecord cubic = LongForm(TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0}));
  EXPECT_EQ(OffsetPathNodes(OffsetSide::kLeft, 0.5, cubic).code(), Code::kBadArgument);
  EXPECT_EQ(NextOffsetElement(cubic, 0).code(), Code::kBadArgument);
  PathRecord short_form = SquareA();
  EXPECT_EQ(ComputeNodeDirections(short_form, OffsetSide::kLeft).code(), Code::kBadArgument);
  EXPECT_EQ(
      JoinOffsetSegments({kTolerance, false, CornerMode::kBevel}, std::move(short_form)).code(),
      Code::kBadArgument);
}

TEST(ContourOffset, RoundJoinCentres) {
  // Parallel normals: the middle of the gap is the centre, and the half circle bulges the way
  // the chord turns.
  const Segment half = RoundJoin({0, 0}, {0, 2}, {1, 0}, {1, 0});
  ASSERT_TRUE(half.is_arc());
  EXPECT_LT(host::PointDistance(half.arc()->centre, {0, 1}), 1e-12);
  EXPECT_LT(host::PointDistance(half.arc()->middle, {1, 1}), 1e-12);
  // Normals that meet at unequal distances from the two ends: a bevel.
  const Segment bevel = RoundJoin({0, 0}, {3, 1}, {1, 0}, {0, 1});
  EXPECT_TRUE(bevel.is_line());
}

/// The line (0,0)-(1,0), then after a gap a short counter-clockwise arc of radius 0.5 and
/// length 0.05 that starts at `start`, heading at `angle`.
PathRecord LineThenShortArc(Point2D start, double angle) {
  constexpr double kRadius = 0.5;
  constexpr double kSweep = 0.1;
  const Point2D centre = start + Point2D{-std::sin(angle), std::cos(angle)} * kRadius;
  const double from = angle - kPi / 2;
  auto at = [&](double a) { return centre + host::AngleToUnitVector(a) * kRadius; };
  PathRecord path;
  path.points = {{0, 0},
                 {1, 0},
                 start,
                 at(from + kSweep / 2),
                 centre,
                 Point2D{from + 2 * kPi, kSweep},
                 at(from + kSweep)};
  path.codes = {ElementCode::kLineStart, ElementCode::kLineEnd,   ElementCode::kArcStart,
                ElementCode::kArcMiddle, ElementCode::kArcCentre, ElementCode::kArcAngles,
                ElementCode::kArcEnd};
  path.element_count = 2;
  return path;
}

TEST(ContourOffset, FarMitreOfANearlyStraightCornerIsRefused) {
  // Both tangent lines meet just past the line's end but four arc lengths behind the arc's
  // start: a far mitre, refused for a turn under 0.349 rad and applied above it.
  struct Case {
    Point2D start;
    double angle;
    bool applied;
  };
  const Case cases[] = {{{1.3, 0.02}, 0.1, false}, {{1.3, 0.1}, 0.5, true}};
  for (const Case& c : cases) {
    const Result<std::vector<Segment>> segments = ReadSegments(LineThenShortArc(c.start, c.angle));
    ASSERT_TRUE(segments.ok());
    Line line = *(*segments)[0].line();
    const Result<bool> applied = MitreLineAndArc(line, *(*segments)[1].arc(), true);
    ASSERT_TRUE(applied.ok());
    EXPECT_EQ(*applied, c.applied) << c.angle;
    if (c.applied) {
      // The line's end moved on along the line.
      EXPECT_NEAR(line.end.y, 0.0, 1e-12);
      EXPECT_GT(line.end.x, 1.0);
    }
  }
}

TEST(ContourOffset, LineArcMitresLeaveNoLineWithoutALength) {
  // The arc starts just past the line's end and a hair above it, heading up at 0.1 rad: its
  // tangent meets the line's extension about 1e-7 behind it when the rise is 1e-8. There the
  // line ends on the arc; a mitre that meets it farther back keeps the line across the gap.
  struct Case {
    double rise;
    bool arc_first;
    int elements;
  };
  const Case cases[] = {{1e-8, false, 2}, {1e-8, true, 2}, {1e-5, false, 3}, {1e-5, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rise << (c.arc_first ? " arc first" : " line first"));
    PathRecord path = LineThenShortArc({1.0 + 1e-6, c.rise}, 0.1);
    if (c.arc_first) {
      ASSERT_EQ(ReversePath(path), Code::kDone);
    }
    const Result<PathRecord> joined =
        JoinOffsetSegments({kTolerance, true, CornerMode::kMitre}, path);
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(joined->element_count, c.elements);
    for (std::size_t i = 0; i < joined->points.size(); i += 2) {
      if (joined->codes[i] == ElementCode::kArcStart) {
        i += 3;
        continue;
      }
      EXPECT_GT(DistSquared(joined->points[i], joined->points[i + 1]), kPointsMeetSq) << i;
    }
    ExpectContinuous(*joined, false);
  }
}

TEST(ContourOffset, FarMitreOfTwoLinesIsRefusedOnlyNearlyStraightOrReversed) {
  struct Case {
    const char* name;
    Point2D a0, a1, b0, b1;
    bool applied;
    Point2D meeting;
  };
  const Case cases[] = {
      {"right angle", {0, 0}, {1, 0}, {1.5, 0.5}, {1.5, 2}, true, {1.5, 0}},
      {"far at a right angle", {0, 0}, {0.1, 0}, {1, 0.5}, {1, 2}, true, {1, 0}},
      // The second line comes back along the first, meeting it eleven lengths ahead.
      {"spike", {0, 0}, {1, 0}, {1, 0.01}, {0, 0.011}, false, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point2D a1 = c.a1;
    Point2D b0 = c.b0;
    EXPECT_EQ(MitreLines(c.a0, a1, b0, c.b1), c.applied);
    EXPECT_EQ(b0 == a1, c.applied) << "both ends move to the meeting";
    EXPECT_NEAR(host::PointDistance(a1, c.meeting), 0.0, 1e-12);
  }
}

TEST(ContourOffset, AMitreAtASliverStaysNearTheShape) {
  // A sliver of a triangle, 10 long and 0.001 wide at its base: its tip's mitre would reach
  // some 5000 beyond it.
  const PathRecord sliver = LongForm(TestPath({0, 0}).Lines({{10, 0.0005}, {0, 0.001}, {0, 0}}));
  const PathRecord joined = OffsetAndJoin(sliver, OffsetSide::kRight, 0.5, CornerMode::kMitre);
  EXPECT_LT(joined.box.max.x, 10.0 + 6 * 0.5);
  ExpectContinuous(joined, true);
}

/// The outward offset of a counter-clockwise path by 0.25, joined as the offset of `side`.
PathRecord OutwardJoinedAs(const PathRecord& path, OffsetSide side, CornerMode mode) {
  Result<std::optional<PathRecord>> moved = OffsetPathNodes(OffsetSide::kRight, 0.25, path);
  EXPECT_TRUE(moved.ok() && moved->has_value());
  if (!moved.ok() || !moved->has_value()) return {};
  Result<PathRecord> joined = JoinOffsetSegments({kTolerance, false, mode, side}, **moved);
  EXPECT_TRUE(joined.ok()) << static_cast<int>(joined.code());
  return joined.ok() ? std::move(*joined) : PathRecord{};
}

/// Whether a node of the path lies within 1e-12 of the point.
bool HasNode(const PathRecord& path, Point2D at) {
  for (const Point2D& node : path.points) {
    if (host::PointDistance(node, at) < 1e-12) return true;
  }
  return false;
}

TEST(ContourOffset, AnInnerCornerLoopStandingAloneIsCutOut) {
  // The L's inner corner at (1, 1) turns toward the outward side: the sides moved out to
  // y = 1.25 and x = 1.25 cross before the gap, and nothing else comes near the loop there.
  // It is cut out at their crossing; the five outer corners keep their connectors.
  const PathRecord l_shape =
      LongForm(TestPath({0, 0}).Lines({{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}));
  for (const CornerMode mode : {CornerMode::kBevel, CornerMode::kRound}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const PathRecord cut = OutwardJoinedAs(l_shape, OffsetSide::kRight, mode);
    EXPECT_EQ(cut.element_count, 11);
    EXPECT_TRUE(HasNode(cut, {1.25, 1.25}));
    ExpectContinuous(cut, true);
    // Joined as the other side's offset, the corner turns away from it: the loop is no double
    // cover to cut, and its connector stays for the loop resolution.
    const PathRecord kept = OutwardJoinedAs(l_shape, OffsetSide::kLeft, mode);
    EXPECT_EQ(kept.element_count, 12);
    EXPECT_FALSE(HasNode(kept, {1.25, 1.25}));
  }
}

TEST(ContourOffset, AnInnerCornerLoopWithOthersNearKeepsItsConnector) {
  // A slot 0.3 wide and 1 deep in the top of a square: moved out by 0.25, its walls' offsets
  // cross each other, and each runs through the loop at the far inner corner. Those loops are
  // left to the loop resolution: all eight corners keep their connectors.
  const PathRecord slotted = LongForm(TestPath({0, 0}).Lines(
      {{2, 0}, {2, 2}, {1.15, 2}, {1.15, 1}, {0.85, 1}, {0.85, 2}, {0, 2}, {0, 0}}));
  EXPECT_EQ(OutwardJoinedAs(slotted, OffsetSide::kRight, CornerMode::kRound).element_count, 16);
}

TEST(ContourOffset, AnElementCutAtBothEndsKeepsItsMiddle) {
  // A notch whose floor is an arc about (2, 2) from (2.5, 1) to (1.5, 1): both its corners turn
  // toward the outward side, and the floor's offset, the arc of radius sqrt(1.25) - 0.25, is cut
  // at both ends where the walls' offsets x = 2.25 and x = 1.75 cross it.
  const PathRecord notched = LongForm(TestPath({0, 0})
                                          .Lines({{4, 0}, {4, 2}, {2.5, 2}, {2.5, 1}})
                                          .Arc({2, 2}, -2.0 * std::atan(0.5))
                                          .Lines({{1.5, 2}, {0, 2}, {0, 0}}));
  const PathRecord cut = OutwardJoinedAs(notched, OffsetSide::kRight, CornerMode::kRound);
  const double radius = std::sqrt(1.25) - 0.25;
  const double drop = std::sqrt(radius * radius - 0.25 * 0.25);
  int arcs = 0;
  for (std::size_t i = 0; i < cut.points.size();
       i += cut.codes[i] == ElementCode::kArcStart ? 5 : 2) {
    if (cut.codes[i] != ElementCode::kArcStart ||
        host::PointDistance(cut.points[i + 2], {2, 2}) > 1e-12) {
      continue;
    }
    ++arcs;
    EXPECT_LT(host::PointDistance(cut.points[i], {2.25, 2 - drop}), 1e-12);
    EXPECT_LT(host::PointDistance(cut.points[i + 4], {1.75, 2 - drop}), 1e-12);
    // The middle halves what is left, at the bottom of the circle.
    EXPECT_LT(host::PointDistance(cut.points[i + 1], {2, 2 - radius}), 1e-12);
  }
  EXPECT_EQ(arcs, 1);
  // Eight sides and the six outer corners' connectors.
  EXPECT_EQ(cut.element_count, 14);
  ExpectContinuous(cut, true);
}

}  // namespace
}  // namespace kelvra::testing
