#pragma once
// Marks a module's entry points: C names, visible outside the shared library. Everything else
// in a module is hidden.

#define SARVELLO_EXPORT extern "C" __attribute__((visibility("default")))
