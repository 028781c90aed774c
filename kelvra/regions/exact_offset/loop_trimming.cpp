#include "kelvra/regions/exact_offset/loop_trimming.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "host/geometry.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/node_loops.h"
#include "kelvra/regions/exact_offset/offset_crossings.h"

namespace kelvra {

namespace {

/// A parameter this near the end of an element is the start of the next.
constexpr double kAtElementEnd = 0.99999;
/// A crossing this near the end of an element in parameter is tested at the next one's start.
constexpr double kCrossingAtElementEnd = 1e-4;
/// Positions whose parameters or points agree this closely are one.
constexpr double kSamePosition = 1e-8;
/// Lines this close to parallel (squared cosine) run along each other.
constexpr double kParallelCosineSq = 0.999999999999;
/// Area comparisons of the keep rules are made within this.
constexpr double kAreaSlack = 1e-8;
/// More loops than crossings plus this cannot be simple loops of the chain.
constexpr std::size_t kExtraLoops = 6;
/// Steps one loop may take, per element and crossing of the chain, before the tracing gives up.
constexpr std::size_t kStepsPerPiece = 4;

enum class LoopKind { kKept, kCompeting };

struct TracedLoop {
  double area = 0.0;
  LoopKind kind = LoopKind::kKept;
  std::vector<OffsetElement> elements;
};

bool LinesRunParallel(const OffsetElement& a, const OffsetElement& b) {
  const Point2D d1 = a.end - a.start;
  const Point2D d2 = b.end - b.start;
  const double dot = host::Dot2D(d1, d2);
  return dot > 0.0 && dot * dot >= kParallelCosineSq * host::VectorLengthSquared(d1) *
                                       host::VectorLengthSquared(d2);
}

/// Decides, loop by loop, which traced loops are kept, by the rules of the header.
class KeepRules {
 public:
  KeepRules(double distance, bool closed, double source_area)
      : distance_(distance), closed_(closed), source_area_(source_area), best_(source_area) {}

  /// The kinds with which a loop of this area is emitted, in order.
  std::vector<LoopKind> Classify(double area) {
    std::vector<LoopKind> kinds;
    if (std::fabs(area) < kSmallestLoopArea) return kinds;
    const double e = kAreaSlack;
    bool kept = false;
    bool competing = false;
    if (!closed_) {
      kept = area > 0.0;
      competing = area < best_;
    } else if (distance_ >= e && source_area_ > e) {
      kept = area >= e && area - source_area_ <= e;
    } else if (distance_ >= e) {
      kept = area >= e;
      competing = area < e && area - best_ <= e;
    } else if (source_area_ > e) {
      kept = area <= e;
      competing = area > e && area - best_ >= e;
    } else {
      kept = area <= e && area - source_area_ >= e;
    }
    if (kept) kinds.push_back(LoopKind::kKept);
    if (competing) {
      best_ = area;
      kinds.push_back(LoopKind::kCompeting);
    }
    return kinds;
  }

  /// A competing loop survives only with the largest area among them.
  bool Survives(const TracedLoop& loop) const {
    return loop.kind == LoopKind::kKept || std::fabs(best_) - std::fabs(loop.area) < kAreaSlack;
  }

 private:
  double distance_;
  bool closed_;
  double source_area_;
  double best_;
};

/// Walks the chain from crossing to crossing, switching branches at each, one loop at a time.
class LoopTracer {
 public:
  LoopTracer(std::span<const OffsetElement> chain, CrossingTable& crossings)
      : chain_(chain),
        crossings_(crossings),
        step_limit_(kStepsPerPiece * (chain.size() + crossings.size()) + kExtraLoops) {}

  /// Sets up the walk from a crossing: where it starts and whether it starts inside an overlap
  /// of parallel lines.
  void PrepareStart(const LoopStart& from) {
    start_ = from.start;
    ChainPosition other = from.other;
    if (other.t > kAtElementEnd) other = {Next(other.element), 0.0};
    overlaps_.assign(1, 0.0);
    if (OverlapAtCrossing(start_, other)) overlaps_.push_back(CrossingTurn(start_, other));
  }
  /// A chain without crossings is one loop from its first element.
  void PrepareWholeChain() {
    start_ = {0, 0.0};
    overlaps_.assign(1, 0.0);
  }

  /// The loop from the prepared start; none when the walk cannot find its way back.
  std::optional<std::vector<OffsetElement>> TraceLoop();

 private:
  std::size_t Next(std::size_t element) const { return (element + 1) % chain_.size(); }
  std::size_t depth() const { return overlaps_.size() - 1; }

  bool SamePosition(ChainPosition a, ChainPosition b) const {
    if (a.element == b.element && host::IsNearlyEqual(a.t, b.t, kSamePosition)) return true;
    const Point2D p = EvalOffsetElement(chain_[a.element], a.t).point;
    const Point2D q = EvalOffsetElement(chain_[b.element], b.t).point;
    return std::fabs(p.x - q.x) <= kSamePosition && std::fabs(p.y - q.y) <= kSamePosition;
  }
  /// The loop's start: the crossing it left from, or where the walk began on the next element.
  bool IsStart(ChainPosition p) const { return SamePosition(p, start_) || SamePosition(p, begin_); }

  double CrossingTurn(ChainPosition a, ChainPosition b) const {
    return host::Cross2D(EvalOffsetElement(chain_[a.element], a.t).tangent,
                         EvalOffsetElement(chain_[b.element], b.t).tangent);
  }
  /// The position from which the chain goes on: a crossing at an element's end is left along
  /// the next element.
  ChainPosition Onwards(ChainPosition at) const {
    return at.t > 1.0 - kCrossingAtElementEnd ? ChainPosition{Next(at.element), 0.0} : at;
  }
  bool RunParallel(ChainPosition a, ChainPosition b) const {
    const OffsetElement& ea = chain_[a.element];
    const OffsetElement& eb = chain_[b.element];
    return ea.is_line() && eb.is_line() && LinesRunParallel(ea, eb);
  }
  /// Whether the two branches go on along each other from the crossing.
  bool OverlapAtCrossing(ChainPosition a, ChainPosition b) const {
    return RunParallel(Onwards(a), Onwards(b));
  }

  void Append(ChainPosition from, double to) {
    if (auto piece = OffsetElementPiece(chain_[from.element], from.t, to)) loop_.push_back(*piece);
  }

  /// At a crossing met inside an overlap: either stays on the current branch or switches to
  /// the partner, by the turn with which the overlap was entered. The branches part here, so
  /// the turn is taken between the ways they go on: at the end of an element, where the two
  /// still run along each other, it would be noise.
  ChainPosition LeaveOverlap(ChainPosition at, ChainPosition partner) {
    const double turn = CrossingTurn(Onwards(at), Onwards(partner));
    const bool partner_higher = partner.element > at.element;
    ChainPosition next = at;
    if (overlaps_.back() * turn < 0.0) {
      crossings_.MarkCrossingPass(at, partner,
                                  partner_higher ? WhichPosition::kSecond : WhichPosition::kFirst);
    } else {
      crossings_.MarkCrossingPass(at, partner,
                                  partner_higher ? WhichPosition::kFirst : WhichPosition::kSecond);
      next = partner;
    }
    overlaps_.pop_back();
    return next;
  }

  std::span<const OffsetElement> chain_;
  CrossingTable& crossings_;
  std::size_t step_limit_;
  ChainPosition start_;
  ChainPosition begin_;
  /// The turns with which the walk entered overlaps of parallel lines; the first entry stands
  /// for no overlap.
  std::vector<double> overlaps_{0.0};
  std::vector<OffsetElement> loop_;
};

std::optional<std::vector<OffsetElement>> LoopTracer::TraceLoop() {
  ChainPosition at = start_.t >= kAtElementEnd ? ChainPosition{Next(start_.element), 0.0} : start_;
  begin_ = at;
  loop_.clear();
  for (std::size_t steps = 0; steps < step_limit_; ++steps) {
    // To the next element that has a crossing ahead, unless the walk comes round to the start.
    bool came_round = false;
    while (!crossings_.CrossingAhead(at)) {
      Append(at, 1.0);
      at = {Next(at.element), 0.0};
      if (IsStart(at)) {
        came_round = true;
        break;
      }
      if (depth() > 0) {
        if (const std::optional<ChainPosition> partner = crossings_.CrossingAt(at)) {
          at = LeaveOverlap(at, *partner);
        }
      }
      if (++steps >= step_limit_) return std::nullopt;
    }
    if (came_round) return std::move(loop_);

    const std::optional<CrossingFound> ahead = crossings_.NextCrossingAhead(at);
    if (!ahead) return std::move(loop_);
    Append(at, ahead->at.t);
    if (IsStart(ahead->partner)) return std::move(loop_);
    if (OverlapAtCrossing(ahead->at, ahead->partner)) {
      // Where the branches already ran along each other, the crossing is a joint within the
      // overlap they are in, not a new one: its turn is nought and says nothing.
      if (depth() == 0 || !RunParallel(ahead->at, ahead->partner)) {
        overlaps_.push_back(CrossingTurn(ahead->at, ahead->partner));
      }
      crossings_.MarkCrossingPass(
          ahead->at, ahead->partner,
          ahead->side == WhichPosition::kFirst ? WhichPosition::kSecond : WhichPosition::kFirst);
      at = ahead->at;
      continue;
    }
    if (IsStart(ahead->at)) return std::move(loop_);
    if (depth() > 0) {
      at = LeaveOverlap(ahead->at, ahead->partner);
    } else {
      crossings_.MarkCrossingPass(ahead->at, ahead->partner, ahead->side);
      at = ahead->partner;
    }
  }
  return std::nullopt;
}

/// Traces the loops crossing by crossing and hands each to `take`; false when one cannot be
/// closed.
template <typename Take>
bool TraceLoopsPairByPair(std::span<const OffsetElement> chain, CrossingTable& crossings,
                          Take take) {
  LoopTracer tracer(chain, crossings);
  std::optional<LoopStart> start = crossings.NextLoopStart();
  if (start) {
    tracer.PrepareStart(*start);
  } else {
    tracer.PrepareWholeChain();
  }
  for (std::size_t traced = 1;; ++traced) {
    std::optional<std::vector<OffsetElement>> loop = tracer.TraceLoop();
    if (!loop) return false;
    take(*loop);
    start = crossings.NextLoopStart();
    if (!start) return true;
    tracer.PrepareStart(*start);
    if (traced > crossings.size() + kExtraLoops) return true;
  }
}

void EmitLoop(OffsetBuffers& buffers, std::vector<OffsetElement> elements) {
  for (OffsetElement& element : elements) element.ends_run = false;
  elements.back().ends_run = true;
  for (const OffsetElement& element : elements) {
    if (!buffers.AddResultElement(element)) throw std::bad_alloc();
  }
}

}  // namespace

bool TrimOffsetLoops(OffsetBuffers& buffers, std::span<const OffsetElement> chain, double distance,
                     bool closed) {
  if (chain.empty()) return false;
  const double source_area = closed ? OFP_PathArea(buffers.elements()) : 0.0;
  KeepRules rules(distance, closed, source_area);
  CrossingTable crossings(chain);
  std::vector<TracedLoop> loops;
  auto classify = [&](const std::vector<OffsetElement>& loop) {
    if (loop.empty()) return;
    const double area = OFP_PathArea(loop);
    for (const LoopKind kind : rules.Classify(area)) loops.push_back({area, kind, loop});
  };

  // Where three or more branches meet, the crossings cannot be switched pair by pair.
  if (const NodeLoops traced = TraceLoopsThroughNodes(chain, crossings); traced.many_branches) {
    if (!traced.paired) return false;
    for (const std::vector<OffsetElement>& loop : traced.loops) classify(loop);
  } else if (!TraceLoopsPairByPair(chain, crossings, classify)) {
    return false;
  }

  for (TracedLoop& loop : loops) {
    if (rules.Survives(loop)) EmitLoop(buffers, std::move(loop.elements));
  }
  return true;
}

}  // namespace kelvra
