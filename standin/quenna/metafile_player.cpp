// Playing a metafile picture's records to a table of handlers. A metafile is a header of nine
// words and records of a 32-bit size in words, a function word and parameter words; a record of
// function 0 ends it.

#include <unordered_map>

#include "host/quenna.h"
#include "standin/quenna/byte_codec.h"

namespace host {

namespace {

constexpr std::size_t kBytesPerWord = 2;
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::size_t kHeaderBytes = kHeaderWords * kBytesPerWord;
constexpr std::uint16_t kMemoryMetafile = 1;
constexpr std::uint16_t kDiskMetafile = 2;
constexpr std::uint32_t kRecordHeadWords = 3;
constexpr std::size_t kRecordHeadBytes = kRecordHeadWords * kBytesPerWord;
constexpr std::uint16_t kEndOfFile = 0;
constexpr double kHundredthsMmPerInch = 2540.0;

// The word count includes the three words of the record's head, so a record of 5 words carries 2
// parameters.
struct MetafileRecord {
  std::uint16_t function = 0;
  std::uint32_t words = 0;
  std::vector<std::uint16_t> parameters;
};

/// Walks a metafile's records; stops at the end record or the end of the bytes.
class RecordWalk {
 public:
  explicit RecordWalk(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool HeaderIsSound() const {
    // With the size checked first, the two takes below cannot fail. Only the type and the header's
    // length are looked at, not its other words.
    if (bytes_.size() < kHeaderBytes) return false;
    standin::quenna::ByteReader in(bytes_);
    std::uint16_t type = 0;
    std::uint16_t header_words = 0;
    in.Take(type);
    in.Take(header_words);
    return (type == kMemoryMetafile || type == kDiskMetafile) && header_words == kHeaderWords;
  }

  // kEnd stands for the end record and also for bytes that stop exactly between two records;
  // kBroken is a record that does not fit.
  enum class Step { kRecord, kEnd, kBroken };
  // HeaderIsSound and then SkipHeader have to come first. On fewer bytes than a header, at_ would
  // lie past the end and the subtraction below would wrap.
  Step Next(MetafileRecord& record) {
    if (at_ == bytes_.size()) return Step::kEnd;
    if (bytes_.size() - at_ < kRecordHeadBytes) return Step::kBroken;
    standin::quenna::ByteReader head(bytes_.subspan(at_));
    head.Take(record.words);
    head.Take(record.function);
    // Fewer than three words would make the parameter count below wrap, and a size of 0 would
    // never move the walk on. The product is taken in 64 bits, since 0x80000000 words times 2
    // would be 0 in 32.
    if (record.words < kRecordHeadWords ||
        static_cast<std::uint64_t>(record.words) * kBytesPerWord > bytes_.size() - at_) {
      return Step::kBroken;
    }
    // at_ stays on the end record, so another call answers kEnd again. Bytes behind that record
    // are not looked at.
    if (record.function == kEndOfFile) return Step::kEnd;
    standin::quenna::ByteReader in(bytes_.subspan(at_ + kRecordHeadBytes));
    record.parameters.resize(record.words - kRecordHeadWords);
    for (std::uint16_t& word : record.parameters) in.Take(word);
    at_ += static_cast<std::size_t>(record.words) * kBytesPerWord;
    return Step::kRecord;
  }

  void SkipHeader() { at_ = kHeaderBytes; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

bool IsMetafileValid(const MetafilePicture& picture) {
  RecordWalk walk(picture.metafile);
  if (!walk.HeaderIsSound()) return false;
  walk.SkipHeader();
  MetafileRecord record;
  for (;;) {
    switch (walk.Next(record)) {
      case RecordWalk::Step::kRecord:
        // This continues the for loop, not the switch, and so moves on to the next record.
        continue;
      case RecordWalk::Step::kEnd:
        return true;
      case RecordWalk::Step::kBroken:
        return false;
    }
  }
}

Point2D GetMetafilePictSize(const MetafilePicture& picture, Point2D preset) {
  // One extent that is zero or negative is enough to return the whole preset. Otherwise hundredths
  // of a millimetre become inches: 5080 gives 2.0.
  if (picture.x_extent <= 0 || picture.y_extent <= 0) return preset;
  return {picture.x_extent / kHundredthsMmPerInch, picture.y_extent / kHundredthsMmPerInch};
}

// True means that the walk reached its end. False covers an unsound header, a broken record and a
// handler that returned 0, and handlers may have run by then.
bool EnumMetafileRecords(const MetafilePicture& picture,
                         std::span<const MetafileHandlerEntry> handlers, void* state) {
  RecordWalk walk(picture.metafile);
  if (!walk.HeaderIsSound()) return false;
  walk.SkipHeader();
  std::unordered_map<std::uint16_t, MetafileHandler> by_function;
  for (const MetafileHandlerEntry& entry : handlers) {
    // emplace keeps the entry already there, so the first handler listed for a function wins.
    by_function.emplace(entry.function, entry.handler);
  }
  MetafileRecord record;
  // The index counts records without a handler too, since continue still runs the increment.
  for (std::uint32_t index = 0;; ++index) {
    const RecordWalk::Step step = walk.Next(record);
    if (step == RecordWalk::Step::kEnd) return true;
    if (step == RecordWalk::Step::kBroken) return false;
    const auto found = by_function.find(record.function);
    if (found == by_function.end() || !found->second) continue;
    const MetafileRecordWords words{record.function, record.words,
                                    static_cast<std::uint32_t>(record.parameters.size()), index};
    // The parameters lie in a buffer that the next record overwrites, so a handler has to copy
    // what it wants to keep.
    if (found->second(words, record.parameters.data(), state) == 0) return false;
  }
}

}  // namespace host
