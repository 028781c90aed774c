// Feeds arbitrary bytes to the native drawing reader, placed at its own coordinates.
#include "fuzz/reader_fuzz.h"
#include "tormid/exports.h"

namespace {
int ReadNative(std::FILE* stream) { return _ReadSarvelloDrawing(stream, 0.0, 0.0, 0); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadBytes(ReadNative, data, size, false);
}
