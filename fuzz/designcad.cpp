// Feeds arbitrary bytes to the reader of its format.
#include "fuzz/reader_fuzz.h"
#include "tormid/exports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadBytes(ReadDesignCADdc2, data, size, false);
}
