// The native drawing file: the worked cases, the records out of place that are refused, and
// the sections that a file may hold.

#include <gtest/gtest.h>

#include "host/entities.h"
#include "host/layers.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/tormid/exchange/native/drawing_fixture.h"
#include "tormid/exchange/native/record_handlers.h"

namespace tormid::test {

namespace {

// Two opposite corners, then two words and four doubles that these tests leave at zero. The reader
// turns the corners into a centre and half sizes.
Fields RectangleFields(double x0, double y0, double x1, double y1) {
  return Fields().Point(x0, y0).Point(x1, y1).Word(0).Word(0).Double(0).Double(0).Double(0).Double(
      0);
}

bool Logged(host::MessageTable table, int number) {
  for (const standin::LoggedMessage& message : standin::TakeMessages()) {
    if (message.table == table && message.number == number) return true;
  }
  return false;
}

/// A panel centred at (1, 1) with the half sizes (3, 2), repeated twice, with origin (0.5, 0.25).
Fields PanelFields() {
  Fields f;
  // The vertical half size is stored before the horizontal one, so 2 and then 3 are read back as
  // (3, 2).
  f.Point(1, 1).Double(2.0).Double(3.0);
  f.Word(1).Word(0).Word(0).Word(0).Word(2);
  f.Double(0.0);
  f.Double(0).Double(0).Double(0.75).Double(0.75).Double(0.5).Double(0).Double(0);
  f.Double(0.5).Double(0.25);
  return f;
}

// The count word is taken from the list and so agrees with it. The case of a strip cut short
// therefore writes its fields by hand.
Fields StripFields(double step, const std::vector<double>& sizes) {
  Fields f;
  f.Double(step).Double(0).Double(0).Word(static_cast<int>(sizes.size()));
  for (double size : sizes) f.Double(size);
  return f;
}

class NativeReaderTest : public NativeTest {};

TEST_F(NativeReaderTest, PanelLayoutKeepsItsPanelAndStrips) {
  Drawing drawing;
  // Kind 5 is the compound that takes panels and strips; a panel inside kind 3 is among the broken
  // drawings below.
  drawing.Color("Black").Compound(5).Add(tag::kPanel, PanelFields());
  drawing.Add(tag::kStrip, StripFields(2.0, {3.0, 0.0})).End();
  ASSERT_EQ(ReadNative(drawing.File(), 1.0, 2.0), 1);
  std::vector<host::Handle> layouts;
  for (host::Handle object : host::Members(host::FindColorLayerByName("Black"))) {
    layouts.push_back(object);
  }
  ASSERT_EQ(layouts.size(), 1u);
  std::vector<host::Handle> members;
  for (host::Handle member : host::Members(layouts[0])) members.push_back(member);
  ASSERT_EQ(members.size(), 2u);

  const host::EntityRecord& panel = host::GetEntityRecord(members[0]);
  ASSERT_EQ(panel.kind, host::EntityKind::kPanel);
  // The offset (1, 2) moves the centre from (1, 1) to (2, 3). The half sizes are lengths and do
  // not move.
  ExpectNear(panel.first(), {2.0, 3.0});
  ExpectNear(panel.second(), {3.0, 2.0});
  const auto& detail = *panel.As<host::PanelDetail>();
  EXPECT_EQ(detail.orientation, 1);
  EXPECT_EQ(detail.repeat, 2);
  EXPECT_DOUBLE_EQ(detail.page_gap, 0.75);
  EXPECT_DOUBLE_EQ(detail.overlap, 0.5);
  ExpectNear(detail.origin, {0.5, 0.25});

  const host::EntityRecord& strip = host::GetEntityRecord(members[1]);
  ASSERT_EQ(strip.kind, host::EntityKind::kStrip);
  // The strip's first field comes back as stored, although the drawing was placed 1 to the right.
  EXPECT_DOUBLE_EQ(strip.x0, 2.0);
  // A step of 0 is kept as the smallest step, which the layout can divide by.
  ASSERT_NE(strip.As<host::StripDetail>(), nullptr);
  EXPECT_EQ(strip.As<host::StripDetail>()->panel_steps, (std::vector<float>{3.0f, 1e-8f}));
}

TEST_F(NativeReaderTest, RectangleIsPlacedByTheOffset) {
  Drawing drawing;
  drawing.Color("Black").Add(tag::kRectangle, RectangleFields(0, 0, 4, 2));
  ASSERT_EQ(ReadNative(drawing.File(), 1.0, 2.0), 1);
  const std::vector<host::Handle> objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  const host::EntityRecord& rectangle = host::GetEntityRecord(objects[0]);
  EXPECT_EQ(rectangle.kind, host::EntityKind::kRectangle);
  // The corners (0, 0) and (4, 2) have their centre at (2, 1), which the offset (1, 2) moves to
  // (3, 3). The half sizes are (2, 1).
  ExpectNear(rectangle.first(), {3.0, 3.0});
  ExpectNear(rectangle.second(), {2.0, 1.0});
}

TEST_F(NativeReaderTest, ShapesBeyondReachArePassedOverAndCounted) {
  // A rectangle and a line far out, a panel of a far size: each is passed over and counted once;
  // the rectangle within reach comes in.
  standin::TakePassedOver();
  Drawing drawing;
  drawing.Color("Black").Add(tag::kRectangle, RectangleFields(0, 0, 4, 2));
  drawing.Add(tag::kRectangle, RectangleFields(0, 0, 4e12, 2));
  drawing.Add(tag::kLine, Fields().Point(-2e10, 0).Point(1, 1));
  drawing.Compound(5).Add(tag::kPanel, PanelFields()).End();
  Fields far_strip = StripFields(2e15, {3.0});
  drawing.Compound(5).Add(tag::kStrip, far_strip).End();
  ASSERT_EQ(ReadNative(drawing.File()), 1);
  int far = 0;
  for (const standin::PassedOverCount& item : standin::TakePassedOver()) {
    if (item.reason == host::PassedOverReason::kFarCoordinate) far += item.count;
  }
  // The three are the rectangle reaching to 4e12, the line from -2e10 and the strip with a step of
  // 2e15. The panel from PanelFields is within reach and adds nothing.
  EXPECT_EQ(far, 3);
  int rectangles = 0;
  for (host::Handle object : AllObjects()) {
    // Only rectangles are counted, because the panel layout comes into the document as well.
    rectangles += host::GetEntityRecord(object).kind == host::EntityKind::kRectangle ? 1 : 0;
  }
  EXPECT_EQ(rectangles, 1);
}

TEST_F(NativeReaderTest, UnknownBlockTypeIsRefusedWithTheVersionMessage) {
  host::DrawingFileHeader header = FileHeader();
  // The type is changed in the file's header alone. The section keeps its own valid header, so the
  // refusal comes from the file's.
  header.block_type = 5;
  Drawing drawing;
  drawing.section().Add(tag::kDrawEnd);
  EXPECT_EQ(ReadNative(DrawingFile({drawing.section().Take()}, header)), 0);
  EXPECT_TRUE(Logged(host::MessageTable::kMessage, 21));
}

TEST_F(NativeReaderTest, BrokenDrawingsFailAndKeepWhatCameBefore) {
  struct Case {
    const char* what;
    std::string file;
  };
  Drawing open_compound;
  open_compound.Color("Black").Add(tag::kCircle, Fields().Point(0, 0).Double(1)).Compound(1);
  open_compound.MoveTo(0, 0).LineTo(1, 1);
  SectionWriter other_minor;
  // This has to precede the first Add, which writes the header into the section.
  other_minor.header().version_minor = 1;
  other_minor.Add(tag::kCreator, Fields().Word(1)).Add(tag::kDrawBegin);
  other_minor.Add(tag::kCircle, Fields().Point(0, 0).Double(1)).Add(tag::kDrawEnd);
  Drawing no_end;
  no_end.Add(tag::kCircle, Fields().Point(0, 0).Double(1));
  Drawing node_outside;
  node_outside.Add(tag::kCircle, Fields().Point(0, 0).Double(1)).LineTo(1, 1);
  Drawing end_at_depth_0;
  // The first End closes the compound and brings the depth back to 0, so it is the second one that
  // fails.
  end_at_depth_0.Compound(3).End().End();
  Drawing string_outside;
  string_outside.String("A");
  Drawing text_without_string;
  text_without_string.Compound(4).End();
  Drawing short_record;
  short_record.Add(tag::kCircle, Fields().Point(0, 0));
  Drawing panel_outside;
  panel_outside.Compound(3).Add(tag::kPanel, PanelFields()).End();
  Drawing strip_too_long;
  // 121 sizes with a matching count: the record is complete, and only the number of panels is
  // wrong.
  strip_too_long.Compound(5).Add(tag::kStrip, StripFields(2.0, std::vector<double>(121, 1.0)));
  Drawing strip_cut_short;
  // The count promises three sizes and none follow.
  strip_cut_short.Compound(5).Add(tag::kStrip, Fields().Double(1).Double(0).Double(0).Word(3));
  Drawing too_deep;
  // 99 compounds may be open at once, and the hundredth is refused. None is closed, so each one
  // goes a level deeper.
  for (int i = 0; i < 100; ++i) too_deep.Compound(3);

  const Case cases[] = {
      {"a compound open at the drawing's end", open_compound.File()},
      {"another minor version", DrawingFile({other_minor.Take()})},
      {"no end of the drawing", no_end.File(false)},
      {"a node with no open path", node_outside.File()},
      {"a compound end at depth 0", end_at_depth_0.File()},
      {"a string outside a text", string_outside.File()},
      {"a text with no string", text_without_string.File()},
      {"a record too short for its fields", short_record.File()},
      {"compounds nested past 99", too_deep.File()},
      {"a panel outside a panel layout", panel_outside.File()},
      {"a strip of more panels than a strip holds", strip_too_long.File()},
      {"a strip shorter than its count", strip_cut_short.File()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh document and message log state of its own, so the fixture is set up
    // again within the one test.
    SetUp();
    // Stands for the user's work in the document. A read that fails must not take it away with
    // whatever it drops of its own.
    const host::Handle before =
        host::CreateLineEntity(host::GetDrawingEntityList(), {0, 0}, {1, 0});
    EXPECT_EQ(ReadNative(c.file), 0);
    EXPECT_FALSE(host::GetEntityRecord(before).dead);
    EXPECT_TRUE(AllCoordinatesFinite());
    // Only the depth has a message of its own that says why.
    EXPECT_EQ(
        Logged(host::MessageTable::kMessage, static_cast<int>(host::Message::kCompoundsTooDeep)),
        std::string_view(c.what) == "compounds nested past 99");
  }
}

}  // namespace

}  // namespace tormid::test

namespace tormid::test {

namespace {

// The cases fit (stored + 1) / 256 - 1, held at 0 from below: 511 gives 512 / 256 - 1 = 1, and
// 65535 gives 256 - 1 = 255.
TEST(NativeColourTest, ComponentsOfTheOldSystemBecomeEightBit) {
  using tormid::native::ConvertComponent;
  // 1 to 254 lie below the first 8-bit step and stay 0 rather than wrapping to -1.
  const struct {
    unsigned stored;
    int read;
  } cases[] = {{0, 0}, {1, 0}, {254, 0}, {255, 0}, {511, 1}, {65535, 255}};
  for (const auto& c : cases) EXPECT_EQ(ConvertComponent(c.stored, 2, 1), c.read) << c.stored;
  // With 2 as the last argument the component comes through unchanged.
  EXPECT_EQ(ConvertComponent(200, 2, 2), 200);
}

class NativeGroupTest : public NativeTest {};

TEST_F(NativeGroupTest, GroupNumbersAddTheBase) {
  host::GetHostState().group_base = 100;
  Drawing drawing;
  // The group's number is text: a length word of 2 and the digits "12". The base of 100 is added
  // to it, giving 112.
  drawing.Color("Black").Add(tag::kGroupBegin, Fields().Word(2).Bytes("12"));
  drawing.Add(tag::kCircle, Fields().Point(0, 0).Double(1)).Add(tag::kGroupEnd);
  drawing.Add(tag::kCircle, Fields().Point(3, 0).Double(1));
  ASSERT_EQ(ReadNative(drawing.File()), 1);
  const std::vector<host::Handle> objects = AllObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(host::GetEntityRecord(objects[0]).group, 112);
  // The base is added only to objects inside a group. The circle after the group's end stays at 0,
  // which means no group, and does not become 100.
  EXPECT_EQ(host::GetEntityRecord(objects[1]).group, 0);
}

// The text "x" holds no digits to make a number from, and this test relies on the base being 0, so
// it must not inherit the 100 set by the test above.
TEST_F(NativeGroupTest, GroupWithoutNumberIsRefusedAtBaseZero) {
  Drawing drawing;
  drawing.Add(tag::kGroupBegin, Fields().Word(1).Bytes("x"));
  EXPECT_EQ(ReadNative(drawing.File()), 0);
}

}  // namespace

}  // namespace tormid::test
