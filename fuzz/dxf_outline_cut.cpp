// Reads a DXF file, then outlines and cuts what came in, so that the geometry and the cut output
// meet whatever the reader lets through. Every step must end, and nothing unsound may come of it.
#include <dlfcn.h>

#include <filesystem>

#include "fuzz/reader_fuzz.h"
#include "host/panel_info.h"
#include "host/params/outline.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/view.h"
#include "kelvra/exports.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "tormid/exports.h"

namespace {

constexpr int kSaveAsPlotFile = 3;

/// Kelvra's own start routine: this program's LibMain is Tormid's.
bool BindKelvra() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&HF_DrawOutline), &info) == 0) return false;
  void* kelvra = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (kelvra == nullptr) return false;
  using Start = int (*)(void*, int, int, const char*);
  auto start = reinterpret_cast<Start>(dlsym(kelvra, "LibMain"));
  return start != nullptr && start(nullptr, 0, 0, "") == 1;
}

void SelectEverything() {
  host::ClearSelection();
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    const host::Handle layer =
        host::GetLayerForColor(host::lists::kDrawingLayers, host::GetColorValue(i));
    for (host::Handle object : host::Members(layer)) host::AddToSelection(object);
  }
}

/// Drawings wider or taller than this are read but neither outlined nor cut. Both work to a
/// fixed tolerance in inches, so their time grows with the drawing's size: a circle a hundred
/// miles across outlines into tens of thousands of curves, and a cut flattens all of it for every
/// page. A drawing that spans miles takes minutes and tells nothing that a smaller one does not.
constexpr double kLargestDrawing = 1e4;

bool SelectionWithinReach() {
  const host::Box2D box = host::GetSelectionBox();
  return !box.IsEmpty() && box.Width() <= kLargestDrawing && box.Height() <= kLargestDrawing;
}

void Outline() {
  host::OutlineParams params;
  params.distance = 0.1;
  params.keep_objects = true;
  host::FuncStatus status;
  host::BeginCommand();
  const int done = HF_DrawOutline(&status, &params);
  host::EndCommand(done == 1);
}

void Cut() {
  const host::Box2D box = host::GetSelectionBox();
  host::PanelInfo info;
  info.strips = host::AllocateStripTable();
  if (!info.strips) return;
  SetPanelDefaultInfo(&info, box.Centre().x, box.Centre().y, box.Width() / 2, box.Height() / 2,
                      0.0);
  for (host::PanelStrip& strip : *info.strips) strip.plotted = true;
  static const std::filesystem::path saved =
      std::filesystem::temp_directory_path() / ("fuzz-cut-" + std::to_string(::getpid()) + ".plt");
  standin::SetFileDialogAnswer(saved);
  std::vector<host::Handle> colours;
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) colours.push_back(host::GetColorValue(i));
  host::BeginCommand();
  DoCutPlot(&info, colours.data(), static_cast<int>(colours.size()), kSaveAsPlotFile, 1);
  host::EndCommand(true);
  std::error_code ignored;
  std::filesystem::remove(saved, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool kelvra_bound = BindKelvra();
  if (!kelvra_bound) std::abort();
  sarvello::fuzz::ReadBytes(ReadDXF, data, size, false);
  SelectEverything();
  if (SelectionWithinReach()) {
    Outline();
    SelectEverything();
    if (SelectionWithinReach()) Cut();
  }
  standin::TakeMessages();
  return 0;
}
