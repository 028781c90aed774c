#pragma once
// The geometry module's point-in-shape and box tests, which the pick tools call: an object
// converted into regions and a point tested against the first one's contours, and segments,
// cubics and arcs tested against a box.

#include <cstdint>

#include "host/entity.h"
#include "host/export.h"
#include "host/geometry_types.h"

namespace kelvra {
struct RegionRecord;
struct ContourRecord;
}  // namespace kelvra

/// Converts an object into a list of one region: 10 for a closed path, 50 for an open one, and
/// the caller frees the list with BO_FreeREGLISTall; negative on failure, with `*out` untouched
/// and nothing to free.
SARVELLO_EXPORT std::int16_t BO_Link2reg(host::Handle object, kelvra::RegionRecord** out);
/// Writes 1 when the point lies inside the contours, 0 outside, -1 on a contour or undecided;
/// negative on failure.
SARVELLO_EXPORT std::int16_t InterTestelelist(const kelvra::ContourRecord* contours, double max_x,
                                              double max_y, double min_x, double min_y, double x,
                                              double y, std::int16_t* out);
SARVELLO_EXPORT std::int16_t BO_FreeREGLISTall(kelvra::RegionRecord** list);
/// 0 when the segment misses the box (two corners in either order); else bit 1 when its start
/// lies in the box, 2 its end, 4 it meets the box.
SARVELLO_EXPORT std::int16_t BZ_LNboxintersected(double x0, double y0, double x1, double y1,
                                                 double px, double py, double qx, double qy);
/// The same for the cubic of four points.
SARVELLO_EXPORT std::int16_t BZ_CVboxintersected(double x0, double y0, double x1, double y1,
                                                 const host::Point2D* controls);
/// Positive when the arc meets the box.
SARVELLO_EXPORT std::int16_t BZ_ARCboxintersected(double x0, double y0, double x1, double y1,
                                                  double cx, double cy, double radius, double start,
                                                  double sweep);
/// Stores (x0, y0) into the first pair and (x1, y1) into the second, without ordering.
SARVELLO_EXPORT void AssigAM2DBox(double x0, double y0, double x1, double y1, double* first,
                                  double* second);
