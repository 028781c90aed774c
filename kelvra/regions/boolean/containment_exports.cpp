// The containment test of a point as Tormid's tools call it, and the freeing of the region
// list it was made on; no exception leaves them.

#include "host/guards.h"
#include "host/shape_tests.h"
#include "kelvra/regions/boolean/containment.h"

SARVELLO_EXPORT std::int16_t InterTestelelist(const kelvra::ContourRecord* contours, double max_x,
                                              double max_y, double min_x, double min_y, double x,
                                              double y, std::int16_t* out) {
  using kelvra::Code;
  using kelvra::Containment;
  if (out) *out = static_cast<std::int16_t>(Containment::kOnContour);
  return host::GuardExport(
      static_cast<std::int16_t>(Code::kOutOfMemory), static_cast<std::int16_t>(Code::kBadArgument),
      [&]() -> std::int16_t {
        if (!out) return static_cast<std::int16_t>(Code::kBadArgument);
        const host::Box2D box{{min_x, min_y}, {max_x, max_y}};
        const kelvra::Result<Containment> in = kelvra::PointInContours(contours, box, {x, y});
        if (!in.ok()) return static_cast<std::int16_t>(in.code());
        *out = static_cast<std::int16_t>(*in);
        return static_cast<std::int16_t>(Code::kDone);
      });
}

SARVELLO_EXPORT std::int16_t BO_FreeREGLISTall(kelvra::RegionRecord** list) {
  if (list) {
    kelvra::RegionList::Adopt(*list).clear();
    *list = nullptr;
  }
  return static_cast<std::int16_t>(kelvra::Code::kDone);
}
