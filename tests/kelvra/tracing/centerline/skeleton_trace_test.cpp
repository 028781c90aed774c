// Skeleton tracing and loop-first tracing on blocks drawn in the test: the points of lines,
// corners, rings, forks and loops, and walks that end on every image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kelvra/tracing/centerline/centerline_output.h"
#include "kelvra/tracing/centerline/loops_first.h"
#include "kelvra/tracing/centerline/skeleton_trace.h"
#include "kelvra/tracing/centerline/stroke_ends.h"
#include "tests/kelvra/tracing/centerline/blocks.h"

namespace kelvra {
namespace {

using host::Point2D;
using testing::BlackCount;
using testing::BlockOf;

struct Traced {
  std::vector<Point2D> points;
  std::vector<std::uint8_t> marks;
  bool closed() const {
    return points.size() > 2 && points.front().x == points.back().x &&
           points.front().y == points.back().y;
  }
  int mark_count() const {
    int count = 0;
    for (std::uint8_t mark : marks) count += mark != 0;
    return count;
  }
};

struct Collector {
  std::vector<Traced> lines;
  PolylineSink Sink() {
    return [this](std::span<const Point2D> points, std::span<const std::uint8_t> marks) {
      lines.push_back({{points.begin(), points.end()}, {marks.begin(), marks.end()}});
      return Code::kDone;
    };
  }
};

std::vector<Traced> Skeleton(const std::vector<std::string>& picture) {
  BitBlock block = BlockOf(picture);
  Collector collector;
  EXPECT_EQ(TraceSkeleton(block, nullptr, collector.Sink()), Code::kDone);
  EXPECT_EQ(BlackCount(block), 0);
  return collector.lines;
}

std::vector<Traced> LoopsFirst(const std::vector<std::string>& picture) {
  BitBlock block = BlockOf(picture);
  Collector collector;
  EXPECT_EQ(TraceLoopsFirst(block, collector.Sink()), Code::kDone);
  return collector.lines;
}

// Pixel (x, y) of a picture has its centre at (x + 8.5, y + 8.5) in the block.
TEST(SkeletonTrace, LinesGiveTheirEndsAndCorners) {
  const std::vector<Traced> line = Skeleton({"######"});
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].points, (std::vector<Point2D>{{8.0, 8.5}, {14.0, 8.5}}));

  const std::vector<Traced> corner = Skeleton({"#....", "#....", "#####"});
  ASSERT_EQ(corner.size(), 1u);
  EXPECT_EQ(corner[0].points, (std::vector<Point2D>{{8.5, 8.0}, {8.5, 10.5}, {13.0, 10.5}}));

  EXPECT_TRUE(Skeleton({"....", ".#..", "...."}).empty());  // a lone pixel makes no line
}

TEST(SkeletonTrace, RingsCloseAndForksMeet) {
  // A thin ring starts at its first pixel in block order and closes there.
  const std::vector<Traced> ring = Skeleton({".###.", "#...#", "#...#", "#...#", ".###."});
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_TRUE(ring[0].closed());
  EXPECT_EQ(ring[0].points.front(), (Point2D{9.5, 8.5}));

  // A Y: the line from the first end runs on through the fork, the third branch ends on it.
  const std::vector<Traced> fork =
      Skeleton({"#.....#", ".#...#.", "..#.#..", "...#...", "...#...", "...#..."});
  ASSERT_EQ(fork.size(), 2u);
  EXPECT_EQ(fork[0].points.front(), (Point2D{8.0, 8.0}));
  EXPECT_EQ(fork[0].points.back(), (Point2D{11.5, 14.0}));
  EXPECT_EQ(fork[1].points.back(), (Point2D{11.5, 11.5}));  // the fork's centre

  // A ring with a tail is one line: from the tail's end round the ring back to the junction.
  const std::vector<Traced> tailed =
      Skeleton({"#####", "#...#", "#...#", "#####", "..#..", "..#..", "..#.."});
  ASSERT_EQ(tailed.size(), 1u);
  EXPECT_EQ(tailed[0].points.front(), (Point2D{10.5, 15.0}));
  EXPECT_EQ(tailed[0].points.back(), (Point2D{10.5, 11.5}));
}

TEST(LoopsFirst, LoopsComeOutClosedAndLinesEndOnThem) {
  // An "o": one closed loop.
  const std::vector<Traced> o =
      LoopsFirst({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."});
  ASSERT_EQ(o.size(), 1u);
  EXPECT_TRUE(o[0].closed());

  // An "8": two closed loops, each marked at the junctions where they meet, the shared row
  // in both.
  const std::vector<Traced> eight =
      LoopsFirst({"#####", "#...#", "#...#", "#####", "#...#", "#...#", "#####"});
  ASSERT_EQ(eight.size(), 2u);
  for (const Traced& loop : eight) {
    EXPECT_TRUE(loop.closed());
    EXPECT_GE(loop.mark_count(), 2);
  }

  // A "P": the loop, then the stem that ends on it.
  const std::vector<Traced> p =
      LoopsFirst({"#####", "#...#", "#...#", "#####", "#....", "#....", "#...."});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(p[0].closed());
  EXPECT_FALSE(p[1].closed());
  EXPECT_EQ(p[1].points.front().x, 8.5);  // on a pixel of the loop
  EXPECT_LT(p[1].points.front().y, 12.0);
}

TEST(LoopsFirst, WithoutHolesItTracesAsPlainTracing) {
  const std::vector<std::vector<std::string>> pictures = {
      {"#.....#", ".#...#.", "..#.#..", "...#...", "...#...", "...#..."},
      {"######"},
      {},
  };
  for (const auto& picture : pictures) {
    const std::vector<Traced> plain = Skeleton(picture);
    const std::vector<Traced> loops = LoopsFirst(picture);
    ASSERT_EQ(plain.size(), loops.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i].points, loops[i].points);
  }
}

TEST(LoopsFirst, EveryImageEndsAndEveryPixelIsTraced) {
  // Thinned noise: tangles of loops, forks and stray pixels.
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution black(0.2 + 0.07 * seed);
    BitBlock block = BitBlock::Blank(80, 12);
    const WorkArea area = WorkAreaOf(block);
    for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
      for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
        if (black(random)) block.Set(x, y, true);
      }
    }
    ThinImage(block, {});
    BitBlock plain = block;
    Collector loops;
    Collector lines;
    EXPECT_EQ(TraceLoopsFirst(block, loops.Sink()), Code::kDone) << seed;
    EXPECT_EQ(TraceSkeleton(plain, nullptr, lines.Sink()), Code::kDone) << seed;
    EXPECT_EQ(BlackCount(plain), 0) << seed;
    for (const Traced& line : loops.lines) EXPECT_FALSE(line.points.empty()) << seed;
  }
}

TEST(LoopsFirst, FillingStopsAtTheRegionsBorder) {
  BitBlock block = BlockOf({"#####", "#...#", "#.#.#", "#...#", "#####"});
  BitBlock border = BitBlock::Blank(block.rows, block.row_bytes);
  const BitBlock skeleton = block;
  const PixelBox marked = FillHole(block, border, skeleton, {9, 9});
  // The hole's eight pixels are filled, the dot inside it and the ring are its border.
  EXPECT_EQ(BlackCount(block), 25);
  EXPECT_EQ(BlackCount(border), 17);
  EXPECT_EQ(marked.x0, 8);
  EXPECT_EQ(marked.x1, 13);
}

TEST(StrokeEnds, ABentEndIsStraightenedAlongTheLine) {
  // A stroke five pixels wide whose traced line hooks sideways at its end.
  std::vector<std::string> picture(5, std::string(30, '#'));
  const BitBlock stroke = BlockOf(picture);
  const StrokeRadii radii(stroke);
  EXPECT_EQ(radii.At(8, 8), 1.0);
  EXPECT_EQ(radii.At(20, 10), 3.0);
  std::vector<Point2D> points = {{9.0, 10.5}, {34.0, 10.5}, {36.0, 9.5}};
  StraightenFreeEnds(points, false, true, 3.0, radii);
  ASSERT_GE(points.size(), 2u);
  EXPECT_EQ(points.back().y, 10.5);
  // As far as the bent end reached, or where a bar's centre line ends: two pixels short of
  // the stroke's end at 38 (the probe ahead steps by a quarter pixel).
  EXPECT_GE(points.back().x, 36.0);
  EXPECT_LE(points.back().x, 36.25);
  EXPECT_EQ(points.front(), (Point2D{9.0, 10.5}));  // the other end is not free
}

/// Distance from the point to the polyline.
double DistanceTo(const std::vector<Point2D>& line, Point2D p) {
  double best = 1e9;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Point2D a = line[i - 1];
    const Point2D b = line[i];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

/// A stroke of the width along the polyline (block coordinates), cut square across at its
/// ends, in a block of the size.
BitBlock StrokeAlong(const std::vector<Point2D>& line, double width, std::int32_t size) {
  BitBlock block = BitBlock::Blank(size, size / 8);
  const Point2D first = line.front();
  const Point2D last = line.back();
  const Point2D start_dir{line[1].x - first.x, line[1].y - first.y};
  const Point2D end_dir{last.x - line[line.size() - 2].x, last.y - line[line.size() - 2].y};
  for (std::int32_t y = 8; y < size - 8; ++y) {
    for (std::int32_t x = 8; x < size / 8 * 8 - 8; ++x) {
      const Point2D p{x + 0.5, y + 0.5};
      const bool before = (p.x - first.x) * start_dir.x + (p.y - first.y) * start_dir.y < 0.0;
      const bool beyond = (p.x - last.x) * end_dir.x + (p.y - last.y) * end_dir.y > 0.0;
      if (!before && !beyond && DistanceTo(line, p) <= width / 2.0) block.Set(x, y, true);
    }
  }
  return block;
}

TEST(StrokeEnds, CentreLinesOfSquareEndedStrokesKeepToTheMiddle) {
  // Thinning runs the skeleton of a square end into a corner, and a curved end must not run
  // off along a tangent; the traced centre line keeps within a pixel and a half of the stroke's
  // middle, and reaches to within its half width and a pixel of each end.
  std::vector<Point2D> arc;
  for (int i = 0; i <= 40; ++i) {
    const double angle = 3.4 + 1.4 * i / 40.0;
    arc.push_back({48.0 + 34.0 * std::cos(angle), 52.0 + 34.0 * std::sin(angle)});
  }
  // The end of a stroke eight pixels wide whose skeleton runs off into the lower right corner,
  // with the curve it was drawn along (block coordinates).
  const BitBlock hooked = BlockOf({
      "...#########", "...#########", "...#########", "...#########", "...#########",
      "...#########", "..#########.", "..#########.", "..#########.", "..#########.",
      "..#########.", ".##########.", ".#########..", ".#########..", ".#########..",
      ".#########..", "##########..", "#########...", "#########...", "#########...",
      "....#####...", "........#...",
  });
  struct Case {
    std::vector<Point2D> line;
    double width;
    BitBlock block;
  };
  const std::vector<Case> cases = {
      {{{14.3, 20.2}, {70.6, 41.7}}, 8.0, {}},
      {{{12.2, 60.4}, {75.1, 12.7}}, 7.0, {}},
      {{{15.5, 15.5}, {40.0, 70.3}}, 4.0, {}},
      {arc, 9.0, {}},
      {{{12.17, 28.33}, {14.36, 17.87}, {15.75, 8.26}}, 8.0, hooked},
  };
  for (const Case& c : cases) {
    BitBlock block = c.block.bits.empty() ? StrokeAlong(c.line, c.width, 96) : c.block;
    const StrokeRadii radii(block);
    FillPinholes(block);
    ThinImage(block, {});
    Collector collector;
    ASSERT_EQ(TraceSkeleton(block, nullptr, collector.Sink(), nullptr, &radii), Code::kDone);
    ASSERT_EQ(collector.lines.size(), 1u) << c.width;
    const std::vector<Point2D>& points = collector.lines[0].points;
    for (std::size_t i = 1; i < points.size(); ++i) {
      for (double t = 0.0; t <= 1.0; t += 0.125) {
        const Point2D p{points[i - 1].x + (points[i].x - points[i - 1].x) * t,
                        points[i - 1].y + (points[i].y - points[i - 1].y) * t};
        EXPECT_LE(DistanceTo(c.line, p), 1.5) << c.width << " at " << p.x << ", " << p.y;
      }
    }
    for (const Point2D end : {c.line.front(), c.line.back()}) {
      const double gap = std::min(std::hypot(points.front().x - end.x, points.front().y - end.y),
                                  std::hypot(points.back().x - end.x, points.back().y - end.y));
      EXPECT_LE(gap, c.width / 2.0 + 1.0) << c.width;
    }
  }
}

TEST(CenterlineOutput, ClosedPolylinesSplitAtTheirMarks) {
  const std::vector<Point2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<std::uint8_t> marks = {0, 1, 0, 1};
  const std::vector<PolylinePiece> pieces = SplitAtMarks(square, true, marks);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(std::vector<Point2D>(pieces[0].points.begin(), pieces[0].points.end()),
            (std::vector<Point2D>{{4, 0}, {4, 4}, {0, 4}}));
  EXPECT_EQ(std::vector<Point2D>(pieces[1].points.begin(), pieces[1].points.end()),
            (std::vector<Point2D>{{0, 4}, {0, 0}, {4, 0}}));
  EXPECT_TRUE(SplitAtMarks(square, false, marks).empty());
  EXPECT_TRUE(SplitAtMarks(square, true, std::vector<std::uint8_t>{0, 1, 0, 0}).empty());
}

}  // namespace
}  // namespace kelvra
