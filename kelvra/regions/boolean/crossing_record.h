#pragma once
// The working records of the Boolean engine: a crossing of two contours, and the piece of a
// contour between two crossings along it. Crossing lists own their nodes only; a piece owns its
// path until a result contour takes it over.

#include <cstdint>
#include <memory>

#include "host/geometry_types.h"
#include "kelvra/kernel/list.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The stretch of one contour between two consecutive crossings along it. Its list neighbours
/// are the neighbouring pieces of the same contour.
struct PieceRecord : ListNode {
  std::unique_ptr<PathRecord> path;  // moves to a result contour when the piece is used
  /// The piece's path, also once a result contour has taken it over: the walk still measures
  /// directions along used neighbours, whose paths live on in the contours being built.
  const PathRecord* shape = nullptr;
  PieceRecord* cross_to = nullptr;    // the other contour's piece that leaves this one's end
  PieceRecord* cross_from = nullptr;  // the other contour's piece that arrives at its start
  bool used = false;                  // taken into a result contour
  Point2D start_tangent;              // unit direction leaving the start crossing
  Point2D end_tangent;                // unit direction arriving at the end crossing
  bool loop_start = false;            // the offset loop walk may start a loop here
};
using PieceList = List<PieceRecord>;

/// Which contour of a crossing a per-side routine works on.
enum class CrossingSide : std::int16_t { kA = 0, kB = 1 };

/// The element number of a crossing record whose element was not given by number.
inline constexpr std::int32_t kUnlistedElement = -1;

/// One crossing of two contours.
struct CrossingRecord : ListNode {
  std::int32_t slot_a = 0;  // first slot of the element of contour A that holds the crossing
  std::int32_t slot_b = 0;
  const ContourRecord* contour_a = nullptr;  // not owned
  const ContourRecord* contour_b = nullptr;
  double t_a = 0.0;  // within 0 ... 1
  double t_b = 0.0;
  /// Of a crossing found over the paths' listed elements (a self-crossing, or one of two
  /// contours): the numbers of the elements of slot_a and slot_b in those listings, valid while
  /// the listings and the paths stand unchanged. Readers use a number only where the element it
  /// names starts at the slot.
  std::int32_t element_a = kUnlistedElement;
  std::int32_t element_b = kUnlistedElement;
  Point2D point;
  PieceRecord* piece_a = nullptr;  // the piece of A that ends here; not owned
  PieceRecord* piece_b = nullptr;
  CrossingSide side = CrossingSide::kA;
  CrossingRecord* twin = nullptr;  // of a self-crossing: the record of the other passage
  std::int16_t loop_word = 0;      // of a self-crossing: what the loop resolution marks on it
  bool drop_mark = false;          // the coincident-crossing filter drops it

  PathPosition position_a() const { return {slot_a, t_a}; }
  PathPosition position_b() const { return {slot_b, t_b}; }
  PathPosition position(CrossingSide on) const {
    return on == CrossingSide::kA ? position_a() : position_b();
  }
  std::int32_t element(CrossingSide on) const {
    return on == CrossingSide::kA ? element_a : element_b;
  }
  const ContourRecord* contour(CrossingSide on) const {
    return on == CrossingSide::kA ? contour_a : contour_b;
  }
  PieceRecord*& piece(CrossingSide on) { return on == CrossingSide::kA ? piece_a : piece_b; }

  bool marked() const { return drop_mark; }
  void set_mark(bool mark) { drop_mark = mark; }
};
using CrossingList = List<CrossingRecord>;

}  // namespace kelvra
