// Writing a page: document points mapped onto the page, clipped to the window, curves flattened,
// and every pen move written relative to the last rounded position, so that no error builds up
// and the page can be replayed anywhere.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "host/geometry.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "standin/pallund/plot/plot_driver_state.h"

namespace standin::pallund {

namespace {

constexpr std::size_t kMaxLineLength = 62;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRelative = "PR;";
constexpr std::string_view kPenUp = "PU";
constexpr std::string_view kPenDown = "PD";
constexpr int kMaxFlatteningSteps = 100000;
/// The chords of a curve are passed over in runs of this many when their part of the curve lies
/// off the window.
constexpr int kStepsPerRun = 64;
/// How far beyond the window, relative to the coordinates' size, a part of a curve must lie for
/// its chords to be passed over: far more than the rounding of its points.
constexpr double kOffWindowShare = 1e-9;
constexpr double kMinimumTolerance = 1e-6;

/// Where a document point lies on the page, in plotter units.
PlotUnits OnPage(host::Point2D p) {
  const PlotDriverState& driver = Driver();
  const host::Box2D& window = driver.window;
  const host::Point2D page = driver.rotated ? host::Point2D{p.x - window.min.x, p.y - window.min.y}
                                            : host::Point2D{window.max.y - p.y, p.x - window.min.x};
  return {std::llround(page.x * host::kPlotUnitsPerInch),
          std::llround(page.y * host::kPlotUnitsPerInch)};
}

bool WriteLine() {
  PageState& page = Driver().page;
  if (page.open != PenInstruction::kNone) {
    page.line += ';';
    page.open = PenInstruction::kNone;
  }
  if (page.line.empty()) return true;
  std::string out = std::move(page.line);
  page.line.clear();
  out += kLineEnd;
  return WritePlotOutput(out);
}

/// Appends an instruction, or more coordinates to the one the line ends with, keeping the line
/// within its limit.
bool Append(PenInstruction kind, PlotUnits to) {
  PageState& page = Driver().page;
  const PlotUnits from = page.pen;
  const std::string pair = std::to_string(to.x - from.x) + "," + std::to_string(to.y - from.y);
  page.pen = to;
  constexpr std::size_t kEnding = 1;  // the ';' that ends the open instruction
  if (page.open == kind && page.line.size() + 1 + pair.size() + kEnding <= kMaxLineLength) {
    page.line += ',';
    page.line += pair;
    return true;
  }
  if (page.open != PenInstruction::kNone) {
    page.line += ';';
    page.open = PenInstruction::kNone;
  }
  const std::string_view name = kind == PenInstruction::kUp ? kPenUp : kPenDown;
  if (page.line.size() + name.size() + pair.size() + kEnding > kMaxLineLength && !WriteLine()) {
    return false;
  }
  page.line += name;
  page.line += pair;
  page.open = kind;
  return true;
}

bool PenUpTo(PlotUnits to) {
  if (Driver().page.pen == to) return true;
  return Append(PenInstruction::kUp, to);
}

/// The part of a segment inside the window, edges included; none when it misses.
std::optional<std::pair<host::Point2D, host::Point2D>> Clip(host::Point2D a, host::Point2D b) {
  const host::Box2D& window = Driver().window;
  double enter = 0.0;
  double leave = 1.0;
  const host::Point2D d = b - a;
  // Each edge as p t <= q.
  const double p[] = {-d.x, d.x, -d.y, d.y};
  const double q[] = {a.x - window.min.x, window.max.x - a.x, a.y - window.min.y,
                      window.max.y - a.y};
  for (int edge = 0; edge < 4; ++edge) {
    if (p[edge] == 0.0) {
      if (q[edge] < 0.0) return std::nullopt;
      continue;
    }
    const double t = q[edge] / p[edge];
    if (p[edge] < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  if (enter > leave) return std::nullopt;
  const host::Point2D from = enter > 0.0 ? a + d * enter : a;
  const host::Point2D to = leave < 1.0 ? a + d * leave : b;
  return std::pair{from, to};
}

bool CutSegment(host::Point2D from, host::Point2D to) {
  Driver().page.current = to;
  const auto inside = Clip(from, to);
  if (!inside) return true;
  const PlotUnits start = OnPage(inside->first);
  const PlotUnits end = OnPage(inside->second);
  if (!PenUpTo(start)) return false;
  if (end == start) return true;
  return Append(PenInstruction::kDown, end);
}

/// Enough equal steps in t that no chord strays from the curve by more than the tolerance.
int FlatteningSteps(const host::Cubic& c, double tolerance) {
  const double bend =
      std::max(host::Length(c.p0 - c.p1 * 2.0 + c.p2), host::Length(c.p1 - c.p2 * 2.0 + c.p3));
  // A chord of a step h strays at most h^2 / 8 times the largest second derivative, 6 bend.
  const double steps = std::ceil(std::sqrt(0.75 * bend / tolerance));
  if (!(steps >= 1.0)) return 1;
  return static_cast<int>(std::min(steps, static_cast<double>(kMaxFlatteningSteps)));
}

/// Whether a curve lies wholly beyond one edge of the window, so that every chord of it misses
/// the window: its control points bound it.
bool IsOffWindow(const host::Cubic& part) {
  host::Box2D box;
  for (host::Point2D p : {part.p0, part.p1, part.p2, part.p3}) host::ExtendBBox(p, box);
  return IsBoxOffWindow(box);
}

/// The part of a curve between two parameters.
host::Cubic PartOf(const host::Cubic& c, double from, double to) {
  const host::Cubic head = host::SplitCubic(c, to).first;
  return host::SplitCubic(head, from / to).second;
}

}  // namespace

bool IsBoxOffWindow(const host::Box2D& box) {
  double size = 1.0;
  for (host::Point2D p : {box.min, box.max}) size = std::max({size, std::abs(p.x), std::abs(p.y)});
  const host::Box2D& window = Driver().window;
  for (host::Point2D p : {window.min, window.max})
    size = std::max({size, std::abs(p.x), std::abs(p.y)});
  const double margin = kOffWindowShare * size;
  return box.max.x < window.min.x - margin || box.min.x > window.max.x + margin ||
         box.max.y < window.min.y - margin || box.min.y > window.max.y + margin;
}

void PassOver(host::Point2D to) { Driver().page.current = to; }

}  // namespace standin::pallund

namespace host {

using standin::pallund::Driver;

void ResetPlotPosition(int /*mode*/) {
  standin::pallund::PageState& page = Driver().page;
  page = {};
  page.line = standin::pallund::kRelative;
}

bool PlotMoveTo(Point2D point) {
  const Box2D& window = Driver().window;
  const Point2D inside{std::clamp(point.x, window.min.x, std::max(window.min.x, window.max.x)),
                       std::clamp(point.y, window.min.y, std::max(window.min.y, window.max.y))};
  Driver().page.current = point;
  return standin::pallund::PenUpTo(standin::pallund::OnPage(inside));
}

bool PlotPenDownTo(Point2D point) {
  if (!IsFinite(point)) return false;
  return standin::pallund::CutSegment(Driver().page.current, point);
}

bool PlotLineTo(Point2D from, Point2D to) {
  if (!IsFinite(from) || !IsFinite(to)) return false;
  return standin::pallund::CutSegment(from, to);
}

bool PlotCubicCurve(const Cubic& curve) {
  for (Point2D p : {curve.p0, curve.p1, curve.p2, curve.p3}) {
    if (!IsFinite(p)) return false;
  }
  // Runs of chords off the window would write nothing: they are passed over, and the chords
  // that are cut start from the very points that the whole walk would have reached.
  if (standin::pallund::IsOffWindow(curve)) {
    standin::pallund::PassOver(curve.p3);
    return true;
  }
  const double tolerance =
      std::max(GetHostState().curve_tolerance, standin::pallund::kMinimumTolerance);
  const int steps = standin::pallund::FlatteningSteps(curve, tolerance);
  const auto point = [&](int i) {
    return i == steps ? curve.p3 : curve.At(static_cast<double>(i) / steps);
  };
  Point2D from = curve.p0;
  for (int first = 0; first < steps; first += standin::pallund::kStepsPerRun) {
    const int last = std::min(first + standin::pallund::kStepsPerRun, steps);
    if (steps > standin::pallund::kStepsPerRun &&
        standin::pallund::IsOffWindow(standin::pallund::PartOf(
            curve, static_cast<double>(first) / steps, static_cast<double>(last) / steps))) {
      from = point(last);
      standin::pallund::PassOver(from);
      continue;
    }
    for (int i = first + 1; i <= last; ++i) {
      const Point2D to = point(i);
      if (!standin::pallund::CutSegment(from, to)) return false;
      from = to;
    }
  }
  return true;
}

bool PlotFlush() { return standin::pallund::WriteLine(); }

bool EndPlotPage() { return standin::pallund::PenUpTo({0, 0}) && standin::pallund::WriteLine(); }

}  // namespace host
