// The colour-information text and the node list that both colour dialogs edit.

#include "tormid/output/colours/color_info.h"

#include <gtest/gtest.h>

namespace tormid::colours {
namespace {

TEST(DecodeVinylInfo, SplitsAtTabsAndCutsEachFieldToItsLength) {
  struct Case {
    std::string text;
    VinylInfo expected;
  };
  const std::string long_text(300, 'x');
  const Case cases[] = {
      {"ab", {}},
      {"\t\t", {}},
      {"Acme\tGloss\t123\tnote", {"Acme", "Gloss", "123", "note"}},
      {" Acme \t Gloss\t 12 \t two  words\twith tab",
       {" Acme ", " Gloss", " 12 ", " two  words\twith tab"}},
      {"Acme\tGloss", {"Acme", "Gloss", "", ""}},
      {"Acme", {"Acme", "", "", ""}},
      {long_text + "\t" + long_text + "\t" + long_text + "\t" + long_text,
       {std::string(47, 'x'), std::string(47, 'x'), std::string(31, 'x'), std::string(127, 'x')}},
  };
  for (const Case& c : cases) {
    const VinylInfo info = DecodeVinylInfo(c.text);
    EXPECT_EQ(info.vendor, c.expected.vendor) << c.text;
    EXPECT_EQ(info.type, c.expected.type) << c.text;
    EXPECT_EQ(info.part_number, c.expected.part_number) << c.text;
    EXPECT_EQ(info.notes, c.expected.notes) << c.text;
  }

  // The export writes into fixed fields and never past them.
  char vendor[48], type[48], part[32], notes[128];
  const std::string text = long_text + "\tT\t\t" + long_text;
  ::DecodeVinylInfo(text.c_str(), vendor, type, part, notes);
  EXPECT_EQ(std::string(vendor), std::string(47, 'x'));
  EXPECT_EQ(std::string(type), "T");
  EXPECT_EQ(std::string(part), "");
  EXPECT_EQ(std::string(notes), std::string(127, 'x'));
}

TEST(ColorInfoNode, InformationTextJoinsAllFourFieldsAndDecodesBack) {
  ColorInfoNode node;
  node.vendor = "Acme";
  node.part_number = "123";
  EXPECT_EQ(InformationText(node), "Acme\t\t123\t") << "empty fields keep their tabs";
  const VinylInfo info = DecodeVinylInfo(InformationText(node));
  EXPECT_EQ(info.vendor, "Acme");
  EXPECT_EQ(info.type, "");
  EXPECT_EQ(info.part_number, "123");
}

TEST(GrowColorNodeRecord, GrowsByTwentyOnlyWhenNoNodeIsFree) {
  ColorNodes nodes;
  std::int16_t capacity = 0;
  GrowColorNodeRecord(&nodes, 0, &capacity);
  EXPECT_EQ(capacity, 20);
  EXPECT_EQ(nodes.size(), 20u);
  GrowColorNodeRecord(&nodes, 19, &capacity);
  EXPECT_EQ(capacity, 20);
  GrowColorNodeRecord(&nodes, 20, &capacity);
  EXPECT_EQ(capacity, 40);
  EXPECT_EQ(nodes.size(), 40u);

  // Counts are 16-bit: a list at the end of their range stays full.
  std::int16_t full = 32760;
  ColorNodes none;
  GrowColorNodeRecord(&none, full, &full);
  EXPECT_EQ(full, 32760);
}

}  // namespace
}  // namespace tormid::colours
