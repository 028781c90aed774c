// Labels and dimensions: a leader with an arrowhead and a text at its end, or two extension
// lines, a dimension line with two arrowheads and the text in a gap of it or beside it. Each is
// one new container in the list for new objects, holding plain paths and the text.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/command_frame.h"
#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/params/dimension.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/text.h"
#include "host/view.h"
#include "host/windowing.h"
#include "tormid/arrange/arrange_geometry.h"
#include "tormid/arrange/dimension_shape.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/text_maker.h"
#include "tormid/exports.h"

namespace tormid::arrange {

namespace {

using host::DimensionParams;
using host::FuncStatus;
using host::Handle;
using host::Point2D;

constexpr double kNearZero = 1e-8;
constexpr int kPromptLineLabel = 75;
constexpr int kPromptPolylineLabel = 76;
constexpr int kPromptFirstPoint = 77;
constexpr int kPromptSecondPoint = 78;
constexpr int kLabelTitle = 6010;
constexpr int kDimensionTitle = 6011;
constexpr int kStyleCount = 3;
constexpr int kRedrawMode = 5;
/// The preview leaves out the arrowhead while the cursor is this close, in squared lengths.
constexpr double kArrowHidden = 0.1;

/// The text of every label and dimension, which their options dialogs edit and which stays from
/// one command to the next.
std::string& LabelText() {
  static std::string text;
  return text;
}

ArrowSize ArrowOf(const DimensionParams& params) {
  return {params.arrow_length, params.arrow_ratio, params.arrow_style};
}

/// Arrowhead sizes that draw nothing: a negative length or ratio, or either of them 0.
bool ArrowRefused(const DimensionParams& params) {
  return params.arrow_length < 0.0 || params.arrow_ratio < 0.0 ||
         host::IsNearlyEqual(params.arrow_length, 0.0, kNearZero) ||
         host::IsNearlyEqual(params.arrow_ratio, 0.0, kNearZero);
}

int Refuse(FuncStatus& status) {
  host::ShowMessageNumber(host::Message::kSizeNotPositive);
  return host::NothingDone(status);
}

/// One path of the shape, built last in the container; none when the host refuses.
std::optional<host::PathBuild> BuildPath(Handle container, const ShapePath& path) {
  std::optional<host::PathBuild> built =
      host::BeginPathEntity(container, host::SubKind::kPath, path.filled ? 1 : 0);
  if (!built || path.points.empty()) return built;
  if (!host::AddFirstNode(built->head, path.points.front())) return std::nullopt;
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    if (!host::AddLineNode(built->head, path.points[i])) return std::nullopt;
  }
  if (!host::FinishEntity(built->object)) return std::nullopt;
  return built;
}

void XorPath(const ShapePath& path) {
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    host::XorLine(host::WorldToScreen(path.points[i - 1]), host::WorldToScreen(path.points[i]));
  }
}

/// The label text while a command builds it: laid at a point in the host's font and style, and
/// measured there; released when the command ends.
class LabelTextBuild {
 public:
  LabelTextBuild() : begun_(host::BeginTextBuild(build_)) {}
  ~LabelTextBuild() {
    if (begun_) host::EndTextBuild(build_);
  }
  LabelTextBuild(const LabelTextBuild&) = delete;
  LabelTextBuild& operator=(const LabelTextBuild&) = delete;

  bool begun() const { return begun_; }
  void LayAt(Point2D origin, double angle, double height) {
    TextSpec spec;
    spec.origin = origin;
    spec.angle = angle;
    spec.height = height;
    FillTextBuild(build_, spec, LabelText());
  }
  void MoveTo(Point2D origin, double angle) {
    build_.layout.anchor = origin;
    build_.layout.angle = angle;
  }
  /// The width and height of the text as laid; 0 for a text that takes no room.
  Point2D Size() const {
    const host::Box2D box = host::MeasureTextLine(build_).box;
    if (box.IsEmpty()) return {};
    return {std::abs(box.Width()), std::abs(box.Height())};
  }
  Handle Create(Handle container) const { return host::CreateTextEntity(container, build_); }

 private:
  host::TextBuild build_;
  bool begun_;
};

/// What the arrow band previews: the leader from its tip to the cursor.
struct ArrowBand {
  Point2D tip;
  const DimensionParams* params = nullptr;
};

/// What the dimension band previews and the command builds.
struct DimensionBand {
  std::array<Point2D, 3> points{};
  DimensionKind kind = DimensionKind::kHorizontal;
  Point2D text_size;
  const DimensionParams* params = nullptr;
  int option = 0;
};

DimensionInput InputOf(const DimensionBand& band) {
  DimensionInput input;
  input.kind = band.kind;
  input.points = band.points;
  input.text_width = band.text_size.x;
  input.text_height = band.text_size.y;
  input.arrow = ArrowOf(*band.params);
  input.outside = band.option != 0;
  return input;
}

/// Builds the dimension's paths and its text into the container, or with no container only
/// draws them as the preview. False when it has no direction or the host refuses a piece.
bool BuildDimension(const DimensionBand& band, std::optional<Handle> container,
                    LabelTextBuild* text) {
  const std::optional<DimensionShape> shape = LayOutDimension(InputOf(band));
  if (!shape) return false;
  if (!container) {
    for (const ShapePath& path : shape->paths) XorPath(path);
    XorPath(shape->gap);
    return true;
  }
  for (const ShapePath& path : shape->paths) {
    if (!BuildPath(*container, path)) return false;
  }
  if (text && text->begun()) {
    const double angle =
        DimensionTextAngle(band.kind, band.points[0], band.points[1]).value_or(0.0);
    text->MoveTo(shape->text_origin, angle);
    if (!text->Create(*container)) return false;
  }
  return true;
}

/// Finishes the container and redraws what it covers.
bool FinishShown(Handle object) {
  if (!host::FinishEntity(object)) return false;
  host::RedrawWorldBox(host::GetEntityBox(object), kRedrawMode);
  return true;
}

int LabelCommand(FuncStatus& status, const DimensionParams& params, bool polyline) {
  host::ShowPrompt(polyline ? kPromptPolylineLabel : kPromptLineLabel);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  const std::optional<Point2D> tip = AskPoint(status);
  if (!tip) return host::NothingDone(status);
  ArrowBand band{*tip, &params};
  tool.Init();
  tool.SetReadout(&host::ReadoutLine, &band.tip);
  tool.SetRubberBand(&RubArrow, &band);
  const std::optional<Point2D> end = AskPoint(status);
  if (!end) return host::NothingDone(status);
  const double length = host::PointDistance(*tip, *end);
  if (host::IsNearlyEqual(length, 0.0, params.arrow_length) || ArrowRefused(params)) {
    return Refuse(status);
  }

  host::CommandFrame frame(status, host::FailurePolicy::kAbortChange, host::kChangeOnly);
  const std::optional<host::PathBuild> group =
      host::BeginPathEntity(host::GetHostState().current_list, host::SubKind::kLabel, 0);
  if (!group) return frame.Failed();
  const ArrowSize arrow = ArrowOf(params);
  if (!BuildPath(group->object, ArrowHead(*tip, *end, arrow))) return frame.Failed();
  const Point2D leader_start = params.arrow_style == static_cast<int>(host::ArrowStyle::kOpen)
                                   ? *tip
                                   : *tip + (*end - *tip) * (params.arrow_length / length);
  const std::optional<host::PathBuild> leader =
      BuildPath(group->object, ShapePath{{leader_start, *end}});
  if (!leader || !FinishShown(group->object)) return frame.Failed();

  Point2D from = leader_start;
  Point2D last = *end;
  while (polyline) {
    tool.Init();
    tool.SetRubberBand(&host::RubLine, &last);
    tool.SetFlag4();
    tool.SetReadout(&host::ReadoutLine, &last);
    tool.SetFlag30();
    const std::optional<Point2D> next = AskPoint(status);
    if (!next) break;
    if (!host::AddLineNode(leader->head, *next) || !host::FinishEntity(leader->object) ||
        !FinishShown(group->object)) {
      return frame.Failed();
    }
    from = last;
    last = *next;
  }

  LabelTextBuild text;
  if (text.begun()) {
    text.LayAt(last, 0.0, params.text_height);
    // A leader that ends leftwards has its text end at its end.
    if (last.x < from.x) text.MoveTo(last - Point2D{text.Size().x, 0.0}, 0.0);
    if (!text.Create(group->object)) return frame.Failed();
  }
  if (!FinishShown(group->object)) return frame.Failed();
  return frame.Done();
}

int DimensionCommand(FuncStatus& status, DimensionParams& params, DimensionKind kind) {
  if (params.arrow_style < 0 || params.arrow_style >= kStyleCount) params.arrow_style = 0;
  if (params.text_height <= 0.0 || params.arrow_length <= 0.0 || params.arrow_ratio < 0.0) {
    return Refuse(status);
  }
  DimensionBand band;
  band.kind = kind;
  band.params = &params;
  host::ShowPrompt(kPromptFirstPoint);
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  const std::optional<Point2D> first = AskPoint(status);
  host::ShowPrompt(kPromptSecondPoint);
  if (!first) return host::NothingDone(status);
  band.points[0] = *first;

  LabelTextBuild text;
  if (text.begun()) {
    text.LayAt(*first, 0.0, params.text_height);
    band.text_size = text.Size();
  }

  tool.Init();
  tool.SetRubberBand(&host::RubLine, &band.points[0]);
  tool.SetReadout(&host::ReadoutDimension, &band.points[0]);
  const std::optional<Point2D> second = AskPoint(status);
  if (!second) return host::NothingDone(status);
  band.points[1] = *second;
  band.points[2] = *second;

  tool.Init();
  tool.SetOption(&OptionDim, &band.option);
  tool.SetRubberBand(&RubDim, &band);
  const std::optional<Point2D> third = AskPoint(status);
  if (!third) return host::NothingDone(status);
  band.points[2] = *third;
  if (ArrowRefused(params)) return Refuse(status);
  // Two points on one spot give an oblique dimension no direction.
  if (!DimensionTextAngle(kind, band.points[0], band.points[1])) return host::NothingDone(status);

  host::CommandFrame frame(status, host::FailurePolicy::kAbortChange, host::kChangeOnly);
  const std::optional<host::PathBuild> group =
      host::BeginPathEntity(host::GetHostState().current_list, host::SubKind::kDimension, 0);
  if (!group) return frame.Failed();
  band.option = host::GetKeyState(host::VirtualKey::kControl) ? 1 : 0;
  if (!BuildDimension(band, group->object, &text) || !FinishShown(group->object)) {
    return frame.Failed();
  }
  return frame.Done();
}

int RunLabelDialog(int title) {
  return host::RunTextInputDialog(LabelText(), host::LoadStringNumber(title)) ? 1 : 0;
}

}  // namespace

}  // namespace tormid::arrange

namespace {

using tormid::arrange::DimensionKind;

int RunDimension(host::FuncStatus* status, host::DimensionParams* params, DimensionKind kind) {
  return tormid::RunCommand(
      status, [&] { return tormid::arrange::DimensionCommand(*status, *params, kind); });
}
int RunLabel(host::FuncStatus* status, host::DimensionParams* params, bool polyline) {
  return tormid::RunCommand(
      status, [&] { return tormid::arrange::LabelCommand(*status, *params, polyline); });
}

}  // namespace

SARVELLO_EXPORT int HDH_LineLabel(host::DimensionParams* /*params*/) {
  return tormid::arrange::RunLabelDialog(tormid::arrange::kLabelTitle);
}
SARVELLO_EXPORT int HDH_PolylineLabel(host::DimensionParams* /*params*/) {
  return tormid::arrange::RunLabelDialog(tormid::arrange::kLabelTitle);
}
SARVELLO_EXPORT int HDH_HorizontalDimension(host::DimensionParams* /*params*/) {
  return tormid::arrange::RunLabelDialog(tormid::arrange::kDimensionTitle);
}
SARVELLO_EXPORT int HDH_VerticalDimension(host::DimensionParams* /*params*/) {
  return tormid::arrange::RunLabelDialog(tormid::arrange::kDimensionTitle);
}
SARVELLO_EXPORT int HDH_ObliqueDimension(host::DimensionParams* /*params*/) {
  return tormid::arrange::RunLabelDialog(tormid::arrange::kDimensionTitle);
}

SARVELLO_EXPORT int HF_LineLabel(host::FuncStatus* status, host::DimensionParams* params) {
  return RunLabel(status, params, false);
}
SARVELLO_EXPORT int HF_PolylineLabel(host::FuncStatus* status, host::DimensionParams* params) {
  return RunLabel(status, params, true);
}
SARVELLO_EXPORT int HF_HorizontalDimension(host::FuncStatus* status,
                                           host::DimensionParams* params) {
  return RunDimension(status, params, DimensionKind::kHorizontal);
}
SARVELLO_EXPORT int HF_VerticalDimension(host::FuncStatus* status, host::DimensionParams* params) {
  return RunDimension(status, params, DimensionKind::kVertical);
}
SARVELLO_EXPORT int HF_ObliqueDimension(host::FuncStatus* status, host::DimensionParams* params) {
  return RunDimension(status, params, DimensionKind::kOblique);
}

SARVELLO_EXPORT int RubArrow(host::ClientPoint cursor, void* data, int /*mode*/, int /*phase*/) {
  using tormid::arrange::ArrowBand;
  const auto& band = *static_cast<const ArrowBand*>(data);
  const host::DimensionParams& params = *band.params;
  const host::ClientPoint tip = host::WorldToScreen(band.tip);
  const host::Point2D at = host::ScreenToWorld(cursor);
  const tormid::arrange::ArrowSize arrow = tormid::arrange::ArrowOf(params);
  if (!arrow.closed()) host::XorLine(tip, cursor);
  const double a2 = params.arrow_length * params.arrow_length;
  const double distance2 = host::VectorLengthSquared(at - band.tip);
  if (a2 * tormid::arrange::kArrowHidden > distance2) return 1;
  tormid::arrange::XorPath(tormid::arrange::ArrowHead(band.tip, at, arrow));
  if (arrow.closed() && a2 < distance2) {
    const double along = params.arrow_length / std::sqrt(distance2);
    const host::ClientPoint base{tip.x + (cursor.x - tip.x) * along,
                                 tip.y + (cursor.y - tip.y) * along};
    host::XorLine(base, cursor);
  }
  return 1;
}

SARVELLO_EXPORT int RubDim(host::ClientPoint cursor, void* data, int /*mode*/, int /*phase*/) {
  auto& band = *static_cast<tormid::arrange::DimensionBand*>(data);
  band.points[2] = host::ScreenToWorld(cursor);
  tormid::arrange::BuildDimension(band, std::nullopt, nullptr);
  return 1;
}

SARVELLO_EXPORT int OptionDim(void* data, int value) {
  *static_cast<int*>(data) = value;
  return 1;
}
