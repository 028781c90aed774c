// The program's operator new and delete. The engines make and drop a great many small
// records (list nodes, element lists, node details) and, for each path they work on, arrays of
// some kilobytes (segments, boxes, fit tables) that live no longer than the path's turn. Each
// size class keeps its freed blocks on a list of its own for the next request of that class,
// so that most requests cost a few instructions and reuse memory that is still warm. Classes
// are a grain apart up to kLargestSmall bytes and an eighth of a doubling apart up to
// kLargestMedium. Blocks are carved from pieces mapped from the kernel and kept for the
// process; larger requests go to malloc. Every block has a header that names its class, so
// that a delete without a size finds it. Each thread keeps its own lists.
//
// Sanitizer builds keep the library's operators, whose checks they need.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SARVELLO_LIBRARY_NEW 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SARVELLO_LIBRARY_NEW 1
#endif

#include "runner/small_blocks.h"

#ifdef SARVELLO_LIBRARY_NEW

namespace runner {
bool SmallBlocksInUse() { return false; }
}  // namespace runner

#else

#include <malloc.h>
#include <sys/mman.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// A block of class c is c grains long and begins 8 bytes past a grain's start: its header
// fills those 8 bytes and the payload begins on the grain, as malloc lays its chunks out.
constexpr std::size_t kGrain = 16;  // the alignment that operator new promises
constexpr std::size_t kHeader = 8;
constexpr std::size_t kLargestSmall = 1024;
constexpr std::size_t kSmallClasses = (kLargestSmall + kHeader + kGrain - 1) / kGrain + 1;
// Above kLargestSmall a class rounds a block up by at most an eighth of its size. The first
// medium doubling holds the blocks of up to 2048 bytes, header included.
constexpr std::size_t kLargestMedium = std::size_t{64} << 10;
constexpr int kStepBits = 3;
constexpr std::size_t kStepsPerDoubling = std::size_t{1} << kStepBits;
constexpr int kFirstMediumWidth = 11;
constexpr int kLastMediumWidth = static_cast<int>(std::bit_width(kLargestMedium + kHeader - 1));
constexpr std::size_t kClasses =
    kSmallClasses +
    kStepsPerDoubling * static_cast<std::size_t>(kLastMediumWidth - kFirstMediumWidth + 1);
static_assert(static_cast<int>(std::bit_width(kLargestSmall + kHeader)) == kFirstMediumWidth);
// Pieces are left to the kernel's small pages. Large pages would save faults in runs that follow
// one another, but a run after a pause takes fresh large pages, which a virtual machine has
// handed back to its host and must fetch again: the sheet jobs ran a third slower that way.
constexpr std::size_t kPieceBytes = std::size_t{2} << 20;

struct FreeBlock {
  FreeBlock* next;
};

struct Header {
  std::size_t size_class;
};

struct Pools {
  FreeBlock* free[kClasses];
  char* carve;
  char* carve_end;
};

thread_local Pools pools;  // zero at the thread's start; holds no object to destroy

Header* HeaderOf(void* payload) {
  return reinterpret_cast<Header*>(static_cast<char*>(payload) - kHeader);
}

// Large blocks come from malloc. Its heap is kept rather than handed back, and blocks of some
// megabytes come from it too rather than from mappings of their own, so that a vector or text
// that grows and is dropped leaves warm memory for the next one instead of fresh pages.
constexpr int kKeptBytes = 256 << 20;
constexpr int kHeapGrowth = 4 << 20;
constexpr int kMostMapped = 32 << 20;  // the most that malloc lets its heap serve

bool TuneHeap() {
  ::mallopt(M_MMAP_THRESHOLD, kMostMapped);
  ::mallopt(M_TRIM_THRESHOLD, kKeptBytes);
  ::mallopt(M_TOP_PAD, kHeapGrowth);
  return true;
}

/// Class 0: malloc's block, the payload a grain into it.
void* Large(std::size_t size) {
  static const bool tuned = TuneHeap();
  (void)tuned;
  if (size > SIZE_MAX - kGrain) return nullptr;
  void* block = std::malloc(size + kGrain);
  if (!block) return nullptr;
  char* payload = static_cast<char*>(block) + kGrain;
  HeaderOf(payload)->size_class = 0;
  return payload;
}

/// A fresh piece of kPieceBytes, or null.
char* NewPiece() {
  void* piece =
      ::mmap(nullptr, kPieceBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return piece == MAP_FAILED ? nullptr : static_cast<char*>(piece);
}

/// The bytes of a block of a class, header included.
constexpr std::size_t ClassBytes(std::size_t size_class) {
  if (size_class < kSmallClasses) return size_class * kGrain;
  const std::size_t medium = size_class - kSmallClasses;
  const int width = kFirstMediumWidth + static_cast<int>(medium >> kStepBits);
  const std::size_t steps = kStepsPerDoubling + 1 + (medium & (kStepsPerDoubling - 1));
  return steps << (width - 1 - kStepBits);
}

/// The class of a request of up to kLargestMedium bytes.
constexpr std::size_t ClassOf(std::size_t size) {
  const std::size_t bytes = size + kHeader;
  if (size <= kLargestSmall) return (bytes + kGrain - 1) / kGrain;
  // bytes lies in (2^(width - 1), 2^width]: a step is 2^(width - 1) / kStepsPerDoubling.
  const int width = static_cast<int>(std::bit_width(bytes - 1));
  const int step_bits = width - 1 - kStepBits;
  const std::size_t steps = (bytes + (std::size_t{1} << step_bits) - 1) >> step_bits;
  return kSmallClasses + kStepsPerDoubling * static_cast<std::size_t>(width - kFirstMediumWidth) +
         (steps - kStepsPerDoubling - 1);
}

/// Whether every request from `first` to `last` bytes has a class that holds it, no class is
/// used past kClasses, and a block is never more than an eighth larger than the request needs.
constexpr bool ClassesHoldTheirRequests(std::size_t first, std::size_t last) {
  for (std::size_t size = first; size <= last; ++size) {
    const std::size_t size_class = ClassOf(size);
    const std::size_t bytes = ClassBytes(size_class);
    if (size_class >= kClasses || bytes < size + kHeader || bytes % kGrain != 0) return false;
    if (size > kLargestSmall && bytes - (size + kHeader) > (size + kHeader) / kStepsPerDoubling) {
      return false;
    }
  }
  return true;
}
// Every request up to kLargestMedium, a quarter at a time, so that each check keeps within what
// a compiler evaluates in one constant expression.
constexpr std::size_t kCheckedQuarter = kLargestMedium / 4;
static_assert(ClassesHoldTheirRequests(1, kCheckedQuarter));
static_assert(ClassesHoldTheirRequests(kCheckedQuarter + 1, 2 * kCheckedQuarter));
static_assert(ClassesHoldTheirRequests(2 * kCheckedQuarter + 1, 3 * kCheckedQuarter));
static_assert(ClassesHoldTheirRequests(3 * kCheckedQuarter + 1, kLargestMedium));

void* Carve(std::size_t size_class) {
  const std::size_t bytes = ClassBytes(size_class);
  Pools& own = pools;
  if (static_cast<std::size_t>(own.carve_end - own.carve) < bytes) {
    // The rest of the old piece is too small for this class; it stays unused.
    char* piece = NewPiece();
    if (!piece) return nullptr;
    own.carve = piece + kGrain - kHeader;
    own.carve_end = piece + kPieceBytes - kHeader;
  }
  char* block = own.carve;
  own.carve += bytes;
  reinterpret_cast<Header*>(block)->size_class = size_class;
  return block + kHeader;
}

void* Allocate(std::size_t size) noexcept {
  if (size == 0) size = 1;
  if (size > kLargestMedium) return Large(size);
  const std::size_t size_class = ClassOf(size);
  Pools& own = pools;
  if (FreeBlock* block = own.free[size_class]) {
    own.free[size_class] = block->next;
    return block;
  }
  return Carve(size_class);
}

void Release(void* payload) noexcept {
  if (!payload) return;
  const std::size_t size_class = HeaderOf(payload)->size_class;
  if (size_class == 0) {
    std::free(static_cast<char*>(payload) - kGrain);
    return;
  }
  Pools& own = pools;
  auto* block = static_cast<FreeBlock*>(payload);
  block->next = own.free[size_class];
  own.free[size_class] = block;
}

void* AllocateOrThrow(std::size_t size) {
  for (;;) {
    if (void* block = Allocate(size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

namespace runner {
bool SmallBlocksInUse() { return true; }
}  // namespace runner

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateOrThrow(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return AllocateOrThrow(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* payload) noexcept { Release(payload); }
void operator delete[](void* payload) noexcept { Release(payload); }
void operator delete(void* payload, std::size_t) noexcept { Release(payload); }
void operator delete[](void* payload, std::size_t) noexcept { Release(payload); }
void operator delete(void* payload, const std::nothrow_t&) noexcept { Release(payload); }
void operator delete[](void* payload, const std::nothrow_t&) noexcept { Release(payload); }

#endif
