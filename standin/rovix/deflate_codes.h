#pragma once
// The code tables of the deflate format: the lengths and distances of repeated strings, each a
// base and a count of extra bits.

#include <array>
#include <cstdint>

namespace standin::rovix::deflate {

inline constexpr int kEndOfBlock = 256;
inline constexpr int kFirstLengthSymbol = 257;
inline constexpr int kLengthSymbols = 29;
inline constexpr int kDistanceSymbols = 30;
inline constexpr std::size_t kLongestString = 258;
inline constexpr std::size_t kShortestString = 3;
inline constexpr std::size_t kLargestWindow = std::size_t{1} << 15;

inline constexpr std::array<std::uint16_t, kLengthSymbols> kLengthBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, kLengthSymbols> kLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<std::uint16_t, kDistanceSymbols> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<std::uint8_t, kDistanceSymbols> kDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed codes' lengths, by literal and length symbol: 0 to 143, 144 to 255, 256 to 279 and
// 280 to 287. Every distance has a code of five bits.
inline constexpr int kFixedCodeEnds[] = {144, 256, 280, 288};
inline constexpr int kFixedCodeLengths[] = {8, 9, 7, 8};
inline constexpr int kFixedDistanceBits = 5;

}  // namespace standin::rovix::deflate
