#include "tormid/output/colours/color_info.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace tormid::colours {

namespace {

/// A text this short holds no fields.
constexpr std::size_t kShortestInformation = 2;

/// The text up to the next separator, or to the end; `rest` moves past the separator, or to
/// nothing when the text ended first.
std::string_view TakeField(std::string_view& rest, bool& ended) {
  if (ended) return {};
  const std::size_t tab = rest.find(kInformationSeparator);
  if (tab == std::string_view::npos) {
    const std::string_view field = rest;
    rest = {};
    ended = true;
    return field;
  }
  const std::string_view field = rest.substr(0, tab);
  rest.remove_prefix(tab + 1);
  return field;
}

}  // namespace

std::string FitField(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, length));
}

VinylInfo DecodeVinylInfo(std::string_view text) {
  VinylInfo info;
  if (text.size() <= kShortestInformation) return info;
  bool ended = false;
  info.vendor = FitField(TakeField(text, ended), kVendorLength);
  info.type = FitField(TakeField(text, ended), kTypeLength);
  info.part_number = FitField(TakeField(text, ended), kPartNumberLength);
  if (!ended) info.notes = FitField(text, kNotesLength);
  return info;
}

std::string InformationText(const ColorInfoNode& node) {
  std::string text = node.vendor;
  for (const std::string* field : {&node.type, &node.part_number, &node.notes}) {
    text += kInformationSeparator;
    text += *field;
  }
  return text;
}

bool NameUsed(const ColorNodes& nodes, std::int16_t count, std::string_view name) {
  const auto in_use = std::min(nodes.size(), static_cast<std::size_t>(std::max<int>(count, 0)));
  return std::any_of(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(in_use),
                     [&](const ColorInfoNode& node) { return node.name == name; });
}

}  // namespace tormid::colours

using tormid::colours::ColorNodes;

SARVELLO_EXPORT void GrowColorNodeRecord(ColorNodes* nodes, std::int16_t count,
                                         std::int16_t* capacity) {
  if (nodes == nullptr || capacity == nullptr || count < *capacity) return;
  // Counts are 16-bit: a list that would pass their range does not grow.
  if (*capacity > std::numeric_limits<std::int16_t>::max() - tormid::colours::kNodeGrowth) return;
  AllocateColorInfos(nodes, capacity, tormid::colours::kNodeGrowth);
}

SARVELLO_EXPORT void AllocateColorInfos(ColorNodes* nodes, std::int16_t* capacity, std::int16_t n) {
  if (nodes == nullptr || capacity == nullptr) return;
  try {
    for (std::int16_t i = 0; i < n && *capacity < std::numeric_limits<std::int16_t>::max(); ++i) {
      // The list's size follows the capacity, also when a caller's count lagged behind.
      nodes->resize(static_cast<std::size_t>(*capacity) + 1);
      ++*capacity;
    }
  } catch (const std::bad_alloc&) {
    // The nodes made so far stay; callers see no free node beyond them.
  }
}

SARVELLO_EXPORT void DecodeVinylInfo(const char* text, char* vendor, char* type, char* part_number,
                                     char* notes) {
  const tormid::colours::VinylInfo info =
      tormid::colours::DecodeVinylInfo(text != nullptr ? std::string_view(text) : "");
  const auto copy = [](const std::string& field, char* out) {
    if (out == nullptr) return;
    std::memcpy(out, field.data(), field.size());
    out[field.size()] = '\0';
  };
  copy(info.vendor, vendor);
  copy(info.type, type);
  copy(info.part_number, part_number);
  copy(info.notes, notes);
}
