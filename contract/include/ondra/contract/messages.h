// The private window messages of the runtime and its unit libraries, all in
// one table so that no number is used twice. Each line says who sends it and
// who handles it; wParam and lParam are 0 unless given.
#pragma once

#include "platform/wintypes.h"

namespace ondra {

// A scroll button of the tab control to the control when it was clicked
// (wParam 1, lParam the button's window).
constexpr UINT kScrollClickMessage = 0x8001;
// The runtime's pre-translation to a window without a framework object:
// the reply is the object that stands for it, or 0.
constexpr UINT kQueryWindowObjectMessage = 0x8002;
// The window manager to a loaded window once its units exist: it sets its
// ready flag and lays itself out.
constexpr UINT kWindowReadyMessage = 0x8004;
// The shell to a window with a tray icon (wParam the icon id, lParam the
// mouse message).
constexpr UINT kTrayCallbackMessage = 0x8064;
// Posted to a window whose closing flag is set: it destroys itself once the
// current event has been handled.
constexpr UINT kWindowDeferredDestroyMessage = 0x8065;
// The window manager to each unit whose class has kStopOnDestroy when its
// form window is being destroyed, before the window's destroyed event: the
// unit stops what it runs (playback, connections, timers) while its window
// and the form still exist.
constexpr UINT kStopUnitMessage = 0x8066;
// Data binding (lParam an optional data source name). The window manager
// sends it without a name to every unit once all units of a window exist,
// and again to a unit that is re-created.
constexpr UINT kBindDataSourceMessage = 0x806F;
// Asks a unit for the data source object it is bound to.
constexpr UINT kBoundDataSourceMessage = 0x8070;
// Raises the label's own event 0 with wParam and lParam; answers the
// handler's result.
constexpr UINT kLabelCustomMessage = 0x8075;
// The window manager to every unit once the window's units are created and
// shown (a tab control selects its stored page here).
constexpr UINT kAfterShowMessage = 0x8076;
// Paints the picture box into the device context in wParam; answers
// kPaintIntoAnswer.
constexpr UINT kPaintIntoMessage = 0x8389;
constexpr LRESULT kPaintIntoAnswer = 20141111;
// A worker thread to the hidden owner window: end the program on the main
// thread (wParam the exit code).
constexpr UINT kEndProgramMessage = 0x83E7;
// A tab control to its design-time notification window in place of the
// paged-container refresh (wParam the control's window).
constexpr UINT kDesignRefreshMessage = 0x83F2;
// A tab control to itself: select the stored page and refresh the pages.
constexpr UINT kReselectMessage = 0x8400;
// The tab control to its notification target: wParam a page notification
// code, lParam a page index.
constexpr UINT kPageNotifyMessage = 0x87BC;
// The tip window to the window it watches: wParam points at a std::string
// holding the text to show (GBK), which the window may replace; lParam packs
// the pointer position in client coordinates (x low 16 bits, y high 16 bits).
// -1 suppresses the tip.
constexpr UINT kTipTextMessage = 0x8C1C;

}  // namespace ondra
