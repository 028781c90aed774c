// Feeds arbitrary bytes to the vinyl library reader, checks what it read, then loads the file
// through the load-colour dialog as a user would: add, choose another vendor and type, add.

#include <cstdlib>
#include <fstream>

#include "fuzz/reader_fuzz.h"
#include "host/dialogs.h"
#include "host/guards.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "tormid/output/colours/do_load_color.h"
#include "tormid/output/colours/vinyl_library.h"

namespace {

using tormid::colours::VinylLibrary;

// The longest name that passes, in bytes: 47 is accepted, 48 is not.
constexpr std::size_t kNameLength = 47;
constexpr int kLargestComponent = 255;

bool InRange(const host::Rgb& colour) {
  for (int component : {colour.red, colour.green, colour.blue}) {
    if (component < 0 || component > kLargestComponent) return false;
  }
  return true;
}

/// Every vendor's types and every type's colours lie within the records, names fit.
bool IsSound(const VinylLibrary& library) {
  for (const auto& vendor : library.vendors) {
    // The end of the range is exclusive: with 5 types, a vendor with first_type 3 and type_count 2
    // passes (3 + 2 = 5), while a type_count of 3 fails.
    if (vendor.name.size() > kNameLength || vendor.first_type < 0 ||
        vendor.first_type + vendor.type_count > static_cast<int>(library.types.size())) {
      return false;
    }
  }
  for (const auto& type : library.types) {
    if (type.name.size() > kNameLength || type.first_colour < 0 ||
        type.first_colour + type.colour_count > static_cast<int>(library.colours.size())) {
      return false;
    }
  }
  for (const auto& colour : library.colours) {
    if (colour.name.size() > kNameLength || !InRange(colour.colour)) return false;
  }
  return true;
}

void Queue(host::DialogAction::Kind kind, int control, std::vector<int> rows = {}) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kDialog;
  input.dialog.kind = kind;
  input.dialog.control = control;
  input.dialog.rows = std::move(rows);
  host::QueueInput(input);
}

int ReadAndLoad(std::FILE* file) {
  const tormid::colours::VinylReadResult read = tormid::colours::ReadVinylLibrary(file);
  if (!IsSound(read.library)) std::abort();

  // One path serves the whole process; each input truncates and rewrites the file there.
  static const host::TemporaryFile temporary("vinylfuzz");
  const std::string path = temporary.path().string();
  // The reader has moved the stream's position, so without this the copy would lack the bytes
  // already read.
  std::rewind(file);
  {
    // The inner scope closes the stream, so that every byte is on disk before the dialog opens the
    // path.
    std::ofstream copy(path, std::ios::binary);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) copy.put(static_cast<char>(c));
  }
  standin::SetFileDialogAnswer(path);
  host::ClearInput();
  Queue(host::DialogAction::Kind::kPress, 500);
  // Rows count from 0, so this picks the second vendor, and the next line the second type.
  Queue(host::DialogAction::Kind::kSelect, 700, {1});
  Queue(host::DialogAction::Kind::kSelect, 701, {1});
  Queue(host::DialogAction::Kind::kSelect, 601, {0, 1, 2});
  Queue(host::DialogAction::Kind::kPress, 500);
  tormid::colours::ColorNodes nodes(20);
  std::int16_t count = 1;
  std::int16_t capacity = 20;
  DoLoadColor(0, &nodes, &count, &capacity, 1);
  // The call may change all three through their pointers; if it raises capacity to 40, nodes must
  // hold 40 entries too.
  if (count < 0 || count > capacity || static_cast<std::size_t>(capacity) != nodes.size()) {
    std::abort();
  }
  // ReadBytes ends the command as done only for a result of 1.
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadBytes(ReadAndLoad, data, size, false);
}
