#include "kelvra/regions/offset/loops/self_crossings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/geometry.h"
#include "kelvra/kernel/intersect/arc_intersection.h"
#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/intersect/segment_intersection.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_append.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/crossing_classification.h"

namespace kelvra {

namespace {

/// Element routines may hand back parameters this far outside 0 ... 1; they are clamped.
constexpr double kParameterWindow = 1e-4;

constexpr std::array<ElementCode, 3> kShortCubicCodes = {
    ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd};
constexpr std::array<ElementCode, 4> kLongCubicCodes = {
    ElementCode::kCubicStart, ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd};

/// Appends one element to a path being rebuilt: its slots after the start (short form) or all
/// of them (long form), with its box.
Code AppendElement(PathRecord& into, const ElementRef& element, const PathRecord& source,
                   bool long_form, const Box2D& box) {
  const auto first = static_cast<std::size_t>(element.slot) + (long_form ? 0 : 1);
  const auto count = element.points.size() - (long_form ? 0 : 1);
  const std::span<const Point2D> points(source.points.data() + first, count);
  const std::span<const ElementCode> codes(source.codes.data() + first, count);
  return AppendElementToPath(into, points, codes, std::span<const Box2D>(&box, 1), 1);
}

Code AppendCubic(PathRecord& into, const Cubic& half, bool long_form) {
  const Box2D box = host::GetCurveBox(half);
  const std::span<const Box2D> boxes(&box, 1);
  if (long_form) {
    const std::array<Point2D, 4> points = {half.p0, half.p1, half.p2, half.p3};
    return AppendElementToPath(into, points, kLongCubicCodes, boxes, 1);
  }
  const std::array<Point2D, 3> points = {half.p1, half.p2, half.p3};
  return AppendElementToPath(into, points, kShortCubicCodes, boxes, 1);
}

bool InWindow(double t) { return t >= -kParameterWindow && t <= 1.0 + kParameterWindow; }
double Clamped(double t) { return std::fmin(1.0, std::fmax(0.0, t)); }

Hits Swapped(Hits hits) {
  for (Hit& hit : hits.hits) std::swap(hit.t_a, hit.t_b);
  return hits;
}

Hits FromArcHits(ArcHits found) {
  const HitKind kind = found.hits.empty() ? HitKind::kNone : HitKind::kCrossing;
  return {std::move(found.hits), kind};
}

/// The hits of a routine, or none when it reports one of the kinds that count as no meeting.
Result<Hits> Unless(Result<Hits> found, HitKind none, HitKind also_none) {
  if (IsDegenerateApart(found)) return Hits{};
  if (!found.ok()) return found.code();
  if (found->kind == none || found->kind == also_none) return Hits{};
  return found;
}

}  // namespace

bool CubicChangesSide(const Cubic& curve) {
  const Point2D u = VectorBetween(curve.p0, curve.p1);
  const Point2D v = VectorBetween(curve.p0, curve.p2);
  const Point2D w = VectorBetween(curve.p0, curve.p3);
  return Cross2D(u, v) * Cross2D(u, w) < 0.0;
}

Result<std::pair<Cubic, Cubic>> SplitCubicByHandles(const Cubic& curve) {
  const double d1 = host::PointDistance(curve.p0, curve.p1);
  const double d2 = host::PointDistance(curve.p2, curve.p3);
  if (d1 < kShortHandle && d2 < kShortHandle) return Code::kBadArgument;
  return host::SplitCubic(curve, d1 / (d1 + d2));
}

Code SplitInflectedCubics(PathRecord& path) {
  const Result<std::vector<ElementRef>> elements = SplitInflectedCubicsAndList(path);
  return elements.ok() ? Code::kDone : elements.code();
}

Result<std::vector<ElementRef>> SplitInflectedCubicsAndList(PathRecord& path) {
  Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements.ok()) return elements.code();
  auto changes_side = [](const ElementRef& element) {
    return element.type == ElementType::kCubic && CubicChangesSide(element.cubic());
  };
  // Most paths, offsets of lines and arcs among them, have no cubic to split.
  if (std::none_of(elements->begin(), elements->end(), changes_side)) return elements;
  std::vector<bool> flagged(elements->size(), false);
  std::int32_t count = 0;
  for (std::size_t i = 0; i < elements->size(); ++i) {
    if (changes_side((*elements)[i])) {
      flagged[i] = true;
      ++count;
    }
  }

  const Result<bool> long_form = PathIsLongForm(path);
  if (!long_form.ok()) return long_form.code();
  PathRecord split;
  split.points.reserve(path.points.size() + 3 * static_cast<std::size_t>(count) +
                       (*long_form ? static_cast<std::size_t>(count) : 0));
  split.codes.reserve(split.points.capacity());
  if (!*long_form) {
    split.points.push_back(path.points.front());
    split.codes.push_back(path.codes.front());
  }
  split.box = path.box;
  for (std::size_t i = 0; i < elements->size(); ++i) {
    const ElementRef& element = (*elements)[i];
    Code code = Code::kDone;
    if (flagged[i]) {
      const Result<std::pair<Cubic, Cubic>> halves = SplitCubicByHandles(element.cubic());
      if (!halves.ok()) return halves.code();
      code = AppendCubic(split, halves->first, *long_form);
      if (Succeeded(code)) code = AppendCubic(split, halves->second, *long_form);
    } else {
      const Box2D box = path.has_element_boxes() ? path.element_boxes[i] : ElementBox(element);
      code = AppendElement(split, element, path, *long_form, box);
    }
    if (Failed(code)) return code;
  }
  path = std::move(split);
  return ListElements(path);
}

/// Below this many elements every pair is simply tried.
constexpr std::size_t kFewElementsToSweep = 8;
/// More pairs than this (128 MB of them) are not gathered: the plain loop tries them in place.
constexpr std::size_t kMostSweptPairs = 8'000'000;

namespace {

/// Whether the boxes of elements i < j may hold a meeting worth the search. Neighbours' boxes
/// always touch at their shared node; only a true overlap counts for them.
bool PairMayMeet(const std::vector<Box2D>& boxes, std::size_t i, std::size_t j) {
  return j == i + 1 ? BoxesOverlapStrictly(boxes[i], boxes[j])
                    : host::BoxesOverlap(boxes[i], boxes[j]);
}

}  // namespace

/// A pair i < j of elements as one number that sorts as the pair does: i in the high half.
using ElementPairKey = std::uint64_t;
constexpr int kPairKeyShift = 32;

/// Up to this many elements the pairs are found by a scan of every pair, which asks nothing
/// that depends on the data before it writes, where the sweep's sorting and its ends of runs
/// are guesses that the processor mostly misses on a contour this short.
constexpr std::size_t kMostElementsToScan = 64;

/// The boxes of a short contour tested against one box at a time.
constexpr std::size_t kEdgeBlock = 8;
/// The most blocks of kEdgeBlock boxes, counted from the first box, that a short contour fills.
constexpr std::size_t kMostEdgeBlocks = kMostElementsToScan / kEdgeBlock;
static_assert(kMostEdgeBlocks * kEdgeBlock == kMostElementsToScan);

/// The edges of one box, each row of EdgeRows holding one of them.
struct BoxEdges {
  double left, right, bottom, top;
};

/// The edges of boxes side by side, one row for each edge, in blocks of kEdgeBlock. Past the
/// last box of its block the edges fail every comparison, so that a block read there finds no
/// overlap; beyond that block nothing is written or read.
template <std::size_t kRoom>
struct EdgeRows {
  static_assert(kRoom % kEdgeBlock == 0);
  using Row = std::array<double, kRoom>;

  /// Rows of `count` boxes, whose edges `edges_of(k)` gives.
  template <typename EdgesOf>
  EdgeRows(std::size_t count, EdgesOf edges_of) {
    for (std::size_t k = 0; k < count; ++k) {
      const BoxEdges edges = edges_of(k);
      left[k] = edges.left;
      right[k] = edges.right;
      bottom[k] = edges.bottom;
      top[k] = edges.top;
    }
    constexpr double kNoEdge = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = count; k % kEdgeBlock != 0; ++k) {
      left[k] = right[k] = bottom[k] = top[k] = kNoEdge;
    }
  }

  BoxEdges edges(std::size_t k) const { return {left[k], right[k], bottom[k], top[k]}; }

  Row left, right, bottom, top;
};

/// The short contour's boxes, with the box that holds each block of them: a box that overlaps
/// one of a block's boxes overlaps the block's box, so one that misses the block's box misses
/// every box of the block.
struct ScanRows {
  explicit ScanRows(const std::vector<Box2D>& of)
      : boxes(of.size(),
              [&](std::size_t k) {
                const Box2D& box = of[k];
                return BoxEdges{box.min.x, box.max.x, box.min.y, box.max.y};
              }),
        blocks((of.size() + kEdgeBlock - 1) / kEdgeBlock, [&](std::size_t b) {
          const std::size_t first = b * kEdgeBlock;
          const std::size_t last = std::min(first + kEdgeBlock, of.size());
          BoxEdges held{of[first].min.x, of[first].max.x, of[first].min.y, of[first].max.y};
          for (std::size_t k = first + 1; k < last; ++k) {
            held.left = std::min(held.left, of[k].min.x);
            held.right = std::max(held.right, of[k].max.x);
            held.bottom = std::min(held.bottom, of[k].min.y);
            held.top = std::max(held.top, of[k].max.y);
          }
          return held;
        }) {}

  EdgeRows<kMostElementsToScan> boxes;
  static_assert(kMostEdgeBlocks <= kEdgeBlock);  // the blocks' boxes fill one block
  EdgeRows<kEdgeBlock> blocks;
};

/// Bit k set where box j + k of the rows overlaps `box`, for the kLanes boxes from j, which
/// starts a block: BoxesOverlap, of boxes that are not empty.
template <std::size_t kLanes = kEdgeBlock, std::size_t kRoom>
std::uint32_t OverlapBits(const EdgeRows<kRoom>& rows, std::size_t j, const BoxEdges& box) {
  static_assert(kLanes % 2 == 0 && kLanes <= kEdgeBlock);
#if defined(__SSE2__)
  const __m128d at_left = _mm_set1_pd(box.left), at_right = _mm_set1_pd(box.right);
  const __m128d at_bottom = _mm_set1_pd(box.bottom), at_top = _mm_set1_pd(box.top);
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < kLanes; k += 2) {
    const __m128d x = _mm_and_pd(_mm_cmple_pd(at_left, _mm_loadu_pd(&rows.right[j + k])),
                                 _mm_cmple_pd(_mm_loadu_pd(&rows.left[j + k]), at_right));
    const __m128d y = _mm_and_pd(_mm_cmple_pd(at_bottom, _mm_loadu_pd(&rows.top[j + k])),
                                 _mm_cmple_pd(_mm_loadu_pd(&rows.bottom[j + k]), at_top));
    bits |= static_cast<std::uint32_t>(_mm_movemask_pd(_mm_and_pd(x, y))) << k;
  }
  return bits;
#else
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < kLanes; ++k) {
    const bool meet = (box.left <= rows.right[j + k]) & (rows.left[j + k] <= box.right) &
                      (box.bottom <= rows.top[j + k]) & (rows.bottom[j + k] <= box.top);
    bits |= static_cast<std::uint32_t>(meet) << k;
  }
  return bits;
#endif
}

/// The bits from `first` on.
std::uint32_t FromBit(std::size_t first) { return ~std::uint32_t{0} << first; }

/// How the pairs of elements whose boxes overlap (PairMayMeet) are found on a contour. A
/// contour of more than a few elements (the offset of a huge curve holds hundreds of thousands
/// of them) is scanned or swept; a short contour, one with a box that is not a finite, ordered
/// rectangle, or one of more elements than a pair key holds tries every pair.
enum class PairSearch { kEveryPair, kScan, kSweep };

PairSearch PairSearchFor(const std::vector<Box2D>& boxes) {
  const std::size_t count = boxes.size();
  // An axis is a finite, ordered interval just when -L <= low <= high <= L, L the largest
  // double: every comparison with a NaN fails, and the chain holds both ends within the finite
  // range. Three comparisons, where asking each end whether it is finite costs more.
  constexpr double kLargest = std::numeric_limits<double>::max();
  auto finite_and_ordered = [](double low, double high) {
    return low >= -kLargest && low <= high && high <= kLargest;
  };
  const bool sweepable =
      count > kFewElementsToSweep && count < (ElementPairKey{1} << kPairKeyShift) &&
      std::all_of(boxes.begin(), boxes.end(), [&](const Box2D& box) {
        return finite_and_ordered(box.min.x, box.max.x) && finite_and_ordered(box.min.y, box.max.y);
      });
  if (!sweepable) return PairSearch::kEveryPair;
  return count <= kMostElementsToScan ? PairSearch::kScan : PairSearch::kSweep;
}

/// Hands `try_pair` the pairs i < j of a contour to scan (PairSearch::kScan) whose boxes
/// overlap, in the order of a plain double loop over i and then j, so that every later step sees
/// them as that loop would, until it answers false. Each box is tested
/// against the boxes of the blocks at once, and then against the boxes of each block whose box
/// it overlaps, a block at a time: a box that overlaps one of a block's boxes overlaps the
/// block's box, which holds it. Only the overlaps found are visited: little depends on the data
/// but how many there are.
template <typename TryPair>
bool ScanPairs(const std::vector<Box2D>& boxes, TryPair try_pair) {
  const std::size_t count = boxes.size();
  const ScanRows rows(boxes);
  constexpr std::size_t kFewBlocks = kMostEdgeBlocks / 2;
  const bool few_blocks = count <= kFewBlocks * kEdgeBlock;
  for (std::size_t i = 0; i + 2 < count; ++i) {
    // A neighbour's box touches at the shared node: only a true overlap counts.
    if (BoxesOverlapStrictly(boxes[i], boxes[i + 1])) {
      if (!try_pair(i, i + 1)) return false;
    }
    const BoxEdges box = rows.boxes.edges(i);
    const std::size_t first_block = (i + 2) / kEdgeBlock;
    // A contour of a few blocks asks only about the blocks it has.
    std::uint32_t blocks = few_blocks ? OverlapBits<kFewBlocks>(rows.blocks, 0, box)
                                      : OverlapBits(rows.blocks, 0, box);
    for (blocks &= FromBit(first_block); blocks != 0; blocks &= blocks - 1) {
      const std::size_t j = kEdgeBlock * static_cast<std::size_t>(std::countr_zero(blocks));
      std::uint32_t bits = OverlapBits(rows.boxes, j, box);
      // The elements before i + 2 of its block are not paired with i here.
      if (j / kEdgeBlock == first_block) bits &= FromBit(i + 2 - j);
      for (; bits != 0; bits &= bits - 1) {
        const std::size_t other = j + static_cast<std::size_t>(std::countr_zero(bits));
        if (!try_pair(i, other)) return false;
      }
    }
  }
  if (count >= 2 && BoxesOverlapStrictly(boxes[count - 2], boxes[count - 1])) {
    return try_pair(count - 2, count - 1);
  }
  return true;
}

/// Up to this many elements a contour to scan tries its pairs in a plain double loop: most of
/// them keep apart, which the processor foresees, and the loop reads no more than the boxes.
constexpr std::size_t kMostElementsToLoop = 24;

/// ScanPairs for a contour of no more than kMostElementsToLoop elements, by the plain double
/// loop. Its boxes are finite, ordered rectangles, so BoxesMeet is BoxesOverlap for them.
template <typename TryPair>
bool LoopPairs(const std::vector<Box2D>& boxes, TryPair try_pair) {
  const std::size_t count = boxes.size();
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (BoxesOverlapStrictly(boxes[i], boxes[i + 1]) && !try_pair(i, i + 1)) return false;
    for (std::size_t j = i + 2; j < count; ++j) {
      if (BoxesMeet(boxes[i], boxes[j]) && !try_pair(i, j)) return false;
    }
  }
  return true;
}

/// The pairs i < j of a contour to sweep (PairSearch::kSweep) whose boxes overlap, found by a
/// sweep over the boxes' left edges and given in the order of a plain double loop over i and
/// then j. None for a contour whose boxes nearly all overlap: such a contour tries every pair.
std::optional<std::vector<ElementPairKey>> SweptPairs(const std::vector<Box2D>& boxes) {
  const std::size_t count = boxes.size();
  // The left edges sorted with their elements. Boxes with one left edge may stand in either
  // order: each overlaps the other on that axis, so the sweep hands the pair over either way,
  // and the pairs are sorted at the end.
  struct LeftEdge {
    double left;
    std::size_t element;
  };
  std::vector<LeftEdge> by_left(count);
  for (std::size_t k = 0; k < count; ++k) by_left[k] = {boxes[k].min.x, k};
  std::sort(by_left.begin(), by_left.end(),
            [](const LeftEdge& a, const LeftEdge& b) { return a.left < b.left; });
  // The boxes in that order, side by side, for the sweep to read.
  struct Swept {
    double left, right, bottom, top;
    std::size_t element;
  };
  std::vector<Swept> swept(count);
  for (std::size_t k = 0; k < count; ++k) {
    const Box2D& box = boxes[by_left[k].element];
    swept[k] = {box.min.x, box.max.x, box.min.y, box.max.y, by_left[k].element};
  }
  std::vector<ElementPairKey> pairs;
  // Most elements overlap their two neighbours and little else.
  pairs.reserve(2 * count);
  for (std::size_t p = 0; p < count; ++p) {
    const Swept& at = swept[p];
    for (std::size_t q = p + 1; q < count && swept[q].left <= at.right; ++q) {
      const Swept& other = swept[q];
      // Boxes apart on the other axis fail both overlap tests.
      if (other.bottom > at.top || at.bottom > other.top) continue;
      const std::size_t i = std::min(at.element, other.element);
      const std::size_t j = std::max(at.element, other.element);
      // The two boxes are rectangles that overlap on both axes, edges included: that is
      // BoxesOverlap, all that PairMayMeet asks of elements that are not neighbours.
      if (j == i + 1 && !BoxesOverlapStrictly(boxes[i], boxes[j])) continue;
      if (pairs.size() == kMostSweptPairs) return std::nullopt;
      pairs.push_back(ElementPairKey{i} << kPairKeyShift | ElementPairKey{j});
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

/// Hands `try_pair` the pairs i < j of a contour's elements whose boxes may hold a meeting
/// (PairMayMeet), in the order of a plain double loop over i and then j, until it answers false;
/// whether it never did.
template <typename TryPair>
bool ForEachPairThatMayMeet(const std::vector<Box2D>& boxes, TryPair try_pair) {
  const PairSearch search = PairSearchFor(boxes);
  if (search == PairSearch::kScan && boxes.size() <= kMostElementsToLoop) {
    return LoopPairs(boxes, try_pair);
  }
  if (search == PairSearch::kScan) return ScanPairs(boxes, try_pair);
  if (const auto swept = search == PairSearch::kSweep ? SweptPairs(boxes) : std::nullopt) {
    constexpr ElementPairKey kLowHalf = (ElementPairKey{1} << kPairKeyShift) - 1;
    for (const ElementPairKey key : *swept) {
      if (!try_pair(static_cast<std::size_t>(key >> kPairKeyShift),
                    static_cast<std::size_t>(key & kLowHalf))) {
        return false;
      }
    }
    return true;
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (PairMayMeet(boxes, i, j) && !try_pair(i, j)) return false;
    }
  }
  return true;
}

bool BoxesOverlapStrictly(const Box2D& a, const Box2D& b) {
  return a.max.x - kStrictOverlapMargin >= b.min.x && b.max.x - kStrictOverlapMargin >= a.min.x &&
         a.max.y - kStrictOverlapMargin >= b.min.y && b.max.y - kStrictOverlapMargin >= a.min.y;
}

Result<Hits> IntersectPathElements(const PathRecord& path, std::int32_t a, std::int32_t b) {
  const Result<ElementRef> first = ElementAt(path, a);
  if (!first.ok()) return first.code();
  const Result<ElementRef> second = ElementAt(path, b);
  if (!second.ok()) return second.code();
  return IntersectElements(*first, *second);
}

Result<Hits> IntersectElements(const ElementRef& ea, const ElementRef& eb) {
  constexpr double tol = kSelfCrossingTolerance;
  using T = ElementType;
  if (ea.type == T::kLine && eb.type == T::kLine) {
    // The segment routine reports neither kind; line pairs keep whatever they find.
    return Unless(IntersectLineSegments({ea.start(), ea.end()}, {eb.start(), eb.end()},
                                        Overlaps::kReport, tol),
                  HitKind::kDegenerate, HitKind::kCoincident);
  }
  if (ea.type == T::kLine && eb.type == T::kCubic) {
    return Unless(IntersectLineCurve({ea.start(), ea.end()}, eb.cubic(), tol, Progress{}),
                  HitKind::kDegenerate, HitKind::kDegenerate);
  }
  if (ea.type == T::kCubic && eb.type == T::kLine) {
    Result<Hits> found =
        Unless(IntersectLineCurve({eb.start(), eb.end()}, ea.cubic(), tol, Progress{}),
               HitKind::kDegenerate, HitKind::kDegenerate);
    if (!found.ok()) return found;
    return Swapped(std::move(*found));
  }
  if (ea.type == T::kCubic && eb.type == T::kCubic) {
    return Unless(IntersectCurves(ea.cubic(), eb.cubic(), tol, Progress{}), HitKind::kDegenerate,
                  HitKind::kCoincident);
  }
  if (ea.type == T::kLine && eb.type == T::kArc) {
    return FromArcHits(IntersectLineArc({ea.start(), ea.end()}, *SegmentOf(eb).arc()));
  }
  if (ea.type == T::kArc && eb.type == T::kLine) {
    return Swapped(FromArcHits(IntersectLineArc({eb.start(), eb.end()}, *SegmentOf(ea).arc())));
  }
  if (ea.type == T::kArc && eb.type == T::kArc) {
    ArcHits found = IntersectArcArc(*SegmentOf(ea).arc(), *SegmentOf(eb).arc());
    if (found.found == CircleMeeting::kCoincide) return Hits{};
    return FromArcHits(std::move(found));
  }
  return Code::kBadArgument;  // a cubic with an arc has no routine
}

namespace {

/// A meeting read within this share of kSamePointParameter of a node is certainly dropped as
/// the node: the rest covers the rounding of the angles that the element routines read.
constexpr double kSureNodeShare = 0.25;
/// An arc that sweeps further than this might be met near its node and read near its other end.
constexpr double kLongestNodeArc = 1.5 * std::numbers::pi;

/// Where the meetings on an arc are read as its node: within `chord` of the node as the arc's
/// angles place it, since its parameters are read from its angles. A point within a distance c
/// of a point of the circle lies within asin(c / r) <= (pi / 2) c / r of its angle, and an
/// angle of a is a / |sweep| of the parameter. None for an arc so long that a meeting near the
/// node might be read near its other end.
struct ArcNode {
  Point2D node;
  double chord_sq = -1.0;

  ArcNode(const Arc& arc, bool node_at_end) {
    if (!(std::fabs(arc.sweep) <= kLongestNodeArc)) return;
    const double angle = node_at_end ? arc.end_angle() : arc.start_angle;
    node = arc.centre + host::AngleToUnitVector(angle) * arc.radius;
    const double chord = kSureNodeShare * kSamePointParameter * std::fabs(arc.sweep) * arc.radius /
                         (0.5 * std::numbers::pi);
    chord_sq = chord * chord;
  }
  bool Reads(Point2D point) const { return DistSquared(point, node) <= chord_sq; }
};

/// Whether a line parameter is read as the line's end (or start).
bool LineReadsAtNode(double t, bool node_at_end) {
  return std::fabs(t - (node_at_end ? 1.0 : 0.0)) <= kSureNodeShare * kSamePointParameter;
}

/// The line-circle meetings that the line-arc routine reads, each off the line or read at the
/// node on both: the line's end and the arc's start, or the line's start and the arc's end.
bool LineArcMeetAtNode(const Line& line, const Arc& arc, bool node_at_line_end) {
  const std::optional<std::array<double, 2>> roots = LineCircleRootParameters(line, arc);
  if (!roots) return true;  // no meeting is found
  const Point2D p0 = line.start;
  const Point2D d = line.end - p0;
  std::optional<ArcNode> arc_node;
  for (const double t : *roots) {
    if (t < 0.0 || t > 1.0) continue;  // the routine leaves it too
    if (!LineReadsAtNode(t, node_at_line_end)) return false;
    if (!arc_node) arc_node.emplace(arc, !node_at_line_end);
    if (!arc_node->Reads(p0 + t * d)) return false;
  }
  return true;
}

/// The two crossing points of the full circles that the arc-arc routine reads, both read at the
/// node on both arcs: arcs that join tangentially, or nearly so.
bool ArcsMeetAtNode(const Arc& a, const Arc& b, bool b_follows_a) {
  const CirclePoints circles = CrossingPointsOfCircles(a, b);
  if (circles.found == CircleMeeting::kNothing) return true;  // no meeting is found
  if (circles.found != CircleMeeting::kCrossing) return false;
  const auto [first, second] = circles.points;
  const ArcNode on_a(a, b_follows_a);
  if (!on_a.Reads(first) || !on_a.Reads(second)) return false;
  const ArcNode on_b(b, !b_follows_a);
  return on_b.Reads(first) && on_b.Reads(second);
}

}  // namespace

bool NeighboursMeetOnlyAtTheirNode(const ElementRef& a, const ElementRef& b, bool b_follows_a) {
  using T = ElementType;
  const bool lines_and_arcs = a.type != T::kCubic && b.type != T::kCubic && a.type != b.type;
  if (!lines_and_arcs && !(a.type == T::kArc && b.type == T::kArc)) return false;
  const Segment first = SegmentOf(a);
  const Segment second = SegmentOf(b);
  // The line-arc routine takes the line first whichever element it is.
  if (const Line* line = first.line()) return LineArcMeetAtNode(*line, *second.arc(), b_follows_a);
  if (const Line* line = second.line()) {
    return LineArcMeetAtNode(*line, *first.arc(), !b_follows_a);
  }
  return ArcsMeetAtNode(*first.arc(), *second.arc(), b_follows_a);
}

Result<CrossingList> FindSelfCrossings(const ContourRecord* contour) {
  if (!contour || !contour->path) return Code::kEmpty;
  const Result<std::vector<ElementRef>> elements = ListElements(*contour->path);
  if (!elements.ok()) return elements.code();
  return FindSelfCrossings(contour, *elements);
}

Result<CrossingList> FindSelfCrossings(const ContourRecord* contour,
                                       std::span<const ElementRef> listed) {
  if (!contour || !contour->path) return Code::kEmpty;
  const PathRecord& path = *contour->path;
  std::vector<Box2D> computed;
  if (!path.has_element_boxes() || path.element_boxes.size() != listed.size()) {
    computed.reserve(listed.size());
    for (const ElementRef& element : listed) computed.push_back(ElementBox(element));
  }
  const std::vector<Box2D>& boxes = computed.empty() ? path.element_boxes : computed;

  CrossingList crossings;
  // Tries a pair whose boxes may hold a meeting (PairMayMeet): the swept pairs are just those.
  // Any failure ends the search at the pair where it arises, as a plain double loop would.
  auto try_pair = [&](std::size_t i, std::size_t j) -> Code {
    const std::int32_t slot_i = listed[i].slot;
    const std::int32_t slot_j = listed[j].slot;
    // Most neighbours join smoothly and meet only at their node, which would be dropped below;
    // so do the last element and the first of a closed path.
    const bool follows = j == i + 1 && ElementFollows(path, slot_i, slot_j);
    const bool closes =
        !follows && i == 0 && j + 1 == listed.size() && ElementFollows(path, slot_j, slot_i);
    if ((follows || closes) && NeighboursMeetOnlyAtTheirNode(listed[i], listed[j], follows)) {
      return Code::kDone;
    }
    const Result<Hits> found = IntersectElements(listed[i], listed[j]);
    if (!found.ok()) return found.code();
    for (const Hit& hit : found->hits) {
      if (!InWindow(hit.t_a) || !InWindow(hit.t_b)) return Code::kBadArgument;
      const PathPosition on_i{slot_i, Clamped(hit.t_a)};
      const PathPosition on_j{slot_j, Clamped(hit.t_b)};
      if (PositionsCoincide(path, on_i, on_j, kSamePointParameter)) continue;
      auto crossing = std::make_unique<CrossingRecord>();
      crossing->slot_a = on_i.slot;
      crossing->t_a = on_i.t;
      crossing->slot_b = on_j.slot;
      crossing->t_b = on_j.t;
      crossing->element_a = static_cast<std::int32_t>(i);
      crossing->element_b = static_cast<std::int32_t>(j);
      crossing->point = hit.point;
      crossing->contour_a = contour;
      crossing->contour_b = contour;
      crossings.push_back(std::move(crossing));
    }
    return Code::kDone;
  };
  Code failure = Code::kDone;
  ForEachPairThatMayMeet(boxes, [&](std::size_t i, std::size_t j) {
    failure = try_pair(i, j);
    return !Failed(failure);
  });
  if (Failed(failure)) return failure;
  return crossings;
}

namespace {

/// Whether a line through the node, across `normal`, has every control point of the first
/// element but its end strictly behind it, and every point of the second but its start strictly
/// ahead.
bool SeparatedAtNode(std::span<const Point2D> first, std::span<const Point2D> second, Point2D node,
                     Point2D normal) {
  for (std::size_t k = 0; k + 1 < first.size(); ++k) {
    if (Dot2D(VectorBetween(node, first[k]), normal) >= 0.0) return false;
  }
  for (std::size_t k = 1; k < second.size(); ++k) {
    if (Dot2D(VectorBetween(node, second[k]), normal) <= 0.0) return false;
  }
  return true;
}

}  // namespace

/// Whether two elements that follow each other can meet nowhere but at their shared node: a
/// line through the node, across the direction in which the path passes it, has every other
/// control point of the first strictly behind it and every other of the second strictly
/// ahead, so that the hulls that hold the two elements share the node alone. At a sharp corner
/// the line across the chord between the node's neighbouring points may pass through one of
/// them; the line that halves the corner, across the difference of the unit directions from the
/// node to those points, is tried then. Lines and cubics only; arcs are not held by their points.
bool MeetOnlyAtTheirNode(const Segment& first, const Segment& second) {
  if (first.is_arc() || second.is_arc()) return false;
  const SegmentSlots held_first = SlotsOf(first);
  const SegmentSlots held_second = SlotsOf(second);
  const std::span<const Point2D> a = held_first.points();
  const std::span<const Point2D> b = held_second.points();
  const Point2D node = first.end();
  if (SeparatedAtNode(a, b, node, VectorBetween(a[a.size() - 2], b[1]))) return true;
  const Point2D back = VectorBetween(node, a[a.size() - 2]);
  const Point2D ahead = VectorBetween(node, b[1]);
  const double back_length = host::Length(back);
  const double ahead_length = host::Length(ahead);
  if (!(back_length > 0.0) || !(ahead_length > 0.0)) return false;
  return SeparatedAtNode(a, b, node, ahead / ahead_length - back / back_length);
}

Result<bool> MayMeetItself(const ContourRecord* contour) {
  if (!contour || !contour->path) return Code::kEmpty;
  const PathRecord& path = *contour->path;
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements.ok()) return elements.code();
  for (const ElementRef& element : *elements) {
    if (element.type == ElementType::kCubic && CubicChangesSide(element.cubic())) return true;
  }
  const std::size_t count = elements->size();
  std::vector<Box2D> computed;
  if (!path.has_element_boxes() || path.element_boxes.size() != count) {
    computed.reserve(count);
    for (const ElementRef& element : *elements) computed.push_back(ElementBox(element));
  }
  const std::vector<Box2D>& boxes = computed.empty() ? path.element_boxes : computed;
  // The last element and the first follow each other through the closing node.
  const bool closed = count > 2 && elements->back().end() == elements->front().start();
  // The first pair that decides, in the order of a plain double loop, gives the answer.
  Result<bool> meets = false;
  ForEachPairThatMayMeet(boxes, [&](std::size_t i, std::size_t j) {
    if (j == i + 1 && MeetOnlyAtTheirNode(SegmentOf((*elements)[i]), SegmentOf((*elements)[j])))
      return true;
    if (i == 0 && j == count - 1 && closed &&
        MeetOnlyAtTheirNode(SegmentOf((*elements)[j]), SegmentOf((*elements)[i]))) {
      return true;
    }
    const std::int32_t slot_i = (*elements)[i].slot;
    const std::int32_t slot_j = (*elements)[j].slot;
    const Result<Hits> found = IntersectElements((*elements)[i], (*elements)[j]);
    if (!found.ok()) {
      meets = found.code();
      return false;
    }
    for (const Hit& hit : found->hits) {
      const PathPosition on_i{slot_i, Clamped(hit.t_a)};
      const PathPosition on_j{slot_j, Clamped(hit.t_b)};
      // A parameter out of range is the full search's to report.
      if (!InWindow(hit.t_a) || !InWindow(hit.t_b) ||
          !PositionsCoincide(path, on_i, on_j, kSamePointParameter)) {
        meets = true;
        return false;
      }
    }
    return true;
  });
  return meets;
}

Result<Point2D> TangentAt(const PathRecord& path, std::span<const ElementRef> elements,
                          PathPosition at, std::int32_t number) {
  if (elements.empty() || !evaluation_detail::InParameterWindow(at.t)) {
    return EvalPathAt(path, at, EvalOrder::kTangent);
  }
  // Elements stand in slot order, so one element at most starts at the slot: the numbered one,
  // when it does, is the one the search would find.
  auto found = elements.begin();
  if (number >= 0 && static_cast<std::size_t>(number) < elements.size() &&
      elements[static_cast<std::size_t>(number)].slot == at.slot) {
    found += number;
  } else {
    found = std::lower_bound(
        elements.begin(), elements.end(), at.slot,
        [](const ElementRef& element, std::int32_t slot) { return element.slot < slot; });
  }
  if (found == elements.end() || found->slot != at.slot) {
    return EvalPathAt(path, at, EvalOrder::kTangent);
  }
  Result<Point2D> tangent =
      EvalSegment(SegmentOf(*found), std::clamp(at.t, 0.0, 1.0), EvalOrder::kTangent);
  if (tangent.code() != Code::kDegenerate) return tangent;
  return EvalPathAt(path, at, EvalOrder::kTangent);
}

namespace {

/// Whether a passage lies inside its element, where the path has one tangent: no node is
/// near enough for either side to look past the element.
bool InsideElement(PathPosition at) {
  return std::fabs(at.t) >= kPositionTolerance && std::fabs(at.t - 1.0) >= kPositionTolerance;
}

/// How far beyond the tolerance the sine of the angle between two tangents must lie for
/// TangentsCrossClearly: far above the rounding of the angles and cosines that the turn order
/// reads, which is some units of 1e-16.
constexpr double kClearTurnMargin = 1e-9;

}  // namespace

bool TangentsCrossClearly(Point2D a, Point2D b) {
  // With one tangent on each passage the four branches are a, -a, b and -b: they alternate
  // round the point, and every two of them lie apart by the angle between a and b, by its
  // supplement or by a half turn. A sine beyond the tolerance puts the angle and its
  // supplement beyond it, each being at least the sine.
  const double bound = kRealCrossingTolerance + kClearTurnMargin;
  const double cross = Cross2D(a, b);
  return cross * cross > bound * bound * VectorLengthSquared(a) * VectorLengthSquared(b);
}

namespace {

/// An arc's radius, as a share of the largest coordinate of its centre and a point on it, above
/// which the point's direction from the centre gives the tangent there within 1e-10 of the one
/// from the point's angle: each loses a few units in the last place (2.2e-16) of the
/// coordinates, over the radius, and the angle itself a few of a turn. That is some ten times
/// below kClearTurnMargin, so that both tell a clear crossing alike.
constexpr double kClearDirectionShare = 1e-5;

/// TangentAt at a passage, where its listed element is an arc, read across the direction of
/// the crossing's point from the centre rather than from the angle of the point's parameter,
/// whose angle was taken from that direction: the same up to rounding, without a sine and a
/// cosine. TangentAt itself for a line, and for an arc too small beside its coordinates.
Result<Point2D> PassageTangent(const PathRecord& path, std::span<const ElementRef> elements,
                               PathPosition at, std::int32_t number, Point2D point) {
  if (number >= 0 && static_cast<std::size_t>(number) < elements.size()) {
    const ElementRef& element = elements[static_cast<std::size_t>(number)];
    if (element.slot == at.slot && element.type == ElementType::kArc) {
      const Segment segment = SegmentOf(element);
      const Arc& arc = *segment.arc();
      const double size = std::max({std::fabs(arc.centre.x), std::fabs(arc.centre.y),
                                    std::fabs(point.x), std::fabs(point.y)});
      const double least = kClearDirectionShare * (1.0 + size);
      if (arc.radius > least && DistSquared(point, arc.centre) > least * least) {
        return ArcTangentAt(arc, point);
      }
    }
  }
  return TangentAt(path, elements, at, number);
}

/// The tangents at a self-crossing's passages when the classification would call it a
/// crossing at its first look. Inside an element on both passages it reads one tangent on each,
/// as TangentAt reads it from the listed elements, and a crossing by the turn order of those
/// tangents is its answer, with nothing else read or changed. None where that is not clear; the
/// classification decides then.
std::optional<PassageTangents> CrossesByTangents(const CrossingRecord& crossing,
                                                 const PathRecord& path,
                                                 std::span<const ElementRef> elements) {
  if (!InsideElement(crossing.position_a()) || !InsideElement(crossing.position_b())) {
    return std::nullopt;
  }
  const Result<Point2D> on_a =
      PassageTangent(path, elements, crossing.position_a(), crossing.element_a, crossing.point);
  if (!on_a.ok()) return std::nullopt;
  const Result<Point2D> on_b =
      PassageTangent(path, elements, crossing.position_b(), crossing.element_b, crossing.point);
  if (!on_b.ok()) return std::nullopt;
  if (!TangentsCrossClearly(*on_a, *on_b)) return std::nullopt;
  return PassageTangents{&crossing, *on_a, *on_b};
}

bool ByRecord(const PassageTangents& a, const PassageTangents& b) {
  return std::less<const CrossingRecord*>()(a.crossing, b.crossing);
}

/// KeepRealCrossings, with the elements of the path of `contour` listed (when given) for the
/// self-crossings of that contour. The tangents read for the crossings kept at their first look
/// are added to `tangents`, ordered by record, when it is given.
Code KeepCrossings(CrossingList& list, const ContourRecord* contour,
                   std::span<const ElementRef> elements,
                   std::vector<PassageTangents>* tangents = nullptr) {
  const PathRecord* path = contour ? contour->path.get() : nullptr;
  const bool listed = path && !elements.empty() && !PathIsInvalid(*path);
  std::int16_t pending = kNoPendingSide;
  for (CrossingRecord* crossing : list) {
    const bool own = crossing->contour_a == contour && crossing->contour_b == contour;
    if (listed && own) {
      if (const std::optional<PassageTangents> read =
              CrossesByTangents(*crossing, *path, elements)) {
        if (tangents) tangents->push_back(*read);
        continue;
      }
    }
    const Result<Classification> found =
        ClassifyCrossing(*crossing, kRealCrossingTolerance, pending);
    if (!found.ok()) return found.code();
    if (found->kind != MeetingKind::kCross) list.remove(crossing);
  }
  if (tangents) std::sort(tangents->begin(), tangents->end(), ByRecord);
  return Code::kDone;
}

}  // namespace

const PassageTangents* FindPassageTangents(std::span<const PassageTangents> tangents,
                                           const CrossingRecord* crossing) {
  const PassageTangents key{crossing, {}, {}};
  const auto found = std::lower_bound(tangents.begin(), tangents.end(), key, ByRecord);
  return found != tangents.end() && found->crossing == crossing ? &*found : nullptr;
}

Code KeepRealCrossings(CrossingList& list) { return KeepCrossings(list, nullptr, {}); }

std::unique_ptr<CrossingRecord> SwappedCrossing(const CrossingRecord& crossing) {
  auto twin = std::make_unique<CrossingRecord>();
  twin->slot_a = crossing.slot_b;
  twin->slot_b = crossing.slot_a;
  twin->t_a = crossing.t_b;
  twin->t_b = crossing.t_a;
  twin->element_a = crossing.element_b;
  twin->element_b = crossing.element_a;
  twin->contour_a = crossing.contour_b;
  twin->contour_b = crossing.contour_a;
  twin->point = crossing.point;
  return twin;
}

Code AddTwinCrossings(CrossingList& list) {
  CrossingList twins;
  for (CrossingRecord* crossing : list) {
    std::unique_ptr<CrossingRecord> twin = SwappedCrossing(*crossing);
    twin->twin = crossing;
    crossing->twin = twins.push_back(std::move(twin));
  }
  list.splice(std::move(twins));
  return Code::kDone;
}

namespace {

/// Whether a record's own passage lies before another's, as SortCrossingList orders them: by
/// slot, then by parameter.
bool PassageBefore(const CrossingRecord& a, const CrossingRecord& b) {
  return a.slot_a != b.slot_a ? a.slot_a < b.slot_a : a.t_a < b.t_a;
}

/// Sorts the records by their own passages, equal ones keeping their order. The twins of a
/// sorted list come nearly sorted, their loops being short: each moves back a step or two.
void SortByPassage(std::vector<std::unique_ptr<CrossingRecord>>& records) {
  for (std::size_t k = 1; k < records.size(); ++k) {
    std::unique_ptr<CrossingRecord> record = std::move(records[k]);
    std::size_t at = k;
    for (; at > 0 && PassageBefore(*record, *records[at - 1]); --at) {
      records[at] = std::move(records[at - 1]);
    }
    records[at] = std::move(record);
  }
}

}  // namespace

Code AddTwinCrossingsInOrder(CrossingList& list) {
  // The thinning leaves the records sorted along their own passages unless it moved one onto a
  // node past another; such a list is sorted whole, as is one with a parameter that is not a
  // number, which orders nothing.
  std::size_t count = 0;
  for (const CrossingRecord* record : list) {
    const CrossingRecord* next = list.next_of(record);
    if (std::isnan(record->t_a) || std::isnan(record->t_b) ||
        (next && PassageBefore(*next, *record))) {
      if (const Code code = AddTwinCrossings(list); Failed(code)) return code;
      SortCrossingList(CrossingSide::kA, list);
      return Code::kDone;
    }
    ++count;
  }
  std::vector<std::unique_ptr<CrossingRecord>> twins;
  twins.reserve(count);
  for (CrossingRecord* crossing : list) {
    twins.push_back(SwappedCrossing(*crossing));
    twins.back()->twin = crossing;
    crossing->twin = twins.back().get();
  }
  SortByPassage(twins);
  // As a stable sort of the records followed by their twins: each twin goes before the first
  // record whose passage lies after its own, so that at equal positions the records, which
  // came first, stay first.
  CrossingRecord* after = list.front();
  for (std::unique_ptr<CrossingRecord>& twin : twins) {
    while (after && !PassageBefore(*twin, *after)) after = list.next_of(after);
    if (!after) {
      list.push_back(std::move(twin));
    } else if (after == list.front()) {
      list.push_front(std::move(twin));
    } else {
      list.insert_after(CrossingList::wrap_prev(after), std::move(twin));
    }
  }
  return Code::kDone;
}

namespace {

/// Whether the records stand in order along the side, no position before that of the record
/// in front of it, with every parameter a number. The order of positions is then a strict weak
/// order and the list a chain in it, which the crossing sort, being stable, leaves as it is.
bool InOrderAlong(CrossingSide along, const CrossingList& list) {
  const CrossingRecord* previous = nullptr;
  for (const CrossingRecord* record : list) {
    const PathPosition at = record->position(along);
    if (std::isnan(at.t)) return false;
    if (previous) {
      const PathPosition before = previous->position(along);
      if (at.slot < before.slot || (at.slot == before.slot && at.t < before.t)) return false;
    }
    previous = record;
  }
  return true;
}

/// SortCrossingList, for a list that often stands in order already: the path's crossings come
/// in the order of its elements, and where its loops are short that is their order along the
/// later passage too.
void SortUnlessInOrder(CrossingSide along, CrossingList& list) {
  if (!InOrderAlong(along, list)) SortCrossingList(along, list);
}

}  // namespace

void ThinCrossingList(CrossingList& list, double coincident_distance) {
  SortUnlessInOrder(CrossingSide::kB, list);
  FilterCoincidentCrossings(coincident_distance, kCoincidentParameter, list);
  SortUnlessInOrder(CrossingSide::kA, list);
  FilterCoincidentCrossings(coincident_distance, kCoincidentParameter, list);
}

namespace {

Result<CrossingList> Thinned(Result<CrossingList> crossings, double coincident_distance) {
  if (!crossings.ok() || crossings->empty()) return crossings;
  ThinCrossingList(*crossings, coincident_distance);
  return crossings;
}

Result<CrossingList> Real(Result<CrossingList> crossings, const ContourRecord* contour = nullptr,
                          std::span<const ElementRef> elements = {}) {
  if (!crossings.ok() || crossings->empty()) return crossings;
  if (const Code code = KeepCrossings(*crossings, contour, elements); Failed(code)) {
    return code;
  }
  return crossings;
}

}  // namespace

Result<CrossingList> FindThinnedSelfCrossings(const ContourRecord* contour,
                                              double coincident_distance) {
  return Thinned(FindSelfCrossings(contour), coincident_distance);
}

Result<CrossingList> FindRealSelfCrossings(const ContourRecord* contour,
                                           double coincident_distance) {
  return Real(FindThinnedSelfCrossings(contour, coincident_distance));
}

Result<CrossingList> FindRealSelfCrossings(const ContourRecord* contour, double coincident_distance,
                                           std::span<const ElementRef> elements) {
  return Real(Thinned(FindSelfCrossings(contour, elements), coincident_distance), contour,
              elements);
}

Result<KeptSelfCrossings> FindRealSelfCrossingsAndTangents(const ContourRecord* contour,
                                                           double coincident_distance,
                                                           std::span<const ElementRef> elements) {
  Result<CrossingList> crossings =
      Thinned(FindSelfCrossings(contour, elements), coincident_distance);
  if (!crossings.ok()) return crossings.code();
  KeptSelfCrossings found{std::move(*crossings), {}};
  if (found.crossings.empty()) return found;
  // Most crossings are kept by their tangents: room for all spares growing the list.
  found.tangents.reserve(found.crossings.size());
  if (const Code code = KeepCrossings(found.crossings, contour, elements, &found.tangents);
      Failed(code)) {
    return code;
  }
  return found;
}

}  // namespace kelvra
