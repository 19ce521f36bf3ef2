/*
 * Implements the six core commands that the application calls through the library's command table,
 * each taking a result cell, an argument count and an argument array. Arguments come through Arg,
 * which yields null for a missing index, so each command copes with short or absent argument
 * lists. Commands that give a result copy its raw bytes into the result cell's value. Destroy and
 * ShowMessageBox call hooks installed beforehand, while the text and number commands lean on the
 * conversion routines.
 */
#include "runtime/core/commands.h"

#include <algorithm>
#include <cstring>

#include "ondra/contract/notify_codes.h"
#include "platform/framework.h"
#include "platform/msgbox.h"
#include "runtime/core/conversions.h"
#include "runtime/core/memory.h"
#include "runtime/core/notify_system.h"
#include "runtime/core/service_table.h"
#include "runtime/core/values.h"

namespace ondra {
namespace {

constexpr char kMessageBoxTitle[] = "\xD0\xC5\xCF\xA2\xA3\xBA";  // 信息：
constexpr UINT kSystemModal = 0x1000;
constexpr UINT kTaskModal = 0x2000;
constexpr TypeCode kWindowReference = 0x00010001;

// Both hooks are null until set; a null destroy hook makes Destroy do nothing, and a null message
// box falls back to MessageBoxA.
DestroyUnitHook g_destroyHook = nullptr;
MessageBoxFn g_messageBox = nullptr;

// Null when there is no argument array or the index is at or past argc, so callers test the
// pointer instead of argc.
const ArgRecord* Arg(std::int32_t argc, const ArgRecord* args, std::int32_t i) {
  return args && i < argc ? &args[i] : nullptr;
}

// A byte set or a numeric array as raw bytes: the bytes after the first two
// header words, up to the first zero byte. False for arrays of other types.
bool RawBytesText(const ArgRecord& value, std::string& out) {
  const auto* block = static_cast<const std::uint8_t*>(value.Pointer());
  std::uint64_t count = 0;
  if (value.type == type_code::kByteSet) {
    count = ByteSetSize(block);
  } else {
    const TypeCode element = ElementTypeOf(value.type);
    if (!IsNumberType(element)) return false;
    if (!block) return true;
    const std::uint32_t dimensions = LoadWord<std::uint32_t>(block);
    if (dimensions == 0) return true;
    const std::uint64_t size = ElementSize(element);
    count = std::uint64_t{LoadWord<std::uint32_t>(block + 4)} * size;
    // Past the first dimension the bytes of the remaining header words come
    // first; never read beyond the block's own elements.
    const std::uint64_t blockEnd = 4 + 4ull * dimensions + static_cast<std::uint64_t>(ElementCount(block)) * size;
    // If ElementCount reports 5 four-byte elements in one dimension, count is 5*4 = 20 and
    // blockEnd is 4+4+20 = 28, so the cap of 20 keeps every element byte.
    count = std::min<std::uint64_t>(count, blockEnd > 8 ? blockEnd - 8 : 0);
  }
  // A null block, an empty byte set or a zero count gives the empty text and still reports
  // success.
  if (!block || count == 0) return true;
  const auto* bytes = block + 8;
  const auto* end = std::find(bytes, bytes + count, std::uint8_t{0});
  out.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes));
  return true;
}

}  // namespace

const CommandFn kCoreCommands[kCoreCommandCount] = {&DestroyCommand, &ToNumberCommand, &ShowMessageBoxCommand,
                                                    &ToTextCommand,  &TextLengthCommand, &TrimSpacesCommand};

void RegisterCoreCommands(std::uint32_t library) { RegisterLibraryCommands(library, kCoreCommands, kCoreCommandCount); }

void SetDestroyUnitHook(DestroyUnitHook hook) { g_destroyHook = hook; }
void SetCommandMessageBox(MessageBoxFn box) { g_messageBox = box; }

void DestroyCommand(ArgRecord*, std::int32_t argc, ArgRecord* args) {
  const ArgRecord* unit = Arg(argc, args, 0);
  if (!unit || !g_destroyHook) return;
  // The unit argument packs the window id in its low 32 bits and the unit id in its high 32 bits.
  const auto windowId = static_cast<std::uint32_t>(unit->value);
  const auto unitId = static_cast<std::uint32_t>(unit->value >> 32);
  const ArgRecord* atOnce = Arg(argc, args, 1);
  g_destroyHook(windowId, unitId, argc >= 2 && atOnce && atOnce->value != 0);
}

void ToNumberCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args) {
  const ArgRecord* v = Arg(argc, args, 0);
  if (!result || !v) return;
  double number = 0;
  // Types not listed, such as date-times or arrays, leave the number at 0.
  switch (v->type) {
    case type_code::kByte: number = v->As<std::uint8_t>(); break;
    case type_code::kShort: number = v->As<std::int16_t>(); break;
    case type_code::kInteger: number = v->As<std::int32_t>(); break;
    case type_code::kLong: number = static_cast<double>(v->As<std::int64_t>()); break;
    case type_code::kSingle: number = v->As<float>(); break;
    case type_code::kDouble: number = v->As<double>(); break;
    case type_code::kLogical: number = v->As<std::int32_t>(); break;
    case type_code::kSubroutine: number = static_cast<double>(v->As<std::uintptr_t>()); break;
    case type_code::kText: number = TextToNumber(v->Text()); break;
    default: break;
  }
  std::memcpy(&result->value, &number, sizeof number);
}

void ShowMessageBoxCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args) {
  const ArgRecord* content = Arg(argc, args, 0);
  char* text = content ? ValueToText(*content) : nullptr;

  HWND parent = nullptr;
  if (const ArgRecord* p = argc >= 4 ? Arg(argc, args, 3) : nullptr) {
    if (p->type == kWindowReference) {
      auto* object = reinterpret_cast<platform::Wnd*>(
          NotifySystem(notify_system::kFindUnit, static_cast<std::intptr_t>(static_cast<std::uint32_t>(p->value)), 0));
      if (object) parent = object->Handle();
    } else if (p->type == type_code::kInteger) {
      // A plain integer is taken as a window handle as it stands.
      parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(p->As<std::uint32_t>()));
    }
  }

  const ArgRecord* title = Arg(argc, args, 2);
  // A missing title, or one whose type is 0, uses the default caption.
  const char* caption = title && title->type != 0 ? title->Text() : kMessageBoxTitle;

  const ArgRecord* styleArg = Arg(argc, args, 1);
  UINT style = styleArg ? styleArg->As<std::uint32_t>() : 0;
  // Unless the system-modal bit is given the box is made task-modal, so style 0 becomes 0x2000
  // while 0x1000 stays as it is.
  if (!(style & kSystemModal)) style |= kTaskModal;

  MessageBoxFn box = g_messageBox ? g_messageBox : &MessageBoxA;
  const int answer = box(parent, text ? text : "", caption, style);
  // The converted content is a runtime text owned here, so it is freed once the box has returned.
  if (text) FreeMemory(text);

  // Button codes 1 to 7 become 0 to 6; any other return, such as 0 on failure, is reported as 0.
  std::int32_t pressed = answer >= 1 && answer <= 7 ? answer - 1 : 0;
  if (result) std::memcpy(&result->value, &pressed, sizeof pressed);
}

void ToTextCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args) {
  const ArgRecord* v = Arg(argc, args, 0);
  if (!result || !v) return;
  char* text = nullptr;
  // Byte sets and arrays become text from their raw bytes up to the first zero byte instead of
  // going through ValueToText.
  if (v->type == type_code::kByteSet || IsArrayType(v->type)) {
    std::string bytes;
    if (!RawBytesText(*v, bytes)) return;  // arrays of other types give no result
    text = MakeText(bytes);
  } else {
    text = ValueToText(*v);
  }
  std::memcpy(&result->value, &text, sizeof text);
}

void TextLengthCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args) {
  const ArgRecord* v = Arg(argc, args, 0);
  if (!result) return;
  // Only text arguments are measured; a missing or non-text argument gives length 0.
  std::int32_t length = v && v->type == type_code::kText ? TextLength(v->Text()) : 0;
  std::memcpy(&result->value, &length, sizeof length);
}

void TrimSpacesCommand(ArgRecord* result, std::int32_t argc, ArgRecord* args) {
  const ArgRecord* v = Arg(argc, args, 0);
  if (!result) return;
  // Spaces are trimmed at both ends only; a missing or non-text argument gives a null text.
  char* text = v && v->type == type_code::kText ? TrimSpaces(v->Text(), TrimMode::kBoth) : nullptr;
  std::memcpy(&result->value, &text, sizeof text);
}

}  // namespace ondra
