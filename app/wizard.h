// The wizard program: its entry, its globals and its event subroutines.
//
// The program owns no window and no memory manager: it reaches the runtime
// only through the service table, and exchanges every value with it as a
// typed cell.
#pragma once

#include <cstdint>

#include "runtime/core/service_table.h"

namespace veldrin {

// The program's literal data, in the order the program image lists it. Texts
// are GBK; the empty text stands in wherever a property read yields no text.
struct ConstantsSegment {
  char empty[1];
  char cannotTell[23];   // 软件都测不出来的选择！
  char hardToSay[23];    // 这个选择。。。很难说！
  char chooseFully[13];  // 请完整选择！
  double one;
  char two[2];
  double bonus1, bonus2, bonus3;  // 10, 12, 14
  char fillFully[13];             // 请填写完整！
  char prefix1[8], prefix2[8], prefix3[8];  // 选择1： 选择2： 选择3：
  std::uint32_t arrayHeader[2];             // one dimension of three elements
};
extern const ConstantsSegment kConstants;

// The state kept between events. The arrays are runtime arrays of three
// elements (a dimension count, the element count, then the elements).
struct WizardState {
  void* scoreClicks = nullptr;
  void* givenScores = nullptr;
  void* scores = nullptr;
  void* choiceNames = nullptr;  // texts, or null for an empty one
  void* tryPicks = nullptr;
  std::int32_t currentTry = 0;
  void* backspaceCounts = nullptr;
  std::int32_t longestView = 0;
};
extern WizardState wizardState;

const ondra::ServiceTable& Services();

// ---- entry and globals
int Main();
void InitGlobals();
void FreeGlobals(std::int32_t position);

// ---- event subroutines (bindings in the form catalogue)
void OnWindowCreated();
void OnPagesEvent();
void OnPagesMouseMove();
void Quit();
void OnStep1Next();
void OnScoreClicked(std::int32_t choice, std::uint32_t radioUnitId);
void OnStep2Next();
void OnViewKey(std::int32_t choice, std::int32_t keyCode);
void OnStep3Next();
void StartTry(std::int32_t choice);
void ChooseTry(std::int32_t choice);
void OnTimerTick();
void OnStep4Skip();
void OnDoubtClicked();
void OnNoDoubtClicked();
void OnStep5Next();
void OnShowDecoy();
void OnRevealAnswer();

// ---- shared routines
void RecordScore(std::int32_t choice, std::uint32_t windowId, std::uint32_t radioUnitId);
// The element of a three-element integer array, with the index checks of
// every array access (a bad index is a runtime error that ends the program).
std::int32_t GetInt(void* array, std::int32_t index);
void SetInt(void* array, std::int32_t index, std::int32_t value);
char* GetText(void* array, std::int32_t index);
void SetText(void* array, std::int32_t index, char* text);
// A new text holding a followed by b.
char* JoinTexts(const char* a, const char* b);

}  // namespace veldrin
