/*
 * Builds native drawings byte by byte and feeds them to the reader under test. Fields gathers a
 * record's bytes, SectionWriter passes them through the host's record writer into a temporary
 * stream that it owns, and Take copies the section out. DrawingFile sets the sections behind a
 * file header, and ReadNative runs the reader on the result inside one host command. A section's
 * header is written by the first Add, Raw or Take, so changes to it must come before.
 */
#include "tests/tormid/exchange/native/drawing_fixture.h"

#include <bit>
#include <cstring>

#include "host/state.h"
#include "tormid/exports.h"

namespace tormid::test {

namespace {

std::vector<std::uint8_t> StreamBytes(std::FILE* file) {
  std::fflush(file);
  // The position equals the length only while the stream stands at its end, as it does right after
  // writing.
  const long end = std::ftell(file);
  std::rewind(file);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
  if (!bytes.empty()) {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  }
  return bytes;
}

}  // namespace

Fields& Fields::Word(int value) {
  bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  return *this;
}

Fields& Fields::Byte(int value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  return *this;
}

Fields& Fields::Double(double value) {
  // Shifting the bits out gives the low byte first whatever the byte order of the machine.
  auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i, bits >>= 8) bytes_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  return *this;
}

Fields& Fields::Name(const std::string& name, std::size_t field_size) {
  // The length word holds the whole name's size even where the field cuts the name. "Red" in a
  // field of 32 takes 34 bytes: 3, 0, the letters and 29 zeros.
  Word(static_cast<int>(name.size()));
  for (std::size_t i = 0; i < field_size; ++i) {
    bytes_.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  }
  return *this;
}

Fields& Fields::Bytes(const std::string& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

SectionWriter::SectionWriter(host::SectionType type)
    : type_(type), header_(FileHeader()), records_(std::tmpfile()) {
  header_.block_type = static_cast<std::uint16_t>(type);
  header_.stream = records_;
}

SectionWriter::~SectionWriter() {
  if (records_) std::fclose(records_);
}

SectionWriter& SectionWriter::Add(std::uint16_t tag, const Fields& first, const Fields& second) {
  if (!header_written_) {
    EXPECT_TRUE(host::BeginDrawingSection(header_));
  }
  header_written_ = true;
  host::TokenBuffer a;
  host::TokenBuffer b;
  a.data = first.bytes();
  b.data = second.bytes();
  EXPECT_TRUE(host::WriteDrawingRecord(header_, tag, &a, &b));
  return *this;
}

SectionWriter& SectionWriter::Raw(const std::vector<std::uint8_t>& bytes) {
  if (!header_written_) {
    EXPECT_TRUE(host::BeginDrawingSection(header_));
  }
  header_written_ = true;
  std::fwrite(bytes.data(), 1, bytes.size(), records_);
  return *this;
}

host::DrawingSection SectionWriter::Take() {
  // A section without records still needs its header.
  if (!header_written_) {
    EXPECT_TRUE(host::BeginDrawingSection(header_));
  }
  header_written_ = true;
  return {static_cast<std::uint32_t>(type_), StreamBytes(records_)};
}

host::DrawingFileHeader FileHeader() {
  host::DrawingFileHeader header;
  header.reading_system = 2;
  header.format_byte = 2;
  header.writing_system = 2;
  header.version_major = host::GetDrawingFormatVersion().major;
  header.version_minor = host::GetDrawingFormatVersion().minor;
  header.kind = 1;
  return header;
}

std::string DrawingFile(const std::vector<host::DrawingSection>& sections,
                        const host::DrawingFileHeader& header) {
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(host::WriteDrawingFile(file, header, sections));
  const std::vector<std::uint8_t> bytes = StreamBytes(file);
  std::fclose(file);
  return std::string(bytes.begin(), bytes.end());
}

Drawing::Drawing() {
  section_.Add(tag::kCreator, Fields().Word(1));
  section_.Add(tag::kDrawBegin, Fields().Point(0, 0).Point(0, 0));
}

Drawing& Drawing::Color(const std::string& name) {
  return Add(tag::kColor, Fields().Name(name, 32));
}

Drawing& Drawing::DefColor(const std::string& name, int red, int green, int blue) {
  return Add(tag::kDefColor, Fields().Name(name, 32).Word(red).Word(green).Word(blue).Word(2));
}

Drawing& Drawing::String(const std::string& text) {
  // The length leaves out the closing zero byte: "A" is written as 1, 0, 'A', 0.
  return Add(tag::kString, Fields().Word(static_cast<int>(text.size())).Bytes(text).Byte(0));
}

std::string Drawing::File(bool close) {
  if (close) section_.Add(tag::kDrawEnd);
  return DrawingFile({section_.Take()});
}

int NativeTest::ReadNative(const std::string& bytes, double x, double y, int merge) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // The reader takes the stream from where it stands, so it must be back at the start.
  std::rewind(file);
  host::BeginCommand();
  const int result = _ReadSarvelloDrawing(file, x, y, merge);
  host::EndCommand(result == 1);
  std::fclose(file);
  return result;
}

}  // namespace tormid::test
