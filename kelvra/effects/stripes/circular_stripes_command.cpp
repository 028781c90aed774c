// The ring stripe command: the selection cut into rings about the record's centre, colour by
// colour, in place of the selected objects; and the ring layout's exported measures.
#include <cstdint>

#include "host/export.h"
#include "host/params/stripes.h"
#include "kelvra/effects/stripes/radial_stripes.h"
#include "kelvra/effects/stripes/stripe_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

/// The band is lowered to the farthest corner of the shapes, and written back so.
Code CircularStripeObjects(host::CircularStripeParams& params) {
  const CircularStripeOptions options{{params.centreX, params.centreY},
                                      params.nStripes,
                                      params.innerRadius,
                                      params.bandWidth,
                                      params.ratioPercent,
                                      params.gapPercent,
                                      params.invertFlag != 0,
                                      params.outwardFlag != 0,
                                      HostProgress()};
  if (CircularStripesKeepNothing(options)) return Code::kDone;
  Result<RegionList> groups = StripeGroupsOfSelection();
  if (!groups) return groups.code();
  double band_width = params.bandWidth;
  const Code code = CircularStripeGroups(options, *groups, GroupLayerWriter(), band_width);
  params.bandWidth = band_width;
  return code;
}

}  // namespace
}  // namespace kelvra

SARVELLO_EXPORT int STP_CircularStripe(host::FuncStatus* status,
                                       host::CircularStripeParams* params) {
  using namespace kelvra;
  return RunCommand(status, [&] {
    return RunStripeCommand(*status, [&] {
      params->ratioPercent = ClampPercent(params->ratioPercent);
      params->gapPercent = ClampPercent(params->gapPercent);
      return CircularStripeObjects(*params);
    });
  });
}

SARVELLO_EXPORT void CcStripeGetMaxR(double cx, double cy, double x0, double y0, double x1,
                                     double y1, double* maxR) {
  *maxR = kelvra::FarthestCornerDistance({cx, cy}, {x0, y0}, {x1, y1});
}

SARVELLO_EXPORT double CcStripeGetGapSize(double band, double /*ignored*/, std::int16_t n,
                                          double gapFraction) {
  return kelvra::RingGapSize(band, n, gapFraction);
}
