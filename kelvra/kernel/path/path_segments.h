#pragma once
// Reading a path record as segments and writing segments into one. This file and the record's
// own walks (element_walk.h, path_form.h) are where slots and element codes are known; every
// algorithm beyond them takes segments.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The segment an element of the record holds.
inline Segment SegmentOf(const ElementRef& element) {
  const std::span<const Point2D> p = element.points;
  switch (element.type) {
    case ElementType::kLine:
      return Line{p[0], p[1]};
    case ElementType::kCubic:
      return Cubic{p[0], p[1], p[2], p[3]};
    default:
      return Arc::Through(p[0], p[1], p[2], p[3].x, p[3].y, p[4]);
  }
}

/// The segments of a path in order, in either form. kBadElement for codes that do not form
/// elements, kBadArgument for a path with none.
Result<std::vector<Segment>> ReadSegments(const PathRecord& path);

/// True when the path's ends join: a long-form path, or one whose first and last points meet
/// (PathEndsMeet).
bool PathEndsJoin(const PathRecord& path);

/// Walks a path's segments without copying them out. The walk ends early at codes that form no
/// element; ReadSegments says why.
class SegmentRange {
 public:
  class iterator {
   public:
    using value_type = Segment;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    Segment operator*() const;
    iterator& operator++();
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    /// The index of the segment the iterator stands on.
    std::int32_t index() const { return index_; }
    friend bool operator==(const iterator& a, const iterator& b) {
      return a.slot_ == b.slot_ && a.path_ == b.path_;
    }

   private:
    friend class SegmentRange;
    iterator(const PathRecord* path, std::int32_t slot);
    const PathRecord* path_ = nullptr;
    std::int32_t slot_ = -1;  // -1 at the end
    std::int32_t index_ = 0;
  };

  explicit SegmentRange(const PathRecord& path) : path_(&path) {}
  iterator begin() const { return {path_, 0}; }
  iterator end() const { return {path_, -1}; }

 private:
  const PathRecord* path_;
};

inline SegmentRange PathRecord::segments() const { return SegmentRange(*this); }

/// The path's segment at `index`, found by walking from the start.
Result<Segment> SegmentAt(const PathRecord& path, std::int32_t index);

/// A short-form path of the segments, each starting where the one before ends (a segment's
/// start is taken as the previous end), with element boxes and the path box.
/// kBadArgument for no segments.
Result<PathRecord> WritePath(std::span<const Segment> segments);
/// The same slots with the element boxes given (the boxes known already, or none) instead of
/// measured again; the path's box is left for the caller to set.
Result<PathRecord> WritePathWithBoxes(std::span<const Segment> segments, std::vector<Box2D> boxes);

/// The slots a segment takes in the short form after its start slot.
std::size_t SlotsAfterStart(const Segment& segment);

/// Writes segments one behind the other into a new short-form path, in place: the slots are
/// counted first (one start, then SlotsAfterStart of each segment), and a segment's start is
/// taken as the end of the one before. Boxes are the caller's to set.
class ShortFormWriter {
 public:
  explicit ShortFormWriter(std::size_t slots);
  /// Writes the segment's slots; the slots appended stay within the count given.
  void Append(const Segment& segment);
  /// The path written, its element count set.
  PathRecord Finish() &&;

 private:
  void Put(Point2D point, ElementCode code);

  PathRecord path_;
  std::size_t next_slot_ = 0;
};

/// A segment's slots from its start slot on, with the short form's codes: the start (code 0),
/// then a line's end, a cubic's controls and end, or an arc's middle, centre, angles and end.
class SegmentSlots {
 public:
  std::span<const Point2D> points() const { return {points_.data(), count_}; }
  std::span<const ElementCode> codes() const { return {codes_.data(), count_}; }
  void Add(Point2D point, ElementCode code) {
    points_[count_] = point;
    codes_[count_] = code;
    ++count_;
  }

 private:
  std::array<Point2D, kArcSlots> points_{};
  std::array<ElementCode, kArcSlots> codes_{};
  std::size_t count_ = 0;
};
SegmentSlots SlotsOf(const Segment& segment);

/// Appends a segment to a short-form path, starting the path when it is empty; the start of the
/// segment is taken as the path's end. The element box follows when the path keeps them.
void AppendSegment(PathRecord& path, const Segment& segment);

/// Writes the segment over the element of its kind that starts at `slot`, slot for slot from
/// the element's start (in the short form the end of the element before it), leaving the codes
/// and boxes as they are. kBadElement where no element of that kind starts.
Code OverwriteSegment(PathRecord& path, std::int32_t slot, const Segment& segment);

/// Appends a segment to a long-form path with its own start slot (code 8, 9 or 10), so that it
/// may start apart from where the path ends, with its element box; the path box follows.
void AppendLongSegment(PathRecord& path, const Segment& segment);
/// The same with the segment's box, measured already (its Bounds()).
void AppendLongSegment(PathRecord& path, const Segment& segment, const Box2D& box);

}  // namespace kelvra
