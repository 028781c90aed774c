// The tagged-record parser: each record of a section goes to the callback of its tag, and the
// callback's result says whether the parse goes on.

#include <algorithm>
#include <unordered_map>

#include "host/quenna.h"
#include "standin/quenna/byte_codec.h"
#include "standin/quenna/stream_bytes.h"

namespace host {

namespace {

constexpr std::size_t kRecordHeadBytes = sizeof(std::uint16_t) + 2 * sizeof(std::uint32_t);

struct RecordHead {
  std::uint16_t tag = 0;
  std::uint32_t first_length = 0;
  std::uint32_t second_length = 0;
};

/// Reads the records of one section, never past its end nor past the stream's.
class SectionRecords {
 public:
  SectionRecords(std::FILE* stream, long end) : stream_(stream), end_(end) {}

  bool AtEnd() const { return std::ftell(stream_) >= end_; }

  /// The next record's parts into the buffers; false when it is cut short.
  bool Next(RecordHead& head, TokenBuffer& first, TokenBuffer& second) {
    const long here = std::ftell(stream_);
    if (here < 0 || end_ - here < static_cast<long>(kRecordHeadBytes)) return false;
    std::vector<std::uint8_t> bytes;
    if (!standin::quenna::ReadExactly(stream_, kRecordHeadBytes, bytes)) return false;
    standin::quenna::ByteReader in(bytes);
    in.Take(head.tag);
    in.Take(head.first_length);
    in.Take(head.second_length);
    const long left = end_ - here - static_cast<long>(kRecordHeadBytes);
    // Both lengths are checked before anything is allocated for them.
    if (static_cast<std::uint64_t>(head.first_length) + head.second_length >
        static_cast<std::uint64_t>(left)) {
      return false;
    }
    return standin::quenna::ReadExactly(stream_, head.first_length, first.data) &&
           standin::quenna::ReadExactly(stream_, head.second_length, second.data);
  }

 private:
  std::FILE* stream_;
  long end_;
};

/// Steps over the records of a sub-drawing up to its closing tag, nested ones included.
bool SkipSubDrawing(SectionRecords& records, TokenBuffer& first, TokenBuffer& second) {
  int open = 1;
  RecordHead head;
  while (open > 0) {
    if (records.AtEnd() || !records.Next(head, first, second)) return false;
    if (head.tag == kSubDrawingBeginTag) ++open;
    if (head.tag == kSubDrawingEndTag) --open;
  }
  return true;
}

}  // namespace

bool ParseDrawingRecords(const DrawingFileHeader& section, long section_end,
                         const DrawingParseTable& table, const DrawingVersionRecord& version,
                         TokenBuffer& first, TokenBuffer& second, void* context) {
  std::FILE* stream = section.stream;
  const std::optional<long> length = standin::quenna::StreamLength(stream);
  if (!length) return false;
  std::unordered_map<std::uint16_t, DrawingParseCallback> callbacks;
  for (const DrawingParseEntry& entry : table) callbacks.emplace(entry.tag, entry.callback);

  SectionRecords records(stream, std::min(section_end, *length));
  RecordHead head;
  while (!records.AtEnd()) {
    if (!records.Next(head, first, second)) return false;
    const auto found = callbacks.find(head.tag);
    if (found == callbacks.end() || !found->second) continue;  // a record of another version
    const int result = found->second(&version, &first, &second, context);
    if (result < 0) return false;
    if (result == parse_result::kDrawingEnded) return true;
    if (result == parse_result::kSkipSubDrawing && !SkipSubDrawing(records, first, second)) {
      return false;
    }
  }
  // A section that ends before its drawing does is cut short.
  return false;
}

}  // namespace host
