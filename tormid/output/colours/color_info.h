#pragma once
// The working list of colours that both colour dialogs edit, and the colour-information text
// that carries a colour's vinyl data: vendor, type, part number and notes joined by single
// tabs, with no tab after the notes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/entity.h"
#include "host/export.h"

namespace tormid::colours {

/// The longest texts a colour keeps, in characters; longer ones are cut to these.
inline constexpr std::size_t kNameLength = 47;
inline constexpr std::size_t kVendorLength = 47;
inline constexpr std::size_t kTypeLength = 47;
inline constexpr std::size_t kPartNumberLength = 31;
inline constexpr std::size_t kNotesLength = 127;
/// The longest text an edit hands over.
inline constexpr std::size_t kEditTextLength = 255;

/// The nodes come and go twenty at a time.
inline constexpr std::int16_t kNodeGrowth = 20;

inline constexpr char kInformationSeparator = '\t';

enum class NodeState : std::int16_t { kUntouched = -1, kNew = 0, kDeleted = 1, kChanged = 2 };

/// One colour of the dialogs' working list. Nodes below the palette count mirror the palette
/// entries in palette order; later ones are additions.
struct ColorInfoNode {
  std::int16_t palette_key = 0;  // the palette index it was read from; -1 when made here
  std::string name;
  host::Rgb colour;
  std::string vendor;
  std::string type;
  std::string part_number;
  std::string notes;
  bool locked = false;  // the palette entry may not be deleted: its layers hold objects
  NodeState state = NodeState::kNew;
};

/// The node list. Its size is the capacity: every element is a node that may be taken; the
/// count of nodes in use is kept beside it, and never passes the size.
using ColorNodes = std::vector<ColorInfoNode>;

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
