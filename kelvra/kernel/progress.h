#pragma once
// How a long engine operation tells its caller that it is still going, and asks whether it
// should stop. The caller hands a Progress in the operation's options: two plain functions and
// the caller's data, cheap to copy and to call in a loop. An empty Progress drops the reports
// and never asks to stop, so an engine runs the same with a document or without one. The
// commands hand down the host's busy state and the user's abort.

namespace kelvra {

/// One more piece of work is done, or the work begins again (the busy display starts anew).
enum class ProgressKind { kStep, kRestart };

/// Where an operation reports its steps and asks whether to stop.
struct Progress {
  void (*step)(void* data, ProgressKind kind) = nullptr;
  bool (*stop)(void* data) = nullptr;
  void* data = nullptr;

  void Step(ProgressKind kind = ProgressKind::kStep) const {
    if (step != nullptr) step(data, kind);
  }
  /// True once the caller has asked the work to stop.
  bool StopRequested() const { return stop != nullptr && stop(data); }
};
}  // namespace kelvra
