// Image lists: creation, adding bitmap strips, drawing.
#include "image_list.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "control_common.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/internal/gdi_internal.h"

namespace platform::controls {
namespace {

// Guards the handle set below; every lookup, registration and destroy takes it.
std::mutex& ListsMutex() {
  static std::mutex m;
  return m;
}
// The set of live image lists. A handle counts as valid only while its pointer is in here, so a
// destroyed or foreign handle is rejected rather than followed.
std::set<_IMAGELIST*>& Lists() {
  static std::set<_IMAGELIST*> lists;
  return lists;
}

// The pixels of a bitmap, 32-bit top-down.
bool ReadBitmap(HBITMAP bmp, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  // GetObjectA fills this; a null bitmap or a failed query makes the read fail with nothing
  // written to the outputs.
  BITMAP bm{};
  if (!bmp || GetObjectA(bmp, sizeof bm, &bm) == 0) return false;
  // A negative height marks a top-down bitmap; only its magnitude matters here, because GetDIBits
  // is asked for top-down rows anyway.
  const int w = bm.bmWidth, h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // Rejects empty bitmaps and any whose pixel count exceeds the list limit, before the buffer is
  // allocated.
  if (w <= 0 || h <= 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kMaxImagePixels) return false;
  BITMAPINFO info = platform::TopDownDib32(w, h);
  pixels->assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  int lines = GetDIBits(dc, bmp, 0, static_cast<UINT>(h), pixels->data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // A partial read counts as failure, so callers never see rows left at zero.
  if (lines != h) return false;
  // Clears the top byte so pixels are 0x00RRGGBB, the form the lists store and compare.
  for (auto& p : *pixels) p &= 0x00FFFFFF;
  *width = w;
  *height = h;
  return true;
}

// Shared body of ImageList_Add and ImageList_AddMasked. With useColorKey the mask comes from
// pixels equal to key; otherwise maskBitmap, if given, supplies it. Returns the first new index or
// -1.
int Add(HIMAGELIST himl, HBITMAP image, HBITMAP maskBitmap, bool useColorKey, COLORREF key) {
  platform::RegisterStandardControls();
  _IMAGELIST* list = LookupImageList(himl);
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  if (!list || !ReadBitmap(image, &pixels, &w, &h)) return -1;
  std::vector<std::uint8_t> mask;
  // CLR_NONE means no key, so it falls through to the mask bitmap, which is null for
  // ImageList_AddMasked, leaving the image unmasked.
  if (useColorKey && key != CLR_NONE) {
    const std::uint32_t k = PixelFromColor(key);
    mask.resize(pixels.size());
    // Pixels exactly equal to the key become transparent; every other colour stays opaque.
    for (std::size_t i = 0; i < pixels.size(); ++i) mask[i] = pixels[i] == k ? 1 : 0;
  } else if (maskBitmap) {
    std::vector<std::uint32_t> m;
    int mw = 0, mh = 0;
    // An unreadable mask fails the whole add, even though the image itself was readable.
    if (!ReadBitmap(maskBitmap, &m, &mw, &mh)) return -1;
    mask.assign(pixels.size(), 0);
    // Any non-black mask pixel marks transparency. Where the mask bitmap is smaller than the
    // image, the uncovered pixels stay opaque.
    for (int y = 0; y < h && y < mh; ++y)
      for (int x = 0; x < w && x < mw; ++x)
        mask[static_cast<std::size_t>(y) * w + x] = (m[static_cast<std::size_t>(y) * mw + x] & 0xFFFFFF) != 0;
  }
  // A masked image shows black where it is transparent, as the classic
  // masked blit expects.
  if (!mask.empty() && list->Masked())
    for (std::size_t i = 0; i < pixels.size(); ++i)
      if (mask[i]) pixels[i] = 0;
  // The count is the number of whole cells across the bitmap, for example 70 / 16 = 4 images.
  // Leftover columns, and any rows below the first, are ignored.
  return AddStrip(*list, pixels, mask, w, h, w / std::max(1, list->cx));
}

}  // namespace

// The pointer is returned after the lock is released, so it stays usable only while nobody
// destroys the list.
_IMAGELIST* LookupImageList(HIMAGELIST himl) {
  std::lock_guard<std::mutex> g(ListsMutex());
  return Lists().count(himl) ? himl : nullptr;
}

// The raw pointer doubles as the handle.
HIMAGELIST RegisterImageList(_IMAGELIST* list) {
  std::lock_guard<std::mutex> g(ListsMutex());
  Lists().insert(list);
  return list;
}

int AddStrip(_IMAGELIST& list, const std::vector<std::uint32_t>& pixels, const std::vector<std::uint8_t>& mask,
             int width, int height, int count) {
  // The sheet must hold at least one whole cell and at least one image must be requested.
  if (list.cx <= 0 || list.cy <= 0 || width < list.cx || height < list.cy || count <= 0) return -1;
  const int columns = width / list.cx;
  const int rows = height / list.cy;
  // Counting in long long keeps a huge columns × rows product from wrapping.
  if (static_cast<long long>(columns) * rows < count) return -1;
  // Caps the list's total pixels, existing images included, at kMaxImagePixels.
  if ((list.images.size() + static_cast<std::size_t>(count)) * list.PixelsPerImage() > kMaxImagePixels) return -1;
  const int first = static_cast<int>(list.images.size());
  for (int i = 0; i < count; ++i) {
    // Images fill rows left to right. With cx = cy = 16 and 4 columns, image 5 starts at (16, 16).
    const int ox = (i % columns) * list.cx;
    const int oy = (i / columns) * list.cy;
    std::vector<std::uint32_t> img(list.PixelsPerImage());
    std::vector<std::uint8_t> m;
    // Unmasked lists get an empty mask vector, so masks stays the same length as images and is
    // indexed the same way.
    if (list.Masked()) m.assign(list.PixelsPerImage(), 0);
    for (int y = 0; y < list.cy; ++y) {
      for (int x = 0; x < list.cx; ++x) {
        const std::size_t src = static_cast<std::size_t>(oy + y) * width + (ox + x);
        const std::size_t dst = static_cast<std::size_t>(y) * list.cx + x;
        img[dst] = pixels[src];
        // An empty source mask leaves every pixel of a masked list opaque.
        if (list.Masked() && !mask.empty()) m[dst] = mask[src];
      }
    }
    list.images.push_back(std::move(img));
    list.masks.push_back(std::move(m));
  }
  // The index the first new image got, which is the image count before the call.
  return first;
}

}  // namespace platform::controls

using platform::controls::LookupImageList;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  platform::RegisterStandardControls();
  if (cx <= 0 || cy <= 0 || cx > platform::controls::kMaxImageSide || cy > platform::controls::kMaxImageSide)
    return nullptr;
  // The unique_ptr frees the list if anything throws before it is registered.
  auto list = std::make_unique<_IMAGELIST>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // A non-positive grow step falls back to 4.
  list->grow = cGrow > 0 ? cGrow : 4;
  // cInitial only reserves space, and only within the pixel limit; it never caps how many images
  // the list can take.
  if (cInitial > 0 && static_cast<std::size_t>(cInitial) * list->PixelsPerImage() <= platform::controls::kMaxImagePixels)
    list->images.reserve(static_cast<std::size_t>(cInitial));
  return platform::controls::RegisterImageList(list.release());
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  {
    std::lock_guard<std::mutex> g(platform::controls::ListsMutex());
    // Removing the handle under the lock before deleting it means later lookups fail instead of
    // reaching freed memory. An unknown or already destroyed handle returns FALSE.
    if (!platform::controls::Lists().erase(himl)) return FALSE;
  }
  delete himl;
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  return platform::controls::Add(himl, hbmImage, hbmMask, false, CLR_NONE);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  return platform::controls::Add(himl, hbmImage, nullptr, true, crMask);
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  _IMAGELIST* list = LookupImageList(himl);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  _IMAGELIST* list = LookupImageList(himl);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  _IMAGELIST* list = LookupImageList(himl);
  // CLR_NONE also doubles as the answer for an unknown handle.
  if (!list) return CLR_NONE;
  COLORREF old = list->background;
  list->background = clrBk;
  return old;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  using namespace platform;
  _IMAGELIST* list = LookupImageList(himl);
  if (!list || i < 0 || static_cast<std::size_t>(i) >= list->images.size()) return FALSE;
  gdi_internal::DCView view;
  // Fails when the DC has no pixel surface to draw on.
  if (!gdi_internal::GetDCView(hdcDst, &view) || !view.surface) return FALSE;
  const auto& img = list->images[static_cast<std::size_t>(i)];
  const auto& mask = list->masks[static_cast<std::size_t>(i)];
  const bool hasMask = list->Masked() && !mask.empty();
  const bool maskOnly = (fStyle & ILD_MASK) != 0;
  // Masked pixels are skipped when the caller asks for transparency or the list has no background
  // colour; otherwise they take the background.
  const bool transparent = hasMask && ((fStyle & ILD_TRANSPARENT) || list->background == CLR_NONE);
  const std::uint32_t bk = PixelFromColor(list->background);
  Surface& surface = *view.surface;
  // The image covers the device span of its logical rectangle; each device
  // pixel takes the image pixel under its centre (images are small pictures
  // whose mask must stay sharp).
  const RECT at = view.scale.ToDevice(
      RECT{view.origin.x + x, view.origin.y + y, view.origin.x + x + list->cx, view.origin.y + y + list->cy});
  const int dw = at.right - at.left, dh = at.bottom - at.top;
  // Scaling can collapse the image to nothing; that counts as success, with nothing drawn.
  if (dw <= 0 || dh <= 0) return TRUE;
  for (const RECT& clip : view.clip) {
    // Each clip rectangle is intersected with the image's device rectangle and the surface bounds.
    const int x0 = std::max<int>({clip.left, at.left, 0});
    const int x1 = std::min<int>({clip.right, at.right, surface.width});
    const int y0 = std::max<int>({clip.top, at.top, 0});
    const int y1 = std::min<int>({clip.bottom, at.bottom, surface.height});
    for (int sy = y0; sy < y1; ++sy) {
      std::uint32_t* row = surface.Row(sy);
      // Nearest-pixel sampling. With cy = 16 drawn 32 device pixels tall, offsets 0 to 31 map to
      // image rows 0 to 15, each row used twice.
      const int iy = static_cast<int>(static_cast<long long>(sy - at.top) * list->cy / dh);
      for (int sx = x0; sx < x1; ++sx) {
        const int ix = static_cast<int>(static_cast<long long>(sx - at.left) * list->cx / dw);
        const std::size_t k = static_cast<std::size_t>(iy) * list->cx + ix;
        const bool clear = hasMask && mask[k];
        if (maskOnly) {
          // Mask mode paints transparent pixels white and opaque ones black, whatever the image
          // holds.
          row[sx] = clear ? 0xFFFFFF : 0x000000;
        } else if (!clear) {
          row[sx] = img[k];
        } else if (!transparent) {
          row[sx] = bk;
        }
      }
    }
  }
  // Writes the changed surface back through the DC.
  gdi_internal::CommitDCView(hdcDst);
  return TRUE;
}
