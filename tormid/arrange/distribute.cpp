// Distribution of the selection along an arc or along an open path.

#include "host/export.h"
#include "host/params/arrange.h"
#include "host/records.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

SARVELLO_EXPORT int HF_ArcDistribute(host::FuncStatus* status, host::ArcDistributeParams*) {
  return host::NothingDone(*status);
}

SARVELLO_EXPORT int HF_CurveDistribute(host::FuncStatus* status) {
  return host::NothingDone(*status);
}
