// The tip window: Tessary's own tooltip. It keeps a list of tools (a window,
// optionally a rectangle in it, and a text), watches the pointer on a 200 ms
// timer, pops up when the pointer has rested on a tool for 300 ms, hides after
// 8 seconds or on any click or key, and draws its text in the tip markup
// (tip_window_markup.h).
//
// The watch runs only while something can happen: from a pointer move over a
// window that has tools (seen by the hook below) or a tip shown, until the tip
// is hidden and the pointer has left the tools' windows, rests with its rest
// answered, or is suppressed. An idle program is never woken by it.
//
// Pointer watch, every 200 ms while it runs:
//
//   pointer moved since the last tick    remember position and time
//   hidden; not over a tool's window,    stop watching
//     suppressed, or rest answered
//   hidden, rested >= 300 ms on a tool   ask the tool's window for the text
//                                        (kTipTextMessage); show it unless -1;
//                                        the rest is answered; stop unless shown
//   shown for more than 7999 ms          hide, suppress, stop watching
//
// Every tip window is in one process-wide list walked by a get-message hook
// installed the first time a tip window is made:
//
//   button down (client or frame), key, wheel    suppress, hide
//   pointer moved, no button down                unsuppress, hide
//   pointer moved with a button down             hide
//   pointer over a tool's window, watch stopped, start watching
//     rest not answered (a move answers none)
//
// The tab control asks for page tooltips through kTipTextMessage
// (page_control.h): wParam points at a std::string with the tool's text,
// which the window may replace; lParam packs the pointer in its client
// coordinates. An answer of -1 shows no tip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework.h"
#include "units/extended/page_control.h"
#include "units/extended/tip_window_markup.h"

namespace ondra::tessary {

constexpr char kTipWindowClass[] = "CTipWnd";
constexpr char kTipWindowTitle[] = "_marlo3_CTipWnd";
constexpr UINT_PTR kTipWatchTimer = 1;
constexpr UINT kTipWatchPeriod = 200;
constexpr DWORD kTipRestTime = 300;
constexpr DWORD kTipShowLimit = 7999;  // hidden once shown for longer than this
constexpr int kTipBelowPointer = 21;

struct TipTool {
  HWND window = nullptr;
  RECT rect{};  // client coordinates of window; empty: the whole window
  std::string text;
  LPARAM value = 0;
};

class TipWindow : public platform::Wnd, public PageTips {
 public:
  TipWindow();
  ~TipWindow() override;

  // Makes the window (once), owned by owner, and starts the pointer watch.
  void Create(HWND owner) override;
  void AddTool(HWND window, const char* text) override { AddTool(window, text, nullptr, 0); }
  void AddTool(HWND window, const char* text, const RECT* rect, LPARAM value);
  void AddTool(const platform::Wnd& window, const char* text, const RECT* rect, LPARAM value) {
    AddTool(window.Handle(), text, rect, value);
  }
  void RemoveAllTools() { tools_.clear(); }
  const std::vector<TipTool>& Tools() const { return tools_; }

  // Lays out text and shows it near the pointer, or at *at (screen) when given.
  // An empty text shows nothing.
  void Show(const std::string& text, const POINT* at = nullptr);
  void Hide();
  // Leaves the hook's list and destroys the window.
  void Destroy() override;

  void SetMarkupMode(TipMarkupMode mode) { mode_ = mode; }
  TipMarkupMode MarkupMode() const { return mode_; }
  void SetMargins(const RECT& margins) { margins_ = margins; }
  // The font description the next tip starts from; style tags change it.
  void SetFontDescription(const LOGFONTA& font) { font_ = font; }
  const LOGFONTA& FontDescription() const { return font_; }

  bool Visible() const;
  bool Suppressed() const { return suppressed_; }
  // The pointer watch's timer runs.
  bool Watching() const { return watching_; }
  const std::string& Text() const { return text_; }
  // The layout of the tip being shown.
  const TipLayout& Layout() const { return layout_; }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  friend struct TipHook;
  void Watch();
  void StartWatch();
  void StopWatch();
  bool HasTools(HWND window) const;
  void OnHookMessage(const MSG& msg);
  void Paint();
  HWND WindowUnderPointer(POINT screen) const;
  const TipTool* ToolAt(HWND window, POINT screen) const;

  std::vector<TipTool> tools_;
  std::string text_;
  TipMarkupMode mode_ = TipMarkupMode::Angle;
  LOGFONTA font_{};
  RECT margins_{5, 5, 5, 5};
  TipLayout layout_;
  HWND owner_ = nullptr;
  POINT lastPos_{};
  DWORD lastChange_ = 0;
  DWORD shownAt_ = 0;
  bool suppressed_ = false;
  bool restAnswered_ = false;  // the tool under the resting pointer was asked
  bool watching_ = false;
  bool listed_ = false;
};

// For the tab control: SetPageTipsFactory(&MakePageTips).
std::unique_ptr<PageTips> MakePageTips();

}  // namespace ondra::tessary
