// Icon handles for decoded ICO and CUR pictures, made by the platform.
#include "src/icon_handles.h"

#include "pictures/drawing.h"
#include "platform/gdi.h"

namespace pictures {

namespace {
constexpr DWORD kIconResourceVersion = 0x30000;
}

HICON CreateIconHandle(const std::uint8_t* image, std::size_t imageSize, const IconEntryChoice& entry) {
  if (!image || imageSize == 0 || imageSize > 0xFFFFFFFFu) return nullptr;
  // The platform reads the resource bytes and never writes them.
  PBYTE bits = const_cast<PBYTE>(image);
  const DWORD size = static_cast<DWORD>(imageSize);
  // Cursors are made as icons too: the picture is what counts, not the hot spot.
  HICON icon = CreateIconFromResourceEx(bits, size, TRUE, kIconResourceVersion, entry.width, entry.height, 0);
  if (!icon && entry.bitCount != 16) icon = CreateIconFromResource(bits, size, TRUE, kIconResourceVersion);
  return icon;
}

HICON CreateIconHandleWithSizes(const std::uint8_t* data, std::size_t length, const IconEntryChoice& chosen, int width,
                                int height) {
  IconEntryChoice sized = chosen;
  sized.width = width;
  sized.height = height;
  HICON icon = CreateIconHandle(data + chosen.offset, chosen.imageSize, sized);
  if (!icon) return nullptr;
  // The largest device scale is 4: a bigger image would never be the closest.
  // The chosen image counts too when the icon is made at another size.
  const bool resized = width != chosen.width || height != chosen.height;
  for (std::size_t i = 0, n = IconEntryCount(data, length); i < n; ++i) {
    if (static_cast<int>(i) == chosen.index && !resized) continue;
    const std::optional<IconEntryChoice> entry = ReadIconEntry(data, length, i);
    if (!entry || entry->width > 4 * width || entry->height > 4 * height) continue;
    if (HICON other = CreateIconHandle(data + entry->offset, entry->imageSize, *entry)) {
      platform::AddIconImage(icon, other);
      DestroyIcon(other);
    }
  }
  return icon;
}

HICON IconFromFileBytes(const std::uint8_t* data, std::size_t length, int width, int height) {
  const std::optional<IconEntryChoice> entry = ChooseIconEntry(data, length);
  if (!entry) return nullptr;
  if (width <= 0 || height <= 0) width = entry->width, height = entry->height;
  return CreateIconHandleWithSizes(data, length, *entry, width, height);
}

void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }

}  // namespace pictures
