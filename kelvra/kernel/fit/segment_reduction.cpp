#include "kelvra/kernel/fit/segment_reduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "kelvra/kernel/fit/element_merge.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"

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
const ArcEndTangents* TangentsOf(ElementNode& node) {
  return TangentsOf(node.segment, node.tangents);
}

/// A segment's triple, worked out on first use into `kept` and kept while its segment stays.
const ElementTriple& TripleOf(const Segment& segment, std::optional<ElementTriple>& kept) {
  if (!kept) kept.emplace(segment);
  return *kept;
}
const ElementTriple& TripleOf(ElementNode& node) { return TripleOf(node.segment, node.triple); }

/// TryMergeNodes, written here for the passes to have it inline.
inline Result<bool> TryMergePair(ElementNode& first, ElementNode& second, double tolerance) {
  // Most pairs are refused; those whose points settle it need no tangents worked out.
  if ((first.segment.is_arc() || second.segment.is_arc()) &&
      PairClearlyKeepsApart(TripleOf(first), TripleOf(second), tolerance)) {
    return false;
  }
  const MergeResult merged = MergeElementPair(first.segment, second.segment, tolerance, kAllowLine,
                                              TangentsOf(first), TangentsOf(second));
  if (!merged) return merged.code();
  if (!*merged) return false;
  first.segment = **merged;
  first.tangents.reset();
  first.triple.reset();
  first.box_stale = true;
  return true;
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
      const Result<bool> trial = TryMergePair(*a, *b, tolerance);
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
  // What the trials keep of the pair in trial, as the list's nodes would keep it; the segments
  // are read where they lie. A pair that its triples keep apart merges nothing, as its trial
  // would tell.
  std::array<std::optional<ArcEndTangents>, 2> tangents;
  std::array<std::optional<ElementTriple>, 2> triples;
  for (std::size_t i = 1; i < segments.size(); ++i) {
    const Segment& first = segments[i - 1];
    const Segment& second = segments[i];
    const std::size_t was = (i - 1) % 2;
    const std::size_t is = i % 2;
    tangents[is].reset();
    triples[is].reset();
    if ((first.is_arc() || second.is_arc()) &&
        PairClearlyKeepsApart(TripleOf(first, triples[was]), TripleOf(second, triples[is]),
                              tolerance)) {
      continue;
    }
    const MergeResult merged =
        MergeElementPair(first, second, tolerance, kAllowLine, TangentsOf(first, tangents[was]),
                         TangentsOf(second, tangents[is]));
    if (!merged || *merged) return false;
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
