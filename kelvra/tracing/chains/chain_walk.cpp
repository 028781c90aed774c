#include "kelvra/tracing/chains/chain_walk.h"

#include <limits>

namespace kelvra {

namespace {

using namespace run_class;

/// The edge the walk follows: the left one downwards, the right one upwards.
enum class Side { kLeft = 1, kRight = 2 };

/// A move kept back so that the next step in the same direction joins it.
struct PendingMove {
  bool any = false;
  ChainDirection direction = ChainDirection::kRight;
  std::int32_t count = 0;

  bool Is(ChainDirection d) const { return any && direction == d; }
};

class ChainWriter {
 public:
  explicit ChainWriter(ChainCodeStream& stream) : stream_(stream) {}

  /// One step from the run's edge at old x to the next run's edge at new x.
  Code Emit(const RunBoundary& run, Side side, std::int32_t old_x, std::int32_t new_x) {
    if (side == Side::kLeft) {
      const bool bottom = run.Is(kBottom);
      const bool joins = run.Is(kJoinsBelow);
      if (!bottom && !joins && old_x == new_x) {
        if (pending_.Is(ChainDirection::kDown)) {
          ++pending_.count;
          return Code::kDone;
        }
        return FlushAndKeep(ChainDirection::kDown, 1);
      }
      // The step down the run's left edge ends here: join it to a pending one.
      if (Code code = DownStep(); Failed(code)) return code;
      if (bottom) {
        if (Code code = Write(ChainDirection::kRight, new_x - old_x); Failed(code)) return code;
        return Keep(ChainDirection::kUp, 1);
      }
      if (joins) {
        if (Code code = Write(ChainDirection::kLeft, old_x - new_x); Failed(code)) return code;
        return Keep(ChainDirection::kUp, 1);
      }
      return old_x < new_x ? Keep(ChainDirection::kRight, new_x - old_x)
                           : Keep(ChainDirection::kLeft, old_x - new_x);
    }
    if (run.Is(kTop)) return Extend(ChainDirection::kLeft, old_x - new_x);
    if (run.Is(kForksAbove)) return Extend(ChainDirection::kRight, new_x - old_x);
    if (old_x == new_x) {
      if (pending_.Is(ChainDirection::kUp)) {
        ++pending_.count;
        return Code::kDone;
      }
      return FlushAndKeep(ChainDirection::kUp, 1);
    }
    const ChainDirection across = old_x > new_x ? ChainDirection::kLeft : ChainDirection::kRight;
    const std::int32_t width = old_x > new_x ? old_x - new_x : new_x - old_x;
    if (pending_.Is(across)) {
      const std::int32_t count = pending_.count;
      pending_ = {};
      if (Code code = Write(across, count + width); Failed(code)) return code;
    } else {
      if (Code code = Flush(); Failed(code)) return code;
      if (Code code = Write(across, width); Failed(code)) return code;
    }
    return Keep(ChainDirection::kUp, 1);
  }

  Code Flush() {
    if (!pending_.any) return Code::kDone;
    const PendingMove move = pending_;
    pending_ = {};
    return Write(move.direction, move.count);
  }

 private:
  Code Write(ChainDirection direction, std::int32_t run) { return stream_.PutMove(direction, run); }
  Code Keep(ChainDirection direction, std::int32_t count) {
    pending_ = {true, direction, count};
    return Code::kDone;
  }
  Code FlushAndKeep(ChainDirection direction, std::int32_t count) {
    if (Code code = Flush(); Failed(code)) return code;
    return Keep(direction, count);
  }
  /// Adds to a pending move of the same direction, or keeps a new one.
  Code Extend(ChainDirection direction, std::int32_t count) {
    if (pending_.Is(direction)) {
      pending_.count += count;
      return Code::kDone;
    }
    return FlushAndKeep(direction, count);
  }
  Code DownStep() {
    if (pending_.Is(ChainDirection::kDown)) {
      const std::int32_t count = pending_.count + 1;
      pending_ = {};
      return Write(ChainDirection::kDown, count);
    }
    if (Code code = Flush(); Failed(code)) return code;
    return Write(ChainDirection::kDown, 1);
  }

  ChainCodeStream& stream_;
  PendingMove pending_;
};

struct Position {
  std::int32_t run = 0;
  Side side = Side::kRight;
  std::int32_t x = 0;
};

/// The next position along the boundary; records the chain on the edge it leaves.
Position StepBoundary(RunTable& table, const Position& at, std::int32_t chain) {
  RunBoundary& run = table.run(at.run);
  const std::int32_t y = run.row;
  if (at.side == Side::kLeft) {
    run.left_chain = chain;
    if (run.Is(kJoinsBelow)) return {at.run - 1, Side::kRight, table.run(at.run - 1).right};
    if (run.Is(kBottom)) return {at.run, Side::kRight, run.right};
    const std::int32_t next = table.RunAt(y + 1, run.first_lower);
    return {next, Side::kLeft, table.run(next).left};
  }
  run.right_chain = chain;
  if (run.Is(kForksAbove)) return {at.run + 1, Side::kLeft, table.run(at.run + 1).left};
  if (run.Is(kTop)) return {at.run, Side::kLeft, run.left};
  const std::int32_t next = table.RunAt(y - 1, run.last_upper);
  return {next, Side::kRight, table.run(next).right};
}

void CountVisit(RunBoundary& run) {
  if (run.visits < std::numeric_limits<std::uint8_t>::max()) ++run.visits;
}

/// Marks what an arrival at a run passes: other starts of the same boundary are used up.
void Arrive(RunTable& table, const Position& at, std::int32_t start_index) {
  RunBoundary& run = table.run(at.run);
  const bool later_start = run.chain_start >= start_index;
  if (run.Is(kTop) && !run.visited && later_start) {
    table.starts[static_cast<std::size_t>(run.chain_start)].used = true;
    run.visited = true;
    CountVisit(run);
  }
  if (run.Is(kForksAbove) && later_start &&
      !table.starts[static_cast<std::size_t>(run.chain_start)].used && at.x == run.right) {
    table.starts[static_cast<std::size_t>(run.chain_start)].used = true;
    run.visited = true;
  }
  if (!run.Is(kTop)) CountVisit(run);
  if (run.Is(kJoinsBelow) && !run.visited) {
    run.visited = true;
    CountVisit(run);
  }
}

}  // namespace

Result<TracedChains> TraceChains(RunTable& table) {
  TracedChains traced;
  // A boundary passes each edge of a run at most once; more steps than that are a broken table.
  const auto most_steps = static_cast<std::int64_t>(table.runs.size()) * 4 + 8;
  for (std::size_t i = 0; i < table.starts.size(); ++i) {
    ChainStart& start = table.starts[i];
    if (start.used) continue;
    RunBoundary& first = table.run(start.run);
    start.used = true;
    first.visited = true;
    if (first.run_class == (kTop | kBottom) || first.run_class == (kForksAbove | kBottom)) continue;
    ChainRecord record;
    record.start = {first.right, first.row};
    record.kind = first.Is(kTop) ? ChainKind::kOuter : ChainKind::kHole;
    record.offset = traced.stream.size();
    const auto chain = static_cast<std::int32_t>(traced.chains.size());
    ChainWriter writer(traced.stream);
    Position at{start.run, Side::kRight, first.right};
    for (std::int64_t steps = 0;; ++steps) {
      if (steps > most_steps) return Code::kGeometryError;
      const Position next = StepBoundary(table, at, chain);
      CountVisit(table.run(at.run));
      if (Code code = writer.Emit(table.run(at.run), at.side, at.x, next.x); Failed(code)) {
        return code;
      }
      at = next;
      Arrive(table, at, static_cast<std::int32_t>(i));
      const RunBoundary& here = table.run(at.run);
      if (here.row == first.row && at.x == first.right && here.visits > 1) break;
    }
    if (Code code = writer.Flush(); Failed(code)) return code;
    const std::int64_t length = traced.stream.size() - record.offset;
    if (length > std::numeric_limits<std::int32_t>::max()) return Code::kGeometryError;
    record.length = static_cast<std::int32_t>(length);
    traced.chains.push_back(record);
  }
  // The tables live on through the fit, beside the paths it makes.
  traced.chains.shrink_to_fit();
  traced.stream.ShrinkToFit();
  return traced;
}

}  // namespace kelvra
