// Runtime errors: every fatal condition ends here, with the error box and the
// end of the process with exit code -1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/wintypes.h"

namespace ondra {

// Message n of the compiled code's table (1..11), or null for any other n.
const char* RuntimeErrorMessage(std::int32_t number);

// Service slot 0: reports message n of the table with error code n. A number
// outside the table is reported with its code and no message.
[[noreturn]] void ReportRuntimeError(std::int32_t number);

// The runtime's own entry: text may be null or empty, code 0 means "no code".
[[noreturn]] void ReportError(const char* text, std::int32_t code);

// The text of the error box, exactly as shown.
std::string BuildErrorBoxText(const char* text, std::int32_t code);

// Fills "%d" and "%s" of a runtime text, in order, with the given values.
std::string FormatRuntimeText(const char* pattern, std::initializer_list<std::string> values);

// Optional hook: called with (code, text) before the box; a non-zero result
// means the error has been dealt with and the box is skipped. The program ends
// either way.
using ErrorHook = std::int32_t (*)(std::int32_t code, const char* text);
void SetErrorHook(ErrorHook hook);

// The box itself goes through this function; it is MessageBoxA unless a test
// replaces it. Passing null restores MessageBoxA.
using ErrorBoxFunction = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
void SetErrorBoxFunction(ErrorBoxFunction fn);

}  // namespace ondra
