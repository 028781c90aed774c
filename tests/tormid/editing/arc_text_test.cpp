// The handle drags of a text on an arc: the rebuilt text replaces the old one in the document
// and the selection as one undo step, and each handle changes what it should.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "host/tool_context.h"
#include "standin/pallund/internal.h"
#include "standin/text/text_layout.h"
#include "tests/support/command_test.h"
#include "tormid/editing/arc_text/arc_text_drags.h"

namespace tormid::arc_text {
namespace {

using host::Point2D;
using host::TextAlignment;

constexpr Point2D kCentre{4.0, 3.0};
// Angles run counter-clockwise from the positive x axis, so this is the top of the circle.
constexpr double kHalfPi = std::numbers::pi / 2.0;

// A test creates a text on an arc, takes its frame for the handle positions, and passes a drag to
// Release, which queues the pointer's release and runs the drag as one step. The drag yields a new
// text under a new handle, so later checks load result.text rather than the original. The frame's
// nine points run in threes: span start, middle and end, each from the top of the letters through
// the middle line to the baseline.
class ArcTextDragTest : public sarvello::test::CommandTest {
 protected:
  /// A text on the circle of `radius` about kCentre, centred on its top, read clockwise.
  host::Handle ArcText(const char* words, double radius = 3.0, double width_ratio = 1.0,
                       TextAlignment alignment = TextAlignment::kCentre, bool invert = false) {
    host::TextBuild build;
    // The build is initialised first, and the layout fields are set on top of that.
    host::BeginTextBuild(build);
    build.layout.on_arc = true;
    build.layout.centre = kCentre;
    build.layout.radius = radius;
    build.layout.start_angle = kHalfPi;
    build.layout.alignment = alignment;
    build.layout.invert = invert;
    build.layout.height = 0.5;
    build.layout.width_ratio = width_ratio;
    // The loop runs to the terminating zero, and the index doubles as the position of the
    // character in the text.
    for (std::size_t i = 0; words[i] != 0; ++i) {
      host::TextCharRecord character;
      // Going through unsigned char keeps codes above 127 from turning negative where char is
      // signed.
      character.code = static_cast<unsigned char>(words[i]);
      host::AppendTextChar(build, i, character);
    }
    host::Handle text = host::kNoHandle;
    // Creation runs as a command of its own, which makes it a separate undo step before any drag.
    RunCommand([&] { text = host::CreateTextEntity(CurrentLayer(), build); });
    return text;
  }

  static host::TextBuild Loaded(host::Handle text) {
    host::TextBuild build;
    // A function that returns a value cannot use the ASSERT macros, so a failed load is recorded
    // and the caller continues with the build as it is.
    EXPECT_TRUE(host::LoadTextEntity(text, build));
    return build;
  }

  static host::ArcTextFrame FrameOf(host::Handle text) {
    const host::TextBuild build = Loaded(text);
    // The geometry is dereferenced without a check, so this helper is only for texts that lie on
    // an arc.
    return *host::ArcTextGeometry(build.layout, build.characters);
  }

  /// Runs a drag of `text` released at `release` (a click, with these status flags) and gives
  /// what it says.
  template <class Drag>
  ArcTextDragResult Release(host::Handle text, Point2D release, Drag&& drag, int flags = 0) {
    // The text is selected before the drag, because the rebuilt text has to take its place in the
    // selection.
    Select({text});
    host::UserInput input;
    input.kind = host::UserInput::Kind::kClick;
    input.point = release;
    input.status_flags = flags;
    // The release must be in the queue before the step starts, since the drag reads it from there.
    host::QueueInput(input);
    ArcTextDragResult result;
    RunStep([&] {
      // The result is kept outside the lambda, because the step itself only gets 1 or 0 for
      // whether a text was rebuilt.
      result = drag(text, status_);
      return result.rebuilt ? 1 : 0;
    });
    return result;
  }

  /// The distance of every glyph's baseline middle from the arc centre.
  static std::vector<double> BaselineRadii(host::Handle text) {
    // The run with the glyphs is the second record in the text's child list, hence child and then
    // next.
    const host::EntityRecord& run =
        host::GetEntityRecord(host::GetEntityRecord(host::GetEntityRecord(text).child).next);
    std::vector<double> radii;
    for (const standin::text::PlacedGlyph& g : standin::text::LayOutRun(run)) {
      // The point is half the glyph's advance along its own baseline, at height 0, carried into
      // the document by the glyph's map. A radius of 3 therefore means that the letter stands on
      // the circle of radius 3.
      radii.push_back(host::PointDistance(g.map({g.font->Advance(g.glyph) / 2.0, 0.0}), kCentre));
    }
    return radii;
  }
};

TEST_F(ArcTextDragTest, RadiusDragMovesEveryLetterOntoTheNewCircleAsOneUndoStep) {
  const host::Handle sign = ArcText("SIGN");
  for (const double r : BaselineRadii(sign)) EXPECT_NEAR(r, 3.0, 1e-9);
  const host::ArcTextFrame frame = FrameOf(sign);
  // Points 4 and 5 are the middle line and the baseline at mid-span, so their distance is how far
  // the dragged handle sits outside the circle.
  const double offset = host::PointDistance(frame.points[4], frame.points[5]);
  // The middle line's handle pulled out along a slant: the text follows the pointer's angle.
  const double angle = 1.2;
  // The pointer holds the middle line, so the offset is added to the wanted radius: releasing at 4
  // + offset puts the baseline at 4.
  const Point2D release = kCentre + host::AngleToUnitVector(angle) * (4.0 + offset);
  const ArcTextDragResult result = Release(sign, release, [&](host::Handle t, auto& status) {
    return DragArcTextRadius(t, frame.points[4], status);
  });
  ASSERT_TRUE(result.rebuilt);
  const std::vector<double> radii = BaselineRadii(result.text);
  ASSERT_EQ(radii.size(), 4u);
  for (const double r : radii) EXPECT_NEAR(r, 4.0, 1e-9);
  EXPECT_NEAR(Loaded(result.text).layout.start_angle, angle, 1e-12) << "centred on the pointer";
  // The rebuilt text takes over the selection slot, the old record is dead, and the document still
  // holds exactly one object.
  EXPECT_EQ(host::GetSelectionSlot(0), result.text);
  EXPECT_TRUE(host::GetEntityRecord(sign).dead);
  EXPECT_EQ(ObjectsIn().size(), 1u);

  // A single undo has to bring back the original handle, not a copy, with its old radius. The
  // tolerance of 0.0 below demands exact equality.
  ASSERT_TRUE(host::Undo());
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_EQ(ObjectsIn()[0], sign);
  EXPECT_NEAR(Loaded(sign).layout.radius, 3.0, 0.0);
}

TEST_F(ArcTextDragTest, RadiusDragOntoTheOffsetSetsRadiusZeroAndKeepsTheStartAngle) {
  const host::Handle sign = ArcText("SIGN", 3.0, 1.0, TextAlignment::kLeft);
  const host::ArcTextFrame frame = FrameOf(sign);
  const double offset = host::PointDistance(frame.points[4], frame.points[5]);
  // The release lies exactly one offset from the centre, so after the offset is taken off the new
  // radius is 0.
  const ArcTextDragResult result = Release(
      sign, kCentre + Point2D{0.0, offset},
      [&](host::Handle t, auto& status) { return DragArcTextRadius(t, frame.points[4], status); });
  ASSERT_TRUE(result.rebuilt);
  EXPECT_NEAR(Loaded(result.text).layout.radius, 0.0, 1e-12);
  EXPECT_EQ(Loaded(result.text).layout.start_angle, kHalfPi);
}

TEST_F(ArcTextDragTest, PendulumTurnsTheTextByTheCounterClockwiseTurnOfThePointer) {
  struct Case {
    double from;
    double to;
    double turn;
  };
  // The turn is measured counter-clockwise only. Moving the pointer 0.5 clockwise therefore counts
  // as 2π - 0.5, about 5.78, and the start angle becomes about 7.35 without being reduced to one
  // full turn.
  for (const Case c : {Case{kHalfPi, kHalfPi + 0.5, 0.5},
                       Case{kHalfPi, kHalfPi - 0.5, 2 * std::numbers::pi - 0.5}}) {
    const host::Handle sign = ArcText("SIGN");
    const Point2D grab = kCentre + host::AngleToUnitVector(c.from) * 3.0;
    // The release is at distance 5 although the grab was at 3. Only the angle may count, so the
    // radius has to stay exactly 3.
    const ArcTextDragResult result =
        Release(sign, kCentre + host::AngleToUnitVector(c.to) * 5.0,
                [&](host::Handle t, auto& status) { return DragArcTextPendulum(t, grab, status); });
    ASSERT_TRUE(result.rebuilt);
    EXPECT_EQ(host::GetToolContext().readout.function, &host::ReadoutArcText)
        << "the host's readout shows the turn about the arc's centre";
    EXPECT_NEAR(Loaded(result.text).layout.start_angle, kHalfPi + c.turn, 1e-12);
    EXPECT_NEAR(Loaded(result.text).layout.radius, 3.0, 0.0);
  }
}

TEST_F(ArcTextDragTest, KerningSpreadsTheTrackingOverTheNewSpan) {
  const host::Handle sign = ArcText("SIGN", 3.0, 1.0, TextAlignment::kLeft);
  const host::ArcTextFrame before = FrameOf(sign);
  host::TextBuild straight = Loaded(sign);
  straight.layout.on_arc = false;
  // Read clockwise and left aligned, the text starts at the span's end, which stays while the
  // span's start (frame point 2, where the reading ends) is dragged further clockwise.
  const double new_from = before.start - 0.3;
  const ArcTextDragResult result = Release(
      sign, kCentre + host::AngleToUnitVector(new_from) * 3.0, [&](host::Handle t, auto& status) {
        return DragArcTextKerning(t, before.points[2], KernType::kStart, status);
      });
  ASSERT_TRUE(result.rebuilt);
  EXPECT_NE(host::GetToolContext().readout.function, &host::ReadoutArcText)
      << "a kerning drag takes the option callback instead";
  const host::TextBuild after = Loaded(result.text);
  const double new_sweep = before.sweep + 0.3;
  // The text was built without tracking, so a positive value shows that the wider span went into
  // the gaps and not into the letters.
  EXPECT_GT(after.layout.tracking, 0.0);
  // The sweep comes from the geometry of the rebuilt text, which proves that the new tracking
  // really fills the dragged span.
  EXPECT_NEAR(FrameOf(result.text).sweep, new_sweep, 1e-9) << "the letters fill the dragged span";
  EXPECT_EQ(after.layout.start_angle, kHalfPi) << "the reading start stays";
}

TEST_F(ArcTextDragTest, KerningOneLetterChangesOnlyTheStartAngle) {
  const host::Handle letter = ArcText("O");
  const host::ArcTextFrame before = FrameOf(letter);
  // The end handle is released 0.4 beyond the old end of the span.
  const ArcTextDragResult result =
      Release(letter, kCentre + host::AngleToUnitVector(before.start + before.sweep + 0.4) * 3.0,
              [&](host::Handle t, auto& status) {
                return DragArcTextKerning(t, before.points[8], KernType::kEnd, status);
              });
  ASSERT_TRUE(result.rebuilt);
  const host::TextBuild after = Loaded(result.text);
  // A single letter has no gap to widen, so the tracking must stay exactly 0.
  EXPECT_EQ(after.layout.tracking, 0.0);
  // The text is centred, so its start angle is the middle of the new span. Growing one end by 0.4
  // moves that middle by 0.2.
  EXPECT_NEAR(after.layout.start_angle, before.start + (before.sweep + 0.4) / 2.0, 1e-12);
}

TEST_F(ArcTextDragTest, ScaleAcrossTheBaselineTurnsTheLettersOverAndKeepsTheHeightPositive) {
  const host::Handle sign = ArcText("SIGN");
  const host::ArcTextFrame frame = FrameOf(sign);
  // The top middle handle pulled half a letter height inside the baseline.
  const ArcTextDragResult result =
      Release(sign, kCentre + Point2D{0.0, 3.0 - 0.25}, [&](host::Handle t, auto& status) {
        return DragArcTextScale(t, frame.points[3], ScaleType::kMiddleTop, status);
      });
  ASSERT_TRUE(result.rebuilt);
  const host::TextBuild after = Loaded(result.text);
  EXPECT_NEAR(after.layout.height, 0.25, 1e-12);
  EXPECT_EQ(after.layout.orientation, 1);
  EXPECT_TRUE(after.layout.invert);
  EXPECT_EQ(after.layout.placement, 0) << "both flags were equal";
}

TEST_F(ArcTextDragTest, WidthScaleOfATextWithoutSweepStaysAsItWas) {
  // A width ratio of 0 gives the letters no width and so the span no sweep.
  const host::Handle flat = ArcText("SIGN", 3.0, 0.0);
  const host::ArcTextFrame frame = FrameOf(flat);
  // The test means something only with a sweep of exactly 0, where a factor of new sweep to old
  // sweep has no value.
  ASSERT_EQ(frame.sweep, 0.0);
  const ArcTextDragResult result =
      Release(flat, kCentre + host::AngleToUnitVector(frame.start + 0.3) * 3.25,
              [&](host::Handle t, auto& status) {
                return DragArcTextScale(t, frame.points[7], ScaleType::kEndMiddle, status);
              });
  ASSERT_TRUE(result.rebuilt);
  // Exact comparison also catches a NaN from a division by the zero sweep, because NaN equals
  // nothing.
  EXPECT_EQ(Loaded(result.text).layout.width_ratio, 0.0);
}

TEST_F(ArcTextDragTest, TheOptionFlagAtReleaseShiftsTheStartBeforeTheEdit) {
  const host::Handle sign = ArcText("SIGN", 3.0, 1.0, TextAlignment::kLeft);
  const host::ArcTextFrame frame = FrameOf(sign);
  // The release lies 0.2 beyond the end of the span. The plain drag therefore widens the sweep by
  // 0.2, and the adjusted one by 0.4.
  const Point2D release = kCentre + host::AngleToUnitVector(frame.start + frame.sweep + 0.2) * 3.0;
  auto drag = [&](host::Handle t, auto& status) {
    return DragArcTextKerning(t, frame.points[8], KernType::kEnd, status);
  };
  const ArcTextDragResult plain = Release(sign, release, drag);
  // The first drag has replaced its text, so the second needs a new one. It is built with the same
  // values, which is why the frame points captured by the lambda still fit it.
  const host::Handle again = ArcText("SIGN", 3.0, 1.0, TextAlignment::kLeft);
  const ArcTextDragResult adjusted =
      Release(again, release, drag, host::status_flag::kArcTextOption);
  ASSERT_TRUE(plain.rebuilt && adjusted.rebuilt);
  // The dragged end takes the reading start along; the adjustment first moves the other end back
  // by as much, so the same release spreads the letters over twice the growth.
  EXPECT_NEAR(Loaded(plain.text).layout.start_angle, kHalfPi + 0.2, 1e-12);
  // The start angle is the same with and without the option, so the two results differ only in how
  // far the letters are spread.
  EXPECT_NEAR(Loaded(adjusted.text).layout.start_angle, kHalfPi + 0.2, 1e-12);
  const host::ArcTextFrame plain_frame = FrameOf(plain.text);
  const host::ArcTextFrame adjusted_frame = FrameOf(adjusted.text);
  EXPECT_GT(adjusted_frame.sweep, plain_frame.sweep);
  EXPECT_GT(Loaded(adjusted.text).layout.tracking, Loaded(plain.text).layout.tracking);
}

TEST_F(ArcTextDragTest, ADragWithoutAReleasePointChangesNothing) {
  const host::Handle sign = ArcText("SIGN");
  const host::ArcTextFrame frame = FrameOf(sign);
  Select({sign});
  // The result is preset to rebuilt, so the false expected below can only come from the drag
  // itself.
  ArcTextDragResult result{true, 1};
  RunStep([&] {
    // No input has been queued, so the drag finds no release point and must leave the text and its
    // handle alone.
    result = DragArcTextRadius(sign, frame.points[4], status_);
    return result.rebuilt;
  });
  EXPECT_FALSE(result.rebuilt);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_EQ(ObjectsIn()[0], sign);
  // If the failed drag had left an undo step, this undo would take back that step and the text
  // would still be there.
  ASSERT_TRUE(host::Undo());
  EXPECT_TRUE(ObjectsIn().empty()) << "the only step left was the text's creation";
}

TEST_F(ArcTextDragTest, TheHostFindsFramePointsAsHandlesAndTheBandAsTheBody) {
  const host::Handle sign = ArcText("SIGN");
  const host::ArcTextFrame frame = FrameOf(sign);
  // Handles are reported as frame index plus one, 1 to 9, which leaves 0 for a miss and 10 for the
  // body. The small shift shows that a near hit is enough.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(standin::pallund::HitTestArcText(sign, frame.points[i] + Point2D{0.01, -0.01}),
              i + 1);
  }
  // With height 0.5 the band reaches from radius 3 to 3.5. The angle 0.05 beside the top keeps the
  // point about 0.15 away from the middle handles, so the body answers and not a handle.
  const Point2D in_band = kCentre + host::AngleToUnitVector(kHalfPi + 0.05) * 3.1;
  EXPECT_EQ(standin::pallund::HitTestArcText(sign, in_band), 10);
  EXPECT_EQ(standin::pallund::HitTestArcText(sign, kCentre), 0);
  // The distance from the centre would fit the band, but the point lies at the bottom of the
  // circle, outside the span of the letters.
  EXPECT_EQ(standin::pallund::HitTestArcText(sign, kCentre + Point2D{0.0, -3.1}), 0);
  EXPECT_FALSE(standin::pallund::HitTestArcText(ObjectsIn().empty() ? 0 : 1, in_band));
}

}  // namespace
}  // namespace tormid::arc_text
