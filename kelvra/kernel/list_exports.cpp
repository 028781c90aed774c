// The list library as the host calls it.

#include "kelvra/exports.h"
#include "kelvra/kernel/list.h"

using kelvra::ListCompareFn;
using kelvra::ListCopyFn;
using kelvra::ListFreeFn;
using kelvra::ListNode;

// The kelvra:: qualifier is needed in these wrappers: argument-dependent lookup on ListNode also
// finds the kelvra function of the same signature, so an unqualified call would be ambiguous.
SARVELLO_EXPORT std::int32_t ListCopy(ListCopyFn copy, ListFreeFn free, ListNode* source,
                                      ListNode** result) {
  return kelvra::ListCopy(copy, free, source, result);
}
SARVELLO_EXPORT std::int32_t ListReverse(ListNode** list) { return kelvra::ListReverse(list); }
SARVELLO_EXPORT std::int32_t FreeEntireList(ListNode** list) {
  return kelvra::FreeEntireList(list);
}
SARVELLO_EXPORT std::int16_t ListRemoveTail(ListNode** list, ListNode** node) {
  return kelvra::ListRemoveTail(list, node);
}
SARVELLO_EXPORT std::int32_t ListRemoveHead(ListNode** list, ListNode** node) {
  return kelvra::ListRemoveHead(list, node);
}
// `node` must belong to `*list`, which is not checked. Removing the head moves `*list` to the next
// node and removing the sole node nulls it; the node itself is not freed.
SARVELLO_EXPORT std::int32_t ListRemove(ListNode* node, ListNode** list) {
  return kelvra::ListRemove(node, list);
}
SARVELLO_EXPORT std::int32_t ListInsertSort(ListCompareFn compare, ListNode* node,
                                            ListNode** list) {
  return kelvra::ListInsertSort(compare, node, list);
}
SARVELLO_EXPORT std::int32_t ListInsertHead(ListNode* node, ListNode** list) {
  return kelvra::ListInsertHead(node, list);
}
SARVELLO_EXPORT std::int32_t ListInsertAfter(ListNode* node, ListNode** anchor) {
  return kelvra::ListInsertAfter(node, anchor);
}
// `second` must head a different list. With A-B in `*first` and C-D as `second`, B is linked to C
// and D back to A: the result is A-B-C-D, still headed by A.
SARVELLO_EXPORT std::int32_t ListConnect(ListNode* second, ListNode** first) {
  return kelvra::ListConnect(second, first);
}
// A node still linked in another list must be removed from it first, since its old neighbours
// would keep pointing to it.
SARVELLO_EXPORT std::int32_t ListAppend(ListNode* node, ListNode** list) {
  return kelvra::ListAppend(node, list);
}
SARVELLO_EXPORT std::int32_t ListNumber(ListNode* head) { return kelvra::ListNumber(head); }
SARVELLO_EXPORT std::int32_t ListSplitHalf(ListNode* head, ListNode** second) {
  return kelvra::ListSplitHalf(head, second);
}
SARVELLO_EXPORT std::int32_t ListSplit(ListNode** first, ListNode** start) {
  return kelvra::ListSplit(first, start);
}
