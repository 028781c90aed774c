// Inflating zlib streams: every kind of block that a compressor makes gives back its bytes, and
// a damaged stream is refused, never read past its ends, and never read as other bytes than the
// reference inflater reads from it. Rows compressed against the rows above read back as they
// were, by the reference inflater and by ours.

#include "standin/rovix/inflate.h"
#include "standin/rovix/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using standin::rovix::Adler32;
using standin::rovix::InflateZlib;

Bytes Compress(const Bytes& data, int level, int strategy, int window_bits = 15) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, window_bits, 8, strategy), Z_OK);
  Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

/// What the reference inflater makes of the stream into `size` bytes: empty unless it ends
/// there exactly, with its checksum.
std::optional<Bytes> ReferenceInflate(const Bytes& stream, std::size_t size) {
  Bytes out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  uLong used = static_cast<uLong>(stream.size());
  if (uncompress2(out.data(), &length, stream.data(), &used) != Z_OK || length != size ||
      used != stream.size()) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

/// Samples of what image data holds: noise, long runs, rows that repeat with small changes,
/// short repeats one to fifteen bytes back, and nothing at all.
std::vector<Bytes> Samples() {
  std::mt19937 random(7);
  Bytes noise(70'000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  Bytes runs;
  for (int run = 0; run < 400; ++run)
    runs.insert(runs.end(), random() % 700, static_cast<std::uint8_t>(random() % 3 * 127));
  Bytes rows;
  Bytes row(1'201, 255);
  for (int y = 0; y < 300; ++y) {
    row[random() % row.size()] = static_cast<std::uint8_t>(random());
    rows.insert(rows.end(), row.begin(), row.end());
  }
  Bytes near;
  for (int k = 0; k < 20'000; ++k) {
    const std::size_t back = 1 + random() % 15;
    near.push_back(near.size() >= back && random() % 8 != 0 ? near[near.size() - back]
                                                            : static_cast<std::uint8_t>(random()));
  }
  return {noise, runs, rows, near, Bytes{}, Bytes{42}};
}

TEST(InflateTest, EveryKindOfBlockGivesBackItsBytes) {
  struct Way {
    int level;
    int strategy;
    int window_bits;
  };
  // Stored blocks, fixed and dynamic codes, strings near and far, small windows.
  const std::vector<Way> ways = {{0, Z_DEFAULT_STRATEGY, 15},
                                 {1, Z_DEFAULT_STRATEGY, 15},
                                 {6, Z_DEFAULT_STRATEGY, 15},
                                 {9, Z_DEFAULT_STRATEGY, 15},
                                 {6, Z_FIXED, 15},
                                 {6, Z_RLE, 15},
                                 {6, Z_HUFFMAN_ONLY, 15},
                                 {6, Z_FILTERED, 15},
                                 {9, Z_DEFAULT_STRATEGY, 9},
                                 {3, Z_DEFAULT_STRATEGY, 10}};
  const std::vector<Bytes> samples = Samples();
  for (std::size_t s = 0; s < samples.size(); ++s) {
    for (const Way& way : ways) {
      const Bytes stream = Compress(samples[s], way.level, way.strategy, way.window_bits);
      Bytes out(samples[s].size(), 0xAB);
      EXPECT_TRUE(InflateZlib(stream, out)) << s << " " << way.level << " " << way.strategy;
      EXPECT_EQ(out, samples[s]) << s << " " << way.level << " " << way.strategy;
    }
  }
}

TEST(InflateTest, StreamThatDoesNotFitItsBufferExactlyOrIsDamagedIsRefused) {
  const Bytes data = Samples()[2];
  const Bytes stream = Compress(data, 6, Z_DEFAULT_STRATEGY);
  Bytes out(data.size());
  ASSERT_TRUE(InflateZlib(stream, out));
  Bytes shorter(data.size() - 1);
  Bytes longer(data.size() + 1);
  EXPECT_FALSE(InflateZlib(stream, shorter));
  EXPECT_FALSE(InflateZlib(stream, longer));
  struct Damage {
    const char* name;
    Bytes stream;
  };
  std::vector<Damage> damages;
  Bytes checksum = stream;
  checksum[stream.size() - 1] = static_cast<std::uint8_t>(stream[stream.size() - 1] ^ 1);
  damages.push_back({"checksum", checksum});
  damages.push_back({"cut short", Bytes(stream.begin(), stream.end() - 5)});
  Bytes trailing = stream;
  trailing.push_back(0);
  damages.push_back({"a byte after the stream", trailing});
  Bytes dictionary = stream;
  dictionary[1] = static_cast<std::uint8_t>(dictionary[1] | 0x20);
  dictionary[1] =
      static_cast<std::uint8_t>(dictionary[1] - (dictionary[0] << 8 | dictionary[1]) % 31);
  damages.push_back({"preset dictionary", dictionary});
  Bytes header = stream;
  header[1] ^= 1;
  damages.push_back({"header check", header});
  // A stream made with the largest window but whose header names the least: its strings reach
  // past the window.
  const Bytes far = Compress(Samples()[2], 9, Z_DEFAULT_STRATEGY, 15);
  Bytes small_window = far;
  small_window[0] = 0x08;  // deflate, a window of 256 bytes
  small_window[1] = static_cast<std::uint8_t>(31 - (0x08 << 8) % 31);
  damages.push_back({"string past the window", small_window});
  for (const Damage& damage : damages) {
    Bytes into(data.size());
    EXPECT_FALSE(InflateZlib(damage.stream, into)) << damage.name;
  }
}

TEST(InflateTest, DamagedStreamsReadAsTheReferenceReadsThemOrNotAtAll) {
  // Bytes changed at random in streams of every kind: whatever is accepted is exactly what the
  // reference inflater makes of the same bytes.
  std::mt19937 random(11);
  const std::vector<Bytes> samples = Samples();
  std::vector<std::pair<const Bytes*, Bytes>> streams;
  for (std::size_t s = 0; s < 4; ++s) {
    for (const int strategy : {Z_FIXED, Z_DEFAULT_STRATEGY}) {
      for (const int level : {1, 6, 9}) {
        streams.emplace_back(&samples[s], Compress(samples[s], level, strategy));
      }
    }
  }
  int accepted = 0;
  for (int trial = 0; trial < 2'000; ++trial) {
    const auto& [data, original] = streams[static_cast<std::size_t>(trial) % streams.size()];
    Bytes stream = original;
    for (int change = 0; change <= trial % 3; ++change) {
      stream[random() % stream.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    Bytes out(data->size());
    const bool ours = InflateZlib(stream, out);
    const std::optional<Bytes> reference = ReferenceInflate(stream, data->size());
    if (ours) {
      ++accepted;
      ASSERT_TRUE(reference.has_value()) << trial;
      EXPECT_EQ(out, *reference) << trial;
    }
  }
  // Only a change that leaves the bits meaning the same (an unused bit) can pass.
  EXPECT_LT(accepted, 300);
}

TEST(InflateTest, DeflatedRowsReadBackAsTheyWere) {
  // Strides that reach the row above, one that lies past the largest window, and none.
  const std::vector<Bytes> samples = Samples();
  for (const std::size_t stride : {1'201u, 1u, 7u, 40'000u, 0u}) {
    for (std::size_t s = 0; s < samples.size(); ++s) {
      const Bytes stream = standin::rovix::DeflateRows(samples[s], stride);
      EXPECT_EQ(ReferenceInflate(stream, samples[s].size()), samples[s]) << s << " " << stride;
      Bytes out(samples[s].size());
      EXPECT_TRUE(InflateZlib(stream, out)) << s << " " << stride;
      EXPECT_EQ(out, samples[s]) << s << " " << stride;
    }
  }
  // Rows that repeat the one above compress to a few strings each.
  const Bytes rows = samples[2];
  EXPECT_LT(standin::rovix::DeflateRows(rows, 1'201).size(), rows.size() / 50);
}

TEST(InflateTest, AdlerMatchesTheReferenceOverEveryLengthAndStart) {
  const Bytes noise = Samples()[0];
  for (const std::size_t length : {0u, 1u, 31u, 32u, 33u, 1'000u, 5'552u, 32'769u, 70'000u}) {
    for (const std::size_t start : {0u, 3u}) {
      if (start + length > noise.size()) continue;
      const std::span<const std::uint8_t> part(noise.data() + start, length);
      const auto reference = static_cast<std::uint32_t>(
          adler32(adler32(0, nullptr, 0), part.data(), static_cast<uInt>(part.size())));
      EXPECT_EQ(Adler32(1, part), reference) << length << " from " << start;
    }
  }
  // Carried on from a value with both halves near the modulus.
  const std::uint32_t carried = 65520u << 16 | 65519u;
  EXPECT_EQ(Adler32(carried, noise), static_cast<std::uint32_t>(adler32(
                                         carried, noise.data(), static_cast<uInt>(noise.size()))));
}

}  // namespace
