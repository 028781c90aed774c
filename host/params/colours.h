#pragma once
// The colour records that the host and Tormid exchange: the working list of colours that the
// colour dialogs edit (and that a caller of DoLoadColor hands over), and what a job gives the
// colour commands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/entity.h"

namespace host {

/// The longest texts a colour keeps, in characters; longer ones are cut to these.
inline constexpr std::size_t kColourNameLength = 47;
inline constexpr std::size_t kVendorLength = 47;
inline constexpr std::size_t kVinylTypeLength = 47;
inline constexpr std::size_t kPartNumberLength = 31;
inline constexpr std::size_t kNotesLength = 127;

enum class NodeState : std::int16_t { kUntouched = -1, kNew = 0, kDeleted = 1, kChanged = 2 };

/// One colour of the dialogs' working list. Nodes below the palette count mirror the palette
/// entries in palette order; later ones are additions.
struct ColorInfoNode {
  std::int16_t palette_key = 0;  // the palette index it was read from; -1 when made in a dialog
  std::string name;
  Rgb colour;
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

/// ModifyColorInfos from a job: the vinyl library that its Load button opens.
struct ColourSpecsParams {
  std::string library;
};

/// DoLoadColor from a job: the library to offer beside an empty colour list.
struct LoadColourParams {
  std::string library;
};

/// SetNewForeground from a job: the colour's palette index, and whether the selection moves.
struct NewForegroundParams {
  int colour = 0;
  bool apply = false;
};

}  // namespace host
