/*
 * Writes and reads the stored page list: a version and page count, then for each page a caption,
 * five groups of four numbers, a tooltip, a detached flag and a count of extra records. The reader
 * accepts versions 1 up to kPageListVersion, reading the tooltip from version 2 and the detached
 * flag from version 3. It rejects counts that cannot fit in the remaining bytes. TripleFor picks a
 * per-state value with a fallback.
 */
#include "units/extended/page_list.h"

#include "platform/byte_writer.h"
#include "units/core/unit_base.h"

namespace ondra::tessary {

using units::KindReader;

std::vector<std::uint8_t> WritePageList(const std::vector<PageFields>& pages) {
  platform::ByteWriter w;
  w.U32(kPageListVersion).U32(static_cast<std::uint32_t>(pages.size()));
  for (const PageFields& p : pages) {
    w.Text(p.caption);
    // The fourth slot is written as -1 in the first three groups and 0 in the last two; the reader
    // skips it.
    w.I32(p.icons[0]).I32(p.icons[1]).I32(p.icons[2]).I32(-1);
    w.I32(p.spare[0]).I32(p.spare[1]).I32(p.spare[2]).I32(-1);
    w.I32(p.pictures[0]).I32(p.pictures[1]).I32(p.pictures[2]).I32(-1);
    // Colours are stored selected first.
    w.I32(p.colours[2]).I32(p.colours[1]).I32(p.colours[0]).I32(0);
    w.I32(p.visible).I32(p.enabled).I32(0).I32(0);
    w.Text(p.tooltip);
    w.I32(p.detached);
    w.U32(0);  // no extra records
  }
  return std::move(w.Data());
}

std::optional<std::vector<PageFields>> ReadPageList(const std::uint8_t* data, std::size_t length) {
  KindReader r(data, length);
  std::uint32_t version = 0, count = 0, skip = 0;
  if (!r.U32(version) || version < 1 || version > kPageListVersion || !r.U32(count)) return std::nullopt;
  // Each page takes at least 72 bytes, so a count beyond that is damage, not a
  // reason to reserve memory.
  if (count > (length - r.Position()) / 72) return std::nullopt;
  std::vector<PageFields> pages;
  pages.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PageFields p;
    r.Text(p.caption);
    r.I32(p.icons[0]), r.I32(p.icons[1]), r.I32(p.icons[2]), r.U32(skip);
    r.I32(p.spare[0]), r.I32(p.spare[1]), r.I32(p.spare[2]), r.U32(skip);
    r.I32(p.pictures[0]), r.I32(p.pictures[1]), r.I32(p.pictures[2]), r.U32(skip);
    r.I32(p.colours[2]), r.I32(p.colours[1]), r.I32(p.colours[0]), r.U32(skip);
    r.I32(p.visible), r.I32(p.enabled), r.U32(skip), r.U32(skip);
    if (version >= 2) r.Text(p.tooltip);
    if (version >= 3) r.I32(p.detached);
    std::uint32_t extra = 0;
    // Each extra record is four words and is skipped, so a count of 2 skips eight words.
    if (!r.U32(extra)) return std::nullopt;
    if (extra > (length - r.Position()) / 16) return std::nullopt;
    for (std::uint32_t k = 0; k < extra * 4; ++k) r.U32(skip);
    // Reads inside a page are not checked one by one; a failed read anywhere in the page rejects
    // the whole list here.
    if (!r.Ok()) return std::nullopt;
    pages.push_back(std::move(p));
  }
  return pages;
}

std::int32_t TripleFor(const std::int32_t (&triple)[3], HeaderState state) {
  const std::int32_t v = triple[static_cast<int>(state)];
  // A -1 slot falls back to slot 0: for {5, -1, 7}, state index 1 gives 5.
  return v == -1 ? triple[0] : v;
}

}  // namespace ondra::tessary
