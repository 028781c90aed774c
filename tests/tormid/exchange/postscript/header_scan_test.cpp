#include "tormid/exchange/postscript/header_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace tormid::postscript {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File StreamOf(const std::string& bytes) {
  File file(std::tmpfile());
  std::fwrite(bytes.data(), 1, bytes.size(), file.get());
  std::rewind(file.get());
  return file;
}

StartSearch Search(const std::string& bytes) {
  File file = StreamOf(bytes);
  LineSource source(file.get());
  const bool binary = HasBinaryPreamble(source);
  return FindPostScriptStart(source,
                             binary ? std::nullopt : std::optional(kMaxCharactersBeforeStart));
}

TEST(FindPostScriptStart, CountsTheCharactersBeforeTheMark) {
  EXPECT_EQ(Search(std::string(100, 'x') + "%!PS"), StartSearch::kFound);
  EXPECT_EQ(Search(std::string(101, 'x') + "%!PS"), StartSearch::kNotPostScript);
  // A "%" and the character after it do not count; "%%!" holds the mark.
  EXPECT_EQ(Search("%a" + std::string(100, 'x') + "%%!PS"), StartSearch::kFound);
  EXPECT_EQ(Search("no mark here"), StartSearch::kEnd);
  // The binary preamble lifts the limit.
  EXPECT_EQ(Search("\xC5\xD0\xD3\xC6" + std::string(5000, '\x01') + "%!PS"), StartSearch::kFound);
}

TEST(FindPostScriptStart, LeavesTheStreamRightAfterTheMark) {
  File file = StreamOf("junk%!PS-Adobe\nnext\n");
  LineSource source(file.get());
  ASSERT_EQ(FindPostScriptStart(source, kMaxCharactersBeforeStart), StartSearch::kFound);
  EXPECT_EQ(source.Next(), "PS-Adobe\n");
  EXPECT_EQ(source.Next(), "next\n");
  EXPECT_EQ(source.Next(), std::nullopt);
}

TEST(LineSource, KeepsEveryLineEndingAndWholeLongLines) {
  const std::string long_line(100000, 'a');
  File file = StreamOf("a\r\nb\rc\n" + long_line);
  LineSource source(file.get());
  EXPECT_EQ(source.Next(), "a\r\n");
  EXPECT_EQ(source.Next(), "b\r");
  EXPECT_EQ(source.Next(), "c\n");
  EXPECT_FALSE(source.AtEnd());
  EXPECT_EQ(source.Next(), long_line);
  EXPECT_TRUE(source.AtEnd());
}

TEST(ParseBoundingBox, RefusesShortOrNonFiniteBoxes) {
  EXPECT_EQ(ParseBoundingBox(" 0 0 144 72\n", MissingValues::kRefuse),
            (host::Box2D{{0, 0}, {144, 72}}));
  EXPECT_FALSE(ParseBoundingBox(" 0 0 144\n", MissingValues::kRefuse));
  EXPECT_EQ(ParseBoundingBox(" (atend)\n", MissingValues::kAsZero), (host::Box2D{{0, 0}, {0, 0}}));
  EXPECT_FALSE(ParseBoundingBox(" 0 nan 1 1", MissingValues::kAsZero));
  EXPECT_FALSE(ParseBoundingBox(" 0 0 1e999 1", MissingValues::kRefuse));
}

}  // namespace
}  // namespace tormid::postscript
