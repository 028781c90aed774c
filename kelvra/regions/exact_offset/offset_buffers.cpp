/*
 * Turns an allocation failure while storing an element into a false return for both buffers.
 */
#include "kelvra/regions/exact_offset/offset_buffers.h"

#include <new>

namespace kelvra {

namespace {

bool Store(std::vector<OffsetElement>& buffer, const OffsetElement& element) {
  // When push_back throws for lack of memory the vector keeps its former contents, so elements
  // stored earlier remain usable.
  try {
    buffer.push_back(element);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

OffsetBuffers::OffsetBuffers() {
  elements_.reserve(kInitialRoom);
  results_.reserve(kInitialRoom);
}

bool OffsetBuffers::AddElement(const OffsetElement& element) { return Store(elements_, element); }

bool OffsetBuffers::AddResultElement(const OffsetElement& element) {
  return Store(results_, element);
}

}  // namespace kelvra
