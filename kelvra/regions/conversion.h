#pragma once
// Converting document objects into region trees: one plain path into a one-region list, whole
// objects (compounds, and anything else through a temporary copy as paths) into lists nested
// as asked, and the selection into attribute groups keyed by colour layer.

#include <cstdint>

#include "host/entity.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

enum class ConversionMode : std::int16_t {
  kFlat = 0,
  kContainment = 1,      // the object's regions nested into containment trees
  kCompoundsBySize = 2,  // the plain paths of each compound nested by size, two levels
};

/// One region around the nodes of a plain path, with one contour; when the path's ends do not
/// meet its area is 0. kBadArgument for an object that is no plain path or has no nodes.
Result<RegionList> LinkPathRegion(host::Handle path);

/// BO_Link2reg's answer, not a failure, for a path whose ends do not meet.
inline constexpr std::int16_t kOpenChainAnswer = 50;

/// The regions of a plain path, or of every plain path of a compound, recursively, in order;
/// other objects give none.
Result<RegionList> ObjectPathRegions(host::Handle object);

/// The regions of any object: a plain path's, a compound's (nested compounds first, then its
/// own plain paths, nested by size in that mode), or those of a temporary copy of the object as
/// paths.
Result<RegionList> ConvertEntityRegions(host::Handle object, ConversionMode mode);

/// ConvertEntityRegions, then, in containment mode, the object's regions nested into trees.
Result<RegionList> ReadEntityRegions(host::Handle object, ConversionMode mode);

/// An object's regions: the closed ones, and apart from them its open paths.
struct EntityRegions {
  RegionList closed;
  RegionList open;
};

/// ReadEntityRegions, with the open paths then set apart from the closed regions.
Result<EntityRegions> SplitEntityRegions(host::Handle object, ConversionMode mode);

/// Adds the object's regions to the group with the key, made when missing. On failure the whole
/// group list is freed.
Code AddEntityToAttributeGroup(host::Handle object, AttributeKey key, RegionList& groups,
                               ConversionMode mode);

/// The same with the plain paths only, not nested; a group is made only when the object gave
/// regions. On failure regions already in a group stay there.
Code AddPathsToAttributeGroup(host::Handle object, AttributeKey key, RegionList& groups);

/// Every selected object into the group of its layer.
Result<RegionList> GroupSelectionByAttribute(ConversionMode mode);

/// A group for A's regions, then one for B's, each keyed by its object's layer and made only
/// when the object gave regions.
Result<RegionList> GroupTwoObjects(host::Handle a, host::Handle b, ConversionMode mode);

/// A layer handle as a group key.
AttributeKey KeyOf(host::Handle layer);

}  // namespace kelvra
