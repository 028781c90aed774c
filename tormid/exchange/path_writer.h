#pragma once
// One path being built by a reader: begun at its first point, extended piece by piece, and let
// go when the reader moves on. A path that never got a piece after its first node is deleted
// when it is let go, so no lone node stays in the drawing.

#include <cstddef>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid {

class PathWriter {
 public:
  PathWriter() = default;
  /// An unreleased path is released on the way out.
  ~PathWriter() { Release(); }
  PathWriter(const PathWriter&) = delete;
  PathWriter& operator=(const PathWriter&) = delete;

  /// Lets any open path go, then starts a new one last in the list. False when the host
  /// refused; no path is open then.
  bool Begin(host::Handle list, host::Point2D start, int fill_word = 0);
  bool LineTo(host::Point2D point);
  bool CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end);
  /// Appends the arc's cubics from the path's current end.
  bool ArcTo(const host::CircleArc& arc);
  /// Brings the path's boxes up to date; it stays open for further pieces.
  bool Finish();
  /// Turns the path round; the host may give it new nodes.
  bool Reverse();
  /// Finishes the path and forgets it; a path without a piece is deleted.
  void Release();

  bool is_open() const { return object_ != host::kNoHandle; }
  host::Handle object() const { return object_; }
  std::size_t pieces() const { return pieces_; }

 private:
  bool Appended(bool ok);

  host::Handle object_ = host::kNoHandle;
  host::Handle head_ = host::kNoHandle;
  std::size_t pieces_ = 0;
};

}  // namespace tormid
