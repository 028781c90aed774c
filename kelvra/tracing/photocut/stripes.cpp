#include "kelvra/tracing/photocut/stripes.h"

#include <algorithm>
#include <numeric>

namespace kelvra {

namespace {

constexpr std::int64_t kWhiteValue = 255;
/// How far the picture's sum over an edge must stray from the edge's black count before the
/// edge changes.
constexpr std::int64_t kChangeThreshold = 127;

/// One edge's black width and what it counts for, carried from line to line.
struct EdgeState {
  std::int32_t width = 0;
  std::int64_t weight = 0;
};

/// Where a band ends inside a period, across the stripes.
enum class PartialPeriod {
  kNone,        // in the gap, or on a period's end
  kFirstEdge,   // in the first edge
  kCore,        // in the core, after a whole first edge
  kSecondEdge,  // in the second edge, after a whole core
};

/// The stripes, across and along, whichever way they run.
class StripeDrawer {
 public:
  StripeDrawer(bool horizontal, bool last_band, const StripeLayoutRecord& layout, BandBits& bits)
      : horizontal_(horizontal),
        layout_(layout),
        bits_(bits),
        across_(horizontal ? layout.height : layout.width),
        along_(horizontal ? layout.width : layout.height),
        whole_periods_(across_ / layout.period) {
    if (last_band) rest_ = across_ % layout.period;
    const std::int32_t m = layout.m;
    const std::int32_t o = layout.o;
    if (rest_ <= m) {
      partial_ = PartialPeriod::kNone;
    } else if (rest_ <= m + o) {
      partial_ = PartialPeriod::kFirstEdge;
    } else if (rest_ <= m + o + layout.k) {
      partial_ = PartialPeriod::kCore;
    } else {
      partial_ = PartialPeriod::kSecondEdge;
    }
  }

  Code Draw(const GreyLines& source) {
    DrawCores(source.progress);
    // Without inversion the edges start full, inverted they start empty; the first weighing
    // brings either into range.
    const EdgeState start = layout_.invert
                                ? EdgeState{-1, -kWhiteValue}
                                : EdgeState{layout_.o + 1, (layout_.o + 1) * kWhiteValue};
    std::vector<EdgeState> edges(2 * static_cast<std::size_t>(whole_periods_ + 1), start);
    const std::int32_t first = along_ - BarThickness(layout_) - 1;
    for (std::int32_t along = first; along >= 0; --along) {
      const std::optional<std::vector<std::uint8_t>> values = source.read(along);
      if (!values || values->size() < static_cast<std::size_t>(across_)) return Code::kUndecided;
      const bool weigh = layout_.update_step == 0 || (first - along) % layout_.update_step == 0;
      DrawEdges(along, *values, weigh, edges);
      source.progress.Step();
    }
    return Code::kDone;
  }

 private:
  /// Sets `count` pixels across the stripes from `from`, at one place along them.
  void SetAcross(std::int32_t along, std::int32_t from, std::int32_t count) {
    if (count <= 0) return;
    if (horizontal_) {
      bits_.SetColumnRun(along, from, count);
    } else {
      bits_.SetRun(along, from, count);
    }
  }
  /// Sets the lines from `from` across, `count` of them, over the band's whole length.
  void SetLines(std::int32_t from, std::int32_t count) {
    for (std::int32_t line = from; line < from + count; ++line) {
      if (horizontal_) {
        bits_.SetRun(line, 0, along_);
      } else {
        bits_.SetColumnRun(line, 0, along_);
      }
    }
  }

  void DrawCores(const Progress& progress) {
    const std::int32_t cores = whole_periods_ + (partial_ == PartialPeriod::kSecondEdge ? 1 : 0);
    const std::int32_t core_start = layout_.m + layout_.o;
    for (std::int32_t period = 0; period < cores; ++period) {
      progress.Step();
      SetLines(core_start + period * layout_.period, layout_.k);
    }
    if (partial_ == PartialPeriod::kCore) {
      SetLines(core_start + whole_periods_ * layout_.period, rest_ - core_start);
    }
  }

  /// Weighs an edge of `length` pixels from `from` against the picture when asked, and gives
  /// its black width.
  static std::int32_t Weigh(EdgeState& edge, const std::vector<std::uint8_t>& values,
                            std::int32_t from, std::int32_t length, bool weigh) {
    if (weigh) {
      const std::int64_t sum =
          std::accumulate(values.begin() + from, values.begin() + from + length, std::int64_t{0});
      if (sum - edge.weight > kChangeThreshold) {
        ++edge.width;
      } else if (sum - edge.weight < -kChangeThreshold) {
        --edge.width;
      }
      edge.width = std::clamp(edge.width, 0, length);
      edge.weight = edge.width * kWhiteValue;
    }
    return edge.width;
  }
  /// The first edge of a period: its black part lies at its end, against the core.
  void EdgeToEnd(std::int32_t along, EdgeState& edge, const std::vector<std::uint8_t>& values,
                 std::int32_t from, std::int32_t length, bool weigh) {
    const std::int32_t black = Weigh(edge, values, from, length, weigh);
    SetAcross(along, from + length - black, black);
  }
  /// The second edge: its black part lies at its start, against the core.
  void EdgeFromStart(std::int32_t along, EdgeState& edge, const std::vector<std::uint8_t>& values,
                     std::int32_t from, std::int32_t length, bool weigh) {
    SetAcross(along, from, Weigh(edge, values, from, length, weigh));
  }

  void DrawEdges(std::int32_t along, const std::vector<std::uint8_t>& values, bool weigh,
                 std::vector<EdgeState>& edges) {
    const std::int32_t m = layout_.m;
    const std::int32_t o = layout_.o;
    const std::int32_t k = layout_.k;
    for (std::int32_t period = 0; period < whole_periods_; ++period) {
      const std::int32_t start = m + period * layout_.period;
      const std::size_t edge = 2 * static_cast<std::size_t>(period);
      EdgeToEnd(along, edges[edge], values, start, o, weigh);
      EdgeFromStart(along, edges[edge + 1], values, start + o + k, o, weigh);
    }
    const std::int32_t start = m + whole_periods_ * layout_.period;
    EdgeState& first = edges[2 * static_cast<std::size_t>(whole_periods_)];
    EdgeState& second = edges[2 * static_cast<std::size_t>(whole_periods_) + 1];
    switch (partial_) {
      case PartialPeriod::kNone:
        break;
      case PartialPeriod::kFirstEdge:
        EdgeToEnd(along, first, values, start, rest_ - m, weigh);
        break;
      case PartialPeriod::kCore:
        EdgeToEnd(along, first, values, start, o, weigh);
        break;
      case PartialPeriod::kSecondEdge:
        EdgeToEnd(along, first, values, start, o, weigh);
        EdgeFromStart(along, second, values, start + o + k, rest_ - m - o - k, weigh);
        break;
    }
  }

  bool horizontal_;
  const StripeLayoutRecord& layout_;
  BandBits& bits_;
  std::int32_t across_;
  std::int32_t along_;
  std::int32_t whole_periods_;
  std::int32_t rest_ = 0;
  PartialPeriod partial_ = PartialPeriod::kNone;
};

}  // namespace

Code DrawHorizontalStripes(bool last_band, const StripeLayoutRecord& layout,
                           const GreyLines& source, BandBits& bits) {
  return StripeDrawer(true, last_band, layout, bits).Draw(source);
}

Code DrawVerticalStripes(bool last_band, const StripeLayoutRecord& layout, const GreyLines& source,
                         BandBits& bits) {
  return StripeDrawer(false, last_band, layout, bits).Draw(source);
}

void DrawBarColumns(const StripeLayoutRecord& layout, std::int32_t thickness, BandBits& bits) {
  const std::int32_t first_row = layout.invert ? 0 : 1;
  for (std::int32_t x = std::max(layout.width - thickness, 0); x < layout.width; ++x) {
    bits.SetColumnRun(x, first_row, layout.height - first_row);
  }
}

void DrawBarRows(const StripeLayoutRecord& layout, std::int32_t thickness, BandBits& bits) {
  const std::int32_t first_column = layout.invert ? 0 : 1;
  for (std::int32_t y = std::max(layout.height - thickness, 0); y < layout.height; ++y) {
    bits.SetRun(y, first_column, layout.width - first_column);
  }
}

void InvertBand(const StripeLayoutRecord& layout, BandBits& bits) {
  bits.Invert(layout.width, layout.height);
}

}  // namespace kelvra
