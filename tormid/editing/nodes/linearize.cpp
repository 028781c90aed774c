// Making parts of paths straight: the section between two marked nodes, every run of marked
// nodes, or a section between two clicked points, each replaced by one straight segment.

#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "tormid/editing/nodes/node_frame.h"
#include "tormid/editing/nodes/sections.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace tormid::nodes {

using host::FuncStatus;
using host::Handle;
using host::Point2D;
using host::StatusWord;

namespace {

/// The first two marked nodes, start node included, as a section between their points.
std::optional<PathSection> GetTwoMarkedNodes(Handle path) {
  PathSection section;
  section.path = path;
  int found = 0;
  for (Handle node = NodesOf(path).start; node != host::kNoHandle && found < 2;
       node = NextNode(node)) {
    if (!IsMarked(node)) continue;
    if (found++ == 0) {
      section.first = host::GetNodePoint(node);
      section.first_node = node;
    } else {
      section.second = host::GetNodePoint(node);
      section.second_node = node;
    }
  }
  if (found < 2) return std::nullopt;
  return section;
}

bool ClearMark(Handle node) { return !IsMarked(node) || SetNodeMark(node, false); }

/// Deletes the nodes after `from` up to, not including, `to`.
bool DeleteBetween(Handle from, Handle to) {
  for (Handle node = NextNode(from); node != host::kNoHandle && node != to;) {
    const Handle after = NextNode(node);
    if (!host::DeleteEntity(node)) return false;
    node = after;
  }
  return true;
}

/// One run F..G of marked nodes becomes one line from F's point to G's. Gives the node after
/// the run.
std::optional<Handle> StraightenRun(Handle path, Handle f, Handle g) {
  const PathNodes nodes = NodesOf(path);
  const bool g_closes = g == nodes.last && nodes.closed;
  if (f == nodes.start && nodes.closed && !ClearMark(nodes.last)) return std::nullopt;
  const Point2D q = host::GetNodePoint(g);
  if (!ClearMark(f) || !DeleteBetween(f, g)) return std::nullopt;
  const Handle line = CreateLineNodeAfter(nodes.head, g, q, g_closes);
  if (line == host::kNoHandle || !host::DeleteEntity(g)) return std::nullopt;
  if (g_closes && !ClearMark(nodes.start)) return std::nullopt;
  return NextNode(line);
}

/// A run that passes through the start point of a closed path, from the start node to G:
/// the marked run before the closing node joins it, and the path then starts at G's point.
std::optional<Handle> StraightenWrappedRun(Handle path, Handle g) {
  const PathNodes nodes = NodesOf(path);
  const Point2D q = host::GetNodePoint(g);
  const Handle r = PreviousNode(nodes.last);
  if (!IsMarked(r)) return StraightenRun(path, nodes.start, g);
  Handle k = r;
  while (PreviousNode(k) != host::kNoHandle && IsMarked(PreviousNode(k))) k = PreviousNode(k);
  if (PreviousNode(k) == host::kNoHandle) return std::nullopt;
  if (!DeleteBetween(k, host::kNoHandle)) return std::nullopt;  // L and the nodes before it
  if (CreateLineNodeAfter(nodes.head, k, q, true) == host::kNoHandle || !ClearMark(k)) {
    return std::nullopt;
  }
  if (!DeleteBetween(nodes.start, g) || !host::DeleteEntity(g)) return std::nullopt;
  if (!SetNodePoint(nodes.start, q) || !ClearMark(nodes.start)) return std::nullopt;
  return NextNode(nodes.start);
}

bool StraightenMarkedRuns(Handle path) {
  Handle node = NodesOf(path).start;
  while (node != host::kNoHandle) {
    if (!IsMarked(node)) {
      node = NextNode(node);
      continue;
    }
    const PathNodes nodes = NodesOf(path);
    const Handle f = node;
    Handle g = host::kNoHandle;
    Handle x = NextNode(f);
    while (x != host::kNoHandle && IsMarked(x)) {
      g = x;
      x = NextNode(x);
    }
    if (x == host::kNoHandle) {
      if (f == nodes.last) return true;
      if (nodes.closed && f == nodes.start && g == nodes.last) {
        host::ClearNodeMarks(path);
        return true;
      }
      return StraightenRun(path, f, g).has_value();
    }
    std::optional<Handle> next;
    if (g == host::kNoHandle) {
      if (!ClearMark(f)) return false;
      next = NextNode(x);
    } else if (nodes.closed && f == nodes.start) {
      next = StraightenWrappedRun(path, g);
    } else {
      next = StraightenRun(path, f, g);
    }
    if (!next) return false;
    node = *next;
  }
  return true;
}

/// The batch mode; none when no selected path has marked nodes.
std::optional<int> StraightenMarked(FuncStatus& status) {
  std::vector<Handle> selected;
  const std::uint32_t count = host::GetHostState().selection_count;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    selected.push_back(host::GetSelectionSlot(slot));
  }
  BatchWalk walk;
  const auto fail = [&] {
    walk.Finish();
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  };
  for (Handle path : selected) {
    if (!host::IsPathEntity(path)) continue;
    const std::size_t marked = host::CountMarkedNodes(path);
    if (marked == 0) continue;
    walk.Begin(path);
    Handle result = path;
    if (marked == 2) {
      std::optional<PathSection> section = GetTwoMarkedNodes(path);
      if (!section) return fail();
      const std::optional<Handle> straightened = StraightenSection(*section);
      if (!straightened) return fail();
      result = *straightened;
    } else if (!StraightenMarkedRuns(path) || !RefreshPath(path)) {
      return fail();
    }
    walk.Add(result);
  }
  if (!walk.processed()) return std::nullopt;
  host::HideSelectionMarks();
  host::ClearSelection();
  walk.Finish();
  return EndWith(status, StatusWord::kNothingDone, host::kDoneResult);
}

int StraightenClicked(FuncStatus& status) {
  const std::optional<PathPick> pick = PickPointOnPath(status, kPromptFirstPoint, true);
  if (!pick) return host::kNotDoneResult;
  for (Handle object : host::SelectedObjects()) host::ClearNodeMarks(object);
  TemporarySelection shown(pick->path, true);
  std::optional<PathPlace> second;
  host::ToolContext& tool = host::GetToolContext();
  while (!second) {
    host::ShowPrompt(kPromptSecondPoint);
    tool.Init();
    Point2D first = pick->place.point;
    tool.SetRubberBand(&host::RubPathPick, &first);
    const Point2D at = host::GetUserPoint(status);
    if (status.status != StatusWord::kPoint) return host::kNotDoneResult;
    second = ClosestPointOnThePath(at, pick->path);
    if (!second) host::ShowErrorNumber(host::ErrorMessage::kSecondPointNotOnPath);
  }
  const std::optional<PathSection> section = AdjustSection(
      status, {pick->place.point, second->point, pick->place.node, second->node, pick->path});
  if (!section) return host::kNotDoneResult;
  status.status = StatusWord::kDone;
  const host::Box2D box = host::GetEntityBox(pick->path);
  const bool was_selected = shown.was_selected();
  shown.End();
  if (IsEmptySection(*section)) return EndWith(status, StatusWord::kDone, host::kDoneResult);
  PathSection ordered = *section;
  if (!OrderSectionPoints(ordered)) {
    return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  }
  const std::optional<Handle> straightened = StraightenSection(ordered);
  if (!straightened) return EndWith(status, StatusWord::kNothingDone, host::kNotDoneResult);
  if (was_selected && *straightened != pick->path) {
    host::RemoveFromSelection(pick->path);
    host::AddToSelection(*straightened);
  }
  host::RedrawWorldBox(box, kRedrawMode);
  return EndWith(status, StatusWord::kDone, host::kDoneResult);
}

}  // namespace

}  // namespace tormid::nodes

SARVELLO_EXPORT int HF_Linearize(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] {
    if (const std::optional<int> result = tormid::nodes::StraightenMarked(*status)) {
      return *result;
    }
    return tormid::nodes::StraightenClicked(*status);
  });
}
