#pragma once
// Where a shadow engine hands each finished shadow, as soon as it is made: plain functions and
// the caller's data, as a Progress is. An empty writer takes every shadow and keeps nothing. The
// commands hand one that writes into the shadow's colour layer.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

struct ShadowWriter {
  Code (*write)(void* data, std::int32_t key, const RegionList& shadow) = nullptr;
  void* data = nullptr;

  /// Hands over one object's regions, with the key of the colour group they belong to (0 when
  /// the shadow has no group of its own); a failure ends the shadow.
  Code Write(const RegionList& shadow, std::int32_t key = 0) const {
    return write == nullptr ? Code::kDone : write(data, key, shadow);
  }
};

}  // namespace kelvra
