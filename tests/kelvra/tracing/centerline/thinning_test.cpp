// Thinning to one-pixel skeletons: bars, squares, rings and lines of known result, the border
// list against whole-image passes on random blocks, and the combined mode's split.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kelvra/tracing/centerline/thinning.h"
#include "tests/kelvra/tracing/centerline/blocks.h"

namespace kelvra {
namespace {

using testing::BlackCount;
using testing::BlockOf;
// A picture's column x and row y land at x + 8 and y + 8 in the block, so checks on block
// coordinates add this margin.
constexpr std::int32_t kMargin = testing::kBlockMargin;

BitBlock Bar(std::int32_t width, std::int32_t height) {
  return BlockOf(std::vector<std::string>(static_cast<std::size_t>(height),
                                          std::string(static_cast<std::size_t>(width), '#')));
}

// Takes the block by value, so the caller's copy stays unthinned and can serve again as the
// expected result or as input for another method.
BitBlock Thinned(BitBlock block) {
  ThinImage(block, {});
  return block;
}

TEST(Thinning, ShapesOfKnownSkeleton) {
  struct Case {
    std::string name;
    BitBlock block;
    // Black pixels that remain in the whole block after thinning.
    std::int64_t left;
  };
  // The names give height before width, while Bar takes width first. Solid odd squares vanish
  // entirely, yet a single pixel stays; the ring loses 4 of its 16 pixels and remains a ring.
  const std::vector<Case> cases = {
      {"bar of 2 x 8", Bar(8, 2), 6},
      {"bar of 4 x 20", Bar(20, 4), 16},
      {"square of 3 x 3", Bar(3, 3), 0},
      {"square of 5 x 5", Bar(5, 5), 0},
      {"single pixel", Bar(1, 1), 1},
      {"ring of 5 x 5", BlockOf({"#####", "#...#", "#...#", "#...#", "#####"}), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BitBlock thin = Thinned(c.block);
    EXPECT_EQ(BlackCount(thin), c.left);
  }
  // A diagonal already one pixel wide has to come through unchanged, pixel for pixel.
  const BitBlock diagonal = BlockOf({"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"});
  EXPECT_EQ(Thinned(diagonal), diagonal);
  // The bar's line lies in one row.
  const BitBlock line = Thinned(Bar(8, 2));
  std::int32_t rows_used = 0;
  // The scan covers the margins too, so a stray pixel anywhere outside the line's row would raise
  // the count.
  for (std::int32_t y = 0; y < line.rows; ++y) {
    bool any = false;
    for (std::int32_t x = 0; x < line.row_bytes * 8; ++x) any = any || line.At(x, y);
    rows_used += any;
  }
  EXPECT_EQ(rows_used, 1);
}

/// Thinning as whole-block passes: every pixel of the work area weighed in each pass.
BitBlock ThinnedByWholePasses(BitBlock block) {
  const WorkArea area = WorkAreaOf(block);
  // Ends only after a round in which neither sub-pass deleted a pixel. Pixels are only ever
  // removed, so the loop must finish.
  for (bool changed = true; changed;) {
    changed = false;
    for (int sub = 0; sub < 2; ++sub) {
      // Deletions go into a copy while the masks are read from the unchanged block. Deleting in
      // place would let a pixel's removal alter the masks of neighbours weighed later in the same
      // sub-pass.
      BitBlock next = block;
      for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
        for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
          if (block.At(x, y) && ThinningDeletes(sub, block.Mask(x, y))) next.Set(x, y, false);
        }
      }
      // Has to come before the move below, and keeps a change found by sub-pass 0 even if sub-pass
      // 1 finds none.
      changed = changed || !(next == block);
      block = std::move(next);
    }
  }
  return block;
}

TEST(Thinning, TheBorderListThinsAsWholePassesDo) {
  std::mt19937 random(3);
  for (double density : {0.3, 0.6, 0.85}) {
    // 60 rows of 10 bytes, that is 80 columns. The generator runs on from one density to the next,
    // with a fixed seed, so failures repeat.
    BitBlock block = BitBlock::Blank(60, 10);
    std::bernoulli_distribution black(density);
    const WorkArea area = WorkAreaOf(block);
    for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
      for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
        if (black(random)) block.Set(x, y, true);
      }
    }
    EXPECT_EQ(Thinned(block), ThinnedByWholePasses(block)) << density;
  }
}

TEST(Thinning, TheLimitStopsTheCombinedMode) {
  BitBlock block = Bar(30, 12);
  const BitBlock before = block;
  int steps = 0;
  // With a limit of 0 the call reports unfinished thinning, without a step or a changed pixel, so
  // the next call still starts from the full bar.
  EXPECT_FALSE(ThinImage(block, {true, 0, [&] { ++steps; }}));
  EXPECT_EQ(block, before);
  EXPECT_EQ(steps, 0);
  // Twelve rows are too thick for two iterations: the callback runs once for each, and the result
  // is false again.
  EXPECT_FALSE(ThinImage(block, {true, 2, [&] { ++steps; }}));
  EXPECT_EQ(steps, 2);
  BitBlock thin = Bar(10, 2);
  // Two rows are thinned completely within the limit of 4, hence true; the empty callback is
  // allowed.
  EXPECT_TRUE(ThinImage(thin, {true, 4, {}}));
}

TEST(Thinning, PinholesFill) {
  // The upper hole has black on its four sides and fills although its diagonal neighbours are
  // white. The lower one is open below and stays.
  BitBlock block = BlockOf({".#.", "#.#", ".#.", "...", "###", "#.#", "#.."});
  FillPinholes(block);
  EXPECT_EQ(block, BlockOf({".#.", "###", ".#.", "...", "###", "#.#", "#.."}));
}

/// One 3 x 3 dilation inside the work area.
void DilateOnce(BitBlock& block) {
  const WorkArea area = WorkAreaOf(block);
  // Masks come from the state before the step; reading the block being written would let growth
  // run on across it in one pass.
  const BitBlock before = block;
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      if (before.Mask(x, y) != 0) block.Set(x, y, true);
    }
  }
}

TEST(Thinning, DilationByADistanceIsThatManyStepsOfOne) {
  std::mt19937 random(9);
  std::bernoulli_distribution black(0.01);
  BitBlock field = BitBlock::Blank(70, 9);
  const WorkArea area = WorkAreaOf(field);
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      if (black(random)) field.Set(x, y, true);
    }
  }
  // Distances above 1 must equal repeated single steps, also where spots merge or meet the edge of
  // the work area.
  for (std::int32_t distance : {1, 3, 5}) {
    BitBlock stepped = field;
    for (std::int32_t i = 0; i < distance; ++i) DilateOnce(stepped);
    BitBlock grown = field;
    Dilate3x3(grown, distance);
    EXPECT_EQ(grown, stepped) << distance;
  }

  BitBlock block = BlockOf({"..........", "....#.....", "..........", "........#."});
  Dilate3x3(block, 2);
  // The pixel at (4, 1) grows to columns 2 to 6 and the one at (8, 3) to columns 6 to 10. Growth
  // past the first and last picture rows is cut off by the work area, but column 10 still lies
  // inside it, as rows are whole bytes.
  EXPECT_EQ(block, BlockOf({"..#####....", "..#########", "..#########", "..#########"}));
}

TEST(Thinning, TheCombinedModeOutlinesTheThickStrokesOnly) {
  // A stroke two pixels wide next to a blob of 16 x 16, thinned two iterations.
  std::vector<std::string> picture(20, std::string(50, '.'));
  for (int x = 2; x < 30; ++x) picture[9][x] = picture[10][x] = '#';
  for (int y = 2; y < 18; ++y) {
    for (int x = 32; x < 48; ++x) picture[static_cast<std::size_t>(y)][x] = '#';
  }
  const BitBlock before = BlockOf(picture);
  BitBlock thinned = before;
  // Two iterations don't finish the blob, so the result is false; the split then gets the same
  // limit of 2.
  EXPECT_FALSE(ThinImage(thinned, {true, 2, {}}));
  const StrokeSplit split = SplitThickStrokes(thinned, before, 2);
  for (std::int32_t y = 0; y < before.rows; ++y) {
    for (std::int32_t x = 0; x < before.row_bytes * 8; ++x) {
      const bool in_blob = x >= 32 + kMargin && x < 48 + kMargin;
      if (in_blob) {
        EXPECT_FALSE(split.thin.At(x, y)) << x << "," << y;
        EXPECT_EQ(split.thick.At(x, y), before.At(x, y)) << x << "," << y;
      } else if (x < 28 + kMargin) {
        EXPECT_FALSE(split.thick.At(x, y)) << x << "," << y;
      }
    }
  }
  // The blob's columns were found empty above, so these pixels come from the stroke, 28 pixels
  // long, which may lose a few at its ends.
  EXPECT_GE(BlackCount(split.thin), 20);
}

}  // namespace
}  // namespace kelvra
