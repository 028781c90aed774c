#pragma once
// Circular doubly linked lists of records that begin with a ListNode, and List<T>, the owning,
// typed list that Kelvra's region, contour and work lists are made of.
//
// The list is identified by its first node (the head); the head's prev is the tail and the
// tail's next is the head. A removed node is left pointing to itself both ways. The functions
// below are the module's list library, which it also exports under the same names
// (list_exports.cpp); List<T> is written on top of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace kelvra {

struct ListNode {
  ListNode() = default;
  ListNode(const ListNode&) : ListNode() {}  // a copy is a new, unlinked node
  // Assigning a record copies its payload and never relinks it, so self-assignment is safe.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  ListNode& operator=(const ListNode&) { return *this; }
  virtual ~ListNode() = default;

  ListNode* next = this;
  ListNode* prev = this;
};

/// Negative when `fresh` belongs before `existing`.
using ListCompareFn = std::int16_t (*)(ListNode* fresh, ListNode* existing);
/// Builds a copy of `source` into `*copy`; negative on failure.
using ListCopyFn = std::int16_t (*)(ListNode* source, ListNode** copy);
/// Frees a whole list with its payloads and nulls the variable; accepts a null list.
using ListFreeFn = std::int16_t (*)(ListNode** list);

namespace list_code {
inline constexpr std::int32_t kDone = 10;
inline constexpr std::int32_t kEmpty = -6;
inline constexpr std::int32_t kTooShort = -4;
}  // namespace list_code

namespace list_detail {

inline void SelfLink(ListNode* node) {
  node->next = node;
  node->prev = node;
}

/// Links `node` in front of `before`.
inline void LinkBefore(ListNode* node, ListNode* before) {
  node->prev = before->prev;
  node->next = before;
  before->prev->next = node;
  before->prev = node;
}

/// Exchanges the predecessors of two nodes of circular lists. On one list this cuts it into
/// head..before(start) and start..tail; on two lists it joins them, the second behind the
/// first's tail.
inline void ExchangePredecessors(ListNode* head, ListNode* start) {
  ListNode* tail = head->prev;
  ListNode* before = start->prev;
  before->next = head;
  head->prev = before;
  tail->next = start;
  start->prev = tail;
}

}  // namespace list_detail

std::int32_t ListCopy(ListCopyFn copy, ListFreeFn free, ListNode* source, ListNode** result);
std::int32_t ListReverse(ListNode** list);
std::int32_t FreeEntireList(ListNode** list);
std::int16_t ListRemoveTail(ListNode** list, ListNode** node);
std::int32_t ListRemoveHead(ListNode** list, ListNode** node);
std::int32_t ListInsertSort(ListCompareFn compare, ListNode* node, ListNode** list);
std::int32_t ListInsertHead(ListNode* node, ListNode** list);
std::int32_t ListInsertAfter(ListNode* node, ListNode** anchor);
std::int32_t ListNumber(ListNode* head);

// The steps that every push, removal and splice of a List makes are written here, inline.

inline std::int32_t ListRemove(ListNode* node, ListNode** list) {
  if (!*list || !node) return list_code::kEmpty;
  if (node->next == node) {
    *list = nullptr;
  } else {
    if (node == *list) *list = node->next;
    node->prev->next = node->next;
    node->next->prev = node->prev;
  }
  list_detail::SelfLink(node);
  return list_code::kDone;
}

inline std::int32_t ListConnect(ListNode* second, ListNode** first) {
  if (!second) return list_code::kDone;
  if (!*first) {
    *first = second;
    return list_code::kDone;
  }
  list_detail::ExchangePredecessors(*first, second);
  return list_code::kDone;
}

inline std::int32_t ListAppend(ListNode* node, ListNode** list) {
  if (!node) return list_code::kDone;
  if (!*list) {
    list_detail::SelfLink(node);
    *list = node;
  } else {
    list_detail::LinkBefore(node, *list);
  }
  return list_code::kDone;
}
std::int32_t ListSplitHalf(ListNode* head, ListNode** second);
std::int32_t ListSplit(ListNode** first, ListNode** start);

/// An owning list of T, a record derived from ListNode. Destroying the list frees its nodes.
template <class T>
class List {
 public:
  List() = default;
  explicit List(std::unique_ptr<T> node) { push_back(std::move(node)); }
  List(List&& other) noexcept : head_(std::exchange(other.head_, nullptr)) {}
  List& operator=(List&& other) noexcept {
    if (this != &other) {
      clear();
      head_ = std::exchange(other.head_, nullptr);
    }
    return *this;
  }
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  ~List() {
    // Checked here rather than at class scope, so that a record may hold a list of its own
    // kind (a region's children) while it is still incomplete.
    static_assert(std::is_base_of_v<ListNode, T>);
    clear();
  }

  /// Takes ownership of a raw circular list.
  static List Adopt(ListNode* head) {
    List list;
    list.head_ = head;
    return list;
  }
  /// Gives up ownership of the nodes.
  ListNode* Release() { return std::exchange(head_, nullptr); }
  /// The head variable, for the list library.
  ListNode** raw() { return &head_; }

  bool empty() const { return head_ == nullptr; }
  /// Walks the list once.
  std::size_t size() const { return static_cast<std::size_t>(ListNumber(head_)); }
  T* front() const { return static_cast<T*>(head_); }
  T* back() const { return head_ ? static_cast<T*>(head_->prev) : nullptr; }
  /// The node after `node`, or null after the tail.
  T* next_of(const T* node) const {
    return node->next == head_ ? nullptr : static_cast<T*>(node->next);
  }
  /// The node after `node`, wrapping from the tail to the head.
  static T* wrap_next(const T* node) { return static_cast<T*>(node->next); }
  static T* wrap_prev(const T* node) { return static_cast<T*>(node->prev); }

  T* push_back(std::unique_ptr<T> node) {
    T* raw_node = node.release();
    ListAppend(raw_node, &head_);
    return raw_node;
  }
  T* push_front(std::unique_ptr<T> node) {
    T* raw_node = node.release();
    ListInsertHead(raw_node, &head_);
    return raw_node;
  }
  /// Links `node` right after `anchor`, a node of this list.
  T* insert_after(T* anchor, std::unique_ptr<T> node) {
    T* raw_node = node.release();
    ListNode* at = anchor;
    ListInsertAfter(raw_node, &at);
    return raw_node;
  }
  /// Inserts in order: before the first node that `less(node, existing)` puts it before, so
  /// equal nodes keep their insertion order.
  template <class Less>
  T* insert_sorted(std::unique_ptr<T> node, Less less) {
    T* raw_node = node.release();
    if (!head_) {
      ListAppend(raw_node, &head_);
      return raw_node;
    }
    ListNode* existing = head_;
    do {
      if (less(*raw_node, *static_cast<T*>(existing))) {
        Link(raw_node, existing);
        if (existing == head_) head_ = raw_node;
        return raw_node;
      }
      existing = existing->next;
    } while (existing != head_);
    ListAppend(raw_node, &head_);
    return raw_node;
  }

  /// Unlinks a node of this list and hands it back.
  std::unique_ptr<T> remove(T* node) {
    ListRemove(node, &head_);
    return std::unique_ptr<T>(node);
  }
  std::unique_ptr<T> pop_front() { return head_ ? remove(front()) : nullptr; }
  std::unique_ptr<T> pop_back() { return head_ ? remove(back()) : nullptr; }

  /// Moves all of `other`'s nodes, in order, behind this list's tail.
  void splice(List&& other) { ListConnect(other.Release(), &head_); }
  void reverse() { ListReverse(&head_); }
  /// Cuts the list before `start`: this keeps the nodes before it, the result holds `start`
  /// to the old tail.
  List split_before(T* start) {
    ListNode* second = start;
    ListSplit(&head_, &second);
    return Adopt(second);
  }
  // Most lists are empty when they go: those need no call.
  void clear() {
    if (head_) FreeEntireList(&head_);
  }

  /// Iterates once around from the head. The body may remove the node it stands on, and free
  /// it: the walk never touches that node again.
  template <class Node>
  class basic_iterator {
   public:
    using value_type = Node*;
    using difference_type = std::ptrdiff_t;
    basic_iterator() = default;
    explicit basic_iterator(ListNode* const* head)
        : head_(head), at_(*head), next_(at_ ? at_->next : nullptr) {}
    Node* operator*() const { return static_cast<Node*>(at_); }
    basic_iterator& operator++() {
      const ListNode* head = *head_;
      if (!head) {
        at_ = nullptr;
        return *this;
      }
      // The head moves on only when the node standing there leaves: the next one is then the
      // new head, and the walk goes on to it.
      const bool head_left = on_head_ && head != at_;
      at_ = next_;
      on_head_ = head_left;
      if (!head_left && at_ == head) {
        at_ = nullptr;
        return *this;
      }
      next_ = at_->next;
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const basic_iterator& a, const basic_iterator& b) {
      return a.at_ == b.at_;
    }

   private:
    ListNode* const* head_ = nullptr;
    ListNode* at_ = nullptr;
    ListNode* next_ = nullptr;
    bool on_head_ = true;  // at_ was the head when the walk reached it
  };
  using iterator = basic_iterator<T>;
  using const_iterator = basic_iterator<const T>;
  iterator begin() { return iterator(&head_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(&head_); }
  const_iterator end() const { return const_iterator(); }

 private:
  static void Link(ListNode* node, ListNode* before) {
    node->prev = before->prev;
    node->next = before;
    before->prev->next = node;
    before->prev = node;
  }

  ListNode* head_ = nullptr;
};

}  // namespace kelvra
