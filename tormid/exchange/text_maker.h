#pragma once
// Text objects made by the readers: the layout record filled from the file's values, the
// characters in the host's current font and style, one after another with a closing 0.

#include <optional>
#include <string_view>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/text.h"

namespace tormid {

/// Where a text sits and how it is drawn. Lengths in inches, angles in radians.
struct TextSpec {
  host::Point2D origin;
  double angle = 0.0;
  double slant = 0.0;
  double width_ratio = 1.0;
  double height = 1.0;
  host::TextAlignment alignment = host::TextAlignment::kLeft;
};

/// True when the text's place, its height and the width its letters take for that height lie
/// within reach (kFarthestReach).
bool IsInReach(const TextSpec& spec);
/// True when every number of the text's description is finite and the text is in reach, so that
/// it can be built. A text out of reach is counted as passed over by the import under way.
bool CanBuild(const TextSpec& spec);

/// Fills the builder with the layout and the bytes of a text, each a character code, in the
/// host's current font and style.
void FillTextBuild(host::TextBuild& build, const TextSpec& spec, std::string_view text);

/// Makes the text last in a list; 0 when the host refused.
host::Handle MakeText(host::TextBuild& build, host::Handle list, const TextSpec& spec,
                      std::string_view text);

/// The box of a text laid straight at the origin with its height, unstretched and unslanted,
/// as the host draws it; none when it cannot be measured.
std::optional<host::Box2D> MeasureTextLine(host::TextBuild& build, double height,
                                           std::string_view text);

}  // namespace tormid
