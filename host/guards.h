#pragma once
// Scope guards shared by both modules: the busy state, the document- and layer-change brackets,
// temporary files, and the guard that keeps exceptions inside a module.

#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "host/messages.h"
#include "host/state.h"
#include "host/windowing.h"

namespace host {

/// What the result word of a 1-or-0 routine or a command says.
inline constexpr int kDoneResult = 1;
inline constexpr int kNotDoneResult = 0;

/// What a command that fails after opening its change does with the document.
enum class FailurePolicy {
  kAbortChange,  // every change is rolled back
  kCloseChange,  // the change is closed: what the command made so far stays, one undo step
};

/// Starts the busy state and ends it on every way out.
class BusyScope {
 public:
  BusyScope() { SetBusyState(BusyState::kStart); }
  ~BusyScope() { SetBusyState(BusyState::kEnd); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  static void Step() { SetBusyState(BusyState::kStep); }
};

/// One level of the document-change bracket. Close() ends it as a change; Leave() walks away
/// after a failed document call, neither closing nor aborting. Otherwise the scope's end aborts
/// or closes it, as the command's policy says.
class DocumentChangeScope {
 public:
  explicit DocumentChangeScope(FailurePolicy on_failure = FailurePolicy::kAbortChange)
      : on_failure_(on_failure) {
    MarkDocumentChange(ChangeMark::kOpen);
  }
  ~DocumentChangeScope() {
    if (!open_) return;
    if (on_failure_ == FailurePolicy::kAbortChange) {
      AbortDocumentChange();
    } else {
      MarkDocumentChange(ChangeMark::kClose);
    }
  }
  DocumentChangeScope(const DocumentChangeScope&) = delete;
  DocumentChangeScope& operator=(const DocumentChangeScope&) = delete;

  void Close() {
    if (open_) MarkDocumentChange(ChangeMark::kClose);
    open_ = false;
  }
  void Leave() { open_ = false; }
  bool is_open() const { return open_; }

 private:
  FailurePolicy on_failure_;
  bool open_ = true;
};

/// The layer-change bracket round changes to the palette's colour layers.
class LayerChangeScope {
 public:
  LayerChangeScope() { MarkLayerChange(ChangeMark::kOpen); }
  ~LayerChangeScope() { MarkLayerChange(ChangeMark::kClose); }
  LayerChangeScope(const LayerChangeScope&) = delete;
  LayerChangeScope& operator=(const LayerChangeScope&) = delete;
};

/// A private temporary file that is removed on every way out.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& prefix) : path_(GetTempFileName(prefix)) {}
  ~TemporaryFile() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove(path_, ignored);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

/// Runs an export's body so that no exception leaves the module: running out of memory gives
/// `out_of_memory`, any other exception `failure`.
template <class Result, class Body>
Result GuardExport(Result out_of_memory, Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    TraceText("out of memory");
    return out_of_memory;
  } catch (...) {
    TraceText("unexpected exception");
    return failure;
  }
}

/// Runs the body of an exported routine that answers 1 or 0, so that no exception leaves the
/// module: any exception gives 0.
template <class Body>
int RunRoutine(Body&& body) noexcept {
  return GuardExport(kNotDoneResult, kNotDoneResult, std::forward<Body>(body));
}

}  // namespace host
