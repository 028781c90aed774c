/*
 * Walks the selected objects step by step, loading each one into the host's work buffer, letting a
 * callback alter the leaves there, and storing the result over the original or as a copy. Both
 * walks share the global walk word and feed the same flag object, so the callback learns whether
 * it is dealing with text on a path. Shifting and rotating are callbacks on these walks.
 * Copy-then-turn joins them through the selection slots: the copying walk fills the slots with its
 * copies, and the in-place walk that follows picks those up. A failed host call ends a walk at
 * once, before its closing selection update.
 */
#include "tormid/arrange/selection_walk.h"

#include "host/entity_buffer.h"
#include "host/path_builder.h"
#include "host/state.h"

namespace tormid::arrange {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::WalkMode;

/// The flags of a copied object: its sub-kind kept, the copy marks 0x10 and 0x20 set.
constexpr std::uint16_t kCopyMarks = 0x0030;

/// The text-path flag of a walk: entering a text-on-path container clears it and looks at the
/// next leaf; a leaf there that is no text run sets it for the rest of the walk.
class TextPathFlag {
 public:
  bool value() const { return value_; }
  void Enter(const EntityRecord& record) {
    if (record.kind == EntityKind::kContainer && record.sub_kind() == host::SubKind::kText) {
      value_ = false;
      armed_ = true;
    }
  }
  // Disarming before the test means one leaf is judged per container. If a line comes first and a
  // text run second, both see true; if the text run comes first, the value stays false for both.
  void Leaf(const EntityRecord& record) {
    if (!armed_) return;
    armed_ = false;
    if (record.kind != EntityKind::kTextRun) value_ = true;
  }
  // A container left before any leaf was seen must not have its test applied to an unrelated leaf
  // later on; the value itself survives the leave.
  void Leave() { armed_ = false; }

 private:
  bool value_ = false;
  bool armed_ = false;
};

void SetWalkWord(WalkWord word) { host::GetHostState().walk_word = static_cast<int>(word); }

}  // namespace

bool ChangeSelection(WalkWord word, const LeafChange& change, host::SelectionWalk walk) {
  SetWalkWord(word);
  TextPathFlag text_path;
  while (const auto item = host::NextSelectionItem(walk)) {
    switch (item->mode) {
      case WalkMode::kLeaf:
        if (!host::LoadEntity(item->handle)) return false;
        // Must come before the change: the leaf that sets the flag is itself changed with the new
        // value.
        text_path.Leaf(host::EntityBuffer());
        change(text_path.value());
        if (!host::ReplaceEntity(item->handle)) return false;
        break;
      case WalkMode::kEnter:
        if (!host::LoadEntity(item->handle) || !host::BeginReplaceGroup(item->handle)) {
          return false;
        }
        text_path.Enter(host::EntityBuffer());
        break;
      case WalkMode::kLeave:
        text_path.Leave();
        if (!host::FinishEntity(item->handle)) return false;
        break;
    }
  }
  host::UpdateSelectionState(0);
  return true;
}

bool CopySelection(const LeafChange& change) {
  SetWalkWord(WalkWord::kCopy);
  host::SelectionWalk walk;
  host::CopyTarget target;
  host::Handle copied_group = host::kNoHandle;
  TextPathFlag text_path;
  while (const auto item = host::NextSelectionItem(walk)) {
    if (item->mode == WalkMode::kLeave) {
      text_path.Leave();
      if (target.AtTop()) continue;
      if (copied_group != host::kNoHandle) {
        if (!host::EndGroupCopy(copied_group)) return false;
        copied_group = host::kNoHandle;
      }
      if (!host::SelectionWalkLeave(target)) return false;
      continue;
    }
    if (!host::LoadEntity(item->handle)) return false;
    EntityRecord& buffer = host::EntityBuffer();
    // Groups keep their flags. For other records the scratch marks are cleared first, so the copy
    // carries over the remaining bits plus the two copy marks.
    if (buffer.kind != EntityKind::kGroup) {
      buffer.flags = static_cast<std::uint16_t>((buffer.flags & ~host::entity_flag::kScratchMarks) |
                                                kCopyMarks);
    }
    if (item->mode == WalkMode::kLeaf) {
      text_path.Leaf(buffer);
      change(text_path.value());
    } else {
      text_path.Enter(buffer);
    }
    if (!host::BeginEntityCopy(target, item->handle)) return false;
    const host::Handle copy = host::SelectionWalkEnter(target, item->mode);
    if (copy == host::kNoHandle) return false;
    if (item->selected) {
      copied_group = item->handle;
      host::SetSelectionSlot(item->slot, copy);
    }
  }
  host::UpdateSelectionState(1);
  return true;
}

bool CopySelectionByOffset(host::Point2D offset) {
  return CopySelection([&](bool /*text_path*/) { host::ShiftEntities(offset); });
}

bool CopySelectionRotated(host::Point2D centre, double angle) {
  const bool done = CopySelection([&](bool /*text_path*/) { host::RotateEntities(centre, angle); });
  if (done) host::UpdateSelectionState(0);
  return done;
}

bool RotateSelectionShifted(host::Point2D shift, host::Point2D centre, double angle, bool copy) {
  // The zero offset leaves the copies exactly over the originals and in their selection slots, so
  // the walk below turns the copies.
  if (copy && !CopySelectionByOffset({0.0, 0.0})) return false;
  return ChangeSelection(WalkWord::kTransform, [&](bool /*text_path*/) {
    // The centre is meant for the shifted position. With shift (10, 0), centre (10, 0) and a
    // quarter turn, the point (0, 0) moves to (10, 0) and stays there; turning first would end at
    // (20, -10).
    host::ShiftEntities(shift);
    host::RotateEntities(centre, angle);
  });
}

bool RotateSelection(host::Point2D centre, double angle, bool copy) {
  if (copy && !CopySelectionByOffset({0.0, 0.0})) return false;
  return ChangeSelection(WalkWord::kTransform,
                         [&](bool /*text_path*/) { host::RotateEntities(centre, angle); });
}

SavedSelection::SavedSelection() {
  const std::uint32_t count = host::GetHostState().selection_count;
  slots_.reserve(count);
  for (std::uint32_t slot = 0; slot < count; ++slot) slots_.push_back(host::GetSelectionSlot(slot));
}

void SavedSelection::Restore() const {
  for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
    host::SetSelectionSlot(slot, slots_[slot]);
  // The saved count is put back too, so a selection that grew or shrank meanwhile returns to its
  // old size.
  host::SetSelectionCount(static_cast<std::uint32_t>(slots_.size()));
}

}  // namespace tormid::arrange
