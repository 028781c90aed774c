#include "standin/pallund/stable_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace standin::pallund {

void AdviseLargePages(void* memory, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(memory) % page;
  const std::size_t skip = misalignment == 0 ? 0 : page - misalignment;
  if (bytes <= skip) return;
  const std::size_t length = (bytes - skip) / page * page;
  // A kernel without large pages says no, and the memory works as before.
  if (length > 0) ::madvise(static_cast<char*>(memory) + skip, length, MADV_HUGEPAGE);
}

}  // namespace standin::pallund
