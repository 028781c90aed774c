// The work buffer: loading, writing back in place, creating from it, and undo of each.

#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"

namespace sarvello::test {
namespace {

using host::ChangeMark;
using host::Handle;

// The buffer tests share one pattern: LoadEntity copies an object's record into the single
// EntityBuffer, the test edits fields there, and ReplaceEntity or one of the create calls writes
// it to the drawing between kOpen and kClose marks. Setup runs in an earlier command, so one Undo
// takes back the edit and leaves the setup standing.
class EntityBufferTest : public DocumentTest {};

TEST_F(EntityBufferTest, ReplaceKeepsTheHandleAndPlaceAndUndoesWhole) {
  Handle a = 0;
  Handle b = 0;
  RunCommand([&] {
    a = host::CreateEllipseEntity(CurrentLayer(), {0, 0}, {1, 1});
    b = DrawRectangle({2, 0}, {3, 1});
  });
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    ASSERT_TRUE(host::LoadEntity(a));
    host::EntityBuffer().x1 = 5.0;      // the ellipse's x radius
    // A replace that stored this link would cut b off from a, and the order check after the
    // command would no longer find {a, b}.
    host::EntityBuffer().next = 12345;  // links in the buffer are ignored
    EXPECT_TRUE(host::ReplaceEntity(a));
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  EXPECT_EQ(MembersOf(CurrentLayer()), (std::vector<Handle>{a, b}));
  EXPECT_EQ(host::GetEntityRecord(a).x1, 5.0);
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  // It is enough that the radius is no longer 5.0, as only the edit ever set that value; a itself
  // survives because an earlier command made it.
  EXPECT_NE(host::GetEntityRecord(a).x1, 5.0);
  EXPECT_EQ(MembersOf(CurrentLayer()), (std::vector<Handle>{a, b}));
}

TEST_F(EntityBufferTest, CreatesBehindAnObjectFirstOrLastAndRefusesBadRecords) {
  Handle a = 0;
  Handle b = 0;
  RunCommand([&] {
    a = DrawRectangle({0, 0}, {1, 1});
    b = DrawRectangle({2, 0}, {3, 1});
  });
  const Handle layer = CurrentLayer();
  Handle behind_a = 0;
  Handle first = 0;
  Handle last = 0;
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    ASSERT_TRUE(host::LoadEntity(b));
    // One load serves all three creations. The second argument is the member to go behind: {a, b}
    // becomes {a, behind_a, b}.
    behind_a = host::CreateEntityFromBuffer(layer, a);
    // Giving the list's own head as the predecessor puts the new object before every member.
    first = host::CreateEntityFromBuffer(layer, layer);
    last = host::AddEntityFromBuffer(layer);
    // A coordinate that is not finite makes creating and replacing both fail, and the five-member
    // list below shows that the refused creation left nothing behind.
    host::EntityBuffer().x0 = std::numeric_limits<double>::infinity();
    EXPECT_EQ(host::AddEntityFromBuffer(layer), host::kNoHandle);
    EXPECT_FALSE(host::ReplaceEntity(a));
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  EXPECT_EQ(MembersOf(layer), (std::vector<Handle>{first, a, behind_a, b, last}));
  EXPECT_FALSE(host::LoadEntity(host::kNoHandle));
  EXPECT_FALSE(host::LoadEntity(layer));  // a layer is not an object
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_EQ(MembersOf(layer), (std::vector<Handle>{a, b}));
}

TEST_F(EntityBufferTest, AContainerFromTheBufferGetsItsOwnEmptyHead) {
  Handle path = 0;
  Handle copy = 0;
  RunCommand([&] { path = DrawPolygon({{0, 0}, {2, 0}, {2, 2}}); });
  RunCommand([&] {
    host::MarkDocumentChange(ChangeMark::kOpen);
    ASSERT_TRUE(host::LoadEntity(path));
    host::SetBufferDirection(false);
    EXPECT_EQ(host::EntityBuffer().flags & host::entity_flag::kSolid, 0);
    copy = host::AddEntityFromBuffer(CurrentLayer());
    host::MarkDocumentChange(ChangeMark::kClose);
  });
  ASSERT_NE(copy, host::kNoHandle);
  // The loaded record still carried the child of path, so a creation that kept it would leave two
  // paths sharing one chain of nodes.
  EXPECT_NE(host::GetEntityRecord(copy).child, host::GetEntityRecord(path).child);
  EXPECT_EQ(host::CountChain(copy), 0u);
  // Three corners and the node that closes on the start; the copy took none of them.
  EXPECT_EQ(host::CountChain(path), 4u);
}

TEST_F(EntityBufferTest, ReplacingASelectedObjectKeepsItsSlot) {
  Handle a = 0;
  Handle b = 0;
  Handle c = 0;
  RunCommand([&] {
    a = DrawRectangle({0, 0}, {1, 1});
    b = DrawRectangle({2, 0}, {3, 1});
    c = DrawRectangle({4, 0}, {5, 1});
  });
  Select({a, b});
  EXPECT_TRUE(host::ReplaceInSelection(a, c));
  EXPECT_EQ(host::GetSelectionSlot(0), c);
  EXPECT_EQ(host::GetSelectionSlot(1), b);
  EXPECT_FALSE(host::IsInSelection(a));
  EXPECT_FALSE(host::ReplaceInSelection(a, c));  // a is no longer selected
  // The call succeeds although c is not entered twice: the slots go from {a, b} to {c, b} and then
  // to {c}.
  EXPECT_TRUE(host::ReplaceInSelection(b, c));   // c is already there: b's slot goes
  EXPECT_EQ(host::GetHostState().selection_count, 1u);
  EXPECT_EQ(host::GetSelectionSlot(0), c);
}

}  // namespace
}  // namespace sarvello::test
