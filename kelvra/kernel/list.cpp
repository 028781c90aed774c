/*
 * Handles circular doubly linked lists through a pointer to the head node, where null means an
 * empty list and the head's `prev` is the tail. Walks therefore end on coming back to their
 * starting node, not on null. Inserting and splitting relink the caller's own nodes; only copying
 * makes new ones, through the caller's callback.
 */
#include "kelvra/kernel/list.h"

namespace kelvra {

using list_detail::ExchangePredecessors;
using list_detail::LinkBefore;
using list_detail::SelfLink;

std::int32_t ListCopy(ListCopyFn copy, ListFreeFn free, ListNode* source, ListNode** result) {
  *result = nullptr;
  ListNode* pending = nullptr;
  ListNode* built = nullptr;
  std::int32_t code = list_code::kDone;
  if (source) {
    ListNode* node = source;
    do {
      code = copy(node, &pending);
      if (code < 0) break;
      code = ListAppend(pending, &built);
      if (code < 0) break;
      // The node now belongs to `built`; left in `pending` as well, it would be handed to `free`
      // twice.
      pending = nullptr;
      node = node->next;
    } while (node != source);
    // Emptying `built` keeps the finished copy out of the `free` below. After a failure it still
    // holds the partial copy, which is released there while `*result` stays null.
    if (code >= 0) *result = std::exchange(built, nullptr);
  }
  free(&pending);
  free(&built);
  return code;
}

std::int32_t ListReverse(ListNode** list) {
  ListNode* head = *list;
  if (!head) return list_code::kDone;
  ListNode* node = head;
  do {
    std::swap(node->next, node->prev);
    node = node->prev;  // the old next
  } while (node != head);
  *list = head->next;  // the old tail
  return list_code::kDone;
}

std::int32_t FreeEntireList(ListNode** list) {
  while (*list) {
    ListNode* head = *list;
    const std::int32_t code = ListRemove(head, list);
    if (code < 0) return code;
    delete head;
  }
  return list_code::kDone;
}

std::int16_t ListRemoveTail(ListNode** list, ListNode** node) {
  if (!*list) return static_cast<std::int16_t>(list_code::kEmpty);
  ListNode* tail = (*list)->prev;
  ListRemove(tail, list);
  *node = tail;
  return static_cast<std::int16_t>(list_code::kDone);
}

std::int32_t ListRemoveHead(ListNode** list, ListNode** node) {
  if (!*list) return list_code::kEmpty;
  ListNode* head = *list;
  ListRemove(head, list);
  *node = head;
  return list_code::kDone;
}

std::int32_t ListInsertSort(ListCompareFn compare, ListNode* node, ListNode** list) {
  if (!node) return list_code::kDone;
  if (!*list) return ListAppend(node, list);
  ListNode* existing = *list;
  do {
    // Strictly less, so equal nodes keep their order of insertion: a new 5 put into 3, 5, 7 first
    // compares below 7 and lands after the old 5.
    if (compare(node, existing) < 0) {
      LinkBefore(node, existing);
      if (existing == *list) *list = node;
      return list_code::kDone;
    }
    existing = existing->next;
  } while (existing != *list);
  // Nothing sorts after the node, so it becomes the tail: in a ring that is the place before the
  // head, and `*list` stays.
  LinkBefore(node, *list);
  return list_code::kDone;
}

std::int32_t ListInsertHead(ListNode* node, ListNode** list) {
  if (!node) return list_code::kDone;
  ListAppend(node, list);
  *list = node;
  return list_code::kDone;
}

std::int32_t ListInsertAfter(ListNode* node, ListNode** anchor) {
  if (!node) return list_code::kDone;
  if (!*anchor) {
    SelfLink(node);
    *anchor = node;
    return list_code::kDone;
  }
  LinkBefore(node, (*anchor)->next);
  return list_code::kDone;
}

std::int32_t ListNumber(ListNode* head) {
  if (!head) return 0;
  std::int32_t count = 0;
  const ListNode* node = head;
  do {
    ++count;
    node = node->next;
  } while (node != head);
  return count;
}

std::int32_t ListSplitHalf(ListNode* head, ListNode** second) {
  const std::int32_t count = ListNumber(head);
  if (count < 2) return list_code::kTooShort;
  ListNode* start = head;
  // An odd count leaves the extra node in the second half: 5 nodes take 2 steps and split into 2
  // and 3.
  for (std::int32_t step = 0; step < count / 2; ++step) start = start->next;
  ExchangePredecessors(head, start);
  *second = start;
  return list_code::kDone;
}

std::int32_t ListSplit(ListNode** first, ListNode** start) {
  if (!*first || !*start) return list_code::kDone;
  // Splitting at the head leaves nothing in front, so the whole ring passes to `*start`.
  if (*start == *first) {
    *first = nullptr;
    return list_code::kDone;
  }
  ExchangePredecessors(*first, *start);
  return list_code::kDone;
}

}  // namespace kelvra
