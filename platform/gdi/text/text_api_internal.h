// The font object behind an HFONT, and what a text function gathers from its DC.
#pragma once

#include <memory>
#include <mutex>

#include "font_cache.h"
#include "platform/internal/gdi_internal.h"
#include "text_render.h"

namespace platform::text_internal {

// A font handle's object: just the LOGFONTA, resolved to a shared instance
// the first time it draws or measures.
class FontObject : public gdi_internal::GdiObject {
 public:
  explicit FontObject(const LOGFONTA& lf);
  int Describe(int size, void* out) const override;
  // Needs TextLock().
  FontInstance& Instance();
  // The same font made for a surface of that scale: its glyphs are drawn at
  // the device size, while measuring always uses Instance(). Needs TextLock().
  FontInstance& Instance(const DeviceScale& scale);

  LOGFONTA logfont;

 private:
  std::shared_ptr<FontInstance> instance;
  std::shared_ptr<FontInstance> scaled;  // at scaledAt, the last device scale drawn at
  DeviceScale scaledAt;
};

// The stock fonts: the Song face at 12 pixels.
LOGFONTA StockLogFont();

// Everything a text function reads from its DC; Open() takes the text lock
// and holds it until the context goes away.
struct TextContext {
  bool Open(HDC dc);
  // After drawing: releases the text lock and lets the DC pick up the pixels.
  void Commit();

  gdi_internal::DCView view;
  FontObject* font = nullptr;
  FontInstance* instance = nullptr;  // measures and lays out (logical)
  FontInstance* glyphs = nullptr;    // draws (at the surface's device size)
  UINT align = 0;
  Target target;
  std::unique_lock<std::mutex> lock;
  HDC dc = nullptr;
};

}  // namespace platform::text_internal
