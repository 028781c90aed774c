#include "standin/pallund/stable_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace standin::pallund {

void AdviseLargePages(void* memory, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t end = (begin + bytes) & ~(page - 1);
  // A kernel without large pages says no, and the memory works as before.
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace standin::pallund
