#include "kelvra/regions/commands/outline_regions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/messages.h"
#include "host/selection.h"
#include "kelvra/kernel/fit/curves_to_arcs.h"
#include "kelvra/kernel/fit/refit_curves.h"
#include "kelvra/kernel/fit/segment_reduction.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/commands/hole_reach.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

using host::OutlineParams;
using host::OutlineSide;

/// New outlines are written unfilled.
constexpr int kOutlineFillWord = 0;
/// Percentages of the selection's size: its box's diagonal times this.
constexpr double kHalfSquareRootTwo = 0.707106781;
constexpr double kPercent = 0.01;
/// The tolerance of the lines, arcs and refits of a run: a fifth of the distance, within these.
constexpr double kRunToleranceCeiling = 0.001;
constexpr double kRunToleranceFloor = 1e-4;
constexpr double kRunToleranceShare = 0.2;

void BusyStep() { host::SetBusyState(host::BusyState::kStep); }

double RunTolerance(double distance) {
  const double t = std::min(kRunToleranceShare * std::abs(distance), kRunToleranceCeiling);
  return t > kRunToleranceFloor ? t : kRunToleranceFloor;
}

void ExtendByTopLevel(const RegionList& list, host::Box2D& box) {
  for (const RegionRecord* region : list) ExtendBBox(region->box, box);
}

/// Holes nested into their shapes and given their direction: outlines counter-clockwise.
Code NestAndOrient(RegionList& list) {
  if (const Code code = NestRegions({RegionRelation, HostProgress()}, list); Failed(code)) {
    return code;
  }
  return OrientRegionTree(list, Winding::kOutlinesCounterClockwise);
}

Code NestAndDropHoles(RegionList& list) {
  if (const Code code = NestRegions({RegionRelation, HostProgress()}, list); Failed(code)) {
    return code;
  }
  DropRegionChildren(list);
  return Code::kDone;
}

/// A copy with its lines and arcs merged, for the next pass.
Result<RegionList> ReducedCopy(const RegionList& list, double tolerance) {
  RegionList copy = CopyRegionList(CopyDepth::kRegionsOnly, list);
  if (const Code code = ReduceSegmentsInRegions(tolerance, copy); Failed(code)) return code;
  return copy;
}

Code WriteTree(const RegionList& list, host::Handle layer, bool undoable) {
  const Result<host::Handle> written =
      WriteRegionsAsPath(list, WriteTarget{layer, undoable, kOutlineFillWord});
  return written ? Code::kDone : written.code();
}

/// The selection as one flat list of regions, its size and the redraw box taken. Each region
/// keeps the number of the object it came from, counted from 1 in the order of the selection.
Code ReadSelection(OutlineParams& params, RegionList& list, host::Box2D& redraw) {
  std::int32_t source = 0;
  for (const host::Handle object : host::SelectedObjects()) {
    Result<RegionList> regions = ReadEntityRegions(object, ConversionMode::kFlat);
    if (!regions) return regions.code();
    ++source;
    for (RegionRecord* region : *regions) region->source = source;
    list.splice(std::move(*regions));
  }
  BusyStep();
  const bool no_holes = params.side == OutlineSide::kOutwardWithoutHoles;
  if (params.orient || no_holes) {
    if (const Code code = NestAndOrient(list); Failed(code)) return code;
    if (no_holes) DropRegionChildren(list);
  }
  BusyStep();
  ExtendByTopLevel(list, redraw);
  return Code::kDone;
}

Code DeleteSelection() {
  for (const host::Handle object : host::SelectedObjects()) {
    const bool deleted = host::GetEntityRecord(object).kind == host::EntityKind::kGroup
                             ? host::DeleteGroupEntity(object)
                             : host::DeleteEntity(object);
    if (!deleted) return Code::kHostCallFailed;
  }
  return Code::kDone;
}

/// Gives each hole back to a shape of the object it was drawn in, where the nesting put it below
/// a shape of another object that coincides with that one: of two copies of a shape stacked
/// exactly, the first would take both holes and the second, welded over it with none, fill its
/// counter. A hole stays where it is when no such copy of its shape holds it, or when it or its
/// shape comes from no known object.
Code ReturnHolesToTheirShapes(RegionList& units) {
  for (RegionRecord* unit : units) {
    for (RegionRecord* hole : unit->children) {
      if (hole->source == 0 || hole->source == unit->source) continue;
      for (RegionRecord* copy : units) {
        if (copy == unit || copy->source != hole->source) continue;
        if (!BoxesOverlap(copy->box, unit->box)) continue;
        const Result<Relation> same = RegionRelation(*copy, *unit, HostProgress());
        if (!same) return same.code();
        if (*same != Relation::kCoincident) continue;
        const Result<Relation> within = RegionRelation(*hole, *copy, HostProgress());
        if (!within) return within.code();
        if (*within == Relation::kInside) {
          copy->children.push_back(unit->children.remove(hole));
          break;
        }
      }
    }
  }
  return Code::kDone;
}

/// The welded offset of shapes whose holes another shape's offset may reach (the island in a
/// counter, or a neighbour's tail running into it). A shape's offset is its outline's with its
/// own holes' cut out of it; welded as one flat list, a hole's offset would cut into every
/// outline that it crosses, and an outline that covers it would fill it. So each shape is
/// offset and welded with its holes first, and the shapes are welded together after. A shape
/// drawn within another of its direction is no hole of it: it is a shape of its own, and its
/// holes are its own (a dot's band within the dot: were its hole taken for an island, its grown
/// offset would cut the dot's inline away). None when no hole is within reach of another shape:
/// the whole list is then welded at once.
Result<std::optional<RegionList>> WeldedOffsetByUnits(const RegionList& list,
                                                      const OffsetArguments& args) {
  // Where the boxes already show that no hole lies within reach, the shapes need no nesting.
  if (ClearlyNoHoleWithinReach(list, std::abs(args.distance))) return std::optional<RegionList>{};
  RegionList shapes = CopyRegionList(CopyDepth::kRegionsOnly, list);
  RegionList open = SeparateOpenRegions(shapes);
  if (const Code code = NestRegions({RegionRelation, HostProgress()}, shapes); Failed(code)) {
    return code;
  }
  FlattenRegionTreeByDirection(shapes);
  if (const Code code = ReturnHolesToTheirShapes(shapes); Failed(code)) return code;
  if (!AnyHoleWithinReach(shapes, open, std::abs(args.distance))) {
    return std::optional<RegionList>{};
  }
  // Open paths come out as bands, welded with the rest; what stays open is kept apart.
  Result<RegionList> bands = OffsetTopRegions(BandedOffset::kYes, open, args);
  if (!bands) return bands.code();
  RegionList welded = std::move(*bands);
  RegionList still_open = SeparateOpenRegions(welded);
  while (std::unique_ptr<RegionRecord> shape = shapes.pop_front()) {
    RegionList own(std::move(shape));
    FlattenRegionList(own);
    Result<RegionList> offset = OffsetTopRegions(BandedOffset::kYes, own, args);
    if (!offset) return offset.code();
    if (!offset->empty()) {
      if (const Code code = UnionRegionList(*offset, {HostProgress()}); Failed(code)) return code;
    }
    welded.splice(std::move(*offset));
    BusyStep();
  }
  if (!welded.empty()) {
    if (const Code code = UnionRegionList(welded, {HostProgress()}); Failed(code)) return code;
  }
  FlattenRegionList(welded);
  welded.splice(std::move(still_open));
  return std::optional<RegionList>(std::move(welded));
}

/// The source shapes of a welded band, welded as the pass welds its offsets: the same walk at no
/// distance, under which every shape stands for itself. Left apart, shapes that overlap would
/// cross each other inside the band, and the knife would cut along both outlines.
Result<RegionList> WeldedSources(const RegionList& sources, OutlinePass pass) {
  pass.distance = 0.0;
  host::Box2D within_sources = host::Box2D::Empty();
  return OffsetOutlinePass(sources, pass, kOutlineMaxTolerance, within_sources);
}

struct Passes {
  OutlinePass first;   // every pass's offset
  OutlinePass second;  // the ring's width of a two-distance pass
  bool two_distances = false;
  bool contour_only = false;
  double tolerance = 0.0;
};

/// Writes every pass. `list` is what the next pass offsets, `inner` the source shapes (read by
/// the plain band alone, empty for the others).
Code RunPasses(host::Handle layer, bool undoable, const Passes& passes, std::uint16_t count,
               RegionList list, RegionList inner, host::Box2D& redraw) {
  const double tol = passes.tolerance;
  for (std::uint16_t p = 0; p < count; ++p) {
    const bool last = count - 1 <= p;
    // The shapes are read for this pass alone: the next offsets this one's results.
    Result<RegionList> r1 =
        OffsetOutlinePass(std::move(list), passes.first, kOutlineMaxTolerance, redraw);
    if (!r1) return r1.code();
    BusyStep();
    RegionList next;
    if (passes.two_distances) {
      Result<RegionList> r2 = OffsetOutlinePass(*r1, passes.second, kOutlineMaxTolerance, redraw);
      if (!r2) return r2.code();
      BusyStep();
      if (!last) {
        Result<RegionList> copy = ReducedCopy(*r2, tol);
        if (!copy) return copy.code();
        next = std::move(*copy);
      }
      if (const Code code = WriteOutlineBand(layer, undoable, tol, std::move(*r2), std::move(*r1));
          Failed(code)) {
        return code;
      }
    } else if (passes.contour_only) {
      if (!last) {
        Result<RegionList> copy = ReducedCopy(*r1, tol);
        if (!copy) return copy.code();
        next = std::move(*copy);
      }
      if (const Code code = RefitCurvesInRegions(true, tol, *r1); Failed(code)) return code;
      if (const Code code = NestRegionsBySize({RegionRelation, HostProgress()}, *r1);
          Failed(code)) {
        return code;
      }
      if (const Code code = WriteTree(*r1, layer, undoable); Failed(code)) return code;
      BusyStep();
    } else {
      // Every band starts at the source shapes; the next pass offsets this one's offset.
      RegionList next_inner;
      if (!last) {
        Result<RegionList> inner_copy = ReducedCopy(inner, tol);
        if (!inner_copy) return inner_copy.code();
        Result<RegionList> copy = ReducedCopy(*r1, tol);
        if (!copy) return copy.code();
        next_inner = std::move(*inner_copy);
        next = std::move(*copy);
      }
      BusyStep();
      if (const Code code =
              WriteOutlineBand(layer, undoable, tol, std::move(*r1), std::move(inner));
          Failed(code)) {
        return code;
      }
      inner = std::move(next_inner);
    }
    list = std::move(next);
  }
  return Code::kDone;
}

}  // namespace

OutlinePass PassFor(const OutlineParams& params, double distance) {
  OutlinePass pass;
  pass.distance = distance;
  pass.side = params.side == OutlineSide::kInward ? OffsetSide::kLeft : OffsetSide::kRight;
  pass.no_holes = params.side == OutlineSide::kOutwardWithoutHoles;
  pass.corner = static_cast<CornerMode>(params.corner);
  pass.weld = params.weld;
  return pass;
}

Code DrawOutlineRegions(host::Handle layer, OutlineParams& params, bool undoable,
                        host::Box2D& redraw) {
  redraw = host::Box2D::Empty();
  RegionList list;
  if (const Code code = ReadSelection(params, list, redraw); Failed(code)) return code;

  params.distance = std::abs(params.distance);
  params.second_distance = std::abs(params.second_distance);
  const Result<double> d1 = ScaledOffsetDistance(params, params.distance, list);
  if (!d1) return d1.code();
  const Result<double> d2 = ScaledOffsetDistance(params, params.second_distance, list);
  if (!d2) return d2.code();

  FlattenRegionList(list);
  Passes passes;
  passes.first = PassFor(params, *d1);
  passes.second = PassFor(params, *d2);
  passes.two_distances = std::abs(params.second_distance) >= kNoSecondDistance;
  passes.contour_only = params.contour_only;
  passes.tolerance = RunTolerance(*d1);
  if (const Code code = CurvesToArcsInRegions(passes.tolerance, list); Failed(code)) return code;
  // Only the plain band starts at the source shapes; the other passes never read them.
  const bool bands_from_source = !passes.two_distances && !passes.contour_only;
  RegionList inner;
  if (bands_from_source && passes.first.weld) {
    Result<RegionList> welded = WeldedSources(list, passes.first);
    if (!welded) return welded.code();
    inner = std::move(*welded);
  } else if (bands_from_source) {
    inner = CopyRegionList(CopyDepth::kRegionsOnly, list);
  }
  BusyStep();

  if (const Code code = RunPasses(layer, undoable, passes, params.repeat_count, std::move(list),
                                  std::move(inner), redraw);
      Failed(code)) {
    return code;
  }
  if (!params.keep_objects) return DeleteSelection();
  return Code::kDone;
}

namespace {

/// OffsetOutlinePass of a list that is only read, or of one taken over (an rvalue), whose shapes
/// the offset lets go one by one.
template <class Sources>
Result<RegionList> OffsetPass(Sources&& list, const OutlinePass& pass, double max_tolerance,
                              host::Box2D& redraw) {
  BusyStep();
  const OffsetArguments args{pass.distance, max_tolerance, pass.side,     pass.corner,
                             true,          true,          HostProgress()};
  if (pass.weld && !pass.no_holes) {
    Result<std::optional<RegionList>> by_units = WeldedOffsetByUnits(list, args);
    if (!by_units) return by_units.code();
    if (*by_units) {
      ExtendByTopLevel(**by_units, redraw);
      return std::move(**by_units);
    }
  }
  Result<RegionList> offset =
      OffsetTopRegions(BandedOffset::kYes, std::forward<Sources>(list), args);
  if (!offset) return offset.code();
  RegionList result = std::move(*offset);
  ExtendByTopLevel(result, redraw);
  if (pass.no_holes) {
    if (const Code code = NestAndDropHoles(result); Failed(code)) return code;
    BusyStep();
  }
  if (pass.weld) {
    RegionList open = SeparateOpenRegions(result);
    if (!result.empty()) {
      if (const Code code = UnionRegionList(result, {HostProgress()}); Failed(code)) return code;
      if (pass.no_holes) {
        if (const Code code = NestAndDropHoles(result); Failed(code)) return code;
      }
    }
    BusyStep();
    FlattenRegionList(result);
    result.splice(std::move(open));
  }
  return result;
}

}  // namespace

Result<RegionList> OffsetOutlinePass(const RegionList& list, const OutlinePass& pass,
                                     double max_tolerance, host::Box2D& redraw) {
  return OffsetPass(list, pass, max_tolerance, redraw);
}

Result<RegionList> OffsetOutlinePass(RegionList&& list, const OutlinePass& pass,
                                     double max_tolerance, host::Box2D& redraw) {
  return OffsetPass(std::move(list), pass, max_tolerance, redraw);
}

Code WriteOutlineBand(host::Handle layer, bool undoable, double tolerance, RegionList offset,
                      RegionList inner) {
  if (const Code code = RefitCurvesInRegions(true, tolerance, offset); Failed(code)) return code;
  if (const Code code = RefitCurvesInRegions(true, tolerance, inner); Failed(code)) return code;
  RegionList offset_open = SeparateOpenRegions(offset);
  RegionList inner_open = SeparateOpenRegions(inner);
  offset.splice(std::move(inner));
  if (const Code code = NestAndOrient(offset); Failed(code)) return code;
  BusyStep();
  offset.splice(std::move(offset_open));
  offset.splice(std::move(inner_open));
  return WriteTree(offset, layer, undoable);
}

Result<double> ScaledOffsetDistance(const OutlineParams& params, double distance,
                                    RegionList& list) {
  if (!params.percent) return distance;
  double covered = 0.0;
  for (RegionRecord* region : list) {
    if (!region->open) {
      covered += std::abs(region->area);
      continue;
    }
    const Result<double> closed = OpenRegionClosedArea(region->contours);
    if (!closed) return closed.code();
    covered += std::abs(*closed);
  }
  const Result<Box2D> box = RegionListBBox(list);
  if (!box) return box.code();
  const double box_area = box->Width() * box->Height();
  // A straight line's box has no area: it counts as covering its box.
  const double ratio =
      box_area > 0.0 ? std::min(std::sqrt(std::abs(covered / box_area)), 1.0) : 1.0;
  const double diagonal = PointDistance(box->min, box->max);
  return diagonal * kHalfSquareRootTwo * distance * ratio * kPercent;
}

Result<double> OpenRegionClosedArea(ContourList& contours) {
  if (contours.empty()) return Code::kEmpty;
  const std::optional<Point2D> end = ContourEnd(*contours.back());
  const std::optional<Point2D> start = ContourStart(*contours.front());
  if (!end || !start) return Code::kEmpty;
  ContourRecord* closing = contours.push_front(NewContourNode(MakeLinePath(*end, *start)));
  const Result<ContourMeasure> measure = ContourArea(contours);
  contours.remove(closing);
  if (!measure) return measure.code();
  return measure->area;
}

RegionList SeparateOpenRegions(RegionList& list) {
  RegionList open;
  for (RegionRecord* region : list) {
    if (region->open) open.push_back(list.remove(region));
  }
  return open;
}

void DropRegionChildren(RegionList& list) {
  for (RegionRecord* region : list) region->children.clear();
}

}  // namespace kelvra
