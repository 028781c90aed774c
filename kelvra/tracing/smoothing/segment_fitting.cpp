// Sections of a path and their refit: line runs through the tracer's point-list fitter, the
// rest by ranges.

#include "kelvra/tracing/smoothing/segment_fitting.h"

#include <cmath>
#include <cstddef>
#include <span>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_append.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/tracing/smoothing/line_run_fit.h"

namespace kelvra {

namespace {

/// 15 and 5 degrees: the sharpest joints inside a section of lines, resp. of cubics.
constexpr double kMostLineJointTurn = 0.261799387;
constexpr double kMostCubicJointTurn = 0.087266462;
/// In tolerances: the largest bulge of an S-shaped cubic, and the longest line, in a section.
constexpr double kBulgeLimit = 2.0;
constexpr double kLineLengthLimit = 6.0;

bool IsLine(const PathMeasures& measures, std::int32_t e) {
  return measures.type(e) == ElementType::kLine;
}

/// Whether element p may follow element r = p - 1 in a section of k elements whose curvatures
/// sum to `curvature_sum`.
bool JoinsSection(const PathMeasures& measures, double t, std::int32_t p, std::int32_t k,
                  double curvature_sum) {
  const std::int32_t r = p - 1;
  const ElementMeasure& mp = measures[p];
  const ElementMeasure& mr = measures[r];
  const bool p_line = IsLine(measures, p);
  const bool r_line = IsLine(measures, r);
  const double bulge_limit = kBulgeLimit * t;
  const double length_limit = kLineLengthLimit * t;
  if (mp.bulge_kind == BulgeKind::kSShape && mp.bulge > bulge_limit) return false;
  if (mr.bulge_kind == BulgeKind::kSShape && mr.bulge > bulge_limit) return false;
  if (r_line && !p_line && mr.length > length_limit) return false;
  if (p_line && !r_line && mp.length > length_limit) return false;
  if (r_line && p_line && (mp.length > length_limit || mp.joint_turn > kMostLineJointTurn)) {
    return false;
  }
  const bool small = std::fabs(mp.bulge) < (2.0 - 0.5 * mp.joint_turn) * t &&
                     mp.length <= (3.0 - 0.5 * mp.joint_turn) * t;
  if (small || r_line || p_line) return true;
  if (mp.joint_turn > kMostCubicJointTurn) return false;
  if (mp.bulge * mr.bulge < 0.0 && std::fabs(mp.bulge) > bulge_limit) return false;
  const double average = (curvature_sum + mr.curvature) / (k + 1);
  return std::fabs(mp.curvature - average) <= 0.6 * (mp.curvature + average);
}

/// Appends the run's own lines unchanged; a path that is this one run replaces the output.
Code KeepRunLines(const PathRecord& path, const FitRange& run, bool whole_path,
                  PathRecord& output) {
  if (whole_path) {
    output = path;
    return Code::kDone;
  }
  const auto from = static_cast<std::size_t>(run.first_slot) + 1;
  const auto slots = static_cast<std::size_t>(run.last_start - run.first_slot) + 1;
  return AppendSlotsToPath(output, std::span<const Point2D>(path.points).subspan(from, slots),
                           std::span<const ElementCode>(path.codes).subspan(from, slots), {},
                           run.last_element - run.first_element + 1);
}

/// Appends a run of lines fitted by the tracer's point-list fitter. A path that is this one
/// closed run is fitted closed, without its repeated closing point, and replaces the output.
Code AppendLineRun(const PathRecord& path, double tolerance, const FitRange& run,
                   bool whole_closed_path, PathRecord& output) {
  const std::int32_t count = run.last_start - run.first_slot + (whole_closed_path ? 1 : 2);
  const std::span<const Point2D> points(path.points.data() + run.first_slot,
                                        static_cast<std::size_t>(count));
  Result<PathRecord> fitted = FitLineRun(points, whole_closed_path, tolerance);
  if (!fitted) return fitted.code();
  // A loop narrower than the tolerance fits down to one open line, which encloses nothing and
  // would no longer be closed: it keeps its own lines.
  if (whole_closed_path && !PathEndsMeet(*fitted)) {
    return KeepRunLines(path, run, true, output);
  }
  // Lines long beside the tolerance come back one cubic each, with a rounding cubic of their
  // own at every corner between spans: a polygon of few long edges would gain nodes. The pass
  // is to rebuild with fewer elements, so such a run keeps its own lines.
  if (fitted->element_count > run.last_element - run.first_element + 1) {
    return KeepRunLines(path, run, whole_closed_path, output);
  }
  const std::size_t from = whole_closed_path ? 0 : 1;
  if (whole_closed_path) {
    output.points.clear();
    output.codes.clear();
  }
  const auto all = std::span<const Point2D>(fitted->points);
  const auto codes = std::span<const ElementCode>(fitted->codes);
  return AppendSlotsToPath(output, all.subspan(from), codes.subspan(from), {},
                           fitted->element_count);
}

}  // namespace

FitSection GrowSection(const PathMeasures& measures, double tolerance, std::int32_t first,
                       std::int32_t first_slot) {
  const std::int32_t count = measures.count();
  std::int32_t lines = 0;
  while (first + lines < count && IsLine(measures, first + lines)) ++lines;
  if (lines >= kFewestRunLines) {
    const std::int32_t last = first + lines - 1;
    return {{first_slot, first, measures.start_slot(last), last}, true};
  }
  std::int32_t k = 1;
  double curvature_sum = measures[first].curvature;
  std::int32_t j = first;
  while (j < count - 1 && k < kMostSectionElements) {
    if (!JoinsSection(measures, tolerance, j + 1, k, curvature_sum)) break;
    curvature_sum += measures[j + 1].curvature;
    ++k;
    ++j;
  }
  return {{first_slot, first, measures.start_slot(j), j}, false};
}

std::vector<FitSection> SplitIntoSections(const PathMeasures& measures, double tolerance) {
  std::vector<FitSection> sections;
  if (measures.count() == 1) {
    sections.push_back({{0, 0, 0, 0}, false});
    return sections;
  }
  std::int32_t element = 0;
  std::int32_t slot = 0;
  while (element < measures.count()) {
    const FitSection section = GrowSection(measures, tolerance, element, slot);
    sections.push_back(section);
    element = section.range.last_element + 1;
    slot = measures.end_slot(section.range.last_element);
  }
  return sections;
}

Code FitPathElements(double tolerance, PathRecord& path) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  const SlotGeometry slots = ComputeSlotGeometry(path);
  Result<PathMeasures> measures = MeasureElements(path);
  if (!measures) return measures.code();
  const std::vector<FitSection> sections = SplitIntoSections(*measures, tolerance);

  PathRecord output;
  output.points.reserve(path.points.size());
  output.codes.reserve(path.codes.size());
  output.points.push_back(path.point(0));
  output.codes.push_back(ElementCode::kStart);
  const bool closed = PathEndsMeet(path);
  for (const FitSection& section : sections) {
    const Code code =
        section.line_run
            ? AppendLineRun(path, tolerance, section.range, sections.size() == 1 && closed, output)
            : FitSectionRanges(path, tolerance, section.range, *measures, slots, output);
    if (Failed(code)) return code;
  }
  path = std::move(output);
  return Code::kDone;
}

}  // namespace kelvra
