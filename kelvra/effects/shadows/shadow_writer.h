#pragma once
// Where a shadow engine hands each finished shadow, as soon as it is made: plain functions and
// the caller's data, as a Progress is. An empty writer takes every shadow and keeps nothing. The
// commands hand one that writes into the shadow's colour layer.

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

struct ShadowWriter {
  Code (*write)(void* data, const RegionList& shadow) = nullptr;
  void* data = nullptr;

  /// Hands over one shadow (one object's regions); a failure ends the shadow.
  Code Write(const RegionList& shadow) const {
    return write == nullptr ? Code::kDone : write(data, shadow);
  }
};

}  // namespace kelvra
