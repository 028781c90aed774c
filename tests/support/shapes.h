#pragma once
// Short ways to draw in tests. Every shape goes last into a list (by default the current layer)
// and is finished.

#include <string_view>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace sarvello::test {

/// The layer that takes new objects (HostState::current_list).
host::Handle CurrentList();

/// A closed path through the points, in the order given.
host::Handle DrawPolygon(const std::vector<host::Point2D>& points, host::Handle list = 0);
/// A counter-clockwise rectangle path from the minimum corner.
host::Handle DrawRectangle(host::Point2D min, host::Point2D max, host::Handle list = 0);
/// A counter-clockwise circle path of four quarter cubics, from its rightmost point.
host::Handle DrawCircle(host::Point2D centre, double radius, host::Handle list = 0);
/// One object from absolute "M x y L x y C x1 y1 x2 y2 x y Z" loops: one loop makes a path,
/// several a compound. Z adds a line only where the ends differ. 0 when the text is malformed.
host::Handle DrawPath(std::string_view text, host::Handle list = 0);
/// A compound of closed polygons.
host::Handle DrawCompound(const std::vector<std::vector<host::Point2D>>& loops,
                          host::Handle list = 0);

/// How a word is lettered: an installed font's family name (empty for the default font), the
/// height of capitals in inches, and the anchor of the baseline's start.
struct Lettering {
  std::string_view font{};
  double height = 1.0;
  host::Point2D anchor{};
};
/// A text object of the word, one character after another. 0 when the host refuses it.
host::Handle DrawWord(std::string_view word, const Lettering& lettering = {},
                      host::Handle list = 0);
/// The glyphs of a text as paths and compounds, one object each, copied into `list` after it is
/// emptied (by default the first scratch list). Empty when nothing was copied.
std::vector<host::Handle> CopyGlyphPaths(host::Handle text,
                                         host::Handle list = host::lists::kFirstScratch);

}  // namespace sarvello::test
