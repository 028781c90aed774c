// The drawing-file container: what the writer writes the reader reads back, records of unknown
// tags are skipped, and lengths that the file cannot hold are refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "host/quenna.h"

namespace {

// Closing a file from tmpfile also removes it, so the tests leave nothing on disk. A unique_ptr
// does not call its deleter on null.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Only the block type differs between uses: Section passes 1 for a section's header, WholeFile 0
// for the header of the file.
host::DrawingFileHeader Header(std::uint16_t block_type) {
  host::DrawingFileHeader header;
  header.reading_system = 2;
  header.writing_system = 2;
  header.version_major = 4;
  header.kind = 1;
  header.block_type = block_type;
  return header;
}

/// A section of these records, written by the record writer.
std::vector<std::uint8_t> Section(
    const std::vector<std::pair<std::uint16_t, std::string>>& records) {
  File file(std::tmpfile());
  host::DrawingFileHeader header = Header(1);
  // The header only borrows the stream. The unique_ptr keeps owning it and has to outlive every
  // write through the header.
  header.stream = file.get();
  EXPECT_TRUE(host::BeginDrawingSection(header));
  for (const auto& [tag, text] : records) {
    host::TokenBuffer first;
    first.data.assign(text.begin(), text.end());
    EXPECT_TRUE(host::WriteDrawingRecord(header, tag, &first, nullptr));
  }
  // The position after the last write is the section's length, so it must be read before the
  // rewind.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file.get())));
  std::rewind(file.get());
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
  return bytes;
}

struct Seen {
  std::vector<std::string> texts;
};

// The context is the Seen that ParseFile passes in. A record with the text "end" ends the drawing,
// and any other text lets the parse go on to the next record.
int Collect(const host::DrawingVersionRecord*, host::TokenBuffer* first, host::TokenBuffer*,
            void* context) {
  auto& seen = *static_cast<Seen*>(context);
  seen.texts.emplace_back(first->data.begin(), first->data.end());
  return seen.texts.back() == "end" ? host::parse_result::kDrawingEnded
                                    : host::parse_result::kTaken;
}

/// Parses the file's first section with a callback for tag 7 only.
std::optional<Seen> ParseFile(std::FILE* stream) {
  // A refusal at any stage, from the file's header to the last record, comes out as the same empty
  // optional, so the tests see that a file failed but not where.
  const auto header = host::OpenDrawingFile(stream);
  if (!header) return std::nullopt;
  const auto directory = host::ReadSectionDirectory(*header);
  if (!directory || directory->entries.empty()) return std::nullopt;
  const host::SectionDirectoryEntry& entry = directory->entries[0];
  host::DrawingFileHeader section;
  section.reading_system = 2;
  if (!host::SeekDrawingStream(stream, static_cast<long>(entry.offset), host::SeekOrigin::kStart) ||
      !host::ReadSectionHeader(stream, section)) {
    return std::nullopt;
  }
  // ParseDrawingRecords is given no stream of its own, so it has to travel in the section's
  // header.
  section.stream = stream;
  host::TokenBuffer first;
  host::TokenBuffer second;
  Seen seen;
  const host::DrawingParseTable table = {{7, &Collect}};
  // The limit is a position in the file, not a length: a section of 40 bytes at offset 100 ends at
  // 140.
  if (!host::ParseDrawingRecords(section, static_cast<long>(entry.offset + entry.length), table, {},
                                 first, second, &seen)) {
    return std::nullopt;
  }
  return seen;
}

// The cut is the number of bytes dropped from the end of the finished file, so its directory still
// states the full length of the section.
File WholeFile(const std::vector<std::uint8_t>& section_bytes, std::size_t cut = 0) {
  File file(std::tmpfile());
  const host::DrawingSection sections[] = {{1, section_bytes}};
  EXPECT_TRUE(host::WriteDrawingFile(file.get(), Header(0), sections));
  if (cut > 0) {
    const long size = std::ftell(file.get());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::rewind(file.get());
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    // The reset closes and so deletes the first file, which is why its bytes are read into memory
    // before.
    file.reset(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size() - cut, file.get());
  }
  // The stream is handed over at its start, where OpenDrawingFile begins to read.
  std::rewind(file.get());
  return file;
}

TEST(DrawingContainerTest, RecordsComeBackInOrderAndUnknownTagsAreSkipped) {
  const File file = WholeFile(Section({{7, "one"}, {99, "skipped"}, {7, "two"}, {7, "end"}}));
  const std::optional<Seen> seen = ParseFile(file.get());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->texts, (std::vector<std::string>{"one", "two", "end"}));
}

TEST(DrawingContainerTest, SectionsThatCannotBeReadWholeFail) {
  // Cut inside the last record, and a section that ends before any callback ended it.
  EXPECT_FALSE(ParseFile(WholeFile(Section({{7, "one"}, {7, "end"}}), 2).get()));
  // No byte is missing here: the one record is taken, but none returns the ending result before
  // the section's limit.
  EXPECT_FALSE(ParseFile(WholeFile(Section({{7, "one"}})).get()));
}

TEST(DrawingContainerTest, HostSettingsRoundTrip) {
  File file(std::tmpfile());
  host::HostSettings settings;
  settings.passes = 3;
  settings.pen_width = 0.05;
  settings.weed_border = true;
  ASSERT_TRUE(host::WriteHostSettings(file.get(), settings));
  // A stream that has been written must be repositioned before it is read, and the settings begin
  // at the start.
  std::rewind(file.get());
  host::HostSettings read;
  ASSERT_TRUE(host::ReadHostSettings(file.get(), read));
  EXPECT_EQ(read.passes, 3);
  EXPECT_DOUBLE_EQ(read.pen_width, 0.05);
  EXPECT_TRUE(read.weed_border);
}

TEST(ScriptTextTest, NumbersLinesAndQuotes) {
  // The last column is the index where reading stopped. "1.5 x" stops at the blank, 3, while a
  // sign without digits right after it counts as 0 and uses one character. Where no number begins,
  // the position stays at 0.
  const struct {
    const char* text;
    std::optional<double> number;
    std::size_t after;
  } numbers[] = {{"1.5 x", 1.5, 3},
                 {"+2", 2.0, 2},
                 {"- 3", 0.0, 1},
                 {"-4e1", -40.0, 4},
                 {"x", std::nullopt, 0}};
  for (const auto& c : numbers) {
    std::size_t at = 0;
    EXPECT_EQ(host::ParseNumber(c.text, at), c.number) << c.text;
    EXPECT_EQ(at, c.after) << c.text;
  }
  std::size_t at = 0;
  // The leading blank is skipped and the backslash stays in the result. The closing quote is at
  // index 6, so the position ends just past it, at 7.
  EXPECT_EQ(host::ExtractQuotedString(" \"a\\\"b\" c", at), "a\\\"b");
  EXPECT_EQ(at, 7u);
  at = 0;
  EXPECT_EQ(host::ExtractQuotedString("\"open", at), std::nullopt);

  // The text mixes all three line ends. Each line keeps its own, "\r\n" counts as one end, and the
  // last line comes back although it has none.
  File file(std::tmpfile());
  std::fputs("a\r\nb\rc\nd", file.get());
  std::rewind(file.get());
  std::vector<std::string> lines;
  while (auto line = host::ReadFileLine(file.get(), 1024)) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r\n", "b\r", "c\n", "d"}));
}

}  // namespace
