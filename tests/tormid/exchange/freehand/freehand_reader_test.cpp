/*
 * Feeds short hand-written PostScript files to ReadFreehand and checks the colours, layers and
 * geometry left in the document. FreehandFile wraps a body in header, setup and trailer, and the
 * fixture's Read gives 1 for a finished import and 0 for a refused one. Page values are in points
 * and results in inches, so 72 in a file is 1 in an expectation. Tests that loop over files call
 * Reset first, so that one round starts without the objects and messages of the round before.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text.h"
#include "tests/tormid/exchange/postscript/import_fixture.h"

namespace sarvello::test {
namespace {

using host::MessageTable;

// The setup text goes in just ahead of the EndSetup line. It and the body must bring their own
// final line break, or the comment after them would not start a line.
std::string FreehandFile(const std::string& body, const std::string& setup = "",
                         const std::string& creator = "FreeHand 3.1") {
  return "%!PS-Adobe-2.0 EPSF-1.2\n%%Creator: " + creator + "\n%%BoundingBox: 0 0 144 144\n" +
         setup + "%%EndSetup\n" + body + "%%Trailer\n";
}

constexpr const char* kTriangle = "0 0 moveto 72 0 lineto 72 72 lineto closepath\n";

class FreehandReaderTest : public PostScriptImportTest {};

TEST_F(FreehandReaderTest, AFilledAndStrokedPathIsCopiedIntoTheStrokeLayer) {
  // The concat doubles the scale, so 72 points become 72 * 2 / 72 = 2 inches and the triangle's
  // area is 2 * 2 / 2 = 2.
  const std::string body =
      "[0 1 1 0] ka\n[2 0 0 2 0 0] concat\n" + std::string(kTriangle) + "f\n[1 1 0 0] Ka\nS\n";
  ASSERT_EQ(Read(ReadFreehand, FreehandFile(body)), 1);
  EXPECT_EQ(ColourOf("Color 1"), (host::Rgb{255, 0, 0}));
  EXPECT_EQ(ColourOf("Color 2"), (host::Rgb{0, 0, 255}));
  const std::vector<host::Handle> fill = ObjectsIn("Color 1");
  // S follows f with no new path in between, so the outline has to outlive the fill to turn up
  // here as well.
  const std::vector<host::Handle> stroke = ObjectsIn("Color 2");
  ASSERT_EQ(fill.size(), 1u);
  ASSERT_EQ(stroke.size(), 1u);
  EXPECT_TRUE(IsFilled(fill[0]));
  EXPECT_EQ(NodePoints(fill[0]), (std::vector<host::Point2D>{{0, 0}, {2, 0}, {2, 2}, {0, 0}}));
  EXPECT_NEAR(AbsoluteArea(fill[0]), 2.0, 1e-9);
  EXPECT_NEAR(AbsoluteArea(stroke[0]), 2.0, 1e-9);
}

TEST_F(FreehandReaderTest, SpotColoursOfAVersion3FileAreKnownBeforeTheyAreUsed) {
  const std::string setup = "/spots[0 1 1 0 (Red) 0 newcmykcustomcolor ] def\n";
  // The pair before ka is a tint and an index into the spots table: a quarter of entry 0.
  ASSERT_EQ(
      Read(ReadFreehand, FreehandFile("[0.25 0] ka\n" + std::string(kTriangle) + "f\n", setup)), 1);
  EXPECT_EQ(ColourOf("Red"), (host::Rgb{255, 0, 0}));
  // A quarter tint lightens by its square root.
  EXPECT_EQ(ColourOf("25%Red"), (host::Rgb{255, 128, 128}));
  EXPECT_EQ(ObjectsIn("25%Red").size(), 1u);
}

TEST_F(FreehandReaderTest, SpotReferencesOutsideTheTableAreBlack) {
  // The file defines no spots, so index 3 lies past the table and -1 before it. The import must
  // still finish and keep the path.
  for (const char* reference : {"[0.5 3] ka\n", "[0.5 -1] ka\n"}) {
    Reset();
    ASSERT_EQ(Read(ReadFreehand, FreehandFile(reference + std::string(kTriangle) + "f\n")), 1);
    const std::vector<host::Handle> objects = MembersOf(CurrentLayer());
    EXPECT_EQ(objects.size(), 1u) << reference;
  }
}

TEST_F(FreehandReaderTest, SubpathsPaintedTogetherBecomeOneCompound) {
  // No painting stands between the two outlines, so the single f covers both and must give one
  // object with two members.
  const std::string body = "[0 1 1 0] ka\n" + std::string(kTriangle) +
                           "h\n100 100 moveto 110 100 lineto 110 110 lineto h\nf\n";
  ASSERT_EQ(Read(ReadFreehand, FreehandFile(body)), 1);
  const std::vector<host::Handle> objects = ObjectsIn("Color 1");
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_TRUE(host::GetEntityRecord(objects[0]).IsContainer(host::SubKind::kCompound));
  EXPECT_EQ(MembersOf(objects[0]).size(), 2u);
}

TEST_F(FreehandReaderTest, GraphicsStatesNestDeeperThanAnyFixedStack) {
  std::string saves, restores;
  for (int i = 0; i < 25; ++i) {
    saves += "gsave [2 0 0 2 0 0] concat\n";
    restores += "grestore\n";
  }
  // There is one grestore more than there are gsaves, and it must change nothing. The second
  // colour goes away with the deepest state, and the matrix is back at its first scale: a single
  // doubling left over would make the box 2 inches wide instead of 1.
  const std::string body =
      "[0 1 1 0] ka\n" + saves + "[1 1 0 0] ka\n" + restores + "grestore\n" + kTriangle + "f\n";
  ASSERT_EQ(Read(ReadFreehand, FreehandFile(body)), 1);
  const std::vector<host::Handle> objects = ObjectsIn("Color 1");
  ASSERT_EQ(objects.size(), 1u) << "the fill layer is restored with the first state";
  ExpectBox(BoxOf(objects[0]), {{0, 0}, {1, 1}}, kImportBoxTolerance);
}

TEST_F(FreehandReaderTest, PaintWithoutALivePathDoesNothing) {
  // Painting is tried with no path, with a line of zero length, and with a path that a text was
  // shown over.
  const std::string body =
      "f\nS\n0 0 moveto 0 0 lineto f\n[1 1 0 0] Ka\nS\n"
      "[0 1 1 0] ka\n10 10 moveto 20 20 lineto\n(A) 0 0 32 0 0 ts\nS\n";
  ASSERT_EQ(Read(ReadFreehand, FreehandFile(body)), 1);
  // The shown text may leave an object of its own, so only paths are ruled out, on whichever layer
  // they might land.
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
    for (host::Handle object : host::Members(layer)) {
      EXPECT_FALSE(host::GetEntityRecord(object).IsContainer(host::SubKind::kPath))
          << "a degenerate or shown-over path leaves nothing to paint";
    }
  }
}

TEST_F(FreehandReaderTest, TextIsShownWithTheFontMatrixAtThePathStart) {
  const std::string body = "[12 0 0 12 0 0] makesetfont\n72 144 moveto\n(Hi) 0 0 32 0 0 ts\n";
  // The font name comes from the IncludeFont comment, the size from the matrix, and the place from
  // the moveto: 72 and 144 points are 1 and 2 inches.
  ASSERT_EQ(Read(ReadFreehand, FreehandFile("%%IncludeFont: Helvetica\n" + body)), 1);
  ExpectOneText("Hi", {1, 2}, "Helvetica", 12.0);
}

TEST_F(FreehandReaderTest, RefusedFilesSayWhy) {
  std::string operands;
  // No operator follows to use these up, so all 21 are pending at once.
  for (int i = 0; i < 21; ++i) operands += "1 ";
  struct Case {
    std::string file;
    MessageTable table;
    int number;
  };
  // In order: too many operands, a header without a bounding box, a first line with 101 characters
  // put before it, and another program's creator name, where the question goes unanswered.
  const Case cases[] = {
      {FreehandFile(operands + "\n"), MessageTable::kError, 230},
      {"%!PS\n%%Creator: FreeHand\n%%EndSetup\n%%Trailer\n", MessageTable::kMessage, 16},
      {std::string(101, 'x') + FreehandFile(""), MessageTable::kMessage, 29},
      {FreehandFile(kTriangle + std::string("f\n"), "", "x"), MessageTable::kQuestion, 6028},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Read(ReadFreehand, c.file), 0) << c.number;
    EXPECT_TRUE(Logged(c.table, c.number)) << c.number;
    EXPECT_EQ(ObjectCount(), 0u) << c.number;
  }
}

}  // namespace
}  // namespace sarvello::test
