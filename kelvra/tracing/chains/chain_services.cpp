#include "kelvra/tracing/chains/chain_services.h"

#include <cstdlib>
#include <vector>

namespace kelvra {

namespace {

ActiveTracing& Active() {
  static ActiveTracing active;
  return active;
}

/// The run chosen in a row, and whether its right edge decides whatever lies nearer.
struct Chosen {
  std::int32_t run = 0;
  bool right_decides = false;
};

/// The search window about the clicked column.
struct Window {
  std::int32_t x = 0;
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  bool Covered(const RunBoundary& run) const { return run.left < lo && run.right > hi; }
};

/// A scan of a run's linked neighbours in one row: the first whose right edge reaches x is
/// chosen, unless it too covers the window, which blocks the scan.
struct Scan {
  std::optional<std::int32_t> chosen;
  bool blocked = false;
};

Scan ScanNeighbours(const RunTable& runs, std::int32_t row, std::int32_t first, std::int32_t last,
                    const Window& window) {
  Scan scan;
  if (first == 0) return scan;
  for (std::int32_t position = first; position <= last; ++position) {
    const std::int32_t index = runs.RunAt(row, position);
    const RunBoundary& run = runs.run(index);
    if (run.right < window.x) continue;
    if (window.Covered(run)) {
      scan.blocked = true;
    } else {
      scan.chosen = index;
    }
    return scan;
  }
  return scan;
}

/// What one row gives: a chosen run, nothing (the next row is searched), as the search rules
/// say.
std::optional<Chosen> SearchRow(const RunTable& runs, std::int32_t row, std::int32_t clicked_row,
                                const Window& window) {
  const RowRuns& range = runs.row(row);
  if (range.empty()) return std::nullopt;
  const RunBoundary& first = runs.run(range.first);
  const RunBoundary& last = runs.run(range.last);
  if (first.left > window.hi || last.right < window.lo) return std::nullopt;
  if (first.left >= window.x) return Chosen{range.first};
  if (last.right <= window.x) return Chosen{range.last};
  // The last run that begins at or left of x, and the one after it.
  std::int32_t a = range.first;
  std::int32_t b = range.last;
  while (b - a > 1) {
    const std::int32_t middle = a + (b - a) / 2;
    if (runs.run(middle).left <= window.x) {
      a = middle;
    } else {
      b = middle;
    }
  }
  const RunBoundary& ra = runs.run(a);
  const RunBoundary& rb = runs.run(b);
  std::int32_t hit = 0;
  if (ra.left <= window.x && window.x <= ra.right) {
    hit = a;
  } else if (rb.left <= window.x && window.x <= rb.right) {
    hit = b;
  } else {
    if (ra.right < window.lo && rb.left > window.hi) return std::nullopt;
    return Chosen{window.x - ra.right <= rb.left - window.x ? a : b};
  }
  const RunBoundary& run = runs.run(hit);
  const bool no_up = run.last_upper == 0;
  const bool no_down = run.first_lower == 0;
  if (run.left >= window.lo || run.right <= window.hi || (no_up && no_down) ||
      (row == clicked_row && (no_up || no_down)) || (row > clicked_row && no_up) ||
      (row < clicked_row && no_down)) {
    return Chosen{hit};
  }
  // The hit run covers the window on both sides: its neighbours decide.
  if (row >= clicked_row) {
    const Scan up = ScanNeighbours(runs, row - 1, run.first_upper, run.last_upper, window);
    if (up.chosen) return Chosen{*up.chosen};
    if (row > clicked_row) {
      if (up.blocked) return std::nullopt;
      return Chosen{hit, true};
    }
  }
  const Scan down = ScanNeighbours(runs, row + 1, run.first_lower, run.last_lower, window);
  if (down.chosen) return Chosen{*down.chosen};
  if (down.blocked) return std::nullopt;
  return Chosen{hit, true};
}

}  // namespace

const ActiveTracing& CurrentTracing() { return Active(); }

TracingScope::TracingScope(const RunTable* runs, TracedChains* chains) : previous_(Active()) {
  Active() = {runs, chains};
}

TracingScope::~TracingScope() { Active() = previous_; }

void TracingScope::DropRuns() { Active().runs = nullptr; }

std::optional<bool> ToggleChain(TracedChains& chains, std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(chains.chains.size())) return std::nullopt;
  ChainRecord& chain = chains.chains[static_cast<std::size_t>(index)];
  if (chain.selected()) {
    chain.selection = 0;
    return false;
  }
  chain.selection = kChainPicked;
  return true;
}

std::optional<std::int32_t> FindChainAtPixel(const RunTable& runs, std::int32_t first_row,
                                             std::int32_t end_row, BitmapPoint click,
                                             std::int32_t tolerance, std::int32_t reach) {
  const Window window{click.x, click.x - tolerance,
                      tolerance == 0 ? click.x + 1 : click.x + tolerance};
  first_row = std::max(first_row, 0);
  end_row = std::min(end_row, static_cast<std::int32_t>(runs.rows.size()));
  std::vector<std::int32_t> rows{click.y};
  for (std::int32_t j = 1; j <= std::max(reach, 1); ++j) {
    if (click.y + j < end_row) rows.push_back(click.y + j);
    if (click.y - j >= first_row) rows.push_back(click.y - j);
  }
  for (const std::int32_t row : rows) {
    if (row < first_row || row >= end_row) continue;
    const std::optional<Chosen> chosen = SearchRow(runs, row, click.y, window);
    if (!chosen) continue;
    const RunBoundary& run = runs.run(chosen->run);
    if (chosen->right_decides) return run.right_chain;
    return std::abs(run.left - click.x) < std::abs(run.right - click.x) ? run.left_chain
                                                                        : run.right_chain;
  }
  return std::nullopt;
}

}  // namespace kelvra
