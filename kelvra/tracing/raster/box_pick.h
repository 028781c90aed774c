#pragma once
// The box that the raster commands ask for: two corners, the second with the box and
// cross-hair rubber band.

#include <optional>

#include "host/geometry_types.h"
#include "host/records.h"

namespace kelvra {

struct BoxCorners {
  host::Point2D first;
  host::Point2D second;
};

/// What the commands' picks differ in.
struct BoxPickSteps {
  bool second_prompt = true;  // prompt for the second corner
  bool snap_flag = true;      // the tool context's flag 44 for the first corner
};

/// The two corners as the user gives them; none when the input ends or is cancelled at either
/// (the status then holds what the point input wrote).
std::optional<BoxCorners> PickBoxCorners(host::FuncStatus& status, BoxPickSteps steps = {});

/// The box that the user drags, corners in order, for the tracing commands: the second corner
/// without a prompt, the first corner the box's centre when the status flags say so. None when
/// the input ends or the box has no width or no height (within 1e-8); the status then holds
/// what the point input wrote.
std::optional<host::Box2D> PickTracingBox(host::FuncStatus& status);

}  // namespace kelvra
