// Automatic kerning of a word whose letters are separate objects: the gap closed between the
// outlines rather than the boxes, the spacing of each mode, the outer letters kept apart when a
// narrow one stands between them, and the refusals that read no letter.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/entities.h"
#include "host/geometry_types.h"
#include "host/path_builder.h"
#include "kelvra/effects/kerning/ink_spacing.h"
#include "kelvra/effects/kerning/kern_one_word.h"
#include "kelvra/effects/kerning/segment_gap.h"
#include "standin/session.h"
#include "tests/support/document_test.h"

namespace kelvra {
namespace {

using host::Handle;
using host::Point2D;
using sarvello::test::DrawCircle;
using sarvello::test::DrawCompound;
using sarvello::test::DrawPath;
using sarvello::test::DrawPolygon;
using sarvello::test::DrawRectangle;

constexpr double kExact = 1e-9;
/// Curves are measured on polylines within the kerning tolerance.
constexpr double kOnCurves = 2 * kKerningTolerance;
constexpr double kUnwritten = 12345.0;

struct Kerned {
  std::int16_t code = 0;
  std::vector<double> gaps;
  double spacing = 0.0;
};

class KernOneWordTest : public sarvello::test::DocumentTest {
 protected:
  /// Kerns the letters of the current layer, oldest first.
  static Kerned Kern(std::int16_t count, std::int16_t mode, double size = 1.0, double spacing = 1.0,
                     Handle before_first = CurrentLayer()) {
    Kerned out;
    out.gaps.assign(count > 1 ? static_cast<std::size_t>(count) - 1 : 1, kUnwritten);
    out.spacing = spacing;
    out.code = KernOneWord(before_first, size, count, 0, mode, out.gaps.data(), &out.spacing);
    return out;
  }

  static std::vector<int> MessagesShown() {
    std::vector<int> numbers;
    for (const standin::LoggedMessage& message : standin::TakeMessages()) {
      numbers.push_back(message.number);
    }
    return numbers;
  }
};

constexpr std::int16_t kDone = 10;
constexpr std::int16_t kTouching = 4;

struct ModeCase {
  std::int16_t mode;
  double gap;
  double spacing;
};

TEST_F(KernOneWordTest, TwoSquaresGetTheGapAndSpacingOfEachMode) {
  // Ink fills both windows beside the gap, and the size equals the letters' width, so the ink
  // spacing is 0.12 of the size; the overlapping mode takes a tenth of the narrower letter.
  const ModeCase cases[] = {
      {0, 0.0, 1.0},  {1, -0.26, 2.0}, {2, -0.38, 1.0}, {3, -0.44, 0.5},
      {4, -0.5, 0.3}, {5, -0.6, 0.2},  {9, -0.38, 1.0},
  };
  DrawRectangle({0, 0}, {1, 1});
  DrawRectangle({1.5, 0}, {2.5, 1});
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    const Kerned kerned = Kern(2, c.mode);
    EXPECT_EQ(kerned.code, kDone);
    EXPECT_NEAR(kerned.gaps[0], c.gap, kExact);
    EXPECT_NEAR(kerned.spacing, c.spacing, kExact);
  }
  EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(KernOneWordTest, AVIsClosedByItsOutlinesNotItsBoxes) {
  // The V's right arm and the A's left arm come closest at the top: (1, 1) against (1.6, 1),
  // while their boxes stand 0.2 apart.
  DrawPolygon({{0.5, 0}, {1, 1}, {0, 1}});
  DrawPolygon({{1.2, 0}, {2.0, 0}, {1.6, 1}});
  EXPECT_NEAR(Kern(2, kTouching).gaps[0], -0.6, kExact);
}

TEST_F(KernOneWordTest, ClosedGapsLeaveTheLettersTouching) {
  // A measured correction applied to the letter, measured again, leaves nothing to close.
  struct Word {
    const char* name;
    void (*draw)(double shift);
  };
  const Word words[] = {
      {"round",
       [](double shift) {
         DrawCircle({0.5, 0.5}, 0.5);
         DrawCircle({2.3 + shift, 0.7}, 0.5);
       }},
      {"slanted",
       [](double shift) {
         DrawPolygon({{0, 0}, {1, 0}, {0.2, 1}});
         DrawPolygon({{1.1 + shift, 0}, {2 + shift, 0.3}, {1.5 + shift, 1}});
       }},
      {"overlapping",
       [](double shift) {
         DrawRectangle({0, 0}, {1, 1});
         DrawPolygon({{0.6 + shift, 0.5}, {1.6 + shift, 0.5}, {1.1 + shift, 1.5}});
       }},
  };
  for (const Word& word : words) {
    SCOPED_TRACE(word.name);
    SetUp();
    word.draw(0.0);
    const double correction = Kern(2, kTouching).gaps[0];
    SetUp();
    word.draw(correction);
    EXPECT_NEAR(Kern(2, kTouching).gaps[0], 0.0, kOnCurves);
  }
}

TEST_F(KernOneWordTest, OverlappingLettersMoveApartAndStayApart) {
  // Each letter reaches half its width into the one before: every gap opens by 0.5, and the
  // third letter, moving away from the first, is not pulled back onto the second.
  DrawRectangle({0, 0}, {1, 1});
  DrawRectangle({0.5, 0}, {1.5, 1});
  DrawRectangle({1, 0}, {2, 1});
  const Kerned kerned = Kern(3, kTouching);
  EXPECT_EQ(kerned.code, kDone);
  EXPECT_NEAR(kerned.gaps[0], 0.5, kExact);
  EXPECT_NEAR(kerned.gaps[1], 0.5, kExact);
}

TEST_F(KernOneWordTest, ANarrowLetterBetweenTwoWideOnesStopsTheThirdAtTheFirst) {
  // T . T: closing both gaps around the full stop would run the second T's bar 1.6 into the
  // first one's, so the second gap closes only until the bars touch.
  const auto draw_t = [](double x) {
    DrawPolygon({{x + 0.9, 0},
                 {x + 1.1, 0},
                 {x + 1.1, 0.8},
                 {x + 2, 0.8},
                 {x + 2, 1},
                 {x, 1},
                 {x, 0.8},
                 {x + 0.9, 0.8}});
  };
  draw_t(0.0);
  DrawRectangle({2.5, 0}, {2.7, 0.2});
  draw_t(3.2);
  const Kerned kerned = Kern(3, kTouching);
  EXPECT_EQ(kerned.code, kDone);
  EXPECT_NEAR(kerned.gaps[0], -1.4, kExact);
  EXPECT_NEAR(kerned.gaps[0] + kerned.gaps[1], -1.2, kExact);
}

TEST_F(KernOneWordTest, LettersThatShareNoHeightCloseTheirBoxes) {
  DrawRectangle({0, 0}, {1, 1});
  DrawRectangle({1.5, 2}, {2.5, 3});
  EXPECT_NEAR(Kern(2, kTouching).gaps[0], -0.5, kExact);
}

TEST_F(KernOneWordTest, ALetterWithAHoleIsMeasuredByItsOutline) {
  // An O-like square ring against a bar: the hole plays no part in the gap.
  DrawCompound(
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.2, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.8, 0.2}}});
  DrawRectangle({1.3, 0}, {1.5, 1});
  const Kerned kerned = Kern(2, kTouching);
  EXPECT_EQ(kerned.code, kDone);
  EXPECT_NEAR(kerned.gaps[0], -0.3, kExact);
}

TEST_F(KernOneWordTest, StrokesWithoutAreaGetSpacingFromTheSizeAlone) {
  // Two open vertical strokes 0.5 apart: no window and no box has area, so there is no ink,
  // and the spacing is 0.03 of the size over their mean width of 0.
  DrawPath("M 0 0 L 0 1");
  DrawPath("M 0.5 0 L 0.5 1");
  const Kerned kerned = Kern(2, 2);
  EXPECT_EQ(kerned.code, kDone);
  EXPECT_NEAR(kerned.gaps[0], -0.5 + 0.03, kExact);
}

TEST_F(KernOneWordTest, ModeOffReadsNoLetter) {
  const Kerned kerned = Kern(4, 0, 1.0, 0.7, host::kNoHandle);
  EXPECT_EQ(kerned.code, kDone);
  EXPECT_EQ(kerned.gaps, std::vector<double>(3, 0.0));
  EXPECT_EQ(kerned.spacing, 0.7);
}

TEST_F(KernOneWordTest, TooFewLettersAreRefusedBeforeAnyIsRead) {
  constexpr std::int16_t kBadArgument = -4;
  constexpr int kUnusableValue = 6;
  DrawRectangle({0, 0}, {1, 1});
  DrawRectangle({1.5, 0}, {2.5, 1});
  for (int count : {0, 1, 3}) {
    SCOPED_TRACE(count);
    const Kerned kerned = Kern(static_cast<std::int16_t>(count), 2);
    EXPECT_EQ(kerned.code, kBadArgument);
    EXPECT_EQ(MessagesShown(), std::vector<int>{kUnusableValue});
    EXPECT_EQ(kerned.gaps.front(), kUnwritten);
    EXPECT_EQ(kerned.spacing, 1.0);
  }
}

TEST_F(KernOneWordTest, ALetterWithoutOutlinesIsEmpty) {
  constexpr std::int16_t kEmpty = -6;
  DrawRectangle({0, 0}, {1, 1});
  host::BeginPathEntity(CurrentLayer(), host::SubKind::kCompound, 0);
  EXPECT_EQ(Kern(2, 2).code, kEmpty);
}

struct InkCase {
  const char* name;
  double reach;
  double share;
};

TEST_F(KernOneWordTest, InkIsTheShareOfEachLetterInAWindowBesideTheGap) {
  // A right triangle leaning away from a square; they come closest at the baseline, (1, 0)
  // against (1.5, 0). Within 0.2 of the gap the triangle holds 0.02 of a 0.2 window, the
  // square 0.2 of 0.2; a window past both far sides takes the whole letters.
  DrawPolygon({{0, 0}, {1, 0}, {0, 1}});
  DrawRectangle({1.5, 0}, {2.5, 1});
  const InkCase cases[] = {
      {"near the gap", 0.2, 0.22 / 0.4},
      {"whole letters", 2.0, 1.5 / 2.0},
  };
  for (const InkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::vector<Letter>> letters = LetterRegionLists(CurrentLayer(), 2);
    ASSERT_TRUE(letters.ok());
    const std::optional<double> share =
        InkFraction((*letters)[0], (*letters)[1], {{1, 0}, {1.5, 0}}, c.reach, Progress{});
    ASSERT_TRUE(share.has_value());
    EXPECT_NEAR(*share, c.share, kExact);
  }
}

struct SegmentCase {
  const char* name;
  Point2D p1, p2, q1, q2;
  bool found;
  double gap;
  Point2D left;
};

TEST(SegmentHorizontalGap, MeasuresAtTheNarrowestCommonHeight) {
  const SegmentCase cases[] = {
      {"crossing", {0, 0}, {1, 1}, {0, 1}, {1, 0}, true, 0.0, {0.5, 0.5}},
      {"parallel", {0, 0}, {1, 2}, {3, 1}, {4, 3}, true, 2.5, {0.5, 1}},
      {"converging", {0, 0}, {1, 2}, {3, 0}, {3, 2}, true, 2.0, {1, 2}},
      {"diverging below", {1, 0}, {0, 2}, {2, 0}, {2.5, 3}, true, 1.0, {1, 0}},
      {"level left", {0, 1}, {1, 1}, {2, 0}, {3, 2}, true, 1.5, {1, 1}},
      {"both level", {0, 1}, {1, 1}, {2, 1}, {3, 1}, false, 0.0, {}},
      {"no common height", {0, 0}, {0, 1}, {1, 2}, {1, 3}, false, 0.0, {}},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<GapEnds> gap = SegmentHorizontalGap(c.p1, c.p2, c.q1, c.q2);
    ASSERT_EQ(gap.has_value(), c.found);
    if (!gap) continue;
    EXPECT_NEAR(gap->gap, c.gap, kExact);
    EXPECT_NEAR(gap->left.x, c.left.x, kExact);
    EXPECT_NEAR(gap->left.y, c.left.y, kExact);
    EXPECT_NEAR(gap->right.y, gap->left.y, kExact);
    EXPECT_NEAR(gap->right.x - gap->left.x, c.gap, kExact);
  }
}

}  // namespace
}  // namespace kelvra
