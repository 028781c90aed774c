// The parallel stripe command: the selection cut colour by colour, one compound per colour
// written into its layer in place of the selected objects.
#include "host/export.h"
#include "host/messages.h"
#include "host/params/stripes.h"
#include "kelvra/effects/stripes/parallel_stripes.h"
#include "kelvra/effects/stripes/stripe_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"

namespace kelvra {
namespace {

ParallelStripeOptions OptionsOf(const host::StripeParams& params) {
  return {params.nStripes,        params.byPercent == 1, params.gapSize,  params.gapPercent,
          params.stripeAxis == 0, params.angle,          params.isinvert, HostProgress()};
}

/// Cuts the selection colour by colour and writes one compound per colour into its layer.
Code StripeObjects(const host::StripeParams& params) {
  Result<RegionList> groups = StripeGroupsOfSelection();
  if (!groups) return groups.code();
  return StripeGroups(OptionsOf(params), *groups, GroupLayerWriter());
}

}  // namespace
}  // namespace kelvra

SARVELLO_EXPORT int HF_Stripe(host::FuncStatus* status, host::StripeParams* params) {
  using namespace kelvra;
  return RunCommand(status, [&] {
    host::TraceText("HF_Stripe");
    host::TraceText("para->nStripes=%d", params->nStripes);
    params->layoutFlag = 1;
    return RunStripeCommand(*status, [&] { return StripeObjects(*params); });
  });
}
