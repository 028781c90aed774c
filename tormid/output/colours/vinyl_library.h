#pragma once
// Vinyl colour libraries: plain-text files in which vinyl makers list their film colours,
// vendor by vendor and type by type.
//
//   %V% Acme                         a vendor: "%V%", a tab or space, the name
//   %T% Gloss                        a colour type of the last vendor
//   Red<tab>123<tab>65535 0 0<tab>x<tab>y<tab>notes
//                                    a colour of the last type: name, part number, three
//                                    16-bit components (only the high byte counts), two
//                                    unused fields, and notes if a sixth field follows
//
// Lines are read in pieces of at most 255 characters; a line of two characters or fewer, and
// a line without a tab that is neither a vendor nor a type, is skipped.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/entity.h"
#include "host/message_numbers.h"

namespace tormid::colours {

struct VinylVendorRecord {
  std::string name;
  std::int16_t first_type = 0;  // index into the types
  std::int16_t type_count = 0;
};

struct VinylTypeRecord {
  std::string name;
  std::int16_t first_colour = 0;  // index into the colours
  std::int16_t colour_count = 0;
};

struct VinylColorRecord {
  std::string name;
  host::Rgb colour;
  std::string information;  // the part number, a tab, and the notes when the line had them
};

/// The types of one vendor, and the colours of one type, are consecutive records.
struct VinylLibrary {
  std::vector<VinylVendorRecord> vendors;
  std::vector<VinylTypeRecord> types;
  std::vector<VinylColorRecord> colours;

  /// The types of a vendor and the colours of a type; empty for an index out of range.
  std::vector<const VinylTypeRecord*> TypesOf(int vendor) const;
  std::vector<const VinylColorRecord*> ColoursOf(int vendor, int type) const;
};

/// What reading a library gave: what was read before any failure, and the failure's line.
struct VinylReadResult {
  VinylLibrary library;
  std::optional<host::LineError> error;
  int line = 0;
};

/// Reads a library to its end or to the first line that breaks its rules; steps the busy
/// state for every line. Running out of memory throws std::bad_alloc.
VinylReadResult ReadVinylLibrary(std::FILE* file);

}  // namespace tormid::colours
