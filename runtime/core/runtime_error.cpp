#include "runtime/core/runtime_error.h"

#include <atomic>
#include <cstring>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "platform/kernel.h"
#include "platform/msgbox.h"
#include "platform/user.h"
#include "runtime/core/runtime_app.h"
#include "runtime/core/runtime_texts.h"

// A program may be linked without the platform's message box (a command-line
// tool, say); the error box then falls back to standard error.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) __attribute__((weak));

namespace ondra {
namespace {

// The compiled code's table; entry n is message n, there is no entry 0.
constexpr const char* kMessages[] = {
    // 数组成员引用下标超出定义范围
    "\xCA\xFD\xD7\xE9\xB3\xC9\xD4\xB1\xD2\xFD\xD3\xC3\xCF\xC2\xB1\xEA\xB3\xAC\xB3\xF6\xB6\xA8\xD2\xE5\xB7\xB6\xCE\xA7",
    // 未得到所需要的数值型数据
    "\xCE\xB4\xB5\xC3\xB5\xBD\xCB\xF9\xD0\xE8\xD2\xAA\xB5\xC4\xCA\xFD\xD6\xB5\xD0\xCD\xCA\xFD\xBE\xDD",
    // 引用数组成员时维数不为1且不等于该数组目前所具有的维数
    "\xD2\xFD\xD3\xC3\xCA\xFD\xD7\xE9\xB3\xC9\xD4\xB1\xCA\xB1\xCE\xAC\xCA\xFD\xB2\xBB\xCE\xAA"
    "1\xC7\xD2\xB2\xBB\xB5\xC8\xD3\xDA\xB8\xC3\xCA\xFD\xD7\xE9\xC4\xBF\xC7\xB0\xCB\xF9\xBE\xDF\xD3\xD0\xB5\xC4\xCE\xAC\xCA\xFD",
    // 数组成员引用下标必须大于等于1
    "\xCA\xFD\xD7\xE9\xB3\xC9\xD4\xB1\xD2\xFD\xD3\xC3\xCF\xC2\xB1\xEA\xB1\xD8\xD0\xEB\xB4\xF3\xD3\xDA\xB5\xC8\xD3\xDA"
    "1",
    // 数据或数组类型不匹配
    "\xCA\xFD\xBE\xDD\xBB\xF2\xCA\xFD\xD7\xE9\xC0\xE0\xD0\xCD\xB2\xBB\xC6\xA5\xC5\xE4",
    // 调用DLL命令后发现堆栈错误
    "\xB5\xF7\xD3\xC3"
    "DLL\xC3\xFC\xC1\xEE\xBA\xF3\xB7\xA2\xCF\xD6\xB6\xD1\xD5\xBB\xB4\xED\xCE\xF3",
    // 子语句参数未返回数据或者返回了非系统基本类型或数组型数据
    "\xD7\xD3\xD3\xEF\xBE\xE4\xB2\xCE\xCA\xFD\xCE\xB4\xB7\xB5\xBB\xD8\xCA\xFD\xBE\xDD\xBB\xF2\xD5\xDF\xB7\xB5\xBB\xD8\xC1\xCB"
    "\xB7\xC7\xCF\xB5\xCD\xB3\xBB\xF9\xB1\xBE\xC0\xE0\xD0\xCD\xBB\xF2\xCA\xFD\xD7\xE9\xD0\xCD\xCA\xFD\xBE\xDD",
    // 被比较数据只能使用等于或不等于命令比较
    "\xB1\xBB\xB1\xC8\xBD\xCF\xCA\xFD\xBE\xDD\xD6\xBB\xC4\xDC\xCA\xB9\xD3\xC3\xB5\xC8\xD3\xDA\xBB\xF2\xB2\xBB\xB5\xC8\xD3\xDA"
    "\xC3\xFC\xC1\xEE\xB1\xC8\xBD\xCF",
    // “多项选择”命令的索引值参数小于零或超出了所提供参数表范围
    "\xA1\xB0\xB6\xE0\xCF\xEE\xD1\xA1\xD4\xF1\xA1\xB1\xC3\xFC\xC1\xEE\xB5\xC4\xCB\xF7\xD2\xFD\xD6\xB5\xB2\xCE\xCA\xFD\xD0\xA1"
    "\xD3\xDA\xC1\xE3\xBB\xF2\xB3\xAC\xB3\xF6\xC1\xCB\xCB\xF9\xCC\xE1\xB9\xA9\xB2\xCE\xCA\xFD\xB1\xED\xB7\xB6\xCE\xA7",
    // “重定义数组”命令的数组维定义参数值必须大于零或单维时大于等于零
    "\xA1\xB0\xD6\xD8\xB6\xA8\xD2\xE5\xCA\xFD\xD7\xE9\xA1\xB1\xC3\xFC\xC1\xEE\xB5\xC4\xCA\xFD\xD7\xE9\xCE\xAC\xB6\xA8\xD2\xE5"
    "\xB2\xCE\xCA\xFD\xD6\xB5\xB1\xD8\xD0\xEB\xB4\xF3\xD3\xDA\xC1\xE3\xBB\xF2\xB5\xA5\xCE\xAC\xCA\xB1\xB4\xF3\xD3\xDA\xB5\xC8"
    "\xD3\xDA\xC1\xE3",
    // 所提供参数的数据类型不符合要求
    "\xCB\xF9\xCC\xE1\xB9\xA9\xB2\xCE\xCA\xFD\xB5\xC4\xCA\xFD\xBE\xDD\xC0\xE0\xD0\xCD\xB2\xBB\xB7\xFB\xBA\xCF\xD2\xAA\xC7\xF3",
};
constexpr std::int32_t kMessageCount = static_cast<std::int32_t>(sizeof(kMessages) / sizeof(kMessages[0]));

std::atomic<ErrorHook> g_hook{nullptr};
// Set while the hook runs, so that an error raised inside it goes straight to
// the box.
std::atomic<int> g_hookRunning{0};

int ShowBoxFallback(HWND, LPCSTR text, LPCSTR caption, UINT) {
  std::fputs(caption, stderr);
  std::fputs("\n", stderr);
  std::fputs(text, stderr);
  std::fputs("\n", stderr);
  return 1;
}

int DefaultErrorBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  if (&MessageBoxA != nullptr) return MessageBoxA(owner, text, caption, style);
  return ShowBoxFallback(owner, text, caption, style);
}

std::atomic<ErrorBoxFunction> g_box{&DefaultErrorBox};

}  // namespace

const char* RuntimeErrorMessage(std::int32_t number) {
  if (number < 1 || number > kMessageCount) return nullptr;
  return kMessages[number - 1];
}

std::string FormatRuntimeText(const char* pattern, std::initializer_list<std::string> values) {
  std::string out;
  auto next = values.begin();
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
      if (next != values.end()) out += *next++;
      ++p;
      continue;
    }
    out += *p;
  }
  return out;
}

std::string BuildErrorBoxText(const char* text, std::int32_t code) {
  std::string box = texts::kRuntimeErrorHeading;
  box += "\r\n\r\n";
  if (code != 0) {
    box += texts::kErrorCodeLabel;
    box += std::to_string(code);
    box += "\r\n\r\n";
  }
  if (text && *text) {
    box += texts::kErrorMessageLabel;
    box += text;
    box += "\r\n";
  }
  return box;
}

void SetErrorHook(ErrorHook hook) { g_hook.store(hook); }

void SetErrorBoxFunction(ErrorBoxFunction fn) { g_box.store(fn ? fn : &DefaultErrorBox); }

void ReportRuntimeError(std::int32_t number) { ReportError(RuntimeErrorMessage(number), number); }

void ReportError(const char* text, std::int32_t code) {
  RuntimeApp& app = RuntimeApp::Instance();
  // From here on no application event handler runs; the count is never lowered.
  app.RaiseEventSuppression();

  bool handled = false;
  ErrorHook hook = g_hook.load();
  if (hook && g_hookRunning.exchange(1) == 0) {
    struct ClearFlag {
      ~ClearFlag() { g_hookRunning.store(0); }
    } clear;
    handled = hook(code, text) != 0;
  }
  if (!handled) {
    std::string box = BuildErrorBoxText(text, code);
    g_box.load()(nullptr, box.c_str(), texts::kErrorCaption, MB_ICONERROR | MB_OK);
  }
  if (app.RunMode() == 2 && IsDebuggerPresent()) DebugBreak();

  // The application's exit routines belong to a normal end only.
  app.ClearExitRoutines();
  app.EndProgram(-1);
  // EndProgram returns only on a worker thread while the main thread is
  // already exiting; that thread ends the process, so this one waits for it.
  std::mutex parked;
  std::condition_variable never;
  std::unique_lock<std::mutex> lock(parked);
  never.wait(lock, [] { return false; });
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace ondra
