#pragma once
// The pieces that Difference and Intersect cut and reconnect: a closed or open run of line and
// cubic segments as a Bézier point array, held in one slot of a workspace of at most 200.
//
// Point 0 is the start; every segment adds its two control points and its end, so a piece of n
// nodes holds (n - 1) * 3 + 1 points and segment k (k = 0, 3, 6 ...) is points k to k + 3. A
// straight segment is a cubic whose first control point is its start and whose second is its
// end (within 1e-8 on each axis).

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/geometry_types.h"

namespace tormid::cutting {

using host::Box2D;
using host::Cubic;
using host::Point2D;

/// A hash of points by the bits of their coordinates, for keys that are compared by their
/// bytes.
template <std::size_t N>
std::size_t HashPointBits(const std::array<Point2D, N>& points) {
  std::uint64_t hash = 0;
  for (const Point2D& p : points) {
    for (const double coordinate : {p.x, p.y}) {
      hash = (hash ^ std::bit_cast<std::uint64_t>(coordinate)) * 0x9E3779B97F4A7C15ULL;
      hash ^= hash >> 29;
    }
  }
  return static_cast<std::size_t>(hash);
}

/// Which operand a segment came from: the subject, or the cutter (Intersect: the other object).
/// Where the two run together, the subject's outline counts as lying just inside the cutter's.
enum class Origin : std::uint8_t { kSubject = 0, kCutter = 1 };

/// What a piece is to the classification.
enum class PieceTag : std::int16_t {
  kSubject = 10,  // loaded from the subject
  kCutter = 20,   // loaded from the cutter, or from Intersect's other object
  kChanged = 30,  // made or changed by the crossing step
};

/// What a piece knows of one of its segments: where it came from, and (once measured) its exact
/// box and its integral of y dx, so that a piece cut and joined again is measured anew only
/// where it changed.
struct SegmentNote {
  Origin origin = Origin::kSubject;
  bool measured = false;
  /// Once measured: both handles lie on their ends (CurveSlot::IsStraight).
  bool straight = false;
  Box2D box;
  double ydx = 0.0;

  static SegmentNote Of(Origin origin) {
    SegmentNote note;
    note.origin = origin;
    return note;
  }
};

/// Segments are also boxed in runs of at most this many, so that a long piece's far parts are
/// passed over at once.
inline constexpr std::size_t kSegmentsPerRun = 32;
/// A piece's runs are made of about as many segments as it has runs, from 4 up to
/// kSegmentsPerRun: a scan then tests about as many run boxes as segment boxes in the runs that
/// it enters, and a letter's few segments are passed over a few at a time.
inline std::size_t SegmentsPerRun(std::size_t segment_count) {
  std::size_t per_run = 4;
  while (per_run < kSegmentsPerRun && per_run * per_run < segment_count) ++per_run;
  return per_run;
}

/// A stretch of a piece's segments, `first` up to `end`, with the box of their exact boxes once
/// known. A piece cut or joined keeps the runs of its parts, so that only the runs where it
/// changed are measured again.
struct SegmentRun {
  std::size_t first = 0;
  std::size_t end = 0;
  Box2D box;
  bool known = false;
};

/// A point this near a straight segment lies on it (inches). The crossing step takes a crossing
/// of two straight segments at a vertex that lies this near the other, and the containment vote
/// takes a point this near a straight edge to lie on the outline, so that the two read an edge
/// that runs a hair off another alike.
inline constexpr double kOnStraightEdge = 1e-7;
/// The distance from p to the segment from a to b.
double DistanceToSegment(Point2D p, Point2D a, Point2D b);

/// The workspace's size: the crossing step stops with "too many curves" before it would pass it.
inline constexpr std::size_t kWorkspaceSlots = 200;
/// More pieces than this after a crossing step are too many curves.
inline constexpr std::size_t kMaxPiecesAfterCrossing = 101;

/// The bytes a piece of n nodes reserves: twice the 48 bytes that each node's three points need,
/// rounded up to a whole number of 500-byte units (a whole extra unit on an exact multiple).
std::size_t PointBlockBytes(std::size_t node_count);

/// A contiguous array that can give up its front without moving the rest, and take it back:
/// a long piece cut near its start keeps its storage, and what is joined before it may go into
/// the room it left. A copy holds only the elements in use.
///
/// An array can also be shared: its elements then stay where they are for every copy of it,
/// which reads them in place and takes a copy of its own (with room after it for as many again)
/// only when it is first changed. An operand loaded once and cut many times is copied so only
/// where a cut needs it.
template <class T>
class TrimmableArray {
 public:
  TrimmableArray() = default;
  TrimmableArray(std::vector<T> values) : values_(std::move(values)) {}  // NOLINT: a vector is one
  TrimmableArray(std::initializer_list<T> values) : values_(values) {}
  TrimmableArray(const TrimmableArray& other) : shared_(other.shared_) {
    if (!shared_) values_.assign(other.begin(), other.end());
  }
  TrimmableArray(TrimmableArray&& other) noexcept
      : values_(std::move(other.values_)),
        start_(std::exchange(other.start_, 0)),
        shared_(std::move(other.shared_)) {
    other.values_.clear();
  }
  TrimmableArray& operator=(const TrimmableArray& other) {
    if (this != &other) {
      shared_ = other.shared_;
      start_ = 0;
      if (shared_) {
        values_.clear();
      } else {
        values_.assign(other.begin(), other.end());
      }
    }
    return *this;
  }
  TrimmableArray& operator=(TrimmableArray&& other) noexcept {
    if (this != &other) {
      values_ = std::move(other.values_);
      start_ = std::exchange(other.start_, 0);
      shared_ = std::move(other.shared_);
      other.values_.clear();
    }
    return *this;
  }
  ~TrimmableArray() = default;
  operator std::vector<T>() const { return {begin(), end()}; }  // NOLINT: read as a vector

  std::size_t size() const { return shared_ ? shared_->size() : values_.size() - start_; }
  bool empty() const { return size() == 0; }
  /// A shared array counts the room that its own copy will have.
  std::size_t capacity() const { return shared_ ? 2 * size() : values_.capacity() - start_; }
  T* data() { return Own().data() + start_; }
  const T* data() const { return shared_ ? shared_->data() : values_.data() + start_; }
  T* begin() { return data(); }
  T* end() {
    std::vector<T>& values = Own();
    return values.data() + values.size();
  }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  T& operator[](std::size_t k) { return Own()[start_ + k]; }
  const T& operator[](std::size_t k) const { return data()[k]; }
  T& front() { return Own()[start_]; }
  const T& front() const { return data()[0]; }
  T& back() { return Own().back(); }
  const T& back() const { return data()[size() - 1]; }

  void clear() {
    shared_.reset();
    values_.clear();
    start_ = 0;
  }
  void reserve(std::size_t count) { Own().reserve(start_ + count); }
  void resize(std::size_t count) { Own().resize(start_ + count); }
  void assign(std::size_t count, const T& value) {
    shared_.reset();
    values_.assign(count, value);
    start_ = 0;
  }
  void push_back(const T& value) { Own().push_back(value); }
  /// Inserts at the end, the only place an array of pieces grows; any other place is a fault.
  template <class Iterator>
  void insert([[maybe_unused]] const T* position, Iterator first, Iterator last) {
    assert(position == end());
    std::vector<T>& values = Own();
    values.insert(values.end(), first, last);
  }
  void insert([[maybe_unused]] const T* position, std::initializer_list<T> values) {
    assert(position == end());
    std::vector<T>& own = Own();
    own.insert(own.end(), values);
  }

  /// A copy of the other's elements with room after them for as many again.
  void AssignWithRoom(const TrimmableArray& other) {
    if (&other == this) return;
    shared_.reset();
    values_.clear();
    start_ = 0;
    values_.reserve(2 * other.size());
    values_.insert(values_.end(), other.begin(), other.end());
  }
  /// Appends a copy of its own elements `first` up to `last`.
  void AppendOwn(std::size_t first, std::size_t last) {
    Own();
    values_.reserve(values_.size() + (last - first));
    for (std::size_t k = first; k < last; ++k) values_.push_back(values_[start_ + k]);
  }
  /// Gives up the first `count` elements; the rest stays where it is.
  void DropFront(std::size_t count) {
    Own();
    start_ += std::min(count, size());
  }
  /// The room before the first element, given up by DropFront.
  std::size_t FrontRoom() const { return shared_ ? 0 : start_; }
  /// The room after the last element, taken before the storage must move.
  std::size_t BackRoom() const { return shared_ ? size() : values_.capacity() - values_.size(); }
  /// Puts the elements before the first one; they must fit in the room before it.
  template <class Iterator>
  void Prepend(Iterator first, Iterator last) {
    const auto count = static_cast<std::size_t>(last - first);
    Own();
    start_ -= count;
    std::copy(first, last, values_.begin() + static_cast<long>(start_));
  }

  friend bool operator==(const TrimmableArray& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

  /// Makes the elements shared by this array and every copy of it from now on.
  void Share() {
    if (shared_) return;
    if (start_ > 0) values_.erase(values_.begin(), values_.begin() + static_cast<long>(start_));
    shared_ = std::make_shared<const std::vector<T>>(std::move(values_));
    values_ = {};
    start_ = 0;
  }
  bool Shared() const { return shared_ != nullptr; }
  /// Its elements become the parts one after the other, with room for `front` elements before
  /// them and `back` after them.
  void AssignParts(std::initializer_list<std::span<const T>> parts, std::size_t front,
                   std::size_t back) {
    std::size_t count = 0;
    for (std::span<const T> part : parts) count += part.size();
    std::vector<T> values;
    values.reserve(front + count + back);
    values.resize(front);
    for (std::span<const T> part : parts) values.insert(values.end(), part.begin(), part.end());
    values_ = std::move(values);
    start_ = front;
    shared_.reset();
  }

 private:
  /// The array's own storage, copied from the shared elements (with room after them for as many
  /// again) where it had none.
  std::vector<T>& Own() {
    if (shared_) [[unlikely]]
      Unshare();
    return values_;
  }
  [[gnu::noinline]] void Unshare() {
    const std::shared_ptr<const std::vector<T>> shared = std::move(shared_);
    values_.clear();
    values_.reserve(2 * shared->size());
    values_.insert(values_.end(), shared->begin(), shared->end());
    start_ = 0;
  }

  std::vector<T> values_;
  std::size_t start_ = 0;                         // the elements before it were given up
  std::shared_ptr<const std::vector<T>> shared_;  // the elements, while they are shared
};

/// The segments of a piece's points, which run a start, then each segment's two controls and
/// end: how many there are, and the one at an index.
inline std::size_t SegmentCountOf(std::span<const Point2D> points) {
  return points.size() < 4 ? 0 : (points.size() - 1) / 3;
}
inline Cubic SegmentOf(std::span<const Point2D> points, std::size_t index) {
  const std::size_t k = index * 3;
  return {points[k], points[k + 1], points[k + 2], points[k + 3]};
}

struct CurveSlot {
  TrimmableArray<Point2D> points;
  TrimmableArray<SegmentNote> notes;  // one for each segment
  std::vector<SegmentRun> runs;       // the segments in order, in runs; boxed once refreshed
  bool dirty = true;                  // the points changed since the box was taken
  int direction = 0;             // 1 counter-clockwise (an outline), -1 clockwise (a hole), 0 none
  bool direction_known = false;  // `direction` was taken from the points as they are
  PieceTag tag = PieceTag::kChanged;
  bool passive = false;  // a subject piece whose box misses the cutter's: not cut, not classified
  /// A loop: its last point leads back to its first. A piece cut open at a crossing stays open,
  /// even when its ends meet there, until the join that closes it.
  bool closed = false;
  /// The ends of an open piece: a cut numbers the two ends that must meet again, so that where
  /// several ends lie at one point the right two are joined.
  std::uint32_t start_link = 0;
  std::uint32_t end_link = 0;
  /// Given anew by the crossing step whenever it changes the piece, so that it knows a pair of
  /// pieces that it found apart before.
  std::uint64_t stamp = 0;
  Box2D box;

  std::size_t NodeCount() const { return points.empty() ? 0 : (points.size() - 1) / 3 + 1; }
  std::size_t SegmentCount() const { return SegmentCountOf({points.data(), points.size()}); }
  bool Empty() const { return points.empty(); }
  bool IsClosed() const { return closed; }
  /// Whether `next` continues this piece: it begins at the end that a cut left for it.
  bool ContinuedBy(const CurveSlot& next) const {
    return !closed && !next.closed && end_link != 0 && end_link == next.start_link;
  }
  /// Appends the piece that continues this one; closes this one when it then ends where it began.
  void Join(const CurveSlot& next);
  Cubic Segment(std::size_t index) const {
    return SegmentOf({points.data(), points.size()}, index);
  }
  bool IsStraight(std::size_t index) const;
  void Clear();
  /// A copy with room after its points and notes for as many again: a loop turned to begin
  /// elsewhere then copies only what it brings round.
  static CurveSlot CopyWithRoom(CurveSlot& from);
};

/// Appends segments `first` up to `end` of a piece, their notes and their runs, to those of a
/// piece being built; `remeasure_first` and `remeasure_last` mark the first and the last of them
/// to be measured anew (where a cut or a join moved their ends).
void AppendSegments(const CurveSlot& from, std::size_t first, std::size_t end, bool remeasure_first,
                    bool remeasure_last, TrimmableArray<SegmentNote>& notes,
                    std::vector<SegmentRun>& runs);
/// The runs alone of those segments, numbered from `offset` on.
void AppendRuns(const CurveSlot& from, std::size_t first, std::size_t end, bool remeasure_first,
                bool remeasure_last, std::size_t offset, std::vector<SegmentRun>& runs);

/// The exact box of a piece's segments.
Box2D CurveSlotBox(std::span<const Point2D> points);
/// The integral of y dx along the piece, cubics included (negative counter-clockwise).
double SignedYdx(std::span<const Point2D> points);
/// 1 for a counter-clockwise closed piece, -1 for a clockwise one, 0 when its area is within
/// 1e-8 of none.
int CurveSlotDirection(std::span<const Point2D> points);
/// The piece run backwards, with its segments' notes.
void ReverseSlot(CurveSlot& slot);
/// Box and run boxes brought up to date from the points, measuring the segments not yet
/// measured; the direction is left to be taken when it is asked for.
void RefreshBox(CurveSlot& slot);
/// Direction and box brought up to date from the points, measuring the segments not yet
/// measured.
void RefreshSlot(CurveSlot& slot);

class FlatteningCache;

/// What the grouping of a compound's contours into islands found of one contour inside another,
/// with the boxes that it went by, where the vote was answered before the last point: orienting
/// the same contours with the same boxes would find the same.
struct NestingAnswer {
  Box2D container_box;
  Box2D candidate_box;
  bool inside = false;
};

/// The key of a nesting answer: the container's path and the candidate's.
inline std::uint64_t NestingKey(std::uint32_t container, std::uint32_t candidate) {
  return (std::uint64_t{container} << 32) | candidate;
}

/// The slots of one command; `last` is the index of the last used one (-1 when empty).
struct CurveWorkspace {
  std::vector<CurveSlot> slots;
  /// Operands loaded once and cut many times (a cutter against each island of a subject), by
  /// the numbers of their paths.
  std::map<std::vector<std::uint32_t>, std::vector<CurveSlot>> loaded_operands;
  /// The curved segments that containment questions flattened, shared by the steps.
  std::shared_ptr<FlatteningCache> flattenings;
  /// What the island grouping found of the subject's contours, by NestingKey.
  std::unordered_map<std::uint64_t, NestingAnswer> nesting;
  /// The points of the subject's contours as the island grouping read them, by their paths:
  /// each is taken by the first loading of its path.
  std::unordered_map<std::uint32_t, std::vector<Point2D>> read_contours;
  /// Whether the last crossing step met a place where one operand's own contours meet: only
  /// then can pieces that it cut against each other still cross.
  bool own_contours_meet = false;
  /// The trace channel for the developer's lines; may be empty.
  void (*trace)(const char* text) = nullptr;

  long last() const { return static_cast<long>(slots.size()) - 1; }
  bool Full() const { return slots.size() >= kWorkspaceSlots; }
  void Trace(const char* text) const {
    if (trace) trace(text);
  }
  void RemoveCurveSlot(std::size_t k) { slots.erase(slots.begin() + static_cast<long>(k)); }
  void InsertCurveSlot(CurveSlot slot, std::size_t k) {
    slots.insert(slots.begin() + static_cast<long>(k) + 1, std::move(slot));
  }
  void FreeCurveSlots() { slots.clear(); }
};

}  // namespace tormid::cutting
