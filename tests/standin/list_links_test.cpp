// Where copied and relinked objects go in a list, and the places that refuse them.

#include <vector>

#include "host/entities.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Handle;

class ListLinksTest : public DocumentTest {};

TEST_F(ListLinksTest, ObjectsGoBehindALiveMemberButNotBehindADeletedOne) {
  const Handle first = DrawRectangle({0, 0}, {1, 1});
  const Handle second = DrawRectangle({2, 0}, {3, 1});
  const Handle third = DrawRectangle({4, 0}, {5, 1});
  const Handle copy = host::CopyEntity(third, CurrentLayer(), first);
  ASSERT_NE(copy, host::kNoHandle);
  EXPECT_EQ(MembersOf(CurrentLayer()), (std::vector<Handle>{first, copy, second, third}));

  // A deleted member still names the list as its owner, but whatever went behind it would be
  // out of the list's reach.
  ASSERT_TRUE(host::DeleteEntity(second));
  EXPECT_EQ(host::CopyEntity(first, CurrentLayer(), second), host::kNoHandle);
  EXPECT_FALSE(host::RelinkEntity(third, CurrentLayer(), second));
  EXPECT_EQ(MembersOf(CurrentLayer()), (std::vector<Handle>{first, copy, third}));
}

}  // namespace
}  // namespace sarvello::test
