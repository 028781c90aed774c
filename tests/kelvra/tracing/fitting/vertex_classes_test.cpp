// Vertex classes and spans: the rule table that repairs class sequences, the start of the span
// walk, and the spans of simple polygons.
#include "kelvra/tracing/fitting/vertex_classes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/kelvra/tracing/fitting/fit_shapes.h"

namespace kelvra {
namespace {

// Every character other than B and C becomes a cut, so a mistyped letter in a test string passes
// silently as T.
std::vector<VertexClass> Classes(const std::string& text) {
  std::vector<VertexClass> classes;
  for (const char c : text) {
    classes.push_back(c == 'B'   ? VertexClass::kBreak
                      : c == 'C' ? VertexClass::kCurve
                                 : VertexClass::kCut);
  }
  return classes;
}
std::string Text(const std::vector<VertexClass>& classes) {
  std::string text;
  for (const VertexClass c : classes)
    text += c == VertexClass::kBreak ? 'B' : c == VertexClass::kCurve ? 'C' : 'T';
  return text;
}

/// The rule table as written, each pass from the first position again.
std::string RulesByRestarting(std::string c, bool closed) {
  const int n = static_cast<int>(c.size());
  // Wraps on both sides: with n = 6, at(-2) is c[4]. An open list is wrapped too, so at i = 1 the
  // first letter of the window is the list's last.
  const auto at = [&](int i) -> char& { return c[static_cast<std::size_t>(((i % n) + n) % n)]; };
  // This ends because each rule turns at least one T into B or C and none writes a T, so there are
  // at most n restarts.
  for (bool again = true; again;) {
    again = false;
    // An open list's two ends serve only as neighbours and are never the position tested.
    for (int i = closed ? 0 : 1; i < (closed ? n : n - 1) && !again; ++i) {
      const std::string w{at(i - 2), at(i - 1), at(i), at(i + 1)};
      // Assumes a match; only the final else takes it back, so any rule that fires ends the scan
      // and starts it again from the first position.
      again = true;
      // Four cuts can match only at the first position scanned. Further on, the position before
      // would already have matched TTT: closed BTTTTB becomes BBCBTB at i = 2, then BBCBBB.
      if (w == "TTTT") {
        for (int k = i - 2; k <= i + 1; ++k) at(k) = 'C';
        // Carries the curve on through the rest of the run, but stops at the end of the string
        // instead of wrapping.
        for (int k = i + 2; k < n && at(k) == 'T'; ++k) at(k) = 'C';
      } else if (w.substr(1) == "TTT") {
        at(i - 1) = n > 3 ? 'B' : 'C';
        at(i) = 'C';
        at(i + 1) = n > 3 ? 'B' : 'C';
      } else if (w == "BTTC") {
        at(i - 1) = 'B', at(i) = 'C';
      } else if (w == "CTTC") {
        at(i - 1) = 'C', at(i) = 'C';
      } else if (w == "CTTB") {
        at(i - 1) = 'C', at(i) = 'B';
      } else if (w.substr(1) == "CTC") {
        at(i) = 'C';
      } else if (w.substr(1) == "BTB" || w.substr(1) == "CTB" || w.substr(1) == "BTC") {
        // A lone cut becomes a break unless both neighbours are curves. BTTB matches no rule, so a
        // pair of cuts between breaks is the one that stays.
        at(i) = 'B';
      } else {
        again = false;
      }
    }
  }
  return c;
}

TEST(ClassRules, Table) {
  struct Case {
    const char* in;
    bool closed;
    const char* out;
  };
  const Case cases[] = {
      {"BTTB", false, "BTTB"},     {"BCTCB", false, "BCCCB"},   {"BBTBB", false, "BBBBB"},
      {"BTTTTB", true, "BBCBBB"},  {"TTTT", true, "CCCC"},      {"BBTTTB", true, "BBBCBB"},
      {"BBTTCB", false, "BBBCCB"}, {"BCTTCB", false, "BCCCCB"}, {"BCTTBB", false, "BCCBBB"},
      {"TTT", true, "CCC"},
  };
  for (const Case& c : cases) {
    std::vector<VertexClass> classes = Classes(c.in);
    ApplyClassRules(classes, c.closed);
    EXPECT_EQ(Text(classes), c.out) << c.in;
  }
}

TEST(ClassRules, ResumingGivesWhatRestartingGives) {
  std::mt19937 random(22);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 3 to 16. At 3 the window's first and last letters are the same vertex.
    const int n = 3 + static_cast<int>(random() % 14);
    std::string text;
    // T is drawn three times in five, so that runs of cuts are frequent.
    for (int i = 0; i < n; ++i) text += "BCTTT"[random() % 5];
    const bool closed = random() % 2 == 0;
    // Breaks at both ends keep the wrapped read at i = 1 from joining cuts across the ends of an
    // open list.
    if (!closed) text.front() = text.back() = 'B';
    std::vector<VertexClass> classes = Classes(text);
    ApplyClassRules(classes, closed);
    ASSERT_EQ(Text(classes), RulesByRestarting(text, closed)) << text << (closed ? " closed" : "");
  }
}

TEST(SpanStart, PrefersABreakBesideABreakAndACurve) {
  EXPECT_EQ(FindSpanStart(Classes("CBCBTTBBC")), 7);  // B B C
  // The break at 1 has curves on both sides and is passed over; the one at 3 has a curve before it
  // and a cut after.
  EXPECT_EQ(FindSpanStart(Classes("CBCBTTBTC")), 3);  // C B T
  EXPECT_EQ(FindSpanStart(Classes("CCCC")), 0);
  EXPECT_EQ(DirectionDistance(7), 1);
  EXPECT_EQ(DirectionDistance(-4), 4);
  // Codes go round in eights, so six steps one way are two the other: 8 - 6 = 2.
  EXPECT_EQ(DirectionDistance(-6), 2);
}

using testing::AttributesOf;

TEST(Spans, ACircleIsOneCurvedSpan) {
  const std::vector<Point2D> circle = testing::CirclePolygon({0, 0}, 50, 40);
  const Result<std::vector<SpanRecord>> spans =
      ClassifyVertices({false, 2, 0, 1.0, 3, true}, AttributesOf(circle, true));
  ASSERT_TRUE(spans);
  ASSERT_EQ(spans->size(), 1u);
  EXPECT_EQ(spans->front().kind, SpanKind::kCurved);
  // A single span round a closed list comes back to the vertex it started from.
  EXPECT_EQ(spans->front().first, spans->front().last);
  EXPECT_GE(spans->front().weight, 0.2);
}

TEST(Spans, ASquareIsOneLineSpanRoundItsBreaks) {
  const std::vector<Point2D> square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  const Result<std::vector<SpanRecord>> spans =
      ClassifyVertices({false, 2, 0, 1.0, 3, true}, AttributesOf(square, true));
  ASSERT_TRUE(spans);
  ASSERT_EQ(spans->size(), 1u);
  EXPECT_EQ(spans->front().kind, SpanKind::kLine);
  EXPECT_EQ(spans->front().first, spans->front().last);
  EXPECT_EQ(spans->front().weight, 1.0);
}

TEST(Spans, CutVerticesMakeAStraightSpan) {
  // Curve join 1: the short diagonal edge between two long axis edges is cut (T T), and gives
  // a line span up to it, a straight span over it and a line span on.
  const std::vector<Point2D> points{{0, 0}, {40, 0}, {41, 1}, {41, 40}};
  const Result<std::vector<SpanRecord>> spans =
      ClassifyVertices({false, 2, 1, 1.0, 3, false}, AttributesOf(points, false));
  ASSERT_TRUE(spans);
  // Neighbouring spans share their end vertex, so four vertices give 0-1, 1-2 and 2-3.
  ASSERT_EQ(spans->size(), 3u);
  EXPECT_EQ((*spans)[0].kind, SpanKind::kLine);
  EXPECT_EQ((*spans)[1].kind, SpanKind::kStraight);
  EXPECT_EQ((*spans)[1].first, 1);
  EXPECT_EQ((*spans)[1].last, 2);
  EXPECT_EQ((*spans)[2].kind, SpanKind::kLine);
}

TEST(Spans, AnOpenListRunsFromItsFirstToItsLastVertex) {
  // An arc between two straight legs.
  std::vector<Point2D> points{{-40, 0}, {-20, 0}};
  for (int i = 0; i <= 12; ++i) {
    // The angle falls from pi to 0, so the arc runs over the top from (-20, 0) to (20, 0). Its
    // first point repeats the end of the first leg, apart from rounding.
    const double a = std::numbers::pi * (1 - i / 12.0);
    points.push_back({20 * std::cos(a), 20 * std::sin(a)});
  }
  points.push_back({40, 0});
  const Result<std::vector<SpanRecord>> spans =
      ClassifyVertices({false, 2, 0, 1.0, 3, false}, AttributesOf(points, false));
  ASSERT_TRUE(spans);
  ASSERT_FALSE(spans->empty());
  EXPECT_EQ(spans->front().first, 0);
  EXPECT_EQ(spans->back().last, static_cast<int>(points.size()) - 1);
  bool curved = false;
  // Each span is compared with its successor, so the curved one has to be found before the last
  // span.
  for (std::size_t i = 0; i + 1 < spans->size(); ++i) {
    EXPECT_EQ((*spans)[i].last, (*spans)[i + 1].first);
    curved = curved || (*spans)[i].kind == SpanKind::kCurved;
  }
  EXPECT_TRUE(curved);
}

TEST(Spans, ListWithoutAttributes) {
  // The list has a count of 5 but no computed attributes, which gives an error code and no spans.
  EXPECT_EQ(ClassifyVertices({}, VertexList(5)).code(), Code::kUndecided);
}

}  // namespace
}  // namespace kelvra
