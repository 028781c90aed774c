// Traced bitmaps through the whole fit: every chain becomes a closed path near its pixels,
// corners of a square stay sharp, specks give nothing, and the crack polygons at tolerance 0
// add up to the black pixels.
#include "kelvra/tracing/fitting/chain_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/guards.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/tracing/chains/chain_walk.h"
#include "standin/session.h"
#include "tests/kelvra/tracing/bitmaps.h"
#include "tests/kelvra/tracing/fitting/fit_shapes.h"
#include "tests/support/command_test.h"

namespace kelvra {
namespace {

using testing::TestBitmap;

// Collecting, linking and walking must happen in this order. The results are dereferenced
// unchecked, so this is meant for bitmaps known to be valid.
TracedChains Trace(const TestBitmap& bitmap) {
  RunTable table = *CollectRuns(bitmap.Rows(), bitmap.Whole());
  LinkRunBoundaries(table, 0, bitmap.height);
  return *TraceChains(table);
}

/// The fixture's image: 100 x 100 pixels at 100 dpi, its top-left corner at (0, 1).
const PixelMapping kMapping{{0, 1}, 100, 1};

// Curves are sampled into a polygon, so the area is an approximation for them and exact up to
// rounding for straight edges. It keeps its sign: outer paths are positive and holes negative.
double PathArea(const PathRecord& path) {
  return testing::PolygonArea(testing::SamplePath(path, 24));
}

/// The largest distance, in pixels, between the path and the crack outline of its chain.
double PixelDistance(const PathRecord& path, const ChainRecord& chain,
                     const std::vector<ChainMove>& moves) {
  const PathRecord cracks = ChainPolygonPath(chain.start, moves, kMapping);
  // The crack path repeats its first point at the end; the outline drops it, leaving each corner
  // once.
  std::vector<Point2D> outline(cracks.points.begin(), cracks.points.end() - 1);
  // Measured both ways, so a path that leaves out part of the outline also counts as far. The
  // factor of 100 pixels per unit turns 0.02 units into 2 pixels.
  return testing::TwoWayDistance(path, outline, true) * kMapping.n;
}

// Totals over the chains that gave a path: the signed areas add up, so holes are subtracted, and
// worst_pixels is the largest distance found on any one path.
struct FittedImage {
  std::vector<PathRecord> paths;
  double area = 0;
  double worst_pixels = 0;
  std::int32_t elements = 0;
};

FittedImage FitAll(const TestBitmap& bitmap, const FitOptions& options) {
  const TracedChains traced = Trace(bitmap);
  FittedImage image;
  for (std::size_t i = 0; i < traced.chains.size(); ++i) {
    const std::vector<ChainMove> moves = traced.Moves(i);
    Result<std::optional<PathRecord>> path =
        FitTracedChain(options, traced.chains[i].kind, traced.chains[i].start, moves, kMapping);
    EXPECT_TRUE(path.ok()) << "chain " << i;
    // Two separate reasons to go on: a failed fit, already reported above, and a successful fit
    // that gave no path because the chain is too small.
    if (!path || !path->has_value()) continue;
    const PathRecord& fitted = **path;
    EXPECT_EQ(fitted.points.front(), fitted.points.back()) << "chain " << i;
    image.area += PathArea(fitted);
    image.worst_pixels =
        std::max(image.worst_pixels, PixelDistance(fitted, traced.chains[i], moves));
    image.elements += fitted.element_count;
    image.paths.push_back(fitted);
  }
  return image;
}

TestBitmap Disc(int size, double cx, double cy, double r) {
  TestBitmap bitmap = TestBitmap::Blank(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // A pixel belongs to the disc when its centre does, with centres exactly on the circle
      // counted in.
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) bitmap.Set(x, y);
    }
  }
  return bitmap;
}

TEST(ChainFit, SquareKeepsItsFourCorners) {
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 20, 60, 60);
  // The options are tolerance, noise level and curve join, then two switches that stay off
  // throughout these tests.
  const FittedImage image = FitAll(bitmap, {1.0, 0, 0, false, false});
  ASSERT_EQ(image.paths.size(), 1u);
  const PathRecord& square = image.paths.front();
  // Pixel 20 lies at x 0.2. Rows go down from y = 1, so rows 20 to 60 become y 0.8 to 0.4, and the
  // area is 0.4 x 0.4 = 0.16.
  EXPECT_NEAR(square.box.min.x, 0.2, 1e-9);
  EXPECT_NEAR(square.box.min.y, 0.4, 1e-9);
  EXPECT_NEAR(square.box.max.x, 0.6, 1e-9);
  EXPECT_NEAR(square.box.max.y, 0.8, 1e-9);
  EXPECT_NEAR(image.area, 0.16, 1e-9);
  for (const Point2D corner : {Point2D{0.2, 0.4}, {0.6, 0.4}, {0.6, 0.8}, {0.2, 0.8}}) {
    bool found = false;
    // Each corner must be among the path's own points; a rounded corner would pass near it without
    // having such a point.
    for (const Point2D& p : square.points) found = found || host::PointDistance(p, corner) < 1e-9;
    EXPECT_TRUE(found) << corner.x << ", " << corner.y;
  }
}

TEST(ChainFit, OutlinesStayNearTheirPixels) {
  // Discs, a ring and a notched block at every noise level and curve join: closed paths
  // within two pixels of the cracks, the area near the pixels' (for a small disc the curve
  // runs a quarter of a pixel outside the pixel steps on average).
  struct Shape {
    const char* name;
    TestBitmap bitmap;
    double area_share = 0.03;
  };
  std::vector<Shape> bitmaps;
  bitmaps.push_back({"disc", Disc(100, 50, 50, 35.5)});
  // The small disc gets a wider area share, 0.1 in place of the default 0.03, since a constant
  // offset weighs more on a short radius.
  bitmaps.push_back({"small disc", Disc(40, 20, 20, 6.2), 0.1});
  TestBitmap ring = Disc(100, 50, 50, 40);
  const TestBitmap inner = Disc(100, 50, 50, 22);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (inner.At(x, y)) ring.Clear(x, y, x + 1, y + 1);
    }
  }
  bitmaps.push_back({"ring", ring});
  TestBitmap block = TestBitmap::Blank(100, 100);
  block.Fill(10, 10, 90, 70);
  // This cut starts at the block's top edge and so is a notch in the outer chain, not a hole. The
  // next one takes away the lower right corner.
  block.Clear(30, 10, 45, 40);
  block.Clear(60, 50, 90, 70);
  bitmaps.push_back({"notched block", block});
  for (const auto& [name, bitmap, area_share] : bitmaps) {
    // The divisor is the mapping's 100 pixels per unit squared, not the bitmap's size, so it also
    // holds for the 40 by 40 bitmap.
    const double pixels = static_cast<double>(bitmap.CountSet()) / (100.0 * 100.0);
    for (int noise = 0; noise <= 3; ++noise) {
      for (int join = 0; join <= 1; ++join) {
        for (const double tolerance : {0.5, 1.0, 2.0}) {
          const FittedImage image = FitAll(bitmap, {tolerance, noise, join, false, false});
          EXPECT_LE(image.worst_pixels, 2.0) << name << " " << noise << join << " " << tolerance;
          EXPECT_NEAR(image.area, pixels, area_share * pixels) << name << " " << noise << join;
        }
      }
    }
  }
}

TEST(ChainFit, DiscIsAFewCurves) {
  const FittedImage image = FitAll(Disc(100, 50, 50, 35.5), {1.0, 2, 0, false, false});
  ASSERT_EQ(image.paths.size(), 1u);
  // A bound on the number of pieces as well as their kind: the fit must join the many pixel steps
  // into few cubics instead of following each step.
  EXPECT_LE(image.elements, 16);
  for (const Segment& s : image.paths.front().segments()) EXPECT_TRUE(s.is_cubic());
}

TEST(ChainFit, SpecksGiveNoPath) {
  TestBitmap speck = TestBitmap::Blank(10, 10);
  speck.Fill(3, 3, 4, 5);  // 1 wide, 2 high
  const TracedChains traced = Trace(speck);
  ASSERT_EQ(traced.chains.size(), 1u);
  EXPECT_TRUE(IsTrivialChain(traced.Moves(0)));
  const Result<std::optional<PathRecord>> path =
      FitTracedChain({1.0, 2, 0, false, false}, traced.chains[0].kind, traced.chains[0].start,
                     traced.Moves(0), kMapping);
  // The result must be a success that holds no path, so a caller can tell a skipped speck from a
  // failed fit.
  ASSERT_TRUE(path);
  EXPECT_FALSE(path->has_value());
  // Its crack polygon is four moves.
  EXPECT_EQ(ChainPolygonPath(traced.chains[0].start, traced.Moves(0), kMapping).element_count, 4);
}

TEST(ChainFit, CrackPolygonsAddUpToThePixels) {
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 20, 60, 60);
  bitmap.Clear(30, 30, 50, 50);
  const TracedChains traced = Trace(bitmap);
  ASSERT_EQ(traced.chains.size(), 2u);
  const PathRecord outer = ChainPolygonPath(traced.chains[0].start, traced.Moves(0), kMapping);
  const PathRecord hole = ChainPolygonPath(traced.chains[1].start, traced.Moves(1), kMapping);
  // The walk starts at pixel corner (60, 20), which maps to (0.6, 0.8), and goes left first. With
  // y upwards this is counter-clockwise, hence the positive area.
  EXPECT_EQ(outer.points,
            (std::vector<Point2D>{{0.6, 0.8}, {0.2, 0.8}, {0.2, 0.4}, {0.6, 0.4}, {0.6, 0.8}}));
  EXPECT_NEAR(PathArea(outer), 0.16, 1e-12);
  // The hole is walked the other way and gives -0.04. Together the two make 0.12, the 1600 - 400 =
  // 1200 black pixels at 0.0001 each.
  EXPECT_NEAR(PathArea(hole), -0.04, 1e-12);
}

// These tests write objects into a document, so they need the command fixture and run inside
// RunCommand.
class ChainFitDocument : public sarvello::test::CommandTest {};

TEST_F(ChainFitDocument, EveryChainBecomesAPath) {
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  bitmap.Fill(20, 20, 60, 60);
  bitmap.Clear(30, 30, 50, 50);
  bitmap.Fill(70, 70, 71, 72);  // a speck
  const TracedChains traced = Trace(bitmap);
  ASSERT_EQ(traced.chains.size(), 3u);
  // Both rounds write into the same document, and nothing is removed between them. The fitted
  // paths therefore come first in the list of objects, followed by the polygons.
  for (const bool fitted : {true, false}) {
    RunCommand([&] {
      const host::BusyScope busy;
      host::DocumentChangeScope change;
      const WriteTarget target{CurrentLayer(), true, 1};
      const Code code = fitted ? FitBitmapChains(traced, kMapping, {}, target)
                               : ChainsToPolylines(traced, kMapping, target);
      EXPECT_EQ(code, Code::kDone);
      change.Close();
    });
  }
  std::vector<double> areas;
  for (const host::Handle object : ObjectsIn()) {
    EXPECT_TRUE(sarvello::test::IsClosed(object));
    areas.push_back(sarvello::test::SignedArea(object));
  }
  // Fitted: the square and its hole; polygons: those two and the speck.
  ASSERT_EQ(areas.size(), 5u);
  // The fitted areas get a looser limit than the polygons, whose corners come straight from the
  // mapping. The speck is two pixels, 0.0002, and appears only in the polygon round.
  EXPECT_NEAR(areas[0], 0.16, 1e-6);
  EXPECT_NEAR(areas[1], -0.04, 1e-6);
  EXPECT_NEAR(areas[2], 0.16, 1e-12);
  EXPECT_NEAR(areas[3], -0.04, 1e-12);
  EXPECT_NEAR(areas[4], 0.0002, 1e-12);
}

TEST_F(ChainFitDocument, ProgressMovesInStepsOfFive) {
  std::vector<std::string> shown;
  standin::SetTraceSink([&](const std::string& line) {
    if (line.rfind("progress:", 0) == 0) shown.push_back(line);
  });
  double value = 10;
  double shown_value = 10;
  // Each call adds 1.5, but a line appears only once the value has moved far enough from the last
  // one shown: 14.5 is 4.5 above 10 and stays silent, 16 is shown. After thirty calls the value is
  // 55 and the last line is 52.
  for (int i = 0; i < 30; ++i) StepProgress(true, value, shown_value, 1.5);
  // A step far past the end is cut to 100.
  StepProgress(true, value, shown_value, 200);
  // The sink holds a reference to the local list, so it is taken away as soon as the recording is
  // done.
  standin::SetTraceSink(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"progress: 16%", "progress: 22%", "progress: 28%",
                                             "progress: 34%", "progress: 40%", "progress: 46%",
                                             "progress: 52%", "progress: 100%"}));
  EXPECT_EQ(value, 100);
  // A whole image's fit ends at the top of its range; staged, at 70.
  TestBitmap bitmap = TestBitmap::Blank(100, 100);
  // Eight separate bars, each 7 pixels wide with 4 clear columns between them, give eight chains,
  // enough for the progress to move in several steps.
  for (int k = 0; k < 8; ++k) bitmap.Fill(5 + 11 * k, 10, 12 + 11 * k, 90);
  const TracedChains traced = Trace(bitmap);
  for (const bool staged : {false, true}) {
    shown.clear();
    standin::SetTraceSink([&](const std::string& line) {
      if (line.rfind("progress:", 0) == 0) shown.push_back(line);
    });
    ChainFitOptions options;
    options.staged_progress = staged;
    RunCommand([&] {
      const host::BusyScope busy;
      host::DocumentChangeScope change;
      EXPECT_EQ(FitBitmapChains(traced, kMapping, options, {CurrentLayer(), true, 1}), Code::kDone);
    });
    standin::SetTraceSink(nullptr);
    ASSERT_GE(shown.size(), 2u);
    // Staged progress stops at 70 and leaves the rest of the range free; otherwise the fit runs up
    // to 99.
    EXPECT_EQ(shown.back(), staged ? "progress: 70%" : "progress: 99%");
  }
}

}  // namespace
}  // namespace kelvra
