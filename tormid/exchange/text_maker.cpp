/*
 * Turns a TextSpec and a string of bytes into a text entity of the host. FillTextBuild writes
 * layout and characters into the caller's builder, MakeText creates the entity from it, and
 * MeasureTextLine makes one for a moment to get its box. None of these three checks the spec, so a
 * caller asks CanBuild first.
 */
#include "tormid/exchange/text_maker.h"

#include <cmath>

#include "host/entities.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid {

namespace {
/// Texts are measured in a scratch list, which the host empties after every command.
constexpr host::Handle kMeasureList = host::lists::kFirstScratch;
}  // namespace

bool IsInReach(const TextSpec& spec) {
  // The product is tested too: a height of 1e6 and a ratio of 1e4 make 1e10, beyond the reach of
  // 1e9. A NaN fails the comparison in InReach.
  return InReach(spec.origin) && InReach(spec.height) && InReach(spec.height * spec.width_ratio);
}

bool CanBuild(const TextSpec& spec) {
  if (!IsInReach(spec)) {
    NoteFarShape();
    return false;
  }
  return std::isfinite(spec.angle) && std::isfinite(spec.slant) && std::isfinite(spec.width_ratio);
}

void FillTextBuild(host::TextBuild& build, const TextSpec& spec, std::string_view text) {
  host::InitCharAttributes(build);
  host::ArcTextRecord& layout = build.layout;
  layout.anchor = spec.origin;
  layout.alignment = spec.alignment;
  layout.angle = spec.angle;
  layout.slant = spec.slant;
  layout.width_ratio = spec.width_ratio;
  layout.height = spec.height;
  const host::HostState& state = *Bound().state;
  build.attributes.font = state.font;
  build.attributes.style = state.style;
  // Copied after font and style are set, so that each character carries them.
  host::TextCharRecord character = build.attributes;
  std::size_t index = 0;
  for (const char c : text) {
    character.code = static_cast<unsigned char>(c);
    host::AppendTextChar(build, index++, character);
  }
  // The closing code follows the last character, at index 0 for an empty text.
  character.code = host::kEndOfText;
  host::AppendTextChar(build, index, character);
}

host::Handle MakeText(host::TextBuild& build, host::Handle list, const TextSpec& spec,
                      std::string_view text) {
  FillTextBuild(build, spec, text);
  return host::CreateTextEntity(list, build);
}

std::optional<host::Box2D> MeasureTextLine(host::TextBuild& build, double height,
                                           std::string_view text) {
  TextSpec straight;
  straight.height = height;
  const host::Handle measured = MakeText(build, kMeasureList, straight, text);
  if (!measured) return std::nullopt;
  const host::Box2D box = host::GetEntityBox(measured);
  // Deleted after its box is read but before the empty test, so neither return leaves it in the
  // list.
  host::DeleteEntity(measured);
  if (box.IsEmpty()) return std::nullopt;
  return box;
}

}  // namespace tormid
