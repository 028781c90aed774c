/*
 * Checks ReadCorelDraw on short PostScript files put together as strings. CorelFile wraps a
 * drawing body in the header, bounding box, setup end and trailer, and the tests vary the body or
 * the box. After Read they inspect layers, containers and logged messages through the fixture.
 * Coordinates are in points, 72 to one host unit, so the shared triangle has legs of length 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text.h"
#include "tests/tormid/exchange/postscript/import_fixture.h"

namespace sarvello::test {
namespace {

using host::MessageTable;

// The box is a parameter, line end included, so that a test can give a damaged one or several in a
// row.
std::string CorelFile(const std::string& body,
                      const std::string& box = "%%BoundingBox: 0 0 72 72\n") {
  return "%!PS-Adobe-2.0 EPSF-2.0\n%%Creator: CorelDRAW\n" + box + "%%EndSetup\n" + body +
         "%%Trailer\n";
}

// Left unfinished on purpose: a test appends "@c" to close the subpath, "f" to fill it, or both.
constexpr const char* kTriangle = "0 0 m\n72 0 L\n72 72 L\n";

class CorelDrawReaderTest : public PostScriptImportTest {};

TEST_F(CorelDrawReaderTest, AClosedSubpathBecomesACompoundInItsColourLayer) {
  ASSERT_EQ(Read(ReadCorelDraw, CorelFile("0 1 1 0 k\n" + std::string(kTriangle) + "@c\nf\n")), 1);
  EXPECT_EQ(ColourOf("Color 1"), (host::Rgb{255, 0, 0}));
  const std::vector<host::Handle> objects = ObjectsIn("Color 1");
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_TRUE(host::GetEntityRecord(objects[0]).IsContainer(host::SubKind::kCompound));
  const std::vector<host::Handle> children = MembersOf(objects[0]);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_TRUE(IsFilled(children[0]));
  EXPECT_TRUE(IsClosed(children[0]));
  // Legs of 72 points are 1 unit each, so the area is 1 * 1 / 2.
  EXPECT_NEAR(AbsoluteArea(children[0]), 0.5, 1e-9);
}

TEST_F(CorelDrawReaderTest, EachClosedSubpathOpensACompoundInsideTheLastOne) {
  const std::string body = std::string(kTriangle) + "@c\n0 0 m\n36 0 L\n36 36 L\n@c\nf\n";
  ASSERT_EQ(Read(ReadCorelDraw, CorelFile(body)), 1);
  const std::vector<host::Handle> top = MembersOf(CurrentLayer());
  ASSERT_EQ(top.size(), 1u);
  const std::vector<host::Handle> outer = MembersOf(top[0]);
  // The first compound holds its own path and then the second compound, which holds the smaller
  // triangle. The nesting follows file order, not which shape encloses which.
  ASSERT_EQ(outer.size(), 2u);
  EXPECT_TRUE(host::GetEntityRecord(outer[0]).IsContainer(host::SubKind::kPath));
  ASSERT_TRUE(host::GetEntityRecord(outer[1]).IsContainer(host::SubKind::kCompound));
  EXPECT_EQ(MembersOf(outer[1]).size(), 1u);
}

TEST_F(CorelDrawReaderTest, TheBodyStartsAfterTheLastSetupAndThePageStart) {
  // Four triangles stand at different places: after the first setup end, after the last one, after
  // the page start, and after the line "end". The third alone may be drawn.
  const std::string file = "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 72 72\n%%EndSetup\n" +
                           std::string(kTriangle) + "f\n%%EndSetup\n" + kTriangle +
                           "f\n%StartPage\n" + kTriangle + "f\nend\n" + kTriangle + "f\n";
  ASSERT_EQ(Read(ReadCorelDraw, file), 1);
  EXPECT_EQ(ObjectCount(), 1u) << "only the page's path, up to the line that begins with end";
}

TEST_F(CorelDrawReaderTest, CustomColoursTintTowardsWhiteAndNameTheirTint) {
  ASSERT_EQ(Read(ReadCorelDraw, CorelFile("0 1 1 0 (Red) 1 x\n" + std::string(kTriangle) + "f\n")),
            1);
  EXPECT_EQ(ColourOf("Red 1.00"), (host::Rgb{255, 0, 0}));
  EXPECT_EQ(ObjectsIn("Red 1.00").size(), 1u);
  // Has to be checked before the next import, which does log this message.
  EXPECT_FALSE(Logged(MessageTable::kError, 22));
  ASSERT_EQ(
      Read(ReadCorelDraw, CorelFile("0 0 0 0 (Paper) 0.5 x\n" + std::string(kTriangle) + "f\n")),
      1);
  // White tinted towards white is still white, so the tint of 0.5 shows in the layer's name and
  // not in its colour.
  EXPECT_EQ(ColourOf("Paper 0.50"), (host::Rgb{255, 255, 255}));
  EXPECT_TRUE(Logged(MessageTable::kError, 22));
}

TEST_F(CorelDrawReaderTest, ColoursWithTooFewOperandsArePassedOver) {
  // The first operator lacks its four colour parts and the second has two of four. Neither makes a
  // layer, and the path lands in the current one.
  ASSERT_EQ(Read(ReadCorelDraw, CorelFile("(A) 1 x\n0.5 1 k\n" + std::string(kTriangle) + "f\n")),
            1);
  EXPECT_EQ(host::GetColorLayerByName("A 1.00"), host::kNoHandle);
  EXPECT_EQ(host::GetColorLayerByName("Color 1"), host::kNoHandle);
  EXPECT_EQ(MembersOf(CurrentLayer()).size(), 1u);
}

TEST_F(CorelDrawReaderTest, AShortBoundingBoxIsPassedOverForAWholeOne) {
  ASSERT_EQ(Read(ReadCorelDraw, CorelFile(std::string(kTriangle) + "f\n",
                                          "%%BoundingBox: 0 0\n%%BoundingBox: 0 0 72 72\n")),
            1);
  EXPECT_EQ(ObjectCount(), 1u);
  // With no numbers in any box there is nothing to place the drawing by, so the import is refused
  // with a message.
  EXPECT_EQ(Read(ReadCorelDraw, CorelFile(kTriangle, "%%BoundingBox: (atend)\n")), 0);
  EXPECT_TRUE(Logged(MessageTable::kMessage, 16));
}

TEST_F(CorelDrawReaderTest, RefusalsAndLimits) {
  std::string operands;
  // One line of 31 operands is more than the reader takes. It stops with 0, but the triangle
  // filled before that line is kept.
  for (int i = 0; i < 31; ++i) operands += "1 ";
  EXPECT_EQ(Read(ReadCorelDraw, CorelFile(std::string(kTriangle) + "f\n" + operands + "\n")), 0);
  EXPECT_TRUE(Logged(MessageTable::kError, 230));
  EXPECT_EQ(ObjectCount(), 1u) << "what came before stays";

  Reset();
  std::string levels;
  // In contrast to the operands, 101 closings go past a limit that is logged while the import
  // still returns 1.
  for (int i = 0; i < 101; ++i) levels += "@c\n";
  EXPECT_EQ(Read(ReadCorelDraw, CorelFile(levels + "f\n")), 1);
  EXPECT_TRUE(Logged(MessageTable::kMessage, 17));

  // A binary preview longer than any limit does not matter to this reader.
  Reset();
  EXPECT_EQ(Read(ReadCorelDraw, std::string(500, 'x') + CorelFile(std::string(kTriangle) + "f\n")),
            1);
}

TEST_F(CorelDrawReaderTest, AFileThatEndsRightAfterAReadLineIsWhole) {
  // The last "f" has neither a line end nor a trailer after it and must still be carried out.
  EXPECT_EQ(Read(ReadCorelDraw,
                 "%!PS\n%%BoundingBox: 0 0 72 72\n%%EndSetup\n" + std::string(kTriangle) + "f"),
            1);
  EXPECT_EQ(ObjectCount(), 1u);
}

TEST_F(CorelDrawReaderTest, TextIsPlacedThroughTheTextMatrix) {
  // The matrix shifts by (36, 72) and the text is placed at (36, 72) within it. Together that is
  // (72, 144) points, or (1, 2) units. The font name loses its "_R-" prefix, and the size stays in
  // points.
  const std::string body = "/_R-Helvetica 12 z\n[1 0 0 1 36 72] @tm\n(Hi) 36 72 @t\nT\n";
  ASSERT_EQ(Read(ReadCorelDraw, CorelFile(body)), 1);
  ExpectOneText("Hi", {1, 2}, "Helvetica", 12.0);
}

}  // namespace
}  // namespace sarvello::test
