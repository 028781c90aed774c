// The DXF reader's entry points and its sections: HEADER and BLOCKS are read over, TABLES adds
// a palette colour for every layer's colour number, ENTITIES builds the drawing.

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "host/export.h"
#include "host/guards.h"
#include "tormid/exchange/dxf/dxf_colors.h"
#include "tormid/exchange/dxf/dxf_entities.h"
#include "tormid/exchange/dxf/dxf_pairs.h"
#include "tormid/exchange/import_frame.h"

namespace tormid::dxf {

namespace {

constexpr std::int32_t kNameCode = 0;
constexpr std::int32_t kSectionNameCode = 2;
constexpr std::int32_t kColorCode = 62;

enum class Section { kHeader, kTables, kBlocks, kEntities };

bool IsName(const GroupPair& pair, std::string_view name) {
  return pair.code == kNameCode && FirstWord(pair.value) == name;
}

/// True at the next section start; false at "EOF" or the end of the file.
bool FindDXFSection(PairReader& reader) {
  while (std::optional<GroupPair> pair = reader.Next()) {
    if (IsName(*pair, "SECTION")) return true;
    if (IsName(*pair, "EOF")) return false;
  }
  return false;
}

/// The section that a section start names; none for a section of another name, which is
/// then passed over, or at the end of the file.
std::optional<Section> ReadDXFSectionName(PairReader& reader) {
  while (std::optional<GroupPair> pair = reader.Next()) {
    if (pair->code != kSectionNameCode) continue;
    const std::string_view name = FirstWord(pair->value);
    if (name == "HEADER") return Section::kHeader;
    if (name == "TABLES") return Section::kTables;
    if (name == "BLOCKS") return Section::kBlocks;
    if (name == "ENTITIES") return Section::kEntities;
    return std::nullopt;
  }
  return std::nullopt;
}

/// Reads over a section whose content has no effect on the import; 0 at the end of the file.
int SkipDXFSection(PairReader& reader) {
  while (std::optional<GroupPair> pair = reader.Next()) {
    if (IsName(*pair, "ENDSEC")) return 1;
  }
  return 0;
}

/// Makes sure the palette has the colour of every LAYER entry. A colour number carries on to
/// later entries that give none; it is 0 before the first.
int ReadDXFTables(PairReader& reader) {
  enum class Entry { kNone, kLayer, kLineType };
  Entry entry = Entry::kNone;
  std::int32_t color = 0;
  while (std::optional<GroupPair> pair = reader.Next()) {
    if (pair->code == kNameCode) {
      if (entry == Entry::kLayer) EnsureDXFColorLayer(color);
      const std::string_view name = FirstWord(pair->value);
      if (name == "ENDSEC") return 1;
      entry = name == "LAYER" ? Entry::kLayer : name == "LTYPE" ? Entry::kLineType : Entry::kNone;
    } else if (pair->code == kColorCode) {
      if (std::optional<std::int32_t> number = ReadDXFInt(pair->value)) color = *number;
    }
  }
  return 0;
}

int ReadDXFSections(PairReader& reader, host::TextBuild& text) {
  while (FindDXFSection(reader)) {
    const std::optional<Section> section = ReadDXFSectionName(reader);
    if (!section) continue;
    int result = 1;
    switch (*section) {
      case Section::kHeader:
      case Section::kBlocks:
        result = SkipDXFSection(reader);
        break;
      case Section::kTables:
        result = ReadDXFTables(reader);
        break;
      case Section::kEntities:
        result = ReadDXFEntities(reader, TargetList(), text);
        break;
    }
    if (result == 0) return 0;
  }
  return 1;
}

/// Binary DXF begins with this line; the reader reads the text form only.
constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";

/// Whether the stream begins as a binary DXF file; it is left where it was.
bool IsBinaryDxf(std::FILE* stream) {
  std::array<char, kBinarySentinel.size()> head{};
  const long start = std::ftell(stream);
  const std::size_t got = std::fread(head.data(), 1, head.size(), stream);
  if (start >= 0) std::fseek(stream, start, SEEK_SET);
  return got == head.size() && std::string_view(head.data(), head.size()) == kBinarySentinel;
}

}  // namespace

}  // namespace tormid::dxf

/// Reads a DXF drawing into the document; 1 when every section begun was read to its end.
SARVELLO_EXPORT int ReadDXF(std::FILE* stream) {
  return tormid::RunImport([&] {
    int result = 0;
    if (stream && tormid::dxf::IsBinaryDxf(stream)) {
      tormid::NoteUnreadDialect("binary DXF files");
    } else if (stream) {
      tormid::TextBuildScope text;
      if (text.ok()) {
        tormid::dxf::PairReader reader(stream);
        host::BusyScope busy;
        result = tormid::dxf::ReadDXFSections(reader, text.build());
      }
    }
    return tormid::EndImport(result);
  });
}

/// DXF is read, never written.
SARVELLO_EXPORT int WriteDXF() { return 1; }
