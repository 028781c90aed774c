// The sunburst stripe command: the selection cut into sectors about the record's centre, colour
// by colour, in place of the selected objects.
#include "host/export.h"
#include "host/params/stripes.h"
#include "kelvra/effects/stripes/radial_stripes.h"
#include "kelvra/effects/stripes/stripe_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

Code RadialStripeObjects(const host::RadialStripeParams& params) {
  if (params.nStripes < 1) return Code::kBadArgument;
  Result<RegionList> groups = StripeGroupsOfSelection();
  if (!groups) return groups.code();
  const RadialStripeOptions options{{params.centreX, params.centreY},
                                    params.nStripes,
                                    params.stripePercent,
                                    params.invertFlag != 0,
                                    HostProgress()};
  return RadialStripeGroups(options, *groups, GroupLayerWriter());
}

}  // namespace
}  // namespace kelvra

SARVELLO_EXPORT int STP_RadientStripe(host::FuncStatus* status, host::RadialStripeParams* params) {
  using namespace kelvra;
  return RunCommand(status, [&] {
    return RunStripeCommand(*status, [&] {
      params->stripePercent = ClampPercent(params->stripePercent);
      return RadialStripeObjects(*params);
    });
  });
}
