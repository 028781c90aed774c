// The runs of a bitmap, their links and classes, the chain walk and the chain-code stream:
// worked cases, and the truth that the traced boundaries enclose exactly the set pixels.
#include <gtest/gtest.h>

#include "kelvra/tracing/chains/chain_walk.h"
#include "tests/kelvra/tracing/bitmaps.h"

namespace kelvra {
namespace {

using testing::ChainCorners;
using testing::TestBitmap;
using testing::TwiceSignedArea;

// Collects and links, which is the state TraceChains expects. A failed collection is reported but
// does not stop the helper. The table is moved out because a dereferenced Result is not moved
// implicitly on return.
RunTable LinkedRuns(const TestBitmap& bitmap) {
  Result<RunTable> table = CollectRuns(bitmap.Rows(), bitmap.Whole());
  EXPECT_TRUE(table.ok());
  LinkRunBoundaries(*table, 0, bitmap.height);
  return std::move(*table);
}

// The run table is dropped on return. A test that looks at the chain numbers written into the runs
// has to call LinkedRuns and TraceChains itself.
TracedChains Traced(const TestBitmap& bitmap) {
  RunTable table = LinkedRuns(bitmap);
  Result<TracedChains> traced = TraceChains(table);
  EXPECT_TRUE(traced.ok());
  return std::move(*traced);
}

// All chains of a bitmap share one byte stream; a chain is the slice given by its offset and
// length.
std::vector<std::uint8_t> ChainBytes(const TracedChains& traced, std::size_t index) {
  const ChainRecord& chain = traced.chains[index];
  const auto& bytes = traced.stream.bytes();
  return {bytes.begin() + chain.offset, bytes.begin() + chain.offset + chain.length};
}

TEST(ChainStream, RunsTakeOneTwoOrThreeBytes) {
  struct Case {
    ChainDirection direction;
    std::int32_t run;
    std::vector<std::uint8_t> bytes;
  };
  // The direction sits in bits 4 to 6 of the first byte, and a set top bit marks a long form. Runs
  // up to 15 fit in the low four bits. Up to 255, those bits are 0 and one byte follows; up to
  // 65535 they are 8 and two bytes follow, low byte first. Beyond that they hold 4 plus the run's
  // top two bits: 70000 is 0x11170, so left gives 0xC5, 0x70, 0x11.
  const std::vector<Case> cases = {
      {ChainDirection::kDown, 15, {0x6F}},
      {ChainDirection::kDown, 16, {0xE0, 0x10}},
      {ChainDirection::kDown, 255, {0xE0, 0xFF}},
      {ChainDirection::kDown, 256, {0xE8, 0x00, 0x01}},
      {ChainDirection::kDown, 65535, {0xE8, 0xFF, 0xFF}},
      {ChainDirection::kRight, 262143, {0x87, 0xFF, 0xFF}},
      {ChainDirection::kLeft, 70000, {0xC5, 0x70, 0x11}},
  };
  for (const Case& c : cases) {
    ChainCodeStream stream;
    // The stream is new for each case, so its whole content is the one move, and a failed write
    // stops the test before the bytes are compared.
    ASSERT_EQ(stream.PutMove(c.direction, c.run), Code::kDone);
    EXPECT_EQ(stream.bytes(), c.bytes) << c.run;
    // Every form reads back as written, the longest ones too.
    EXPECT_EQ(stream.Unpack(0, stream.size()), (std::vector<ChainMove>{{c.direction, c.run}}));
  }
}

TEST(ChainStream, RefusesWhatItCannotHold) {
  ChainCodeStream stream;
  EXPECT_EQ(stream.PutMove(ChainDirection::kRight, kLongestChainRun + 1), Code::kBadArgument);
  // A run of zero and a diagonal move both report success yet write nothing, so kDone alone does
  // not mean that bytes were added. The size check at the end covers these two and the refused run
  // together.
  EXPECT_EQ(stream.PutMove(ChainDirection::kRight, 0), Code::kDone);
  EXPECT_EQ(stream.PutMove(ChainDirection::kUpLeft, 3), Code::kDone);
  EXPECT_EQ(stream.size(), 0);
}

TEST(ChainStream, UnpacksMovesInOrder) {
  ChainCodeStream stream;
  for (const int byte : {0x05, 0x63, 0x45, 0x23}) {
    // The high half of each byte is the direction and the low half the run, so 0x63 is down by 3.
    // The four moves form a closed 5 by 3 rectangle.
    ASSERT_EQ(stream.PutMove(static_cast<ChainDirection>(byte >> 4), byte & 0xF), Code::kDone);
  }
  const std::vector<ChainMove> expected = {{ChainDirection::kRight, 5},
                                           {ChainDirection::kDown, 3},
                                           {ChainDirection::kLeft, 5},
                                           {ChainDirection::kUp, 3}};
  EXPECT_EQ(stream.Unpack(0, 4), expected);
}

TEST(BitmapRuns, RunsAreCutAtTheRectangleAndStartInsideBytes) {
  struct Case {
    std::vector<std::uint8_t> row;
    PixelRect rect;
    std::vector<std::pair<int, int>> runs;
  };
  const std::vector<std::uint8_t> short_row = {0x3C, 0xFF};
  // Clear bytes, a run from the last pixel of a byte over whole set bytes into a partial one,
  // and a run that ends on a byte boundary.
  const std::vector<std::uint8_t> long_row = {0x00, 0x01, 0xFF, 0xFF, 0xF0, 0x00, 0xFF, 0x00};
  // A rectangle is written left, right, top, bottom, and runs exclude their right end. The highest
  // bit of a byte is the leftmost pixel: 0x01 in the second byte sets pixel 15, and 0xF0 in the
  // fifth sets 32 to 35, so with the full bytes between them they make the run 15 to 36. Cutting
  // at 28 shortens that run, and starting at 36 leaves it out.
  const std::vector<Case> cases = {
      {short_row, {0, 8, 0, 1}, {{2, 6}}},
      {short_row, {0, 16, 0, 1}, {{2, 6}, {8, 16}}},
      {short_row, {3, 12, 0, 1}, {{3, 6}, {8, 12}}},
      {short_row, {5, 9, 0, 1}, {{5, 6}, {8, 9}}},
      {long_row, {0, 64, 0, 1}, {{15, 36}, {48, 56}}},
      {long_row, {16, 64, 0, 1}, {{16, 36}, {48, 56}}},
      {long_row, {0, 28, 0, 1}, {{15, 28}}},
      {long_row, {36, 52, 0, 1}, {{48, 52}}},
  };
  for (const Case& c : cases) {
    // The width is eight pixels per byte, so the row given in the case fills the bitmap's single
    // row exactly.
    TestBitmap bitmap = TestBitmap::Blank(static_cast<int>(8 * c.row.size()), 1);
    bitmap.rows[0] = c.row;
    Result<RunTable> table = CollectRuns(bitmap.Rows(), c.rect);
    ASSERT_TRUE(table.ok());
    std::vector<std::pair<int, int>> runs;
    // Entry 0 of the pool is not a run of the bitmap; real runs are numbered from 1.
    for (std::size_t i = 1; i < table->runs.size(); ++i) {
      runs.emplace_back(table->runs[i].left, table->runs[i].right);
    }
    EXPECT_EQ(runs, c.runs) << c.rect.left << ".." << c.rect.right;
    // The pool is counted before it is filled, so it holds no room beyond its runs.
    EXPECT_EQ(table->runs.capacity(), table->runs.size()) << c.rect.left << ".." << c.rect.right;
  }
}

TEST(BitmapRuns, ThePoolOfANoisyScanIsMadeAtItsSize) {
  const TestBitmap noise = TestBitmap::Noise(203, 61, 0.5, 7);
  // The width of 203 is not a multiple of eight. The second rectangle reaches past both sides, so
  // counting and filling must clip alike; the last one is a single pixel wide.
  for (const PixelRect rect : {PixelRect{0, 203, 0, 61}, PixelRect{-5, 250, 3, 58},
                               PixelRect{3, 197, 0, 61}, PixelRect{9, 10, 0, 61}}) {
    Result<RunTable> table = CollectRuns(noise.Rows(), rect);
    ASSERT_TRUE(table.ok());
    // More than one entry means that at least one real run was found, so the capacity check is not
    // met by an empty scan.
    EXPECT_GT(table->runs.size(), 1u);
    EXPECT_EQ(table->runs.capacity(), table->runs.size()) << rect.left << ".." << rect.right;
  }
}

TEST(BitmapRuns, RunsMeetingAtACornerAreLinked) {
  // The upper run ends at column 2 and the lower one begins there, so they share only a corner
  // point, and that is enough for a link. With one more clear pixel between them the link fields
  // stay 0.
  const RunTable touching = LinkedRuns(TestBitmap::FromText({"##", "..##"}));
  EXPECT_EQ(touching.run(1).first_lower, 1);
  EXPECT_EQ(touching.run(2).last_upper, 1);
  const RunTable apart = LinkedRuns(TestBitmap::FromText({"##", "...##"}));
  EXPECT_EQ(apart.run(1).first_lower, 0);
  EXPECT_EQ(apart.run(2).last_upper, 0);
}

TEST(BitmapRuns, RingClassesAndStarts) {
  const RunTable ring = LinkedRuns(TestBitmap::FromText({"###", "#.#", "###"}));
  using namespace run_class;
  // Four runs and the unused entry 0: the top row, the left and right pieces of the middle row,
  // and the bottom row.
  ASSERT_EQ(ring.runs.size(), 5u);
  EXPECT_EQ(ring.run(1).run_class, kTop);
  // The left piece carries the fork and the right piece the join, so the hole is marked once on
  // each side. The hole's chain starts at run 2.
  EXPECT_EQ(ring.run(2).run_class, kForksAbove);
  EXPECT_EQ(ring.run(3).run_class, kJoinsBelow);
  EXPECT_EQ(ring.run(4).run_class, kBottom);
  ASSERT_EQ(ring.starts.size(), 2u);
  EXPECT_EQ(ring.starts[0].run, 1);
  EXPECT_EQ(ring.starts[1].run, 2);
  const RunTable line = LinkedRuns(TestBitmap::FromText({"", "#####"}));
  // The classes are bits and can combine. A run with nothing above or below is both top and
  // bottom, and such a run starts no chain.
  EXPECT_EQ(line.run(1).run_class, kTop | kBottom);
}

TEST(ChainWalk, WorkedChains) {
  struct Case {
    std::vector<std::string> bitmap;
    std::vector<std::vector<std::uint8_t>> chains;
    std::vector<PixelPoint> starts;
    std::vector<ChainKind> kinds;
  };
  // An outer chain starts at the right end of its top run and goes left first, so the 2 by 2 block
  // begins at (2, 0) with 0x42. The hole of the ring starts at (1, 1) and goes right, down, left,
  // up, turning the other way round.
  const std::vector<Case> cases = {
      {{"##", "##"}, {{0x42, 0x62, 0x02, 0x22}}, {{2, 0}}, {ChainKind::kOuter}},
      {{"###", "#.#", "###"},
       {{0x43, 0x63, 0x03, 0x23}, {0x01, 0x61, 0x41, 0x21}},
       {{3, 0}, {1, 1}},
       {ChainKind::kOuter, ChainKind::kHole}},
      // A one-row run with nothing above or below gives no chain; a hairline does.
      {{"", "#####"}, {}, {}, {}},
      {{".#", ".#", ".#"}, {{0x41, 0x63, 0x01, 0x23}}, {{2, 0}}, {ChainKind::kOuter}},
  };
  for (const Case& c : cases) {
    const TracedChains traced = Traced(TestBitmap::FromText(c.bitmap));
    // The loop below indexes the traced chains by the expected count, so a wrong count has to stop
    // the test.
    ASSERT_EQ(traced.chains.size(), c.chains.size()) << c.bitmap[0];
    for (std::size_t i = 0; i < c.chains.size(); ++i) {
      EXPECT_EQ(ChainBytes(traced, i), c.chains[i]) << c.bitmap[0] << " chain " << i;
      EXPECT_EQ(traced.chains[i].start, c.starts[i]);
      EXPECT_EQ(traced.chains[i].kind, c.kinds[i]);
    }
  }
}

TEST(ChainWalk, ABlobWithTwoTopsIsOneChain) {
  const TracedChains v = Traced(TestBitmap::FromText({"#...#", ".#.#.", "..#.."}));
  ASSERT_EQ(v.chains.size(), 1u);
  // The arms meet only at corners; the boundary passes each shared corner twice.
  const std::vector<PixelPoint> corners = ChainCorners(v.chains[0], v.Moves(0));
  EXPECT_EQ(corners.front(), corners.back());
  // The shape has five pixels, and the doubled area keeps the sum in whole numbers.
  EXPECT_EQ(TwiceSignedArea(corners), 2 * 5);
}

/// The pixels of one-row runs that touch nothing, which give no chain.
std::int64_t LoneRowPixels(const RunTable& table) {
  std::int64_t pixels = 0;
  for (std::size_t i = 1; i < table.runs.size(); ++i) {
    const RunBoundary& run = table.runs[i];
    // The class must equal both bits together, which makes the sum depend on linked runs: the
    // table has to go through LinkRunBoundaries first.
    if (run.run_class == (run_class::kTop | run_class::kBottom)) pixels += run.right - run.left;
  }
  return pixels;
}

TEST(ChainWalk, ChainsEncloseExactlyTheSetPixels) {
  struct Case {
    int width, height;
    double density;
    unsigned seed;
  };
  const std::vector<Case> cases = {{8, 8, 0.5, 1},   {40, 30, 0.3, 2},   {40, 30, 0.6, 3},
                                   {64, 64, 0.8, 4}, {33, 17, 0.5, 5},   {100, 3, 0.5, 6},
                                   {3, 100, 0.5, 7}, {200, 150, 0.45, 8}};
  for (const Case& c : cases) {
    const TestBitmap bitmap = TestBitmap::Noise(c.width, c.height, c.density, c.seed);
    RunTable table = LinkedRuns(bitmap);
    const std::int64_t lone = LoneRowPixels(table);
    Result<TracedChains> traced = TraceChains(table);
    ASSERT_TRUE(traced.ok());
    // Areas are summed doubled and with their sign, so holes subtract themselves. A 3 by 3 ring
    // gives 18 - 2 = 16, twice its eight pixels.
    std::int64_t twice_area = 0;
    for (std::size_t i = 0; i < traced->chains.size(); ++i) {
      const std::vector<PixelPoint> corners = ChainCorners(traced->chains[i], traced->Moves(i));
      ASSERT_EQ(corners.front(), corners.back()) << "seed " << c.seed << " chain " << i;
      const std::int64_t area = TwiceSignedArea(corners);
      // Outer boundaries run counter-clockwise, holes clockwise.
      EXPECT_EQ(area > 0, traced->chains[i].kind == ChainKind::kOuter) << "seed " << c.seed;
      twice_area += area;
    }
    // Lone one-row runs are set in the bitmap but enclosed by no chain, so they are taken off
    // before comparing.
    EXPECT_EQ(twice_area, 2 * (bitmap.CountSet() - lone)) << "seed " << c.seed;
    // Every run edge that a chain ran along knows its chain.
    for (std::size_t i = 1; i < table.runs.size(); ++i) {
      const RunBoundary& run = table.runs[i];
      // These runs were never walked and cannot be expected to carry a chain number; every other
      // run needs one on both its left and right edge.
      if (run.run_class == (run_class::kTop | run_class::kBottom)) continue;
      EXPECT_NE(run.left_chain, kNoChain);
      EXPECT_NE(run.right_chain, kNoChain);
    }
  }
}

}  // namespace
}  // namespace kelvra
