/*
 * Serves every runtime allocation from one Windows heap and keeps the address range of the
 * application's constants segment. The heap handle is set by SetRuntimeHeap or picked up lazily as
 * the process heap on first use. AllocMemory, ReallocMemory and FreeMemory consult the constants
 * range, so literal blocks are never freed or resized in place. A failed or negative request ends
 * the program through ReportError unless the quiet variant is asked for.
 */
#include "runtime/core/memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "runtime/core/runtime_error.h"
#include "runtime/core/runtime_texts.h"

namespace ondra {
namespace {

std::atomic<HANDLE> g_heap{nullptr};
// Written once at start-up, before any other thread exists.
const std::uint8_t* g_constantsStart = nullptr;
const std::uint8_t* g_constantsEnd = nullptr;

// Until SetRuntimeHeap runs, the first caller stores the process heap so later calls skip
// GetProcessHeap.
HANDLE Heap() {
  HANDLE h = g_heap.load(std::memory_order_acquire);
  if (!h) {
    h = GetProcessHeap();
    g_heap.store(h, std::memory_order_release);
  }
  return h;
}

[[noreturn]] void ReportAllocationFailure(std::int32_t bytes) {
  ReportError(FormatRuntimeText(texts::kAllocationFailed, {std::to_string(bytes)}).c_str(), 0);
}

}  // namespace

void SetRuntimeHeap(HANDLE heap) { g_heap.store(heap, std::memory_order_release); }

// Either argument being empty clears both bounds, and IsConstantAddress then tests the null start
// first and answers false for every pointer.
void SetConstantsSegment(const void* start, std::uint32_t size) {
  if (size == 0 || start == nullptr) {
    g_constantsStart = g_constantsEnd = nullptr;
    return;
  }
  g_constantsStart = static_cast<const std::uint8_t*>(start);
  g_constantsEnd = g_constantsStart + size;
}

bool IsConstantAddress(const void* p) {
  auto b = static_cast<const std::uint8_t*>(p);
  return g_constantsStart != nullptr && b >= g_constantsStart && b < g_constantsEnd;
}

// For example, a block 8 bytes before the segment end gives 8.
std::size_t ConstantBytesFrom(const void* p) {
  if (!IsConstantAddress(p)) return 0;
  return static_cast<std::size_t>(g_constantsEnd - static_cast<const std::uint8_t*>(p));
}

void* AllocMemoryEx(std::int32_t bytes, OnAllocFailure onFailure) {
  // A negative count never reaches HeapAlloc; it is treated as a failed allocation.
  void* p = bytes >= 0 ? HeapAlloc(Heap(), 0, static_cast<SIZE_T>(bytes)) : nullptr;
  if (!p && onFailure == OnAllocFailure::kReport) ReportAllocationFailure(bytes);
  return p;
}

void* AllocMemory(std::int32_t bytes) { return AllocMemoryEx(bytes, OnAllocFailure::kReport); }

void* ReallocMemory(void* block, std::int32_t bytes) {
  if (!block) return AllocMemory(bytes);
  if (IsConstantAddress(block)) {
    // Literal data is never resized in place: the caller gets its own copy.
    void* copy = AllocMemory(bytes);
    // Copies no more than the segment holds past the block: a literal 8 bytes before the segment
    // end resized to 32 copies 8 bytes and leaves the rest undefined. A negative count has already
    // ended the program in AllocMemory.
    std::size_t n = std::min(static_cast<std::size_t>(bytes), ConstantBytesFrom(block));
    std::memcpy(copy, block, n);
    return copy;
  }
  void* p = bytes >= 0 ? HeapReAlloc(Heap(), 0, block, static_cast<SIZE_T>(bytes)) : nullptr;
  if (!p) ReportAllocationFailure(bytes);
  return p;
}

void FreeMemory(void* block) {
  // Null and literal blocks are ignored, so callers may free any value without checking where it
  // came from.
  if (!block || IsConstantAddress(block)) return;
  HeapFree(Heap(), 0, block);
}

}  // namespace ondra
