// The distance of two points as the host and Tormid's tools call it.

#include "kelvra/exports.h"
#include "kelvra/kernel/primitives/distances.h"

SARVELLO_EXPORT double BZ_Distptpt(double x0, double y0, double x1, double y1) {
  return kelvra::BZ_Distptpt({x0, y0}, {x1, y1});
}
