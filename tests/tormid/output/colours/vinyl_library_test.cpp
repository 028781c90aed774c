// Reading vinyl colour libraries: the line kinds, the colour fields and the line errors.

#include "tormid/output/colours/vinyl_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tormid::colours {
namespace {

using host::LineError;

// Goes through a real FILE because the reader takes one. The rewind is needed twice over: it
// returns to the start, and C requires a repositioning call between writing and reading the same
// stream. The temporary file is binary, so a carriage return reaches the reader unchanged.
VinylReadResult Read(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  VinylReadResult result = ReadVinylLibrary(file);
  std::fclose(file);
  return result;
}

std::vector<std::string> Names(const std::vector<VinylVendorRecord>& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record.name);
  return names;
}

TEST(VinylLibrary, ReadsVendorsTypesAndColoursWithTheirFields) {
  const VinylReadResult read = Read(
      "%V% Acme\r\n"
      "%T%\tGloss\r\n"
      "Red\t123\t65535 0 0\tx\ty\r\n"
      "Blue\t124\t0 32768 65280\tx\ty\tdeep  sea\r\n"
      "no tab here, ignored\r\n"
      "%V%Sign\tCo\t0 0 0\t\t\n"  // no blank after the tag: a colour line
      "%V% Beta\n"
      "%T% Matte\n"
      "White\t1\t255 511 -1\t\t\n");
  ASSERT_FALSE(read.error);
  const VinylLibrary& library = read.library;
  ASSERT_EQ(Names(library.vendors), (std::vector<std::string>{"Acme", "Beta"}));
  ASSERT_EQ(library.TypesOf(0).size(), 1u);
  EXPECT_EQ(library.TypesOf(0)[0]->name, "Gloss") << "no carriage return";
  const auto colours = library.ColoursOf(0, 0);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0]->name, "Red");
  // A component keeps its high byte: 65535 gives 255, 32768 gives 128 and 65280 gives 255. In
  // White's line below, 255 gives 0, 511 gives 1, and -1 wraps to 65535 and gives 255.
  EXPECT_EQ(colours[0]->colour, (host::Rgb{255, 0, 0}));
  // The information is the number, a tab and the optional last field; the x and y fields are
  // skipped. Without a last field the tab remains.
  EXPECT_EQ(colours[0]->information, "123\t");
  EXPECT_EQ(colours[1]->colour, (host::Rgb{0, 128, 255}));
  EXPECT_EQ(colours[1]->information, "124\tdeep  sea");
  EXPECT_EQ(colours[2]->name, "%V%Sign");
  // Only the high byte of a 16-bit component counts.
  EXPECT_EQ(library.ColoursOf(1, 0)[0]->colour, (host::Rgb{0, 1, 255}));
  // Acme has one type and the library two vendors, so type 1 here and vendor 2 below are just past
  // the end; both give an empty list.
  EXPECT_TRUE(library.ColoursOf(0, 1).empty());
  EXPECT_TRUE(library.ColoursOf(2, 0).empty());
}

TEST(VinylLibrary, CutsNamesAndReadsLongLinesInPieces) {
  const std::string long_name(60, 'n');
  // Names of 60 characters are cut to 47. The line of 300 is read as pieces of 255 and 45
  // characters, and each is ignored like any line without a tab.
  const VinylReadResult read = Read("%V% " + long_name + "\n%T% " + long_name + "\n" + long_name +
                                    "\t1\t0 0 0\t\t\n" + std::string(300, '#') + "\n");
  ASSERT_FALSE(read.error) << "the pieces of the long line hold no tab";
  EXPECT_EQ(read.library.vendors[0].name, std::string(47, 'n'));
  EXPECT_EQ(read.library.types[0].name, std::string(47, 'n'));
  EXPECT_EQ(read.library.colours[0].name, std::string(47, 'n'));

  // A piece of 255 characters counts as a line of its own.
  const VinylReadResult counted = Read(std::string(255, '#') + "%T% Gloss\n");
  ASSERT_EQ(counted.error, LineError::kTypeBeforeVendor);
  EXPECT_EQ(counted.line, 2);
}

TEST(VinylLibrary, TwentyOneVendorsKeepTheirFileOrder) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 21; ++i) {
    expected.push_back("Vendor " + std::to_string(i));
    // Each vendor needs a type with a colour, or the next vendor line would stop the read. Sorting
    // by name would put "Vendor 10" before "Vendor 2", so the comparison also proves file order.
    text += "%V% " + expected.back() + "\n%T% T\nC\t1\t0 0 0\t\t\n";
  }
  EXPECT_EQ(Names(Read(text).library.vendors), expected);
}

TEST(VinylLibrary, LineErrorsStopTheReadAndKeepWhatCameBefore) {
  struct Case {
    std::string text;
    LineError error;
    int line;
    // What is left in the library after the error, not what the text contains.
    std::size_t vendors, types, colours;
  };
  const std::string ok = "%V% Acme\n%T% Gloss\nRed\t1\t0 0 0\t\t\n";
  const Case cases[] = {
      {"%T% Gloss\n", LineError::kTypeBeforeVendor, 1, 0, 0, 0},
      {"x\n%V% Acme\nRed\t1\t0 0 0\t\t\n", LineError::kColourBeforeType, 3, 1, 0, 0},
      {"%V% Acme\n%V% Beta\n", LineError::kVendorAfterEmpty, 2, 1, 0, 0},
      {ok + "%T% Matte\n%V% Beta\n", LineError::kVendorAfterEmpty, 5, 1, 2, 1},
      // The empty type goes, and with it a vendor left without types.
      {ok + "%T% Matte\n%T% Satin\n", LineError::kTypeAfterEmptyType, 5, 1, 1, 1},
      {ok + "%V% Beta\n%T% Matte\n%T% Satin\n", LineError::kTypeAfterEmptyType, 6, 1, 1, 1},
      {ok + "Blue\t2\t0 0\t\t\n", LineError::kMalformedColour, 4, 1, 1, 1},
      {ok + "Blue\t2\t0 0 0\n", LineError::kMalformedColour, 4, 1, 1, 1},
      {ok + "Blue\t2\t0 0 0\tx\n", LineError::kMalformedColour, 4, 1, 1, 1},
      {ok + "Blue\t2\n", LineError::kMalformedColour, 4, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const VinylReadResult read = Read(c.text);
    EXPECT_EQ(read.error, c.error) << c.text;
    EXPECT_EQ(read.line, c.line) << c.text;
    EXPECT_EQ(read.library.vendors.size(), c.vendors) << c.text;
    EXPECT_EQ(read.library.types.size(), c.types) << c.text;
    EXPECT_EQ(read.library.colours.size(), c.colours) << c.text;
  }
}

}  // namespace
}  // namespace tormid::colours
