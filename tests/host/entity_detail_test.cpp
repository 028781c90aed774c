// A record's detail: copies are values of their own, a detail of the same kind is written in
// place (so a reference to it stays valid), and each kind comes back as it went in.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/entity.h"

namespace host {
namespace {

TEST(EntityDetailTest, EachKindComesBackAsItWentIn) {
  EntityRecord record;
  EXPECT_EQ(record.detail.index(), 0u);
  EXPECT_EQ(record.As<CurveControl>(), nullptr);

  record.detail = CurveControl{{1, 2}, {3, 4}, {5, 6}};
  ASSERT_NE(record.As<CurveControl>(), nullptr);
  EXPECT_EQ(record.As<CurveControl>()->end, (Point2D{5, 6}));
  EXPECT_EQ(record.As<ArcDetail>(), nullptr);

  record.detail = ArcDetail{{1, 1}, 2.0, 0.5, -1.0};
  EXPECT_EQ(record.As<CurveControl>(), nullptr);
  ASSERT_NE(record.As<ArcDetail>(), nullptr);
  EXPECT_EQ(record.As<ArcDetail>()->sweep, -1.0);

  record.detail = StripDetail{{1.5f, -2.0f}};
  ASSERT_NE(record.As<StripDetail>(), nullptr);
  EXPECT_EQ(record.As<StripDetail>()->panel_steps, (std::vector<float>{1.5f, -2.0f}));

  ColourDetail colour;
  colour.name = "a name far longer than any short string keeps in place";
  record.detail = colour;
  ASSERT_NE(record.As<ColourDetail>(), nullptr);
  EXPECT_EQ(record.As<ColourDetail>()->name, colour.name);

  record.detail = std::monostate{};
  EXPECT_EQ(record.detail.index(), 0u);
  EXPECT_EQ(record.As<ColourDetail>(), nullptr);
}

TEST(EntityDetailTest, CopiesAreValuesAndTheSameKindIsWrittenInPlace) {
  EntityRecord curve;
  curve.detail = CurveControl{{1, 2}, {3, 4}, {5, 6}};
  const CurveControl* held = curve.As<CurveControl>();

  // A copy owns its own value.
  EntityRecord copy = curve;
  ASSERT_NE(copy.As<CurveControl>(), nullptr);
  EXPECT_NE(copy.As<CurveControl>(), held);
  copy.As<CurveControl>()->end = {9, 9};
  EXPECT_EQ(held->end, (Point2D{5, 6}));

  // Writing a whole record of the same kind, or the detail itself, keeps the place.
  curve = copy;
  EXPECT_EQ(curve.As<CurveControl>(), held);
  EXPECT_EQ(held->end, (Point2D{9, 9}));
  curve.detail = CurveControl{{0, 0}, {0, 0}, {7, 7}};
  EXPECT_EQ(curve.As<CurveControl>(), held);
  EXPECT_EQ(held->end, (Point2D{7, 7}));

  // A move hands the value over; the record moved from carries none.
  EntityRecord moved = std::move(copy);
  ASSERT_NE(moved.As<CurveControl>(), nullptr);
  EXPECT_EQ(moved.As<CurveControl>()->end, (Point2D{9, 9}));
  EXPECT_EQ(copy.detail.index(), 0u);  // NOLINT(bugprone-use-after-move)

  // A record without a detail copied over one with a detail leaves none.
  curve = EntityRecord{};
  EXPECT_EQ(curve.As<CurveControl>(), nullptr);
}

TEST(EntityDetailTest, HeldTextSurvivesCopiesOfItsRecord) {
  TextDetail text;
  text.height = 2.5;
  text.characters.resize(3);
  text.characters[1].code = 'b';
  EntityRecord run;
  run.detail = text;
  const EntityRecord copy = run;
  run.As<TextDetail>()->characters.clear();
  ASSERT_NE(copy.As<TextDetail>(), nullptr);
  EXPECT_EQ(copy.As<TextDetail>()->height, 2.5);
  ASSERT_EQ(copy.As<TextDetail>()->characters.size(), 3u);
  EXPECT_EQ(copy.As<TextDetail>()->characters[1].code, 'b');
}

}  // namespace
}  // namespace host
