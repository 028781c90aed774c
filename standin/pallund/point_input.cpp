// Point input played from a queue. Before an input's result is returned, the installed rubber
// band runs as a mouse would move it: phase 0 at the first position, 1 and 3 at every position,
// then 4 and 5 at the final one, in client coordinates.

#include "host/point_input.h"

#include <array>
#include <cmath>
#include <deque>
#include <functional>

#include "host/messages.h"
#include "host/params/digitize.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "host/windowing.h"
#include "standin/pallund/internal.h"
#include "standin/session.h"

namespace {

// Plays queued inputs to tools that ask for points, keys, options or answers, standing in for
// mouse, keyboard and digitizer. QueueInput appends to one process-wide queue, and GetUserPoint
// takes from its front, skipping what doesn't answer a point request and running the rubber band
// before it returns most results. Questions search the whole queue for an answer, while the cancel
// and option helpers look only at its front. The cursor, key state and puck button of delivered
// inputs persist between requests.
constexpr int kBandMode = 1;
enum BandPhase : int { kFirst = 0, kMove = 1, kShow = 3, kRelease = 4, kDone = 5 };

struct PointInput {
  std::deque<host::UserInput> queue;
  host::Point2D cursor;  // where the last input left the cursor
  bool ctrl = false;     // the key state of the input last delivered
  bool alt = false;
  // Set by NotePrompt and used up by the next GetUserPoint, which then reads the queue even if the
  // tool only waits for a release.
  bool prompt_since_request = false;
  bool default_placement = false;
  std::uint64_t generation = 0;  // counts the times the queue was filled or emptied from outside
  int puck_button = 0;           // of the click last delivered
  bool tablet_attached = false;
  bool tablet_starts = false;
  bool tablet_open = false;
  bool tablet_started = false;
};

// ResetPointInput assigns into this same object, so references to it stay valid across a reset.
PointInput& Input() {
  static PointInput input;
  return input;
}

/// Runs the band over the positions; when `ctrl_rises`, Ctrl is up from the last position before
/// the final one on.
void RunBand(const std::vector<host::Point2D>& positions, bool ctrl_rises = false) {
  const host::ToolContext& tool = host::GetToolContext();
  const auto release_ctrl = [&] {
    if (ctrl_rises) Input().ctrl = false;
  };
  // Ctrl must still rise when there is no band to run, since the tool may read the key state after
  // the input is returned.
  if (!tool.rubber_band || positions.empty()) {
    release_ctrl();
    return;
  }
  auto call = [&](host::Point2D at, int phase) {
    tool.rubber_band.function(host::WorldToScreen(at), tool.rubber_band.data, kBandMode, phase);
  };
  // One position gives the phases 0, 1, 3, 4, 5; three positions give nine calls, with 1 and 3
  // repeated at each.
  call(positions.front(), kFirst);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // With three positions this holds at i = 1, so the calls at the first see Ctrl as delivered
    // and those from the second on see it up. Adding to i avoids the unsigned wrap that size() - 2
    // would give for a single position.
    if (i + 2 == positions.size()) release_ctrl();
    call(positions[i], kMove);
    call(positions[i], kShow);
  }
  call(positions.back(), kRelease);
  call(positions.back(), kDone);
}

/// The positions an input passes, ending where it is given.
std::vector<host::Point2D> PositionsOf(const host::UserInput& input, host::Point2D final_point) {
  std::vector<host::Point2D> positions = input.passed;
  positions.push_back(final_point);
  return positions;
}

/// Typed values fill the readout's fields in order, and each is handed to the command as it is
/// stored, numbered from 1: width, height, overlap, gap, the two option words, the strip count,
/// origin x and origin y.
void StoreReadout(const host::UserInput& input) {
  host::ToolContext& tool = host::GetToolContext();
  host::ReadoutValues* values = tool.readout_values;
  // Initialization comes first so that typed values overwrite its defaults. It runs even when the
  // tool has no readout values, and is then handed null.
  if (tool.readout_init) tool.readout_init.function(tool.readout_init.data, values);
  if (values == nullptr) return;
  // The option words become true for any nonzero value, and the strip count is rounded to the
  // nearest whole number, halves away from zero: 2.5 gives 3.
  const std::array<std::function<void(double)>, 9> fields = {
      [values](double v) { values->width = v; },
      [values](double v) { values->height = v; },
      [values](double v) { values->overlap = v; },
      [values](double v) { values->gap = v; },
      [values](double v) { values->feed_after_job = v != 0.0; },
      [values](double v) { values->weed_border = v != 0.0; },
      [values](double v) { values->strip_count = static_cast<int>(std::lround(v)); },
      [values](double v) { values->origin.x = v; },
      [values](double v) { values->origin.y = v; },
  };
  // Two typed values set width and height and call the process function with 1 and 2; the other
  // fields keep what they held. Values past the ninth are ignored.
  for (std::size_t i = 0; i < input.values.size() && i < fields.size(); ++i) {
    fields[i](input.values[i]);
    if (tool.readout_process) {
      tool.readout_process.function(static_cast<int>(i + 1), tool.readout_process.data, values);
    }
  }
}

bool PlacementDefault(host::FuncStatus& status, host::Point2D& point) {
  const host::ToolContext& tool = host::GetToolContext();
  // The cast below relies on this test: only with RubBox installed is the band's data taken to be
  // a PlacementRecord.
  if (!Input().default_placement || tool.rubber_band.function != &host::RubBox) return false;
  const auto* record = static_cast<const host::PlacementRecord*>(tool.rubber_band.data);
  if (record == nullptr) return false;
  point = host::AnchorPoint(record->box, record->anchor ? *record->anchor : host::kFirstAnchor);
  RunBand({point});
  status.status = host::StatusWord::kPoint;
  status.event = static_cast<int>(host::InputEvent::kClick);
  return true;
}

}  // namespace

namespace standin {
void SetDefaultPlacement(bool on) { Input().default_placement = on; }
void AttachDigitizer(bool attached, bool starts) {
  Input().tablet_attached = attached;
  Input().tablet_starts = starts;
}
bool DigitizerIsOpen() { return Input().tablet_open; }
}  // namespace standin

namespace standin::pallund {

// The pointer refers into the queue, so it must not be used once that input has been taken or the
// queue cleared.
const host::UserInput* NextInput() {
  const auto& queue = Input().queue;
  return queue.empty() ? nullptr : &queue.front();
}

void DropNextInput() {
  if (!Input().queue.empty()) Input().queue.pop_front();
}

// Inputs taken from the queue don't change this count; QueueInput, ClearInput and ResetPointInput
// do.
std::uint64_t InputGeneration() { return Input().generation; }

void ResetPointInput() {
  // The count survives the reset and goes up by one, say from 7 to 8. Starting again at 0 could
  // let it match a count that a caller remembered earlier.
  const std::uint64_t generation = Input().generation;
  Input() = PointInput{};
  Input().generation = generation + 1;
}
void NotePrompt() { Input().prompt_since_request = true; }

// Takes the first answer wherever it stands and leaves the inputs before it in place, so a
// question can be answered ahead of clicks still waiting.
std::optional<host::UserInput::Reply> TakeQueuedAnswer() {
  auto& queue = Input().queue;
  for (auto at = queue.begin(); at != queue.end(); ++at) {
    if (at->kind != host::UserInput::Kind::kAnswer) continue;
    const host::UserInput::Reply reply = at->reply;
    queue.erase(at);
    return reply;
  }
  return std::nullopt;
}

bool TakeCancelIfNext() {
  auto& queue = Input().queue;
  if (queue.empty() || queue.front().kind != host::UserInput::Kind::kCancel) return false;
  queue.pop_front();
  return true;
}

std::optional<int> TakeOptionIfNext() {
  auto& queue = Input().queue;
  if (queue.empty() || queue.front().kind != host::UserInput::Kind::kOption) return std::nullopt;
  const int option = queue.front().option;
  queue.pop_front();
  return option;
}
}  // namespace standin::pallund

namespace host {

// Only an input that enters an empty queue sets the keys at once; the keys of the others take
// effect when GetUserPoint takes them.
void QueueInput(const UserInput& input) {
  PointInput& queued = Input();
  // The pick tools read the keys before they take their first input.
  if (queued.queue.empty()) {
    queued.ctrl = input.ctrl;
    queued.alt = input.alt;
  }
  queued.queue.push_back(input);
  ++queued.generation;
}
// Empties the queue but keeps the cursor, the key state and the tablet state, which
// ResetPointInput would also reset.
void ClearInput() {
  Input().queue.clear();
  ++Input().generation;
}
std::size_t PendingInputCount() { return Input().queue.size(); }

// Draws nothing, but its address matters: PlacementDefault recognizes a placement by it.
int RubBox(ClientPoint cursor, void* placement_record, int mode, int phase) {
  (void)placement_record;
  TraceText("RubBox(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return 1;
}

Point2D GetUserPoint(FuncStatus& status) {
  PointInput& input = Input();
  const ToolContext& tool = GetToolContext();
  // Read and cleared before the early return, so one prompt counts for one request only.
  const bool prompted = input.prompt_since_request;
  input.prompt_since_request = false;
  // Only waiting for the button to rise: the point is where the cursor already is.
  if (tool.until_release && !tool.rubber_band && !prompted) {
    status.status = StatusWord::kPoint;
    return input.cursor;
  }
  while (true) {
    // Also reached after the loop has skipped everything queued. A default placement then stands
    // in for a click; without one the request ends with nothing done and the cursor unmoved.
    if (input.queue.empty()) {
      Point2D placed;
      if (PlacementDefault(status, placed)) {
        input.cursor = placed;
        return placed;
      }
      status.status = StatusWord::kNothingDone;
      return input.cursor;
    }
    // Taken off the queue before any callback runs, so a callback that looks at the queue sees
    // only what comes after this input.
    const UserInput next = std::move(input.queue.front());
    input.queue.pop_front();
    // Keys and status flags are set even by inputs that are then skipped.
    input.ctrl = next.ctrl;
    input.alt = next.alt;
    status.flags = next.status_flags;
    switch (next.kind) {
      case UserInput::Kind::kAnswer:  // nobody asked
      case UserInput::Kind::kDialog:  // no dialog is open to take it
        continue;
      case UserInput::Kind::kOption:
        // An option goes to the tool's handler, if there is one, and the wait for a point goes on.
        if (tool.option) tool.option.function(tool.option.data, next.option);
        continue;
      case UserInput::Kind::kKey:
        // A key is dropped unless the tool accepts it.
        if (!tool.accept_tab) continue;
        RunBand(PositionsOf(next, input.cursor));
        status.status = StatusWord::kKey;
        status.event = next.key;
        return input.cursor;
      case UserInput::Kind::kClick:
      case UserInput::Kind::kDragStart:
        // The band ends at the clicked point, whereas inputs without a point of their own end it
        // at the unchanged cursor.
        RunBand(PositionsOf(next, next.point), next.ctrl_rises);
        input.cursor = next.point;
        input.puck_button = next.puck_button;
        status.status = StatusWord::kPoint;
        status.event = static_cast<int>(next.kind == UserInput::Kind::kClick ? InputEvent::kClick
                                                                             : InputEvent::kDrag);
        return next.point;
      case UserInput::Kind::kEnd:
        RunBand(PositionsOf(next, input.cursor));
        status.status = StatusWord::kEnded;
        return input.cursor;
      case UserInput::Kind::kReadout:
        // Stored before the band runs, so the band already finds the typed values.
        StoreReadout(next);
        RunBand(PositionsOf(next, input.cursor));
        status.status = StatusWord::kReadoutEdited;
        return input.cursor;
      // Ends the request without running the band, with the same status as an empty queue.
      case UserInput::Kind::kCancel:
        status.status = StatusWord::kNothingDone;
        return input.cursor;
    }
  }
}

bool OpenDigitizer(const DigitizeParams& /*params*/) {
  PointInput& input = Input();
  input.tablet_open = input.tablet_attached;
  TraceText("OpenDigitizer: %s", input.tablet_open ? "open" : "no tablet");
  return input.tablet_open;
}

void SetupDigitizer(DigitizeParams& /*params*/) { TraceText("SetupDigitizer"); }

bool StartDigitizer(int device, const std::array<std::uint8_t, 314>& /*settings*/,
                    std::int32_t value) {
  PointInput& input = Input();
  // Starting needs both an open tablet and one set up to start through AttachDigitizer.
  input.tablet_started = input.tablet_open && input.tablet_starts;
  TraceText("StartDigitizer(%d, %d): %s", device, static_cast<int>(value),
            input.tablet_started ? "started" : "not open");
  return input.tablet_started;
}

void StopDigitizer() {
  Input().tablet_started = false;
  TraceText("StopDigitizer");
}

void CloseDigitizer() {
  Input().tablet_open = false;
  TraceText("CloseDigitizer");
}

// Reports the button of the last click or drag start delivered, and 0 while the tablet isn't
// started.
int GetDigitizerButton() { return Input().tablet_started ? Input().puck_button : 0; }

int RubDigitize(ClientPoint cursor, void* digitize_record, int mode, int phase) {
  TraceText("RubDigitize(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  // The record keeps the position in world coordinates, converted back from the client coordinates
  // that RunBand passes. It must not be null.
  static_cast<DigitizeRecord*>(digitize_record)->cursor = ScreenToWorld(cursor);
  return phase;
}

bool GetKeyState(VirtualKey key) {
  switch (key) {
    case VirtualKey::kControl:
      return Input().ctrl;
    case VirtualKey::kAlt:
      return Input().alt;
    case VirtualKey::kShift:
      return false;
  }
  return false;
}

// Takes the first queued answer, as TakeQueuedAnswer does, and logs the question. Yes and OK count
// as yes, other replies as no. With no answer queued the result is no, logged as unanswered.
Answer AskYesNo(Question number) {
  auto& queue = Input().queue;
  for (auto at = queue.begin(); at != queue.end(); ++at) {
    if (at->kind != UserInput::Kind::kAnswer) continue;
    const bool yes = at->reply == UserInput::Reply::kYes || at->reply == UserInput::Reply::kOk;
    queue.erase(at);
    standin::pallund::LogMessage(MessageTable::kQuestion, static_cast<int>(number));
    return yes ? Answer::kYes : Answer::kNo;
  }
  standin::pallund::LogMessage(MessageTable::kQuestion, static_cast<int>(number), 0,
                               /*answered=*/false);
  return Answer::kNo;
}

}  // namespace host
