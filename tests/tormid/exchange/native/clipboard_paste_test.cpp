// Pasting from the clipboard: the worked metafile case, a pasted script, and the metafile
// records whose handling a user would notice.

#include <gtest/gtest.h>

#include <cmath>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/records.h"
#include "host/state.h"
#include "host/windowing.h"
#include "tests/tormid/exchange/import_test.h"
#include "tests/tormid/exchange/native/script_fixture.h"
#include "tormid/exports.h"

namespace tormid::test {

namespace {

/// A metafile of these records, each a function and its parameter words.
class Metafile {
 public:
  // The size counts 16-bit words, not bytes, and includes itself (two words) and the function
  // (one), hence the 3. A record with two parameters therefore says 5.
  Metafile& Record(std::uint16_t function, std::vector<int> parameters) {
    Put32(static_cast<std::uint32_t>(3 + parameters.size()));
    Put16(function);
    for (int word : parameters) Put16(static_cast<std::uint16_t>(word));
    return *this;
  }
  // Metafile records hold their parameters in reverse, y before x and height before width, so the
  // arguments are swapped here. The origin goes first, since the order of the two records matters
  // to the paste.
  Metafile& Window(int x, int y, int width, int height) {
    return Record(0x020B, {y, x}).Record(0x020C, {height, width});
  }
  Metafile& Brush(int red, int green, int blue) {
    // Red takes the low byte of one word and green its high byte, and blue has the next word to
    // itself. Components must stay within 0 to 255: (1, 2, 3) becomes the words 513 and 3.
    return Record(0x02FC, {0, red | green << 8, blue, 0});
  }
  Metafile& Pen(int red, int green, int blue) {
    return Record(0x02FA, {0, 0, 0, red | green << 8, blue});
  }
  Metafile& Polygon(std::vector<int> coordinates) {
    // The count is worked out before the insertion makes the vector longer: six coordinates give 3
    // points. Points are written x first, unlike the window records.
    coordinates.insert(coordinates.begin(), static_cast<int>(coordinates.size() / 2));
    return Record(0x0324, coordinates);
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> file;
    // The last six words stay zero, so the header does not tell how long the records after it are.
    const std::uint16_t header[9] = {1, 9, 0x300, 0, 0, 0, 0, 0, 0};
    for (std::uint16_t word : header) {
      file.push_back(static_cast<std::uint8_t>(word));
      file.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    file.insert(file.end(), records_.begin(), records_.end());
    // The end record has no parameters: a size of three words, low byte first, and function 0.
    const std::uint8_t end[6] = {3, 0, 0, 0, 0, 0};
    file.insert(file.end(), end, end + 6);
    return file;
  }

 private:
  void Put16(std::uint16_t word) {
    records_.push_back(static_cast<std::uint8_t>(word));
    records_.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  void Put32(std::uint32_t value) {
    Put16(static_cast<std::uint16_t>(value));
    Put16(static_cast<std::uint16_t>(value >> 16));
  }
  std::vector<std::uint8_t> records_;
};

class ClipboardPasteTest : public ImportTest {
 protected:
  // Also called by hand inside the table tests, so that each case begins with an empty clipboard
  // and not with the data of the case before.
  void SetUp() override {
    ImportTest::SetUp();
    host::EmptyClipboard();
  }
  /// Pastes with one click queued (or a cancel), as the program runs a command.
  int Paste(std::optional<host::Point2D> click = host::Point2D{0, 0}) {
    host::UserInput input;
    if (click) {
      input.point = *click;
    } else {
      input.kind = host::UserInput::Kind::kCancel;
    }
    // The input has to be waiting before the command starts, because the paste asks for its
    // placement while it runs.
    host::QueueInput(input);
    host::BeginCommand();
    const int result = HF_PasteFromClipboard(&status);
    host::EndCommand(result == 1);
    return result;
  }
  void PutMetafile(const Metafile& metafile) {
    host::SetClipboardData(host::clipboard_format::kMetafilePicture, metafile.Bytes());
  }
  host::FuncStatus status;
};

TEST_F(ClipboardPasteTest, RedPolygonIsPlacedByTheClick) {
  PutMetafile(
      Metafile().Window(0, 0, 2000, -1000).Brush(255, 0, 0).Polygon({0, 0, 2000, 0, 2000, -1000}));
  ASSERT_EQ(Paste(host::Point2D{3, 3}), 1);
  EXPECT_EQ(status.status, host::StatusWord::kDone);
  const std::vector<host::Handle> red = ObjectsOf(host::GetColorLayerByName("Red"));
  ASSERT_EQ(red.size(), 1u);
  // The top left of the pasted box lands on the click and 1000 metafile units make one drawing
  // unit. So (2000, -1000) becomes (3 + 2, 3 - 1) = (5, 2), and the first point is repeated to
  // close the path.
  EXPECT_EQ(NodePoints(red[0]), (std::vector<host::Point2D>{{3, 3}, {5, 3}, {5, 2}, {3, 3}}));
  EXPECT_NEAR(std::fabs(PathArea(red[0])), 1.0, 1e-9);
  // A paste that succeeds without a new colour ends at 8 colours; one that fails or is cancelled
  // stays at 1.
  EXPECT_EQ(host::GetColorCount(), 8u);
}

TEST_F(ClipboardPasteTest, EmptyClipboardPastesNothing) {
  EXPECT_EQ(Paste(), 0);
  EXPECT_EQ(status.status, host::StatusWord::kNothingDone);
}

TEST_F(ClipboardPasteTest, ScriptIsReadAsAMergeAndWinsOverAMetafile) {
  PutMetafile(
      Metafile().Window(0, 0, 2000, -1000).Brush(255, 0, 0).Polygon({0, 0, 2000, 0, 2000, -1000}));
  const std::string script = ScriptFile("script-begin 0 0 2 2|circle|1 1 1|script-end");
  // The script is found by its format's registered name. It is put beside the metafile, so both
  // are on offer when the paste chooses.
  host::SetClipboardData(host::RegisterClipboardFormat("Sarvolan Script"),
                         std::vector<std::uint8_t>(script.begin(), script.end()));
  EXPECT_EQ(whatFormatIsInClipBoard(0), 1);
  ASSERT_EQ(Paste(host::Point2D{0, 2}), 1);
  EXPECT_EQ(status.status, host::StatusWord::kDone);
  const std::vector<host::Handle> objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  // The ellipse is the script's circle, which shows that the metafile's polygon was not the one
  // pasted.
  EXPECT_EQ(host::GetEntityRecord(objects[0]).kind, host::EntityKind::kEllipse);
}

// In the last case the record announces two polygons of three points each, which need 12
// coordinate words, but carries only one. The pens (1, 2, 3) are the same colour twice, so the
// count rises from 8 to 9 and not to 10.
TEST_F(ClipboardPasteTest, MetafileRecordsAsTheyArePlayed) {
  const std::vector<int> triangle = {0, 0, 1000, 0, 1000, 1000};
  const struct {
    const char* what;
    Metafile metafile;
    int result;
    std::size_t colours;
  } cases[] = {
      {"a brush before the extent stops the paste",
       Metafile().Brush(255, 0, 0).Window(0, 0, 2000, 2000).Polygon(triangle), 0, 1},
      {"an extent before the origin begins at the next extent",
       Metafile()
           .Record(0x020C, {2000, 2000})
           .Record(0x020B, {0, 0})
           .Record(0x020C, {2000, 2000})
           .Polygon(triangle),
       1, 8},
      {"one new colour for two pens of it",
       Metafile().Window(0, 0, 2000, 2000).Pen(1, 2, 3).Pen(1, 2, 3).Polygon(triangle), 1, 9},
      {"a polygon set cut short", Metafile().Window(0, 0, 2000, 2000).Record(0x0538, {2, 3, 3, 0}),
       0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PutMetafile(c.metafile);
    EXPECT_EQ(Paste(), c.result);
    EXPECT_EQ(host::GetColorCount(), c.colours);
    EXPECT_EQ(AllObjects().size(), c.result == 1 ? 1u : 0u);
  }
}

TEST_F(ClipboardPasteTest, HundredAndFirstColourIsBlack) {
  Metafile metafile;
  metafile.Window(0, 0, 2000, 2000);
  // The 93 pens differ in red and, with the 8 colours of a plain paste, would make 101. The count
  // stops at 100, so the brush's own colour, which none of the pens has, finds no place and its
  // polygon goes to Black.
  for (int i = 0; i < 93; ++i) metafile.Pen(i + 1, 7, 7);
  metafile.Brush(1, 2, 3).Polygon({0, 0, 1000, 0, 1000, 1000});
  PutMetafile(metafile);
  ASSERT_EQ(Paste(), 1);
  EXPECT_EQ(host::GetColorCount(), 100u);
  EXPECT_EQ(ObjectsOf(host::GetColorLayerByName("Black")).size(), 1u);
}

TEST_F(ClipboardPasteTest, CancelledPlacementLeavesTheDocument) {
  PutMetafile(Metafile().Window(0, 0, 2000, 2000).Polygon({0, 0, 1000, 0, 1000, 1000}));
  EXPECT_EQ(Paste(std::nullopt), 0);
  EXPECT_EQ(status.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(AllObjects().empty());
  // The colours that a finished paste brings must not stay behind either when the placement is
  // cancelled.
  EXPECT_EQ(host::GetColorCount(), 1u);
}

TEST_F(ClipboardPasteTest, TextOfEvenLengthKeepsItsPosition) {
  // "AB" fills its two bytes exactly; the position words after it stay as they are.
  PutMetafile(Metafile()
                  .Window(0, 0, 4000, 4000)
                  .Record(0x02FB, {-500, 0, 0, 0, 400, 0, 0, 0, 0x6544, 0x616a, 0x7556, 0})
                  .Record(0x0521, {2, 'A' | 'B' << 8, 1000, 2000}));
  ASSERT_EQ(Paste(host::Point2D{0, 4}), 1);
  const std::vector<host::Handle> objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  // The position words are y = 1000, then x = 2000. The click at (0, 4) is the top left of a box 4
  // high, so its lower left is (0, 0) and the text stands at (2, 1).
  ExpectNear(TextAnchor(objects[0]), {2.0, 1.0});
}

}  // namespace

}  // namespace tormid::test
