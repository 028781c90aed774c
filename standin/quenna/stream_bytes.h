#pragma once
// Whole reads and writes of byte strings on a stream, and its length.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace standin::quenna {

/// Reads exactly `count` bytes; false when the stream ends first.
bool ReadExactly(std::FILE* stream, std::size_t count, std::vector<std::uint8_t>& bytes);
bool WriteAll(std::FILE* stream, std::span<const std::uint8_t> bytes);
/// The stream's length, leaving its position where it was; none for a stream that cannot seek.
std::optional<long> StreamLength(std::FILE* stream);

}  // namespace standin::quenna
