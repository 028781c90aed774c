#include "kelvra/kernel/path/sub_path.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

/// A point this near an element's end point lies on it.
constexpr double kOnSlotDistance = 5e-9;
/// A long-form path whose next start is farther than this from the end does not close there.
constexpr double kLongFormGap = 1e-8;
/// The slots of the split elements of a few pieces, beyond the source's own.
constexpr std::size_t kChainSlack = 24;

bool NearStart(double t) { return t < kPositionTolerance; }
bool NearEnd(double t) { return t > 1.0 - kPositionTolerance; }

/// The short or long form of the source, which every piece keeps.
bool IsLongForm(const PathRecord& path) { return path.code(0) != ElementCode::kStart; }

/// Builds a sub-path piece by piece: in the short form a piece behind slots already present
/// leaves out its first slot, which repeats the last point present.
/// The path written and its box, which starts as the first element's, stay with the owner, so
/// that one path may take several pieces in turn.
class PieceWriter {
 public:
  /// `before_last`, when given, follows the box before the element written last.
  PieceWriter(bool long_form, PathRecord& path, bool& boxed,
              SubPathChain::BoxBeforeLast* before_last = nullptr)
      : boxed_(boxed), long_form_(long_form), path_(path), before_last_(before_last) {}

  /// Makes room for about `slots` more slots, so that the path is not moved as it grows; its
  /// elements, lines and arcs mostly, take two slots or more each.
  void Reserve(std::size_t slots) {
    path_.points.reserve(path_.points.size() + slots);
    path_.codes.reserve(path_.codes.size() + slots);
    path_.element_boxes.reserve(path_.element_boxes.size() + slots / 2 + 1);
  }

  void Append(std::span<const Point2D> points, std::span<const ElementCode> codes, Box2D box) {
    if (!first_) {
      // The second code names the element's type; a written element always has one.
      Keep(ElementTypeOf(codes[1]).value_or(ElementType::kLine), points);
    }
    const std::size_t skip = !long_form_ && !path_.points.empty() ? 1 : 0;
    path_.points.insert(path_.points.end(), points.begin() + static_cast<std::ptrdiff_t>(skip),
                        points.end());
    path_.codes.insert(path_.codes.end(), codes.begin() + static_cast<std::ptrdiff_t>(skip),
                       codes.end());
    path_.element_boxes.push_back(box);
    ExtendBox(box);
    ++path_.element_count;
  }
  void Append(const ElementPiece& piece) { Append(piece.points, piece.codes, piece.box); }
  void Append(const SplitPieceSegment& piece) {
    const SegmentSlots slots = SlotsOf(piece.segment);
    Append(slots.points(), piece.codes, piece.segment.Bounds());
  }

  /// Appends the source's whole elements `first` to `last` (not included), as appending each
  /// in turn would: where their slots follow on from each other they are copied at once.
  void AppendWhole(const PathRecord& source, std::span<const ElementRef> elements,
                   std::size_t first, std::size_t last) {
    // In the short form an element behind others leaves out its start, which is the last end.
    const std::size_t own_start = long_form_ ? 0 : 1;
    if (first < last && !first_) Keep(elements[first].type, elements[first].points);
    for (std::size_t k = first; k < last;) {
      const std::size_t skip = path_.points.empty() ? 0 : own_start;
      const auto begin = static_cast<std::size_t>(elements[k].slot) + skip;
      std::size_t end = static_cast<std::size_t>(elements[k].slot) + elements[k].points.size();
      std::size_t next = k + 1;
      for (; next < last && static_cast<std::size_t>(elements[next].slot) + own_start == end;
           ++next) {
        end = static_cast<std::size_t>(elements[next].slot) + elements[next].points.size();
      }
      const auto from = static_cast<std::ptrdiff_t>(begin);
      const auto to = static_cast<std::ptrdiff_t>(end);
      path_.points.insert(path_.points.end(), source.points.begin() + from,
                          source.points.begin() + to);
      path_.codes.insert(path_.codes.end(), source.codes.begin() + from, source.codes.begin() + to);
      if (source.has_element_boxes()) {
        path_.element_boxes.insert(
            path_.element_boxes.end(),
            source.element_boxes.begin() + static_cast<std::ptrdiff_t>(k),
            source.element_boxes.begin() + static_cast<std::ptrdiff_t>(next));
        for (std::size_t m = k; m < next; ++m) ExtendBox(source.element_boxes[m]);
      } else {
        for (std::size_t m = k; m < next; ++m) {
          path_.element_boxes.push_back(ElementBox(elements[m]));
          ExtendBox(path_.element_boxes.back());
        }
      }
      path_.element_count += static_cast<std::int32_t>(next - k);
      k = next;
    }
  }

  /// The first element that this writer wrote, as a piece of its own holds it, even where the
  /// short form left its start out behind the slots already present.
  const std::optional<SubPathChain::FirstElement>& first() const { return first_; }

  void Keep(ElementType type, std::span<const Point2D> points) {
    SubPathChain::FirstElement& kept = first_.emplace();
    kept.type = type;
    kept.count = std::min(points.size(), kept.points.size());
    std::copy_n(points.begin(), kept.count, kept.points.begin());
  }

  /// A piece's first code names the path's form: `first` is the slot where the piece starts.
  void NameForm(std::size_t first) {
    path_.codes[first] = long_form_
                             ? LongStartCodeTable[static_cast<std::size_t>(path_.codes[first + 1])]
                             : ElementCode::kStart;
  }

 private:
  /// Grows the path's box by an element's box as the element is appended, as measuring all the
  /// boxes at the end would, in the same order: the box starts as the first element's.
  void ExtendBox(const Box2D& box) {
    if (before_last_) *before_last_ = {path_.box, boxed_};
    if (!boxed_) path_.box = box;
    boxed_ = true;
    ExtendBBox(box, path_.box);
  }

  bool& boxed_;
  std::optional<SubPathChain::FirstElement> first_;
  bool long_form_;
  PathRecord& path_;
  SubPathChain::BoxBeforeLast* before_last_;
};

/// Appends the whole elements whose first slots lie in from ... to; the elements stand in
/// slot order. `near`, when given, is the number of an element that may start at `from`, or
/// just before the one that does: the first element at or after `from` is then read there
/// rather than searched for, being the one that starts there.
void AppendRun(PieceWriter& writer, const PathRecord& path, std::span<const ElementRef> elements,
               std::int32_t from, std::int32_t to, std::int32_t near = -1) {
  auto first = elements.end();
  for (const std::int32_t number : {near, near + 1}) {
    if (number >= 0 && static_cast<std::size_t>(number) < elements.size() &&
        elements[static_cast<std::size_t>(number)].slot == from) {
      first = elements.begin() + number;
      break;
    }
  }
  if (first == elements.end()) {
    auto by_slot = [](const ElementRef& element, std::int32_t slot) { return element.slot < slot; };
    first = std::lower_bound(elements.begin(), elements.end(), from, by_slot);
  }
  auto last = first;
  while (last != elements.end() && last->slot <= to) ++last;
  writer.AppendWhole(path, elements, static_cast<std::size_t>(first - elements.begin()),
                     static_cast<std::size_t>(last - elements.begin()));
}

}  // namespace

bool PositionAfter(PathPosition a, PathPosition b) {
  return a.slot > b.slot || (a.slot == b.slot && a.t > b.t);
}

namespace {

/// Writes the piece of the element between start_t < end_t, as an element of its own that
/// starts in the short form.
Code WriteElementPiece(PieceWriter& writer, const ElementRef& element, double start_t,
                       Point2D start_point, double end_t, Point2D end_point) {
  switch (element.type) {
    case ElementType::kLine: {
      const std::array<Point2D, 2> points{start_point, end_point};
      constexpr std::array<ElementCode, 2> kCodes{ElementCode::kStart, ElementCode::kLineEnd};
      writer.Append(points, kCodes, MinMaxOfPoints(start_point, end_point));
      break;
    }
    case ElementType::kCubic: {
      std::array<double, 2> parameters{start_t, end_t};
      const Result<std::vector<Point2D>> split = SplitCubicAt(element.cubic(), parameters);
      if (!split) return split.code();
      const std::vector<Point2D>& s = *split;
      const std::array<Point2D, 4> points{start_point, s[3], s[4], end_point};
      constexpr std::array<ElementCode, 4> kCodes{ElementCode::kStart, ElementCode::kControl,
                                                  ElementCode::kControl, ElementCode::kCubicEnd};
      writer.Append(points, kCodes, host::GetCurveBox({s[2], s[3], s[4], s[5]}));
      break;
    }
    case ElementType::kArc: {
      const Segment segment = SegmentOf(element);
      // Only the kept half of each split is made.
      const Arc from = segment.arc()->TailAt(std::clamp(start_t, 0.0, 1.0), start_point);
      // The rest of the arc after the start is a point when the start is its end.
      const double rest = 1.0 - start_t;
      const double u = rest > 0.0 ? std::clamp((end_t - start_t) / rest, 0.0, 1.0) : 0.0;
      const Arc to = from.HeadAt(u, end_point);
      const SegmentSlots slots = SlotsOf(to);
      writer.Append(slots.points(), slots.codes(), to.Bounds());
      break;
    }
  }
  return Code::kDone;
}

/// ExtractElementPiece for the path's element, found by the caller.
Result<PathRecord> ElementPieceOf(const ElementRef& element, double start_t, Point2D start_point,
                                  double end_t, Point2D end_point) {
  PathRecord piece;
  bool boxed = false;
  PieceWriter writer(false, piece, boxed);
  if (const Code code = WriteElementPiece(writer, element, start_t, start_point, end_t, end_point);
      Failed(code)) {
    return code;
  }
  return piece;
}

}  // namespace

Result<PathRecord> ExtractElementPiece(const PathRecord& path, std::int32_t slot, double start_t,
                                       Point2D start_point, double end_t, Point2D end_point) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  return ElementPieceOf(*element, start_t, start_point, end_t, end_point);
}

namespace {

/// The source's elements as the caller listed them, if it did, and the numbers in that listing
/// of the elements that a piece's given ends lie on, where the caller knows them. A number is
/// used only while the listed element it names starts at the end's slot; anything else is
/// looked up in the path, so a wrong or missing number changes nothing but the cost.
struct Listing {
  std::optional<std::span<const ElementRef>> elements;
  SubPathChain::EndElements numbers;

  /// The listed element with this number, when it starts at `slot`.
  const ElementRef* Numbered(std::int32_t number, std::int32_t slot) const {
    if (!elements || number < 0 || static_cast<std::size_t>(number) >= elements->size()) {
      return nullptr;
    }
    const ElementRef& element = (*elements)[static_cast<std::size_t>(number)];
    return element.slot == slot ? &element : nullptr;
  }
  /// ElementAt, read from the listing where the number names the element.
  Result<ElementRef> At(const PathRecord& path, std::int32_t number, std::int32_t slot) const {
    if (const ElementRef* element = Numbered(number, slot)) return *element;
    return ElementAt(path, slot);
  }
  /// NextElementStart, read from the listing where the element after the numbered one is
  /// listed: the element after one that is not the last starts where the listed next one does.
  Result<std::int32_t> Next(const PathRecord& path, std::int32_t number, std::int32_t slot) const {
    if (Numbered(number, slot) && static_cast<std::size_t>(number) + 1 < elements->size()) {
      return (*elements)[static_cast<std::size_t>(number) + 1].slot;
    }
    return NextElementStart(path, slot);
  }
  /// PreviousElementStart, read from the listing where the numbered element is not the first.
  Result<std::int32_t> Previous(const PathRecord& path, std::int32_t number,
                                std::int32_t slot) const {
    if (Numbered(number, slot) && number > 0) {
      return (*elements)[static_cast<std::size_t>(number) - 1].slot;
    }
    return PreviousElementStart(path, slot);
  }
  /// LastElementStart: the last listed element's slot, where the path is listed.
  Result<std::int32_t> Last(const PathRecord& path) const {
    if (elements && !elements->empty()) return elements->back().slot;
    return LastElementStart(path);
  }
};

/// An end of the sub-path: its position, its point, the element it lies on and that element's
/// number in the listing, where it is known.
struct SpanEnd {
  PathPosition at;
  Point2D point;
  const ElementRef& element;
  std::int32_t number = -1;
};

/// True when the span holds nothing: its ends coincide (unless it is the whole path), or a
/// reversed span runs from the path's very end back to its very start.
bool SpanIsEmpty(const PathRecord& path, bool reversed, const SpanEnd& start, const SpanEnd& end,
                 std::int32_t last) {
  const bool points_meet = DistSquared(start.point, end.point) < kPointsMeetSq;
  if (!reversed) {
    const bool whole_path =
        start.at.slot == 0 && NearStart(start.at.t) && end.at.slot == last && NearEnd(end.at.t);
    return PositionsCoincide(path, start.at, end.at, kPositionTolerance) && points_meet &&
           !whole_path;
  }
  return start.at.slot == last && NearEnd(start.at.t) && end.at.slot == 0 && NearStart(end.at.t) &&
         points_meet;
}

/// A start on its element's start point stays; one on its end point moves to the next element
/// (the first after the last). Gives the slot that a long-form path wraps to when the start
/// lies apart from it.
Result<std::optional<std::int32_t>> SnapStart(const PathRecord& path, const Listing& listing,
                                              const SpanEnd& start, SubPathEnds& ends) {
  if (NearStart(start.at.t) && BZ_Distptpt(start.point, start.element.start()) < kOnSlotDistance) {
    ends.start_interior = false;
    return std::optional<std::int32_t>();
  }
  if (!NearEnd(start.at.t) || BZ_Distptpt(start.point, start.element.end()) >= kOnSlotDistance) {
    return std::optional<std::int32_t>();
  }
  ends.start_interior = false;
  const Result<std::int32_t> next = listing.Next(path, start.number, start.at.slot);
  if (!next) return next.code();
  ends.start_slot = *next >= path.slot_count() - 1 ? 0 : *next;
  if (IsLongForm(path) && BZ_Distptpt(start.point, path.point(ends.start_slot)) > kLongFormGap) {
    return std::optional<std::int32_t>(ends.start_slot);
  }
  return std::optional<std::int32_t>();
}

/// An end on its element's end point stays; one on its start point moves to the previous
/// element (the last before the first). An end that would land on the slot the start wraps
/// to leaves no sub-path: the status becomes kDistortion.
Code SnapEnd(const PathRecord& path, const Listing& listing, const SpanEnd& end, std::int32_t last,
             std::optional<std::int32_t> wrap_slot, SubPathEnds& ends) {
  if (NearStart(end.at.t) && BZ_Distptpt(end.point, end.element.start()) < kOnSlotDistance) {
    ends.end_interior = false;
    if (IsLongForm(path) && wrap_slot == ends.end_slot) {
      ends.status = Code::kDistortion;
      return Code::kDone;
    }
    if (end.at.slot == 0) {
      ends.end_slot = last;
      return Code::kDone;
    }
    const Result<std::int32_t> previous = listing.Previous(path, end.number, end.at.slot);
    if (!previous) return previous.code();
    ends.end_slot = *previous;
  } else if (NearEnd(end.at.t) && BZ_Distptpt(end.point, end.element.end()) < kOnSlotDistance) {
    ends.end_interior = false;
  }
  return Code::kDone;
}

/// The normalised ends, with the elements that the given ends lie on.
struct NormalEnds {
  SubPathEnds ends;
  ElementRef start_element;
  ElementRef end_element;
};

Result<NormalEnds> NormalizeEnds(const PathRecord& path, const Listing& listing, bool ordered,
                                 PathPosition start, Point2D start_point, PathPosition end,
                                 Point2D end_point) {
  NormalEnds normal;
  SubPathEnds& ends = normal.ends;
  ends.start_slot = start.slot;
  ends.end_slot = end.slot;
  ends.reversed = PositionAfter(start, end);
  if (ends.reversed && ordered) return Code::kBadArgument;
  const Result<std::int32_t> last = listing.Last(path);
  if (!last) return last.code();
  const Result<ElementRef> start_element = listing.At(path, listing.numbers.start, start.slot);
  if (!start_element) return start_element.code();
  const Result<ElementRef> end_element = listing.At(path, listing.numbers.end, end.slot);
  if (!end_element) return end_element.code();
  const SpanEnd from{start, start_point, *start_element, listing.numbers.start};
  const SpanEnd to{end, end_point, *end_element, listing.numbers.end};

  if (SpanIsEmpty(path, ends.reversed, from, to, *last)) ends.status = Code::kDegenerate;
  const Result<std::optional<std::int32_t>> wrap_slot = SnapStart(path, listing, from, ends);
  if (!wrap_slot) return wrap_slot.code();
  if (const Code code = SnapEnd(path, listing, to, *last, *wrap_slot, ends); Failed(code)) {
    return code;
  }
  normal.start_element = *start_element;
  normal.end_element = *end_element;
  if (ends.status == Code::kDistortion) return normal;

  if (!ends.start_interior || !ends.end_interior) {
    const PathPosition snapped_start{ends.start_slot, ends.start_interior ? start.t : 0.0};
    const PathPosition snapped_end{ends.end_slot, ends.end_interior ? end.t : 1.0};
    ends.reversed = PositionAfter(snapped_start, snapped_end);
    if (ends.reversed && ordered) return Code::kBadArgument;
  }
  return normal;
}

}  // namespace

Result<SubPathEnds> NormalizeSubPathEnds(const PathRecord& path, bool ordered, PathPosition start,
                                         Point2D start_point, PathPosition end, Point2D end_point) {
  const Result<NormalEnds> normal =
      NormalizeEnds(path, Listing{}, ordered, start, start_point, end, end_point);
  if (!normal) return normal.code();
  return normal->ends;
}

namespace {

/// The slots from the start's element to the end's, through the path's end when reversed, and
/// the split elements' own: the room a piece between the ends takes.
std::size_t SpannedSlots(const PathRecord& path, const SubPathEnds& ends) {
  constexpr std::int32_t kSplitSlots = 12;
  const std::int32_t spanned = ends.reversed ? path.slot_count() - ends.start_slot + ends.end_slot
                                             : ends.end_slot - ends.start_slot;
  return static_cast<std::size_t>(std::max(spanned, 0) + kSplitSlots);
}

/// A piece that is a path of its own: the degenerate one, or one within one element.
bool IsLoosePiece(const SubPathEnds& ends) {
  return ends.status == Code::kDegenerate || (!ends.reversed && ends.start_slot == ends.end_slot &&
                                              ends.start_interior && ends.end_interior);
}

/// The piece between two normalised ends that give a loose piece.
Result<PathRecord> LoosePiece(const PathRecord& path, const NormalEnds& normal, PathPosition start,
                              Point2D start_point, PathPosition end, Point2D end_point) {
  const bool long_form = IsLongForm(path);
  if (normal.ends.status == Code::kDegenerate) {
    return MakeElementPath(start_point, path.code(start.slot + 1), long_form);
  }
  Result<PathRecord> piece =
      ElementPieceOf(normal.start_element, start.t, start_point, end.t, end_point);
  if (piece && long_form) {
    piece->codes.front() = LongStartCodeTable[static_cast<std::size_t>(piece->codes[1])];
  }
  return piece;
}

/// Writes the piece between two normalised ends that give no loose piece: the split ends and
/// the whole elements between them.
/// The elements are the path's, listed by the caller, or none to list them here when needed.
/// An end inside its element is split on the element that the given end lies on: normalising
/// moves only an end on a node.
Code WriteSpan(PieceWriter& writer, const PathRecord& path, const Listing& listing,
               const NormalEnds& normal, PathPosition start, Point2D start_point, PathPosition end,
               Point2D end_point) {
  const SubPathEnds& ends = normal.ends;
  std::optional<std::span<const ElementRef>> listed = listing.elements;
  Result<std::vector<ElementRef>> own = std::vector<ElementRef>();
  if (!listed) {
    own = ListElements(path);
    if (!own) return own.code();
    listed = *own;
  }
  const std::span<const ElementRef> elements = *listed;
  std::int32_t from = ends.start_slot;
  if (ends.start_interior) {
    writer.Append(
        SplitElementSegment(path, normal.start_element, start.t, start_point, SplitHalf::kTail));
    // An end inside its element keeps the given end's slot, which its number names.
    const Result<std::int32_t> next = listing.Next(path, listing.numbers.start, from);
    if (!next) return next.code();
    from = *next;
  }

  // The last whole element: the end's own when it lies on a boundary, else the one before.
  std::optional<std::int32_t> last_whole;
  if (!ends.end_interior) {
    last_whole = ends.end_slot;
  } else if (ends.end_slot > 0) {
    const Result<std::int32_t> previous =
        listing.Previous(path, listing.numbers.end, ends.end_slot);
    if (!previous) return previous.code();
    last_whole = *previous;
  }
  const std::int32_t last_slot = path.slot_count() - 1;
  if (!ends.reversed) {
    if (last_whole && from < last_slot) {
      AppendRun(writer, path, elements, from, *last_whole, listing.numbers.start);
    }
  } else {
    if (from < last_slot) AppendRun(writer, path, elements, from, last_slot, listing.numbers.start);
    if (last_whole) AppendRun(writer, path, elements, 0, *last_whole, 0);
  }

  if (ends.end_interior) {
    writer.Append(
        SplitElementSegment(path, normal.end_element, end.t, end_point, SplitHalf::kHead));
  }
  return Code::kDone;
}

/// The piece between two normalised ends that do give one.
Result<PathRecord> PieceBetween(const PathRecord& path, const Listing& listing,
                                const NormalEnds& normal, PathPosition start, Point2D start_point,
                                PathPosition end, Point2D end_point) {
  if (IsLoosePiece(normal.ends)) {
    return LoosePiece(path, normal, start, start_point, end, end_point);
  }
  PathRecord piece;
  bool boxed = false;
  PieceWriter writer(IsLongForm(path), piece, boxed);
  writer.Reserve(SpannedSlots(path, normal.ends));
  if (const Code code =
          WriteSpan(writer, path, listing, normal, start, start_point, end, end_point);
      Failed(code)) {
    return code;
  }
  if (piece.points.size() < 2) return Code::kDegenerate;
  writer.NameForm(0);
  return piece;
}

/// A sub-path over the listed elements, or over elements listed here when there are none.
Result<std::optional<PathRecord>> SubPathOver(const PathRecord& path, const Listing& listing,
                                              bool ordered, PathPosition start, Point2D start_point,
                                              PathPosition end, Point2D end_point) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  const Result<NormalEnds> normal =
      NormalizeEnds(path, listing, ordered, start, start_point, end, end_point);
  if (!normal) return normal.code();
  if (normal->ends.status == Code::kDistortion) return std::optional<PathRecord>();
  Result<PathRecord> piece =
      PieceBetween(path, listing, *normal, start, start_point, end, end_point);
  if (!piece) return piece.code();
  return std::optional<PathRecord>(std::move(*piece));
}

}  // namespace

Result<std::optional<PathRecord>> ExtractSubPath(const PathRecord& path, bool ordered,
                                                 PathPosition start, Point2D start_point,
                                                 PathPosition end, Point2D end_point) {
  return SubPathOver(path, Listing{}, ordered, start, start_point, end, end_point);
}

Result<std::optional<PathRecord>> ExtractSubPath(const PathRecord& path,
                                                 std::span<const ElementRef> elements, bool ordered,
                                                 PathPosition start, Point2D start_point,
                                                 PathPosition end, Point2D end_point,
                                                 PieceEndElements numbers) {
  return SubPathOver(path, Listing{elements, numbers}, ordered, start, start_point, end, end_point);
}

SubPathChain::SubPathChain(const PathRecord& source,
                           std::optional<std::span<const ElementRef>> elements)
    : source_(source), elements_(elements) {
  // Pieces between passages mostly make one round of the path, with a split element at each
  // end: room for that at once spares copying the path as it grows.
  PieceWriter(IsLongForm(source), path_, boxed_).Reserve(source.points.size() + kChainSlack);
}

Result<bool> SubPathChain::Append(bool ordered, PathPosition start, Point2D start_point,
                                  PathPosition end, Point2D end_point, EndElements numbers) {
  if (PathIsInvalid(source_)) return Code::kBadArgument;
  const Listing listing{elements_, numbers};
  const Result<NormalEnds> normal =
      NormalizeEnds(source_, listing, ordered, start, start_point, end, end_point);
  if (!normal) return normal.code();
  if (normal->ends.status == Code::kDistortion) return false;

  const bool long_form = IsLongForm(source_);
  const PieceStart before{path_.points.size(),
                          path_.element_boxes.size(),
                          path_.element_count,
                          path_.box,
                          boxed_,
                          before_last_,
                          {}};
  PieceWriter writer(long_form, path_, boxed_, &before_last_);
  if (normal->ends.status == Code::kDegenerate) {
    const Result<PathRecord> piece =
        LoosePiece(source_, *normal, start, start_point, end, end_point);
    if (!piece) return piece.code();
    writer.Append(piece->points, piece->codes, piece->element_boxes.front());
  } else if (IsLoosePiece(normal->ends)) {
    // Within one element: written as the element's own piece, whose first code the form names.
    if (const Code code = WriteElementPiece(writer, normal->start_element, start.t, start_point,
                                            end.t, end_point);
        Failed(code)) {
      RestoreTo(before);
      return code;
    }
    if (long_form || before.slots == 0) writer.NameForm(before.slots);
  } else {
    if (const Code code =
            WriteSpan(writer, source_, listing, *normal, start, start_point, end, end_point);
        Failed(code)) {
      RestoreTo(before);
      return code;
    }
    // The piece on its own holds the first slot that the short form leaves out behind others.
    const std::size_t written = path_.points.size() - before.slots;
    const std::size_t left_out = written > 0 && !long_form && before.slots > 0 ? 1 : 0;
    if (written + left_out < 2) {
      RestoreTo(before);
      return Code::kDegenerate;
    }
    if (long_form || before.slots == 0) writer.NameForm(before.slots);
  }
  previous_ = last_;
  last_ = before;
  last_.first = *writer.first();
  may_drop_ = true;
  ++pieces_;
  return true;
}

namespace {

/// The slot where the piece written last starts in the chain's path: the short form leaves its
/// first slot out behind the pieces before, and the slot before holds their end.
std::size_t PieceStartSlot(std::size_t slots_before, bool long_form) {
  return !long_form && slots_before > 0 ? slots_before - 1 : slots_before;
}

}  // namespace

Result<Segment> SubPathChain::LastPieceFirstSegment() const {
  if (pieces_ == 0) return Code::kBadArgument;
  const FirstElement& first = last_.first;
  return SegmentOf(
      ElementRef{0, first.type, std::span<const Point2D>(first.points.data(), first.count)});
}

Result<std::vector<Segment>> SubPathChain::LastPieceSegments() const {
  const Result<Segment> first = LastPieceFirstSegment();
  if (!first) return first.code();
  const PieceStart& last = last_;
  const std::int32_t count = path_.element_count - last.elements;
  std::vector<Segment> segments;
  segments.reserve(static_cast<std::size_t>(count));
  segments.push_back(*first);
  auto slot = static_cast<std::int32_t>(PieceStartSlot(last.slots, IsLongForm(source_)));
  for (std::int32_t k = 1; k < count; ++k) {
    const Result<std::int32_t> next = NextElementStart(path_, slot);
    if (!next) return next.code();
    slot = *next;
    const Result<ElementRef> element = ElementAt(path_, slot);
    if (!element) return element.code();
    segments.push_back(SegmentOf(*element));
  }
  return segments;
}

Code SubPathChain::MoveEnd(Point2D end) {
  Code code = Code::kDone;
  const std::size_t start = PieceStartSlot(last_.slots, IsLongForm(source_));
  if (pieces_ == 0 || start == last_.slots) {
    code = MoveLastElementEnd(path_, end);
  } else {
    // The slot shared with the piece before holds the piece's own start while its end moves,
    // and then the end before again: the join keeps that one.
    const Point2D shared = path_.points[start];
    path_.points[start] = last_.first.points.front();
    code = MoveLastElementEnd(path_, end);
    path_.points[start] = shared;
  }
  if (Failed(code) || path_.points.size() < 2 || !path_.has_element_boxes()) return code;
  // The box before the last element grown by the last one's new box, as growing it element by
  // element from the first gives it.
  path_.box = before_last_.boxed ? before_last_.box : path_.element_boxes.back();
  ExtendBBox(path_.element_boxes.back(), path_.box);
  return Code::kDone;
}

void SubPathChain::RestoreTo(const PieceStart& start) {
  path_.points.resize(start.slots);
  path_.codes.resize(start.slots);
  path_.element_boxes.resize(start.boxes);
  path_.element_count = start.elements;
  path_.box = start.box;
  boxed_ = start.boxed;
  before_last_ = start.before_last;
}

void SubPathChain::DropLastPiece() {
  if (!may_drop_) return;
  RestoreTo(last_);
  last_ = previous_;
  may_drop_ = false;
  --pieces_;
}

}  // namespace kelvra
