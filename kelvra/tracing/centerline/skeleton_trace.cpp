#include "kelvra/tracing/centerline/skeleton_trace.h"

#include <algorithm>
#include <optional>

namespace kelvra {

namespace {

/// Scans per pass at which the progress steps: every fifth, and every half in the last pass.
constexpr int kEarlyPassSteps = 5;
constexpr int kLastPassSteps = 2;
constexpr std::int32_t kMargin = 8;
/// A line's end beside one of its own last pixels meets no other line.
constexpr std::size_t kOwnBend = 8;

class SkeletonTracer {
 public:
  SkeletonTracer(BitBlock& skeleton, BitBlock& done, const PolylineSink& sink,
                 const StrokeRadii* radii)
      : skeleton_(skeleton), done_(done), sink_(sink), radii_(radii) {}

  /// Traces the line that starts at the pixel and hands it to the sink.
  Code TraceLine(BlockPixel pixel) {
    points_.clear();
    walked_.clear();
    free_start_ = free_end_ = false;
    double radius = 0.0;
    int direction = Start(pixel);
    BlockPixel at = pixel;
    for (;;) {
      if (radii_ != nullptr) radius = std::max(radius, radii_->At(at.x, at.y));
      skeleton_.Set(at.x, at.y, false);
      done_.Set(at.x, at.y, true);
      walked_.push_back(at);
      std::optional<int> next;
      for (int candidate : SearchOrder(direction)) {
        if (NeighbourPixel(skeleton_, at, candidate)) {
          next = candidate;
          break;
        }
      }
      if (!next) break;
      if (*next != direction) {
        points_.push_back(Centre(at));
        direction = *next;
      }
      at = Neighbour(at, *next);
    }
    End(at, direction);
    if (radii_ != nullptr) StraightenFreeEnds(points_, free_start_, free_end_, radius, *radii_);
    return sink_(points_, {});
  }

  void Drop(BlockPixel pixel) {
    skeleton_.Set(pixel.x, pixel.y, false);
    done_.Set(pixel.x, pixel.y, true);
  }

 private:
  /// The line's first point, and the direction it leaves the pixel in.
  int Start(BlockPixel pixel) {
    const host::Point2D centre = Centre(pixel);
    const NeighbourCount done = CountNeighbours(done_, pixel);
    if (done.count == 0) {
      const NeighbourCount ahead = CountNeighbours(skeleton_, pixel);
      if (ahead.count <= 1) {
        // An end: the line begins half a pixel behind the centre, away from its neighbour.
        const DirectionStep step = kDirectionSteps[static_cast<std::size_t>(ahead.last)];
        points_.push_back({centre.x - 0.5 * step.dx, centre.y - 0.5 * step.dy});
        free_start_ = true;
        return ahead.last;
      }
      points_.push_back(centre);
      return FirstOf(kStartOrder, skeleton_, pixel);
    }
    if (done.count == 1) return StartFrom(pixel, done.last);
    const NeighbourCount ahead = CountNeighbours(skeleton_, pixel);
    if (ahead.count == 1) {
      return StartFrom(pixel, FirstOf(SearchOrder(Reversed(ahead.last)), done_, pixel));
    }
    return StartFrom(pixel, FirstOf(kStartOrder, done_, pixel));
  }

  /// Begins at the centre of the done neighbour in `direction`, leaving away from it.
  int StartFrom(BlockPixel pixel, int direction) {
    points_.push_back(Centre(Neighbour(pixel, direction)));
    return Reversed(direction);
  }

  /// The line's last point or points: half a pixel beyond the last centre, or on to the centre
  /// of a done neighbour, where the line meets one already made (or its own start).
  void End(BlockPixel at, int direction) {
    for (int candidate : SearchOrder(direction)) {
      if (NeighbourPixel(done_, at, candidate) && !JustWalked(Neighbour(at, candidate))) {
        points_.push_back(Centre(at));
        points_.push_back(Centre(Neighbour(at, candidate)));
        return;
      }
    }
    const DirectionStep step = kDirectionSteps[static_cast<std::size_t>(direction)];
    const host::Point2D centre = Centre(at);
    points_.push_back({centre.x + 0.5 * step.dx, centre.y + 0.5 * step.dy});
    free_end_ = true;
  }

  /// One of the last pixels of this line (not its first): the line's own bend, where it meets
  /// no line.
  bool JustWalked(BlockPixel pixel) const {
    const std::size_t from = walked_.size() > kOwnBend ? walked_.size() - kOwnBend : 1;
    for (std::size_t i = from; i < walked_.size(); ++i) {
      if (walked_[i] == pixel) return true;
    }
    return false;
  }

  template <class Order>
  static int FirstOf(const Order& order, const BitBlock& block, BlockPixel pixel) {
    for (int direction : order) {
      if (NeighbourPixel(block, pixel, direction)) return direction;
    }
    return order[0];
  }

  BitBlock& skeleton_;
  BitBlock& done_;
  const PolylineSink& sink_;
  const StrokeRadii* radii_;
  std::vector<host::Point2D> points_;  // one buffer for every line
  bool free_start_ = false;            // the line starts at a free end
  bool free_end_ = false;
  std::vector<BlockPixel> walked_;  // this line's pixels
};

/// Visits the black pixels of the skeleton's work rows in block order, as they stand when
/// reached, stepping the progress `steps` times along the way.
template <class Visit>
Code ScanBlack(const BitBlock& skeleton, int steps, StageProgress* progress, Visit visit) {
  const std::int32_t first_row = kMargin;
  const std::int32_t end_row = skeleton.rows - kMargin;
  const std::int64_t bytes =
      static_cast<std::int64_t>(std::max(end_row - first_row, 0)) * skeleton.row_bytes;
  std::int64_t scanned = 0;
  int stepped = 0;
  for (std::int32_t y = first_row; y < end_row; ++y) {
    for (std::int32_t column = 0; column < skeleton.row_bytes; ++column) {
      ++scanned;
      if (progress != nullptr && stepped < steps && scanned * steps >= bytes * (stepped + 1)) {
        progress->Step();
        ++stepped;
      }
      if (skeleton.bits[skeleton.Index(column * 8, y)] == 0) continue;
      for (std::int32_t x = column * 8; x < column * 8 + 8; ++x) {
        if (!skeleton.At(x, y)) continue;
        if (const Code code = visit(BlockPixel{x, y}); Failed(code)) return code;
      }
    }
  }
  return Code::kDone;
}

}  // namespace

Code TraceSkeleton(BitBlock& skeleton, BitBlock* done, const PolylineSink& sink,
                   StageProgress* progress, const StrokeRadii* radii) {
  BitBlock own_done;
  if (done == nullptr) {
    own_done = BitBlock::Blank(skeleton.rows, skeleton.row_bytes);
    done = &own_done;
  }
  SkeletonTracer tracer(skeleton, *done, sink, radii);
  // End points first; a pixel that lies alone goes without a line.
  Code code = ScanBlack(skeleton, kEarlyPassSteps, progress, [&](BlockPixel pixel) {
    const int neighbours = CountNeighbours(skeleton, pixel).count;
    if (neighbours == 1) return tracer.TraceLine(pixel);
    if (neighbours == 0) {
      const int met = CountNeighbours(*done, pixel).count;
      if (met == 0) tracer.Drop(pixel);
      if (met == 1) return tracer.TraceLine(pixel);
    }
    return Code::kDone;
  });
  if (Failed(code)) return code;
  // Then the junctions, with a line out along each of their branches.
  code = ScanBlack(skeleton, kEarlyPassSteps, progress, [&](BlockPixel pixel) {
    const int neighbours = CountNeighbours(skeleton, pixel).count;
    if (neighbours == 1) return tracer.TraceLine(pixel);
    if (neighbours <= 2) return Code::kDone;
    if (const Code traced = tracer.TraceLine(pixel); Failed(traced)) return traced;
    for (int direction = 0; direction < 8; ++direction) {
      if (!NeighbourPixel(skeleton, pixel, direction)) continue;
      if (const Code traced = tracer.TraceLine(Neighbour(pixel, direction)); Failed(traced)) {
        return traced;
      }
    }
    return Code::kDone;
  });
  if (Failed(code)) return code;
  // What is left: closed loops.
  code = ScanBlack(skeleton, kLastPassSteps, progress,
                   [&](BlockPixel pixel) { return tracer.TraceLine(pixel); });
  if (Failed(code)) return code;
  if (progress != nullptr) progress->Finish();
  return Code::kDone;
}

}  // namespace kelvra
