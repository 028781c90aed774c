#pragma once
// Quenna, the drawing-file library: the native drawing file's container (file header, section
// directory, section headers and tagged records), the record parser that hands each record to a
// callback by its tag, the record writer, the playing of metafile records, and the text services
// of the script reader.
//
// The encoding is our own and little-endian (docs/formats.md). A record is a 16-bit tag, two
// 32-bit lengths and two byte strings; every length is checked against the section before a byte
// is read, and records of unknown tags are skipped.

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/geometry_types.h"
#include "host/records.h"
#include "host/windowing.h"

namespace host {

/// The version of the drawing format that this library reads and writes.
struct DrawingFormatVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
};
DrawingFormatVersion GetDrawingFormatVersion();

/// The header of a drawing file, and of each of its sections. All but the stream are stored in
/// the file, in this order and at these widths.
struct DrawingFileHeader {
  std::FILE* stream = nullptr;
  std::uint8_t reading_system = 0;  // set by the reader before a section header is read
  std::uint8_t format_byte = 0;
  std::uint8_t writing_system = 0;
  std::uint8_t reserved7 = 0;
  std::uint16_t version_major = 0;
  std::uint16_t version_minor = 0;
  std::uint16_t format_field12 = 0;
  std::uint16_t format_field14 = 0;
  std::uint16_t format_field16 = 0;
  std::array<char, 32> creator{};  // zero-padded
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint16_t year = 0;
  std::uint16_t kind = 0;
  std::uint16_t block_type = 0;  // 0 in a file header; the section's type in a section header
  std::array<std::uint8_t, 72> reserved58{};
  std::uint32_t reserved130 = 0;
};
/// The bytes that a header takes in the file.
inline constexpr std::size_t kDrawingHeaderBytes = 130;

enum class SectionType : std::uint32_t {
  kDrawing = 1,
  kHostSettings = 3,
  kSettingsBlock = 4,
  kHostFlag = 6,
};

struct SectionDirectoryEntry {
  std::uint32_t type = 0;
  std::uint32_t offset = 0;  // of the section's header, from the start of the file
  std::uint32_t length = 0;  // of the whole section, header included
};
inline constexpr std::size_t kMaxSections = 15;
struct SectionDirectory {
  std::vector<SectionDirectoryEntry> entries;  // at most kMaxSections
};

/// Reads the file header at the stream's position and keeps the stream in it; none when the
/// stream ends first.
std::optional<DrawingFileHeader> OpenDrawingFile(std::FILE* stream);
/// Reads the directory that follows the file header; none when it is cut short or holds more
/// than kMaxSections entries.
std::optional<SectionDirectory> ReadSectionDirectory(const DrawingFileHeader& header);

enum class SeekOrigin : int { kStart = 0, kEnd = 2 };
bool SeekDrawingStream(std::FILE* stream, long offset, SeekOrigin origin);
/// The stream's position; -1 when it has none.
long TellDrawingStream(std::FILE* stream);
/// Reads a section header at the stream's position into the record; its reading system code
/// stays as the caller set it. False when the stream ends first.
bool ReadSectionHeader(std::FILE* stream, DrawingFileHeader& header);

/// The bytes of one part of a record. A buffer that holds nothing is empty.
struct TokenBuffer {
  static constexpr std::size_t kEntries = 1024;
  TokenBuffer() { data.reserve(kEntries); }
  std::vector<std::uint8_t> data;
  bool empty() const { return data.empty(); }
};
/// Empties a buffer for the next record.
void PrepareTokenBuffer(TokenBuffer& buffer);

/// What every callback receives first: the version this library reads and the version and
/// system codes of the section being parsed.
struct DrawingVersionRecord {
  std::uint16_t reserved = 0;
  std::uint16_t current_major = 0;
  std::uint16_t current_minor = 0;
  std::uint16_t section_major = 0;
  std::uint16_t section_minor = 0;
  std::uint8_t reading_system = 0;
  std::uint8_t writing_system = 0;
};

/// A record's callback: 1 goes on, 2 ends the section successfully, 0 skips the sub-drawing that
/// the record opens, and a negative result ends the parse with failure.
using DrawingParseCallback = int (*)(const DrawingVersionRecord* version, TokenBuffer* first,
                                     TokenBuffer* second, void* context);
struct DrawingParseEntry {
  std::uint16_t tag = 0;
  DrawingParseCallback callback = nullptr;
};
using DrawingParseTable = std::vector<DrawingParseEntry>;

namespace parse_result {
inline constexpr int kSkipSubDrawing = 0;
inline constexpr int kTaken = 1;
inline constexpr int kDrawingEnded = 2;
}  // namespace parse_result

/// The tags that open and close a sub-drawing, which the parser skips whole when told to.
inline constexpr std::uint16_t kSubDrawingBeginTag = 0x1014;
inline constexpr std::uint16_t kSubDrawingEndTag = 0x1015;

/// Parses the records from the stream's position up to `section_end`, handing each to the
/// callback of its tag with its two parts in the buffers. True only when a callback ended the
/// drawing; false when a callback failed, a record was cut short or the section ended first.
bool ParseDrawingRecords(const DrawingFileHeader& section, long section_end,
                         const DrawingParseTable& table, const DrawingVersionRecord& version,
                         TokenBuffer& first, TokenBuffer& second, void* context);

/// Writes a header at the position of the header's stream.
bool BeginDrawingSection(const DrawingFileHeader& header);
/// Writes one record to the header's stream; a null buffer is an empty part.
bool WriteDrawingRecord(const DrawingFileHeader& header, std::uint16_t tag,
                        const TokenBuffer* first, const TokenBuffer* second);

/// One section of a whole file: its type and its bytes, from its header on.
struct DrawingSection {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> bytes;
};
/// Writes a whole file: the header, the directory and the sections in order.
bool WriteDrawingFile(std::FILE* stream, const DrawingFileHeader& header,
                      std::span<const DrawingSection> sections);

/// The host settings as a settings section stores them.
bool ReadHostSettings(std::FILE* stream, HostSettings& settings);
bool WriteHostSettings(std::FILE* stream, const HostSettings& settings);

// ---- metafiles

/// Whether a picture's metafile can be played: a sound header and records that fit.
bool IsMetafileValid(const MetafilePicture& picture);
/// The picture's size in inches, from its extents; the preset where it gives none.
Point2D GetMetafilePictSize(const MetafilePicture& picture, Point2D preset);

/// One record handed to a handler: its function, its size in words, its number of parameter
/// words and its place among the records.
struct MetafileRecordWords {
  std::uint16_t function = 0;
  std::uint32_t record_words = 0;
  std::uint32_t parameter_count = 0;
  std::uint32_t index = 0;
};
/// 1 goes on, 0 stops the play.
using MetafileHandler = int (*)(MetafileRecordWords words, const std::uint16_t* parameters,
                                void* state);
struct MetafileHandlerEntry {
  std::uint16_t function = 0;
  MetafileHandler handler = nullptr;
  std::string name;  // the handler's name, for the trace
};
/// Plays the records in order, each whose function has an entry to its handler. False when the
/// metafile is unsound or a handler stopped the play.
bool EnumMetafileRecords(const MetafilePicture& picture,
                         std::span<const MetafileHandlerEntry> handlers, void* state);

// ---- the script reader's text services

/// Where a script in a stream ends: `end` is valid only when `end_valid` says so.
struct ScriptExtent {
  bool end_valid = false;
  long end = 0;
  long third = 0;
};
/// Whether the stream can hold a script; it does not move the stream.
std::optional<ScriptExtent> GetScriptExtent(std::FILE* stream);
/// The next line with its CR, LF or CR LF, at most `max_bytes` long (a longer line is taken in
/// pieces); none at the end of the stream.
std::optional<std::string> ReadFileLine(std::FILE* stream, std::size_t max_bytes);
/// The number at `at` in the C locale, stepping over it; a lone "-" is 0. None when no number
/// starts there; `at` is then unchanged.
std::optional<double> ParseNumber(std::string_view text, std::size_t& at);
/// Steps over blanks, tabs and commas.
void SkipBlanks(std::string_view text, std::size_t& at);
/// The text between double quotes after any blanks, stepping over \" inside it; the escapes are
/// kept as written. None when no quoted text starts there or it is not closed.
std::optional<std::string> ExtractQuotedString(std::string_view text, std::size_t& at);

}  // namespace host
