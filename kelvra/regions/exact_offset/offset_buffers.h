#pragma once
// The two buffers of an exact offset: the element buffer holds the path to be offset, run by
// run; the result buffer receives the offset loops, each ending with an element that carries
// `ends_run`. One value owns both and is handed to every offset that works on them; an offset
// reads the element buffer and only appends to the result buffer. The caller consumes the
// results and clears them between offsets. Not for use by two offsets at once.

#include <cstddef>
#include <vector>

#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

class OffsetBuffers {
 public:
  /// Room for this many elements in each buffer from the start.
  static constexpr std::size_t kInitialRoom = 100;

  OffsetBuffers();

  /// Stores an element at the end of the element buffer; false, storing nothing, when the
  /// buffer cannot grow.
  bool AddElement(const OffsetElement& element);
  /// The same for the result buffer.
  bool AddResultElement(const OffsetElement& element);

  const std::vector<OffsetElement>& elements() const { return elements_; }
  const std::vector<OffsetElement>& results() const { return results_; }
  std::vector<OffsetElement>& results() { return results_; }

  /// Empties the result buffer once its loops are consumed.
  void ClearResults() { results_.clear(); }

 private:
  std::vector<OffsetElement> elements_;
  std::vector<OffsetElement> results_;
};

}  // namespace kelvra
