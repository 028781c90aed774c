#pragma once
// Deleting the selected objects, a group with its members.

namespace tormid::arrange {

/// Deletes every selected object; false as soon as a delete is refused, with what was deleted
/// before left for the caller's change bracket to keep or abort. The selection is left as it
/// was.
bool DeleteSelectedObjects();

}  // namespace tormid::arrange
