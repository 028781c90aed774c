/*
 * Keeps the meetings of a line with outlines in two linkages: the list, which owns the records and
 * follows the line, and one ring per outline, which only points at them. Sorting goes through a
 * vector of raw pointers, after which the list is rebuilt and ranked. Duplicates have to go before
 * the rings are made, since dropping them leaves ring links alone; once paired, a record leaves
 * through UnlinkCrossing, which mends both.
 */
#include "kelvra/effects/pen_fill/fill_crossing.h"

#include <algorithm>
#include <map>

#include "kelvra/kernel/path/path_measure.h"

namespace kelvra {

namespace {

/// Relinks the list in the order of `order`, which holds every record of it.
void Relink(FillCrossingList& list, std::vector<FillCrossing*>& order) {
  // The list lets go of its records without freeing them; until push_back takes each one back, the
  // pointers in `order` are the only hold on them.
  list.Release();
  FillCrossingList relinked;
  for (FillCrossing* crossing : order) {
    crossing->next = crossing;
    crossing->prev = crossing;
    relinked.push_back(std::unique_ptr<FillCrossing>(crossing));
  }
  list = std::move(relinked);
  RankCrossings(list);
}

bool OutlineBefore(const FillCrossing* a, const FillCrossing* b) {
  if (a->on_outline.slot != b->on_outline.slot) return a->on_outline.slot < b->on_outline.slot;
  return a->on_outline.t < b->on_outline.t;
}

}  // namespace

std::vector<FillCrossing*> CrossingsInOrder(FillCrossingList& list) {
  std::vector<FillCrossing*> order;
  for (FillCrossing* crossing : list) order.push_back(crossing);
  return order;
}

void RankCrossings(FillCrossingList& list) {
  std::int32_t rank = 0;
  for (FillCrossing* crossing : list) crossing->rank = rank++;
}

void UnlinkCrossing(FillCrossingList& list, FillCrossing* crossing) {
  // The ring is joined while the record still exists; a record alone in its ring just writes to
  // itself.
  crossing->outline_prev->outline_next = crossing->outline_next;
  crossing->outline_next->outline_prev = crossing->outline_prev;
  list.remove(crossing);  // the returned owner frees it
}

bool CompareFillCrossings(const FillCrossing& a, const FillCrossing& b) {
  if (a.on_line.slot != b.on_line.slot) return a.on_line.slot < b.on_line.slot;
  return a.on_line.t < b.on_line.t;
}

void SortCrossings(FillCrossingList& list, SortOrder order) {
  std::vector<FillCrossing*> records = CrossingsInOrder(list);
  // Only the parameter counts, not the slot. Descending order has its own comparison instead of a
  // reversal, so equal parameters keep their list order both ways.
  std::stable_sort(records.begin(), records.end(), [order](const auto* a, const auto* b) {
    return order == SortOrder::kAscending ? a->on_line.t < b->on_line.t
                                          : a->on_line.t > b->on_line.t;
  });
  Relink(list, records);
}

void SortFillCrossings(FillCrossingList& list) {
  std::vector<FillCrossing*> records = CrossingsInOrder(list);
  std::stable_sort(records.begin(), records.end(),
                   [](const auto* a, const auto* b) { return CompareFillCrossings(*a, *b); });
  Relink(list, records);
}

bool CrossingsCoincide(const FillCrossing& a, const FillCrossing& b, double distance_tolerance,
                       double position_tolerance) {
  if (VectorLengthSquared(a.point - b.point) >= distance_tolerance * distance_tolerance)
    return false;
  if (a.outline != b.outline) return false;
  // Asked both ways round, so that the answer does not depend on which record comes first.
  return PositionsCoincide(a.outline_path(), a.on_outline, b.on_outline, position_tolerance) ||
         PositionsCoincide(a.outline_path(), b.on_outline, a.on_outline, position_tolerance);
}

void RemoveDuplicateCrossings(double distance_tolerance, double position_tolerance,
                              FillCrossingList& list) {
  if (list.empty()) return;
  FillCrossing* kept = list.front();
  for (FillCrossing* crossing = list.next_of(kept); crossing;) {
    FillCrossing* following = list.next_of(crossing);
    // Measured from the last record kept, so closeness does not chain: by distance alone, with
    // points at 0, 0.6 and 1.2 and a tolerance of 1, 0.6 goes and 1.2 stays.
    if (CrossingsCoincide(*kept, *crossing, distance_tolerance, position_tolerance)) {
      list.remove(crossing);
    } else {
      kept = crossing;
    }
    crossing = following;
  }
  // Once round: the first record meets the last one kept.
  FillCrossing* first = list.front();
  // Without the first test a single remaining record would match itself and be removed.
  if (kept != first && CrossingsCoincide(*kept, *first, distance_tolerance, position_tolerance)) {
    list.remove(first);
  }
  RankCrossings(list);
}

void PairCrossings(FillCrossingList& list) {
  // One ring per outline, the outlines taken in the order in which the list first meets them.
  std::map<const ContourRecord*, std::size_t> ring_of;
  std::vector<std::vector<FillCrossing*>> rings;
  for (FillCrossing* crossing : list) {
    const auto [at, fresh] = ring_of.try_emplace(crossing->outline, rings.size());
    if (fresh) rings.emplace_back();
    rings[at->second].push_back(crossing);
  }
  for (std::vector<FillCrossing*>& ring : rings) {
    std::stable_sort(ring.begin(), ring.end(), OutlineBefore);
    for (std::size_t i = 0; i < ring.size(); ++i) {
      // The remainder closes the ring: of three records, index 2 leads back to 0.
      FillCrossing* following = ring[(i + 1) % ring.size()];
      ring[i]->outline_next = following;
      following->outline_prev = ring[i];
    }
  }
}

}  // namespace kelvra
