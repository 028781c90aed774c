// The text script: the worked case, the header's checks, the body's grammar and what a script
// that fails or stops early leaves.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/state.h"
#include "tests/tormid/exchange/import_test.h"
#include "tests/tormid/exchange/native/script_fixture.h"
#include "tormid/exchange/native/script/script_bytes.h"
#include "tormid/exports.h"

namespace tormid::test {

namespace {

// Read takes a function of the stream alone, so these two fix the second argument: 1 merges the
// script into the document, 0 opens it.
int ReadMerged(std::FILE* stream) { return ReadSarvolan(stream, 1); }
int ReadOpened(std::FILE* stream) { return ReadSarvolan(stream, 0); }

class ScriptReaderTest : public ImportTest {
 protected:
  int Script(const std::string& body, host::Point2D click = {0, 0}, bool merge = true) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kClick;
    input.point = click;
    // The click is queued before the read, which asks for the placement partway through.
    host::QueueInput(input);
    return Read(merge ? ReadMerged : ReadOpened, ScriptFile(body));
  }
};

TEST(ScriptBytesTest, MappingIsOneToOneAndKeepsZero) {
  std::array<bool, 256> seen{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto plain = static_cast<std::uint8_t>(b);
    const std::uint8_t scrambled = script::ScrambleScriptByte(plain);
    EXPECT_EQ(script::UnscrambleScriptByte(scrambled), plain);
    // 256 inputs that mark 256 different entries leave no two bytes sharing a scrambled value,
    // which is what makes the way back possible.
    seen[scrambled] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
  EXPECT_EQ(script::ScrambleScriptByte(0), 0);
}

TEST_F(ScriptReaderTest, MergedCircleIsPlacedByTheClickAndUndoneInOneStep) {
  ASSERT_EQ(
      Script("script-begin 0 0 2 1|def-color \"Red\" 255 0 0|circle|1 0.5 0.5|script-end", {5, 5}),
      1);
  const host::Handle red = host::GetColorLayerByName("Red");
  ASSERT_NE(red, host::kNoHandle);
  const std::vector<host::Handle> objects = ObjectsOf(red);
  ASSERT_EQ(objects.size(), 1u);
  const host::EntityRecord& circle = host::GetEntityRecord(objects[0]);
  EXPECT_EQ(circle.kind, host::EntityKind::kEllipse);
  // The click at (5, 5) is the top left of the script's box, which is 2 wide and 1 high, so its
  // lower left lies at (5, 4). The centre (1, 0.5) then becomes (6, 4.5).
  ExpectNear(circle.first(), {6.0, 4.5});
  ExpectNear(circle.second(), {0.5, 0.5});
  // A single step has to take back the whole merge.
  host::Undo();
  EXPECT_TRUE(AllObjects().empty());
}

TEST_F(ScriptReaderTest, GrammarOfKeywordsAndDataLines) {
  // The click at (0, 10) on a box 10 high puts its lower left at (0, 0), so coordinates come out
  // as written. The upper-case LINE shows that the case of a keyword does not matter.
  ASSERT_EQ(Script("script-begin 0 0 10 10|; a comment|3 3 3|LINE|0 0 1 1|"
                   "polygon|0 0 5 5 6 6|compound-begin 1|moveto|2 2|lineto|4 2|4 4|"
                   "compound-end|script-end",
                   {0, 10}),
            1);
  const std::vector<host::Handle> objects = AllObjects();
  // The data line before any shape and the polygon's lines make nothing.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<host::Point2D>{{0, 0}, {1, 1}}));
  // One lineto takes both data lines after it, each adding a node; the keyword need not be
  // repeated.
  EXPECT_EQ(NodePoints(objects[1]), (std::vector<host::Point2D>{{2, 2}, {4, 2}, {4, 4}}));
}

// The low 16 bits of each number are kept and read as signed. So 32768 becomes -32768, 65537 and
// 4294967297 (2^32 + 1) both become 1, and -65537 becomes -1. Numbers too large for an integer
// type, such as 1e300, follow the same rule and must not be converted directly.
TEST_F(ScriptReaderTest, RectangleWordsAreTheSignedWordsTheyAreStoredIn) {
  const struct {
    const char* words;
    int rounded;
    int corner_style;
  } cases[] = {
      {"1 2", 1, 2},
      {"-1 32767", -1, 32767},
      {"32768 65537", -32768, 1},
      {"4294967297 -65537", 1, -1},
      {"1099511627781 1e300", 5, 0},  // 2^40 + 5, and a multiple of 65536
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    SetUp();
    const std::string body =
        std::string("script-begin 0 0 10 10|rectangle|1 1 3 2 ") + c.words + " 0 0 0 0|script-end";
    ASSERT_EQ(Script(body.c_str(), {0, 10}), 1);
    const std::vector<host::Handle> objects = AllObjects();
    ASSERT_EQ(objects.size(), 1u);
    const auto* detail = host::GetEntityRecord(objects[0]).As<host::RectangleDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->rounded, c.rounded);
    EXPECT_EQ(detail->corner_style, c.corner_style);
  }
}

TEST_F(ScriptReaderTest, StripStoresDisabledPanelsNegated) {
  // Each line after the strip is a size and a flag, where 0 disables the panel: "2.5 0" is stored
  // as -2.5 and "1 1" as 1. The size 0 in "0 1" becomes the smallest step, 1e-8. The click at (3,
  // 13) shifts the box by (3, 3), so a panel that followed it would be at (8, 8).
  ASSERT_EQ(Script("script-begin 0 0 10 10|color \"Black\"|compound-begin 5|"
                   "panel 5 5 2 3 0 0 0 0 1 0 0 1 1 0.5 0 0 0 0 0|"
                   "strip 2 0 0 3|2.5 0|1 1|0 1|compound-end|script-end",
                   {3, 13}),
            1);
  std::vector<host::Handle> members;
  for (host::Handle layout : host::Members(host::FindColorLayerByName("Black"))) {
    for (host::Handle member : host::Members(layout)) members.push_back(member);
  }
  ASSERT_EQ(members.size(), 2u);
  // The panel is not moved by the placement.
  ExpectNear(host::GetEntityRecord(members[0]).first(), {5, 5});
  const auto* strip = host::GetEntityRecord(members[1]).As<host::StripDetail>();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->panel_steps, (std::vector<float>{-2.5f, 1.0f, 1e-8f}));
}

// A script that fails keeps the objects made before the fault, so several cases expect result 0
// with one object. An unknown keyword ends the reading as a success, even without script-end,
// while running out of lines without script-end is a failure.
TEST_F(ScriptReaderTest, ScriptsThatFailOrEndEarly) {
  const struct {
    const char* what;
    const char* body;
    int result;
    std::size_t objects;
  } cases[] = {
      {"no script-end", "script-begin 0 0 1 1|circle|0 0 1", 0, 1},
      {"a keyword before script-begin", "circle|script-begin 0 0 1 1|script-end", 0, 0},
      {"a short data line", "script-begin 0 0 1 1|circle|0 0 1|0 0|script-end", 0, 1},
      {"compound-end at depth 0", "script-begin 0 0 1 1|compound-end|script-end", 0, 0},
      {"a compound kind it does not read", "script-begin 0 0 1 1|compound-begin 6|script-end", 0,
       0},
      {"script-end inside a compound", "script-begin 0 0 1 1|compound-begin 3|script-end", 0, 1},
      {"a colour inside a compound",
       "script-begin 0 0 1 1|compound-begin 3|color \"Red\"|compound-end|script-end", 0, 1},
      {"a string outside a text", "script-begin 0 0 1 1|string \"A\"|script-end", 0, 0},
      {"a strip of more panels than a strip holds",
       "script-begin 0 0 1 1|compound-begin 5|strip 1 0 0 121|compound-end|script-end", 0, 1},
      {"an unknown keyword with a path open",
       "script-begin 0 0 1 1|compound-begin 1|moveto|0 0|lineto|1 0|whatever|lineto|2 0", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A click at (0, 1) on a box 1 high leaves the coordinates where the script has them.
    EXPECT_EQ(Script(c.body, {0, 1}), c.result);
    const std::vector<host::Handle> objects = AllObjects();
    EXPECT_EQ(objects.size(), c.objects);
    EXPECT_TRUE(AllCoordinatesFinite());
  }
  // The path that the unknown keyword left open was finished with the nodes before it.
  EXPECT_EQ(NodePoints(AllObjects().at(0)), (std::vector<host::Point2D>{{0, 0}, {1, 0}}));
}

// The shortened lines "CREATION" and "BEGIN-D" are accepted, and so is a bare line feed where the
// usual header has a carriage return too. FORMAT needs its quotes and MEDIA both of its numbers.
// In the case with only the trailer, the text is left unscrambled, which makes no difference
// because those 14 bytes are not read.
TEST_F(ScriptReaderTest, HeaderLinesAreCheckedAtTheirStart) {
  const std::string body = "script-begin 0 0 1 1|circle|0 0 1|script-end";
  const struct {
    const char* what;
    std::string file;
    int result;
  } cases[] = {
      {"seven characters of the date line",
       ScriptFile(body, "VERSION 1\nFORMAT \"x\"\nMEDIA 1 2\nCREATOR \"y\"\nCREATION\nBEGIN-D\n"),
       1},
      {"a format without quotes",
       ScriptFile(body, "VERSION 1\nFORMAT x\nMEDIA 1 2\nCREATOR \"y\"\nCREATION\nBEGIN-D\n"), 0},
      {"media without a height",
       ScriptFile(body, "VERSION 1\nFORMAT \"x\"\nMEDIA 1\nCREATOR \"y\"\nCREATION\nBEGIN-D\n"), 0},
      {"a body of only the trailer", std::string(kScriptHeader) + "END-DOCUMENT\r\n", 0},
      {"no header at all", std::string("script-begin 0 0 1 1\n"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    host::UserInput click;
    click.point = {0, 1};
    host::QueueInput(click);
    EXPECT_EQ(Read(ReadOpened, c.file), c.result);
    EXPECT_EQ(AllObjects().size(), c.result == 1 ? 1u : 0u);
  }
}

TEST_F(ScriptReaderTest, NoTemporaryFileOutlivesTheRead) {
  // The process number keeps test runs at the same time out of each other's folder. The system's
  // temporary folder is asked for here, before TMPDIR is changed.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("sarvello-script-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const char* saved = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the text that getenv returned. Afterwards
  // the pointer only tells whether the variable was set.
  const std::string saved_value = saved ? saved : "";
  setenv("TMPDIR", folder.c_str(), 1);
  EXPECT_EQ(Script("script-begin 0 0 1 1|circle|0 0 1|script-end"), 1);
  // The failing read is tried as well, since it leaves by another path. These checks do not stop
  // the test, so TMPDIR is put back even when one of them fails.
  EXPECT_EQ(Script("script-begin 0 0 1 1|circle|0 0"), 0);
  if (saved) {
    setenv("TMPDIR", saved_value.c_str(), 1);
  } else {
    // A variable that was not set is removed again and not left behind as an empty one.
    unsetenv("TMPDIR");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace tormid::test
