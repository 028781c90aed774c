#pragma once
// The knife-line cut of the selection: closed shapes fall apart along the line, open paths are
// cut where it meets them, and the pieces replace the cut objects as new paths in their colours.

#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

enum class CutKind { kOpenPaths, kClosedShapes };

/// Every region of every group cut along the segment; the pieces of each group in a group with
/// its key. The groups are used up.
Result<RegionList> CutAttributeGroups(host::Point2D p, host::Point2D q, RegionList groups,
                                      CutKind kind);

/// Cuts the selected objects and writes the pieces into their layers: the new handles of each
/// colour group, in order.
Result<std::vector<std::vector<host::Handle>>> KnifeCutSelection(host::Point2D p, host::Point2D q);

/// The cut as one document change; nothing selected means every object the line reaches. The
/// new pieces are selected only when the selection was not empty. Result 1 when the cut ran or
/// nothing needed cutting, 0 when it failed; failures show no message.
int GinsuCutSelection(host::FuncStatus& status, host::Point2D p, host::Point2D q);

}  // namespace kelvra
