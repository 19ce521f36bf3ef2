// Icon handles for decoded ICO and CUR pictures, made by the platform.
#include "src/icon_handles.h"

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

void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }

}  // namespace pictures
