#pragma once
// The first stage of the tracer: the horizontal runs of set pixels of a one-bit image inside a
// pixel rectangle, linked to the runs of the rows above and below (8-connectivity: runs that
// meet only at a corner are linked), each given a class that says how it continues, and the
// runs where a boundary chain starts.
//
// Pixel x of a row is bit 7 - (x mod 8) of byte x / 8: the leftmost pixel is the most
// significant bit, a set bit is traced. Rows count from the image's top, from 0.

#include <cstdint>
#include <functional>
#include <vector>

#include "kelvra/kernel/result.h"

namespace kelvra {

/// A rectangle of pixels; right and bottom lie one past the last pixel.
struct PixelRect {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The rows of a one-bit image: `read` fills `bytes` with row `row` (from the top), at least
/// (width + 7) / 8 bytes, and is false when the row cannot be read.
struct BitmapRows {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::function<bool(std::int32_t row, std::vector<std::uint8_t>& bytes)> read;
};

/// How a run continues above and below: a sum of these bits, one of 1, 2, 3, 4, 5, 8, 10, 12
/// and 16.
namespace run_class {
inline constexpr std::uint8_t kTop = 1;         // no run above touches it
inline constexpr std::uint8_t kBottom = 2;      // no run below touches it
inline constexpr std::uint8_t kJoinsBelow = 4;  // it and the run on its left meet below
inline constexpr std::uint8_t kForksAbove = 8;  // it and the run on its right hang from one run
inline constexpr std::uint8_t kPlain = 16;      // linked above and below, neither of the above
}  // namespace run_class

inline constexpr std::int32_t kNoChain = -1;

/// One run of set pixels. Neighbours are positions (from 1) of runs in the row above and
/// below, 0 for none.
struct RunBoundary {
  std::int32_t left = 0;   // column of the first pixel
  std::int32_t right = 0;  // column after the last pixel
  std::int32_t row = 0;
  std::int32_t last_upper = 0;
  std::int32_t first_lower = 0;
  std::int32_t first_upper = 0;
  std::int32_t last_lower = 0;
  std::int32_t chain_start = -1;  // index of its chain start; -1 when it is none
  /// The chains that ran along its left and right edges.
  std::int32_t left_chain = kNoChain;
  std::int32_t right_chain = kNoChain;
  std::uint8_t run_class = 0;
  bool visited = false;
  std::uint8_t visits = 0;  // counted by the chain walk, held at its largest value

  bool Is(std::uint8_t bit) const { return (run_class & bit) != 0; }
};

/// The runs of one row: pool indexes of its first and last run, first 0 when it has none. The
/// runs of a row lie one after another in the pool.
struct RowRuns {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool empty() const { return first == 0; }
};

struct ChainStart {
  bool used = false;
  std::int32_t run = 0;
};

/// The linked runs of one rectangle of an image. Pool index 0 is never a run.
struct RunTable {
  std::vector<RowRuns> rows;  // one per image row, indexed by the row number
  std::vector<RunBoundary> runs;
  std::vector<ChainStart> starts;  // row by row from the top, left to right

  RunBoundary& run(std::int32_t index) { return runs[static_cast<std::size_t>(index)]; }
  const RunBoundary& run(std::int32_t index) const { return runs[static_cast<std::size_t>(index)]; }
  const RowRuns& row(std::int32_t y) const { return rows[static_cast<std::size_t>(y)]; }
  /// The pool index of the run at `position` (from 1) of row y.
  std::int32_t RunAt(std::int32_t y, std::int32_t position) const {
    return row(y).first + position - 1;
  }
};

/// Every run of columns left .. right - 1 in rows top .. bottom - 1, in row order and left to
/// right. A run that reaches the rectangle's right edge is cut there. kUndecided when a row
/// cannot be read (traced as such).
Result<RunTable> CollectRuns(const BitmapRows& image, PixelRect rect);

/// Links the runs of neighbouring rows of [top, bottom), gives each run its class, registers
/// the chain starts (every run with no run above, and every run that forks above), and clears
/// both chain numbers of every run.
void LinkRunBoundaries(RunTable& table, std::int32_t top, std::int32_t bottom);

}  // namespace kelvra
