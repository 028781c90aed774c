/*
 * Holds four functions over the same path data to one another. ParsePathData collects all loops
 * and a fault, ReadPathLoops hands the loops to a callback as they are finished, CheckPathData
 * gives the fault alone, and PathDataSurelyReads gives a quick yes. The parser's result is first
 * pinned by hand-written cases, then serves as the measure for the check and the quick proof, on
 * chosen edge cases and on random data. A change to the accepted grammar therefore has to reach
 * all of them together.
 */
#include "runner/path_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace runner {
namespace {

TEST(PathData, ReadsLoopsOfLinesAndCurves) {
  ParsedPath path = ParsePathData("M 0 0 L 2 0 C 2 1, 1 2, 0 2 Z M5,5L6,5 6,6");
  ASSERT_TRUE(path.fault.empty()) << path.fault;
  ASSERT_EQ(path.loops.size(), 2u);
  const PathLoop& first = path.loops[0];
  EXPECT_TRUE(first.closed);
  // Z sets the closed flag and adds no segment: the way back from (0,2) to (0,0) is not stored.
  ASSERT_EQ(first.segments.size(), 2u);
  EXPECT_FALSE(first.segments[0].curve);
  EXPECT_TRUE(first.segments[1].curve);
  EXPECT_EQ(first.segments[1].control1, (host::Point2D{2, 1}));
  EXPECT_EQ(first.segments[1].control2, (host::Point2D{1, 2}));
  EXPECT_EQ(first.segments[1].end, (host::Point2D{0, 2}));
  const PathLoop& second = path.loops[1];
  EXPECT_FALSE(second.closed);
  EXPECT_EQ(second.start, (host::Point2D{5, 5}));
  ASSERT_EQ(second.segments.size(), 2u) << "numbers after L repeat it";
  EXPECT_EQ(second.segments[1].end, (host::Point2D{6, 6}));
}

TEST(PathData, KeepsEveryDigit) {
  ParsedPath path = ParsePathData("M 0.1 -1e-7 L 0.30000000000000004 2.5E3");
  ASSERT_TRUE(path.fault.empty());
  EXPECT_EQ(path.loops[0].start.y, -1e-7);
  // The comparison is exact on purpose: 0.30000000000000004 is the double right after 0.3, so one
  // lost digit would give another number.
  EXPECT_EQ(path.loops[0].segments[0].end, (host::Point2D{0.30000000000000004, 2500}));
}

TEST(PathData, ANumberEndsWhereItsCharactersDo) {
  ParsedPath path = ParsePathData("M+1 -2L1E2,3 5. .5L-.5 -0 L 007 2.50e-1C1 2 3 4 5 6");
  ASSERT_TRUE(path.fault.empty()) << path.fault;
  const std::vector<PathSegment>& segments = path.loops[0].segments;
  // The pairs after the M are 1E2,3 then 5. .5 (a repeated L), -.5 -0 and 007 2.50e-1, followed by
  // one curve: five segments. A command letter ends a number without any blank.
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(path.loops[0].start, (host::Point2D{1, -2}));
  EXPECT_EQ(segments[0].end, (host::Point2D{100, 3}));
  EXPECT_EQ(segments[1].end, (host::Point2D{5, 0.5}));
  EXPECT_EQ(segments[2].end, (host::Point2D{-0.5, 0}));
  // Negative zero compares equal to zero, so the line above cannot see a lost sign.
  EXPECT_TRUE(std::signbit(segments[2].end.y));
  EXPECT_EQ(segments[3].end, (host::Point2D{7, 0.25}));
  EXPECT_EQ(segments[4].end, (host::Point2D{5, 6}));
}

TEST(PathData, LoopsAreHandedOverOneAtATime) {
  const char* data = "M 0 0 L 1 0 Z M 5 5 L 6 5 M 9 9 C 1 1 2 2 3 3";
  std::vector<std::pair<host::Point2D, std::size_t>> taken;
  auto take_all = [&](PathLoop& loop) {
    taken.emplace_back(loop.start, loop.segments.size());
    return true;
  };
  EXPECT_EQ(ReadPathLoops(data, take_all), "");
  const std::vector<std::pair<host::Point2D, std::size_t>> all = {
      {{0, 0}, 1}, {{5, 5}, 1}, {{9, 9}, 1}};
  EXPECT_EQ(taken, all);

  // A loop taken away whole leaves room for the next one; false stops the reading.
  taken.clear();
  std::vector<PathLoop> kept;
  EXPECT_EQ(ReadPathLoops(data,
                          [&](PathLoop& loop) {
                            kept.push_back(std::move(loop));
                            // True after the first loop (1 < 2) and false after the second, so the
                            // third is never handed over. Stopping this way is no fault, hence the
                            // empty result.
                            return kept.size() < 2;
                          }),
            "");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(kept[0].closed);
  EXPECT_FALSE(kept[1].closed);
  EXPECT_EQ(kept[1].segments.size(), 1u);
  EXPECT_EQ(kept[1].segments[0].end, (host::Point2D{6, 5}));

  // A fault after some loops were read is still a fault.
  taken.clear();
  EXPECT_NE(ReadPathLoops("M 0 0 L 1 1 M 2 2 L 3", take_all), "");
  // The first loop was complete when the second M came and had already been handed over; the
  // second lacks a y and never is. A caller must be ready to have taken loops before it learns of
  // a fault.
  EXPECT_EQ(taken.size(), 1u);
}

TEST(PathData, FaultsSayWhere) {
  // Relative commands, H, a second Z and drawing on after Z without an M are all refused. "1-2 3"
  // fails however it is split, since 1-2 is no number and 1 -2 3 lacks a y. 1e999 is beyond the
  // range of a double.
  const char* bad[] = {"",
                       "L 1 1",
                       "M 0",
                       "M 0 0 L 1",
                       "M 0 0 C 1 1 2 2",
                       "M 0 0 l 1 1",
                       "M 0 0 Z Z",
                       "M 0 0 Z L 1 1",
                       "M nan 0",
                       "M 0 0 L 1 inf",
                       "1 2",
                       "M 0 0 H 3",
                       "M 1-2 3",
                       "M +1-2 3",
                       "M 1e5-3 0",
                       "M 1.5.5 0",
                       "M 1.5e 2",
                       "M 0 1e999"};
  for (const char* data : bad) {
    ParsedPath path = ParsePathData(data);
    EXPECT_FALSE(path.fault.empty()) << data;
    EXPECT_NE(path.fault.find("at character"), std::string::npos) << path.fault;
    // The check must give the very same message, position included, and not merely agree that
    // there is a fault.
    EXPECT_EQ(CheckPathData(data), path.fault) << data;
  }
}

TEST(PathData, TheCheckFindsWhatTheReadingFinds) {
  // Numbers the check passes over without their value, and numbers near the edges of that:
  // too many digits, powers, signs, far exponents, a number run on into the next.
  const char* texts[] = {
      "M 0 0 L 248.361328125 2.3316406249999999 C -1 -2.5 .5 5. 0.0 -0 Z",
      "M 1234567890123456789 0",
      "M 12345678901234567890 0",
      "M 123456789012345678901234567890 0",
      "M 0.00000000000000000000000000000000000000000000000001 0",
      "M 0.000000000000000000000000000000000000000000000000001 0",
      "M 1e-400 0",
      "M 0 1e308",
      "M 0 1e309",
      "M 0 9e307 L 10e307 0",
      "M 0.0000000000000000000000000000000000000000000000000000000000000000 0",
      "M +1 +.5 L -+1 0",
      "M 1. 2.e1 L .e1 0",
      "M 1-2 3 4",
      "M 1e5-3 0",
      "M 2.5E+3,-1e-3L1 1",
      "M 0 0 L 1 2 3",
      "M 0 0 C 1 2 3 4 5 66666666666666666666666666666666666666666666666666666666666666666 Z",
      "M 0 0 L 1 2 M 3 4 L 5 x",
  };
  // No expected fault is written down, only that both functions agree, so a limit on digits or
  // exponents cannot be moved in one of them alone.
  for (const char* data : texts) {
    EXPECT_EQ(CheckPathData(data), ParsePathData(data).fault) << data;
  }
  // Plain decimals whose fraction runs below where every double is normal.
  for (const std::size_t zeros : {40, 300, 330, 400}) {
    const std::string data = "M 0." + std::string(zeros, '0') + "1 0";
    EXPECT_EQ(CheckPathData(data), ParsePathData(data).fault) << zeros << " zeros";
  }
}

/// Path data of many loops, as a program writes it and as people do: numbers of every length a
/// coordinate takes, signs and points in front, commas, tabs and line breaks, and letters
/// that follow a number with no blank between.
std::string RandomPathData(std::mt19937_64& random) {
  const auto number = [&] {
    std::string text = random() % 3 == 0 ? "-" : "";
    const int whole = static_cast<int>(random() % 4);
    const int fraction = static_cast<int>(random() % 17);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
    if (fraction > 0 || whole == 0) text += '.';
    // The second condition ensures at least one digit: with whole and fraction both 0 the text
    // becomes a point and one digit, such as ".7", and not a lone point.
    for (int d = 0; d < fraction || (whole == 0 && d == 0); ++d) {
      text += static_cast<char>('0' + random() % 10);
    }
    return text;
  };
  const char* separators[] = {" ", " ", " ", ",", ", ", "\t", "\n", "  "};
  std::string data;
  const auto numbers = [&](int count) {
    for (int i = 0; i < count; ++i) {
      // The separator also comes before the first number after a letter, so "M,5" turns up and has
      // to read without a fault.
      data += separators[random() % std::size(separators)];
      data += number();
    }
  };
  const int loops = 1 + static_cast<int>(random() % 4);
  for (int loop = 0; loop < loops; ++loop) {
    data += 'M';
    // One or two pairs, so an M followed by a second pair must read as well. With no steps after
    // it, a loop may consist of its M alone.
    numbers(2 * (1 + static_cast<int>(random() % 2)));
    for (int step = 0, steps = static_cast<int>(random() % 8); step < steps; ++step) {
      const bool curve = random() % 2 == 0;
      data += random() % 2 ? " " : "";
      data += curve ? 'C' : 'L';
      numbers((curve ? 6 : 2) * (1 + static_cast<int>(random() % 2)));
    }
    if (random() % 3 != 0) data += random() % 2 ? " Z " : "Z";
  }
  return data;
}

TEST(PathData, TheQuickProofHoldsOnlyForDataThatReads) {
  // The fixed seed gives the same sequence on every platform, so the counts checked at the end do
  // not vary from run to run. Another seed or a changed generator shifts them.
  std::mt19937_64 random(17);
  const std::string edits = "MLCZH 0123456789.-+e,\t";
  int proven = 0;
  int edited_proven = 0;
  int faulty = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string data = RandomPathData(random);
    ASSERT_EQ(ParsePathData(data).fault, "") << data;
    EXPECT_TRUE(PathDataSurelyReads(data)) << data;
    proven += PathDataSurelyReads(data) ? 1 : 0;
    // One character changed, put in or taken out, anywhere, so across windows too.
    const std::size_t place = random() % data.size();
    const char edit = edits[random() % edits.size()];
    switch (random() % 3) {
      case 0:
        data[place] = edit;
        break;
      case 1:
        data.insert(place, 1, edit);
        break;
      default:
        data.erase(place, 1);
    }
    const std::string fault = ParsePathData(data).fault;
    faulty += fault.empty() ? 0 : 1;
    // The proof is one-sided: a yes must mean that the data reads, while a no on edited data is
    // allowed even when it does read.
    if (PathDataSurelyReads(data)) {
      ++edited_proven;
      EXPECT_EQ(fault, "") << data;
    }
    EXPECT_EQ(CheckPathData(data), fault) << data;
  }
  EXPECT_EQ(proven, 4000);
  // These two bounds keep the test from passing emptily: enough edited texts must be proven and
  // enough must be faulty for the checks above to mean something.
  EXPECT_GT(edited_proven, 1000);
  EXPECT_GT(faulty, 1000);
}

}  // namespace
}  // namespace runner
