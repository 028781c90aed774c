// The colour specs dialog as the user drives it: rename, recolour, add, delete and load colours,
// and what OK and Cancel do to the palette.

#include <gtest/gtest.h>

#include "host/layers.h"
#include "standin/dialogs/dialog_answers.h"
#include "standin/session.h"
#include "tests/tormid/output/colours/colour_test.h"
#include "tormid/resources/colour_dialogs.h"

namespace tormid::test {
namespace {

namespace id = resources::colour_control;
using host::ColorState;
using host::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

class ColourSpecsTest : public ColourTest {
 protected:
  static host::Handle Add(const std::string& name, Rgb colour = kBlack,
                          const std::string& information = {}) {
    return host::CreateColorLayer(name, colour, information);
  }
  static bool Logged(host::MessageTable table, int number, int line = 0) {
    for (const standin::LoggedMessage& message : standin::TakeMessages()) {
      if (message.table == table && message.number == number && message.line == line) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(ColourSpecsTest, LoadingTheSameLibraryColourThriceGivesNumberedNames) {
  UseLibrary("%V% Acme\n%T% Gloss\nRed\t123\t65535 0 0\tx\ty\tnote\n");
  Press(id::kLoad);
  Press(id::kAdd);
  Press(id::kAdd);
  Press(id::kAdd);
  Ok();
  Ok();
  ASSERT_EQ(RunColourSpecs(), 1);
  const std::string information = "Acme\tGloss\t123\tnote";
  const std::vector<Entry> expected = {{"Black", kBlack, "", ColorState::kCurrent},
                                       {"Red", kRed, information, ColorState::kNormal},
                                       {"Red0", kRed, information, ColorState::kNormal},
                                       {"Red1", kRed, information, ColorState::kNormal}};
  EXPECT_EQ(Palette(), expected);
}

TEST_F(ColourSpecsTest, ALibraryThatStartsWithATypeShowsItsLineErrorAndNoDialog) {
  UseLibrary("%T% Gloss\nRed\t123\t65535 0 0\tx\ty\n");
  Press(id::kLoad);
  const std::vector<Entry> before = Palette();
  ASSERT_EQ(RunColourSpecs(), 1);
  EXPECT_TRUE(Logged(host::MessageTable::kLineError, 5, 1));
  EXPECT_EQ(Palette(), before);
}

TEST_F(ColourSpecsTest, DeletingEveryPaletteColourIsRefusedWithMessage67) {
  Add("Red", kRed);
  Select(id::kColourList, {0, 1});
  Press(id::kDelete);
  const std::vector<Entry> before = Palette();
  EXPECT_EQ(RunColourSpecs(), 0) << "OK refused, then cancelled";
  EXPECT_TRUE(Logged(host::MessageTable::kMessage, 67));
  EXPECT_EQ(Palette(), before);
}

TEST_F(ColourSpecsTest, EditsRenameAndRecolourAndSendTheWholeInformationText) {
  Add("Red", kRed, "Acme\tGloss\t7\tnote");
  Add("Blue", {0, 0, 255});
  // Rows show the newest colour first: Blue, Red, Black.
  Select(id::kColourList, {1});
  Type(id::kNameEdit, "Blue");  // another colour's name
  Type(id::kNameEdit + 4, "8");
  Select(id::kColourList, {0});
  Type(id::kNameEdit, "Navy");
  Press(id::kChange);
  PickColour({10, 20, 30});
  Type(id::kNameEdit + 1, std::string(300, 'n'));
  ASSERT_EQ(RunColourSpecs(), 1);
  EXPECT_TRUE(Logged(host::MessageTable::kNotice, 18));
  const std::vector<Entry> palette = Palette();
  ASSERT_EQ(palette.size(), 3u);
  EXPECT_EQ(palette[1], (Entry{"Red", kRed, "Acme\tGloss\t8\tnote", ColorState::kNormal}));
  EXPECT_EQ(palette[2],
            (Entry{"Navy", {10, 20, 30}, "\t\t\t" + std::string(127, 'n'), ColorState::kNormal}))
      << "notes keep at most 127 characters";
}

TEST_F(ColourSpecsTest, ALongPaletteNameIsCutToItsFieldWhenTheColourChanges) {
  Add(std::string(60, 'L'), kRed);
  Select(id::kColourList, {0});
  Type(id::kNameEdit + 2, "Acme");
  ASSERT_EQ(RunColourSpecs(), 1);
  EXPECT_EQ(Palette()[1], (Entry{std::string(47, 'L'), kRed, "Acme\t\t\t", ColorState::kNormal}));
}

TEST_F(ColourSpecsTest, NewTakesTheFirstFreeNumberAndADeletedNameStillBlocksIt) {
  Add("Color 0");
  Add("Color 1");
  Add("Color 2");
  // Rows: Color 2, Color 1, Color 0, Black.
  Select(id::kColourList, {1});
  Press(id::kDelete);
  Press(id::kNew);
  ASSERT_EQ(RunColourSpecs(), 1);
  std::vector<std::string> names;
  for (const Entry& entry : Palette()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Black", "Color 0", "Color 2", "Color 3"}));
}

TEST_F(ColourSpecsTest, DeleteRemovesNewColoursAtOnceAndNeverALockedOne) {
  DrawRectangle({0, 0}, {1, 1});  // Black's layer holds an object: Black is locked
  Add("Red", kRed);
  Add("Green", {0, 255, 0});
  Press(id::kNew);
  Press(id::kDelete);  // the new colour, selected alone
  // Rows: Green, Red, Black.
  Select(id::kColourList, {1, 2});
  Press(id::kDelete);
  ASSERT_EQ(RunColourSpecs(), 1);
  std::vector<std::string> names;
  for (const Entry& entry : Palette()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Black", "Green"}));
}

TEST_F(ColourSpecsTest, TheCurrentColourFollowsItsEntryPastDeletions) {
  struct Case {
    std::vector<int> delete_rows;  // rows of Blue, Green, Red, Black from the top
    std::string current_after;
  };
  const Case cases[] = {
      {{2}, "Green"},   // Red, below Green, goes: Green stays current
      {{1}, "Blue"},    // Green itself goes: the entry that takes its place
      {{0, 1}, "Red"},  // Green and all after it go: the last entry
      {{2, 3}, "Green"},
  };
  for (const Case& c : cases) {
    host::ResetHost();
    Add("Red", kRed);
    const host::Handle green = Add("Green", {0, 255, 0});
    Add("Blue", {0, 0, 255});
    host::SetColorState(green, ColorState::kCurrent);
    Select(id::kColourList, c.delete_rows);
    Press(id::kDelete);
    ASSERT_EQ(RunColourSpecs(2), 1);
    std::string current;
    for (const Entry& entry : Palette()) {
      if (entry.state == ColorState::kCurrent) current = entry.name;
    }
    EXPECT_EQ(current, c.current_after) << "deleting rows " << c.delete_rows.front();
  }
}

TEST_F(ColourSpecsTest, CancelChangesNothing) {
  Add("Red", kRed, "Acme\tGloss\t7\tnote");
  Select(id::kColourList, {0});
  Type(id::kNameEdit, "Scarlet");
  Press(id::kNew);
  Select(id::kColourList, {2});
  Press(id::kDelete);
  Cancel();
  const std::vector<Entry> before = Palette();
  EXPECT_EQ(RunColourSpecs(), 0);
  EXPECT_EQ(Palette(), before);
  // The only step is the test's own set-up.
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(Palette().size(), 1u);
  EXPECT_FALSE(host::Undo());
}

TEST_F(ColourSpecsTest, AColourRemovedAtOnceIsNoLongerShownAsCurrent) {
  Press(id::kNew);
  Press(id::kNew);
  // Rows: Color 1, Color 0, Black. Color 0 alone is current; it goes, Color 1 moves down.
  Select(id::kColourList, {1});
  Press(id::kDelete);
  Cancel();
  standin::TakePaintedItems();
  EXPECT_EQ(RunColourSpecs(), 0);
  const host::DialogRect swatch{283, 18, 369, 48};
  std::optional<Rgb> last_swatch;
  for (const standin::PaintedItem& item : standin::TakePaintedItems()) {
    if (item.kind == standin::PaintedItem::Kind::kFill && item.rect.left == swatch.left &&
        item.rect.top == swatch.top && item.rect.right == swatch.right) {
      last_swatch = item.colour;
    }
  }
  ASSERT_TRUE(last_swatch);
  EXPECT_EQ(*last_swatch, (Rgb{255, 255, 255})) << "no colour is current";
}

TEST_F(ColourSpecsTest, ACallersIndexThatNamesNoColourShowsNoneAndMakesNoneCurrent) {
  Add("Red", kRed);
  Press(id::kChange);
  PickColour({1, 2, 3});
  const std::vector<Entry> before = Palette();
  ASSERT_EQ(RunColourSpecs(7), 1);
  EXPECT_EQ(Palette(), before);
}

TEST_F(ColourSpecsTest, TheRowMarksShowDeletedLockedAndFreeColours) {
  DrawRectangle({0, 0}, {1, 1});
  Add("Red", kRed);
  Add("Green", {0, 255, 0});
  Select(id::kColourList, {1});
  Press(id::kDelete);
  Cancel();
  standin::TakePaintedItems();
  RunColourSpecs();
  // The last repaint, after Delete: one mark a row, from the top row down.
  std::vector<std::string> marks;
  for (const standin::PaintedItem& item : standin::TakePaintedItems()) {
    if (item.kind == standin::PaintedItem::Kind::kBitmap) marks.push_back(item.bitmap);
  }
  ASSERT_GE(marks.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(marks.end() - 3, marks.end()),
            (std::vector<std::string>{"Unlock", "Delete", "Lock"}));
}

}  // namespace
}  // namespace tormid::test
