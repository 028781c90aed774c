#pragma once
// Where an effect engine hands each finished shape, as soon as it is made: plain functions and
// the caller's data, as a Progress is. An empty writer takes every shape and keeps nothing. The
// commands hand one that writes into the document.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

struct EffectWriter {
  Code (*write)(void* data, std::int32_t key, const RegionList& regions) = nullptr;
  void* data = nullptr;

  /// Hands over one object's regions, with the key of the colour group they belong to (0 when
  /// the shape has no group of its own); a failure ends the effect.
  Code Write(const RegionList& regions, std::int32_t key = 0) const {
    return write == nullptr ? Code::kDone : write(data, key, regions);
  }
};

}  // namespace kelvra
