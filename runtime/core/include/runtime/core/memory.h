// The runtime heap and the constants segment.
//
// Every text, byte set and array block comes from AllocMemory. Blocks inside
// the application's constants segment are literal data: FreeMemory ignores
// them and ReallocMemory copies out of them instead of resizing them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel.h"

namespace ondra {

// A failed allocation reports "分配 %d 字节内存失败!" and ends the program, so
// these never return null. A negative count counts as a failure.
void* AllocMemory(std::int32_t bytes);
void* ReallocMemory(void* block, std::int32_t bytes);
void FreeMemory(void* block);

// The allocation that notify_system::kAllocate offers: with report == kQuiet a failure
// yields null instead of ending the program.
enum class OnAllocFailure { kReport, kQuiet };
void* AllocMemoryEx(std::int32_t bytes, OnAllocFailure onFailure);

// The heap is the process heap; InitRuntime sets it, and until then the first
// allocation picks it up.
void SetRuntimeHeap(HANDLE heap);

// [start, start + size); a size of 0 clears the range, so that no address counts
// as constant.
void SetConstantsSegment(const void* start, std::uint32_t size);
bool IsConstantAddress(const void* p);
// Bytes from p to the end of the segment; 0 when p is not inside it.
std::size_t ConstantBytesFrom(const void* p);

}  // namespace ondra
