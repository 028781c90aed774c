#pragma once
// The host's own steps: drawing, selection and undo, reading files, the picture and the cutter.

#include <span>

#include "runner/step.h"

namespace runner {

/// Every host step, in the order that `sarvello commands` lists them.
std::span<const HostStepSpec> HostSteps();

}  // namespace runner
