/*
 * Takes up to two picks through the bound tool context and turns them into corners or an ordered
 * box. The second pick starts only after the first gave a point, since its rubber band is anchored
 * there. Both picks write the same status, whose flags the box step reads afterwards.
 */
#include "kelvra/tracing/raster/box_pick.h"

#include "host/geometry.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/tool_context.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"

namespace kelvra {

namespace {
constexpr int kFirstCornerPrompt = 63;
constexpr int kSecondCornerPrompt = 4;
constexpr double kSameCorner = 1e-8;
}  // namespace

std::optional<BoxCorners> PickBoxCorners(host::FuncStatus& status, BoxPickSteps steps) {
  host::ToolContext& tool = *Bound().tool;
  host::ShowPrompt(kFirstCornerPrompt);
  tool.Init();
  if (steps.snap_flag) tool.SetFlag44();
  tool.SetFlag56();
  const host::Point2D first = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return std::nullopt;
  if (steps.second_prompt) host::ShowPrompt(kSecondCornerPrompt);
  tool.Init();
  // Both corners start at the first point, so the band opens with no size.
  double band[4] = {first.x, first.y, first.x, first.y};
  tool.SetRubberBand(&RubBoxHair, band);
  tool.SetReadout(&host::ReadoutBox, band);
  tool.SetOption(&host::OptionBox, band);
  tool.SetFlag2();
  const host::Point2D second = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return std::nullopt;
  return BoxCorners{first, second};
}

std::optional<host::Box2D> PickTracingBox(host::FuncStatus& status) {
  const std::optional<BoxCorners> corners = PickBoxCorners(status, {.second_prompt = false});
  if (!corners) return std::nullopt;
  host::Point2D first = corners->first;
  const host::Point2D second = corners->second;
  // One equal coordinate is enough to refuse the box. The status still says kPoint here, so a
  // caller has to test the result.
  if (host::IsNearlyEqual(first.x, second.x, kSameCorner) ||
      host::IsNearlyEqual(first.y, second.y, kSameCorner)) {
    return std::nullopt;
  }
  // Mirrors the second corner through the first: centre (5, 5) and corner (8, 7) give a box from
  // (2, 3) to (8, 7).
  if ((status.flags & host::status_flag::kFromCentre) != 0) first = 2.0 * first - second;
  return host::OrderBoxCorners(first, second);
}

}  // namespace kelvra
