#pragma once
// The path that a PostScript-family body is building: begun at a moveto, extended by lines and
// curves, then finished, discarded or let go as the dialect's operators say. Points are in
// document units; a point that is not finite is passed over, so no such coordinate ever reaches
// the drawing.

#include <cstddef>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid::postscript {

/// Two points that differ by no more than this in x and in y count as one.
inline constexpr double kSamePointTolerance = 1e-8;
bool DiffersFrom(host::Point2D a, host::Point2D b);

class ImportPath {
 public:
  bool is_open() const { return object_ != host::kNoHandle; }
  host::Handle object() const { return object_; }
  /// The list that holds the path.
  host::Handle list() const { return list_; }
  host::Point2D start() const { return start_; }
  host::Point2D current() const { return current_; }
  /// True while the path holds only its first node.
  bool is_lone() const { return pieces_ == 0; }

  /// Starts a path last in a list with its first node at the point. False when the host
  /// refused; a point that is not finite starts nothing and is no failure.
  bool Begin(host::Handle list, host::Point2D point);
  /// Each is passed over, successfully, when no path is open or a point is not finite.
  bool LineTo(host::Point2D point);
  bool CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end);
  /// A line back to the start unless the path is there already.
  bool CloseToStart();

  /// Brings the path's boxes up to date; it stays open.
  bool Finish();
  /// Deletes the path object; no path is open afterwards.
  void Discard();
  /// Lets the path go without touching it.
  void Forget();
  /// Discards a lone first node, else finishes the path; no path is open afterwards. Gives the
  /// object that stays in the drawing, or 0.
  host::Handle Close();

 private:
  host::Handle object_ = host::kNoHandle;
  host::Handle head_ = host::kNoHandle;
  host::Handle list_ = host::kNoHandle;
  host::Point2D start_;
  host::Point2D current_;
  std::size_t pieces_ = 0;
};

}  // namespace tormid::postscript
