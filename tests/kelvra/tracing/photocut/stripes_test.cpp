// The photo cut's stripe layout and drawing on pictures made in the test: the period from the
// spacing and darkness, the bands, edges that follow the picture's grey, the partial last
// period, the bar held to the band, and inversion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kelvra/tracing/photocut/band_bits.h"
#include "kelvra/tracing/photocut/photo_cut.h"
#include "kelvra/tracing/photocut/stripe_layout.h"
#include "kelvra/tracing/photocut/stripes.h"

namespace kelvra {
namespace {

using Grey = std::function<std::uint8_t(int x, int y)>;

StripeLayoutRecord Layout(std::int32_t k, std::int32_t m, std::int32_t o) {
  StripeLayoutRecord layout;
  layout.k = k;
  layout.m = m;
  layout.o = o;
  layout.period = m + k + 2 * o;
  return layout;
}

/// The picture's values across the stripes at each place along them.
GreyLines Lines(bool horizontal, std::int32_t width, std::int32_t height, Grey grey) {
  GreyLines lines;
  lines.read = [=](std::int32_t along) {
    std::vector<std::uint8_t> values;
    const std::int32_t across = horizontal ? height : width;
    for (std::int32_t at = 0; at < across; ++at) {
      values.push_back(horizontal ? grey(along, at) : grey(at, along));
    }
    return std::optional(values);
  };
  return lines;
}

/// The band drawn as text, '#' for black: rows from the top.
std::vector<std::string> Drawn(const BandBits& bits) {
  std::vector<std::string> rows;
  for (int y = 0; y < bits.height(); ++y) {
    std::string row;
    for (int x = 0; x < bits.width(); ++x) row.push_back(bits.At(x, y) ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

BandBits DrawBand(bool horizontal, bool last, StripeLayoutRecord layout, std::int32_t width,
                  std::int32_t height, const Grey& grey, bool invert = false) {
  BandGeometry(invert, width, height, layout);
  BandBits bits(width, height);
  const GreyLines lines = Lines(horizontal, width, height, grey);
  const Code code = horizontal ? DrawHorizontalStripes(last, layout, lines, bits)
                               : DrawVerticalStripes(last, layout, lines, bits);
  EXPECT_EQ(code, Code::kDone);
  return bits;
}

TEST(StripeLayout, PeriodFromSpacingAndDarkness) {
  struct Case {
    double p;
    int lightness;
    double spacing;
    std::int32_t k, m, o, period;
  };
  const std::vector<Case> cases = {
      {100, 50, 0.1, 2, 2, 4, 12},   // L0 = 10
      {100, 0, 0.03, 0, 1, 1, 3},    // darkness 100 %: no core
      {100, 100, 0.1, 3, 0, 5, 13},  // darkness 0 %: no gap
      {300, 30, 0.04, 1, 3, 4, 12},  // L0 = 12
  };
  for (const Case& c : cases) {
    const Result<StripeLayoutRecord> layout = StripeLayout(c.p, c.lightness, c.spacing);
    ASSERT_TRUE(layout) << c.spacing;
    EXPECT_EQ(layout->k, c.k) << c.spacing;
    EXPECT_EQ(layout->m, c.m) << c.spacing;
    EXPECT_EQ(layout->o, c.o) << c.spacing;
    EXPECT_EQ(layout->period, c.period) << c.spacing;
  }
  // A spacing of one pixel leaves neither gap nor core; two pixels at darkness 100 % no edge.
  EXPECT_EQ(StripeLayout(100, 50, 0.01).code(), Code::kBadArgument);
  EXPECT_EQ(StripeLayout(100, 0, 0.02).code(), Code::kBadArgument);
  EXPECT_EQ(StripeLayout(100, 50, 1e300).code(), Code::kBadArgument);
}

TEST(StripeLayout, UpdateStepBarAndTolerance) {
  StripeLayoutRecord layout = Layout(2, 2, 4);
  BandGeometry(false, 100, 96, layout);
  EXPECT_EQ(layout.update_step, 3);  // (2 * 4 + 2) / 4 = 2.5, rounded up
  EXPECT_EQ(layout.row_bytes, 13);
  EXPECT_EQ(BarThickness(layout), 2);
  EXPECT_NEAR(StripeTolerance(layout), 0.5237, 5e-5);
  EXPECT_EQ(BarThickness(Layout(0, 3, 2)), 3);
  EXPECT_NEAR(StripeTolerance(Layout(0, 2, 3)), 0.0239 * std::pow(8.0, 1.4), 1e-12);
  EXPECT_EQ(StripeTolerance(Layout(10, 100, 100)), 8.0);
  EXPECT_EQ(NearestInteger(2.5), 3);
  EXPECT_EQ(NearestInteger(2.4999), 2);
  EXPECT_EQ(NearestInteger(7.0), 7);
}

TEST(StripeLayout, BandsAreWholePeriodsAndAtLeastOne) {
  struct Case {
    std::int32_t extent;
    std::int32_t period;
    double p;
    BandSplit split;
  };
  const std::vector<Case> cases = {
      {100, 12, 100, {96, 1, 4}},     // eight periods below one unit
      {96, 12, 100, {96, 0, 96}},     // fits in one band: all last band
      {1000, 12, 300, {96, 10, 40}},  // eight periods
      {500, 30, 200, {180, 2, 140}},  // one unit: 200 pixels, six whole periods
      {30, 12, 10, {12, 2, 6}},       // a period longer than one unit still makes a band
      {24, 12, 10, {12, 2, 0}},       // and the empty rest is a last band of nothing
  };
  for (const Case& c : cases) {
    const BandSplit split = SplitBands(c.extent, Layout(c.period, 0, 0), c.p);
    EXPECT_EQ(split.size, c.split.size) << c.extent << " " << c.p;
    EXPECT_EQ(split.full_bands, c.split.full_bands) << c.extent << " " << c.p;
    EXPECT_EQ(split.last_band, c.split.last_band) << c.extent << " " << c.p;
  }
}

TEST(Stripes, EdgesFillWhereThePictureIsLightAndShrinkWhereItIsDark) {
  // Two periods of gap 1, edges 2, core 1, weighed at every column: on white the stripes are 5
  // rows thick; on black the edges start full at the far end and lose a pixel a column down to
  // the core. The bar of one column joins them at the right, leaving the first row.
  const StripeLayoutRecord layout = Layout(1, 1, 2);
  const Grey white = [](int, int) { return std::uint8_t{255}; };
  const Grey black = [](int, int) { return std::uint8_t{0}; };
  const auto with_bar = [&](BandBits bits) {
    StripeLayoutRecord band = layout;
    BandGeometry(false, 6, 12, band);
    DrawBarColumns(band, BarThickness(band), bits);
    return Drawn(bits);
  };
  EXPECT_EQ(with_bar(DrawBand(true, false, layout, 6, 12, white)),
            (std::vector<std::string>{"......", "######", "######", "######", "######", "######",
                                      ".....#", "######", "######", "######", "######", "######"}));
  EXPECT_EQ(with_bar(DrawBand(true, false, layout, 6, 12, black)),
            (std::vector<std::string>{"......", "....##", "...###", "######", "...###", "....##",
                                      ".....#", "....##", "...###", "######", "...###", "....##"}));
}

TEST(Stripes, EdgesChangeByOnePixelEveryStepAndSettleOnTheGrey) {
  // From the far end a white picture turns black: the edges of 6 pixels start full and lose one
  // pixel at each weighing, every g = 3 columns, down to the core. On a uniform grey of 128 they
  // settle on half the edge.
  StripeLayoutRecord layout = Layout(1, 0, 6);
  const std::int32_t width = 40;
  const Grey dark = [](int, int) { return std::uint8_t{0}; };
  const BandBits bits = DrawBand(true, true, layout, width, layout.period, dark);
  BandGeometry(false, width, layout.period, layout);
  ASSERT_EQ(layout.update_step, 3);
  const std::int32_t first = width - BarThickness(layout) - 1;
  for (std::int32_t x = first; x >= 0; --x) {
    int black = 0;
    for (int y = 0; y < 6; ++y) black += bits.At(x, y) ? 1 : 0;
    const int weighings = (first - x) / 3 + 1;
    EXPECT_EQ(black, std::max(0, 7 - weighings)) << x;
  }
  const Grey grey = [](int, int) { return std::uint8_t{128}; };
  const BandBits settled = DrawBand(true, true, Layout(1, 0, 6), width, 13, grey);
  for (int y = 0; y < 13; ++y) {
    const bool stripe = y >= 3 && y < 10;  // 3 of each edge and the core
    EXPECT_EQ(settled.At(0, y), stripe) << y;
  }
}

TEST(Stripes, TheLastBandEndsInsideAPeriod) {
  // Gap 2, edges 2, core 2: a period of 8. The rest after one period ends in the gap, the first
  // edge, the core or the second edge; on white every part that fits is black.
  const StripeLayoutRecord layout = Layout(2, 2, 2);
  const Grey white = [](int, int) { return std::uint8_t{255}; };
  const std::string full = "........";
  struct Case {
    std::int32_t rows;
    std::string column;  // the first column, from the top
  };
  const std::vector<Case> cases = {
      {10, "..######.."},
      {11, "..######..#"},
      {13, "..######..###"},
      {15, "..######..#####"},
  };
  for (const Case& c : cases) {
    const BandBits bits = DrawBand(true, true, layout, 8, c.rows, white);
    std::string column;
    for (int y = 0; y < c.rows; ++y) column.push_back(bits.At(0, y) ? '#' : '.');
    EXPECT_EQ(column, c.column) << c.rows;
  }
  // A band that is not the last draws whole periods only.
  const BandBits whole = DrawBand(true, false, layout, 8, 13, white);
  for (int y = 8; y < 13; ++y) EXPECT_FALSE(whole.At(0, y)) << y;
}

TEST(Stripes, VerticalStripesAreTheHorizontalOnesTransposed) {
  const StripeLayoutRecord layout = Layout(2, 1, 3);
  const Grey ramp = [](int x, int y) { return static_cast<std::uint8_t>((x * 37 + y * 11) % 256); };
  const Grey transposed = [&](int x, int y) { return ramp(y, x); };
  const BandBits across = DrawBand(true, true, layout, 30, 21, ramp);
  const BandBits down = DrawBand(false, true, layout, 21, 30, transposed);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 30; ++x) EXPECT_EQ(across.At(x, y), down.At(y, x)) << x << "," << y;
  }
}

TEST(Stripes, TheBarIsHeldToTheBand) {
  // A band one pixel wide under a bar of two: only its own column is set.
  StripeLayoutRecord layout = Layout(2, 2, 4);
  BandGeometry(false, 1, 12, layout);
  BandBits bits(1, 12);
  DrawBarColumns(layout, BarThickness(layout), bits);
  for (int y = 0; y < 12; ++y) EXPECT_EQ(bits.At(0, y), y >= 1) << y;
  BandGeometry(true, 5, 1, layout);
  BandBits rows(5, 1);
  DrawBarRows(layout, BarThickness(layout), rows);
  EXPECT_EQ(Drawn(rows), (std::vector<std::string>{"#####"}));
}

TEST(Stripes, InversionGivesWhiteStripesOnBlackAndTheEdgesTheOtherWay) {
  // Inverted, the edges start empty at the far end and grow a pixel a column where the picture
  // is light; then every pixel is inverted and the bar covers all rows.
  StripeLayoutRecord layout = Layout(1, 1, 2);
  const Grey white = [](int, int) { return std::uint8_t{255}; };
  BandBits bits = DrawBand(true, false, layout, 4, 6, white, true);
  BandGeometry(true, 4, 6, layout);
  InvertBand(layout, bits);
  DrawBarColumns(layout, BarThickness(layout), bits);
  EXPECT_EQ(Drawn(bits),
            (std::vector<std::string>{"####", ".###", "..##", "...#", "..##", ".###"}));
}

}  // namespace
}  // namespace kelvra
