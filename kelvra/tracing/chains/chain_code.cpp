/*
 * Packs axis-parallel moves into a byte stream and reads them back. Writing picks the shortest
 * form that holds the run, and the first byte alone tells the reader which form follows, so a
 * stream can only be read forwards from the first byte of a move. Unpacking relies on each read
 * giving the offset of the next move.
 */
#include "kelvra/tracing/chains/chain_code.h"

#include <algorithm>
#include <array>

#include "kelvra/kernel/trace.h"

namespace kelvra {

namespace {

constexpr std::uint8_t kLongForm = 0x80;
constexpr std::uint8_t kWordForm = 0x08;      // with kLongForm: a 16-bit word follows
constexpr std::uint8_t kHighWordForm = 0x04;  // with kLongForm: a word and two high bits
constexpr std::uint8_t kHighBits = 0x03;
constexpr std::uint8_t kShortRunBits = 0x0F;
constexpr unsigned kDirectionShift = 4;
constexpr std::uint8_t kDirectionBits = 0x07;
constexpr std::int32_t kLongestShortRun = 15;
constexpr std::int32_t kLongestByteRun = 255;
constexpr std::int32_t kLongestWordRun = 65535;
constexpr unsigned kByteBits = 8;
constexpr unsigned kWordBits = 16;
constexpr std::uint8_t kByteMask = 0xFF;

struct Step {
  std::int32_t dx;
  std::int32_t dy;
};
// Indexed by the value of ChainDirection, so the order must match the enumeration; up is -1
// because rows count downwards.
constexpr std::array<Step, 8> kSteps = {
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

bool IsAxis(ChainDirection direction) { return (static_cast<unsigned>(direction) & 1u) == 0; }

}  // namespace

PixelPoint StepChainPoint(ChainDirection direction, PixelPoint from, std::int32_t run) {
  // The mask keeps the index within the eight entries. A diagonal moves by the full run on both
  // axes.
  const Step step = kSteps[static_cast<std::size_t>(direction) & kDirectionBits];
  return {from.x + step.dx * run, from.y + step.dy * run};
}

Code ChainCodeStream::PutMove(ChainDirection direction, std::int32_t run) {
  // This test comes first, so a diagonal succeeds without writing even when its run is too long.
  if (run <= 0 || !IsAxis(direction)) return Code::kDone;
  if (run > kLongestChainRun) {
    Trace(" Chain code repeat number is larger than 2^18 !!! ");
    return Code::kBadArgument;
  }
  const auto code = static_cast<std::uint8_t>(static_cast<unsigned>(direction) << kDirectionShift);
  const auto run_bits = static_cast<std::uint32_t>(run);
  if (run <= kLongestShortRun) {
    bytes_.push_back(static_cast<std::uint8_t>(code | run_bits));
  } else if (run <= kLongestByteRun) {
    bytes_.push_back(static_cast<std::uint8_t>(kLongForm | code));
    bytes_.push_back(static_cast<std::uint8_t>(run_bits));
  } else {
    // The limit above keeps the shifted run within two bits. A move down by 70000 (0x11170)
    // becomes E5 70 11: 0x80, direction 0x60, form 0x04 and high bit 0x01, then the low word.
    const std::uint8_t form =
        run <= kLongestWordRun ? kWordForm
                               : static_cast<std::uint8_t>(kHighWordForm | run_bits >> kWordBits);
    bytes_.push_back(static_cast<std::uint8_t>(kLongForm | code | form));
    bytes_.push_back(static_cast<std::uint8_t>(run_bits & kByteMask));
    bytes_.push_back(static_cast<std::uint8_t>(run_bits >> kByteBits & kByteMask));
  }
  return Code::kDone;
}

ChainCodeStream::Read ChainCodeStream::ReadMove(std::int64_t offset) const {
  const auto at = static_cast<std::size_t>(offset);
  const std::uint8_t first = bytes_[at];
  const auto direction = static_cast<ChainDirection>(first >> kDirectionShift & kDirectionBits);
  if ((first & kLongForm) == 0) return {{direction, first & kShortRunBits}, offset + 1};
  if ((first & (kWordForm | kHighWordForm)) == 0) {
    return {{direction, at + 1 < bytes_.size() ? bytes_[at + 1] : 0}, offset + 2};
  }
  // A move cut off by the stream's end reads as run 0, with the next offset beyond the end so that
  // Unpack stops.
  if (at + 2 >= bytes_.size()) return {{direction, 0}, offset + 3};
  // The word form's high bits are clear, so both word forms read the same way; the high bits
  // belong to the run, which the tracer's long rows need.
  const std::int32_t run =
      bytes_[at + 1] | bytes_[at + 2] << kByteBits | (first & kHighBits) << kWordBits;
  return {{direction, run}, offset + 3};
}

std::vector<ChainMove> ChainCodeStream::Unpack(std::int64_t offset, std::int64_t length) const {
  std::vector<ChainMove> moves;
  const std::int64_t end = std::min(offset + length, size());
  // Without this test a negative difference would turn into a huge size_t.
  if (end > offset)
    moves.reserve(static_cast<std::size_t>(end - offset));  // each move takes a byte at least
  for (std::int64_t at = offset; at < end;) {
    const Read read = ReadMove(at);
    moves.push_back(read.move);
    // Every form advances by at least one byte, so the loop ends.
    at = read.next;
  }
  return moves;
}

std::int64_t TracedChains::TotalLength() const {
  // Adds up bytes, not moves, in 64 bits because the sum can outgrow the 32-bit lengths.
  std::int64_t total = 0;
  for (const ChainRecord& chain : chains) total += chain.length;
  return total;
}

}  // namespace kelvra
