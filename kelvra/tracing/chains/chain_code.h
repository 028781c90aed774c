#pragma once
// Traced boundaries as chain codes: each chain is a start pixel corner and a sequence of moves
// along the cracks between pixels, each a direction and a run length, packed into one shared
// byte stream. Pixel coordinates count columns to the right and rows downwards from the image's
// top left; a position is a pixel corner.
//
// A move takes one, two or three bytes:
//   0ddd rrrr                     runs 1 to 15
//   1ddd 0000, one byte           runs 16 to 255
//   1ddd 1000, 16-bit word        runs 256 to 65535 (the word little-endian)
//   1ddd 01hh, 16-bit word        runs 65536 to 262143 (hh the run's top two bits)

#include <cstdint>
#include <vector>

#include "kelvra/kernel/result.h"

namespace kelvra {

/// The eight step directions, as offsets of one step in pixel coordinates. The tracer writes
/// only the four axis directions; the readers accept all eight.
enum class ChainDirection : std::uint8_t {
  kRight = 0,      // +x
  kUpRight = 1,    // +x, -y
  kUp = 2,         // -y
  kUpLeft = 3,     // -x, -y
  kLeft = 4,       // -x
  kDownLeft = 5,   // -x, +y
  kDown = 6,       // +y
  kDownRight = 7,  // +x, +y
};

/// The longest run that one move can hold.
inline constexpr std::int32_t kLongestChainRun = (1 << 18) - 1;

/// A pixel corner.
struct PixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

/// The corner one move of `run` steps away.
PixelPoint StepChainPoint(ChainDirection direction, PixelPoint from, std::int32_t run);

/// What a chain bounds: an outer boundary starts at a run with nothing above it, a hole where a
/// run forks into two runs below.
enum class ChainKind : std::uint8_t { kHole = 1, kOuter = 2 };

/// Where one chain's moves lie in the stream. A noisy scan has one for every few pixels, so it
/// is kept small.
struct ChainRecord {
  PixelPoint start;         // the right end of the top edge of the run where the walk began
  std::int64_t offset = 0;  // of the first move's first byte
  std::int32_t length = 0;  // bytes of its moves
  ChainKind kind = ChainKind::kOuter;
  /// Bits 0 and 1 of the selection; a chain with either set counts as selected.
  std::uint8_t selection = 0;

  bool selected() const { return selection != 0; }
};

/// The selection bit that SetOneChain toggles.
inline constexpr std::uint8_t kChainPicked = 0x1;

/// One move read back.
struct ChainMove {
  ChainDirection direction = ChainDirection::kRight;
  std::int32_t run = 0;
  friend constexpr bool operator==(const ChainMove&, const ChainMove&) = default;
};

/// The shared byte stream of every chain's moves, written only at its end.
class ChainCodeStream {
 public:
  /// Appends one move. A run of 0 or less, or a diagonal direction, writes nothing and succeeds;
  /// a run longer than kLongestChainRun writes nothing and fails with kBadArgument.
  Code PutMove(ChainDirection direction, std::int32_t run);

  /// The move whose first byte is at `offset`, and the offset of the move after it.
  struct Read {
    ChainMove move;
    std::int64_t next = 0;
  };
  Read ReadMove(std::int64_t offset) const;

  /// The moves of `length` bytes from `offset`, in order.
  std::vector<ChainMove> Unpack(std::int64_t offset, std::int64_t length) const;
  std::vector<ChainMove> Unpack(const ChainRecord& chain) const {
    return Unpack(chain.offset, chain.length);
  }

  std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  /// Gives back the room that the stream grew into and will not fill.
  void ShrinkToFit() { bytes_.shrink_to_fit(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

/// What the chain walk leaves for the fitting stage: the stream and one record per chain.
struct TracedChains {
  ChainCodeStream stream;
  std::vector<ChainRecord> chains;

  /// The moves of chain `index`.
  std::vector<ChainMove> Moves(std::size_t index) const { return stream.Unpack(chains[index]); }
  /// The byte length of every chain together.
  std::int64_t TotalLength() const;
};

}  // namespace kelvra
