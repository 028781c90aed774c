// The arrangement commands' prompts: they show the value they are given, and a cancel queued
// before them cancels.

#include "host/dialogs.h"
#include "standin/pallund/internal.h"

namespace host {

std::optional<double> AskAngle(double angle) {
  if (standin::pallund::TakeCancelIfNext()) return std::nullopt;
  return angle;
}

}  // namespace host
