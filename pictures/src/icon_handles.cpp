// Icon handles for decoded ICO and CUR pictures.
#include "src/icon_handles.h"

namespace pictures {

// TODO: make the handle with CreateIconFromResourceEx (and the
// CreateIconFromResource fallback for images that are not 16-bit) once the
// drawing layer offers them; until then no icon can be made and icon files
// fail to decode.
HICON CreateIconHandle(const std::uint8_t*, std::size_t, const IconEntryChoice&) { return nullptr; }

void DestroyIconHandle(HICON) {}

}  // namespace pictures
