/*
 * Checks ReadDXF on files written as pairs of a group code and a value, along with the colour and
 * bulge helpers it uses. Line and Polyline describe entities as lists of pairs, EntitiesOf wraps
 * such lists in an ENTITIES section, and Import hands the text to the reader. The tests then
 * compare the paths, layers and palette colours in the host with hand-worked values. Much of the
 * file is about chaining: when separate lines and arcs become one path, and what ends it. Where a
 * test loops over cases that count objects, it resets the host first.
 */
#include <numbers>
#include <sstream>

#include "host/entities.h"
#include "host/layers.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/tormid/exchange/import_test.h"
#include "tormid/exchange/dxf/bulge.h"
#include "tormid/exchange/dxf/dxf_colors.h"
#include "tormid/exports.h"

namespace tormid::test {
namespace {

using host::Point2D;

/// A DXF file of pairs, each "code value", joined by a line end.
std::string Dxf(std::initializer_list<std::pair<int, std::string>> pairs,
                const std::string& line_end = "\n") {
  std::ostringstream text;
  for (const auto& [code, value] : pairs) text << code << line_end << value << line_end;
  return text.str();
}

// Takes one flat list of pairs, enough for a single entity. Without the end, the text stops inside
// the section, with neither ENDSEC nor EOF.
std::string Entities(std::initializer_list<std::pair<int, std::string>> body, bool end = true) {
  std::string text = Dxf({{0, "SECTION"}, {2, "ENTITIES"}});
  text += Dxf(body);
  if (end) text += Dxf({{0, "ENDSEC"}, {0, "EOF"}});
  return text;
}

// Coordinates are written by std::to_string with six decimals, so a finer difference between two
// points would be lost in the text.
std::vector<std::pair<int, std::string>> Line(const char* layer, Point2D a, Point2D b) {
  return {{0, "LINE"},
          {8, layer},
          {10, std::to_string(a.x)},
          {20, std::to_string(a.y)},
          {11, std::to_string(b.x)},
          {21, std::to_string(b.y)}};
}

// An empty entity adds no text at all, which lets a test put "nothing" between two lines.
std::string EntitiesOf(const std::vector<std::vector<std::pair<int, std::string>>>& entities,
                       bool end = true) {
  std::string text = Dxf({{0, "SECTION"}, {2, "ENTITIES"}});
  for (const auto& entity : entities) {
    for (const auto& [code, value] : entity) text += Dxf({{code, value}});
  }
  if (end) text += Dxf({{0, "ENDSEC"}, {0, "EOF"}});
  return text;
}

class DxfReaderTest : public ImportTest {
 protected:
  int Import(const std::string& text) { return Read(ReadDXF, text); }
};

TEST_F(DxfReaderTest, LinesThatMeetAreChainedInEitherOrientation) {
  // The second line touches the start of the first, so the first is turned round and the path
  // begins at (2, 0). The third is turned to continue from (0, 2), and the fourth fits as it is
  // and closes the square.
  EXPECT_EQ(Import(EntitiesOf({Line("CUT", {0, 0}, {2, 0}), Line("CUT", {0, 0}, {0, 2}),
                               Line("CUT", {2, 2}, {0, 2}), Line("CUT", {2, 2}, {2, 0})})),
            1);
  const host::Handle layer = host::GetColorLayerByName("CUT");
  ASSERT_NE(layer, host::kNoHandle);
  const auto objects = ObjectsOf(layer);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(NodePoints(objects[0]), (std::vector<Point2D>{{2, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}));
  EXPECT_NEAR(std::fabs(PathArea(objects[0])), 4.0, 1e-12);
  const host::ColourDetail* colour = host::GetColorEntry(host::GetOwnerList(layer));
  ASSERT_NE(colour, nullptr);
  // No layer table names CUT, so the layer gets the colour that NewLayerColor gives for 0.
  EXPECT_EQ(colour->rgb, (host::Rgb{115, 115, 115}));
}

TEST_F(DxfReaderTest, WhatBreaksAChainAndWhatDoesNot) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> between;
    std::size_t paths;
  };
  // The two lines around the entity share the point (2, 0). Two paths mean that the entity ended
  // the chain, one that the reader went on past it. A point and an insert end it even though they
  // draw nothing here.
  const Case cases[] = {
      {"a point", {{0, "POINT"}, {10, "5"}, {20, "5"}}, 2},
      {"an insert", {{0, "INSERT"}, {2, "B"}}, 2},
      {"an unknown entity", {{0, "SPLINE"}, {10, "9"}, {20, "9"}}, 1},
      {"nothing", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    EXPECT_EQ(
        Import(EntitiesOf({Line("CUT", {0, 0}, {2, 0}), c.between, Line("CUT", {2, 0}, {2, 2})})),
        1);
    EXPECT_EQ(AllObjects().size(), c.paths);
  }
}

TEST_F(DxfReaderTest, PiecesOfDifferentLayersAreNotChained) {
  // The lines meet at (2, 0), so the layer is the one thing that keeps them apart.
  EXPECT_EQ(Import(EntitiesOf({Line("A", {0, 0}, {2, 0}), Line("B", {2, 0}, {2, 2})})), 1);
  EXPECT_EQ(ObjectsOf(host::GetColorLayerByName("A")).size(), 1u);
  EXPECT_EQ(ObjectsOf(host::GetColorLayerByName("B")).size(), 1u);
}

TEST_F(DxfReaderTest, LayerNamesWithBlanksAreReadWhole) {
  EXPECT_EQ(Import(EntitiesOf({Line("Layer 1", {0, 0}, {2, 0}), Line("Layer 2", {5, 0}, {6, 0}),
                               Line("  Cut Line  ", {8, 0}, {9, 0})})),
            1);
  for (const char* name : {"Layer 1", "Layer 2", "Cut Line"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ObjectsOf(host::GetColorLayerByName(name)).size(), 1u);
  }
  // This layer would exist if names were cut at the first blank. Blanks around a name are dropped,
  // as "Cut Line" shows, and those inside it stay.
  EXPECT_EQ(host::GetColorLayerByName("Layer"), host::kNoHandle);
}

TEST_F(DxfReaderTest, LineTouchingOnlyTheStartOfALongerPathStartsANewOne) {
  // After two lines the path runs (0, 0), (1, 0), (1, 1), and the third line touches its start. A
  // path of a single line can still be turned round to take such a line, but a longer one grows at
  // its end only.
  EXPECT_EQ(Import(EntitiesOf({Line("CUT", {0, 0}, {1, 0}), Line("CUT", {1, 0}, {1, 1}),
                               Line("CUT", {0, 0}, {-1, 0})})),
            1);
  EXPECT_EQ(AllObjects().size(), 2u);
}

TEST_F(DxfReaderTest, ArcsJoinWithinATolerance) {
  // The arc has radius 1 and its centre at (0, 1 + gap), so at 270 degrees it starts at (0, gap),
  // while the line ends at (0, 0). A gap of 0.0005 is bridged and one of 0.002 is not, so the
  // tolerance lies between them.
  for (const auto& [gap, paths] : {std::pair{0.0005, 1u}, std::pair{0.002, 2u}}) {
    SCOPED_TRACE(gap);
    host::ResetHost();
    const std::vector<std::pair<int, std::string>> arc{
        {0, "ARC"}, {8, "CUT"},  {10, "0"}, {20, std::to_string(1.0 + gap)},
        {40, "1"},  {50, "270"}, {51, "0"}};
    EXPECT_EQ(Import(EntitiesOf({Line("CUT", {-1, 0}, {0, 0}), arc})), 1);
    EXPECT_EQ(AllObjects().size(), paths);
  }
}

TEST_F(DxfReaderTest, ArcAcrossZeroDegrees) {
  EXPECT_EQ(
      Import(Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "350"}, {51, "10"}})), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  const auto points = NodePoints(objects[0]);
  ExpectNear(points.front(), {0.984808, -0.173648}, 1e-6);
  ExpectNear(points.back(), {0.984808, 0.173648}, 1e-6);
}

// Builds a unit square, counter-clockwise, with the same bulge at its four vertices. A vertex's
// bulge shapes the side that leaves it, so the one at the last vertex matters only when the
// polyline is closed.
std::string Polyline(int flags, double bulge) {
  std::vector<std::vector<std::pair<int, std::string>>> entities{
      {{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, std::to_string(flags)}}};
  for (const Point2D p : {Point2D{0, 0}, Point2D{1, 0}, Point2D{1, 1}, Point2D{0, 1}}) {
    entities.push_back({{0, "VERTEX"},
                        {8, "P"},
                        {10, std::to_string(p.x)},
                        {20, std::to_string(p.y)},
                        {42, std::to_string(bulge)}});
  }
  entities.push_back({{0, "SEQEND"}});
  return EntitiesOf(entities);
}

TEST_F(DxfReaderTest, ClosedPolylineWithBulgesMakesHalfCircles) {
  // A bulge of 1 turns each side into a half circle of radius 0.5 that swells outwards, so the box
  // grows from 0..1 to -0.5..1.5. The area is the square plus four half discs: 1 + 4 * (pi * 0.25
  // / 2) = 1 + pi / 2.
  EXPECT_EQ(Import(Polyline(1, 1.0)), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 1u);
  const host::Box2D box = host::GetEntityBox(objects[0]);
  ExpectNear(box.min, {-0.5, -0.5}, 1e-6);
  ExpectNear(box.max, {1.5, 1.5}, 1e-6);
  // The host draws arcs as cubics, which a quarter circle departs from by under 0.03%.
  EXPECT_NEAR(std::fabs(PathArea(objects[0])), 1.0 + std::numbers::pi / 2.0, 1e-3);
  ExpectNear(NodePoints(objects[0]).back(), {0, 0}, 1e-9);
}

TEST_F(DxfReaderTest, PolylineFlagsDecideTheClosingLine) {
  struct Case {
    int flags;
    std::size_t nodes;
  };
  // Flag 1 asks for the closing line, which adds a fifth node back at the start. In 5, which is 1
  // + 4, the bit of value 4 takes precedence and the closing line is left out.
  for (const Case c : {Case{0, 4}, Case{1, 5}, Case{5, 4}}) {
    SCOPED_TRACE(c.flags);
    host::ResetHost();
    EXPECT_EQ(Import(Polyline(c.flags, 0.0)), 1);
    const auto objects = AllObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(NodePoints(objects[0]).size(), c.nodes);
  }
}

TEST_F(DxfReaderTest, LayerTableAddsAPaletteColourForEachNumberOnce) {
  const std::string tables = Dxf({{0, "SECTION"},
                                  {2, "TABLES"},
                                  {0, "TABLE"},
                                  {2, "LAYER"},
                                  {0, "LAYER"},
                                  {2, "ONE"},
                                  {62, "1"},
                                  {0, "LAYER"},
                                  {2, "TWO"},
                                  {62, "3"},
                                  {0, "ENDTAB"},
                                  {0, "ENDSEC"},
                                  {0, "EOF"}});
  EXPECT_EQ(Import(tables), 1);
  // Counted after the first import and compared after the second, with no reset between them: the
  // same colour numbers must find their entries again.
  const std::size_t colours = host::GetColorCount();
  for (const auto& [name, rgb] : {std::pair{"DXF Color 1", host::Rgb{255, 0, 0}},
                                  std::pair{"DXF Color 3", host::Rgb{0, 255, 0}}}) {
    const host::Handle layer = host::GetColorLayerByName(name);
    ASSERT_NE(layer, host::kNoHandle) << name;
    EXPECT_EQ(host::GetColorEntry(host::GetOwnerList(layer))->rgb, rgb);
  }
  EXPECT_EQ(Import(tables), 1);
  EXPECT_EQ(host::GetColorCount(), colours);
}

TEST_F(DxfReaderTest, TextKeepsItsValueWholeAndTakesItsDefaults) {
  // Both kinds of line end must give the same value, with no carriage return left in it.
  for (const std::string line_end : {"\n", "\r\n"}) {
    host::ResetHost();
    const std::string text = Dxf({{0, "SECTION"},
                                  {2, "ENTITIES"},
                                  {0, "TEXT"},
                                  {10, "1"},
                                  {20, "2"},
                                  {1, "OPEN DAILY"},
                                  {0, "ENDSEC"}},
                                 line_end);
    EXPECT_EQ(Import(text), 1);
    const auto objects = AllObjects();
    ASSERT_EQ(objects.size(), 1u);
    for (host::Handle run : host::Members(objects[0])) {
      const auto* detail = host::GetEntityRecord(run).As<host::TextDetail>();
      // Not every member of a text object has to be a run of characters, so the others are
      // skipped.
      if (!detail) continue;
      EXPECT_EQ(detail->characters.size() >= 10, true);
      std::string read;
      for (const auto& c : detail->characters) {
        // The character list carries an end mark, which is not part of the value.
        if (c.code == host::kEndOfText) break;
        read.push_back(static_cast<char>(c.code));
      }
      EXPECT_EQ(read, "OPEN DAILY");
      // The file gives neither code 40 nor code 41, so the height and width ratio are the reader's
      // defaults.
      EXPECT_DOUBLE_EQ(detail->layout.height, 1.0);
      EXPECT_DOUBLE_EQ(detail->layout.width_ratio, 0.8);
    }
  }
}

TEST_F(DxfReaderTest, EmptyValueIsNotTheEndOfTheFile) {
  // The value of code 1 is a blank line. Taken for the end of the file, it would lose the line
  // that follows; the two objects are the text and that line.
  const std::string text =
      Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {1, ""}}) +
      Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
  EXPECT_EQ(Import(text), 1);
  EXPECT_EQ(AllObjects().size(), 2u);
}

TEST_F(DxfReaderTest, CodesPaddedWithBlanksAndSectionsInAnyOrder) {
  // Codes are padded to three places, and the HEADER section comes after the entities. It must be
  // passed over without disturbing the line already read.
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
      "  0\nENDSEC\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
      "  0\nENDSEC\n  0\nEOF\n";
  EXPECT_EQ(Import(text), 1);
  EXPECT_EQ(AllObjects().size(), 1u);
}

TEST_F(DxfReaderTest, FileEndingInsideASectionKeepsWhatCameBefore) {
  // The two lines do not meet, so a complete file would give two objects. Here the section never
  // ends: the import returns 0, yet one line stays in the drawing.
  EXPECT_EQ(Import(EntitiesOf({Line("CUT", {0, 0}, {2, 0}), Line("CUT", {5, 5}, {6, 5})}, false)),
            0);
  EXPECT_EQ(AllObjects().size(), 1u);
}

TEST_F(DxfReaderTest, DamagedValuesNeverReachTheDrawing) {
  // The bad values are of several kinds: nan and inf, 1e999, which is too large for a double, a
  // negative radius, and 1e308, which is still finite but overflows as soon as it is doubled. The
  // entities that hold them are dropped one by one without failing the import.
  EXPECT_EQ(
      Import(EntitiesOf({Line("CUT", {0, 0}, {2, 0}),
                         {{0, "LINE"}, {10, "nan"}, {20, "0"}, {11, "1e999"}, {21, "0"}},
                         {{0, "CIRCLE"}, {10, "1"}, {20, "1"}, {40, "-1"}},
                         {{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "1e300"}},
                         {{0, "TEXT"}, {10, "inf"}, {20, "0"}, {1, "X"}},
                         // Finite, but beyond the reach that jobs take.
                         {{0, "LINE"}, {10, "2e9"}, {20, "0"}, {11, "3"}, {21, "0"}},
                         {{0, "CIRCLE"}, {10, "1e308"}, {20, "0"}, {40, "0.7"}},
                         {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1e308"}},
                         {{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1e12"}, {1, "X"}},
                         // A text whose letters are stretched beyond reach.
                         {{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {41, "1e308"}, {1, "X"}}})),
      1);
  EXPECT_TRUE(AllCoordinatesFinite());
  EXPECT_EQ(AllObjects().size(), 2u) << "the line, and the arc whose sweep is cut to a turn";
}

/// What the reader told the host it passed over, as "KIND count" or "far count" words.
std::vector<std::string> PassedOver() {
  std::vector<std::string> words;
  for (const standin::PassedOverCount& item : standin::TakePassedOver()) {
    // An entity dropped for its coordinates is listed as "far" and loses its kind, so a far circle
    // reads "far 1" and not "CIRCLE 1".
    const bool far = item.reason == host::PassedOverReason::kFarCoordinate;
    words.push_back((far ? std::string("far") : item.kind) + " " + std::to_string(item.count));
  }
  return words;
}

TEST_F(DxfReaderTest, WhatIsPassedOverIsToldByKindAndReason) {
  // Drops whatever earlier imports have left, which would otherwise show up in the first list.
  standin::TakePassedOver();
  EXPECT_EQ(Import(EntitiesOf({{{0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "1"}},
                               {{0, "SPLINE"}, {10, "0"}, {20, "0"}},
                               {{0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}},
                               {{0, "POINT"}, {10, "1"}, {20, "1"}}})),
            1);
  EXPECT_TRUE(AllObjects().empty());
  // The two LWPOLYLINE entities are counted together although a SPLINE stands between them, and
  // the kinds come in the order in which they first appeared.
  EXPECT_EQ(PassedOver(), (std::vector<std::string>{"LWPOLYLINE 2", "SPLINE 1", "POINT 1"}));

  EXPECT_EQ(Import(EntitiesOf({Line("0", {0, 0}, {2, 0}),
                               {{0, "CIRCLE"}, {10, "1e308"}, {20, "0"}, {40, "0.7"}}})),
            1);
  EXPECT_EQ(PassedOver(), (std::vector<std::string>{"far 1"}));
  EXPECT_EQ(Import(EntitiesOf({Line("0", {0, 0}, {2, 0})})), 1);
  EXPECT_TRUE(PassedOver().empty()) << "nothing passed over, nothing told";
}

TEST(DxfColours, NumbersMapAsTheFormatSays) {
  const std::pair<int, host::Rgb> cases[] = {
      {0, {255, 255, 255}},
      {1, {255, 0, 0}},
      {7, {0, 0, 0}},
      {8, {100, 340 & 0xFF, 340 & 0xFF}},
      {9, {370 & 0xFF, 100, 100}},
      {10, {100, 100, 100}},
      {256, {100, 100, 100}},
      {-3, {10, 100, 100}},
  };
  for (const auto& [number, rgb] : cases) EXPECT_EQ(dxf::DXFColorToRGB(number), rgb) << number;
  // The same step of 30 fits here from a base of 115: 2 gives 115 + 60 = 175 in green and blue,
  // and 3 gives 115 + 90 = 205 in red.
  EXPECT_EQ(dxf::NewLayerColor(0), (host::Rgb{115, 115, 115}));
  EXPECT_EQ(dxf::NewLayerColor(2), (host::Rgb{115, 175, 175}));
  EXPECT_EQ(dxf::NewLayerColor(3), (host::Rgb{205, 115, 115}));
}

TEST(DxfBulge, BulgeOfOneIsAHalfCircleEitherWay) {
  // The bulge is the tangent of a quarter of the sweep, so 1 stands for pi / 4 * 4 = pi. Its sign
  // gives the direction, while the sweep is reported as a positive size either way.
  for (const double bulge : {1.0, -1.0}) {
    const auto arc = dxf::BulgeToArc({0, 0}, bulge, {2, 0});
    ASSERT_TRUE(arc.has_value());
    ExpectNear(arc->centre, {1, 0}, 1e-12);
    EXPECT_NEAR(arc->radius, 1.0, 1e-12);
    EXPECT_NEAR(arc->sweep, std::numbers::pi, 1e-12);
  }
  // A quarter turn has a sweep of pi / 2, hence the tangent of pi / 8. Positive means
  // counter-clockwise, which puts the centre at (0, 0) and not at (1, 1).
  const auto quarter = dxf::BulgeToArc({1, 0}, std::tan(std::numbers::pi / 8.0), {0, 1});
  ASSERT_TRUE(quarter.has_value());
  ExpectNear(quarter->centre, {0, 0}, 1e-9);
  ExpectNear(quarter->End(), {0, 1}, 1e-9);
  // Equal end points leave no chord to measure a radius from, so there is no arc.
  EXPECT_FALSE(dxf::BulgeToArc({1, 1}, 1.0, {1, 1}).has_value());
}

}  // namespace
}  // namespace tormid::test
