/*
 * Draws test shapes into the document through the host's own builders. Polygons, path text and
 * compounds are first turned into Loop values, which WriteLoops and WritePath then write as
 * entities; circles and words use the host's arc and text calls directly. Target sends a shape to
 * the current list when the caller passes 0. The drawing functions give 0 when nothing could be
 * made.
 */
#include "tests/support/shapes.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/state.h"
#include "host/text.h"

namespace sarvello::test {

namespace {

host::Handle Target(host::Handle list) { return list != 0 ? list : CurrentList(); }

// The control points are read only when `curve` is set; a line uses `end` alone.
struct Segment {
  bool curve = false;
  host::Point2D control1;
  host::Point2D control2;
  host::Point2D end;
};
struct Loop {
  host::Point2D start;
  std::vector<Segment> segments;
};

bool WriteLoop(host::Handle head, const Loop& loop) {
  bool ok = host::AddFirstNode(head, loop.start, loop.start);
  for (const Segment& segment : loop.segments) {
    // The test of `ok` stops further nodes from being added after the first failure.
    ok = ok &&
         (segment.curve ? host::AddCurveNode(head, segment.control1, segment.control2, segment.end)
                        : host::AddLineNode(head, segment.end));
  }
  return ok;
}

host::Handle WritePath(host::Handle list, const Loop& loop) {
  const auto path = host::BeginPathEntity(list, host::SubKind::kPath, 0);
  if (!path || !WriteLoop(path->head, loop)) return 0;
  host::FinishEntity(path->object);
  return path->object;
}

host::Handle WriteLoops(host::Handle list, const std::vector<Loop>& loops) {
  if (loops.empty()) return 0;
  // A single loop becomes a plain path, not a compound with one member.
  if (loops.size() == 1) return WritePath(list, loops.front());
  const auto compound = host::BeginPathEntity(list, host::SubKind::kCompound, 0);
  if (!compound) return 0;
  for (const Loop& loop : loops) {
    if (WritePath(compound->head, loop) == 0) return 0;
  }
  host::FinishEntity(compound->object);
  return compound->object;
}

// Needs at least one point, as it reads the first. It adds the closing line itself, so callers
// should not repeat the first point: four corners give four segments.
Loop PolygonLoop(const std::vector<host::Point2D>& points) {
  Loop loop{points.front(), {}};
  for (std::size_t i = 1; i < points.size(); ++i)
    loop.segments.push_back({false, {}, {}, points[i]});
  loop.segments.push_back({false, {}, {}, points.front()});
  return loop;
}

// Reads M, L, C and Z with absolute coordinates, parted by spaces: "M0 0" is refused because "M0"
// is read as one word. "M 0 0 L 1 0 L 1 1 Z" gives a start at (0,0) and three lines, the last
// added by Z. An unknown letter, a missing number or a segment before the first M refuses the
// whole text.
std::optional<std::vector<Loop>> ParseLoops(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<Loop> loops;
  auto point = [&]() -> std::optional<host::Point2D> {
    host::Point2D p;
    if (!(in >> p.x >> p.y)) return std::nullopt;
    return p;
  };
  std::string letter;
  while (in >> letter) {
    if (letter == "M") {
      auto p = point();
      if (!p) return std::nullopt;
      loops.push_back({*p, {}});
    } else if (loops.empty()) {
      return std::nullopt;
    } else if (letter == "L") {
      auto p = point();
      if (!p) return std::nullopt;
      loops.back().segments.push_back({false, {}, {}, *p});
    } else if (letter == "C") {
      // Read in separate statements, since all three take their numbers from the same stream in
      // turn.
      auto c1 = point();
      auto c2 = point();
      auto p = point();
      if (!c1 || !c2 || !p) return std::nullopt;
      loops.back().segments.push_back({true, *c1, *c2, *p});
    } else if (letter == "Z") {
      Loop& loop = loops.back();
      const host::Point2D end = loop.segments.empty() ? loop.start : loop.segments.back().end;
      // Adds a closing line only when the loop is not back at its start, which avoids a segment of
      // no length.
      if (!(end == loop.start)) loop.segments.push_back({false, {}, {}, loop.start});
    } else {
      return std::nullopt;
    }
  }
  return loops;
}

}  // namespace

host::Handle CurrentList() { return host::GetHostState().current_list; }

host::Handle DrawPolygon(const std::vector<host::Point2D>& points, host::Handle list) {
  if (points.empty()) return 0;
  return WritePath(Target(list), PolygonLoop(points));
}

host::Handle DrawRectangle(host::Point2D min, host::Point2D max, host::Handle list) {
  // Runs counter-clockwise when min is below and left of max, so SignedArea is then positive.
  return DrawPolygon({min, {max.x, min.y}, max, {min.x, max.y}}, list);
}

host::Handle DrawCircle(host::Point2D centre, double radius, host::Handle list) {
  const auto path = host::BeginPathEntity(Target(list), host::SubKind::kPath, 0);
  if (!path) return 0;
  // The first node must stand where the arc begins, at angle 0: centre (1,1) and radius 2 give
  // (3,1).
  const host::Point2D start = centre + host::Point2D{radius, 0.0};
  if (!host::AddFirstNode(path->head, start, start) ||
      !host::AddArcNodes(path->head, centre, radius, 0.0, 2.0 * std::numbers::pi)) {
    return 0;
  }
  host::FinishEntity(path->object);
  return path->object;
}

host::Handle DrawPath(std::string_view text, host::Handle list) {
  const auto loops = ParseLoops(text);
  // Text that cannot be read and text without loops both give 0.
  return loops ? WriteLoops(Target(list), *loops) : 0;
}

host::Handle DrawCompound(const std::vector<std::vector<host::Point2D>>& loops, host::Handle list) {
  std::vector<Loop> written;
  for (const auto& points : loops) {
    // Leaves out empty loops, because PolygonLoop needs a first point.
    if (!points.empty()) written.push_back(PolygonLoop(points));
  }
  return WriteLoops(Target(list), written);
}

host::Handle DrawWord(std::string_view word, const Lettering& lettering, host::Handle list) {
  host::TextBuild build;
  if (!host::BeginTextBuild(build)) return 0;
  build.layout.anchor = lettering.anchor;
  build.layout.height = lettering.height;
  host::TextCharRecord character = build.attributes;
  // Without a font name, the character keeps the font that the new build came with.
  if (!lettering.font.empty()) character.font = host::FindFontByName(std::string(lettering.font));
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Goes through unsigned char, so that a byte above 127 does not become a negative code where
    // char is signed. Each byte is one character.
    character.code = static_cast<unsigned char>(word[i]);
    host::AppendTextChar(build, i, character);
  }
  const host::Handle text = host::CreateTextEntity(Target(list), build);
  // Ends the build whether or not the text was created.
  host::EndTextBuild(build);
  if (text != 0) host::FinishEntity(text);
  return text;
}

std::vector<host::Handle> CopyGlyphPaths(host::Handle text, host::Handle list) {
  // Empties the list first, so the result holds only the glyphs of this text; whatever the list
  // held before is lost.
  host::ClearEntityList(list);
  std::vector<host::Handle> glyphs;
  if (!host::CopyEntityAsPaths(text, list)) return glyphs;
  for (const host::Handle glyph : host::Members(list)) glyphs.push_back(glyph);
  return glyphs;
}

}  // namespace sarvello::test
