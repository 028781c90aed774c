#pragma once
// The parameter records of the region commands, kept by the host between calls and filled by
// their options dialogs.

#include <cstdint>

namespace host {

enum class MergeKind : std::int16_t {
  kWeld = 0,
  kCutout = 1,
  kCommon = 2,
  kXor = 3,
  kMasking = 4,
  kLoopSeparation = 5,
};

struct MergeObjectsParams {
  std::int32_t reserved = 0;  // not read by the command
  MergeKind fKind = MergeKind::kWeld;
  bool keep_cutter = false;    // cutout: the second (cutting) object stays
  bool result_colour = false;  // the result goes into the layer of `colour`
  std::int16_t colour = 0;     // palette entry of the result's colour
  double tolerance = 0.0;      // inches: the overlap removal's width (weld) and masking's
  bool nesting = true;         // whole containment trees, oriented and flattened to one level
  bool overlap = false;        // weld: remove overlaps between colours; masking: spread
};

}  // namespace host
