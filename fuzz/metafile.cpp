// Puts arbitrary bytes on the clipboard as a metafile picture and pastes them.
#include <vector>

#include "fuzz/reader_fuzz.h"
#include "host/records.h"
#include "host/windowing.h"
#include "tormid/exports.h"

namespace {

int PasteMetafile(std::FILE* stream) {
  std::vector<std::uint8_t> bytes;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  host::EmptyClipboard();
  host::SetClipboardData(host::clipboard_format::kMetafilePicture, std::move(bytes));
  host::FuncStatus status;
  return HF_PasteFromClipboard(&status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadBytes(PasteMetafile, data, size, false);
}
