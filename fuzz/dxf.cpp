// Feeds arbitrary bytes to the reader of its format.
#include "fuzz/reader_fuzz.h"

extern "C" int ReadDXF(std::FILE* stream);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadBytes(ReadDXF, data, size, false);
}
