// Registration of the standard control classes.
#include <mutex>

#include "button.h"
#include "edit.h"
#include "platform/controls.h"
#include "platform/user.h"
#include "updown.h"

namespace platform {

void RegisterStandardControls() {
  // Checked each time rather than once: a class that is missing (say, after
  // the windowing core was reset) is registered again. The guard keeps a
  // class lookup that lands here again from recursing.
  static std::recursive_mutex mutex;
  static thread_local bool busy = false;
  std::lock_guard<std::recursive_mutex> guard(mutex);
  if (busy) return;
  busy = true;
  {
    struct Entry {
      const char* name;
      WNDPROC proc;
      LPCSTR cursor;
    };
    const Entry entries[] = {
        {WC_BUTTONA, controls::ButtonProc, IDC_ARROW},
        {WC_EDITA, controls::EditProc, IDC_IBEAM},
        {UPDOWN_CLASSA, controls::UpDownProc, IDC_ARROW},
    };
    for (const Entry& e : entries) {
      WNDCLASSA wc{};
      wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
      wc.lpfnWndProc = e.proc;
      wc.hCursor = LoadCursorA(nullptr, e.cursor);
      wc.lpszClassName = e.name;
      RegisterClassIfMissing(wc);
    }
  }
  busy = false;
}

}  // namespace platform

void InitCommonControls() { platform::RegisterStandardControls(); }
