/*
 * Exercises the kernel layer's heap calls and process exit. The heap tests check that a resize
 * keeps the old bytes and zeroes new ones, that HeapSize reports the size asked for, which inputs
 * are refused, and that HeapDestroy releases what remains in a heap and invalidates the handle.
 * The death tests run ExitProcess in a child process to check its exit code, the flushing of
 * stderr and the exit observer. OleInitialize's nesting counter is checked last.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/kernel.h"

TEST(Heap, ReallocKeepsContentsAndZeroFillsGrowth) {
  HANDLE heap = GetProcessHeap();
  auto* p = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 8));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0);
  std::memcpy(p, "abcdefgh", 8);

  // Growing from 8 to 4096 bytes keeps the eight letters and zeroes the other 4088; p is
  // reassigned because the block may move.
  p = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 4096));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
  for (int i = 8; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(HeapSize(heap, 0, p), 4096u);

  // Shrinking to 3 keeps the first three bytes, and HeapSize then reports 3.
  p = static_cast<unsigned char*>(HeapReAlloc(heap, 0, p, 3));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "abc", 3), 0);
  EXPECT_EQ(HeapSize(heap, 0, p), 3u);
  EXPECT_TRUE(HeapFree(heap, 0, p));
}

TEST(Heap, FreeAcceptsNullAndRefusesForeignPointers) {
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, nullptr));
  alignas(16) unsigned char notABlock[64] = {};
  // A pointer into a stack array was never handed out by the heap, so it is refused.
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, notABlock + 32));
  EXPECT_EQ(HeapReAlloc(GetProcessHeap(), 0, nullptr, 10), nullptr);
  // A request for the largest SIZE_T fails with null and sets ERROR_NOT_ENOUGH_MEMORY.
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(-1)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(Heap, CreatedHeapsHandOutFreeableBlocksAndDestroyTheRest) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  void* freed = HeapAlloc(heap, 0, 16);
  void* kept = HeapAlloc(heap, 0, 32);
  ASSERT_TRUE(freed && kept);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, freed));  // any heap's block frees
  EXPECT_TRUE(HeapDestroy(heap));                      // releases `kept`
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(HeapAlloc(heap, 0, 8), nullptr);
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
}

// -1 as a UINT has all bits set, and the process status keeps only the low eight bits, so the
// child exits with 255.
TEST(ProcessDeathTest, ExitProcessFlushesAndKeepsLowByteOfTheCode) {
  // stderr is made fully buffered, so the text only appears if ExitProcess flushes.
  EXPECT_EXIT(
      {
        static char buffer[256];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("last words", stderr);
        ExitProcess(static_cast<UINT>(-1));
      },
      testing::ExitedWithCode(255), "last words");
  EXPECT_EXIT(ExitProcess(5), testing::ExitedWithCode(5), "");
}

TEST(ProcessDeathTest, ExitObserverHearsTheCodeBeforeTheEnd) {
  // The observer sees the full code, which prints as -1 through int, before the status is cut to
  // 255.
  EXPECT_EXIT(
      {
        platform::SetExitObserver([](UINT code) { std::fprintf(stderr, "ending with %d", static_cast<int>(code)); });
        ExitProcess(static_cast<UINT>(-1));
      },
      testing::ExitedWithCode(255), "ending with -1");
}

TEST(Process, OleInitialisationIsCounted) {
  ASSERT_EQ(platform::OleInitCount(), 0);
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  OleUninitialize();
  OleUninitialize();  // an extra call does not go below zero
  EXPECT_EQ(platform::OleInitCount(), 0);
}
