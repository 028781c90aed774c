/*
 * Decodes UTF-8 in one pass: a table matched against each lead byte tells how many continuation
 * bytes follow, and the finished code is checked before it is kept. The first bad sequence ends
 * the call without a result, so a caller never gets part of a text.
 */
#include "runner/utf8.h"

namespace runner {

namespace {
constexpr char32_t kLargestCode = 0xFFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

struct Lead {
  unsigned char mask;
  unsigned char value;
  int continuations;
  char32_t smallest;  // anything smaller is an overlong form
};
// Four-byte leads such as 0xF0 match no row and are refused, as is a stray continuation byte.
constexpr Lead kLeads[] = {{0x80, 0x00, 0, 0}, {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}};
}  // namespace

std::optional<std::vector<std::uint16_t>> DecodeText(std::string_view text) {
  std::vector<std::uint16_t> codes;
  codes.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at++]);
    const Lead* lead = nullptr;
    for (const Lead& candidate : kLeads) {
      if ((byte & candidate.mask) == candidate.value) lead = &candidate;
    }
    if (!lead) return std::nullopt;
    // Keeps the lead's payload bits: 0xC3 0xA9 starts as 3, then (3 << 6) | 0x29 gives 0xE9.
    char32_t code = byte & static_cast<unsigned char>(~lead->mask);
    for (int i = 0; i < lead->continuations; ++i) {
      if (at == text.size()) return std::nullopt;
      const auto next = static_cast<unsigned char>(text[at++]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < lead->smallest || code > kLargestCode) return std::nullopt;
    if (code >= kFirstSurrogate && code <= kLastSurrogate) return std::nullopt;
    if (code < kFirstPrintable || code == kDelete) return std::nullopt;
    codes.push_back(static_cast<std::uint16_t>(code));
  }
  return codes;
}

}  // namespace runner
