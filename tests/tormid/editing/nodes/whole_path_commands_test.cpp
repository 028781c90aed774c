// Commands on whole paths: compounds by layer, dissolving them in place, and reversal.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::Point2D;

// Copies the selected handles out of the host, so the result can be compared whole and stays as it
// was when a later command writes a new selection.
std::vector<Handle> Selection() {
  std::vector<Handle> selected;
  for (Handle object : host::SelectedObjects()) selected.push_back(object);
  return selected;
}

class WholePathTest : public CommandTest {};

TEST_F(WholePathTest, CompoundGroupsByLayerInOrderOfFirstAppearance) {
  const Handle blue = host::GetLayerForColor(host::lists::kDrawingLayers,
                                             host::CreateColorLayer("Blue", {0, 0, 255}));
  // The two layers alternate in the selection, so each group has to be collected across gaps. The
  // rectangles drawn without a layer go to the current one, and since a1 comes first, that layer's
  // compound is first in the new selection.
  const Handle a1 = DrawRectangle({0, 0}, {1, 1});
  const Handle b1 = DrawRectangle({2, 0}, {3, 1}, blue);
  const Handle a2 = DrawRectangle({4, 0}, {5, 1});
  const Handle b2 = DrawRectangle({6, 0}, {7, 1}, blue);
  const Handle a3 = DrawRectangle({8, 0}, {9, 1});

  EXPECT_EQ(RunOn({a1, b1, a2, b2, a3}, &HF_Compound), 10);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<Handle> made = Selection();
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(host::GetEntityLayer(made[0]), CurrentLayer());
  EXPECT_EQ(host::GetEntityLayer(made[1]), blue);
  // The slot exchanges leave the second layer's members in the order they were swapped into.
  EXPECT_EQ(MembersOf(made[0]), (std::vector<Handle>{a1, a2, a3}));
  // From a1 b1 a2 b2 a3, exchanging b1 with a2 gives a1 a2 b1 b2 a3, and then exchanging b1 with
  // a3 gives a1 a2 a3 b2 b1. That is why b2 precedes b1 here.
  EXPECT_EQ(MembersOf(made[1]), (std::vector<Handle>{b2, b1}));

  // UnCompound gives the members back in list order, each compound's in its place.
  EXPECT_EQ(RunOn(made, &HF_UnCompound), 1);
  EXPECT_EQ(Selection(), (std::vector<Handle>{a1, a2, a3, b2, b1}));
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{a1, a2, a3}));
  EXPECT_EQ(ObjectsIn(blue), (std::vector<Handle>{b2, b1}));
}

TEST_F(WholePathTest, UnCompoundReplacesEachCompoundByItsMembersInPlace) {
  const Handle before = DrawRectangle({-3, 0}, {-2, 1});
  const Handle letter = DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}}});
  const Handle after = DrawRectangle({6, 0}, {7, 1});
  const std::vector<Handle> loops = MembersOf(letter);
  ASSERT_EQ(loops.size(), 2U);

  // The selection runs against the drawing order, so the two lists below can't be confused: the
  // new selection follows the order of selecting, while the layer keeps its drawing order. In
  // both, the loops stand where their compound stood.
  EXPECT_EQ(RunOn({after, letter, before}, &HF_UnCompound), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(Selection(), (std::vector<Handle>{after, loops[0], loops[1], before}));
  EXPECT_EQ(ObjectsIn(), (std::vector<Handle>{before, loops[0], loops[1], after}));
  EXPECT_TRUE(host::GetEntityRecord(letter).dead);

  // Many compounds in one selection: every one is read before the new selection is written.
  std::vector<Handle> compounds;
  std::vector<Handle> wanted;
  // Twelve selected compounds turn into 36 members, so the new selection outgrows the old one
  // threefold. The expected members are noted here, before the run, because dissolving a compound
  // leaves its record dead.
  for (int i = 0; i < 12; ++i) {
    const double x = 10.0 * i;
    compounds.push_back(DrawCompound({{{x, 10}, {x + 1, 10}, {x + 1, 11}},
                                      {{x + 2, 10}, {x + 3, 10}, {x + 3, 11}},
                                      {{x + 4, 10}, {x + 5, 10}, {x + 5, 11}}}));
    for (Handle member : MembersOf(compounds.back())) wanted.push_back(member);
  }
  EXPECT_EQ(RunOn(compounds, &HF_UnCompound), 1);
  EXPECT_EQ(Selection(), wanted);

  host::Undo();
  EXPECT_EQ(MembersOf(compounds[0]).size(), 3U);
}

TEST_F(WholePathTest, AnEmptySelectionChangesNothing) {
  // The three commands share one signature, which lets a single pointer type run through the list.
  for (auto* command : {&HF_Compound, &HF_UnCompound, &HF_ReversePaths}) {
    EXPECT_EQ(RunOn({}, command), 0);
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  }
}

TEST_F(WholePathTest, ReversePathsKeepsTheNodesInReverseOrderAndTheSelection) {
  const Handle square = DrawPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // The first triangle runs counterclockwise and the second clockwise, as an outline and its hole
  // do. After the reversal their areas must therefore have the opposite signs, negative first and
  // positive second.
  const Handle letter = DrawCompound({{{10, 0}, {14, 0}, {14, 4}}, {{11, 1}, {11, 3}, {13, 3}}});
  const std::vector<Point2D> old_square = NodePoints(square);
  const double old_area = WrittenIn()[0].areas[0];

  EXPECT_EQ(RunOn({square, letter}, &HF_ReversePaths), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(Selection(), (std::vector<Handle>{square, letter}));
  EXPECT_TRUE(host::IsClosedPath(square));
  const std::vector<Written> written = WrittenIn();
  EXPECT_DOUBLE_EQ(written[0].areas[0], -old_area);
  EXPECT_LT(written[1].areas[0], 0.0);
  EXPECT_GT(written[1].areas[1], 0.0);
  // A closed path repeats its start point as its last node, so the reversed list still begins at
  // the same corner: 0,0 then 0,4 then 4,4 then 4,0 and back to 0,0.
  std::vector<Point2D> reversed(old_square.rbegin(), old_square.rend());
  EXPECT_EQ(NodePoints(square), reversed);
}

}  // namespace
}  // namespace sarvello::test
