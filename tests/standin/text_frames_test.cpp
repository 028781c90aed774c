// The frames of texts and the scaled copies that the pick tool's handle drags make of them.

#include <gtest/gtest.h>

#include <cmath>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/text.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Point2D;

// Texts come from the host's own build calls, so each test measures an entity made by
// CreateTextEntity and not a record filled in by hand.
class TextFramesTest : public DocumentTest {
 protected:
  static host::Handle Text(const char* words, Point2D anchor, double angle = 0.0) {
    host::TextBuild build;
    host::BeginTextBuild(build);
    build.layout.anchor = anchor;
    build.layout.angle = angle;
    build.layout.height = 1.0;
    for (std::size_t i = 0; words[i] != 0; ++i) {
      host::TextCharRecord character;
      // The cast keeps a byte above 127 from becoming a negative code where char is signed.
      character.code = static_cast<unsigned char>(words[i]);
      host::AppendTextChar(build, i, character);
    }
    return host::CreateTextEntity(CurrentLayer(), build);
  }
};

TEST_F(TextFramesTest, TheFrameIsTheTextsBoxInItsOwnTurnedFrame) {
  const host::Handle straight = Text("HI", {1, 2});
  // acos(-1) is pi, so this is the same text turned by a quarter about the same anchor.
  const host::Handle turned = Text("HI", {1, 2}, std::acos(-1.0) / 2.0);
  const auto a = host::GetPathTextFrame(straight);
  const auto b = host::GetPathTextFrame(turned);
  ASSERT_TRUE(a && b);
  // The half sizes are measured along the text's own axes, so turning it must not change them.
  EXPECT_NEAR(a->frame.half_sizes.x, b->frame.half_sizes.x, 1e-12);
  EXPECT_NEAR(a->frame.half_sizes.y, 0.5, 1e-3) << "capitals are the height tall";
  EXPECT_EQ(a->baseline_start, (Point2D{1, 2}));
  EXPECT_NEAR(b->baseline_end.x, 1.0, 1e-12) << "turned a quarter, the baseline runs up";
  // The baseline's run along x in the straight text must turn up as its run along y in the turned
  // one.
  EXPECT_NEAR(b->baseline_end.y - 2.0, a->baseline_end.x - 1.0, 1e-12);
  EXPECT_FALSE(host::GetTextGeometry(host::CreateLineEntity(CurrentLayer(), {0, 0}, {1, 1})));
}

TEST_F(TextFramesTest, ScaledTextsFollowTheOrientedScaleOfTheirFrame) {
  const host::Handle text = Text("HI", {1, 2});
  const host::Box2D box = host::GetEntityBox(text);
  struct Case {
    double f1;
    double f2;
  };
  // The three points set the origin at the anchor, the first axis along x and the second along y,
  // so f1 scales widths and f2 heights. A factor of -1 keeps the size but swaps sides: a left edge
  // at 1.1 becomes a right edge at 1 + 0.1 * -1 = 0.9.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 0.5}, Case{-1, 1}, Case{1, -1}}) {
    const host::Handle scaled = host::TransformEntity(text, {1, 2}, {5, 2}, {1, 6}, c.f1, c.f2);
    ASSERT_NE(scaled, host::kNoHandle) << c.f1 << " " << c.f2;
    const host::Box2D after = host::GetEntityBox(scaled);
    EXPECT_NEAR(after.Width(), box.Width() * std::abs(c.f1), 1e-9) << c.f1 << " " << c.f2;
    EXPECT_NEAR(after.Height(), box.Height() * std::abs(c.f2), 1e-9) << c.f1 << " " << c.f2;
    // The anchor stays, so the box grows away from it, mirrored with a negative factor.
    EXPECT_NEAR(c.f1 > 0 ? after.min.x : after.max.x, 1.0 + (box.min.x - 1.0) * c.f1, 1e-9);
  }
  // A factor of 0 would flatten the text and NaN has no size, so both calls must give no entity.
  EXPECT_EQ(host::TransformEntity(text, {1, 2}, {5, 2}, {1, 6}, 0.0, 1.0), host::kNoHandle);
  EXPECT_EQ(host::ScalePathText(text, {1, 2}, {5, 2}, 1.0, NAN, 1.0, 1.0, false), host::kNoHandle);
}

}  // namespace
}  // namespace sarvello::test
