// The EDIT class: state shared by its message handling, input and painting.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "edit_buffer.h"
#include "edit_layout.h"
#include "platform/wintypes.h"

namespace platform::controls {

struct EditState {
  EditBuffer buffer;
  EditLayout layout;
  HFONT font = nullptr;
  int lineHeight = 12;
  std::unordered_map<unsigned, int> charWidths;  // per character, for the current font
  int leftMargin = 1;
  int rightMargin = 1;
  char passwordChar = '*';

  int scrollX = 0;             // pixels scrolled to the left
  std::size_t firstLine = 0;   // first visible line
  int preferredX = -1;         // column kept by Up and Down
  bool focused = false;
  bool dragging = false;
  int pendingLead = -1;        // first byte of a double-byte character typed
};

// Geometry.
RECT TextArea(HWND hwnd);        // client area less the scroll bars
RECT FormatRect(HWND hwnd, const EditState& s);  // TextArea less the margins
std::size_t VisibleLines(HWND hwnd, const EditState& s);
int LineOffset(HWND hwnd, const EditState& s, std::size_t line);  // alignment shift
POINT PointOf(HWND hwnd, const EditState& s, std::size_t pos);   // client coordinates, top of line
std::size_t PosFromPoint(HWND hwnd, const EditState& s, POINT p);

// Layout and view.
void Relayout(HWND hwnd, EditState& s);
void ScrollCaretIntoView(HWND hwnd, EditState& s);
void UpdateCaret(HWND hwnd, const EditState& s);
void ScrollLines(HWND hwnd, EditState& s, long delta);
void ScrollColumns(HWND hwnd, EditState& s, int deltaPixels);

// Scroll bars drawn inside the client area.
enum class EditBar { None, Vertical, Horizontal };
RECT BarRect(HWND hwnd, EditBar bar);
// Handles a press in a scroll bar; false when p is not in one.
bool PressScrollBar(HWND hwnd, EditState& s, POINT p);

// Editing as the user does it: honours read-only, the limit, the width of a
// box that does not scroll, and sends the notifications. Returns false when
// the window was destroyed by a notification.
bool UserReplace(HWND hwnd, std::string_view insert, EditBuffer::Undo undo);
bool UserDelete(HWND hwnd, bool forward);
void Copy(HWND hwnd);
void Cut(HWND hwnd);
void Paste(HWND hwnd);
void Undo(HWND hwnd);
// Text as the style shapes it: case conversion, single-line cut at the first
// line break, line breaks as CR LF in a multi-line box.
std::string ShapeInput(HWND hwnd, std::string_view text);

// Input handlers.
void OnKeyDown(HWND hwnd, EditState& s, UINT vk);
void OnChar(HWND hwnd, EditState& s, unsigned char c);
void OnMouseDown(HWND hwnd, EditState& s, POINT p, bool doubleClick);
void OnMouseMove(HWND hwnd, EditState& s, POINT p);
// Linux conventions: what the user selects becomes the primary selection (a
// password never does), and a middle click pastes it at the pointer.
void OfferSelection(HWND hwnd);
void PastePrimary(HWND hwnd, EditState& s, POINT p);
// The context menu at a screen point, open until a choice or a cancel.
void ShowEditMenu(HWND hwnd, POINT screen);

void PaintEdit(HWND hwnd, HDC dc, EditState& s);

EditState* EditStateOf(HWND hwnd);
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
