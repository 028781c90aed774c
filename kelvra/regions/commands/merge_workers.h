#pragma once
// The Boolean commands' work on the document: convert the objects into region trees, run the
// set operation, and write the result as new compound paths. Each returns kDone or the code of
// the stage that failed; the command around them deletes what they replaced.

#include <optional>

#include "host/entity.h"
#include "kelvra/kernel/code.h"
#include "kelvra/regions/conversion.h"

namespace kelvra {

/// How the workers read their objects: nesting converts whole containment trees and orients them
/// with one level of holes; without it compounds are nested by size and drawn directions stay.
struct MergeOptions {
  bool nesting = true;
  ConversionMode mode() const {
    return nesting ? ConversionMode::kContainment : ConversionMode::kCompoundsBySize;
  }
};

/// Welds the selection per colour layer (or all into `result_layer` when it is given): one new
/// compound per layer, open paths kept beside the welded outlines. With a trap width, each
/// layer's shapes are then cut away under the layers after it, but for a band of that width.
/// kBadArgument for a layer with no closed shape.
Code WeldSelection(host::Handle result_layer, MergeOptions options,
                   std::optional<double> trap_width = std::nullopt);

/// A minus B, written as one compound into `layer`; A's open paths stay, B's go.
Code CutoutObjects(host::Handle a, host::Handle b, host::Handle layer, MergeOptions options);
/// A and B in common; the open paths of both stay.
Code CommonOfObjects(host::Handle a, host::Handle b, host::Handle layer, MergeOptions options);
/// A or B but not both; the open paths of both stay.
Code XorOfObjects(host::Handle a, host::Handle b, host::Handle layer, MergeOptions options);

/// B masked by A: A's shape loses what B covers, and B keeps only what lies inside A (with
/// `spread`, grown by the width into A's shape). Both are read as whole containment trees and
/// their open paths are dropped; one new compound for each in its own layer. kEmpty unless both
/// give closed shapes.
Code MaskObjects(host::Handle a, host::Handle b, bool spread, double width);

/// Every closed loop of the selection's outlines as a region of its own, in one compound.
/// kNoClosedShape when there is no closed shape.
Code SeparateLoopsOfSelection(host::Handle layer, MergeOptions options);

}  // namespace kelvra
