#pragma once
// The host's own steps: layer, path, rect, ellipse, text, select, undo, open, picture and cut.

#include <span>

#include "runner/step.h"

namespace runner {

/// Every host step, in the order that `sarvello commands` lists them.
std::span<const HostStepSpec> HostSteps();

}  // namespace runner
