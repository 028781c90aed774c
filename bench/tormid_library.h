#pragma once
// Tormid's entry points for the benchmarks, found by name in its shared library as the program
// finds them: both modules have entry points of the same names, so Tormid is not linked in.

namespace sarvello::bench {

/// The address of one of Tormid's entry points, its library opened and started once; null when
/// the library cannot be loaded or started, or has no such entry.
void* TormidSymbol(const char* name);

/// An entry point of Tormid's as the function type the caller names.
template <class Function>
Function TormidExport(const char* name) {
  return reinterpret_cast<Function>(TormidSymbol(name));
}

}  // namespace sarvello::bench
