#pragma once
// Whether a path keeps every element when its elements of no length are removed, read as a walk
// of the elements hands each one on.

#include <cstddef>
#include <span>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

/// Whether the path keeps every element as it stands: none is of no length and writing them
/// again would give the same slots, so that there is nothing to rewrite. The elements are read
/// as the walk hands them on: the points away from a start are those after an element's first
/// slot (a line's end, a cubic's controls and end, an arc's middle first).
class SlotKeeping {
 public:
  SlotKeeping(bool long_form, double tolerance)
      : long_form_(long_form), tolerance_(tolerance), written_(long_form ? 0 : 1) {}

  void Add(const ElementRef& element) {
    if (!keeps_) return;
    if (first_ || long_form_) start_ = element.start();
    first_ = false;
    const std::span<const Point2D> p = element.points;
    const bool zero =
        element.type == ElementType::kCubic ? Near(p[1]) && Near(p[2]) && Near(p[3]) : Near(p[1]);
    if (zero) {
      keeps_ = false;
      return;
    }
    start_ = element.end();
    written_ += p.size() - 1 + (long_form_ ? 1 : 0);
  }

  /// After the last element: whether every one was kept and they fill the path's slots.
  bool KeepsEvery(std::size_t slots) const { return keeps_ && written_ == slots; }

 private:
  bool Near(Point2D at) const { return BZ_Distptpt(start_, at) < tolerance_; }

  bool long_form_;
  double tolerance_;
  Point2D start_;
  std::size_t written_;
  bool first_ = true;
  bool keeps_ = true;
};

}  // namespace kelvra
