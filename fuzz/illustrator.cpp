// Reads every input as a file of the reader's format; see postscript_fuzz.h.

#include "fuzz/postscript_fuzz.h"
#include "tormid/exports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadAsFile(ReadIllustrator, data, size);
}
