// Raster images: records owned here, chained from HostState::first_raster once loaded.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/messages.h"
#include "host/rovix.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/rovix/image_files.h"

namespace {

// Pixels per inch, taken by FillBits when a decoder reports 0, as DecodePng does for a file
// without a usable pHYs chunk. It keeps the resolution of a loaded raster above zero, which
// ExtractRasterRegion divides by.
constexpr double kDefaultResolution = 72.0;
constexpr std::uint8_t kBlackBelow = 128;  // grey values below this are black pixels
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 255;
/// Image files larger than this are not read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

// Owns the records NewRasterImage makes. Each sits behind its own unique_ptr, so its address stays
// the same when the vector grows or erases a neighbour; the chain and the callers hold raw
// pointers to it.
std::vector<std::unique_ptr<host::RasterImageRecord>>& Records() {
  static std::vector<std::unique_ptr<host::RasterImageRecord>> records;
  return records;
}

// Walks the links rather than the records, so that removing the first raster updates first_raster
// in the same way as any other link. A raster that is not chained leaves the chain as it was, but
// its next is still cleared and it stops being the current one.
void Unchain(host::RasterImageRecord* raster) {
  host::HostState& state = host::GetHostState();
  for (host::RasterImageRecord** link = &state.first_raster; *link; link = &(*link)->next) {
    if (*link == raster) {
      *link = raster->next;
      break;
    }
  }
  raster->next = nullptr;
  if (state.current_raster == raster) state.current_raster = nullptr;
}

// Compares addresses, so a copy of a chained record does not count as chained.
bool IsChained(const host::RasterImageRecord& raster) {
  for (const host::RasterImageRecord* at = host::GetHostState().first_raster; at; at = at->next) {
    if (at == &raster) return true;
  }
  return false;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(name, error);
  // The size is checked before the buffer is allocated; a missing file ends here too, through the
  // error code.
  if (error || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps only what was really read, should the file have become shorter since its size was taken.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

/// The black bits of `count` grey pixels (at most 8), the first pixel in the high bit.
std::uint8_t BlackOfFew(const std::uint8_t* grey, std::size_t count) {
  unsigned byte = 0;
  for (std::size_t k = 0; k < count; ++k) {
    byte |= static_cast<unsigned>(grey[k] < kBlackBelow) << (7 - k);
  }
  return static_cast<std::uint8_t>(byte);
}

/// BlackOfFew of eight pixels at once: a grey value is black when its high bit is clear, and
/// one multiplication gathers the eight bits, pixel k to bit 7 - k, with no carries.
std::uint8_t BlackOfEight(const std::uint8_t* grey) {
  static_assert(kBlackBelow == 0x80, "black is the high bit clear");
  if constexpr (std::endian::native != std::endian::little) return BlackOfFew(grey, 8);
  constexpr std::uint64_t kLowBits = 0x0101010101010101;
  constexpr std::uint64_t kGather = 0x8040201008040201;
  constexpr int kTopByte = 56;
  std::uint64_t word = 0;
  std::memcpy(&word, grey, sizeof word);
  // The first pixel is in the lowest byte, hence the little-endian condition. Inverting turns a
  // clear high bit into a set one, and the shift brings it to the bottom of its own byte.
  const std::uint64_t black = (~word >> 7) & kLowBits;  // pixel k's flag in bit 8k
  // The factor has bits at 0, 9, 18 up to 63, so flag 8k lands on 8k + 9j, and no two pairs of k
  // and j meet. In the top byte only j = 7 - k counts: with pixel 2 alone black, 16 + 45 = 61,
  // which is bit 5 of the result, 0x20.
  return static_cast<std::uint8_t>((black * kGather) >> kTopByte);
}

#if defined(__SSE2__)
/// Each byte with its bits in the opposite order.
constexpr std::array<std::uint8_t, 256> kReversedBits = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    unsigned reversed = 0;
    for (unsigned k = 0; k < 8; ++k) reversed |= ((byte >> k) & 1u) << (7 - k);
    table[byte] = static_cast<std::uint8_t>(reversed);
  }
  return table;
}();
#endif

/// BlackOfEight of sixteen pixels, into two bytes.
void BlackOfSixteen(const std::uint8_t* grey, std::uint8_t* bits) {
#if defined(__SSE2__)
  // The high bit of each grey, pixel k in bit k: set for white.
  constexpr unsigned kByte = 0xFF;
  const __m128i greys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey));
  // The inversion also sets the bits above the sixteen flags, which is why both bytes are masked
  // below. The mask has the first pixel lowest while a raster row has it highest, so each byte is
  // reversed: with only the first pixel black the low byte is 0x01 and becomes 0x80.
  const auto black = ~static_cast<unsigned>(_mm_movemask_epi8(greys));
  bits[0] = kReversedBits[black & kByte];
  bits[1] = kReversedBits[(black >> 8) & kByte];
#else
  bits[0] = BlackOfEight(grey);
  bits[1] = BlackOfEight(grey + 8);
#endif
}

void FillBits(host::RasterImageRecord& raster, standin::rovix::GreyImage&& image) {
  raster.width = image.width;
  raster.height = image.height;
  raster.row_bytes = (image.width + 7) / 8;
  raster.resolution = image.resolution > 0.0 ? image.resolution : kDefaultResolution;
  raster.grey = std::move(image.grey);
  // DecodePng fills the bits of a one-bit file in this very layout, so they are taken over as they
  // are. An eight-bit grey image comes without bits, fails the size test and has them made from
  // its grey values below.
  if (image.bits.size() == static_cast<std::size_t>(raster.row_bytes) * image.height) {
    raster.bits = std::move(image.bits);
    return;
  }
  raster.bits.assign(static_cast<std::size_t>(raster.row_bytes) * image.height, 0);
  const auto width = static_cast<std::size_t>(image.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const std::uint8_t* grey = raster.grey.data() + y * width;
    std::uint8_t* bits = raster.bits.data() + y * static_cast<std::size_t>(raster.row_bytes);
    // Eight pixels to a byte, leftmost in the high bit; the last byte of a row may be partial.
    std::size_t x = 0;
    // A row of 20 pixels takes 3 bytes: sixteen pixels fill bytes 0 and 1 here, and the last four
    // go through BlackOfFew into the high half of byte 2, its low half staying zero. No load reads
    // past the row's end.
    for (; x + 16 <= width; x += 16) BlackOfSixteen(grey + x, bits + x / 8);
    for (; x < width; x += 8) {
      const std::size_t count = std::min<std::size_t>(8, width - x);
      bits[x / 8] = count == 8 ? BlackOfEight(grey + x) : BlackOfFew(grey + x, count);
    }
  }
}

/// Every kind reads both formats by content; the kind only records which loader ran.
bool LoadRaster(const std::string& file_name, host::RasterImageRecord* raster) {
  if (!raster) return false;
  const std::optional<std::vector<std::uint8_t>> file = ReadFile(file_name);
  if (!file) return false;
  // The raster is not touched until one of the decoders has succeeded, so a failed load leaves its
  // pixels and its place in the chain as they were.
  std::optional<standin::rovix::GreyImage> image = standin::rovix::DecodePng(*file);
  if (!image) image = standin::rovix::DecodeBmp(*file);
  if (!image) return false;
  FillBits(*raster, std::move(*image));
  raster->file_name = file_name;
  host::HostState& state = host::GetHostState();
  // Needed when a raster is loaded again: were it still the last in the chain, the append below
  // would link it to itself and later walks would never end. A reloaded raster therefore moves to
  // the end.
  Unchain(raster);
  host::RasterImageRecord** link = &state.first_raster;
  while (*link) link = &(*link)->next;
  *link = raster;
  state.current_raster = raster;
  return true;
}

}  // namespace

namespace standin::pallund {
// Both state pointers are cleared along with the records, since they would otherwise point at
// freed memory. Pointers handed out by NewRasterImage are invalid afterwards.
void ResetRasterImages() {
  Records().clear();
  host::GetHostState().first_raster = nullptr;
  host::GetHostState().current_raster = nullptr;
}
}  // namespace standin::pallund

namespace host {

// The new record is owned but not chained; it joins the chain only when a load into it succeeds.
RasterImageRecord* NewRasterImage() {
  auto record = std::unique_ptr<RasterImageRecord>(new (std::nothrow) RasterImageRecord{});
  if (!record) return nullptr;
  Records().push_back(std::move(record));
  return Records().back().get();
}

void FreeRasterImage(RasterImageRecord* raster) {
  if (!raster) return;
  // Must come before the erase, which destroys the record: unchaining reads its next and repairs
  // the link that leads to it.
  Unchain(raster);
  auto& records = Records();
  records.erase(std::remove_if(records.begin(), records.end(),
                               [&](const auto& owned) { return owned.get() == raster; }),
                records.end());
}

bool LoadRasterImageKind0(const std::string& file_name, RasterImageRecord* raster) {
  return LoadRaster(file_name, raster);
}
bool LoadRasterImageKind1(const std::string& file_name, RasterImageRecord* raster) {
  return LoadRaster(file_name, raster);
}
bool LoadRasterImageKind2(const std::string& file_name, RasterImageRecord* raster) {
  return LoadRaster(file_name, raster);
}

// Counts chained rasters only, so a record just made, or a band from ExtractBandImage, does not
// make this true.
bool HasRasterImage() { return GetHostState().first_raster != nullptr; }

bool ImageHasData(const RasterImageRecord& raster) { return !raster.bits.empty(); }

// Leaves the raster alone; SetRasterRow itself hands the old row to the document.
void PrepareRasterChange(RasterImageRecord& /*raster*/) { TraceText("PrepareRasterChange"); }

// Returns a copy of the packed black bits, with rows counted from the bottom: in a raster 10 high,
// row 0 is stored row 9. ReadImageRowBytes counts from the top instead.
std::optional<std::vector<std::uint8_t>> GetRasterRow(const RasterImageRecord& raster, int row) {
  if (row < 0 || row >= raster.height || raster.bits.empty()) return std::nullopt;
  const auto from =
      raster.bits.begin() + static_cast<std::ptrdiff_t>(raster.height - 1 - row) * raster.row_bytes;
  return std::vector<std::uint8_t>(from, from + raster.row_bytes);
}

bool SetRasterRow(RasterImageRecord& raster, int row, const std::vector<std::uint8_t>& bytes) {
  if (row < 0 || row >= raster.height || raster.bits.empty() ||
      bytes.size() < static_cast<std::size_t>(raster.row_bytes)) {
    return false;
  }
  const int top_row = raster.height - 1 - row;
  // Has to precede the copy, while the raster still holds the row's old bytes. Bands and extracted
  // regions are not chained, so writing to them saves nothing.
  if (IsChained(raster)) standin::pallund::Doc().SaveRasterRow(raster, top_row);
  std::copy(bytes.begin(), bytes.begin() + raster.row_bytes,
            raster.bits.begin() + static_cast<std::ptrdiff_t>(top_row) * raster.row_bytes);
  // Rebuilds the grey row from the new bits so that the two agree; shades between black and white
  // in that row are lost. Pixel 10, for example, is tested in byte 1 with mask 0x20.
  for (int x = 0; x < raster.width; ++x) {
    const bool black = (bytes[static_cast<std::size_t>(x / 8)] & (0x80u >> (x % 8))) != 0;
    raster.grey[static_cast<std::size_t>(top_row) * raster.width + x] = black ? kBlack : kWhite;
  }
  return true;
}

// Gives grey bytes, one a pixel, for the columns from left up to but not including right. An empty
// range yields an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> ReadImageRowBytes(const RasterImageRecord& raster, int row,
                                                           int left, int right) {
  if (row < 0 || row >= raster.height || left < 0 || right < left || right > raster.width ||
      raster.grey.size() != static_cast<std::size_t>(raster.width) * raster.height) {
    return std::nullopt;
  }
  const auto from = raster.grey.begin() + static_cast<std::ptrdiff_t>(row) * raster.width;
  return std::vector<std::uint8_t>(from + left, from + right);
}

// The column's counterpart of ReadImageRowBytes: rows from the top, bottom excluded. The values
// lie a whole row apart, so they are gathered one by one.
std::optional<std::vector<std::uint8_t>> ReadImageColumn(const RasterImageRecord& raster,
                                                         int column, int top, int bottom) {
  if (column < 0 || column >= raster.width || top < 0 || bottom < top || bottom > raster.height ||
      raster.grey.size() != static_cast<std::size_t>(raster.width) * raster.height) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> values;
  values.reserve(static_cast<std::size_t>(bottom - top));
  for (int y = top; y < bottom; ++y) {
    values.push_back(raster.grey[static_cast<std::size_t>(y) * raster.width + column]);
  }
  return values;
}

// Makes a blank white band and copies no pixels; source gives only resolution, scale and kind. The
// origin is the box's upper left corner. The band is owned with the other records until
// FreeExtractedImage, and is not chained.
RasterImageRecord* ExtractBandImage(const RasterImageRecord& source, int width, int height,
                                    const Box2D& box) {
  if (width < 1 || height < 1 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
          standin::rovix::kMaxPixels) {
    return nullptr;
  }
  RasterImageRecord* band = NewRasterImage();
  if (band == nullptr) return nullptr;
  try {
    band->width = width;
    band->height = height;
    band->row_bytes = (width + 7) / 8;
    band->resolution = source.resolution;
    band->scale = source.scale;
    band->kind = source.kind;
    band->origin = {box.min.x, box.max.y};
    band->bits.assign(static_cast<std::size_t>(band->row_bytes) * height, 0);
    band->grey.assign(static_cast<std::size_t>(width) * height, kWhite);
  } catch (const std::bad_alloc&) {
    FreeRasterImage(band);
    return nullptr;
  }
  return band;
}

void FreeExtractedImage(RasterImageRecord* band) { FreeRasterImage(band); }

RasterImageRecord InitRasterRecord() { return RasterImageRecord{}; }

// Copies the part of the box that lies inside the source, with a white margin around it, into a
// record the caller holds by value. The margin is added after clamping, so it is never filled from
// source pixels: columns 3 to 13 with margin 2 give a region 14 wide.
std::optional<RasterImageRecord> ExtractRasterRegion(const RasterImageRecord& source, int left,
                                                     int top, int right, int bottom, int margin) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, source.width);
  bottom = std::min(bottom, source.height);
  margin = std::max(margin, 0);
  if (source.bits.empty() || left >= right || top >= bottom) return std::nullopt;
  RasterImageRecord region;
  region.width = right - left + 2 * margin;
  region.height = bottom - top + 2 * margin;
  region.row_bytes = (region.width + 7) / 8;
  region.resolution = source.resolution;
  region.scale = source.scale;
  region.kind = source.kind;
  const double unit = source.scale / source.resolution;
  // One pixel measures scale / resolution, and y falls as rows go down. With left 10, top 5 and
  // margin 2, the origin moves 8 pixels right and 3 down.
  region.origin = {source.origin.x + (left - margin) * unit,
                   source.origin.y - (top - margin) * unit};
  region.bits.assign(static_cast<std::size_t>(region.row_bytes) * region.height, 0);
  region.grey.assign(static_cast<std::size_t>(region.width) * region.height, kWhite);
  // Without a full set of grey values the region's grey is made from the source's bits.
  const bool has_grey = source.grey.size() >= static_cast<std::size_t>(source.width) *
                                                  static_cast<std::size_t>(source.height);
  for (int y = top; y < bottom; ++y) {
    const int to_y = y - top + margin;
    for (int x = left; x < right; ++x) {
      const int to_x = x - left + margin;
      const std::size_t from_pixel = static_cast<std::size_t>(y) * source.width + x;
      const std::size_t to_pixel = static_cast<std::size_t>(to_y) * region.width + to_x;
      const bool black = (source.bits[static_cast<std::size_t>(y) * source.row_bytes + x / 8] &
                          (0x80u >> (x % 8))) != 0;
      // Only black needs writing, as the bits start at zero. Pixels are moved singly because the
      // shift from x to to_x need not be a multiple of eight.
      if (black) {
        region.bits[static_cast<std::size_t>(to_y) * region.row_bytes + to_x / 8] |=
            static_cast<std::uint8_t>(0x80u >> (to_x % 8));
      }
      region.grey[to_pixel] = has_grey ? source.grey[from_pixel] : (black ? kBlack : kWhite);
    }
  }
  return region;
}

// Meant for records outside the chain: next is overwritten along with the pixels, without the
// unlinking FreeRasterImage does.
void ReleaseRasterRecord(RasterImageRecord& raster) { raster = RasterImageRecord{}; }

}  // namespace host
