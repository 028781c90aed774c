/*
 * Runs the load-colour dialog over a library file the user picks, passing control through four
 * steps: choose the file, parse it, build the combo box contents, execute the dialog. Each step
 * can end the routine with 0 before the caller's list is touched. The parsed library lives in
 * LoadColours for as long as the dialog, which only refers to it.
 */
#include "tormid/output/colours/do_load_color.h"

#include <cstdio>
#include <memory>
#include <new>

#include "host/dialogs.h"
#include "host/guards.h"
#include "host/messages.h"
#include "tormid/exchange/module.h"
#include "tormid/output/colours/load_color_dialog.h"
#include "tormid/output/colours/vinyl_library.h"

namespace tormid::colours {

namespace {

constexpr int kOpenLibraryTitle = 6021;
constexpr const char* kLibraryFilter = "Vinyl Lib (*.lib)|*.lib|";

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose, while
// every other way out closes the file.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

/// The library in the file, its line error shown; none when it cannot be opened or read.
std::optional<VinylLibrary> ReadLibraryFile(const std::filesystem::path& path) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    host::ShowNoticeNumber(host::Notice::kVinylLibraryNotOpened);
    return std::nullopt;
  }
  try {
    // ReadVinylLibrary steps the busy display for each piece it reads, so the scope is opened
    // around it.
    const host::BusyScope busy;
    VinylReadResult read = ReadVinylLibrary(file.get());
    // A line error does not discard the result: the records read before that line are still
    // returned.
    if (read.error) host::ShowLineError(*read.error, read.line);
    return std::move(read.library);
  } catch (const std::bad_alloc&) {
    host::ReportStatusNumber(host::StatusMessage::kOutOfMemory);
    return std::nullopt;
  }
}

/// One combo row for each vendor, taken whole; the type combo box is filled as vendors are
/// chosen.
std::array<host::ItemDataInfo, 2> VendorAndTypeItems(const VinylLibrary& library) {
  std::vector<std::string> vendors;
  // The rows keep the order of library.vendors, because the dialog uses the chosen row as an index
  // into that vector.
  for (const VinylVendorRecord& vendor : library.vendors) vendors.push_back(vendor.name);
  std::array<host::ItemDataInfo, 2> items;
  host::InitItemDataList(items[0], std::move(vendors), 0);
  host::InitItemDataList(items[1], std::vector<std::string>{}, 0);
  return items;
}

int LoadColours(int parent_window, ColorNodes& nodes, std::int16_t& count, std::int16_t& capacity,
                std::int16_t palette_count) {
  host::TModule* module = Bound().module.get();
  if (module == nullptr) return 0;
  host::TWindow* parent = module->GetParentObject(parent_window);
  const auto path =
      host::RunOpenFileDialog(host::LoadStringNumber(kOpenLibraryTitle), kLibraryFilter);
  if (!path) return 0;
  const std::optional<VinylLibrary> library = ReadLibraryFile(*path);
  if (!library || library->vendors.empty()) return 0;
  std::array<host::ItemDataInfo, 2> items = VendorAndTypeItems(*library);
  // The dialog keeps references to the library and to the caller's list, count and capacity, so
  // all of them must outlive it.
  TKVLoadColorDialog dialog(parent, nodes, count, capacity, palette_count, *library, items);
  return module->ExecDialog(dialog) == host::kIdOk ? 1 : 0;
}

}  // namespace

}  // namespace tormid::colours

SARVELLO_EXPORT int DoLoadColor(int parent_window, tormid::colours::ColorNodes* nodes,
                                std::int16_t* count, std::int16_t* capacity,
                                std::int16_t palette_count) {
  // Checked here because the lambda below dereferences all three pointers.
  if (nodes == nullptr || count == nullptr || capacity == nullptr) return 0;
  return host::RunRoutine([&] {
    return tormid::colours::LoadColours(parent_window, *nodes, *count, *capacity, palette_count);
  });
}
