#pragma once
// The reduction of black strokes to one-pixel skeletons before the centre lines are traced:
// pinholes are filled, strokes are thinned in two sub-iterations by keep/delete tables, and in
// the combined mode the strokes that did not thin within the limit are split off to be
// outlined instead.
//
// A bit block is an extracted image: rows from the top, one bit a pixel, leftmost highest, set
// for black, with a white margin of eight pixels that the operations never write.

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvra {

struct BitBlock {
  std::int32_t rows = 0;
  std::int32_t row_bytes = 0;
  std::vector<std::uint8_t> bits;

  static BitBlock Blank(std::int32_t rows, std::int32_t row_bytes);
  bool At(std::int32_t x, std::int32_t y) const {
    return (bits[Index(x, y)] & (0x80u >> (x % 8))) != 0;
  }
  void Set(std::int32_t x, std::int32_t y, bool black);
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(row_bytes) +
           static_cast<std::size_t>(x / 8);
  }
  /// The neighbourhood of a pixel: UL 128, U 64, UR 32, L 16, R 8, DL 4, D 2, DR 1.
  std::uint8_t Mask(std::int32_t x, std::int32_t y) const;
  friend bool operator==(const BitBlock&, const BitBlock&) = default;
};

/// The pixels that the operations work on: inside the margin of eight on every side.
struct WorkArea {
  std::int32_t first_column, end_column, first_row, end_row;
};
WorkArea WorkAreaOf(const BitBlock& block);

/// Every white pixel whose four edge neighbours are black becomes black.
void FillPinholes(BitBlock& block);

struct ThinningOptions {
  bool outline = false;        // the combined mode: at most `limit` iterations
  std::int32_t limit = 4;      // the thinning limit
  std::function<void()> step;  // called after each iteration, when set
};

/// Thins the block in place; true when the last iteration changed nothing (converged). With
/// the outline flag a limit of 0 or less runs no iteration and is not converged.
bool ThinImage(BitBlock& block, const ThinningOptions& options);

/// Whether a black pixel of that neighbourhood turns white in the first (0) or the second (1)
/// sub-iteration of thinning.
bool ThinningDeletes(int sub_iteration, std::uint8_t mask);

/// Whether a black pixel of that neighbourhood is a finished skeleton pixel.
bool IsStableSkeletonMask(std::uint8_t mask);

/// The combined mode's split of a partly thinned block `thinned` of the image `unthinned`:
/// the thin strokes' skeleton and the thick strokes in their shape before thinning.
struct StrokeSplit {
  BitBlock thin;
  BitBlock thick;
};
StrokeSplit SplitThickStrokes(const BitBlock& thinned, const BitBlock& unthinned,
                              std::int32_t limit);

/// Grows the black pixels inside the work area as `times` 3 x 3 dilations would, in one pass:
/// by that many pixels in every direction (a square).
void Dilate3x3(BitBlock& block, std::int32_t times);

}  // namespace kelvra
