// ATK text of labels and entries, and the editable text of entries.
// Offsets are characters; each GBK character of the window text is one
// character of its UTF-8 form, so character offsets carry over directly and
// byte offsets in the window come from ByteOffset.
#include <algorithm>
#include <string>

#include "atk_object.h"
#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/user.h"

namespace platform::a11y {
namespace {

// The text of a window, or of a part of one (a message box's text): its name.
std::string ObjectText(OndraAccessible* self) {
  if (!self->item) return CurrentText(self->hwnd);
  AccessibleInfo info;
  AccessibleItem item;
  return Query(self, &info, &item) ? Utf8(item.name) : std::string();
}

// ---------------------------------------------------------------- AtkText

// Offsets are characters of the UTF-8 text; each GBK character is one.
glong Length(const std::string& utf8) { return g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())); }

std::string Slice(const std::string& utf8, glong start, glong end) {
  const glong n = Length(utf8);
  if (end < 0 || end > n) end = n;
  if (start < 0) start = 0;
  if (start >= end) return {};
  const char* b = g_utf8_offset_to_pointer(utf8.c_str(), start);
  const char* e = g_utf8_offset_to_pointer(utf8.c_str(), end);
  return std::string(b, static_cast<const char*>(e));
}

gchar* GetText(AtkText* t, gint start, gint end) {
  return g_strdup(Slice(ObjectText(Self(t)), start, end).c_str());
}

gint GetCharacterCount(AtkText* t) { return static_cast<gint>(Length(ObjectText(Self(t)))); }

gunichar GetCharacterAt(AtkText* t, gint offset) {
  const std::string s = Slice(ObjectText(Self(t)), offset, offset + 1);
  return s.empty() ? 0 : g_utf8_get_char(s.c_str());
}

// Single lines and short texts: a word, line, sentence or paragraph is the
// whole text; a character is itself.
gchar* GetStringAt(AtkText* t, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  const std::string s = ObjectText(Self(t));
  const glong n = Length(s);
  glong b = 0, e = n;
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    b = std::min<glong>(std::max(0, offset), n);
    e = std::min<glong>(b + 1, n);
  }
  if (start) *start = static_cast<gint>(b);
  if (end) *end = static_cast<gint>(e);
  return g_strdup(Slice(s, b, e).c_str());
}

gchar* GetTextAt(AtkText* t, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return GetStringAt(t, offset,
                     boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE,
                     start, end);
}

gint GetCaretOffset(AtkText* t) {
  int start = 0, end = 0;
  HWND hwnd = Self(t)->hwnd;
  CurrentSelection(hwnd, TextOf(hwnd), &start, &end);
  return end;
}

gint GetNSelections(AtkText* t) {
  int start = 0, end = 0;
  HWND hwnd = Self(t)->hwnd;
  CurrentSelection(hwnd, TextOf(hwnd), &start, &end);
  return start != end ? 1 : 0;
}

gchar* GetSelection(AtkText* t, gint n, gint* startOut, gint* endOut) {
  int start = 0, end = 0;
  HWND hwnd = Self(t)->hwnd;
  CurrentSelection(hwnd, TextOf(hwnd), &start, &end);
  if (n != 0 || start == end) {
    if (startOut) *startOut = 0;
    if (endOut) *endOut = 0;
    return nullptr;
  }
  if (startOut) *startOut = std::min(start, end);
  if (endOut) *endOut = std::max(start, end);
  return g_strdup(Slice(CurrentText(hwnd), std::min(start, end), std::max(start, end)).c_str());
}


gboolean SetSelection(AtkText* t, gint n, gint start, gint end) {
  HWND hwnd = Self(t)->hwnd;
  if (n != 0 || !IsWindow(hwnd) || !IsEditBox(hwnd)) return FALSE;
  const std::string gbk = TextOf(hwnd);
  SendMessageA(hwnd, EM_SETSEL, ByteOffset(gbk, start), static_cast<LPARAM>(ByteOffset(gbk, end)));
  return TRUE;
}

gboolean AddSelection(AtkText* t, gint start, gint end) { return SetSelection(t, 0, start, end); }

gboolean RemoveSelection(AtkText* t, gint n) {
  const gint caret = GetCaretOffset(t);
  return SetSelection(t, n, caret, caret);
}

gboolean SetCaretOffset(AtkText* t, gint offset) { return SetSelection(t, 0, offset, offset); }


// ---------------------------------------------------------------- AtkEditableText

bool Editable(HWND hwnd) {
  AccessibleInfo info;
  return Describe(hwnd, &info) && (info.states & kEditable) && (info.states & kEnabled);
}

// Changes go through the box's own messages, so that the application hears
// of them as of typing.
void SetTextContents(AtkEditableText* t, const gchar* text) {
  HWND hwnd = Self(t)->hwnd;
  if (!Editable(hwnd)) return;
  SetWindowTextA(hwnd, GbkFromUtf8(text ? text : "").c_str());
}

void InsertText(AtkEditableText* t, const gchar* text, gint length, gint* position) {
  HWND hwnd = Self(t)->hwnd;
  if (!text || !position || !Editable(hwnd)) return;
  const std::string utf8 = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  const std::string gbk = TextOf(hwnd);
  const std::size_t at = ByteOffset(gbk, *position);
  SendMessageA(hwnd, EM_SETSEL, at, static_cast<LPARAM>(at));
  SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(GbkFromUtf8(utf8).c_str()));
  *position += static_cast<gint>(Length(utf8));
}

void DeleteText(AtkEditableText* t, gint start, gint end) {
  HWND hwnd = Self(t)->hwnd;
  if (!Editable(hwnd)) return;
  const std::string gbk = TextOf(hwnd);
  if (end < 0) end = CharCount(gbk);
  SendMessageA(hwnd, EM_SETSEL, ByteOffset(gbk, start), static_cast<LPARAM>(ByteOffset(gbk, end)));
  SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
}

}  // namespace

// Where the text is: the object's own place (one line of text fills it),
// so that flat review finds the text on the screen.
void GetCharacterExtents(AtkText* t, gint, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  GetExtents(ATK_COMPONENT(t), x, y, width, height, coords);
}

void GetRangeExtents(AtkText* t, gint, gint, AtkCoordType coords, AtkTextRectangle* rect) {
  if (rect) GetExtents(ATK_COMPONENT(t), &rect->x, &rect->y, &rect->width, &rect->height, coords);
}

void InitText(gpointer iface, gpointer) {
  auto* i = static_cast<AtkTextIface*>(iface);
  i->get_text = GetText;
  i->get_character_count = GetCharacterCount;
  i->get_character_at_offset = GetCharacterAt;
  i->get_text_at_offset = GetTextAt;
  i->get_string_at_offset = GetStringAt;
  i->get_caret_offset = GetCaretOffset;
  i->set_caret_offset = SetCaretOffset;
  i->get_n_selections = GetNSelections;
  i->get_selection = GetSelection;
  i->set_selection = SetSelection;
  i->add_selection = AddSelection;
  i->remove_selection = RemoveSelection;
  i->get_character_extents = GetCharacterExtents;
  i->get_range_extents = GetRangeExtents;
}

void InitEditableText(gpointer iface, gpointer) {
  auto* i = static_cast<AtkEditableTextIface*>(iface);
  i->set_text_contents = SetTextContents;
  i->insert_text = InsertText;
  i->delete_text = DeleteText;
}

}  // namespace platform::a11y
