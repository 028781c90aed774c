/*
 * Judges whether a command succeeded and reads back the objects it left on a layer. The verdict
 * comes from the status word first; the result counts only when the command wrote no word.
 */
#include "tests/support/command_test.h"

#include "host/entities.h"
#include "tests/support/measure.h"

namespace sarvello::test {

bool CommandTest::Succeeded(const host::FuncStatus& status, int result) {
  if (status.status == host::StatusWord::kDone) return true;
  // A positive word is a host command handed back, which counts as success.
  if (static_cast<int>(status.status) > 0) return true;
  if (status.status == host::StatusWord::kReadoutEdited) return true;
  return status.status == host::StatusWord::kNone && result != 0;
}

std::vector<host::Handle> CommandTest::ObjectsIn(host::Handle layer) {
  std::vector<host::Handle> objects;
  for (host::Handle object : host::Members(layer != 0 ? layer : CurrentLayer())) {
    objects.push_back(object);
  }
  return objects;
}

std::vector<CommandTest::Written> CommandTest::WrittenIn(host::Handle layer) {
  std::vector<Written> written;
  for (host::Handle object : ObjectsIn(layer)) {
    // The reference holds until the next object is added, so the areas are filled in first.
    Written& w = written.emplace_back(Written{object, {}});
    if (host::GetEntityRecord(object).IsContainer(host::SubKind::kCompound)) {
      for (host::Handle path : host::Members(object)) w.areas.push_back(SignedArea(path));
    } else {
      w.areas.push_back(SignedArea(object));
    }
  }
  return written;
}

}  // namespace sarvello::test
