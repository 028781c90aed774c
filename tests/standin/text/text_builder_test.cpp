// The text builder through which readers gather a text before it is made.

#include <gtest/gtest.h>

#include "host/text.h"

namespace host {
namespace {

TEST(TextBuilder, CharactersAreStoredAtTheirIndexAndTheTextGrows) {
  TextBuild build;
  ASSERT_TRUE(BeginTextBuild(build));
  EXPECT_TRUE(build.open);
  TextCharRecord character;
  character.code = 'b';
  character.kerning = 0.25;
  AppendTextChar(build, 1, character);
  ASSERT_EQ(build.characters.size(), 2u);
  // A place skipped over reads as the end of the text until it is written.
  EXPECT_EQ(build.characters[0].code, kEndOfText);
  character.code = 'a';
  AppendTextChar(build, 0, character);
  character.code = kEndOfText;
  AppendTextChar(build, 2, character);
  ASSERT_EQ(build.characters.size(), 3u);
  EXPECT_EQ(build.characters[0].code, 'a');
  EXPECT_EQ(build.characters[1].code, 'b');
  EXPECT_EQ(build.characters[1].kerning, 0.25);
  // Writing again at an index replaces, it does not insert.
  character.code = 'c';
  AppendTextChar(build, 1, character);
  EXPECT_EQ(build.characters.size(), 3u);
  EXPECT_EQ(build.characters[1].code, 'c');
  EndTextBuild(build);
  EXPECT_FALSE(build.open);
  EXPECT_TRUE(build.characters.empty());
}

TEST(TextBuilder, InitCharAttributesRestoresTheLayoutsDefaults) {
  TextBuild build;
  ASSERT_TRUE(BeginTextBuild(build));
  build.layout.height = 3.0;
  build.layout.alignment = TextAlignment::kRight;
  build.layout.width_ratio = 0.5;
  build.attributes.font = 4;
  build.attributes.size = 2.0;
  AppendTextChar(build, 0, build.attributes);
  InitCharAttributes(build);
  EXPECT_EQ(build.layout.height, 1.0);
  EXPECT_EQ(build.layout.width_ratio, 1.0);
  EXPECT_EQ(build.layout.alignment, TextAlignment::kLeft);
  EXPECT_EQ(build.attributes.font, 0);
  EXPECT_EQ(build.attributes.size, 0.0);  // takes the layout's height
  EXPECT_TRUE(build.characters.empty());
  EXPECT_TRUE(build.open);
}

}  // namespace
}  // namespace host
