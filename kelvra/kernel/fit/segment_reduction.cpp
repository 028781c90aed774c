#include "kelvra/kernel/fit/segment_reduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "kelvra/kernel/fit/element_merge.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

constexpr bool kAllowLine = true;

/// An arc's tangents, worked out on first use into `kept` and kept while its segment stays; none
/// for a line.
const ArcEndTangents* TangentsOf(const Segment& segment, std::optional<ArcEndTangents>& kept) {
  const Arc* arc = segment.arc();
  if (!arc) return nullptr;
  if (!kept) kept = MergeTangentsOf(*arc);
  return &*kept;
}

/// A segment's triple, worked out on first use into `kept` and kept while its segment stays.
const ElementTriple& TripleOf(const Segment& segment, std::optional<ElementTriple>& kept) {
  if (!kept) kept.emplace(segment);
  return *kept;
}

/// True when the trial of two lines surely merges nothing, told without their directions: they
/// meet, both have length, and they turn at the joint by a right angle or more, far from the
/// straight line that MergeLines asks for. False where that is not clear.
bool LinesClearlyTurn(const Segment& first, const Segment& second) {
  const Line* a = first.line();
  const Line* b = second.line();
  if (!a || !b || !(DistSquared(a->end, b->start) < kPointsMeetSq)) return false;
  const Point2D back = a->start - a->end;
  const Point2D on = b->end - a->end;
  return host::VectorLengthSquared(back) > kPointsMeetSq &&
         host::VectorLengthSquared(on) > kPointsMeetSq && host::Dot2D(back, on) >= 0.0;
}

/// A segment of a path in the test of a path that merges nothing, with what its trials keep of
/// it, as a list's node keeps it.
struct SegmentInTrial {
  const Segment* segment = nullptr;
  std::optional<ElementTriple> triple;
  std::optional<ArcEndTangents> tangents;
};

const Segment& SegmentOf(const ElementNode& node) { return node.segment; }
const Segment& SegmentOf(const SegmentInTrial& element) { return *element.segment; }

/// True when either node's element, as its box measures it, is short beside the tolerance. A
/// merged node's box is that of its first element until the list is written, and is not read.
bool HasShortElement(const ElementNode& a, const ElementNode& b, double tolerance) {
  const double reach = kShortElementTolerances * tolerance;
  const auto short_box = [reach](const ElementNode& node) {
    return !node.box_stale && node.box.Width() < reach && node.box.Height() < reach;
  };
  return short_box(a) || short_box(b);
}
/// Segments in trial keep no boxes: the test of a path that merges nothing, where most pairs
/// are refused, asks for the quick refusal of every pair.
bool HasShortElement(const SegmentInTrial&, const SegmentInTrial&, double) { return false; }

/// The trial of a pair, as both the passes and the test of a path that merges nothing make it,
/// on a list's nodes or on segments in trial: true with `take` handed the merged element, false
/// where nothing merges, or the trial's failure. A refusal builds no merge result, as most
/// pairs are refused.
template <typename Element, typename Take>
inline Result<bool> TryMergePair(Element& first, Element& second, double tolerance, Take&& take) {
  const Segment& a = SegmentOf(first);
  const Segment& b = SegmentOf(second);
  // Most pairs are refused; those whose points settle it need no tangents worked out. A pair
  // with a short element mostly merges, and goes to its trial at once: the quick refusal only
  // ever answers as the trial would.
  if ((a.is_arc() || b.is_arc()) && !HasShortElement(first, second, tolerance) &&
      PairClearlyKeepsApart(TripleOf(a, first.triple), TripleOf(b, second.triple), tolerance)) {
    return false;
  }
  const MergeResult merged = MergeElementPair(
      a, b, tolerance, kAllowLine, TangentsOf(a, first.tangents), TangentsOf(b, second.tangents));
  if (!merged) return merged.code();
  if (!*merged) return false;
  take(**merged);
  return true;
}

/// TryMergeNodes, written here for the passes to have it inline.
inline Result<bool> TryMergePair(ElementNode& first, ElementNode& second, double tolerance) {
  return TryMergePair(first, second, tolerance, [&](const Segment& merged) {
    first.segment = merged;
    first.tangents.reset();
    first.triple.reset();
    first.box_stale = true;
  });
}

}  // namespace

Result<bool> TryMergeNodes(ElementNode& first, ElementNode& second, double tolerance) {
  return TryMergePair(first, second, tolerance);
}

namespace {

/// The node after `node` that is still in the path, or `end`.
ElementNode* NextInPath(ElementNode* node, const ElementNode* end) {
  do {
    ++node;
  } while (node != end && node->merged_away);
  return node;
}

}  // namespace

Result<bool> MergePass(double tolerance, ElementNodeList& list) {
  if (list.empty()) return Code::kBadArgument;
  const std::span<ElementNode> nodes = list.all_nodes();
  ElementNode* const end = nodes.data() + nodes.size();
  bool changed = false;
  // Each element is tried with the one after it, which a merge takes out of the path; the
  // merged element is tried with its new neighbour in the next pass. The walk ends at the last
  // element, or where a merge has made the element the last. The first element is never the
  // one taken out, so the walk starts on it.
  for (ElementNode *a = nodes.data(), *b = NextInPath(a, end); b != end;) {
    ElementNode* const after = NextInPath(b, end);
    bool merged = false;
    if (a->changed || b->changed) {
      // Most corners of lettering are lines at right angles, which need no trial.
      const Result<bool> trial = LinesClearlyTurn(a->segment, b->segment)
                                     ? Result<bool>(false)
                                     : TryMergePair(*a, *b, tolerance);
      if (!trial) return trial.code();
      merged = *trial;
      if (merged) {
        b->merged_away = true;
        changed = true;
      } else if (after == end) {
        // The last element is never tried with the first, so this was its only trial. A pair
        // that failed fails again in a later pass: the elements are the same, and every test
        // that depends on the tolerance rejects above it, which only shrinks.
        b->changed = false;
      }
      a->changed = merged;
    }
    if (merged) {
      a = after;
      b = a == end ? end : NextInPath(a, end);
    } else {
      a = b;
      b = after;
    }
  }
  return changed;
}

namespace {

/// Passes with a shrinking tolerance while the one before merged; true when any merged.
Result<bool> MergePasses(double tolerance, ElementNodeList& list) {
  int passes = 0;
  for (bool merged = true; merged; tolerance *= kReductionPassShrink) {
    const Result<bool> pass = MergePass(tolerance, list);
    if (!pass) return pass.code();
    merged = *pass;
    ++passes;
  }
  return passes > 1;
}

}  // namespace

Code ReduceSegments(double tolerance, PathRecord& path) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  Result<ElementNodeList> list = BuildElementNodes(path);
  if (!list) return list.code();
  const Result<bool> merged = MergePasses(tolerance, *list);
  if (!merged) return merged.code();
  if (!*merged) return Code::kDone;
  return ElementListToPath(*list, true, path);
}

namespace {

bool SameBits(Point2D a, Point2D b) {
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

/// True when every node after the first starts on the bits of the end of the one before.
/// The short form keeps only the first element's start and reads every other from the slot
/// before it; an element read from the long form is then the very segment read from the short.
bool StartsFollowEnds(const ElementNodeList& list) {
  const ElementNode* before = nullptr;
  bool follow = true;
  list.ForEach([&](const ElementNode& node) {
    if (before && !SameBits(node.start(), before->end())) follow = false;
    before = &node;
  });
  return follow;
}

/// How a long-form path read as its short form fared.
enum class LongFormReduction { kNotRead, kUnchanged, kWritten };

/// The long-form path's reduction where its elements read as in the short form: written when
/// some merged, unchanged when none did; not read, with the path untouched, where they may not
/// read the same or the path is not one to reduce (the short form's reduction then answers).
/// The trials and the writing fail as they would on the short form, whose segments they are.
Result<LongFormReduction> ReduceLongFormInPlace(double tolerance, PathRecord& path) {
  if (PathIsInvalid(path)) return LongFormReduction::kNotRead;
  Result<ElementNodeList> list = BuildElementNodes(path);
  if (!list || !StartsFollowEnds(*list)) return LongFormReduction::kNotRead;
  const Result<bool> merged = MergePasses(tolerance, *list);
  if (!merged) return merged.code();
  if (!*merged) return LongFormReduction::kUnchanged;
  // The list's writing is short form whichever form the path was read from.
  if (const Code code = ElementListToPath(*list, true, path); Failed(code)) return code;
  return LongFormReduction::kWritten;
}

}  // namespace

Code ReduceSegmentsToShortForm(double tolerance, PathRecord& path) {
  const Result<bool> long_form = PathIsLongForm(path);
  if (long_form && *long_form) {
    const Result<LongFormReduction> reduced = ReduceLongFormInPlace(tolerance, path);
    if (!reduced) {
      // Left in the short form, as a failed reduction of that form leaves it.
      if (const Code code = long2short(path); Failed(code)) return code;
      return reduced.code();
    }
    if (*reduced == LongFormReduction::kWritten) return Code::kDone;
    if (*reduced == LongFormReduction::kUnchanged) return long2short(path);
  }
  if (const Code code = long2short(path); Failed(code)) return code;
  return ReduceSegments(tolerance, path);
}

// Every pair is tried in the order MergePass walks the list, each element's triple and tangents
// worked out once for both of its trials, as the list's nodes keep them. Nothing merged in the
// first pass leaves nothing for later ones.
bool ReductionMergesNothing(double tolerance, std::span<const Segment> segments) {
  if (segments.empty() || std::any_of(segments.begin(), segments.end(),
                                      [](const Segment& segment) { return segment.is_cubic(); })) {
    return false;
  }
  // Each segment is read where it lies, and kept in trial for both of its pairs.
  std::array<SegmentInTrial, 2> trial;
  SegmentInTrial* first = &trial[0];
  SegmentInTrial* second = &trial[1];
  first->segment = &segments[0];
  for (std::size_t i = 1; i < segments.size(); ++i) {
    second->segment = &segments[i];
    second->triple.reset();
    second->tangents.reset();
    // Most corners of lettering are lines at right angles, which need no trial.
    if (!LinesClearlyTurn(*first->segment, *second->segment)) {
      const Result<bool> merged = TryMergePair(*first, *second, tolerance, [](const Segment&) {});
      if (!merged || *merged) return false;
    }
    std::swap(first, second);
  }
  return true;
}

Result<PathRecord> WriteReducedPath(double tolerance, std::span<const Segment> segments,
                                    std::vector<Box2D> boxes) {
  if (segments.empty()) return Code::kBadArgument;
  // Most paths have no pair that merges: that is told on the segments, before a list is built.
  if (ReductionMergesNothing(tolerance, segments)) {
    return WritePathWithBoxes(segments, std::move(boxes));
  }
  Result<ElementNodeList> list = BuildElementNodes(segments, boxes);
  if (!list) return list.code();
  const Result<bool> merged = MergePasses(tolerance, *list);
  if (!merged) return merged.code();
  if (!*merged) return WritePathWithBoxes(segments, std::move(boxes));
  PathRecord path;
  if (const Code code = ElementListToPath(*list, true, path); Failed(code)) return code;
  return path;
}

Code ReduceSegmentsInRegions(double tolerance, RegionList& list) {
  for (RegionRecord* region : list) {
    for (ContourRecord* contour : region->contours) {
      if (!contour->path) return Code::kBadArgument;
      if (const Code code = ReduceSegments(tolerance, *contour->path); Failed(code)) return code;
    }
  }
  return Code::kDone;
}

}  // namespace kelvra
