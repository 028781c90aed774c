// Colours and their layers, and the look-ups that give a layer's head.

#include "host/layers.h"
#include "host/entities.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Handle;

// A colour's handle is the key here: CreateColorLayer returns it, and GetLayerForColor turns it
// into the head of that colour's layer in either the drawing or the panel list. A new document
// already holds Black, so the counts include it.
class LayersTest : public DocumentTest {};

TEST_F(LayersTest, ANewDocumentHasBlackCurrent) {
  ASSERT_EQ(host::GetColorCount(), 1u);
  const Handle black = host::GetColorValue(0);
  EXPECT_EQ(host::GetColorName(black), "Black");
  EXPECT_EQ(host::GetColorEntry(black)->state, host::ColorState::kCurrent);
  EXPECT_EQ(host::GetHostState().current_list,
            host::GetLayerForColor(host::lists::kDrawingLayers, black));
  EXPECT_EQ(host::GetDrawingEntityList(), host::GetHostState().current_list);
}

TEST_F(LayersTest, EachColourHasALayerInBothListsAndLookUpsAgree) {
  const Handle red = host::CreateColorLayer("Red", {200, 30, 30});
  // A name already in use still makes a separate colour with its own handle and layers.
  const Handle also_red = host::CreateColorLayer("Red", {1, 2, 3});
  // Components keep their low eight bits: 266 becomes 10, -1 becomes 255 and 511 becomes 255.
  const Handle wrapped = host::CreateColorLayer("Blue", {256 + 10, -1, 511});
  EXPECT_EQ(host::GetColorEntry(wrapped)->rgb, (host::Rgb{10, 255, 255}));
  // Black, two Reds and Blue.
  EXPECT_EQ(host::CountChain(host::lists::kDrawingLayers), 4u);
  EXPECT_EQ(host::CountChain(host::lists::kPanelLayers), 4u);

  const Handle drawing = host::GetLayerForColor(host::lists::kDrawingLayers, red);
  const Handle panel = host::GetLayerForColor(host::lists::kPanelLayers, red);
  EXPECT_NE(drawing, panel);
  EXPECT_EQ(host::GetColorLayerByName("Red"), drawing) << "the first match";
  // The two name look-ups differ in the list they answer from: this one gives the panel head, the
  // one above the drawing head.
  EXPECT_EQ(host::FindColorLayerByName("Red"), panel);
  EXPECT_EQ(host::GetColorLayerByName("Re"), 0u) << "whole names only";
  // The colour asked for wraps as well: 456 becomes 200.
  EXPECT_EQ(host::FindColorByRGB({200 + 256, 30, 30}), red);
  EXPECT_EQ(host::FindColorByRGB({1, 2, 3}), also_red);
  EXPECT_EQ(host::GetOwnerList(drawing), red);
  EXPECT_EQ(host::GetOwnerList(host::GetEntityRecord(panel).owner), red) << "a layer record";

  const Handle square = DrawRectangle({0, 0}, {1, 1}, drawing);
  EXPECT_EQ(host::GetEntityLayer(square), drawing);
  // The first node behind the square's own head. Its layer is found by going up through the
  // square, not from a direct owner.
  const Handle node = host::GetEntityRecord(host::ListHeadOf(square)).next;
  EXPECT_EQ(host::GetEntityLayer(node), drawing);
  // A layer record stands for its head.
  EXPECT_EQ(host::CountChain(host::GetEntityRecord(drawing).owner), 1u);
}

TEST_F(LayersTest, CurrentColourSteersNewObjectsAndDeletionKeepsObjects) {
  const Handle black = host::GetColorValue(0);
  const Handle red = host::CreateColorLayer("Red", {255, 0, 0});
  // Only one colour is current at a time: making Red current puts Black back to normal and moves
  // current_list to Red's drawing layer.
  ASSERT_TRUE(host::SetColorState(red, host::ColorState::kCurrent));
  EXPECT_EQ(host::GetColorEntry(black)->state, host::ColorState::kNormal);
  const Handle red_layer = host::GetLayerForColor(host::lists::kDrawingLayers, red);
  EXPECT_EQ(host::GetHostState().current_list, red_layer);

  // No layer is given, so the rectangle goes to Red's, which is what blocks Red's deletion below,
  // while Black's empty layer lets Black go.
  DrawRectangle({0, 0}, {1, 1});
  EXPECT_FALSE(host::IsColorUnlocked(red));
  EXPECT_FALSE(host::DeleteColorEntry(red)) << "its layer holds an object";
  EXPECT_TRUE(host::IsColorUnlocked(black));
  ASSERT_TRUE(host::DeleteColorEntry(black));
  EXPECT_EQ(host::GetColorCount(), 1u);
  EXPECT_FALSE(host::DeleteColorEntry(red)) << "the last colour stays";
  EXPECT_EQ(host::GetColorValue(0), red);
  EXPECT_EQ(host::CountChain(host::lists::kDrawingLayers), 1u);
}

}  // namespace
}  // namespace sarvello::test
