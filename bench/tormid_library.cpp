/*
 * Opens the library at the first lookup, runs its start routine and keeps the outcome, the handle
 * or null, for every later lookup of a symbol.
 */
#include "bench/tormid_library.h"

#include <dlfcn.h>

namespace sarvello::bench {

void* TormidSymbol(const char* name) {
  static void* const library = []() -> void* {
    void* opened = dlopen("libtormid.so", RTLD_NOW | RTLD_LOCAL);
    if (!opened) return nullptr;
    using Start = int (*)(void*, int, int, const char*);
    const auto start = reinterpret_cast<Start>(dlsym(opened, "LibMain"));
    return start && start(nullptr, 0, 0, "") == 1 ? opened : nullptr;
  }();
  return library ? dlsym(library, name) : nullptr;
}

}  // namespace sarvello::bench
