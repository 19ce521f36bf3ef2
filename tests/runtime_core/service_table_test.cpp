/*
 * Checks the runtime's service table and the entry points it exposes: the slot layout, how
 * CallCommand prepares the result cell and passes argument cells, the library command registry,
 * the helper codes of HelperDispatch and the file search step. Error paths are checked by catching
 * the error box through test::ExpectBox and comparing its text with BuildErrorBoxText for the
 * expected message and code. Tests that change process-wide state, such as the constants segment
 * or the exit routine list, reset it before they end so later tests start clean.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "runtime/core/memory.h"
#include "runtime/core/runtime_texts.h"
#include "runtime/core/service_table.h"
#include "runtime/core/values.h"
#include "test_support.h"

namespace ondra {
namespace {

// The table is read as a plain array of pointers, so every slot must be pointer-sized with nothing
// between them. Slots 2 and 3 both hold CallCommand, and the loop requires all 13 slots from 0 to
// 12 to be filled, including those not compared with a known function.
TEST(ServiceTable, SlotsInOrder) {
  const ServiceTable& t = GetServiceTable();
  auto slots = reinterpret_cast<void* const*>(&t);
  EXPECT_EQ(slots[1], reinterpret_cast<void*>(&CallDllCommand));
  EXPECT_EQ(slots[2], reinterpret_cast<void*>(&CallCommand));
  EXPECT_EQ(slots[3], reinterpret_cast<void*>(&CallCommand));
  EXPECT_EQ(slots[6], reinterpret_cast<void*>(&AllocMemory));
  EXPECT_EQ(slots[7], reinterpret_cast<void*>(&ReallocMemory));
  EXPECT_EQ(slots[8], reinterpret_cast<void*>(&FreeMemory));
  EXPECT_EQ(slots[12], reinterpret_cast<void*>(&HelperDispatch));
  for (int i = 0; i < 13; ++i) EXPECT_NE(slots[i], nullptr) << i;

  // The runtime's own table wraps the public one: its services member must be the very object
  // GetServiceTable returns.
  const RuntimeServiceTable& own = GetRuntimeServiceTable();
  EXPECT_EQ(&own.services, &t);
  // The external package report shows its fixed text with code 0, while ReportRuntimeError(9)
  // looks up the message for 9 and shows code 9 with it.
  test::BoxShown box = test::ExpectBox([&] { own.ReportExternalPackageCall(); });
  EXPECT_EQ(box.text, BuildErrorBoxText(texts::kExternalPackageCall, 0));
  box = test::ExpectBox([&] { t.ReportRuntimeError(9); });
  EXPECT_EQ(box.text, BuildErrorBoxText(RuntimeErrorMessage(9), 9));
}

void CommandSettingNothing(ArgRecord*, std::int32_t, ArgRecord*) {}
// Reads each argument cell as a 32-bit integer and stores the sum as an integer result; with 1, 20
// and 300 the result is 321.
void CommandSummingIntegers(ArgRecord* result, std::int32_t argc, ArgRecord* args) {
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < argc; ++i) sum += args[i].As<std::int32_t>();
  result->Set(type_code::kInteger, sum);
}
// Sets the type to 0xDEAD if any of the first 12 bytes is nonzero, so a result type of 0 after the
// call shows CallCommand cleared the whole cell before calling.
void CommandCheckingCell(ArgRecord* result, std::int32_t, ArgRecord*) {
  // The result cell arrives zeroed.
  const auto bytes = reinterpret_cast<const unsigned char*>(result);
  for (int i = 0; i < 12; ++i) {
    if (bytes[i] != 0) result->type = 0xDEAD;
  }
}

TEST(CallCommand, ResultCellAndArguments) {
  // A command that writes nothing gets back the cleared cell, with value and type both 0.
  ArgRecord r = CallCommand(&CommandSettingNothing, 0, nullptr);
  EXPECT_EQ(r.value, 0u);
  EXPECT_EQ(r.type, 0u);
  EXPECT_EQ(CallCommand(&CommandCheckingCell, 0, nullptr).type, 0u);

  // Contiguous 12-byte cells, argument 0 lowest.
  ArgRecord args[3];
  args[0].Set(type_code::kInteger, 1);
  args[1].Set(type_code::kInteger, 20);
  args[2].Set(type_code::kInteger, 300);
  // Two cells apart is 24 bytes, which fixes the cell size at 12, since commands index args as a
  // plain array.
  EXPECT_EQ(reinterpret_cast<char*>(&args[2]) - reinterpret_cast<char*>(&args[0]), 24);
  r = CallCommand(&CommandSummingIntegers, 3, args);
  EXPECT_EQ(r.type, type_code::kInteger);
  EXPECT_EQ(r.As<std::int32_t>(), 321);

  // A null command is not called; CallCommand shows the missing-command box with code 0.
  test::BoxShown box = test::ExpectBox([] { CallCommand(nullptr, 0, nullptr); });
  EXPECT_EQ(box.text, BuildErrorBoxText(texts::kCommandMissing, 0));
}

TEST(CallCommand, RegistryOfLibraryCommands) {
  const CommandFn table[] = {&CommandSettingNothing, &CommandSummingIntegers};
  // Registers a table of two under library 1. Numbers are zero-based, so 1 is the second entry; 2
  // is past the end and library 9 was never registered, and both give null rather than an error
  // box.
  RegisterLibraryCommands(1, table, 2);
  EXPECT_EQ(FindCommand(1, 1), &CommandSummingIntegers);
  EXPECT_EQ(FindCommand(1, 2), nullptr);
  EXPECT_EQ(FindCommand(9, 0), nullptr);
}

// Each code from kFindFileStep to kInitRuntime yields a function; the two unit data property codes
// are only checked for being non-null.
TEST(HelperDispatch, CodesZeroToSixAndNothingElse) {
  EXPECT_EQ(Helper<FindFileStepFn>(kFindFileStep), &FindFileStep);
  EXPECT_EQ(Helper<CloseFindHandleFn>(kCloseFindHandle), &CloseFindHandle);
  EXPECT_EQ(Helper<PrivatizeConstantArrayFn>(kPrivatizeConstantArray), &PrivatizeConstantArray);
  EXPECT_EQ(Helper<RegisterExitRoutineFn>(kRegisterExitRoutine), &RegisterExitRoutine);
  EXPECT_NE(HelperDispatch(kReadUnitDataProperty), nullptr);
  EXPECT_NE(HelperDispatch(kWriteUnitDataProperty), nullptr);
  EXPECT_EQ(Helper<InitRuntimeFn>(kInitRuntime), &InitRuntime);
  // Any other code, above or below the range, shows the unknown-helper text with the code
  // formatted into it in decimal, and error code 0.
  for (std::int32_t code : {7, -1, 1000}) {
    test::BoxShown box = test::ExpectBox([&] { HelperDispatch(code); });
    EXPECT_EQ(box.text, BuildErrorBoxText(FormatRuntimeText(texts::kUnknownHelperCode, {std::to_string(code)}).c_str(), 0));
  }
}

void RoutineA(std::int32_t) {}
void RoutineB(std::int32_t) {}

TEST(HelperDispatch, RegisterExitRoutineKeepsNoDuplicates) {
  RuntimeApp& app = RuntimeApp::Instance();
  // The exit routine list belongs to the process-wide RuntimeApp, so it is emptied before and
  // after to keep other tests independent.
  app.ClearExitRoutines();
  auto reg = Helper<RegisterExitRoutineFn>(kRegisterExitRoutine);
  // Registering RoutineA a second time adds nothing, and first-registration order is kept, so the
  // list ends as A then B.
  reg(&RoutineA);
  reg(&RoutineB);
  reg(&RoutineA);
  EXPECT_EQ(app.ExitRoutines(), (std::vector<ExitRoutine>{&RoutineA, &RoutineB}));
  app.ClearExitRoutines();
}

TEST(HelperDispatch, PrivatizeConstantArrayCopiesOnlyConstants) {
  // Constant data: an array header (1, 3) with its three integers.
  alignas(4) std::uint32_t constants[] = {1, 3, 10, 20, 30};
  // With the whole array inside the constants segment, variable must be repointed at a heap copy
  // of all five words. Writing 99 to the copy's first element, at byte offset 8, must leave
  // constants[2] at 10.
  SetConstantsSegment(constants, sizeof constants);
  void* variable = constants;
  PrivatizeConstantArray(4, &variable);
  ASSERT_NE(variable, static_cast<void*>(constants));
  EXPECT_EQ(std::memcmp(variable, constants, sizeof constants), 0);
  StoreWord<std::uint32_t>(static_cast<std::uint8_t*>(variable) + 8, 99);
  EXPECT_EQ(constants[2], 10u);

  void* heap = variable;
  PrivatizeConstantArray(4, &variable);  // already private: unchanged
  EXPECT_EQ(variable, heap);
  // The private copy is a runtime block, so FreeMemory releases it.
  FreeMemory(heap);

  // Only the header is constant here: the elements past the segment start zeroed.
  SetConstantsSegment(constants, 8);
  variable = constants;
  // The segment now covers only the 8-byte header of 1 dimension and 3 elements. The copy still
  // has 3 elements, but the third, at byte 16, reads 0 rather than 30.
  PrivatizeConstantArray(4, &variable);
  ASSERT_NE(variable, static_cast<void*>(constants));
  EXPECT_EQ(ElementCount(variable), 3);
  EXPECT_EQ(LoadWord<std::uint32_t>(static_cast<std::uint8_t*>(variable) + 16), 0u);
  FreeMemory(variable);
  // An empty segment makes no address constant again for the tests that follow.
  SetConstantsSegment(nullptr, 0);
}

// With the handle slot null, a null or an empty pattern starts no search, returns null and leaves
// the slot null.
TEST(FindFileStep, EmptyPatternBeforeAnySearchYieldsNull) {
  HANDLE slot = nullptr;
  EXPECT_EQ(FindFileStep(nullptr, 0, 1, &slot), nullptr);
  EXPECT_EQ(FindFileStep("", 0x37, 0, &slot), nullptr);
  EXPECT_EQ(slot, nullptr);
}

// The first call passes the pattern and later calls pass null to continue from the handle kept in
// slot. Each returned name is a runtime block, copied into the set and then freed.
std::set<std::string> FindAll(const std::string& pattern, std::int32_t mask, std::int32_t filesOnly) {
  std::set<std::string> names;
  HANDLE slot = nullptr;
  for (char* name = FindFileStep(pattern.c_str(), mask, filesOnly, &slot); name;
       name = FindFileStep(nullptr, mask, filesOnly, &slot)) {
    names.insert(name);
    FreeMemory(name);
  }
  EXPECT_EQ(slot, nullptr);  // closed when the search runs out
  return names;
}

TEST(FindFileStep, AttributeMasks) {
  namespace fs = std::filesystem;
  // Naming the directory after the process id keeps concurrent runs apart.
  fs::path dir = fs::temp_directory_path() / ("ondra_find_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.txt") << "a";
  std::ofstream(dir / ".hidden") << "h";
  const std::string pattern = (dir / "*").string();

  // Mask 0 with filesOnly 1 yields only plain files, the hidden one included; mask 0x10 with
  // filesOnly 0 yields directories, including the . and .. entries.
  EXPECT_EQ(FindAll(pattern, 0, 1), (std::set<std::string>{"a.txt", ".hidden"}));  // files only
  EXPECT_EQ(FindAll(pattern, 0x10, 0), (std::set<std::string>{".", "..", "sub"}));  // directories
  // Mask 0x02 picks hidden entries, so .hidden is in and a.txt is out; the test leaves open what
  // else matches.
  std::set<std::string> hidden = FindAll(pattern, 0x02, 0);
  EXPECT_TRUE(hidden.count(".hidden"));
  EXPECT_FALSE(hidden.count("a.txt"));
  EXPECT_EQ(FindAll(pattern, 0x40, 0), (std::set<std::string>{}));  // 0x40 is cut by the 0x37 mask: only attribute 0
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ondra
