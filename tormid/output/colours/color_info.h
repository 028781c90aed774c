#pragma once
// The working list of colours that both colour dialogs edit, and the colour-information text
// that carries a colour's vinyl data: vendor, type, part number and notes joined by single
// tabs, with no tab after the notes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/entity.h"
#include "host/export.h"
#include "host/params/colours.h"

namespace tormid::colours {

using host::ColorInfoNode;
using host::ColorNodes;
using host::NodeState;

inline constexpr std::size_t kNameLength = host::kColourNameLength;
inline constexpr std::size_t kVendorLength = host::kVendorLength;
inline constexpr std::size_t kTypeLength = host::kVinylTypeLength;
inline constexpr std::size_t kPartNumberLength = host::kPartNumberLength;
inline constexpr std::size_t kNotesLength = host::kNotesLength;
/// The longest text an edit hands over.
inline constexpr std::size_t kEditTextLength = 255;

/// The nodes come and go twenty at a time.
inline constexpr std::int16_t kNodeGrowth = 20;

inline constexpr char kInformationSeparator = '\t';

/// The first `length` characters of a text.
std::string FitField(std::string_view text, std::size_t length);

/// The four fields of a colour-information text.
struct VinylInfo {
  std::string vendor;
  std::string type;
  std::string part_number;
  std::string notes;
};

/// Splits a colour-information text: up to the first tab the vendor, up to the second the
/// type, up to the third the part number, the rest the notes; each cut to its field. A text of
/// two characters or fewer gives four empty fields, and a field that the text's end cuts short
/// leaves the later ones empty.
VinylInfo DecodeVinylInfo(std::string_view text);
/// The colour-information text of a node.
std::string InformationText(const ColorInfoNode& node);

/// True when a node in use (deleted ones included) has exactly this name.
bool NameUsed(const ColorNodes& nodes, std::int16_t count, std::string_view name);

}  // namespace tormid::colours

/// Makes sure a node is free beyond `count`: when none is, grows the list by twenty nodes.
/// When it cannot grow, `capacity` stays and callers add nothing more.
SARVELLO_EXPORT void GrowColorNodeRecord(tormid::colours::ColorNodes* nodes, std::int16_t count,
                                         std::int16_t* capacity);
/// Adds `n` blank nodes at the capacity, counting each in `capacity`; stops at the first that
/// cannot be made.
SARVELLO_EXPORT void AllocateColorInfos(tormid::colours::ColorNodes* nodes, std::int16_t* capacity,
                                        std::int16_t n);
/// DecodeVinylInfo into the caller's fixed fields of 48, 48, 32 and 128 characters, each ended
/// by a zero.
SARVELLO_EXPORT void DecodeVinylInfo(const char* text, char* vendor, char* type, char* part_number,
                                     char* notes);
