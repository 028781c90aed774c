// The native drawing file: its header is checked, its directory walked, and each section read
// by its type: drawings through the record parser, the host's settings into the host.

#include "tormid/exchange/native/drawing_reader.h"

#include <array>
#include <limits>

#include "host/export.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/state.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/parse_table.h"

namespace tormid::native {

namespace {

constexpr int kLastBlockType = 4;
constexpr int kImportNotice = 0;

/// Seeks to a section and checks that the stream is there.
bool SeekSection(std::FILE* stream, long offset) {
  return host::SeekDrawingStream(stream, offset, host::SeekOrigin::kStart) &&
         host::TellDrawingStream(stream) == offset;
}

/// The header of the section at `offset`, when it is one of this kind and type.
std::optional<host::DrawingFileHeader> SectionHeaderAt(std::FILE* stream, long offset,
                                                       host::SectionType type) {
  if (!SeekSection(stream, offset)) return std::nullopt;
  host::DrawingFileHeader header;
  header.stream = stream;
  header.reading_system = kReadingSystem;
  if (!host::ReadSectionHeader(stream, header) || header.kind != kDrawingKind ||
      header.block_type != static_cast<std::uint16_t>(type)) {
    return std::nullopt;
  }
  return header;
}

bool ReadSettingsSection(std::FILE* stream, long offset) {
  if (!SectionHeaderAt(stream, offset, host::SectionType::kHostSettings)) return false;
  return host::ReadHostSettings(stream, host::GetHostState().settings);
}

bool ReadSettingsBlockSection(std::FILE* stream, long offset) {
  const auto header = SectionHeaderAt(stream, offset, host::SectionType::kSettingsBlock);
  if (!header) return false;
  auto& block = host::GetHostState().settings_block;
  const auto first_word = static_cast<std::uint16_t>(block[0] | block[1] << 8);
  if (header->version_major != first_word) return false;
  // The block is read aside, so that a file cut short leaves the host's block as it was.
  std::array<std::uint8_t, host::kSettingsBlockSize> read{};
  if (std::fread(read.data(), 1, read.size(), stream) != read.size()) return false;
  block = read;
  return true;
}

bool ReadDrawingEntry(const host::DrawingFileHeader& header,
                      const host::SectionDirectoryEntry& entry, host::Point2D placement,
                      bool merge) {
  host::ToggleImportState();
  const bool read = ReadDrawingSection(header, static_cast<long>(entry.offset),
                                       static_cast<long>(entry.length), placement, merge);
  if (read) {
    host::PostImportNotify(kImportNotice);
    host::UpdateGuideState();
    host::PostImportRefresh();
  }
  host::ToggleImportState();
  host::CommitImportState();
  return read;
}

bool ReadSection(const host::DrawingFileHeader& header, const host::SectionDirectoryEntry& entry,
                 host::Point2D placement, bool merge) {
  const auto offset = static_cast<long>(entry.offset);
  switch (static_cast<host::SectionType>(entry.type)) {
    case host::SectionType::kDrawing:
      return ReadDrawingEntry(header, entry, placement, merge);
    case host::SectionType::kHostSettings:
      return ReadSettingsSection(header.stream, offset);
    case host::SectionType::kSettingsBlock:
      return ReadSettingsBlockSection(header.stream, offset);
    case host::SectionType::kHostFlag:
      host::GetHostState().section6_seen = true;
      return true;
  }
  return true;  // sections of other types are passed over
}

int ReadDrawingFile(std::FILE* stream, host::Point2D placement, bool merge) {
  const std::optional<host::DrawingFileHeader> header = host::OpenDrawingFile(stream);
  if (!header || !CheckSignature(header->kind, header->block_type)) return 0;
  std::optional<host::SectionDirectory> directory = host::ReadSectionDirectory(*header);
  if (!directory) return 0;
  // A merge, or a file of the other system, brings in drawings only.
  if (merge || header->reading_system != header->writing_system) {
    for (host::SectionDirectoryEntry& entry : directory->entries) {
      if (entry.type != static_cast<std::uint32_t>(host::SectionType::kDrawing)) entry.length = 0;
    }
  }
  for (const host::SectionDirectoryEntry& entry : directory->entries) {
    if (entry.length == 0) continue;
    if (!ReadSection(*header, entry, placement, merge)) return 0;
  }
  return EndImport(1);
}

}  // namespace

int CheckSignature(int kind, int block_type) {
  if (kind != kDrawingKind) return 0;
  if (block_type < 0 || block_type > kLastBlockType) {
    host::ShowMessageNumber(host::Message::kVersionNotSupported);
    return 0;
  }
  return 1;
}

bool ReadDrawingSection(const host::DrawingFileHeader& header, long offset, long length,
                        host::Point2D placement, bool merge) {
  const host::DrawingFormatVersion current = host::GetDrawingFormatVersion();
  host::TokenBuffer first;
  host::TokenBuffer second;
  if (length < 0 || offset > std::numeric_limits<long>::max() - length) return false;
  const std::optional<host::DrawingFileHeader> section =
      SectionHeaderAt(header.stream, offset, host::SectionType::kDrawing);
  if (!section || section->version_major != current.major ||
      section->version_minor != current.minor) {
    return false;
  }
  host::DrawingVersionRecord version;
  version.current_major = current.major;
  version.current_minor = current.minor;
  version.section_major = section->version_major;
  version.section_minor = section->version_minor;
  version.reading_system = section->reading_system;
  version.writing_system = section->writing_system;

  DrawingParseContext context;
  InitParseContext(context, placement, merge);
  const host::DrawingParseTable table = BuildDrawingParseTable();
  const bool parsed =
      host::ParseDrawingRecords(*section, offset + length, table, version, first, second, &context);
  // What a section left open is finished, whether it ended well or not.
  FinishOpenObjects(context);
  if (parsed && !merge) host::GetHostState().current_list = host::GetDrawingEntityList();
  return parsed;
}

}  // namespace tormid::native

/// Reads a native drawing file, each coordinate shifted by (x, y); a merge adds only its
/// drawings to the open document. 1 when every section read succeeded.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the export's name is fixed by its callers.
SARVELLO_EXPORT int _ReadSarvelloDrawing(std::FILE* stream, double x, double y, int merge) {
  return tormid::RunImport([&] {
    return tormid::native::ReadDrawingFile(stream, {x, y}, merge != 0);
  });
}

SARVELLO_EXPORT int TReadSarvelloDrawing(std::FILE* stream, double x, double y, int merge) {
  return _ReadSarvelloDrawing(stream, x, y, merge);
}

SARVELLO_EXPORT int CheckSignature(int kind, int block_type) {
  return host::RunRoutine([&] { return tormid::native::CheckSignature(kind, block_type); });
}
