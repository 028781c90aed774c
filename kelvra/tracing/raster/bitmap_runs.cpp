#include "kelvra/tracing/raster/bitmap_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kelvra/kernel/trace.h"

namespace kelvra {

namespace {

constexpr std::int32_t kByteBits = 8;
constexpr std::uint8_t kAllClear = 0x00;
constexpr std::uint8_t kAllSet = 0xFF;
constexpr unsigned kHighBit = 0x80;

/// Collects the runs of one row, a byte at a time where a byte is all clear or all set.
class RowScanner {
 public:
  RowScanner(RunTable& table, std::int32_t y) : table_(table), y_(y) {}

  void Scan(const std::vector<std::uint8_t>& bytes, std::int32_t left, std::int32_t right) {
    std::int32_t x = left;
    while (x < right) {
      if (x % kByteBits == 0) x = SkipWholeBytes(bytes, x, right);
      if (x >= right) break;
      const auto at = static_cast<std::size_t>(x / kByteBits);
      const std::uint8_t byte = at < bytes.size() ? bytes[at] : kAllClear;
      const std::int32_t bit = x % kByteBits;
      const std::int32_t byte_end = std::min(right, x - bit + kByteBits);
      if (byte == kAllClear) {
        End(x);
      } else if (byte == kAllSet) {
        if (start_ < 0) start_ = x;
      } else {
        // The byte's pixels from x on, a stretch of equal bits at a time, x's bit highest.
        auto rest = static_cast<std::uint8_t>(byte << bit);
        for (std::int32_t column = x; column < byte_end;) {
          const bool set = (rest & kHighBit) != 0;
          const int same = set ? std::countl_one(rest) : std::countl_zero(rest);
          if (set && start_ < 0) start_ = column;
          if (!set) End(column);
          column += same;
          rest = static_cast<std::uint8_t>(rest << same);
        }
      }
      x = byte_end;
    }
    End(right);
  }

 private:
  /// From a byte boundary x, past the whole bytes that neither end nor start a run: all clear
  /// outside a run, all set inside one.
  std::int32_t SkipWholeBytes(const std::vector<std::uint8_t>& bytes, std::int32_t x,
                              std::int32_t right) const {
    const std::uint8_t same = start_ < 0 ? kAllClear : kAllSet;
    auto at = static_cast<std::size_t>(x / kByteBits);
    // Eight bytes at a time across the long blank or solid stretches, then byte by byte.
    constexpr std::int32_t kWordBits = kByteBits * sizeof(std::uint64_t);
    const std::uint64_t same_word = start_ < 0 ? 0 : ~std::uint64_t{0};
    while (x + kWordBits <= right && at + sizeof(std::uint64_t) <= bytes.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if (word != same_word) break;
      x += kWordBits;
      at += sizeof word;
    }
    while (x + kByteBits <= right && at < bytes.size() && bytes[at] == same) {
      x += kByteBits;
      ++at;
    }
    return x;
  }

  void End(std::int32_t end) {
    if (start_ < 0) return;
    RunBoundary run;
    run.left = start_;
    run.right = end;
    run.row = y_;
    const auto index = static_cast<std::int32_t>(table_.runs.size());
    table_.runs.push_back(run);
    RowRuns& row = table_.rows[static_cast<std::size_t>(y_)];
    if (row.empty()) row.first = index;
    row.last = index;
    start_ = -1;
  }

  RunTable& table_;
  std::int32_t y_;
  std::int32_t start_ = -1;
};

/// The eight bytes of a row from `at` as one word, the first pixel in the highest bit; bytes
/// past the row's end are clear.
std::uint64_t RowWord(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (at + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + at, sizeof word);
      return __builtin_bswap64(word);
    }
  }
  for (std::size_t k = 0; k < sizeof word; ++k) {
    word = word << kByteBits | (at + k < bytes.size() ? bytes[at + k] : kAllClear);
  }
  return word;
}

/// How many runs columns left .. right - 1 of a row hold: the set pixels whose left neighbour
/// in the range is clear, counted 64 pixels at a time; left is at least 0.
std::int64_t CountRuns(const std::vector<std::uint8_t>& bytes, std::int32_t left,
                       std::int32_t right) {
  constexpr std::int32_t kWordBits = 64;
  constexpr std::uint64_t kAll = ~std::uint64_t{0};
  std::int64_t count = 0;
  std::uint64_t before = 0;  // the last pixel of the word before, in bit 0
  for (std::int32_t x = left / kByteBits * kByteBits; x < right; x += kWordBits) {
    std::uint64_t word = RowWord(bytes, static_cast<std::size_t>(x / kByteBits));
    if (x < left) word &= kAll >> (left - x);
    if (right - x < kWordBits) word &= kAll << (kWordBits - (right - x));
    // A pixel's left neighbour is the next higher bit, or for the highest the word before's last.
    if (word != 0) count += std::popcount(word & ~(word >> 1 | before << (kWordBits - 1)));
    before = word & 1u;
  }
  return count;
}

void LinkAbove(RunBoundary& lower, std::int32_t upper_position) {
  lower.last_upper = upper_position;
  if (lower.first_upper == 0) lower.first_upper = upper_position;
}

/// Links the runs of row y with those of row y + 1.
void LinkRowPair(RunTable& table, std::int32_t y) {
  const RowRuns upper = table.row(y);
  const RowRuns lower = table.row(y + 1);
  if (upper.empty() || lower.empty()) return;
  std::int32_t scan = lower.first;
  for (std::int32_t u = upper.first; u <= upper.last; ++u) {
    RunBoundary& above = table.run(u);
    const std::int32_t pu = u - upper.first + 1;
    std::int32_t l = scan;
    while (l <= lower.last && table.run(l).right < above.left) ++l;
    if (l > lower.last) {
      scan = l;
      continue;
    }
    if (above.right < table.run(l).left) {
      scan = l;
      continue;
    }
    above.first_lower = above.last_lower = l - lower.first + 1;
    LinkAbove(table.run(l), pu);
    scan = l;
    for (std::int32_t next = l + 1;; ++next) {
      if (next > lower.last) {
        scan = lower.last;
        break;
      }
      if (above.right < table.run(next).left) {
        scan = next - 1;
        break;
      }
      LinkAbove(table.run(next), pu);
      above.last_lower = next - lower.first + 1;
    }
  }
}

std::uint8_t ClassOf(const RunTable& table, std::int32_t index, const RowRuns& row) {
  const RunBoundary& run = table.run(index);
  const bool no_up = run.last_upper == 0;
  const bool no_down = run.first_lower == 0;
  const bool forks =
      index < row.last && !no_up && run.last_upper == table.run(index + 1).first_upper;
  const bool joins =
      index > row.first && !no_down && run.first_lower == table.run(index - 1).last_lower;
  using namespace run_class;
  if (no_up) return no_down ? kTop | kBottom : joins ? kTop | kJoinsBelow : kTop;
  if (forks)
    return joins ? kForksAbove | kJoinsBelow : no_down ? kForksAbove | kBottom : kForksAbove;
  return no_down ? kBottom : joins ? kJoinsBelow : kPlain;
}

}  // namespace

Result<RunTable> CollectRuns(const BitmapRows& image, PixelRect rect) {
  RunTable table;
  table.rows.resize(static_cast<std::size_t>(std::max(image.height, 0)));
  table.runs.emplace_back();  // index 0 stands for no run
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.bottom = std::min(rect.bottom, image.height);
  std::vector<std::uint8_t> bytes;
  const auto read = [&](std::int32_t y) {
    bytes.clear();
    if (image.read(y, bytes)) return true;
    Trace("GetRow failed in vectorization");
    return false;
  };
  // The runs are counted first so that the pool, the largest table of a noisy scan, is made
  // at its size and not grown into twice the room.
  std::int64_t count = 0;
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    if (!read(y)) return Code::kUndecided;
    count += CountRuns(bytes, rect.left, rect.right);
  }
  table.runs.reserve(static_cast<std::size_t>(count) + 1);
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    if (!read(y)) return Code::kUndecided;
    RowScanner(table, y).Scan(bytes, rect.left, rect.right);
  }
  return table;
}

void LinkRunBoundaries(RunTable& table, std::int32_t top, std::int32_t bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, static_cast<std::int32_t>(table.rows.size()));
  for (std::int32_t y = top; y < bottom - 1; ++y) LinkRowPair(table, y);
  for (std::int32_t y = top; y < bottom; ++y) {
    const RowRuns row = table.row(y);
    if (row.empty()) continue;
    for (std::int32_t index = row.first; index <= row.last; ++index) {
      RunBoundary& run = table.run(index);
      run.run_class = ClassOf(table, index, row);
      if (run.Is(run_class::kTop) || run.Is(run_class::kForksAbove)) {
        run.chain_start = static_cast<std::int32_t>(table.starts.size());
        table.starts.push_back({false, index});
      }
    }
  }
  for (RunBoundary& run : table.runs) run.left_chain = run.right_chain = kNoChain;
}

}  // namespace kelvra
