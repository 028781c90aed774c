#pragma once
// Automatic kerning of one word whose letters are separate drawing objects: how far each letter
// should move towards or away from its left neighbour so that all letters stand at an even,
// optical distance. The gaps are measured between the outlines, not the boxes; then the mode
// adds spacing that grows with the ink near the narrowest place. The document is not changed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/entity.h"
#include "host/export.h"
#include "kelvra/effects/kerning/kerning_mode.h"
#include "kelvra/effects/kerning/letter_distance.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// Gaps are measured on curves flattened to this tolerance, in document units.
inline constexpr double kKerningTolerance = 0.0005;

/// The `count` objects that follow `before_first` along the chain of next handles (the first
/// letter is its next), each with its outlines and box. kBadArgument when the chain holds fewer
/// letters; kEmpty for a letter without outlines; codes of the conversion pass up.
Result<std::vector<Letter>> LetterRegionLists(host::Handle before_first, std::size_t count);

/// The movement of the right letter of every gap (negative is to the left, closer), written
/// into `gaps` (one entry a gap) stage by stage, and the caller's spacing value scaled by the
/// mode. Mode off writes zeros and reads no letter. kBadArgument for fewer than two letters.
Code KernWord(host::Handle before_first, double reference_size, KerningMode mode,
              std::span<double> gaps, double& spacing);

}  // namespace kelvra

/// The per-gap movements of the `count` letters after `before_first` into `gaps` (count - 1
/// entries) and the spacing value scaled by the mode; `unused` is not read. Returns 10 or the
/// failure's code, which is also shown.
SARVELLO_EXPORT std::int16_t KernOneWord(host::Handle before_first, double reference_size,
                                         std::int16_t count, std::int16_t unused, std::int16_t mode,
                                         double* gaps, double* spacing);
