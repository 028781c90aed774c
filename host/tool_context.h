#pragma once
// The point-input context that a command fills before it asks for a point. The modules only
// write it, and always start from a cleared record (Init).

#include "host/records.h"

namespace host {

/// Rubber bands and readout callbacks: called at every cursor position of an input. Phase 0 at
/// the input's first position, phases 1 and 3 at every position, then 4 and 5 at the final one.
using RubberBandFn = int (*)(ClientPoint cursor, void* data, int mode, int phase);
/// Option callbacks: handed a value that the user chose while the point request runs.
using OptionFn = int (*)(void* data, int value);
using ReadoutInitFn = void (*)(void* data, ReadoutValues* values);
using ReadoutProcessFn = void (*)(int field, void* data, ReadoutValues* values);

template <class Function>
struct Callback {
  Function function = nullptr;
  void* data = nullptr;
  explicit operator bool() const { return function != nullptr; }
};

struct ToolContext {
  int host_word = 0;  // the host's own; Init keeps it
  bool until_release = false;
  bool flag4 = false;
  Callback<RubberBandFn> rubber_band;
  Callback<RubberBandFn> readout;
  Callback<OptionFn> option;
  bool accept_end = false;
  bool flag40 = false;
  bool until_press = false;
  bool accept_tab = false;
  bool flag56 = false;
  bool flag60 = false;
  bool flag62 = false;
  bool flag64 = false;
  ReadoutValues* readout_values = nullptr;
  Callback<ReadoutProcessFn> readout_process;
  Callback<ReadoutInitFn> readout_init;

  /// Clears every field but the host's own word.
  void Init() {
    const int kept = host_word;
    *this = ToolContext{};
    host_word = kept;
  }
  void SetRubberBand(RubberBandFn function, void* data) { rubber_band = {function, data}; }
  void SetReadout(RubberBandFn function, void* data) { readout = {function, data}; }
  void SetOption(OptionFn function, void* data) { option = {function, data}; }
  void SetReadoutRecord(ReadoutValues* values) { readout_values = values; }
  void SetReadoutProcess(ReadoutProcessFn function, void* data) {
    readout_process = {function, data};
  }
  void SetReadoutInit(ReadoutInitFn function, void* data) { readout_init = {function, data}; }
  /// The rubber band for the second point of a pair is installed: take the point on release.
  void SetFlag2() { until_release = true; }
  void SetFlag4() { flag4 = true; }
  /// An end input is a normal answer (set by the envelope handle editors).
  void SetFlag30() { accept_end = true; }
  void SetFlag40() { flag40 = true; }
  /// Take the first corner of a box on the press.
  void SetFlag44() { until_press = true; }
  void AcceptTab() { accept_tab = true; }
  void SetFlag56() { flag56 = true; }
  void SetFlag60() { flag60 = true; }
  void SetFlag62() { flag62 = true; }
  void SetFlag64() { flag64 = true; }
  void SetFlag60FromStatus(const FuncStatus& status) { flag60 |= Constrained(status); }
  void SetFlag62FromStatus(const FuncStatus& status) { flag62 |= Constrained(status); }
  void SetFlag64FromStatus(const FuncStatus& status) { flag64 |= Constrained(status); }

 private:
  static bool Constrained(const FuncStatus& status) {
    return (status.flags & status_flag::kConstrain) != 0;
  }
};

}  // namespace host
