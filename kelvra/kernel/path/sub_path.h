#pragma once
// The piece of a path between two positions, as a new path. Both ends of the piece are the
// points the caller gives, so pieces cut at one crossing meet exactly. Positions in reverse
// order run through the path's end back to its start.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// True when position a lies after position b along the path.
bool PositionAfter(PathPosition a, PathPosition b);

/// The piece of the element at `slot` between start_t < end_t, as a one-element path in the
/// short form.
Result<PathRecord> ExtractElementPiece(const PathRecord& path, std::int32_t slot, double start_t,
                                       Point2D start_point, double end_t, Point2D end_point);

/// Where a sub-path really starts and ends once ends on element boundaries are moved onto the
/// neighbouring element.
struct SubPathEnds {
  std::int32_t start_slot = 0;
  std::int32_t end_slot = 0;
  bool reversed = false;       // the start lies after the end
  bool start_interior = true;  // false when the start lies on an element boundary
  bool end_interior = true;    // false when the end lies on an element boundary
  Code status = Code::kDone;   // kDegenerate: the piece is empty; kDistortion: there is none
};
/// kBadArgument when `ordered` and the positions are in reverse order.
Result<SubPathEnds> NormalizeSubPathEnds(const PathRecord& path, bool ordered, PathPosition start,
                                         Point2D start_point, PathPosition end, Point2D end_point);

/// The part of the path from `start` to `end`. With `ordered`, positions in reverse order are
/// kBadArgument; without, the piece runs through the path's end. Two coinciding positions give
/// a one-element path of no length at the start point, unless they are the path's very start
/// and end, which give the whole path. None when a long-form path does not close where the
/// piece would cross its end.
Result<std::optional<PathRecord>> ExtractSubPath(const PathRecord& path, bool ordered,
                                                 PathPosition start, Point2D start_point,
                                                 PathPosition end, Point2D end_point);

/// The numbers, in a listing of a path's elements, of the elements that a piece's given ends
/// lie on; negative where the caller does not know them. They spare looking the elements up in
/// the path: a number whose listed element does not start at its end's slot is not used.
struct PieceEndElements {
  std::int32_t start = -1;
  std::int32_t end = -1;
};

/// The same, for a caller that cuts many pieces from one path: `elements` is the path's
/// ListElements, listed once, and `numbers` those of the ends' elements in it, where known.
Result<std::optional<PathRecord>> ExtractSubPath(const PathRecord& path,
                                                 std::span<const ElementRef> elements, bool ordered,
                                                 PathPosition start, Point2D start_point,
                                                 PathPosition end, Point2D end_point,
                                                 PieceEndElements numbers = {});

/// Pieces of one path, each the one that ExtractSubPath cuts, written one behind the other into
/// one path as joining those pieces end to start writes them: in the short form each piece
/// after the first leaves out its first slot, which repeats the end before it. The path's box
/// and element boxes are those of the joined pieces.
class SubPathChain {
 public:
  /// `elements` is the source's ListElements, or none to list them for each piece. The source
  /// must outlive the chain.
  SubPathChain(const PathRecord& source, std::optional<std::span<const ElementRef>> elements);

  using EndElements = PieceEndElements;

  /// Writes the piece from `start` to `end`, as ExtractSubPath would cut it. False, with
  /// nothing written, where it would give none; on a failure nothing is written either.
  Result<bool> Append(bool ordered, PathPosition start, Point2D start_point, PathPosition end,
                      Point2D end_point, EndElements numbers = {});
  /// The first segment of the piece written last, as that piece holds it: from the piece's own
  /// first point, even where the short form leaves that slot out behind the pieces before.
  Result<Segment> LastPieceFirstSegment() const;
  /// Every segment of the piece written last, as that piece holds them.
  Result<std::vector<Segment>> LastPieceSegments() const;
  /// Takes the piece written last out again: once after each piece written.
  void DropLastPiece();
  /// Moves the path's end to `end` as MovePathEnd moves the last piece's own end before the
  /// pieces are joined: an element that the piece starts with starts at the piece's own point.
  Code MoveEnd(Point2D end);

  /// The path's box before its last element was written, and whether there was one.
  struct BoxBeforeLast {
    Box2D box;
    bool boxed = false;
  };

  /// A piece's first element as the piece holds it: its type and its slots' points.
  struct FirstElement {
    static constexpr std::size_t kMostSlots = 5;  // an arc's
    ElementType type = ElementType::kLine;
    std::array<Point2D, kMostSlots> points{};
    std::size_t count = 0;
  };

  /// The pieces written and not taken out.
  std::int32_t piece_count() const { return pieces_; }
  const PathRecord& path() const { return path_; }
  PathRecord& path() { return path_; }

 private:
  /// Where a piece starts, and what the path was before it.
  struct PieceStart {
    std::size_t slots = 0;
    std::size_t boxes = 0;
    std::int32_t elements = 0;
    Box2D box;
    bool boxed = false;
    BoxBeforeLast before_last;
    FirstElement first;  // the piece's own first element
  };

  /// Takes the path back to what it was where the piece starts.
  void RestoreTo(const PieceStart& start);

  const PathRecord& source_;
  std::optional<std::span<const ElementRef>> elements_;
  PathRecord path_;
  bool boxed_ = false;
  BoxBeforeLast before_last_;
  std::int32_t pieces_ = 0;
  PieceStart last_;      // of the piece written last
  PieceStart previous_;  // of the one before it
  bool may_drop_ = false;
};

}  // namespace kelvra
