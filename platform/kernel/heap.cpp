// Heaps. Every block carries a small header (its size, its heap and a tag), so
// HeapSize needs no side table, HeapFree accepts a block of any heap, and a
// block freed twice or a pointer that never came from here is refused instead
// of corrupting memory. Blocks of created heaps are also listed by their heap
// so HeapDestroy can release them.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "kernel_internal.h"

namespace {

constexpr std::uint32_t kLiveTag = 0x48656170;  // "Heap"
constexpr std::uint32_t kDeadTag = 0x44656164;  // "Dead"

// Sits directly before every pointer handed out. Its 16-byte size keeps the payload at the
// alignment of the allocation itself.
struct alignas(16) BlockHeader {
  std::size_t size;
  std::uint32_t tag;
  std::uint32_t heap;  // 0 for the process heap
};
static_assert(sizeof(BlockHeader) == 16);

// A created heap's handle is kProcessHeap plus its number times kHeapStep, so heap 3 is 0x7E0030.
constexpr std::uintptr_t kProcessHeap = 0x7E0000;
constexpr std::uintptr_t kHeapStep = 0x10;

struct CreatedHeaps {
  std::mutex lock;
  // Numbers start at 1 because 0 means the process heap, and they are never reused.
  std::uint32_t next = 1;
  // A created heap exists exactly while it has an entry here, even an empty one.
  std::unordered_map<std::uint32_t, std::unordered_set<BlockHeader*>> blocks;
};

CreatedHeaps& Heaps() {
  static CreatedHeaps heaps;
  return heaps;
}

// 0 for the process heap, the created heap's number, or -1 for no heap.
long HeapNumber(HANDLE h) {
  auto v = reinterpret_cast<std::uintptr_t>(h);
  if (v == kProcessHeap) return 0;
  // Values below the base, or off the step grid, are rejected before the lock is taken. For
  // example, 0x7E0018 is 8 past a multiple of 0x10.
  if (v <= kProcessHeap || (v - kProcessHeap) % kHeapStep != 0) return -1;
  auto n = static_cast<std::uint32_t>((v - kProcessHeap) / kHeapStep);
  auto& heaps = Heaps();
  std::lock_guard<std::mutex> g(heaps.lock);
  // A destroyed heap has no entry, so its handle reads as no heap.
  return heaps.blocks.count(n) ? static_cast<long>(n) : -1;
}

BlockHeader* HeaderOf(LPCVOID p) {
  auto* h = reinterpret_cast<BlockHeader*>(const_cast<void*>(p)) - 1;
  // Only a header still holding the live tag counts; HeapFree and HeapDestroy overwrite the tag
  // before freeing.
  return h->tag == kLiveTag ? h : nullptr;
}

void Track(std::uint32_t heap, BlockHeader* h, bool add) {
  // Process-heap blocks are never listed, and blocks of a heap that is no longer present are
  // ignored.
  if (heap == 0) return;
  auto& heaps = Heaps();
  std::lock_guard<std::mutex> g(heaps.lock);
  auto it = heaps.blocks.find(heap);
  if (it == heaps.blocks.end()) return;
  if (add)
    it->second.insert(h);
  else
    it->second.erase(h);
}

// Keeps sizeof(BlockHeader) plus n from wrapping around size_t.
bool SizeFits(SIZE_T n) { return n <= std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader); }

}  // namespace

HANDLE GetProcessHeap() { return reinterpret_cast<HANDLE>(kProcessHeap); }

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  auto& heaps = Heaps();
  std::lock_guard<std::mutex> g(heaps.lock);
  std::uint32_t n = heaps.next++;
  // operator[] creates the empty block set that marks the heap as live.
  heaps.blocks[n];
  return reinterpret_cast<HANDLE>(kProcessHeap + n * kHeapStep);
}

BOOL HeapDestroy(HANDLE hHeap) {
  long n = HeapNumber(hHeap);
  if (n <= 0) {  // the process heap is never destroyed
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::unordered_set<BlockHeader*> blocks;
  {
    auto& heaps = Heaps();
    std::lock_guard<std::mutex> g(heaps.lock);
    auto it = heaps.blocks.find(static_cast<std::uint32_t>(n));
    // The set is taken out under the lock and freed after the lock is released.
    blocks.swap(it->second);
    heaps.blocks.erase(it);
  }
  for (BlockHeader* h : blocks) {
    h->tag = kDeadTag;
    std::free(h);
  }
  return TRUE;
}

LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  long heap = HeapNumber(hHeap);
  if (heap < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!SizeFits(dwBytes)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* raw = (dwFlags & HEAP_ZERO_MEMORY) ? std::calloc(1, sizeof(BlockHeader) + dwBytes)
                                            : std::malloc(sizeof(BlockHeader) + dwBytes);
  if (!raw) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* h = static_cast<BlockHeader*>(raw);
  h->size = dwBytes;
  h->tag = kLiveTag;
  h->heap = static_cast<std::uint32_t>(heap);
  Track(h->heap, h, true);
  // The caller gets the first byte after the header.
  return h + 1;
}

LPVOID HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  // The handle is only checked for validity; the block keeps the heap recorded in its header.
  if (HeapNumber(hHeap) < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  BlockHeader* h = lpMem ? HeaderOf(lpMem) : nullptr;
  if (!h) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!SizeFits(dwBytes)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::size_t old = h->size;
  if (dwFlags & HEAP_REALLOC_IN_PLACE_ONLY) {
    if (dwBytes > old) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    // Shrinking in place only records the new size; the bytes stay allocated.
    h->size = dwBytes;
    return lpMem;
  }
  std::uint32_t heap = h->heap;
  // The block is unlisted first because realloc may free the old address.
  Track(heap, h, false);
  auto* moved = static_cast<BlockHeader*>(std::realloc(h, sizeof(BlockHeader) + dwBytes));
  if (!moved) {
    Track(heap, h, true);  // the old block is still intact
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  moved->size = dwBytes;
  Track(heap, moved, true);
  if ((dwFlags & HEAP_ZERO_MEMORY) && dwBytes > old)
    std::memset(reinterpret_cast<char*>(moved + 1) + old, 0, dwBytes - old);
  return moved + 1;
}

BOOL HeapFree(HANDLE, DWORD, LPVOID lpMem) {
  // A null pointer is accepted and nothing is done.
  if (!lpMem) return TRUE;
  BlockHeader* h = HeaderOf(lpMem);
  if (!h) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The block is unlisted before it is freed, so HeapDestroy cannot free it again.
  Track(h->heap, h, false);
  h->tag = kDeadTag;
  std::free(h);
  return TRUE;
}

SIZE_T HeapSize(HANDLE, DWORD, LPCVOID lpMem) {
  BlockHeader* h = lpMem ? HeaderOf(lpMem) : nullptr;
  if (!h) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // (SIZE_T)-1 signals failure.
    return static_cast<SIZE_T>(-1);
  }
  return h->size;
}
