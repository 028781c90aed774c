#include "kelvra/regions/boolean/contour_crossings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/path/cut_join.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/piece_linking.h"

namespace kelvra {

namespace {

/// Orders positions by slot, then by parameter.
bool PositionBefore(PathPosition a, PathPosition b) {
  if (a.slot != b.slot) return a.slot < b.slot;
  return a.t < b.t;
}

/// Lists of at most this many crossings are sorted by inserting each in turn: most contours
/// cross themselves or another a few times, and for them that is quicker than gathering and
/// merging.
constexpr std::size_t kShortCrossingList = 16;

/// Sorts the list by key, crossings of equal keys in the order they had, as inserting each in
/// turn into a sorted list would leave them, but in n log n steps: copies lying on each other
/// meet at every node, and an outline of many of them makes long lists.
template <class Key>
void SortBy(CrossingList& list, Key key) {
  const auto before = [&key](const CrossingRecord& a, const CrossingRecord& b) {
    return PositionBefore(key(a), key(b));
  };
  if (list.size() <= kShortCrossingList) {
    CrossingList sorted;
    while (std::unique_ptr<CrossingRecord> crossing = list.pop_front()) {
      sorted.insert_sorted(std::move(crossing), before);
    }
    list = std::move(sorted);
    return;
  }
  std::vector<std::unique_ptr<CrossingRecord>> crossings;
  bool orderable = true;  // a parameter that is not a number orders nothing
  while (std::unique_ptr<CrossingRecord> crossing = list.pop_front()) {
    orderable = orderable && !std::isnan(key(*crossing).t);
    crossings.push_back(std::move(crossing));
  }
  if (orderable) {
    std::stable_sort(
        crossings.begin(), crossings.end(),
        [&before](const std::unique_ptr<CrossingRecord>& a,
                  const std::unique_ptr<CrossingRecord>& b) { return before(*a, *b); });
    for (std::unique_ptr<CrossingRecord>& crossing : crossings) list.push_back(std::move(crossing));
    return;
  }
  for (std::unique_ptr<CrossingRecord>& crossing : crossings) {
    list.insert_sorted(std::move(crossing), before);
  }
}

/// The contour's own region contour, or null for a group node.
const ContourRecord* RegionContour(const RegionRecord* region) { return region->contours.front(); }

void Append(CrossingList& into, Result<CrossingList> found) {
  if (found.ok()) into.splice(std::move(*found));
}

/// Which side of each crossing a cut reads.
using SideOf = CrossingSide (*)(const CrossingRecord&);
CrossingSide SideA(const CrossingRecord&) { return CrossingSide::kA; }
CrossingSide SideB(const CrossingRecord&) { return CrossingSide::kB; }
CrossingSide OwnSide(const CrossingRecord& crossing) { return crossing.side; }

/// The piece from crossing q to crossing r along the contour, cut over the path's elements
/// when they are listed.
Result<PathRecord> PiecePath(const PathRecord& path, const std::vector<ElementRef>* elements,
                             const CrossingRecord& q, CrossingSide q_side, const CrossingRecord& r,
                             CrossingSide r_side) {
  if (&q == &r) return CutPathBetween(path, q.position(q_side), q.point);
  Result<std::optional<PathRecord>> piece =
      elements
          ? ExtractSubPath(path, *elements, false, q.position(q_side), q.point, r.position(r_side),
                           r.point, {q.element(q_side), r.element(r_side)})
          : ExtractSubPath(path, false, q.position(q_side), q.point, r.position(r_side), r.point);
  if (!piece) return piece.code();
  if (!*piece) return Code::kBadArgument;  // no piece at all
  return std::move(**piece);
}

/// Crossings that all lie at one point cut the contour into pieces of no length between them
/// and, from the last through the contour's end back to the first, the whole contour.
Result<PieceList> WholeLoopThroughTheEnd(const PathRecord& path, CrossingList& crossings,
                                         SideOf side_of, PieceList& pieces) {
  if (pieces.front() == pieces.back()) return std::move(pieces);
  for (const PieceRecord* piece : pieces) {
    const Result<bool> tiny = PathIsTiny(*piece->path);
    if (!tiny.ok()) return tiny.code();
    if (!*tiny) return std::move(pieces);
  }
  const Result<bool> contour_tiny = PathIsTiny(path);
  if (!contour_tiny.ok()) return contour_tiny.code();
  if (*contour_tiny) return std::move(pieces);
  const CrossingRecord& last = *crossings.back();
  Result<PathRecord> whole = CutPathBetween(path, last.position(side_of(last)), last.point);
  if (!whole.ok()) return whole.code();
  *pieces.back()->path = std::move(*whole);
  return std::move(pieces);
}

/// `listed`, where given, is the path's elements as ListElements lists them without fault.
Result<PieceList> SplitContour(const ContourRecord& contour, CrossingList& crossings,
                               SideOf side_of, const Progress& progress,
                               const std::vector<ElementRef>* listed = nullptr) {
  if (crossings.empty()) return Code::kBadArgument;
  const PathRecord& path = *contour.path;
  // Listed once for all the pieces, here unless the caller has; a path whose elements do not
  // list is cut as it stands, and only a piece that needs them says so.
  Result<std::vector<ElementRef>> own = Code::kEmpty;
  if (!listed) {
    own = ListElements(path);
    if (own.ok()) listed = &*own;
  }
  // The piece that ends at a crossing reads its incoming tangent and the next piece its outgoing
  // one: both are worked out at once, and inside an element they are one tangent. Each is read,
  // and may fail, where the piece needs it.
  const auto tangents_at = [&](const CrossingRecord& at) {
    return EvalPathAtBothSides(path, at.position(side_of(at)), at.point);
  };
  const CrossingRecord* first = crossings.front();
  const SideTangents at_first = tangents_at(*first);
  SideTangents at_q = at_first;
  PieceList pieces;
  for (CrossingRecord* q : crossings) {
    progress.Step();
    CrossingRecord* r = CrossingList::wrap_next(q);
    const CrossingSide q_side = side_of(*q), r_side = side_of(*r);
    Result<PathRecord> piece_path = PiecePath(path, listed, *q, q_side, *r, r_side);
    if (!piece_path.ok()) return piece_path.code();
    if (!at_q.outgoing.ok()) return at_q.outgoing.code();
    const SideTangents at_r = r == first ? at_first : tangents_at(*r);
    if (!at_r.incoming.ok()) return at_r.incoming.code();

    auto piece = std::make_unique<PieceRecord>();
    piece->path = std::make_unique<PathRecord>(std::move(*piece_path));
    piece->shape = piece->path.get();
    piece->start_tangent = *at_q.outgoing;
    piece->end_tangent = *at_r.incoming;
    r->piece(r_side) = pieces.push_back(std::move(piece));
    at_q = at_r;
  }
  return WholeLoopThroughTheEnd(path, crossings, side_of, pieces);
}

}  // namespace

Result<CrossingList> IntersectContours(const ContourRecord* a, const ContourRecord* b,
                                       const Progress& progress) {
  return IntersectContours(a, nullptr, b, nullptr, progress);
}

Result<CrossingList> IntersectContours(const ContourRecord* a,
                                       const std::vector<ElementRef>* listed_a,
                                       const ContourRecord* b,
                                       const std::vector<ElementRef>* listed_b,
                                       const Progress& progress) {
  progress.Step();
  if (!a || !b || !a->path || !b->path) return Code::kEmpty;
  if (a == b) return CrossingList{};
  if (!host::BoxesOverlap(a->path->box, b->path->box)) return CrossingList{};
  const Result<PathMeetings> found = IntersectPathsWithStarts(
      ListedPath{*a->path, listed_a}, ListedPath{*b->path, listed_b}, progress);
  if (!found.ok()) return found.code();
  if (found->crossings.empty()) return CrossingList{};
  // An element's start slot, from the caller's listing where there is one.
  const auto start_of = [](const std::vector<ElementRef>* listed,
                           const std::vector<std::int32_t>& starts, std::int32_t segment) {
    const auto at = static_cast<std::size_t>(segment);
    return listed ? (*listed)[at].slot : starts[at];
  };

  CrossingList crossings;
  for (const PathCrossing& meeting : found->crossings) {
    double t_a = meeting.on_a.t, t_b = meeting.on_b.t;
    for (double* t : {&t_a, &t_b}) {
      if (*t < -kCrossingParameterWindow || *t > 1.0 + kCrossingParameterWindow) {
        return Code::kBadArgument;
      }
      *t = std::fmin(1.0, std::fmax(0.0, *t));
    }
    auto crossing = std::make_unique<CrossingRecord>();
    crossing->slot_a = start_of(listed_a, found->starts_a, meeting.on_a.segment);
    crossing->slot_b = start_of(listed_b, found->starts_b, meeting.on_b.segment);
    crossing->element_a = meeting.on_a.segment;
    crossing->element_b = meeting.on_b.segment;
    crossing->contour_a = a;
    crossing->contour_b = b;
    crossing->t_a = t_a;
    crossing->t_b = t_b;
    crossing->point = meeting.point;
    crossings.push_back(std::move(crossing));
  }
  return crossings;
}

void SortCrossingList(CrossingSide along, CrossingList& list) {
  SortBy(list, [along](const CrossingRecord& crossing) { return crossing.position(along); });
}

void SortCrossingsBySide(CrossingList& list) {
  SortBy(list, [](const CrossingRecord& crossing) { return crossing.position(crossing.side); });
}

Result<PieceList> SplitContourAtCrossings(CrossingSide along, const ContourRecord& contour,
                                          CrossingList& crossings, const Progress& progress,
                                          const std::vector<ElementRef>* listed) {
  return SplitContour(contour, crossings, along == CrossingSide::kA ? SideA : SideB, progress,
                      listed);
}

Code SplitContourBySide(const ContourRecord& contour, CrossingList& crossings, RegionRecord& region,
                        PieceStore& store) {
  Result<PieceList> pieces = SplitContour(contour, crossings, OwnSide, Progress{});
  if (!pieces.ok()) return pieces.code();
  store.Hang(region, std::move(*pieces));
  return Code::kDone;
}

Code LinkPiecesAtCrossings(CrossingList& crossings) {
  for (CrossingRecord* crossing : crossings) {
    PieceRecord* a = crossing->piece_a;
    PieceRecord* b = crossing->piece_b;
    if (!a || !b) return Code::kNoWayOn;
    PieceRecord* a_next = PieceList::wrap_next(a);
    PieceRecord* b_next = PieceList::wrap_next(b);
    a->cross_to = b_next;
    b->cross_to = a_next;
    a_next->cross_from = b;
    b_next->cross_from = a;
  }
  return Code::kDone;
}

Result<CrossingList> CrossContourWithTree(const ContourRecord* contour, const RegionRecord* region,
                                          const Progress& progress) {
  if (!contour || !region) return Code::kBadArgument;
  CrossingList crossings;
  if (const ContourRecord* own = RegionContour(region)) {
    Result<CrossingList> found = IntersectContours(contour, own, progress);
    if (Failed(found.code())) return found.code();
    Append(crossings, std::move(found));
  }
  for (const RegionRecord* child : region->children) {
    Result<CrossingList> found = CrossContourWithTree(contour, child, progress);
    if (!found.ok()) return found.code();
    Append(crossings, std::move(found));
  }
  return crossings;
}

Result<CrossingList> CrossTreeWithTree(const RegionRecord* a, const RegionRecord* b,
                                       const Progress& progress) {
  if (!a || !b) return Code::kBadArgument;
  CrossingList crossings;
  if (const ContourRecord* own = RegionContour(a)) {
    if (!host::BoxesOverlap(a->box, b->box)) return crossings;
    Result<CrossingList> found = CrossContourWithTree(own, b, progress);
    if (!found.ok()) return found.code();
    Append(crossings, std::move(found));
  }
  for (const RegionRecord* child : a->children) {
    Result<CrossingList> found = CrossTreeWithTree(child, b, progress);
    if (!found.ok()) return found.code();
    Append(crossings, std::move(found));
  }
  return crossings;
}

Code SplitTreeAtCrossings(RegionRecord& region, CrossingList& crossings, CrossingList& used,
                          PieceStore& store) {
  if (crossings.empty()) return Code::kBadArgument;
  region.walk_mark = kTakesPart;
  if (const ContourRecord* own = RegionContour(&region)) {
    CrossingList mine;
    for (CrossingRecord* crossing : crossings) {
      if (crossing->contour_a == own) {
        crossing->side = CrossingSide::kA;
      } else if (crossing->contour_b == own) {
        crossing->side = CrossingSide::kB;
      } else {
        continue;
      }
      mine.push_back(crossings.remove(crossing));
    }
    if (!mine.empty()) {
      SortCrossingsBySide(mine);
      FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, mine);
      const Code cut = SplitContourBySide(*own, mine, region, store);
      used.splice(std::move(mine));
      if (Failed(cut)) return cut;
    }
  }
  for (RegionRecord* child : region.children) {
    if (crossings.empty()) break;
    if (const Code code = SplitTreeAtCrossings(*child, crossings, used, store); Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

DropChoice CoincidentPositionToDrop(PathPosition a, PathPosition b, double tolerance) {
  if (a.slot == b.slot) {
    if (std::fabs(a.t - b.t) >= tolerance) return DropChoice::kNoPreference;
    if (a.t < tolerance && b.t < tolerance) {
      return a.t >= b.t ? DropChoice::kFirst : DropChoice::kSecond;  // the one nearer 0 stays
    }
    if (a.t > 1.0 - tolerance && b.t > 1.0 - tolerance) {
      return a.t < b.t ? DropChoice::kFirst : DropChoice::kSecond;  // the one nearer 1 stays
    }
    return DropChoice::kNoPreference;
  }
  const double a_from_end = std::fabs(a.t - 1.0), b_from_start = std::fabs(b.t);
  if (a_from_end < tolerance && b_from_start < tolerance) {
    return a_from_end >= b_from_start ? DropChoice::kFirst : DropChoice::kSecond;
  }
  const double b_from_end = std::fabs(b.t - 1.0), a_from_start = std::fabs(a.t);
  if (b_from_end < tolerance && a_from_start < tolerance) {
    return b_from_end >= a_from_start ? DropChoice::kSecond : DropChoice::kFirst;
  }
  return DropChoice::kNoPreference;
}

bool CrossingsCoincide(const CrossingRecord& a, const CrossingRecord& b, double tol_distance,
                       double tol_parameter) {
  if (DistSquared(a.point, b.point) >= tol_distance * tol_distance) return false;
  if (a.contour_a->path.get() != b.contour_a->path.get() ||
      a.contour_b->path.get() != b.contour_b->path.get()) {
    return true;
  }
  return PositionsCoincide(*a.contour_a->path, a.position_a(), b.position_a(), tol_parameter) &&
         PositionsCoincide(*a.contour_b->path, a.position_b(), b.position_b(), tol_parameter);
}

namespace {

/// The node between two positions that lie on either side of it, just before the end of one
/// element and just past the start of the next, as a position on the element of `kept`; none
/// for positions on one element or not so placed.
std::optional<PathPosition> NodeBetween(const PathRecord& path, PathPosition kept,
                                        PathPosition other, double tolerance) {
  if (kept.slot == other.slot) return std::nullopt;
  if (kept.t > 1.0 - tolerance && other.t < tolerance &&
      ElementFollows(path, kept.slot, other.slot)) {
    return PathPosition{kept.slot, 1.0};
  }
  if (kept.t < tolerance && other.t > 1.0 - tolerance &&
      ElementFollows(path, other.slot, kept.slot)) {
    return PathPosition{kept.slot, 0.0};
  }
  return std::nullopt;
}

/// Two crossings taken for one that lie on either side of a node of one contour are two
/// meetings: the other contour passes within a hair of the node, over the corner or through
/// it. The one kept stands for both only at the node, where the contour turns: a little way
/// off it, the pieces cut there would leave along the element before the turn, and the
/// meeting would read as a crossing where the other contour passes the corner on one side.
/// So the kept crossing moves onto the node when that lies within the junction tolerance of
/// it. Two crossings a hair apart on the two sides of a sharp corner may lie farther from its
/// tip than from each other.
void MoveOntoTurn(CrossingRecord& kept, const CrossingRecord& other, double tol_parameter) {
  if (kept.contour_a->path.get() != other.contour_a->path.get() ||
      kept.contour_b->path.get() != other.contour_b->path.get()) {
    return;
  }
  for (const CrossingSide side : {CrossingSide::kB, CrossingSide::kA}) {
    const PathRecord& path =
        side == CrossingSide::kA ? *kept.contour_a->path : *kept.contour_b->path;
    const std::optional<PathPosition> node =
        NodeBetween(path, kept.position(side), other.position(side), tol_parameter);
    if (!node) continue;
    const Result<ElementRef> element = ElementAt(path, node->slot);
    if (!element.ok()) continue;
    const Point2D at = node->t == 0.0 ? element->start() : element->end();
    if (DistSquared(at, kept.point) >= kJunctionTolerance * kJunctionTolerance) continue;
    (side == CrossingSide::kA ? kept.t_a : kept.t_b) = node->t;
    kept.point = at;
    return;
  }
}

}  // namespace

void FilterCoincidentCrossings(double tol_distance, double tol_parameter, CrossingList& list) {
  if (list.empty() || list.front() == list.back()) return;
  for (CrossingRecord* crossing : list) crossing->set_mark(false);

  auto first_unmarked_after = [](CrossingRecord* from) -> CrossingRecord* {
    for (CrossingRecord* q = CrossingList::wrap_next(from);; q = CrossingList::wrap_next(q)) {
      if (!q->marked()) return q;
      if (q == from) return nullptr;
    }
  };
  bool dropped = false;
  CrossingRecord* reference = list.front();
  for (CrossingRecord* visit : list) {
    CrossingRecord* q = first_unmarked_after(visit);
    if (!q || q == reference) continue;
    if (!CrossingsCoincide(*reference, *q, tol_distance, tol_parameter)) {
      reference = q;
      continue;
    }
    const DropChoice on_a =
        CoincidentPositionToDrop(reference->position_a(), q->position_a(), tol_parameter);
    const DropChoice on_b =
        CoincidentPositionToDrop(reference->position_b(), q->position_b(), tol_parameter);
    const DropChoice decide = on_b != DropChoice::kNoPreference ? on_b : on_a;
    dropped = true;
    if (decide == DropChoice::kFirst) {
      MoveOntoTurn(*q, *reference, tol_parameter);
      reference->set_mark(true);
      reference = q;
    } else {
      MoveOntoTurn(*reference, *q, tol_parameter);
      q->set_mark(true);
    }
  }
  if (!dropped) return;
  CrossingList kept;
  while (std::unique_ptr<CrossingRecord> crossing = list.pop_front()) {
    if (!crossing->marked()) kept.push_back(std::move(crossing));
  }
  list = std::move(kept);
}

}  // namespace kelvra
