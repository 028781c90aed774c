// Marking paths as solid shapes or holes: the direction of every selected path, compounds
// included, and what an empty selection does.

#include <gtest/gtest.h>

#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "tests/support/kelvra_command_test.h"

namespace sarvello::test {
namespace {

class SolidHolePathsTest : public KelvraCommandTest {};

TEST_F(SolidHolePathsTest, EachSelectedPathTakesTheAskedDirection) {
  // A clockwise square and a compound with a counter-clockwise and a clockwise loop.
  const host::Handle square = DrawPolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  const host::Handle compound = DrawCompound(
      {{{2, 0}, {4, 0}, {4, 2}, {2, 2}}, {{2.5, 0.5}, {2.5, 1.5}, {3.5, 1.5}, {3.5, 0.5}}});
  host::AddToSelection(square);
  host::AddToSelection(compound);
  Run(HF_SolidPaths);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_NEAR(SignedArea(square), 1.0, 1e-12);
  EXPECT_NEAR(SignedArea(compound), 5.0, 1e-12) << "both loops counter-clockwise";
  EXPECT_EQ(host::GetSelectionSlot(0), square) << "the selection still holds the objects";

  Run(HF_HolePaths);
  EXPECT_NEAR(SignedArea(square), -1.0, 1e-12);
  EXPECT_NEAR(SignedArea(compound), -5.0, 1e-12);
  ASSERT_TRUE(host::Undo());
  EXPECT_NEAR(SignedArea(square), 1.0, 1e-12) << "one undo step takes the marking back";
}

TEST_F(SolidHolePathsTest, NothingSelectedDoesNothing) {
  Run(HF_HolePaths);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(host::DocumentChangeDepth(), 0);
}

}  // namespace
}  // namespace sarvello::test
