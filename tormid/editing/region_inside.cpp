/*
 * Answers the inside test by converting the object to a region list, testing the point against the
 * first region's first contour, and freeing the list on return.
 */
#include "tormid/editing/region_inside.h"

#include "host/shape_tests.h"
#include "kelvra/regions/region_record.h"

namespace tormid {

namespace {

/// The region list that the conversion made, freed on every way out.
class ConvertedRegions {
 public:
  explicit ConvertedRegions(host::Handle object) : result_(BO_Link2reg(object, &list_)) {}
  ConvertedRegions(const ConvertedRegions&) = delete;
  ConvertedRegions& operator=(const ConvertedRegions&) = delete;
  ~ConvertedRegions() { BO_FreeREGLISTall(&list_); }

  const kelvra::RegionRecord* first() const { return result_ < 0 ? nullptr : list_; }

 private:
  // Must stay declared before the result: members are initialised in this order, and the
  // conversion in the result's initialiser writes to this pointer.
  kelvra::RegionRecord* list_ = nullptr;
  std::int16_t result_ = 0;
};

enum InsideAnswer : std::int16_t { kOnContour = -1, kOutside = 0, kInside = 1 };

}  // namespace

bool IsInsideOrOnOutline(host::Handle object, host::Point2D point) {
  const ConvertedRegions regions(object);
  const kelvra::RegionRecord* region = regions.first();
  if (region == nullptr) return false;
  std::int16_t answer = kOutside;
  if (InterTestelelist(region->contours.front(), region->box.max.x, region->box.max.y,
                       region->box.min.x, region->box.min.y, point.x, point.y, &answer) < 0) {
    // A failed test counts as outside, like a failed conversion.
    return false;
  }
  return answer == kInside || answer == kOnContour;
}

}  // namespace tormid
