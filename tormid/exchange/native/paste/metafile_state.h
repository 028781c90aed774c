#pragma once
// The state of one metafile conversion: the window's origin and extent in document units, the
// last font, the colours met so far and the writer of the temporary section.

#include <array>
#include <cstdint>
#include <string>

#include "host/geometry_types.h"
#include "host/quenna.h"
#include "tormid/exchange/native/paste/record_writer.h"

namespace tormid::paste {

/// Document units per metafile logical unit.
inline constexpr double kMetafileScale = 0.001;
inline constexpr std::size_t kMaxColours = 100;
inline constexpr std::size_t kPresetColours = 8;
inline constexpr int kColourKind = 2;

struct MetafileColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  std::string name;
};
using ColourTable = std::array<MetafileColour, kMaxColours>;
/// Black, red, yellow, green, cyan, blue, magenta and white, then black entries named
/// "MFColor<index>" for the colours that the picture brings.
ColourTable DefaultColourTable();

struct MetafileState {
  explicit MetafileState(RecordWriter& record_writer, host::Point2D picture_size)
      : writer(record_writer), size(picture_size) {}

  RecordWriter& writer;
  host::Point2D origin;
  host::Point2D size;
  double scale = kMetafileScale;
  double text_height = 1.0;
  double text_width = 0.0;
  double text_slant = 0.0;  // degrees
  int creator_version = 1;
  std::size_t pen_colour = 0;
  std::size_t brush_colour = 0;
  std::size_t text_colour = 0;
  std::size_t colour_count = kPresetColours;
  int text_alignment = 0;
  std::string font_name;
  std::string style_name;
  ColourTable colours = DefaultColourTable();
  bool origin_known = false;
  bool extent_known = false;
  bool drawing_begun = false;
};

}  // namespace tormid::paste

#include <span>
#include <vector>

namespace tormid::paste {

/// The handlers of the records that the conversion plays, by their function numbers.
std::vector<host::MetafileHandlerEntry> MetafileHandlerTable();

/// One path of the points, closed back to its first point when asked; fewer than two points
/// write nothing.
bool PrepareOnePolygonLines(RecordWriter& writer, std::span<const host::Point2D> points,
                            bool closed);
/// A colour definition for each colour, in order; false at the first that fails.
bool PrepareDefaultColors(RecordWriter& writer, std::span<const MetafileColour> colours);

}  // namespace tormid::paste
