// Program entry, the globals and the routine that frees them at exit.
#include <cfenv>
#include <cstdlib>
#include <cstring>

#include "unit_ids.h"
#include "wizard.h"

namespace veldrin {

// The initialisers follow the field order of ConstantsSegment; the last pair is the header that
// NewArray copies into every array.
const ConstantsSegment kConstants = {
    "",
    "\xC8\xED\xBC\xFE\xB6\xBC\xB2\xE2\xB2\xBB\xB3\xF6\xC0\xB4\xB5\xC4\xD1\xA1\xD4\xF1\xA3\xA1",  // 软件都测不出来的选择！
    "\xD5\xE2\xB8\xF6\xD1\xA1\xD4\xF1\xA1\xA3\xA1\xA3\xA1\xA3\xBA\xDC\xC4\xD1\xCB\xB5\xA3\xA1",  // 这个选择。。。很难说！
    "\xC7\xEB\xCD\xEA\xD5\xFB\xD1\xA1\xD4\xF1\xA3\xA1",                                          // 请完整选择！
    1.0,
    "2",
    10.0,
    12.0,
    14.0,
    "\xC7\xEB\xCC\xEE\xD0\xB4\xCD\xEA\xD5\xFB\xA3\xA1",  // 请填写完整！
    "\xD1\xA1\xD4\xF1" "1\xA3\xBA",                      // 选择1：
    "\xD1\xA1\xD4\xF1" "2\xA3\xBA",                      // 选择2：
    "\xD1\xA1\xD4\xF1" "3\xA3\xBA",                      // 选择3：
    {1, 3},
};

WizardState wizardState;

const ondra::ServiceTable& Services() {
  static const ondra::ServiceTable& table = ondra::GetServiceTable();
  return table;
}

namespace {

constexpr std::int32_t kIndexTooLow = 4;   // 数组成员引用下标必须大于等于1
constexpr std::int32_t kIndexTooHigh = 1;  // 数组成员引用下标超出定义范围

// The address of element `index` (from 1) of a one-dimensional array, after
// the checks that every element access makes.
unsigned char* ElementAddress(void* array, std::int32_t index, std::size_t size) {
  auto* block = static_cast<unsigned char*>(array);
  std::uint32_t header[2] = {0, 0};
  if (block) std::memcpy(header, block, sizeof header);
  // The low bound is checked first, so index 0 reports kIndexTooLow even for a null array; a null
  // array reads as a zero header, which gives it no elements, so any index fails.
  if (index < 1) {
    Services().ReportRuntimeError(kIndexTooLow);
    std::abort();
  }
  // A dimension count of zero means no elements, whatever the second word holds.
  const std::int64_t count = header[0] == 0 ? 0 : header[1];
  if (index > count) {
    Services().ReportRuntimeError(kIndexTooHigh);
    std::abort();
  }
  // Elements follow the eight-byte header: element 3 of a four-byte array starts at 8 + 2 * 4 =
  // 16.
  return block + sizeof header + static_cast<std::size_t>(index - 1) * size;
}

// A zeroed array of three elements of the given size, its header copied from
// the constants.
void* NewArray(std::size_t elementSize) {
  // For four-byte integers this is 8 + 12 = 20 bytes; for pointers on a 64-bit build, 8 + 24 = 32.
  const std::int32_t bytes = static_cast<std::int32_t>(sizeof kConstants.arrayHeader + 3 * elementSize);
  auto* block = static_cast<unsigned char*>(Services().AllocMemory(bytes));
  // Zeroing makes every integer start at 0 and every text slot null.
  std::memset(block, 0, static_cast<std::size_t>(bytes));
  std::memcpy(block, kConstants.arrayHeader, sizeof kConstants.arrayHeader);
  return block;
}

void FreeBlock(void*& block) {
  Services().FreeMemory(block);
  // The caller's pointer is cleared so later code sees the array as gone.
  block = nullptr;
}

}  // namespace

std::int32_t GetInt(void* array, std::int32_t index) {
  std::int32_t v;
  std::memcpy(&v, ElementAddress(array, index, sizeof v), sizeof v);
  return v;
}

void SetInt(void* array, std::int32_t index, std::int32_t value) {
  std::memcpy(ElementAddress(array, index, sizeof value), &value, sizeof value);
}

char* GetText(void* array, std::int32_t index) {
  char* text;
  std::memcpy(&text, ElementAddress(array, index, sizeof text), sizeof text);
  return text;
}

void SetText(void* array, std::int32_t index, char* text) {
  std::memcpy(ElementAddress(array, index, sizeof text), &text, sizeof text);
}

char* JoinTexts(const char* a, const char* b) {
  // A null input counts as empty; the result is always a new block with its own terminator, which
  // the caller frees through FreeMemory. Joining a two-byte text with null allocates three bytes.
  const std::size_t la = a ? std::strlen(a) : 0;
  const std::size_t lb = b ? std::strlen(b) : 0;
  auto* text = static_cast<char*>(Services().AllocMemory(static_cast<std::int32_t>(la + lb + 1)));
  if (la) std::memcpy(text, a, la);
  if (lb) std::memcpy(text + la, b, lb);
  text[la + lb] = '\0';
  return text;
}

void InitGlobals() {
  wizardState.scoreClicks = NewArray(sizeof(std::int32_t));
  wizardState.givenScores = NewArray(sizeof(std::int32_t));
  wizardState.scores = NewArray(sizeof(std::int32_t));
  wizardState.choiceNames = NewArray(sizeof(char*));
  wizardState.tryPicks = NewArray(sizeof(std::int32_t));
  wizardState.backspaceCounts = NewArray(sizeof(std::int32_t));
}

// The position argument is ignored. The texts held in choiceNames are freed one by one before the
// array itself, its count taken from the header as ElementAddress takes it.
void FreeGlobals(std::int32_t) {
  FreeBlock(wizardState.scoreClicks);
  FreeBlock(wizardState.givenScores);
  FreeBlock(wizardState.scores);
  if (wizardState.choiceNames) {
    std::uint32_t header[2];
    std::memcpy(header, wizardState.choiceNames, sizeof header);
    const std::uint32_t count = header[0] == 0 ? 0 : header[1];
    for (std::uint32_t i = 1; i <= count; ++i) {
      char* text = GetText(wizardState.choiceNames, static_cast<std::int32_t>(i));
      if (text) {
        Services().FreeMemory(text);
        // The slot is cleared, so no freed text stays reachable through the array.
        SetText(wizardState.choiceNames, static_cast<std::int32_t>(i), nullptr);
      }
    }
  }
  FreeBlock(wizardState.choiceNames);
  FreeBlock(wizardState.tryPicks);
  FreeBlock(wizardState.backspaceCounts);
}

int Main() {
  const ondra::ServiceTable& s = Services();
  // The runtime is initialised through its helper dispatch before anything else runs.
  reinterpret_cast<ondra::InitRuntimeFn>(s.HelperDispatch(ondra::kInitRuntime))();
  // Round to nearest with every floating-point exception masked: the default
  // state on this platform, set again in case a library changed it.
  std::fesetenv(FE_DFL_ENV);
  InitGlobals();
  // Registered only after InitGlobals has allocated the arrays that FreeGlobals releases.
  reinterpret_cast<ondra::RegisterExitRoutineFn>(s.HelperDispatch(ondra::kRegisterExitRoutine))(&FreeGlobals);
  s.LoadStartWindow(ids::kMainWindow);
  // Main returns 0 once RunMessageLoop returns.
  s.RunMessageLoop();
  return 0;
}

}  // namespace veldrin
