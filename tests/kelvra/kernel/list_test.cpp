// The exported list library and the owning List<T> over it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kelvra/kernel/list.h"

namespace kelvra {
namespace {

// Exercises circular, doubly linked lists through plain head pointers, then through an owning
// typed list. Nodes are Items made with new and reached by downcasting ListNode. Tests build a
// list, change it, and compare its values forwards, backwards and by count before freeing it.
// Status 10 is what the calls return when they succeed, and negative codes mark refusals.
struct Item : ListNode {
  explicit Item(int v) : value(v) {}
  int value;
};

std::vector<int> Values(ListNode* head) {
  std::vector<int> values;
  if (!head) return values;
  // The list is a ring with no null end, so the loop runs its body before testing: stopping at
  // head first would report a non-empty list as empty.
  const ListNode* node = head;
  do {
    values.push_back(static_cast<const Item*>(node)->value);
    node = node->next;
  } while (node != head);
  return values;
}

/// Walks backwards from the tail, so both directions of the links are checked.
std::vector<int> ValuesBackwards(ListNode* head) {
  std::vector<int> values;
  if (!head) return values;
  // In a ring the head's prev is the tail. Each value is inserted at the front of the result, so
  // sound links give the same order as Values.
  const ListNode* node = head->prev;
  do {
    values.insert(values.begin(), static_cast<const Item*>(node)->value);
    node = node->prev;
  } while (node != head->prev);
  return values;
}

/// Builds a list of fresh nodes; FreeEntireList releases them.
ListNode* ListOf(std::initializer_list<int> values) {
  ListNode* head = nullptr;
  // The first append finds a null head and must set it, hence the address of head is passed.
  for (int v : values) ListAppend(new Item(v), &head);
  return head;
}

void ExpectList(ListNode* head, const std::vector<int>& values) {
  EXPECT_EQ(Values(head), values);
  EXPECT_EQ(ValuesBackwards(head), values);
  EXPECT_EQ(ListNumber(head), static_cast<std::int32_t>(values.size()));
}

TEST(ListLibrary, AppendThenReverse) {
  ListNode* head = ListOf({1, 2, 3});
  // With three nodes, one step back from the head and two steps forward must land on the same
  // node, which shows that the ring is closed.
  EXPECT_EQ(head->prev, head->next->next);
  EXPECT_EQ(head->prev->next, head);
  ExpectList(head, {1, 2, 3});
  EXPECT_EQ(ListReverse(&head), 10);
  ExpectList(head, {3, 2, 1});
  ListNode* empty = nullptr;
  EXPECT_EQ(ListReverse(&empty), 10);
  FreeEntireList(&head);
}

TEST(ListLibrary, InsertSortIsStable) {
  ListNode* same = nullptr;
  // A comparator result of 0 must put the new node after its equals, so insertion order survives.
  auto equal = [](ListNode*, ListNode*) -> std::int16_t { return 0; };
  for (int v : {1, 2, 3}) ListInsertSort(equal, new Item(v), &same);
  ExpectList(same, {1, 2, 3});
  ListNode* before = nullptr;
  // A negative result places the new node ahead of the existing one, so each insertion becomes the
  // head: 1, then 2 1, then 3 2 1.
  auto always_before = [](ListNode*, ListNode*) -> std::int16_t { return -1; };
  for (int v : {1, 2, 3}) ListInsertSort(always_before, new Item(v), &before);
  ExpectList(before, {3, 2, 1});
  ListNode* sorted = nullptr;
  auto by_value = [](ListNode* fresh, ListNode* existing) -> std::int16_t {
    return static_cast<std::int16_t>(static_cast<Item*>(fresh)->value -
                                     static_cast<Item*>(existing)->value);
  };
  for (int v : {5, 1, 4, 1, 9, 0}) ListInsertSort(by_value, new Item(v), &sorted);
  ExpectList(sorted, {0, 1, 1, 4, 5, 9});
  // A null node counts as success and leaves the list as it was.
  EXPECT_EQ(ListInsertSort(by_value, nullptr, &sorted), 10);
  ExpectList(sorted, {0, 1, 1, 4, 5, 9});
  FreeEntireList(&same);
  FreeEntireList(&before);
  FreeEntireList(&sorted);
}

TEST(ListLibrary, SplitHalfAndSplitBeforeANode) {
  ListNode* five = ListOf({1, 2, 3, 4, 5});
  ListNode* second = nullptr;
  // The odd node goes to the second half: five nodes split into two and three.
  EXPECT_EQ(ListSplitHalf(five, &second), 10);
  ExpectList(five, {1, 2});
  ExpectList(second, {3, 4, 5});
  ListNode* one = ListOf({7});
  ListNode* untouched = nullptr;
  // One node cannot be halved: the call returns -4 and writes nothing to the second head.
  EXPECT_EQ(ListSplitHalf(one, &untouched), -4);
  EXPECT_EQ(untouched, nullptr);
  ExpectList(one, {7});

  // The second argument works both ways: it names the node to split before, and afterwards heads
  // the rest.
  ListNode* start = second->next;  // 4
  EXPECT_EQ(ListSplit(&second, &start), 10);
  ExpectList(second, {3});
  ExpectList(start, {4, 5});
  // Splitting before the head moves every node over and nulls the first list, so five needs no
  // freeing below.
  ListNode* whole = five;
  EXPECT_EQ(ListSplit(&five, &whole), 10);
  EXPECT_EQ(five, nullptr);
  ExpectList(whole, {1, 2});
  for (ListNode** list : {&whole, &second, &start, &one}) FreeEntireList(list);
}

TEST(ListLibrary, RemoveLeavesNodesSelfLinked) {
  ListNode* list = ListOf({1, 2, 3});
  ListNode* node = nullptr;
  EXPECT_EQ(ListRemoveHead(&list, &node), 10);
  EXPECT_EQ(static_cast<Item*>(node)->value, 1);
  // A removed node must point at itself, not at old neighbours. The caller now owns it and deletes
  // it.
  EXPECT_TRUE(node->next == node && node->prev == node);
  delete node;
  std::int16_t code = ListRemoveTail(&list, &node);
  EXPECT_EQ(code, 10);
  EXPECT_EQ(static_cast<Item*>(node)->value, 3);
  delete node;
  ExpectList(list, {2});
  ListNode* only = list;
  EXPECT_EQ(ListRemove(only, &list), 10);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(only->next == only && only->prev == only);
  delete only;

  // A marker address that is only compared, not followed: it shows that removing from an empty
  // list leaves the output pointer alone.
  ListNode* kept = reinterpret_cast<ListNode*>(0x1);
  code = ListRemoveTail(&list, &kept);
  EXPECT_EQ(code, static_cast<std::int16_t>(-6));
  EXPECT_EQ(kept, reinterpret_cast<ListNode*>(0x1));
  EXPECT_EQ(ListRemoveHead(&list, &kept), -6);
  ListNode* some = ListOf({4});
  EXPECT_EQ(ListRemove(nullptr, &some), -6);
  ExpectList(some, {4});
  FreeEntireList(&some);
}

TEST(ListLibrary, InsertConnectAndNullArguments) {
  ListNode* list = nullptr;
  EXPECT_EQ(ListInsertHead(new Item(2), &list), 10);
  EXPECT_EQ(ListInsertHead(new Item(1), &list), 10);
  // A copy of the head is passed as the anchor, so list itself still starts at 1 after the
  // insertion.
  ListNode* anchor = list;
  EXPECT_EQ(ListInsertAfter(new Item(9), &anchor), 10);
  ExpectList(list, {1, 9, 2});
  ListNode* lone = nullptr;
  EXPECT_EQ(ListInsertAfter(new Item(5), &lone), 10);
  ExpectList(lone, {5});

  ListNode* tail = ListOf({7, 8});
  // The nodes of tail now belong to list, so freeing list releases them too and tail must not be
  // freed separately.
  EXPECT_EQ(ListConnect(tail, &list), 10);
  ExpectList(list, {1, 9, 2, 7, 8});
  ListNode* empty = nullptr;
  // Connecting to an empty list hands over the same head. Both pointers then name one node, which
  // is freed once, through empty.
  EXPECT_EQ(ListConnect(lone, &empty), 10);
  EXPECT_EQ(empty, lone);
  for (auto insert : {ListInsertHead, ListAppend, ListConnect}) {
    EXPECT_EQ(insert(nullptr, &list), 10);
  }
  ListNode* no_anchor = nullptr;
  EXPECT_EQ(ListInsertAfter(nullptr, &no_anchor), 10);
  EXPECT_EQ(no_anchor, nullptr);
  ExpectList(list, {1, 9, 2, 7, 8});
  EXPECT_EQ(ListNumber(nullptr), 0);
  FreeEntireList(&list);
  FreeEntireList(&empty);
  // Freeing again through the same pointer works only because the first call left it null.
  EXPECT_EQ(FreeEntireList(&list), 10);
  EXPECT_EQ(list, nullptr);
}

// The callbacks below capture nothing, so they count through globals, which each check resets
// before relying on them.
int g_free_calls = 0;
int g_copies = 0;

TEST(ListLibrary, CopyBuildsInOrderAndFreesHalfBuiltCopies) {
  auto copy = [](ListNode* source, ListNode** out) -> std::int16_t {
    // A negative value makes the copy fail on demand.
    if (static_cast<Item*>(source)->value < 0) return -5;
    *out = new Item(static_cast<Item*>(source)->value * 10);
    ++g_copies;
    return 10;
  };
  auto free_list = [](ListNode** list) -> std::int16_t {
    ++g_free_calls;
    return static_cast<std::int16_t>(FreeEntireList(list));
  };
  ListNode* result = reinterpret_cast<ListNode*>(0x1);
  g_free_calls = 0;
  EXPECT_EQ(ListCopy(copy, free_list, nullptr, &result), 10);
  // Copying a null source must overwrite the marker with null.
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(g_free_calls, 2);

  ListNode* source = ListOf({1, 2, 3});
  EXPECT_EQ(ListCopy(copy, free_list, source, &result), 10);
  ExpectList(result, {10, 20, 30});
  FreeEntireList(&result);

  ListNode* bad = ListOf({1, 2, -1, 4});
  g_copies = 0;
  // Items 1 and 2 are copied, then -1 fails, so 4 is not reached. The callback's own -5 comes back
  // and result is null.
  EXPECT_EQ(ListCopy(copy, free_list, bad, &result), -5);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(g_copies, 2);  // freed again by the free callback, which the sanitizer checks
  FreeEntireList(&source);
  FreeEntireList(&bad);
}

// Removing 0, 2 and 4 covers the head, the middle and the tail. The walk must not depend on the
// current item once the loop body has freed it.
TEST(TypedList, OwnsItsNodesAndSurvivesRemovalWhileWalking) {
  List<Item> list;
  for (int v : {1, 2, 3, 4}) list.push_back(std::make_unique<Item>(v));
  list.push_front(std::make_unique<Item>(0));
  std::vector<int> seen;
  for (Item* item : list) {
    seen.push_back(item->value);
    if (item->value % 2 == 0) list.remove(item);  // handed back and freed
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  std::vector<int> left;
  for (const Item* item : list) left.push_back(item->value);
  EXPECT_EQ(left, (std::vector<int>{1, 3}));

  List<Item> sorted;
  for (int v : {3, 1, 2, 1}) {
    sorted.insert_sorted(std::make_unique<Item>(v),
                         [](const Item& a, const Item& b) { return a.value < b.value; });
  }
  list.splice(std::move(sorted));
  // Splicing moves the nodes to the end of list, so the source must be left empty or two lists
  // would own them.
  EXPECT_TRUE(sorted.empty());
  EXPECT_EQ(Values(list.front()), (std::vector<int>{1, 3, 1, 1, 2, 3}));
  // The third node is the first of the spliced ones, so list keeps 1 3 and back takes 1 1 2 3.
  List<Item> back = list.split_before(list.next_of(list.next_of(list.front())));
  EXPECT_EQ(Values(list.front()), (std::vector<int>{1, 3}));
  EXPECT_EQ(back.size(), 4u);
  back.reverse();
  EXPECT_EQ(Values(back.front()), (std::vector<int>{3, 2, 1, 1}));
  EXPECT_EQ(back.pop_back()->value, 1);
  EXPECT_EQ(back.size(), 3u);
}

}  // namespace
}  // namespace kelvra
