// Step and repeat: the selection placed at a click and copied along a line, into a grid or round
// a circle.

#include <cmath>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entity_buffer.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "tormid/arrange/arrange_frame.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/selection_walk.h"
#include "tormid/exchange/command_frame.h"

namespace tormid::arrange {

namespace {

using host::Box2D;
using host::FuncStatus;
using host::Point2D;

enum class StepType : int {
  kDiagonal = 0,
  kColumn = 1,
  kRow = 2,
  kGrid = 3,
  kCircle = 4,
  kTurningCircle = 5,
};

/// Copies the latest copy to each place in turn, each place given from the placed selection.
class Series {
 public:
  bool CopyTo(Point2D place) {
    const bool done = CopySelectionByOffset(place - last_);
    last_ = place;
    return done;
  }
  void StartAt(Point2D place) { last_ = place; }

 private:
  Point2D last_;
};

bool MakeCopies(const host::StepRepeatParams& params, Point2D click, Point2D step,
                double angle_step) {
  const auto type = static_cast<StepType>(params.type);
  Series series;
  switch (type) {
    case StepType::kDiagonal:
    case StepType::kColumn:
    case StepType::kRow: {
      const double sx = type == StepType::kColumn ? 0.0 : step.x;
      const double sy = type == StepType::kRow ? 0.0 : step.y;
      for (int i = 1; i < params.count; ++i) {
        if (!series.CopyTo({i * sx, i * sy})) return false;
      }
      return true;
    }
    case StepType::kGrid:
      for (int row = 0; row < params.rows; ++row) {
        for (int column = 0; column < params.columns; ++column) {
          if (row == 0 && column == 0) continue;
          if (!series.CopyTo({column * step.x, row * step.y})) return false;
        }
      }
      return true;
    case StepType::kCircle: {
      const auto on_circle = [&](double degrees) {
        return host::AngleToUnitVector(host::DegreesToRadians(degrees)) * params.radius;
      };
      series.StartAt(on_circle(params.start_angle));
      for (int i = 1; i < params.count; ++i) {
        if (!series.CopyTo(on_circle(i * angle_step + params.start_angle))) return false;
      }
      return true;
    }
    case StepType::kTurningCircle:
      for (int i = 1; i < params.count; ++i) {
        if (!CopySelectionRotated(click, host::DegreesToRadians(angle_step))) return false;
      }
      return true;
  }
  return true;
}

int StepRepeat(FuncStatus& status, const host::StepRepeatParams& params) {
  if (host::GetHostState().selection_count == 0) return host::Done(status);
  const Box2D box = OrderedSelectionBox();
  const double w = box.Width();
  const double h = box.Height();
  const Point2D step =
      params.steps ? Point2D{params.x, params.y} : Point2D{params.x + w, params.y + h};
  const double angle_step =
      params.angle_step || params.count == 1 ? params.angle : params.angle / (params.count - 1);
  host::StepRepeatRecord band{w,
                              h,
                              step,
                              params.count,
                              params.type,
                              params.rows,
                              params.columns,
                              params.radius,
                              params.start_angle,
                              angle_step};
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubStepRepeat, &band);
  const Point2D click = host::GetUserPoint(status);
  if (status.status != host::StatusWord::kPoint) return host::NothingDone(status);

  ArrangeFrame frame(status);
  if (params.keep && !CopySelectionByOffset({0.0, 0.0})) return frame.Failed();
  const auto type = static_cast<StepType>(params.type);
  const bool circle = type == StepType::kCircle || type == StepType::kTurningCircle;
  const double start = host::DegreesToRadians(params.start_angle);
  const Point2D unit = host::AngleToUnitVector(start);
  const Point2D on_circle = click + unit * params.radius;
  const Point2D shift = circle ? Point2D{click.x - box.min.x + params.radius * unit.x - w * 0.5,
                                         click.y - box.min.y + params.radius * unit.y - h * 0.5}
                               : click - box.min;
  const bool placed = ChangeSelection(WalkWord::kTransform, [&](bool /*text_path*/) {
    host::ShiftEntities(shift);
    if (type == StepType::kTurningCircle) host::RotateEntities(on_circle, start);
  });
  if (!placed) return frame.Failed();
  const bool in_range =
      params.type >= 0 && params.type <= static_cast<int>(StepType::kTurningCircle);
  if (in_range && !MakeCopies(params, click, step, angle_step)) return frame.Failed();
  return frame.Done();
}

}  // namespace

}  // namespace tormid::arrange

SARVELLO_EXPORT int HDH_StepRepeat(host::StepRepeatParams* params) {
  return host::RunStepRepeatDialog(*params) ? 1 : 0;
}

SARVELLO_EXPORT int HF_StepRepeat(host::FuncStatus* status, host::StepRepeatParams* params) {
  return tormid::RunCommand(status, [&] { return tormid::arrange::StepRepeat(*status, *params); });
}
