// The stored fields of a tab-control page and the page list archive (the
// Pages byte set).
//
// Layout (all integers 32-bit little-endian, texts a 32-bit length and GBK
// bytes without terminator): version, count, then per page: caption; icons
// normal, hot, selected, reserved; spare triple, reserved; pictures normal,
// hot, selected, reserved; colours selected, hot, normal, reserved; visible;
// enabled; two reserved words; tooltip (version 2 on); detached (version 3
// on); an extra count n and n records of four words, skipped.
//
// Malformed input: a version outside 1..3, a count or text length beyond the
// bytes left, or a list cut short fails the whole read; the caller keeps its
// pages. Bytes after the last page are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ondra::tessary {

// Which of a page's three looks a triple entry belongs to.
enum class HeaderState { Normal = 0, Hot = 1, Selected = 2 };

struct PageFields {
  std::string caption;
  std::string tooltip;
  std::int32_t icons[3] = {-1, -1, -1};     // normal, hot, selected; -1 none
  std::int32_t spare[3] = {0, 0, 0};        // kept and written back only
  std::int32_t pictures[3] = {-1, -1, -1};  // normal, hot, selected
  std::int32_t colours[3] = {-1, -1, -1};   // normal, hot, selected; -1 the control's colour
  std::int32_t visible = 1;
  std::int32_t enabled = 1;
  std::int32_t detached = 0;

  bool operator==(const PageFields&) const = default;
};

constexpr std::uint32_t kPageListVersion = 3;

std::vector<std::uint8_t> WritePageList(const std::vector<PageFields>& pages);
// Nothing when the bytes are not a readable page list.
std::optional<std::vector<PageFields>> ReadPageList(const std::uint8_t* data, std::size_t length);

// The triple entry for a state: the hot and selected slots fall back to the
// normal one when they hold -1.
std::int32_t TripleFor(const std::int32_t (&triple)[3], HeaderState state);

}  // namespace ondra::tessary
