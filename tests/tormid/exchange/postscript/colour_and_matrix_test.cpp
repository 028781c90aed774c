#include <gtest/gtest.h>

#include <numbers>

#include "tormid/exchange/postscript/colour_values.h"
#include "tormid/exchange/postscript/text_matrix.h"

namespace tormid::postscript {
namespace {

using host::Rgb;

TEST(ColourValues, GrayAndCmykRoundAndClampAsTheFilesExpect) {
  EXPECT_EQ(GrayToRgb(0.5), (Rgb{128, 128, 128}));  // 127.5 rounds up
  EXPECT_EQ(GrayToRgb(1.0), (Rgb{255, 255, 255}));
  EXPECT_EQ(CmykToRgb(0, 0, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(CmykToRgb(0, 0, 0, 1), (Rgb{0, 0, 0}));
  EXPECT_EQ(CmykToRgb(0, 1, 1, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(CmykToRgb(1, 1, 0, 0.5), (Rgb{0, 0, 127}));
  // A tint factor scales every ink: half of full magenta and yellow.
  EXPECT_EQ(CmykToRgb(0, 1, 1, 0, 0.5), (Rgb{255, 128, 128}));
  EXPECT_EQ(TintTowardsWhite({255, 0, 0}, 0.5), (Rgb{255, 128, 128}));
  EXPECT_EQ(TintTowardsWhite({0, 0, 0}, 0.0), (Rgb{255, 255, 255}));
  EXPECT_EQ(TintTowardsWhite({10, 10, 10}, -3.0), (Rgb{255, 255, 255}));
  EXPECT_EQ(GrayToRgb(1e300), (Rgb{255, 255, 255}));
  EXPECT_EQ(RoundComponent(-2.5), -2);
  EXPECT_EQ(RoundToShort(1e12), 32767);
  EXPECT_EQ(UnpackRgb(PackRgb({1, 2, 3})), (Rgb{1, 2, 3}));
}

TEST(TextFrame, BaselineMirrorSlantAndScales) {
  constexpr double kPi = std::numbers::pi;
  const std::optional<TextFrame> plain = TextFrameOf({2, 0, 0, 3, 10, 20});
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->baseline_angle, 0.0);
  EXPECT_FALSE(plain->mirrored);
  EXPECT_NEAR(plain->slant, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(plain->scale_x, 2.0);
  EXPECT_DOUBLE_EQ(plain->scale_y, 3.0);
  EXPECT_EQ(plain->origin, (host::Point2D{10, 20}));

  const std::optional<TextFrame> turned = TextFrameOf({0, 1, -1, 0, 0, 0});
  ASSERT_TRUE(turned);
  EXPECT_NEAR(turned->baseline_angle, kPi / 2, 1e-12);
  EXPECT_FALSE(turned->mirrored);

  const std::optional<TextFrame> mirrored = TextFrameOf({1, 0, 0, -1, 0, 0});
  ASSERT_TRUE(mirrored);
  EXPECT_TRUE(mirrored->mirrored);

  const std::optional<TextFrame> slanted = TextFrameOf({1, 0, 0.25, 1, 0, 0});
  ASSERT_TRUE(slanted);
  EXPECT_NEAR(slanted->slant, kPi / 2 - std::atan2(1.0, 0.25), 1e-12);

  EXPECT_FALSE(TextFrameOf({0, 0, 0, 1, 0, 0}));  // no baseline
  EXPECT_FALSE(TextFrameOf({1, 0, 0, 1e308, 0, 1e308 * 10}));
}

TEST(AffineMatrix, ProductAppliesTheLeftMatrixFirst) {
  const AffineMatrix scale{2, 0, 0, 2, 0, 0};
  const AffineMatrix shift{1, 0, 0, 1, 5, 0};
  EXPECT_EQ((scale * shift).Apply({1, 1}), (host::Point2D{7, 2}));
  EXPECT_EQ((shift * scale).Apply({1, 1}), (host::Point2D{12, 2}));
}

}  // namespace
}  // namespace tormid::postscript
