// The metrics of a face realised at a height, and style names from a weight.

#include <cmath>
#include <cstdlib>

#include "host/text.h"
#include "host/windowing.h"

namespace host {

namespace {
constexpr int kBoldWeight = 600;
}  // namespace

TextMetrics GetTextMetrics(const std::string& face_name, int height) {
  const int font = FindFontByName(face_name);
  // Any capital height gives the proportions; the cell is then sized to the request.
  const FontLineMetrics metrics = GetFontLineMetrics(font, 1.0);
  const double cell = metrics.ascent + metrics.descent;
  if (cell <= 0.0 || height == 0) return {};
  // A negative height asks for the em size, a positive one for the cell.
  const double em_per_cell = GetFontScale(font) / cell;
  const double cell_height = height < 0 ? -height / em_per_cell : height;
  return {static_cast<int>(std::lround(cell_height * metrics.ascent / cell)),
          static_cast<int>(std::lround(cell_height))};
}

std::optional<std::string> StyleNameFromWeight(const std::string&, int weight, bool italic) {
  const bool bold = weight >= kBoldWeight;
  if (bold && italic) return "Bold Italic";
  if (bold) return "Bold";
  if (italic) return "Italic";
  return std::nullopt;
}

}  // namespace host
