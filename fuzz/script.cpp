// Feeds arbitrary bytes to the text script reader, as a merge.
#include "fuzz/reader_fuzz.h"
#include "tormid/exports.h"

namespace {
int ReadScript(std::FILE* stream) { return ReadSarvolan(stream, 1); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sarvello::fuzz::ReadBytes(ReadScript, data, size, false);
}
