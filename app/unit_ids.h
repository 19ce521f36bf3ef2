// The identifiers of the main window and of the units that the wizard's
// subroutines address. The form catalogue gives the same numbers to the same
// units.
#pragma once

#include <cstdint>

namespace veldrin::ids {

constexpr std::uint32_t kMainWindow = 0x52010001;
constexpr std::uint32_t kWindowUnit = 0x06010000;

constexpr std::uint32_t kPages = 0x16010002;  // 高级选择夹1

// Page 1.
constexpr std::uint32_t kChoiceEdit1 = 0x16010004;  // 编1选1
constexpr std::uint32_t kChoiceEdit2 = 0x16010008;  // 编1选2
constexpr std::uint32_t kChoiceEdit3 = 0x1601000A;  // 编1选3

// Page 2: the name labels and the radio buttons of each row.
constexpr std::uint32_t kScoreName1 = 0x16010017;  // 标21
constexpr std::uint32_t kScoreName2 = 0x16010018;  // 标22
constexpr std::uint32_t kScoreName3 = 0x16010019;  // 标23
constexpr std::uint32_t kRadio11 = 0x160100A3, kRadio12 = 0x160100A4, kRadio13 = 0x160100A5;
constexpr std::uint32_t kRadio21 = 0x160100A9, kRadio22 = 0x160100A8, kRadio23 = 0x160100A7;
constexpr std::uint32_t kRadio31 = 0x160100AD, kRadio32 = 0x160100AC, kRadio33 = 0x160100AB;

// Page 3.
constexpr std::uint32_t kViewName1 = 0x1601001E;  // 标31
constexpr std::uint32_t kViewName2 = 0x1601001F;  // 标32
constexpr std::uint32_t kViewName3 = 0x16010020;  // 标33
constexpr std::uint32_t kViewEdit1 = 0x16010024;  // 编31
constexpr std::uint32_t kViewEdit2 = 0x16010025;  // 编32
constexpr std::uint32_t kViewEdit3 = 0x16010026;  // 编33

// Page 4.
constexpr std::uint32_t kTry1 = 0x16010035;     // 选41
constexpr std::uint32_t kTry2 = 0x16010036;     // 选42
constexpr std::uint32_t kTry3 = 0x16010182;     // 选43
constexpr std::uint32_t kSeconds = 0x1601003A;  // 标时间
constexpr std::uint32_t kTimer = 0x160100E6;    // 时钟1

// Page 5.
constexpr std::uint32_t kDoubt1 = 0x16010041;   // 选51
constexpr std::uint32_t kDoubt2 = 0x16010042;   // 选52
constexpr std::uint32_t kDoubt3 = 0x16010043;   // 选53
constexpr std::uint32_t kDoubt4 = 0x16010044;   // 选54
constexpr std::uint32_t kNoDoubt = 0x16010045;  // 选55

// Pages 7 and 8.
constexpr std::uint32_t kDecoy = 0x1601004A;   // 标假的选择
constexpr std::uint32_t kAnswer = 0x16010062;  // 标最后答案

}  // namespace veldrin::ids
