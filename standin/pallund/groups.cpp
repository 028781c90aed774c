// Groups: a kind-17 record in the group list, and members that carry its number. Groups do not
// nest, and only top-level objects of layers are members.

#include <algorithm>
#include <utility>

#include "host/entities.h"
#include "host/layers.h"
#include "host/path_builder.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace standin::pallund {

// Ties objects to group records by number alone, finding a record by a scan of the group list.
// Giving an object a number does not create the record: the object is noted as touched, and the
// settling at command end defines whatever records are still lacking. Number 0 means no group, so
// looking it up or defining it yields no handle.
Handle FindGroupRecord(std::int32_t number) {
  if (number == 0) return host::kNoHandle;
  for (Handle group : host::Members(host::lists::kGroups)) {
    const EntityRecord& record = Doc().Read(group);
    if (record.kind == EntityKind::kGroup && record.group == number) return group;
  }
  return host::kNoHandle;
}

// Numbers are gathered first and made unique, so each is looked up once: touched members with 7, 3
// and 7 leave 3 and 7.
void SettleGroupsAtCommandEnd() {
  Document& doc = Doc();
  std::int32_t highest = 0;
  std::vector<std::int32_t> numbers;
  for (Handle object : doc.touched_this_command) {
    // An object touched earlier in the command may have been deleted since.
    if (!doc.IsLive(object)) continue;
    const std::int32_t number = doc.Read(object).group;
    if (number == 0 || doc.Read(object).kind == EntityKind::kGroup) continue;
    highest = std::max(highest, number);
    numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (std::int32_t number : numbers) {
    if (FindGroupRecord(number) == host::kNoHandle) host::DefineEntityGroup(number);
  }
  host::HostState& state = host::GetHostState();
  // The base only rises: with 7 the highest, a base of 5 becomes 8 and a base of 10 stays.
  if (highest >= state.group_base) state.group_base = highest + 1;
}

}  // namespace standin::pallund

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;

// Any part of an object may be passed; the number goes on its top-level object. An unchanged
// number writes nothing.
void SetEntityGroup(Handle object, std::int32_t group) {
  if (!Doc().IsLive(object)) return;
  const Handle top = Doc().TopLevel(object);
  if (Doc().Read(top).group == group) return;
  Doc().Write(top, Change::kAll).group = group;
  Doc().touched_this_command.push_back(top);
  if (const Handle record = standin::pallund::FindGroupRecord(group)) Doc().MarkStale(record);
}

Handle DefineEntityGroup(std::int32_t group) {
  if (group == 0) return kNoHandle;
  // Defining a number twice returns the first record, so numbers stay unique in the list.
  if (const Handle existing = standin::pallund::FindGroupRecord(group)) return existing;
  EntityRecord record;
  record.kind = EntityKind::kGroup;
  record.group = group;
  const Box2D empty;
  record.x0 = empty.min.x;
  record.y0 = empty.min.y;
  record.x1 = empty.max.x;
  record.y1 = empty.max.y;
  const Handle handle = Doc().AllocateLast(std::move(record), lists::kGroups);
  FinishEntity(handle);
  return handle;
}

Handle GetGroupOfMember(Handle object) {
  if (!Doc().IsLive(object)) return kNoHandle;
  return standin::pallund::FindGroupRecord(Doc().Read(Doc().TopLevel(object)).group);
}

// Looks at direct members of layers only, and passes over hidden layers: a group lying wholly on
// hidden layers gives false.
bool IsLayerWordSet(std::int32_t group) {
  for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    for (Handle layer : Members(layer_list)) {
      if (GetLayerState(layer) == ColorState::kHidden) continue;
      for (Handle member : Members(layer)) {
        if (Doc().Read(member).group == group) return true;
      }
    }
  }
  return false;
}

}  // namespace host
