// The native drawing file's container: headers, the section directory, sections and the host
// settings, read and written in our own little-endian encoding.

#include <array>
#include <cmath>

#include "host/quenna.h"
#include "standin/quenna/byte_codec.h"
#include "standin/quenna/stream_bytes.h"

namespace host {

namespace {

using standin::quenna::ByteReader;
using standin::quenna::ByteWriter;

constexpr DrawingFormatVersion kCurrentVersion{4, 0};
// An entry's type, offset and length must encode to exactly this many bytes: WriteDrawingFile
// computes section offsets from it and ReadSectionDirectory sizes its read by it.
constexpr std::size_t kDirectoryEntryBytes = 12;

// The order of these calls is the file format. DecodeHeader takes the fields in the same order, so
// a change here needs the same change there, and the total has to stay at kDrawingHeaderBytes. The
// stream member is not written.
std::vector<std::uint8_t> EncodeHeader(const DrawingFileHeader& header) {
  ByteWriter out;
  out.Put(header.reading_system);
  out.Put(header.format_byte);
  out.Put(header.writing_system);
  out.Put(header.reserved7);
  out.Put(header.version_major);
  out.Put(header.version_minor);
  out.Put(header.format_field12);
  out.Put(header.format_field14);
  out.Put(header.format_field16);
  out.PutChars(header.creator);
  out.Put(header.day);
  out.Put(header.month);
  out.Put(header.year);
  out.Put(header.kind);
  out.Put(header.block_type);
  out.PutBytes(header.reserved58);
  out.Put(header.reserved130);
  return out.bytes();
}

/// Reads a header's fields; the reading system code is taken only when asked for.
bool DecodeHeader(std::span<const std::uint8_t> bytes, DrawingFileHeader& header,
                  bool take_reading_system) {
  ByteReader in(bytes);
  // Decoding goes into a copy, so a header that is cut short leaves the caller's untouched.
  // Starting from the caller's values also keeps what is not in the encoding, such as the stream.
  DrawingFileHeader read = header;
  const bool ok =
      in.Take(read.reading_system) && in.Take(read.format_byte) && in.Take(read.writing_system) &&
      in.Take(read.reserved7) && in.Take(read.version_major) && in.Take(read.version_minor) &&
      in.Take(read.format_field12) && in.Take(read.format_field14) &&
      in.Take(read.format_field16) && in.TakeChars(read.creator) && in.Take(read.day) &&
      in.Take(read.month) && in.Take(read.year) && in.Take(read.kind) && in.Take(read.block_type) &&
      in.TakeBytes(read.reserved58) && in.Take(read.reserved130);
  if (!ok) return false;
  // The code's bytes are still read, since the later fields would shift otherwise; only the value
  // is put back.
  if (!take_reading_system) read.reading_system = header.reading_system;
  header = read;
  return true;
}

bool ReadHeaderAt(std::FILE* stream, DrawingFileHeader& header, bool take_reading_system) {
  std::vector<std::uint8_t> bytes;
  if (!standin::quenna::ReadExactly(stream, kDrawingHeaderBytes, bytes)) return false;
  return DecodeHeader(bytes, header, take_reading_system);
}

// ReadHostSettings takes the fields in this same order. The integers are cast to 32 bits so that
// the record's size does not hang on the width of int.
void PutSettings(ByteWriter& out, const HostSettings& s) {
  out.Put(static_cast<std::int32_t>(s.text_import_option));
  out.Put(static_cast<std::int32_t>(s.driver_option));
  out.Put(static_cast<std::int32_t>(s.passes));
  out.Put(s.border_distance);
  out.Put(static_cast<std::uint8_t>(s.border));
  out.Put(s.pen_width);
  out.Put(s.fill_angle);
  out.Put(s.panel_margin);
  for (bool flag : {s.feed_after_job, s.weed_border, s.ignore_neighbours, s.fill_when_plotting,
                    s.pause_per_colour, s.layer_extra}) {
    // A flag goes out as one byte, 0 or 1, because ByteWriter cannot put a bool: the type has no
    // unsigned counterpart. TakeFlag reads any nonzero byte as true.
    out.Put(static_cast<std::uint8_t>(flag));
  }
}

bool TakeFlag(ByteReader& in, bool& flag) {
  std::uint8_t byte = 0;
  if (!in.Take(byte)) return false;
  flag = byte != 0;
  return true;
}

bool TakeInt(ByteReader& in, int& value) {
  std::int32_t word = 0;
  if (!in.Take(word)) return false;
  value = word;
  return true;
}

/// The bytes that an encoded HostSettings record takes.
std::size_t SettingsBytes() {
  // The size is measured by encoding a default record, so it follows PutSettings when a field is
  // added. This works because each field takes the same number of bytes whatever its value.
  ByteWriter out;
  PutSettings(out, HostSettings{});
  return out.bytes().size();
}

}  // namespace

DrawingFormatVersion GetDrawingFormatVersion() { return kCurrentVersion; }

// On success the stream stands just behind the header, where ReadSectionDirectory expects the
// section count. The header only borrows the stream; nothing here closes it.
std::optional<DrawingFileHeader> OpenDrawingFile(std::FILE* stream) {
  if (!stream) return std::nullopt;
  DrawingFileHeader header;
  if (!ReadHeaderAt(stream, header, /*take_reading_system=*/true)) return std::nullopt;
  header.stream = stream;
  return header;
}

// Reads from the stream's current position, so it has to follow OpenDrawingFile with no seek or
// read in between.
std::optional<SectionDirectory> ReadSectionDirectory(const DrawingFileHeader& header) {
  std::vector<std::uint8_t> count_bytes;
  if (!standin::quenna::ReadExactly(header.stream, sizeof(std::uint16_t), count_bytes)) {
    return std::nullopt;
  }
  std::uint16_t count = 0;
  ByteReader(count_bytes).Take(count);
  // The count comes from the file, so it is checked before it sets the size of the next read;
  // three sections, for example, ask for 36 bytes.
  if (count > kMaxSections) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!standin::quenna::ReadExactly(header.stream, count * kDirectoryEntryBytes, bytes)) {
    return std::nullopt;
  }
  ByteReader in(bytes);
  SectionDirectory directory;
  for (std::uint16_t i = 0; i < count; ++i) {
    SectionDirectoryEntry entry;
    // The results of these takes can be ignored, as the bytes read above hold count whole entries.
    in.Take(entry.type);
    in.Take(entry.offset);
    in.Take(entry.length);
    directory.entries.push_back(entry);
  }
  return directory;
}

bool SeekDrawingStream(std::FILE* stream, long offset, SeekOrigin origin) {
  if (!stream) return false;
  return std::fseek(stream, offset, origin == SeekOrigin::kEnd ? SEEK_END : SEEK_SET) == 0;
}

// Without a stream the answer is -1, the same value that ftell gives on failure, so callers need
// one test only.
long TellDrawingStream(std::FILE* stream) { return stream ? std::ftell(stream) : -1; }

// Fills a header the caller already has from the stream's current position; its reading system
// code and its stream pointer are kept.
bool ReadSectionHeader(std::FILE* stream, DrawingFileHeader& header) {
  return stream && ReadHeaderAt(stream, header, /*take_reading_system=*/false);
}

// Clearing drops the bytes but keeps the vector's capacity, so a buffer that is used again need
// not allocate each time.
void PrepareTokenBuffer(TokenBuffer& buffer) { buffer.data.clear(); }

bool BeginDrawingSection(const DrawingFileHeader& header) {
  return header.stream && standin::quenna::WriteAll(header.stream, EncodeHeader(header));
}

// A record is the tag, both lengths and then both parts. A null part is written as length 0, just
// like an empty one. Parts of 3 and 0 bytes make 2 + 4 + 4 + 3 = 13 bytes.
bool WriteDrawingRecord(const DrawingFileHeader& header, std::uint16_t tag,
                        const TokenBuffer* first, const TokenBuffer* second) {
  if (!header.stream) return false;
  // A named empty vector lets the references below bind to either choice without copying a part.
  const std::vector<std::uint8_t> none;
  const std::vector<std::uint8_t>& a = first ? first->data : none;
  const std::vector<std::uint8_t>& b = second ? second->data : none;
  ByteWriter out;
  out.Put(tag);
  out.Put(static_cast<std::uint32_t>(a.size()));
  out.Put(static_cast<std::uint32_t>(b.size()));
  out.PutBytes(a);
  out.PutBytes(b);
  return standin::quenna::WriteAll(header.stream, out.bytes());
}

bool WriteDrawingFile(std::FILE* stream, const DrawingFileHeader& header,
                      std::span<const DrawingSection> sections) {
  // This is the limit that ReadSectionDirectory applies, so no file is written that it would
  // refuse for its count.
  if (!stream || sections.size() > kMaxSections) return false;
  ByteWriter out;
  out.PutBytes(EncodeHeader(header));
  out.Put(static_cast<std::uint16_t>(sections.size()));
  // Offsets count from the header's first byte, so the stream should stand at the start of the
  // file. The first section begins behind the whole directory: with two sections that is the
  // header plus 2 + 24 bytes. If the first holds 10 bytes, the second's offset is 10 higher.
  std::uint32_t offset = static_cast<std::uint32_t>(kDrawingHeaderBytes + sizeof(std::uint16_t) +
                                                    sections.size() * kDirectoryEntryBytes);
  for (const DrawingSection& section : sections) {
    out.Put(section.type);
    out.Put(offset);
    out.Put(static_cast<std::uint32_t>(section.bytes.size()));
    offset += static_cast<std::uint32_t>(section.bytes.size());
  }
  // The section bytes have to follow in directory order, because the offsets were added up in that
  // order.
  for (const DrawingSection& section : sections) out.PutBytes(section.bytes);
  return standin::quenna::WriteAll(stream, out.bytes());
}

bool ReadHostSettings(std::FILE* stream, HostSettings& settings) {
  std::vector<std::uint8_t> bytes;
  if (!standin::quenna::ReadExactly(stream, SettingsBytes(), bytes)) return false;
  ByteReader in(bytes);
  HostSettings read = settings;
  // The chain stops at the first field that fails, and it has to name the fields in the order of
  // PutSettings.
  const bool ok = TakeInt(in, read.text_import_option) && TakeInt(in, read.driver_option) &&
                  TakeInt(in, read.passes) && in.Take(read.border_distance) &&
                  TakeFlag(in, read.border) && in.Take(read.pen_width) &&
                  in.Take(read.fill_angle) && in.Take(read.panel_margin) &&
                  TakeFlag(in, read.feed_after_job) && TakeFlag(in, read.weed_border) &&
                  TakeFlag(in, read.ignore_neighbours) && TakeFlag(in, read.fill_when_plotting) &&
                  TakeFlag(in, read.pause_per_colour) && TakeFlag(in, read.layer_extra);
  // Settings that no drawing could use are refused whole, so the host's stay as they were.
  if (!ok) return false;
  // Any eight bytes decode to some double, infinities and NaN included, so a successful take does
  // not yet mean a usable number.
  for (double value : {read.border_distance, read.pen_width, read.fill_angle, read.panel_margin}) {
    if (!std::isfinite(value)) return false;
  }
  settings = read;
  return true;
}

bool WriteHostSettings(std::FILE* stream, const HostSettings& settings) {
  ByteWriter out;
  PutSettings(out, settings);
  return stream && standin::quenna::WriteAll(stream, out.bytes());
}

}  // namespace host
