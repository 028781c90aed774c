// The load-colour dialog: choosing vendors and types, adding library colours and removing
// colours, on a copy that only its OK hands back.

#include <gtest/gtest.h>

#include "host/layers.h"
#include "tests/tormid/output/colours/colour_test.h"
#include "tormid/resources/colour_dialogs.h"

namespace tormid::test {
namespace {

namespace id = resources::colour_control;

// Combo rows follow this order: Acme is vendor row 0 with Gloss and Matte as type rows 0 and 1,
// and Beta@Sign is vendor row 1 with Satin alone. Fields are split by tabs, and the components are
// 16-bit, so 65535 arrives in the palette as 255.
const char* const kLibrary =
    "%V% Acme\n"
    "%T% Gloss\n"
    "Red\t123\t65535 0 0\tx\ty\tnote\n"
    "%T% Matte\n"
    "Blue\t200\t0 0 65535\tx\ty\n"
    "%V% Beta@Sign\n"  // the combo rows' separator in a name
    "%T% Satin\n"
    "Green\t300\t0 65535 0\tx\ty\n";

class LoadColorTest : public ColourTest {
 protected:
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Palette()) names.push_back(entry.name);
    return names;
  }
};

TEST_F(LoadColorTest, EachVendorAndTypeOffersItsOwnColours) {
  UseLibrary(kLibrary);
  Press(id::kLoad);
  // The vendor combo is left at its first row, Acme, so type row 1 means Matte.
  Select(id::kTypeCombo, {1});
  Press(id::kAdd);  // Blue, of Acme's Matte
  // No type is selected after this. Satin is Beta@Sign's only type, so a type row still at 1 from
  // Acme would leave Green out of reach.
  Select(id::kVendorCombo, {1});
  Press(id::kAdd);  // Green: the types and colours follow the vendor
  Ok();
  ASSERT_EQ(RunColourSpecs(), 1);
  const std::vector<Entry> palette = Palette();
  ASSERT_EQ(palette.size(), 3u);
  // The information joins vendor, type, number and note with tabs. Blue's line has no note, so the
  // text ends in a tab.
  EXPECT_EQ(palette[1],
            (Entry{"Blue", {0, 0, 255}, "Acme\tMatte\t200\t", host::ColorState::kNormal}));
  EXPECT_EQ(palette[2],
            (Entry{"Green", {0, 255, 0}, "Beta@Sign\tSatin\t300\t", host::ColorState::kNormal}))
      << "one combo row for each vendor, whatever its name holds";
}

TEST_F(LoadColorTest, AVendorWithoutTypesOffersNothing) {
  for (const std::string library :
       {"%V% Acme\n%T% Gloss\nRed\t1\t0 0 0\t\t\n%V% Empty\n",
        "%V% Acme\n%T% Gloss\nRed\t1\t0 0 0\t\t\n%V% Empty\n%V% Next\n",
        "%V% Acme\n%T% Gloss\nRed\t1\t0 0 0\t\t\n%V% Empty\nBlue\t1\t0 0 0\t\t\n"}) {
    UseLibrary(library);
    Press(id::kLoad);
    Select(id::kVendorCombo, {1});
    Press(id::kAdd);
    Ok();
    ASSERT_EQ(RunColourSpecs(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Black"})) << library;
  }
}

TEST_F(LoadColorTest, RemoveDropsAddedColoursAndMarksPaletteOnesAndCancelUndoesBoth) {
  host::CreateColorLayer("White", {255, 255, 255});
  // The cancelled round has to come first: it must leave White in the palette for the second round
  // to delete. The accepted round then changes the palette for good.
  for (bool cancel_load : {true, false}) {
    UseLibrary(kLibrary);
    Press(id::kLoad);
    Press(id::kAdd);
    // Rows: Red (added), White, Black.
    Select(id::kColourList, {0, 1});
    Press(id::kRemove);
    Press(id::kAdd);
    if (cancel_load) {
      Cancel();
    } else {
      Ok();
    }
    ASSERT_EQ(RunColourSpecs(), 1);
    if (cancel_load) {
      EXPECT_EQ(Names(), (std::vector<std::string>{"Black", "White"}));
    } else {
      EXPECT_EQ(Names(), (std::vector<std::string>{"Black", "Red"}))
          << "White deleted; the first Red went at once, so the second is plain Red";
    }
  }
}

TEST_F(LoadColorTest, ALockedColourCannotBeRemoved) {
  DrawRectangle({0, 0}, {1, 1});
  UseLibrary(kLibrary);
  Press(id::kLoad);
  // Nothing was added from the library, so row 0 is Black itself.
  Select(id::kColourList, {0});
  Press(id::kRemove);
  Ok();
  ASSERT_EQ(RunColourSpecs(), 1) << "Black is not deleted, so OK is accepted";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Black"}));
}

// The name already has the full 47 characters and is taken by the palette, so a number has to
// replace its last character instead of being appended: 46 N and "0", then 46 N and "1" for the
// second Add. The 40-digit field is cut to 31 characters on its way into the information.
TEST_F(LoadColorTest, NumberedNamesAndLongFieldsKeepToTheirLengths) {
  const std::string name(47, 'N');
  const std::string part(40, '7');
  host::CreateColorLayer(name, {0, 0, 0});
  UseLibrary("%V% Acme\n%T% Gloss\n" + name + "\t" + part + "\t0 0 0\t\t\n");
  Press(id::kLoad);
  Press(id::kAdd);
  Press(id::kAdd);
  Ok();
  ASSERT_EQ(RunColourSpecs(), 1);
  const std::vector<Entry> palette = Palette();
  ASSERT_EQ(palette.size(), 4u);
  EXPECT_EQ(palette[2].name, std::string(46, 'N') + "0");
  EXPECT_EQ(palette[3].name, std::string(46, 'N') + "1");
  EXPECT_EQ(palette[2].information, "Acme\tGloss\t" + std::string(31, '7') + "\t");
}

}  // namespace
}  // namespace tormid::test
