/*
 * Checks how ReadIllustrator turns text operators into text objects: when strings join into one
 * object, when a new one starts, and where it is anchored. TextObject writes the newer form, from
 * To to TO, with its matrix at (72, 144) points, so the usual anchor is (1, 2) inches. One test
 * uses the older form with z, e and t instead. Texts returns whatever the current layer holds,
 * which lets the last test find a path there.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/text.h"
#include "tests/tormid/exchange/postscript/import_fixture.h"

namespace sarvello::test {
namespace {

std::string IllustratorFile(const std::string& body) {
  return "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(TM) 5.0\n%%BoundingBox: 0 0 288 288\n"
         "%%EndProlog\n%%EndSetup\n" +
         body + "%%Trailer\n";
}

/// A text object of a kind (0 point, 1 area, 2 path) at (72, 144) points in 12-point type.
std::string TextObject(int kind, const std::string& strings) {
  return std::to_string(kind) + " To\n1 0 0 1 72 144 0 Tp\n/_Helvetica 12 Tf\n" + strings + "TO\n";
}

class IllustratorTextTest : public PostScriptImportTest {
 protected:
  std::vector<host::Handle> Texts() { return MembersOf(CurrentLayer()); }
  static host::Point2D Anchor(host::Handle text) { return TextRun(text).first(); }
};

TEST_F(IllustratorTextTest, PointTextStaysOneObjectAcrossLineBreaks) {
  // The string ends in a real carriage return, so the T* after it belongs to the same break and
  // must not split the object or add a second one.
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(TextObject(0, "(AB\r) Tx\nT*\n(CD) Tx\n"))), 1);
  const std::vector<host::Handle> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(TextOf(texts[0]), "AB\rCD");
  EXPECT_EQ(Anchor(texts[0]), (host::Point2D{1, 2}));
}

TEST_F(IllustratorTextTest, ALineStepAfterAStringWithoutBreakStartsAnObjectAtTheMatrixOrigin) {
  // Without the carriage return, T* does split the text. The new object starts at the matrix
  // origin, the same point as the first.
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(TextObject(0, "(AB) Tx\nT*\n(CD) Tx\n"))), 1);
  const std::vector<host::Handle> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(TextOf(texts[0]), "AB");
  EXPECT_EQ(TextOf(texts[1]), "CD");
  EXPECT_EQ(Anchor(texts[1]), (host::Point2D{1, 2}));
}

TEST_F(IllustratorTextTest, ANewMatrixBetweenStringsMakesTwoObjects) {
  // Tm moves the origin to (144, 72) points, which is (2, 1) inches.
  const std::string strings = "(AB) Tx\n1 0 0 1 144 72 Tm\n(CD) Tx\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(TextObject(0, strings))), 1);
  const std::vector<host::Handle> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Anchor(texts[0]), (host::Point2D{1, 2}));
  EXPECT_EQ(Anchor(texts[1]), (host::Point2D{2, 1}));
}

TEST_F(IllustratorTextTest, PathTextPlacesEachPieceAfterTheOnesBeforeIt) {
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(TextObject(2, "(ab) Tx\n(cd) Tx\n"))), 1);
  const std::vector<host::Handle> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  const int font = host::FindFontByName("Helvetica");
  // The type size in inches, divided by the font's scale, is the height that the advances are
  // measured at.
  const double height = 12.0 / 72.0 / host::GetFontScale(font);
  const double width =
      host::GetCharAdvance(font, 'a', height) + host::GetCharAdvance(font, 'b', height);
  // A width of zero would let a reader that never moves on pass the next check.
  EXPECT_GT(width, 0.0);
  EXPECT_NEAR(Anchor(texts[1]).x, 1.0 + width, 1e-9);
  EXPECT_NEAR(Anchor(texts[1]).y, 2.0, 1e-12);
}

TEST_F(IllustratorTextTest, PendingTextIsCommittedAtTheEndMarker) {
  // TO is left out on purpose, so the trailer has to finish the text.
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile("0 To\n1 0 0 1 72 144 0 Tp\n(A) Tx\n")), 1);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(TextOf(Texts()[0]), "A");
}

TEST_F(IllustratorTextTest, OlderDialectMakesALineForEachShowAndStepsDownForEmptyOnes) {
  // The leading is 14 points. The empty string makes no object but still takes a line, so the
  // third line lies 2 * 14 = 28 points below the first, at 116 / 72 inches.
  const char* body = "/_Helvetica 12 14 0 0 z\n[1 0 0 1 72 144] e\n(Hi) t\n() t\n(Lo) t\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  const std::vector<host::Handle> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(TextOf(texts[1]), "Lo");
  EXPECT_NEAR(Anchor(texts[1]).x, 1.0, 1e-12);
  EXPECT_NEAR(Anchor(texts[1]).y, (144.0 - 28.0) / 72.0, 1e-12);
}

TEST_F(IllustratorTextTest, AFlattenedTextMatrixShowsNothingAndStopsNothing) {
  // The matrix has only zeros in its scaling part, so the text has no size. The path after it
  // proves that reading goes on.
  const std::string body = "0 To\n0 0 0 0 72 144 0 Tp\n(A) Tx\nTO\n0 0 m 72 0 L 72 72 L f\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  const std::vector<host::Handle> objects = Texts();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(host::GetEntityRecord(objects[0]).IsContainer(host::SubKind::kPath));
}

}  // namespace
}  // namespace sarvello::test
