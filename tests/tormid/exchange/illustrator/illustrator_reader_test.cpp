/*
 * Checks ReadIllustrator from the placing of the artwork to the painting of its paths, compounds
 * and colours. IllustratorFile supplies the header comments and the trailer, and the bodies hold
 * the page operators. Clicks, keys and answers the reader asks for are queued before Read, since
 * the reader takes them while it runs. Points become inches at 72 to the inch, and areas are
 * signed where direction matters: counter-clockwise is positive.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/message_numbers.h"
#include "tests/tormid/exchange/postscript/import_fixture.h"

namespace sarvello::test {
namespace {

using host::MessageTable;
using host::Point2D;

std::string IllustratorFile(const std::string& body, const std::string& box = "0 0 144 72",
                            const std::string& creator = "Adobe Illustrator(TM) 5.0") {
  return "%!PS-Adobe-3.0\n%%Creator: " + creator + "\n%%BoundingBox: " + box +
         "\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n" + body + "%%Trailer\n";
}

// Four anchors and no line back to the start, so the closing edge has to come from the painter.
// The size is 2 by 1 inches.
constexpr const char* kRedRectangle = "0 1 1 0 k\n0 0 m\n144 0 L\n144 72 L\n0 72 L\nf\n";
// Both squares run counter-clockwise, with areas of 2 * 2 = 4 and 1 * 1 = 1 square inches.
constexpr const char* kTwoSquares =
    "0 0 m\n144 0 L\n144 144 L\n0 144 L\nf\n36 36 m\n108 36 L\n108 108 L\n36 108 L\nf\n";

class IllustratorReaderTest : public PostScriptImportTest {};

TEST_F(IllustratorReaderTest, PlacesAFilledRectangleInTheLayerOfItsColour) {
  struct Case {
    int tabs;
    host::Box2D box;
  };
  // The first anchor is the top left corner; two Tabs later it is the centre.
  for (const Case& c : {Case{0, {{10, 9}, {12, 10}}}, Case{2, {{9, 9.5}, {11, 10.5}}}}) {
    Reset();
    // The Tabs go in before the click, because the click ends the placement.
    for (int tab = 0; tab < c.tabs; ++tab) QueueKey('\t');
    QueueClick({10, 10});
    // With a box of 2 by 1 and a click at (10, 10), the top left anchor gives (10, 9) to (12, 10),
    // and the centre gives (9, 9.5) to (11, 10.5).
    ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(kRedRectangle)), 1);
    const std::vector<host::Handle> objects = ObjectsIn("1");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(ColourOf("1"), (host::Rgb{255, 0, 0}));
    EXPECT_TRUE(IsFilled(objects[0]));
    EXPECT_TRUE(IsClosed(objects[0]));
    EXPECT_EQ(NodeCount(objects[0]), 5u) << "the closing line is added by the fill";
    ExpectBox(BoxOf(objects[0]), c.box, kImportBoxTolerance);
    EXPECT_NEAR(AbsoluteArea(objects[0]), 2.0, 1e-9);
  }
}

TEST_F(IllustratorReaderTest, CancelledPlacementBuildsNothing) {
  // The cancel must come through before anything is made, so not even the colour layer may exist
  // afterwards.
  QueueCancel();
  EXPECT_EQ(Read(ReadIllustrator, IllustratorFile(kRedRectangle)), 0);
  EXPECT_EQ(ObjectCount(), 0u);
  EXPECT_EQ(host::GetColorLayerByName("1"), host::kNoHandle);
}

TEST_F(IllustratorReaderTest, RefusedFilesBuildNothingAndSayWhy) {
  struct Case {
    std::string file;
    MessageTable table;
    int number;
  };
  std::string operands;
  // With no operator to use them up, these 31 operands are pending together.
  for (int i = 0; i < 31; ++i) operands += "1 ";
  const Case cases[] = {
      {IllustratorFile(kRedRectangle + operands + "\n"), MessageTable::kError, 230},
      {"%!PS\n%%EndProlog\n" + std::string(kRedRectangle) + "%%Trailer\n", MessageTable::kMessage,
       16},
      {std::string(101, 'x') + IllustratorFile(kRedRectangle), MessageTable::kMessage, 29},
      {IllustratorFile(kRedRectangle, "0 0 144 72", "x"), MessageTable::kQuestion, 6020},
  };
  for (const Case& c : cases) {
    // Reset runs before each case, so the object count after the loop speaks only for the last
    // one, the declined creator. The case with too many operands keeps the rectangle painted
    // before them, as a later test shows.
    Reset();
    EXPECT_EQ(Read(ReadIllustrator, c.file), 0) << c.number;
    EXPECT_TRUE(Logged(c.table, c.number)) << c.number;
  }
  EXPECT_EQ(ObjectCount(), 0u) << "declining another creator's file builds nothing";
}

TEST_F(IllustratorReaderTest, AnotherCreatorIsReadWhenTheUserSaysYes) {
  // This answers the question about the creator. With no answer queued, the same file is refused.
  QueueAnswer(host::UserInput::Reply::kYes);
  EXPECT_EQ(Read(ReadIllustrator, IllustratorFile(kRedRectangle, "0 0 144 72", "x")), 1);
  EXPECT_EQ(ObjectsIn("1").size(), 1u);
}

TEST_F(IllustratorReaderTest, OperandsPastTheLimitKeepWhatCameBefore) {
  std::string operands;
  for (int i = 0; i < 31; ++i) operands += "1 ";
  // The result is 0 although an object stays: a failed import does not undo what was already
  // painted.
  EXPECT_EQ(Read(ReadIllustrator, IllustratorFile(std::string(kRedRectangle) + operands + "\n")),
            0);
  EXPECT_TRUE(Logged(MessageTable::kError, 230));
  EXPECT_EQ(ObjectsIn("1").size(), 1u);
}

TEST_F(IllustratorReaderTest, GrayAndWhiteColours) {
  // Half gray is 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(Read(ReadIllustrator, IllustratorFile("0.5 g\n0 0 m\n72 0 L\n72 72 L\nf\n")), 1);
  EXPECT_EQ(ColourOf("1"), (host::Rgb{128, 128, 128}));
  EXPECT_FALSE(Logged(MessageTable::kError, 22));
  // There is no Reset in between, so the first colour still exists and the new one is called 2.
  // For the same reason the check that nothing was logged has to come before this import.
  EXPECT_EQ(Read(ReadIllustrator, IllustratorFile("1 g\n0 0 m\n72 0 L\n72 72 L\nf\n")), 1);
  EXPECT_TRUE(Logged(MessageTable::kError, 22)) << "white is imported, with a warning";
  EXPECT_EQ(ColourOf("2"), (host::Rgb{255, 255, 255}));
}

TEST_F(IllustratorReaderTest, CustomColoursAreNamedAfterTheirStringWithoutClashing) {
  // The name is taken by a different red, so the imported colour has to get a number added and
  // leave this one alone.
  host::CreateColorLayer("Red", {200, 0, 0});
  EXPECT_EQ(
      Read(ReadIllustrator, IllustratorFile("0 1 1 0 (Red) 0 x\n0 0 m\n72 0 L\n72 72 L\nf\n")), 1);
  EXPECT_EQ(ColourOf("Red1"), (host::Rgb{255, 0, 0}));
  EXPECT_EQ(ObjectsIn("Red1").size(), 1u);
}

TEST_F(IllustratorReaderTest, CompoundGroupsHoldTheirSubpathsReversed) {
  const std::string body = "*u\n" + std::string(kTwoSquares) + "*U\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  // The compound counts as one object; its two subpaths are found only through its members.
  ASSERT_EQ(ObjectCount(), 1u);
  const host::Handle compound = *host::Members(CurrentLayer()).begin();
  ASSERT_TRUE(host::GetEntityRecord(compound).IsContainer(host::SubKind::kCompound));
  const std::vector<host::Handle> children = MembersOf(compound);
  ASSERT_EQ(children.size(), 2u);
  // Both squares were drawn counter-clockwise; inside a compound they turn round.
  EXPECT_NEAR(SignedArea(children[0]), -4.0, 1e-9);
  EXPECT_NEAR(SignedArea(children[1]), -1.0, 1e-9);
}

TEST_F(IllustratorReaderTest, ColoursInsideAnOpenCompoundAreIgnoredButUsedUp) {
  std::string colours;
  // These lines bring 30 * 4 = 120 operands. If the ignored k left them pending, the operand limit
  // would be passed and error 230 logged.
  for (int i = 0; i < 30; ++i) colours += "0 0 0 1 k\n";
  const std::string body = "0 1 1 0 k\n*u\n0 0 m\n144 0 L\n144 144 L\nf\n" + colours +
                           "36 36 m\n108 36 L\n108 108 L\nf\n*U\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  EXPECT_FALSE(Logged(MessageTable::kError, 230));
  EXPECT_EQ(ObjectCount(), 1u);
  EXPECT_EQ(ObjectsIn("1").size(), 1u) << "the compound stays in its first colour";
}

TEST_F(IllustratorReaderTest, AStrayGroupEndDoesNotUnbalanceTheNextGroup) {
  // The first *U closes nothing. If it were counted, the *u after it would no longer open a group
  // and the squares would come in as two objects.
  const std::string body = "*U\n*u\n" + std::string(kTwoSquares) + "*U\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  ASSERT_EQ(ObjectCount(), 1u);
  EXPECT_EQ(MembersOf(*host::Members(CurrentLayer()).begin()).size(), 2u);
}

TEST_F(IllustratorReaderTest, ACompoundLeftOpenAtTheEndOfTheFileIsFinished) {
  const std::string file = IllustratorFile("*u\n" + std::string(kTwoSquares));
  // The trailer line is cut off, so the file ends inside the group. The result is 0 for the
  // missing end, yet the compound must be complete.
  const std::string cut = file.substr(0, file.size() - std::string("%%Trailer\n").size());
  EXPECT_EQ(Read(ReadIllustrator, cut), 0);
  ASSERT_EQ(ObjectCount(), 1u);
  const std::vector<host::Handle> children = MembersOf(*host::Members(CurrentLayer()).begin());
  ASSERT_EQ(children.size(), 2u);
  EXPECT_NEAR(SignedArea(children[1]), -1.0, 1e-9) << "the last subpath is finished as well";
}

TEST_F(IllustratorReaderTest, PaintersCloseOnlyWhereTheLowerCaseOnesSaySo) {
  struct Case {
    const char* body;
    std::size_t nodes;
    bool closed;
  };
  // The node count takes in the start point. In the last case the start, three curves and the
  // closing line make 5; in the first, the path is already closed and the fill adds nothing to its
  // 4.
  const Case cases[] = {
      {"0 0 m\n72 0 l\n72 72 l\n0 0 l\nf\n", 4, true},  // already back at the start
      {"0 0 m\n72 0 l\n72 72 l\ns\n", 4, true},
      {"0 0 m\n72 0 l\n72 72 l\nS\n", 3, false},
      {"0 0 m\n72 0 l\n72 72 l\nF\n", 3, false},
      {"0 0 m\n72 0 c\n", 1, false},  // too few operands: the curve is passed over
      {"0 0 m\n0 0 72 0 72 72 c\n72 144 0 72 v\n0 36 0 36 y\nb\n", 5, true},
  };
  for (const Case& c : cases) {
    Reset();
    ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(c.body)), 1) << c.body;
    const std::vector<host::Handle> objects = MembersOf(CurrentLayer());
    // One node stands for a path that never got a segment, so the layer must be empty and there is
    // no object to measure.
    if (c.nodes == 1) {
      EXPECT_TRUE(objects.empty()) << "a lone moveto leaves no object";
      continue;
    }
    ASSERT_EQ(objects.size(), 1u) << c.body;
    EXPECT_EQ(NodeCount(objects[0]), c.nodes) << c.body;
    EXPECT_EQ(IsClosed(objects[0]), c.closed) << c.body;
  }
}

TEST_F(IllustratorReaderTest, ALoneMoveAtTheCentreTurnsTheClockwisePathBeforeIt) {
  // The path is drawn clockwise, which would give -4. The move to (72, 72), the middle of its box,
  // is followed by another move and so has no segments; it turns the path round to +4.
  const char* body = "0 0 m\n0 144 L\n144 144 L\n144 0 L\nf\n72 72 m\n10 10 m\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  const std::vector<host::Handle> objects = MembersOf(CurrentLayer());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NEAR(SignedArea(objects[0]), 4.0, 1e-9);
}

TEST_F(IllustratorReaderTest, PaintAndSegmentsWithoutAPathDoNothing) {
  // No m comes first, so the line and the curve have no current point to start from and must not
  // open a path themselves.
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile("72 72 L\nf\n0 0 10 10 20 20 c\nN\n")), 1);
  EXPECT_EQ(ObjectCount(), 0u);
}

TEST_F(IllustratorReaderTest, FontNamesWithHyphensAreNamesNotOperators) {
  // Read as "Times", then "-", "Roman", the "n" would discard the path just painted.
  const char* body = "0 0 m\n72 0 L\n72 72 L\nf\n/_Times-Roman 12 14 0 0 z\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  const std::vector<host::Handle> objects = MembersOf(CurrentLayer());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(IsFilled(objects[0]));
}

TEST_F(IllustratorReaderTest, SkippedStructuresBringNothingIn) {
  // The same triangle comes three times: inside a palette, inside a pattern, and between Bg and
  // BB. Only the last may be built, and only once, although both f and BB follow it.
  const std::string body =
      "%AI5_BeginPalette: 0\n0 0 m 72 0 L 72 72 L f\n%AI5_EndPalette\n" +
      std::string("%%BeginPattern: (x)\n0 0 m 72 0 L 72 72 L f\n%%EndPattern\n") +
      "0 g\n1 0 0 0 Bg\n0 0 m 72 0 L 72 72 L f\nBB\n";
  ASSERT_EQ(Read(ReadIllustrator, IllustratorFile(body)), 1);
  const std::vector<host::Handle> objects = MembersOf(CurrentLayer());
  ASSERT_EQ(objects.size(), 1u) << "only the gradient's own path, painted by its end";
  EXPECT_TRUE(IsFilled(objects[0]));
}

}  // namespace
}  // namespace sarvello::test
