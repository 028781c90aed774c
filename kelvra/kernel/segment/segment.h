#pragma once
// One piece of a path as a value: a line, a cubic Bézier or a circular arc, each able to
// evaluate, split, bound and reverse itself. Parameters run from 0 at the start to 1 at the end.
// A place on a path is a segment's index and a parameter on it.

#include <cstdint>
#include <utility>
#include <variant>

#include "host/geometry_types.h"
#include "kelvra/kernel/segment/arc.h"
#include "kelvra/kernel/segment/cubic.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

enum class SegmentKind : std::int16_t { kLine = 1, kCubic = 3, kArc = 4 };

class Segment {
 public:
  Segment(Line line) : shape_(line) {}     // NOLINT(google-explicit-constructor)
  Segment(Cubic cubic) : shape_(cubic) {}  // NOLINT(google-explicit-constructor)
  Segment(Arc arc) : shape_(arc) {}        // NOLINT(google-explicit-constructor)

  SegmentKind kind() const {
    constexpr SegmentKind kKinds[] = {SegmentKind::kLine, SegmentKind::kCubic, SegmentKind::kArc};
    return kKinds[shape_.index()];
  }
  bool is_line() const { return std::holds_alternative<Line>(shape_); }
  bool is_cubic() const { return std::holds_alternative<Cubic>(shape_); }
  bool is_arc() const { return std::holds_alternative<Arc>(shape_); }
  /// The shape of that kind, or null.
  const Line* line() const { return std::get_if<Line>(&shape_); }
  const Cubic* cubic() const { return std::get_if<Cubic>(&shape_); }
  const Arc* arc() const { return std::get_if<Arc>(&shape_); }

  /// The stored end nodes, exactly.
  host::Point2D start() const;
  host::Point2D end() const;

  host::Point2D At(double t) const;
  host::Point2D DerivativeAt(double t) const;
  /// The halves at t; both share the split point exactly.
  std::pair<Segment, Segment> SplitAt(double t) const;
  /// The same, split at a given point (a crossing found elsewhere), which both halves share.
  std::pair<Segment, Segment> SplitAt(double t, host::Point2D at) const;
  /// Either half of SplitAt(t, at) alone, for a caller that keeps only the one: an arc then
  /// works out no point of the half it drops.
  Segment HeadAt(double t, host::Point2D at) const;
  Segment TailAt(double t, host::Point2D at) const;
  /// The exact box.
  host::Box2D Bounds() const;
  Segment Reversed() const;

  template <class F>
  decltype(auto) Visit(F&& f) const {
    return std::visit(std::forward<F>(f), shape_);
  }
  friend bool operator==(const Segment&, const Segment&) = default;

 private:
  std::variant<Line, Cubic, Arc> shape_;
};

inline host::Point2D Segment::start() const {
  return Visit([](const auto& shape) -> host::Point2D {
    if constexpr (requires { shape.start; }) {
      return shape.start;
    } else {
      return shape.p0;
    }
  });
}
inline host::Point2D Segment::end() const {
  return Visit([](const auto& shape) -> host::Point2D {
    if constexpr (requires { shape.end; }) {
      return shape.end;
    } else {
      return shape.p3;
    }
  });
}
inline host::Point2D Segment::At(double t) const {
  return Visit([t](const auto& shape) { return shape.At(t); });
}
inline host::Point2D Segment::DerivativeAt(double t) const {
  return Visit([t](const auto& shape) { return shape.DerivativeAt(t); });
}
inline host::Box2D Segment::Bounds() const {
  return Visit([](const auto& shape) { return shape.Bounds(); });
}
inline Segment Segment::Reversed() const {
  return Visit([](const auto& shape) { return Segment(shape.Reversed()); });
}

/// A bound on the speed |At'(t)| over the whole segment: a line's length, an arc's radius times
/// its sweep, three times a cubic's longest control arm (its derivative's control points).
double SpeedBound(const Segment& segment);

/// A place on a path: the index of a segment, and a parameter on it.
struct PathPlace {
  std::int32_t segment = 0;
  double t = 0.0;
  friend constexpr bool operator==(const PathPlace&, const PathPlace&) = default;
  // clang-tidy reads the defaulted comparison's zero as a null pointer where it is used.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  friend constexpr auto operator<=>(const PathPlace&, const PathPlace&) = default;
};

}  // namespace kelvra
