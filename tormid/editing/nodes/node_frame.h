#pragma once
// What every node command shares: reading a path's node list, the few edits that change it in
// place, the interaction pieces (a point on a path, the single-path and temporary selections,
// the release wait, the knife line), the split of a curve node, the order of two points along
// a path and the walk over the selected paths.
//
// A path is closed exactly when its last node carries the closing flag; nothing here looks at
// the geometry for that.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/guards.h"
#include "host/point_input.h"
#include "host/records.h"
#include "tormid/editing/hit_testing.h"

namespace tormid::nodes {

// Prompts of the node commands.
inline constexpr int kPromptFirstPoint = 43;
inline constexpr int kPromptSecondPoint = 44;
inline constexpr int kPromptPickOrFinish = 45;
inline constexpr int kPromptDragIt = 46;
inline constexpr int kPromptAddNode = 47;
inline constexpr int kPromptDeleteNode = 48;
inline constexpr int kPromptBreakPoint = 53;
inline constexpr int kPromptKnifeEnd = 62;
inline constexpr int kRedrawMode = 5;
/// Two points this close count as one on a node (the section builder's test).
inline constexpr double kSamePlace = 1e-8;

/// A path's node list as the commands read it.
struct PathNodes {
  host::Handle head = host::kNoHandle;
  host::Handle start = host::kNoHandle;
  host::Handle last = host::kNoHandle;
  bool closed = false;
};
PathNodes NodesOf(host::Handle path);
host::Handle NextNode(host::Handle node);
/// The node before, or 0 before the start node.
host::Handle PreviousNode(host::Handle node);
bool IsLineNode(host::Handle node);
bool IsCurveNode(host::Handle node);
bool IsMarked(host::Handle node);
bool HasClosingFlag(host::Handle node);

// Edits. Each gives false (or 0) when the host refuses.
/// Sets or clears a node's mark.
bool SetNodeMark(host::Handle node, bool marked);
/// Sets or clears a node's closing flag.
bool SetClosingFlag(host::Handle node, bool closing);
/// Moves a start or line node's point.
bool SetNodePoint(host::Handle node, host::Point2D point);
/// Gives a curve node the control points and end of a cubic from its previous point, its box
/// following.
bool SetCurveNode(host::Handle node, const host::Cubic& curve);
/// A new line or curve node behind `after`, with flag bits 0x1, 0x2 and the closing flag clear
/// (set when `closing`).
host::Handle CreateLineNodeAfter(host::Handle head, host::Handle after, host::Point2D point,
                                 bool closing = false);
host::Handle CreateCurveNodeAfter(host::Handle head, host::Handle after, const host::Cubic& curve);
/// Brings a path's box and records in line with its edited nodes.
bool RefreshPath(host::Handle path);

/// Both halves of a curve node's segment, split at the point of it nearest to `point`.
struct CurveSplit {
  host::Cubic first;
  host::Cubic second;
};
CurveSplit SplitCurveNodeAt(host::Handle node, host::Point2D point);

/// The place on a path nearest to a point (its segment and the point snapped onto it), when
/// within the view's near tolerance; ties go to the first segment in path order, so a point on
/// a node belongs to the segment that ends there. For points known to lie on the path, such
/// as crossings, where the pick's first segment within reach may be a neighbour.
std::optional<PathPlace> NearestPlaceOnPath(host::Point2D point, host::Handle path);

// Interaction.
/// The pick loop: asks for a point until it lies on a path (showing message 43 first on each
/// miss when `say_miss`). None when the input ended otherwise; the status is then the input's.
std::optional<PathPick> PickPointOnPath(host::FuncStatus& status, int prompt, bool say_miss);
/// Makes the path the only selection, unless it already is.
void MakeOnlySelection(host::Handle path);
/// A path shown selected while a command waits for more points; taken out again on every way
/// out, unless it was selected before and `keep_selected` says to leave it.
class TemporarySelection {
 public:
  TemporarySelection(host::Handle path, bool keep_selected);
  ~TemporarySelection() { End(); }
  TemporarySelection(const TemporarySelection&) = delete;
  TemporarySelection& operator=(const TemporarySelection&) = delete;
  void MoveTo(host::Handle path);
  bool was_selected() const { return was_selected_; }
  void End();

 private:
  void Take(host::Handle path);
  host::Handle path_ = host::kNoHandle;
  bool keep_selected_ = false;
  bool was_selected_ = false;
};
/// Waits for the button to rise; it uses no input and says nothing.
void ReleaseWait(host::FuncStatus& status);

/// The knife line, from a first point off every path: a drag gives it at once; a click builds
/// it in steps (a second point, then ends moved by drags until the input ends). None when the
/// input ended otherwise. `record` holds the line as the knife's bands left it.
std::optional<host::KnifeLineRecord> ReadKnifeLine(host::FuncStatus& status, host::Point2D first);
/// Asks for a click or the end of input with `prompt` while `band` draws the record; Tab ends
/// the request too when `accept_tab`. Gives the point; the status says what came.
host::Point2D AskClickOrEnd(host::FuncStatus& status, int prompt, host::RubberBandFn band,
                            void* record, bool accept_tab = false);
/// Moves what a click picked, with `prompt` shown and the moving `band` drawing the record (and
/// the readout, unless none), until the button rises; false when the input ended otherwise.
bool DragWithBand(host::FuncStatus& status, int prompt, host::RubberBandFn band, void* record,
                  host::RubberBandFn readout = nullptr, void* readout_data = nullptr);

/// How a construction is adjusted by drags: the prompt and band while the user picks the part
/// to move, then the prompt, band and readout (none unless set) while it is dragged. The bands
/// draw from `record`.
struct DragAdjustment {
  void* record = nullptr;
  host::RubberBandFn pick_band = nullptr;
  host::RubberBandFn drag_band = nullptr;
  int pick_prompt = kPromptPickOrFinish;
  int drag_prompt = kPromptDragIt;
  host::RubberBandFn readout = nullptr;
  void* readout_data = nullptr;
};
/// Lets the user pick a part of the construction (`pick` is told the point) and drag it, again
/// and again until the input ends (true, the status left ended) or ends otherwise (false).
bool AdjustByDrags(host::FuncStatus& status, const DragAdjustment& steps,
                   const std::function<void(host::Point2D)>& pick);

/// What a knife may cut: every path of the layers that are not hidden, in layer and list order,
/// only the closed ones when `closed_only`.
std::vector<host::Handle> PathsOfUsableLayers(bool closed_only);
/// Whether `path` is still a path and the knife line meets its box.
bool KnifeMeetsBox(const host::KnifeLineRecord& knife, host::Handle path);

/// Two points on one path in path order, with the nodes whose segments hold them.
struct PathSection {
  host::Point2D first;
  host::Point2D second;
  host::Handle first_node = host::kNoHandle;
  host::Handle second_node = host::kNoHandle;
  host::Handle path = host::kNoHandle;
};
/// Puts the ends in path order; false when the host cannot tell it.
bool OrderSectionPoints(PathSection& section);

/// The walk over the selected paths of a batch mode: the busy state for the whole walk, the
/// document change opened before the first path's change, the redraw box of every processed
/// path. Finish closes what was opened and redraws.
class BatchWalk {
 public:
  BatchWalk();
  ~BatchWalk() { Finish(); }
  BatchWalk(const BatchWalk&) = delete;
  BatchWalk& operator=(const BatchWalk&) = delete;
  /// Before a path's first change: opens the change at the first, adds the box, a busy step.
  void Begin(host::Handle path);
  /// After a path: its (possibly grown) box.
  void Add(host::Handle path);
  bool processed() const { return change_.has_value(); }
  void Finish();

 private:
  std::optional<host::BusyScope> busy_;
  std::optional<host::DocumentChangeScope> change_;
  host::Box2D box_;
  bool finished_ = false;
};

/// Whether a band's phase asks for its construction to be drawn again: the pointer moved, or
/// the band ends.
inline bool RedrawsAtPhase(int phase) {
  constexpr int kMoved = 1;
  constexpr int kEnd = 4;
  return phase == kMoved || phase == kEnd;
}

/// Ends a command with a status word and a result.
int EndWith(host::FuncStatus& status, host::StatusWord word, int result);

}  // namespace tormid::nodes
