/*
 * Measures, adjusts and commits the characters gathered in a TextBuild. The end mark bounds the
 * text: CommitText writes it first, and the measuring and finiteness loops stop there, so records
 * behind it have no effect.
 */
#include "tormid/exchange/postscript/text_output.h"

#include <cmath>

namespace tormid::postscript {

namespace {
constexpr double kPercent = 0.01;

bool IsFiniteText(const host::TextBuild& build) {
  const host::ArcTextRecord& layout = build.layout;
  const bool layout_finite = host::IsFinite(layout.anchor) && std::isfinite(layout.angle) &&
                             std::isfinite(layout.slant) && std::isfinite(layout.width_ratio) &&
                             std::isfinite(layout.height) && std::isfinite(layout.tracking) &&
                             std::isfinite(layout.line_advance);
  if (!layout_finite) return false;
  for (const host::TextCharRecord& character : build.characters) {
    if (character.code == host::kEndOfText) break;
    if (!std::isfinite(character.size) || !std::isfinite(character.kerning) ||
        !std::isfinite(character.slant)) {
      return false;
    }
  }
  return true;
}

}  // namespace

double MeasureTextLine(const host::TextBuild& build) {
  const host::ArcTextRecord& layout = build.layout;
  double width = 0.0;
  std::size_t shown = 0;
  for (const host::TextCharRecord& character : build.characters) {
    if (character.code == host::kEndOfText) break;
    // A character without a positive size of its own takes the height of the layout.
    const double height = character.size > 0.0 ? character.size : layout.height;
    // Tracking is a percentage of the character height and goes before each character but the
    // first. With tracking 5 and height 0.2, three characters gain two gaps of 0.01.
    if (shown++ > 0) width += layout.tracking * kPercent * height;
    width += host::GetCharAdvance(character.font, character.code, height) * layout.width_ratio +
             character.kerning;
  }
  // Negative kerning or a negative width ratio can pull the sum below zero, hence the absolute
  // value.
  return std::isfinite(width) ? std::abs(width) : 0.0;
}

CommittedText CommitText(host::TextBuild& build, std::size_t count, host::Handle list) {
  host::TextCharRecord end;
  end.code = host::kEndOfText;
  // The mark must be in place before the check below, which would otherwise run on into records
  // past count.
  host::AppendTextChar(build, count, end);
  // The default result has ok true and no handle, so a skipped text does not look like a refusal
  // by the host.
  if (!IsFiniteText(build)) return {};
  const host::Handle text = host::CreateTextEntity(list, build);
  return {text != host::kNoHandle, text};
}

void SetCharAdjustment(host::TextBuild& build, std::size_t index, double adjustment) {
  // A single kerning that is not finite would make CommitText pass over the whole text, so it is
  // dropped here.
  if (index >= build.characters.size() || !std::isfinite(adjustment)) return;
  host::TextCharRecord character = build.characters[index];
  character.kerning = adjustment;
  host::AppendTextChar(build, index, character);
}

}  // namespace tormid::postscript
