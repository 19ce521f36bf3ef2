// The standard controls: BUTTON, EDIT, msctls_updown32, and image lists.
//
// The three window classes are registered by platform::RegisterStandardControls
// (idempotent). Every entry point below registers them on first use, so code
// that calls InitCommonControls, CreateUpDownControl or any ImageList_ function
// can create the classes by name afterwards.
//
// The controls talk to their parent the familiar way: WM_COMMAND with
// (id, notification code) and the control as lParam for BN_ and EN_ codes,
// WM_NOTIFY (UDN_DELTAPOS) and WM_VSCROLL/WM_HSCROLL for the up-down control,
// and WM_CTLCOLORBTN/WM_CTLCOLORSTATIC/WM_CTLCOLOREDIT for their colours.
// Texts are GBK bytes; an edit box never places its caret inside a
// double-byte character.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/wintypes.h"

// ---------------------------------------------------------------- class names

constexpr char WC_BUTTONA[] = "BUTTON";
constexpr char WC_EDITA[] = "EDIT";
constexpr char UPDOWN_CLASSA[] = "msctls_updown32";
#define UPDOWN_CLASS UPDOWN_CLASSA

// ---------------------------------------------------------------- common controls

void InitCommonControls();

// ---------------------------------------------------------------- up-down control

// Limits of the 16-bit range messages.
constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

// Creates an up-down control; a null buddy with UDS_AUTOBUDDY takes the
// previous sibling. Range (nUpper, nLower), position nPos.
HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID, HINSTANCE hInst,
                         HWND hBuddy, int nUpper, int nLower, int nPos);

// ---------------------------------------------------------------- image lists

// An image list holds images of one size side by side, each with an optional
// mask (ILC_MASK). Handles are checked: a destroyed or foreign handle makes
// every function fail cleanly.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
// Adds the images of a bitmap strip (its width divided by the image width);
// the mask (monochrome, 1 = transparent) may be null. Returns the index of the
// first new image, or -1.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// As ImageList_Add, with every pixel of crMask transparent.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// CLR_NONE draws masked images transparently even with ILD_NORMAL; another
// colour fills their transparent parts under ILD_NORMAL.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
// ILD_NORMAL: the image over the background colour (or transparent with
// CLR_NONE); ILD_TRANSPARENT: masked, the destination shows through;
// ILD_MASK: the mask alone, black where opaque and white where transparent.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);

// Reads an image list from its stream form in data[0, size). On success the
// bytes used are stored in *consumed (when not null); a short, damaged or
// oversized stream returns null. The layout is described beside the reader.
HIMAGELIST ImageList_Read(const BYTE* data, std::size_t size, std::size_t* consumed);
// Appends the stream form of an image list to out (what ImageList_Read reads).
BOOL ImageList_Write(HIMAGELIST himl, std::vector<BYTE>* out);

// ---------------------------------------------------------------- layer extensions

namespace platform {

// Registers BUTTON, EDIT and msctls_updown32 as global classes. Safe to call
// any number of times and from the windowing core's class lookup.
void RegisterStandardControls();

}  // namespace platform
