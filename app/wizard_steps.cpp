// The wizard's event subroutines: the five steps, their scoring, the step-4
// timer and the two answers. Units are addressed by (window, unit, property
// number) through the service table; commands through CallCommand.
#include <cmath>
#include <cstring>

#include "unit_ids.h"
#include "wizard.h"

namespace veldrin {
namespace {

using ondra::ArgRecord;
namespace tc = ondra::type_code;

// Property numbers.
constexpr std::int32_t kTag = 4;
// Property numbers depend on the unit's kind: 8 is an edit box's content, a label's caption and a
// timer's period.
constexpr std::int32_t kContent = 8;        // edit box
constexpr std::int32_t kCaption = 8;        // label
constexpr std::int32_t kBoxCaption = 11;    // check box
constexpr std::int32_t kChecked = 18;       // check box, radio box
constexpr std::int32_t kPeriod = 8;         // timer
constexpr std::int32_t kCurrentPage = 12;   // tab control
constexpr std::int32_t kHideHeaders = 13;   // tab control
constexpr std::int32_t kWhole = -1;         // sub-selector: the property as a whole

// The core library's commands, by number.
enum Command : std::uint32_t { kDestroy = 0, kToNumber = 1, kShowMessageBox = 2, kToText = 3, kTextLength = 4,
                               // Numbers within the core library, which FindCommand turns into
                               // entries for CallCommand.
                               kTrimSpaces = 5 };
constexpr std::uint32_t kCoreLibrary = 1;
// The argument type code that marks a window reference for kDestroy.
constexpr std::uint32_t kWindowType = 0x00010001;
constexpr std::int32_t kBackspace = 8;

// Every unit the wizard touches lives in the main window, so the window id is fixed here.
std::uint64_t Read(std::uint32_t unit, std::int32_t property) {
  return Services().ReadProperty(ids::kMainWindow, unit, property, kWhole);
}
void Write(std::uint32_t unit, std::int32_t property, std::uint64_t value) {
  Services().WriteProperty(ids::kMainWindow, unit, property, kWhole, value);
}
// A new text that the caller frees, or null for an empty one.
char* ReadText(std::uint32_t unit, std::int32_t property) {
  return reinterpret_cast<char*>(static_cast<std::uintptr_t>(Read(unit, property)));
}
void WriteText(std::uint32_t unit, std::int32_t property, const char* text) {
  Write(unit, property, reinterpret_cast<std::uintptr_t>(text));
}
bool ReadLogical(std::uint32_t unit, std::int32_t property) {
  return static_cast<std::int32_t>(Read(unit, property)) != 0;
}
void WriteNumber(std::uint32_t unit, std::int32_t property, std::int32_t value) {
  // The value goes through uint32, so the upper half of the cell is zero: -1 is written as
  // 0x00000000FFFFFFFF.
  Write(unit, property, static_cast<std::uint32_t>(value));
}
void Free(void* block) { Services().FreeMemory(block); }

ArgRecord TextArg(const char* text) {
  ArgRecord a;
  a.Set(tc::kText, text);
  return a;
}
ArgRecord Call(Command command, std::int32_t argc, ArgRecord* args) {
  return Services().CallCommand(ondra::FindCommand(kCoreLibrary, command), argc, args);
}
char* TrimSpaces(const char* text) {
  ArgRecord arg = TextArg(text);
  return Call(kTrimSpaces, 1, &arg).As<char*>();
}
double ToNumber(const char* text) {
  ArgRecord arg = TextArg(text);
  return Call(kToNumber, 1, &arg).As<double>();
}
char* ToText(double number) {
  ArgRecord arg;
  arg.Set(tc::kDouble, number);
  return Call(kToText, 1, &arg).As<char*>();
}
std::int32_t TextLength(const char* text) {
  ArgRecord arg = TextArg(text);
  return Call(kTextLength, 1, &arg).As<std::int32_t>();
}
void ShowMessage(const char* text) {
  // The message text is passed as both the first and the third argument, with the integer 0
  // between them.
  ArgRecord args[3];
  args[0] = TextArg(text);
  args[1].Set(tc::kInteger, std::int32_t{0});  // the OK button only
  args[2] = TextArg(text);
  Call(kShowMessageBox, 3, args);
}
// Byte-wise text equality; null is the empty text.
bool SameText(const char* a, const char* b) {
  return std::strcmp(a ? a : kConstants.empty, b ? b : kConstants.empty) == 0;
}
// Pages count from 0: step 1 is page 0 and step 4 is page 3, as kStep4Page says.
void GoToPage(std::int32_t page) { WriteNumber(ids::kPages, kCurrentPage, page); }
std::int32_t CurrentPage() { return static_cast<std::int32_t>(Read(ids::kPages, kCurrentPage)); }
constexpr std::int32_t kStep4Page = 3;

// Score arithmetic: the operands are summed in double precision and the sum
// stored back truncated toward zero.
void AddToScore(std::int32_t k, double a, double b) {
  const double sum = static_cast<double>(GetInt(wizardState.scores, k)) + a + b;
  // A score of 10 with a = 5 and b = 2 becomes 17; a sum such as 16.5 would be stored as 16.
  SetInt(wizardState.scores, k, static_cast<std::int32_t>(std::trunc(sum)));
}
void AddToScores(std::int32_t d1, std::int32_t d2, std::int32_t d3) {
  SetInt(wizardState.scores, 1, GetInt(wizardState.scores, 1) + d1);
  SetInt(wizardState.scores, 2, GetInt(wizardState.scores, 2) + d2);
  SetInt(wizardState.scores, 3, GetInt(wizardState.scores, 3) + d3);
}
double TryBonus(std::int32_t k) {
  // Any k other than 1 or 2 gets bonus3.
  return k == 1 ? kConstants.bonus1 : k == 2 ? kConstants.bonus2 : kConstants.bonus3;
}

constexpr std::uint32_t kChoiceEdits[3] = {ids::kChoiceEdit1, ids::kChoiceEdit2, ids::kChoiceEdit3};
constexpr std::uint32_t kViewEdits[3] = {ids::kViewEdit1, ids::kViewEdit2, ids::kViewEdit3};
// In rows 2 and 3 the radio ids descend across the row.
constexpr std::uint32_t kRadios[3][3] = {{ids::kRadio11, ids::kRadio12, ids::kRadio13},
                                         {ids::kRadio21, ids::kRadio22, ids::kRadio23},
                                         {ids::kRadio31, ids::kRadio32, ids::kRadio33}};

}  // namespace

void OnWindowCreated() { WriteNumber(ids::kPages, kHideHeaders, 1); }

void OnPagesEvent() {}

void Quit() {
  ArgRecord window;
  // The reference packs the window-unit id into the upper 32 bits and the main window's id into
  // the lower 32.
  window.Set(kWindowType, (static_cast<std::uint64_t>(ids::kWindowUnit) << 32) | ids::kMainWindow);
  Call(kDestroy, 1, &window);
}

void OnStep1Next() {
  // All three names are checked before any is stored, so a blank one leaves the state unchanged; a
  // name of spaces only counts as blank.
  for (std::uint32_t edit : kChoiceEdits) {
    char* content = ReadText(edit, kContent);
    char* trimmed = TrimSpaces(content ? content : kConstants.empty);
    const bool blank = SameText(trimmed, kConstants.empty);
    Free(trimmed);
    Free(content);
    if (blank) {
      ShowMessage(kConstants.fillFully);
      return;
    }
  }
  for (std::int32_t k = 1; k <= 3; ++k) {
    // The stored name is the untrimmed content, read again; any previous name is freed first.
    char* content = ReadText(kChoiceEdits[k - 1], kContent);
    if (char* old = GetText(wizardState.choiceNames, k)) Free(old);
    SetText(wizardState.choiceNames, k, content);
  }
  const char* prefixes[3] = {kConstants.prefix1, kConstants.prefix2, kConstants.prefix3};
  const std::uint32_t scoreNames[3] = {ids::kScoreName1, ids::kScoreName2, ids::kScoreName3};
  const std::uint32_t viewNames[3] = {ids::kViewName1, ids::kViewName2, ids::kViewName3};
  const std::uint32_t tries[3] = {ids::kTry1, ids::kTry2, ids::kTry3};
  for (std::int32_t k = 1; k <= 3; ++k) {
    // A null name joins as empty; the one joined text feeds all three captions.
    char* joined = JoinTexts(prefixes[k - 1], GetText(wizardState.choiceNames, k));
    WriteText(scoreNames[k - 1], kCaption, joined);
    WriteText(viewNames[k - 1], kCaption, joined);
    WriteText(tries[k - 1], kBoxCaption, joined);
    Free(joined);
  }
  // The arrays begin at zero, so choices 1, 2 and 3 start at 10, 8 and 6.
  AddToScores(10, 8, 6);
  GoToPage(1);
}

void RecordScore(std::int32_t choice, std::uint32_t windowId, std::uint32_t radioUnitId) {
  // Every click counts, repeats included; the radio's tag is parsed as the score and truncated, so
  // three clicks with a last tag of 5 make step 2 add 5 + 3 = 8.
  SetInt(wizardState.scoreClicks, choice, GetInt(wizardState.scoreClicks, choice) + 1);
  char* tag = reinterpret_cast<char*>(
      static_cast<std::uintptr_t>(Services().ReadProperty(windowId, radioUnitId, kTag, kWhole)));
  const double score = ToNumber(tag ? tag : kConstants.empty);
  Free(tag);
  SetInt(wizardState.givenScores, choice, static_cast<std::int32_t>(std::trunc(score)));
}

void OnScoreClicked(std::int32_t choice, std::uint32_t radioUnitId) {
  RecordScore(choice, ids::kMainWindow, radioUnitId);
}

void OnStep2Next() {
  for (const auto& row : kRadios) {
    bool scored = false;
    // ReadLogical comes first, so every radio in the row is read even after one is found checked.
    for (std::uint32_t radio : row) scored = ReadLogical(radio, kChecked) || scored;
    if (!scored) {
      ShowMessage(kConstants.chooseFully);
      return;
    }
  }
  for (std::int32_t k = 1; k <= 3; ++k) {
    AddToScore(k, GetInt(wizardState.givenScores, k), GetInt(wizardState.scoreClicks, k));
  }
  GoToPage(2);
}

void OnViewKey(std::int32_t choice, std::int32_t keyCode) {
  // Only backspace keys are counted; the counts join the scores in step 3.
  if (keyCode == kBackspace)
    SetInt(wizardState.backspaceCounts, choice, GetInt(wizardState.backspaceCounts, choice) + 1);
}

void OnStep3Next() {
  // Each comparison reads the view again, as the lengths may be asked for
  // any number of times.
  auto length = [](std::int32_t k) {
    char* view = ReadText(kViewEdits[k - 1], kContent);
    const std::int32_t n = TextLength(view ? view : kConstants.empty);
    Free(view);
    return n;
  };
  // A strictly longest view sets 1 to 3 and three equal lengths set 4; when two tie for longest,
  // as with lengths 5, 5 and 3, longestView keeps its earlier value, 0 at first.
  if (length(1) > length(2) && length(1) > length(3)) wizardState.longestView = 1;
  if (length(2) > length(1) && length(2) > length(3)) wizardState.longestView = 2;
  if (length(3) > length(2) && length(3) > length(1)) wizardState.longestView = 3;
  if (length(1) == length(2) && length(1) == length(3)) wizardState.longestView = 4;
  for (std::int32_t k = 1; k <= 3; ++k) {
    const double backspaces = GetInt(wizardState.backspaceCounts, k);
    // With 2 backspaces, a score of 24 and 7 characters the score becomes 33.
    const double sum = backspaces + GetInt(wizardState.scores, k) + length(k);
    SetInt(wizardState.scores, k, static_cast<std::int32_t>(std::trunc(sum)));
  }
  GoToPage(3);
}

void StartTry(std::int32_t choice) {
  // Each start counts a pick and restarts the timer at a 1000 ms period; currentTry names the
  // choice that the ticks will score.
  SetInt(wizardState.tryPicks, choice, GetInt(wizardState.tryPicks, choice) + 1);
  wizardState.currentTry = choice;
  WriteNumber(ids::kTimer, kPeriod, 1000);
}

void OnPagesMouseMove() {
  // A zero period stops the timer, and the cleared caption restarts the count.
  WriteNumber(ids::kTimer, kPeriod, 0);
  WriteText(ids::kSeconds, kCaption, kConstants.empty);
}

void OnTimerTick() {
  char* shown = ReadText(ids::kSeconds, kCaption);
  // The count lives only in the caption: it is read, raised by one and written back.
  const double seconds = ToNumber(shown ? shown : kConstants.empty) + kConstants.one;
  Free(shown);
  char* text = ToText(seconds);
  WriteText(ids::kSeconds, kCaption, text ? text : kConstants.empty);
  Free(text);

  shown = ReadText(ids::kSeconds, kCaption);
  // The caption is read again and compared as text with kConstants.two, so the step ends only when
  // it shows exactly that text.
  const bool two = SameText(shown, kConstants.two);
  Free(shown);
  if (!two) return;

  const std::int32_t k = wizardState.currentTry;
  // currentTry is 0 until a StartTry, and then no score changes; otherwise two picks of choice 2
  // add 2 + 12 = 14.
  if (k >= 1 && k <= 3) AddToScore(k, GetInt(wizardState.tryPicks, k), TryBonus(k));
  WriteNumber(ids::kTimer, kPeriod, 0);
  // A click or the skip button may already have left step 4 within the
  // second; the wizard never goes back, so the page moves only from step 4.
  if (CurrentPage() == kStep4Page) GoToPage(4);
}

// A click chooses at once; the timer keeps running, so a pointer that rests
// on the box until the count reaches two adds the bonus a second time.
void ChooseTry(std::int32_t choice) {
  AddToScore(choice, GetInt(wizardState.tryPicks, choice), TryBonus(choice));
  GoToPage(4);
}

void OnStep4Skip() {
  // Skipping gives each choice its pick count with no bonus.
  for (std::int32_t k = 1; k <= 3; ++k) AddToScore(k, GetInt(wizardState.tryPicks, k), 0);
  GoToPage(4);
}

// A doubt only unchecks the no-doubt box.
void OnDoubtClicked() { WriteNumber(ids::kNoDoubt, kChecked, 0); }

void OnNoDoubtClicked() {
  for (std::uint32_t doubt : {ids::kDoubt1, ids::kDoubt2, ids::kDoubt3, ids::kDoubt4}) {
    WriteNumber(doubt, kChecked, 0);
  }
  WriteNumber(ids::kNoDoubt, kChecked, 1);
}

void OnStep5Next() {
  // Otherwise each checked doubt applies on its own, so doubts 1 and 2 together give -16, -20 and
  // -24.
  if (ReadLogical(ids::kNoDoubt, kChecked)) {
    AddToScores(10, 8, 6);
  } else {
    // A box counts only when its cell's low 32 bits equal exactly 1, unlike ReadLogical's nonzero
    // test.
    auto checked = [](std::uint32_t box) { return static_cast<std::int32_t>(Read(box, kChecked)) == 1; };
    if (checked(ids::kDoubt1)) AddToScores(-10, -12, -14);
    if (checked(ids::kDoubt2)) AddToScores(-6, -8, -10);
    if (checked(ids::kDoubt3)) {
      // longestView 0, left by tied views, changes nothing.
      switch (wizardState.longestView) {
        case 1: AddToScores(-10, 10, 10); break;
        case 2: AddToScores(10, -10, 10); break;
        case 3: AddToScores(10, 10, -10); break;
        case 4: AddToScores(-10, -10, -10); break;
        default: break;
      }
    }
    // A doubt about step 4 changes no score.
  }
  GoToPage(5);
}

namespace {
// Each row puts one choice first, so the loops test choices 1, 2 and 3 in turn.
constexpr std::int32_t kTriples[3][3] = {{1, 2, 3}, {2, 1, 3}, {3, 2, 1}};
}

void OnShowDecoy() {
  for (const auto& t : kTriples) {
    const std::int32_t a = GetInt(wizardState.scores, t[0]), b = GetInt(wizardState.scores, t[1]),
                       c = GetInt(wizardState.scores, t[2]);
    // Only a strictly lowest score names the decoy; with scores 30, 20 and 20 none does, and the
    // caption is left as it was.
    if (a < b && a < c) WriteText(ids::kDecoy, kCaption, GetText(wizardState.choiceNames, t[0]));
  }
  // Three equal scores override any name with hardToSay.
  if (GetInt(wizardState.scores, 1) == GetInt(wizardState.scores, 3) &&
      GetInt(wizardState.scores, 2) == GetInt(wizardState.scores, 3)) {
    WriteText(ids::kDecoy, kCaption, kConstants.hardToSay);
  }
  GoToPage(6);
}

void OnRevealAnswer() {
  for (const auto& t : kTriples) {
    const std::int32_t a = GetInt(wizardState.scores, t[0]), b = GetInt(wizardState.scores, t[1]),
                       c = GetInt(wizardState.scores, t[2]);
    // Only a strictly highest score names the answer; a tie for highest writes nothing here.
    if (a > b && a > c) WriteText(ids::kAnswer, kCaption, GetText(wizardState.choiceNames, t[0]));
  }
  // When all three scores are equal, cannotTell replaces any name.
  if (GetInt(wizardState.scores, 2) == GetInt(wizardState.scores, 1) &&
      GetInt(wizardState.scores, 3) == GetInt(wizardState.scores, 1)) {
    WriteText(ids::kAnswer, kCaption, kConstants.cannotTell);
  }
  GoToPage(7);
}

}  // namespace veldrin
