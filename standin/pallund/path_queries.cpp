// Questions about paths and their nodes.

#include "host/path_queries.h"

#include "host/entities.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

bool IsPathEntity(Handle object) { return standin::pallund::IsPath(object); }

bool IsClosedPath(Handle path) {
  if (!IsPathEntity(path)) return false;
  const EntityRecord& head = GetEntityRecord(GetEntityRecord(path).child);
  return GetEntityRecord(head.last).Has(entity_flag::kClosing);
}

Point2D GetNodePoint(Handle node) { return standin::pallund::NodeEnd(GetEntityRecord(node)); }

}  // namespace host
