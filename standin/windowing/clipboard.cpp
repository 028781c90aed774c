// The clipboard: formats with bytes, in the order they were set. The program puts a file's
// bytes there; a metafile picture is kept as the bytes of a metafile file, with or without the
// placeable header that gives its size.

#include <algorithm>
#include <map>
#include <utility>

#include "host/messages.h"
#include "host/windowing.h"

namespace host {

namespace {

// Word32 reads little-endian, so a file with a placeable header begins with the bytes D7 CD C6 9A.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr double kHundredthsMmPerInch = 2540.0;

struct Clipboard {
  // A vector and not a map, because enumeration follows the order of setting; SetClipboardData
  // keeps it to one entry per format.
  std::vector<std::pair<ClipboardFormat, std::vector<std::uint8_t>>> formats;
  // Names are only added, never erased, since the next format number is taken from the size of
  // this map.
  std::map<std::string, ClipboardFormat> registered;
  bool open = false;
};

Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

// Reads four bytes, lowest first, without a bounds check, so the caller must check the size. Each
// byte is widened before its shift because a plain int would overflow when a high byte moves up by
// 24.
std::uint32_t Word32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The cast to 16 bits restores the sign: bytes FF FF give -1, not 65535.
int Signed16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

/// The picture of a metafile file: a placeable header gives the extents from its box and units.
MetafilePicture PictureOf(const std::vector<std::uint8_t>& file) {
  MetafilePicture picture;
  // The size test must stay first, as Word32 would read past the end of a shorter file. Without
  // the header the whole file is the metafile and the extents keep their defaults.
  if (file.size() < kPlaceableHeaderBytes || Word32(file, 0) != kPlaceableKey) {
    picture.metafile = file;
    return picture;
  }
  constexpr std::size_t kBox = 6;
  constexpr std::size_t kUnits = 14;
  const int left = Signed16(file, kBox);
  const int top = Signed16(file, kBox + 2);
  const int right = Signed16(file, kBox + 4);
  const int bottom = Signed16(file, kBox + 6);
  // Unsigned, unlike the box's coordinates; zero skips the division below and leaves the extents
  // at their defaults.
  const int units_per_inch = file[kUnits] | file[kUnits + 1] << 8;
  if (units_per_inch > 0) {
    // A box 720 units wide at 1440 units per inch gives 720 * 2540 / 1440 = 1270, half an inch in
    // hundredths of a millimetre. The absolute difference accepts a box with its sides swapped,
    // and a fraction is cut off.
    picture.x_extent =
        static_cast<int>(std::abs(right - left) * kHundredthsMmPerInch / units_per_inch);
    picture.y_extent =
        static_cast<int>(std::abs(bottom - top) * kHundredthsMmPerInch / units_per_inch);
  }
  picture.metafile.assign(file.begin() + kPlaceableHeaderBytes, file.end());
  return picture;
}

}  // namespace

// A known name gets its earlier number back; new names count up from kFirstRegistered. An empty
// name gives 0, which EnumClipboardFormats uses as its start and end mark.
ClipboardFormat RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) return 0;
  Clipboard& clipboard = TheClipboard();
  const auto found = clipboard.registered.find(name);
  if (found != clipboard.registered.end()) return found->second;
  const auto format = static_cast<ClipboardFormat>(clipboard_format::kFirstRegistered +
                                                   clipboard.registered.size());
  clipboard.registered.emplace(name, format);
  return format;
}

std::string GetClipboardFormatName(ClipboardFormat format, std::size_t max_length) {
  for (const auto& [name, number] : TheClipboard().registered) {
    if (number == format) return name.substr(0, max_length);
  }
  return {};
}

bool OpenClipboard(int window) {
  Clipboard& clipboard = TheClipboard();
  if (clipboard.open) return false;
  clipboard.open = true;
  TraceText("OpenClipboard(%d)", window);
  return true;
}

void CloseClipboard() { TheClipboard().open = false; }

// Registered names stay, so format numbers handed out earlier remain valid.
void EmptyClipboard() { TheClipboard().formats.clear(); }

// Setting a format again replaces its bytes in place: after A, B and A again, enumeration still
// gives A, B. The clipboard need not be open.
void SetClipboardData(ClipboardFormat format, std::vector<std::uint8_t> bytes) {
  auto& formats = TheClipboard().formats;
  const auto found = std::find_if(formats.begin(), formats.end(),
                                  [&](const auto& entry) { return entry.first == format; });
  if (found != formats.end()) {
    found->second = std::move(bytes);
  } else {
    formats.emplace_back(format, std::move(bytes));
  }
}

// Start with 0 and pass each result back in until 0 returns. The last format and one that is not
// present both give 0, as does a closed clipboard.
ClipboardFormat EnumClipboardFormats(ClipboardFormat format) {
  const auto& formats = TheClipboard().formats;
  if (!TheClipboard().open || formats.empty()) return 0;
  if (format == 0) return formats.front().first;
  for (std::size_t i = 0; i + 1 < formats.size(); ++i) {
    if (formats[i].first == format) return formats[i + 1].first;
  }
  return 0;
}

bool IsClipboardFormatAvailable(ClipboardFormat format) {
  const auto& formats = TheClipboard().formats;
  return std::any_of(formats.begin(), formats.end(),
                     [&](const auto& entry) { return entry.first == format; });
}

// Needs an open clipboard, unlike IsClipboardFormatAvailable. A format set with no bytes still
// gives a value, an empty vector.
std::optional<std::vector<std::uint8_t>> GetClipboardData(ClipboardFormat format) {
  if (!TheClipboard().open) return std::nullopt;
  for (const auto& [number, bytes] : TheClipboard().formats) {
    if (number == format) return bytes;
  }
  return std::nullopt;
}

std::optional<MetafilePicture> GetClipboardMetafilePicture() {
  std::optional<std::vector<std::uint8_t>> file =
      GetClipboardData(clipboard_format::kMetafilePicture);
  if (!file) return std::nullopt;
  return PictureOf(*file);
}

}  // namespace host
