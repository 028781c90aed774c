#pragma once
// The ENTITIES section of a DXF file: lines, arcs, circles, polylines, solids and texts become
// paths, ellipses and texts. Lines, arcs and polylines of one layer whose ends meet are chained
// into one open path, and polyline bulges become true arcs.

#include "host/entity.h"
#include "host/text.h"
#include "tormid/exchange/dxf/dxf_pairs.h"

namespace tormid::dxf {

/// Reads entities up to ENDSEC or ENDBLK (1); 0 at the end of the file or when the host
/// refused to build. What was built stays. New objects without a layer go into the target.
int ReadDXFEntities(PairReader& reader, host::Handle target, host::TextBuild& text);

}  // namespace tormid::dxf
