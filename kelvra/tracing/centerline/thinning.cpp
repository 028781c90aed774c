/*
 * Thins black strokes to skeletons in place and separates the strokes of a partly thinned image
 * that are still thick. A list of border pixels is built once and kept current by both
 * sub-iterations, so an iteration visits the strokes' edges and not the whole block. The same
 * delete tables drive the thinning and the test that sorts finished pixels from unfinished ones.
 * The split also needs the image from before thinning, because thick strokes regain their shape by
 * growing what is left and cutting it to that image.
 */
#include "kelvra/tracing/centerline/thinning.h"

#include <algorithm>
#include <array>

#include "kelvra/tracing/centerline/mask_tables.h"

namespace kelvra {

namespace {

// Eight pixels are one whole byte of a row, and the margin lets Mask look one pixel beyond the
// work area without a range check.
constexpr std::int32_t kMargin = 8;
constexpr std::uint8_t kAllBlack = 255;

// The neighbourhoods whose black pixel turns white in the first and the second sub-iteration.
const MaskTable kFirstDeletions =
    TableOf({3,   6,   7,   9,   10,  11,  14,  15,  20,  22,  23,  40,  41,  42,  43,
             46,  47,  72,  73,  96,  104, 105, 144, 148, 150, 151, 192, 200, 201, 208,
             212, 214, 215, 224, 232, 233, 240, 244, 246, 247, 248, 249, 252, 253});
const MaskTable kSecondDeletions =
    TableOf({3,   6,   7,   9,   11,  15,  18,  19,  20,  22,  23,  31,  40,  41,  43,
             47,  63,  80,  84,  96,  104, 105, 107, 111, 112, 116, 144, 146, 147, 148,
             150, 151, 159, 191, 192, 208, 212, 224, 232, 233, 235, 239, 240, 244});
// Beyond both deletion lists, the neighbourhoods that are no finished skeleton.
const MaskTable kUnstableExtras = TableOf({127, 223, 251, 254, 255});

/// The black pixels that may still turn white: those with a white neighbour, each once.
class Border {
 public:
  // Interior pixels can be left out because neither deletion table holds 255: such a pixel has to
  // gain a white neighbour first, and Pass lists it then.
  explicit Border(const BitBlock& block) : area_(WorkAreaOf(block)), width_(block.row_bytes * 8) {
    listed_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(block.rows), 0);
    for (std::int32_t y = area_.first_row; y < area_.end_row; ++y) {
      for (std::int32_t x = area_.first_column; x < area_.end_column; ++x) {
        if (block.At(x, y) && block.Mask(x, y) != kAllBlack) Add(x, y);
      }
    }
  }

  /// One sub-iteration: every listed pixel weighed on the block as it stands, then the
  /// deletions made together. True when anything turned white.
  bool Pass(BitBlock& block, const MaskTable& deletions) {
    // Deletions are collected before the first Set, since clearing a pixel at once would change
    // the masks of neighbours still to be weighed and make the result depend on the list's order.
    deleted_.clear();
    for (const Pixel& pixel : pixels_) {
      if (deletions[block.Mask(pixel.x, pixel.y)]) deleted_.push_back(pixel);
    }
    for (const Pixel& pixel : deleted_) block.Set(pixel.x, pixel.y, false);
    if (deleted_.empty()) return false;
    // The pixels left black stay on the border; the deleted ones leave it and their black
    // neighbours join it.
    std::vector<Pixel> kept;
    kept.reserve(pixels_.size());
    for (const Pixel& pixel : pixels_) {
      if (block.At(pixel.x, pixel.y)) {
        kept.push_back(pixel);
      } else {
        listed_[Slot(pixel.x, pixel.y)] = 0;
      }
    }
    // The kept list must be in place before neighbours are added: Add appends to pixels_, and a
    // later move would discard them.
    pixels_ = std::move(kept);
    for (const Pixel& pixel : deleted_) {
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const std::int32_t x = pixel.x + dx;
          const std::int32_t y = pixel.y + dy;
          // Neighbours in the margin stay off the list, so no pass writes there.
          if (x < area_.first_column || x >= area_.end_column || y < area_.first_row ||
              y >= area_.end_row) {
            continue;
          }
          if (block.At(x, y) && listed_[Slot(x, y)] == 0) Add(x, y);
        }
      }
    }
    return true;
  }

 private:
  struct Pixel {
    std::int32_t x, y;
  };
  std::size_t Slot(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  void Add(std::int32_t x, std::int32_t y) {
    listed_[Slot(x, y)] = 1;
    pixels_.push_back({x, y});
  }

  WorkArea area_;
  std::int32_t width_;
  // One flag per pixel of the whole block, 1 while the pixel is in pixels_; it stops a pixel
  // beside several deletions from being listed twice.
  std::vector<std::uint8_t> listed_;
  std::vector<Pixel> pixels_;
  std::vector<Pixel> deleted_;
};

/// Moves every black pixel of `from` that has no black neighbour there into `to`.
void MoveIsolatedPixels(BitBlock& from, BitBlock& to) {
  // Clearing during the scan is harmless: an isolated pixel is in no black pixel's neighbourhood,
  // so its removal cannot isolate another.
  const WorkArea area = WorkAreaOf(from);
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      if (from.At(x, y) && from.Mask(x, y) == 0) {
        from.Set(x, y, false);
        to.Set(x, y, true);
      }
    }
  }
}

/// Along one line of `count` pixels read by `black`, which are within `distance` of a black one.
std::vector<bool> Reach(std::int32_t count, std::int32_t distance,
                        const std::function<bool(std::int32_t)>& black) {
  // before[i] counts the black pixels among the first i, so one subtraction tests a window of any
  // width. With only pixel 2 of 6 black and distance 1, pixel 3 compares before[5] = 1 with
  // before[2] = 0 and is reached; pixel 4 compares 1 with 1 and is not.
  std::vector<std::int32_t> before(static_cast<std::size_t>(count) + 1, 0);
  for (std::int32_t i = 0; i < count; ++i) {
    before[static_cast<std::size_t>(i) + 1] = before[static_cast<std::size_t>(i)] + black(i);
  }
  std::vector<bool> reached(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t low = std::max(i - distance, 0);
    const std::int32_t high = std::min(i + distance + 1, count);
    reached[static_cast<std::size_t>(i)] =
        before[static_cast<std::size_t>(high)] > before[static_cast<std::size_t>(low)];
  }
  return reached;
}

}  // namespace

BitBlock BitBlock::Blank(std::int32_t rows, std::int32_t row_bytes) {
  return {rows, row_bytes,
          std::vector<std::uint8_t>(static_cast<std::size_t>(rows) *
                                    static_cast<std::size_t>(row_bytes))};
}

void BitBlock::Set(std::int32_t x, std::int32_t y, bool black) {
  // Pixel 10 of a row is bit 0x20 of the row's second byte.
  const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
  std::uint8_t& byte = bits[Index(x, y)];
  byte = black ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

// At checks no range, so the pixel must lie at least one pixel inside the block. A pixel within a
// horizontal line gives 16 + 8 = 24.
std::uint8_t BitBlock::Mask(std::int32_t x, std::int32_t y) const {
  const auto bit = [&](std::int32_t dx, std::int32_t dy, unsigned weight) {
    return At(x + dx, y + dy) ? weight : 0u;
  };
  return static_cast<std::uint8_t>(bit(-1, -1, 128) | bit(0, -1, 64) | bit(1, -1, 32) |
                                   bit(-1, 0, 16) | bit(1, 0, 8) | bit(-1, 1, 4) | bit(0, 1, 2) |
                                   bit(1, 1, 1));
}

WorkArea WorkAreaOf(const BitBlock& block) {
  // The lower bounds of kMargin make the area of a tiny block empty instead of negative. A block
  // of 20 rows of 4 bytes gives columns 8 to 23 and rows 8 to 11.
  return {kMargin, std::max(kMargin, (block.row_bytes - 1) * 8), kMargin,
          std::max(kMargin, block.rows - kMargin)};
}

void FillPinholes(BitBlock& block) {
  const WorkArea area = WorkAreaOf(block);
  // Filling in place does not depend on scan order: a filled pixel's edge neighbours are all
  // black, so it cannot complete another pinhole.
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      if (!block.At(x, y) && block.At(x, y - 1) && block.At(x, y + 1) && block.At(x - 1, y) &&
          block.At(x + 1, y)) {
        block.Set(x, y, true);
      }
    }
  }
}

bool ThinImage(BitBlock& block, const ThinningOptions& options) {
  Border border(block);
  const auto iterate = [&] {
    // Both passes are run before their results are combined; a direct || would skip the second
    // whenever the first deleted something.
    const bool first = border.Pass(block, kFirstDeletions);
    const bool second = border.Pass(block, kSecondDeletions);
    if (options.step) options.step();
    return first || second;
  };
  if (options.outline) {
    bool converged = false;
    // Convergence takes an iteration without deletions, so a block whose last deletion falls in
    // the final allowed iteration still returns false.
    for (std::int32_t i = 0; i < options.limit && !converged; ++i) converged = !iterate();
    return converged;
  }
  // This ends without a limit because passes only turn pixels white.
  while (iterate()) {
  }
  return true;
}

bool ThinningDeletes(int sub_iteration, std::uint8_t mask) {
  return (sub_iteration == 0 ? kFirstDeletions : kSecondDeletions)[mask];
}

bool IsStableSkeletonMask(std::uint8_t mask) {
  // Mask 24, the inside of a horizontal line, is in none of the tables and counts as finished;
  // 255, the inside of a solid area, is in the extras and does not.
  return !kFirstDeletions[mask] && !kSecondDeletions[mask] && !kUnstableExtras[mask];
}

StrokeSplit SplitThickStrokes(const BitBlock& thinned, const BitBlock& unthinned,
                              std::int32_t limit) {
  StrokeSplit split{BitBlock::Blank(thinned.rows, thinned.row_bytes),
                    BitBlock::Blank(thinned.rows, thinned.row_bytes)};
  const WorkArea area = WorkAreaOf(thinned);
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      if (!thinned.At(x, y)) continue;
      (IsStableSkeletonMask(thinned.Mask(x, y)) ? split.thin : split.thick).Set(x, y, true);
    }
  }
  // The order matters for single pixels. A lone dot has mask 0 and starts as thin, moves to thick
  // here and returns to thin in the next call, while a thin pixel that touches thick ones stays
  // with them.
  MoveIsolatedPixels(split.thin, split.thick);
  MoveIsolatedPixels(split.thick, split.thin);
  // A limit of 4 grows the remains by 5 pixels each way; the masking below cuts that back to the
  // original black pixels.
  Dilate3x3(split.thick, limit + 1);
  for (std::size_t i = 0; i < split.thick.bits.size(); ++i) {
    // Thick is masked first, since thin then gives up the pixels that thick finally holds, leaving
    // none in both. Both blocks must have the same dimensions.
    split.thick.bits[i] &= unthinned.bits[i];
    split.thin.bits[i] &= static_cast<std::uint8_t>(~split.thick.bits[i]);
  }
  return split;
}

void Dilate3x3(BitBlock& block, std::int32_t times) {
  if (times <= 0) return;
  const WorkArea area = WorkAreaOf(block);
  const std::int32_t width = area.end_column - area.first_column;
  const std::int32_t height = area.end_row - area.first_row;
  // The square is grown along rows into this copy and then along columns back into the block, so
  // no grown pixel is read as a source in its own direction. One black pixel with `times` 2
  // becomes 5 x 5, clipped to the work area.
  BitBlock across = BitBlock::Blank(block.rows, block.row_bytes);
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    const std::vector<bool> reached =
        Reach(width, times, [&](std::int32_t i) { return block.At(area.first_column + i, y); });
    for (std::int32_t i = 0; i < width; ++i) {
      if (reached[static_cast<std::size_t>(i)]) across.Set(area.first_column + i, y, true);
    }
  }
  for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
    const std::vector<bool> reached =
        Reach(height, times, [&](std::int32_t i) { return across.At(x, area.first_row + i); });
    for (std::int32_t i = 0; i < height; ++i) {
      block.Set(x, area.first_row + i, reached[static_cast<std::size_t>(i)]);
    }
  }
}

}  // namespace kelvra
