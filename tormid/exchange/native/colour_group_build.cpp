// Colour layers, group numbers and the guide and registration blocks.

#include <limits>

#include "host/layers.h"
#include "tormid/exchange/native/build_rules.h"
#include "tormid/exchange/native/drawing_build.h"

namespace tormid::native {

namespace {

/// Digits past this many cannot give a number that any group may take.
constexpr std::size_t kMaxGroupDigits = 12;
constexpr int kDecimal = 10;

/// The drawing layer of a colour, made with these components when there is none yet.
host::Handle LayerOfColour(DrawingParseContext& context, const std::string& name, host::Rgb rgb,
                           const std::string& information) {
  // A layer that already has this name wins, and both rgb and information are then ignored. Only a
  // layer made here is recorded in new_colour_layer.
  if (host::Handle layer = host::GetColorLayerByName(name)) return layer;
  if (!host::CreateColorLayer(name, rgb, information)) return host::kNoHandle;
  context.new_colour_layer = host::GetColorLayerByName(name);
  return context.new_colour_layer;
}

void SetPanelTarget(DrawingParseContext& context, const std::string& name) {
  // When no layer is found the earlier panel target stays. BeginCompound reads panel_targets[0] as
  // the parent of a panel layout opened at depth 0.
  if (host::Handle panel = host::FindColorLayerByName(name)) {
    context.new_colour_panel_layer = panel;
    context.panel_targets[0] = panel;
  }
}

/// The group number plus the base; none when it cannot be a group number.
std::optional<std::int32_t> GroupWithBase(const DrawingParseContext& context,
                                          std::string_view name) {
  // The sum is made in 64 bits, so the range check sees the true value: 3000000000 with base 0
  // gives none instead of wrapping to a negative group.
  const std::int64_t number = GroupNumberOf(name) + context.group_base;
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace

ParseResult SelectColour(DrawingParseContext& context, std::string_view name, bool panel_too) {
  // Only the target of depth 0 changes below, so a colour cannot be selected while a compound is
  // open.
  if (context.depth != 0) return ParseResult::kOutOfPlace;
  context.colour_name = std::string(name);
  // A name without a layer gets one in the components that DefineColour last stored.
  const host::Handle layer = LayerOfColour(context, context.colour_name, context.components, {});
  if (layer == host::kNoHandle) return ParseResult::kBuildFailed;
  context.targets[0] = layer;
  if (panel_too) SetPanelTarget(context, context.colour_name);
  return ParseResult::kTaken;
}

// Unlike SelectColour this is taken at any depth. An open compound keeps its own target, and the
// new layer receives objects once depth 0 is reached again.
ParseResult DefineColour(DrawingParseContext& context, std::string_view name, host::Rgb rgb,
                         const std::optional<std::string>& information) {
  context.colour_name = std::string(name);
  context.components = rgb;
  if (host::ColorLayerExists(context.colour_name)) {
    context.targets[0] = host::GetColorLayerByName(context.colour_name);
    SetPanelTarget(context, context.colour_name);
    return ParseResult::kTaken;
  }
  const host::Handle layer =
      LayerOfColour(context, context.colour_name, rgb, information.value_or(std::string{}));
  if (layer == host::kNoHandle) return ParseResult::kBuildFailed;
  context.targets[0] = layer;
  SetPanelTarget(context, context.colour_name);
  return ParseResult::kTaken;
}

// Reads leading digits only: "37b2" gives 3, then 37, and stops at the letter. An empty name, or
// one that starts with a sign, gives 0.
std::int64_t GroupNumberOf(std::string_view name) {
  std::int64_t number = 0;
  for (std::size_t i = 0; i < name.size() && i < kMaxGroupDigits; ++i) {
    if (name[i] < '0' || name[i] > '9') break;
    number = number * kDecimal + (name[i] - '0');
  }
  return number;
}

ParseResult BeginGroup(DrawingParseContext& context, std::string_view name, bool refuse_zero) {
  const std::optional<std::int32_t> group = GroupWithBase(context, name);
  // A number out of range leaves the context untouched, so a group already open stays current.
  if (!group) return ParseResult::kOutOfPlace;
  context.previous_group = context.current_group;
  context.current_group = *group;
  context.group_active = true;
  // Zero is judged after the base is added: "0" with base 100 opens group 100.
  if (refuse_zero && context.current_group == 0) return ParseResult::kOutOfPlace;
  return ParseResult::kTaken;
}

ParseResult EndGroup(DrawingParseContext& context) {
  // Tagged reads this flag, so objects made from now on take no group. Ending when no group is
  // open is also taken.
  context.group_active = false;
  context.current_group = 0;
  return ParseResult::kTaken;
}

ParseResult DefineGroup(DrawingParseContext& context, std::string_view name, bool refuse_zero) {
  // Here the number is judged as written, before the base is added.
  if (refuse_zero && GroupNumberOf(name) == 0) return ParseResult::kOutOfPlace;
  const std::optional<std::int32_t> group = GroupWithBase(context, name);
  if (!group) return ParseResult::kOutOfPlace;
  // Group 0 is no group: there is nothing to define.
  if (*group == 0) return ParseResult::kTaken;
  return host::DefineEntityGroup(*group) ? ParseResult::kTaken : ParseResult::kBuildFailed;
}

ParseResult BeginGuides(DrawingParseContext& context) {
  // Only the current depth is redirected, and compounds opened from it take the guide list as
  // their parent. At depth 0, SelectColour or DefineColour puts a colour layer back.
  context.targets[static_cast<std::size_t>(context.depth)] = host::lists::kGuides;
  return ParseResult::kTaken;
}

ParseResult BeginRegistration(DrawingParseContext& context) {
  context.targets[static_cast<std::size_t>(context.depth)] = host::lists::kRegistrationMarks;
  return ParseResult::kTaken;
}

}  // namespace tormid::native
