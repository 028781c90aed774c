#include "tormid/output/colours/vinyl_library.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "host/guards.h"
#include "tormid/output/colours/color_info.h"

namespace tormid::colours {

namespace {

using host::LineError;

/// A line longer than this is read in pieces, each counting as a line.
constexpr std::size_t kLinePiece = 255;
constexpr std::size_t kShortestLine = 2;
constexpr std::string_view kVendorTag = "%V%";
constexpr std::string_view kTypeTag = "%T%";
constexpr int kComponentsPerColour = 3;
constexpr int kHighByteShift = 8;
constexpr long long kWordMask = 0xFFFF;
constexpr long long kDecimalBase = 10;
constexpr unsigned kByteMask = 0xFF;
/// Record counts and indexes are 16-bit; a library that would pass them ends there.
constexpr std::size_t kMostRecords = std::numeric_limits<std::int16_t>::max();

/// One piece of a line as the file holds it, the line feed included; none at the end.
std::optional<std::string> ReadPiece(std::FILE* file) {
  std::string piece;
  while (piece.size() < kLinePiece) {
    const int c = std::fgetc(file);
    if (c == EOF) break;
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (piece.empty()) return std::nullopt;
  // The line is a C string: a zero byte ends it.
  if (const std::size_t zero = piece.find('\0'); zero != std::string::npos) piece.resize(zero);
  return piece;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

/// A tag, then a tab or a space.
bool IsTagLine(std::string_view line, std::string_view tag) {
  return line.size() > tag.size() && line.substr(0, tag.size()) == tag &&
         (line[tag.size()] == '\t' || line[tag.size()] == ' ');
}

/// The name after a tag: from the fifth character, a final line end dropped, cut to its field.
std::string TagName(std::string_view line, std::size_t length) {
  std::string_view name = line.substr(kVendorTag.size() + 1);
  if (!name.empty() && IsLineEnd(name.back())) name.remove_suffix(1);
  return FitField(name, length);
}

/// The text up to the next tab; `rest` moves past it. False when no tab follows.
bool FieldEndedByTab(std::string_view& rest, std::string_view& field) {
  const std::size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) {
    field = rest;
    rest = {};
    return false;
  }
  field = rest.substr(0, tab);
  rest.remove_prefix(tab + 1);
  return true;
}

/// Three integers separated by white space, as the components' high bytes.
std::optional<host::Rgb> ParseComponents(std::string_view field) {
  int components[kComponentsPerColour] = {};
  std::size_t at = 0;
  for (int& component : components) {
    while (at < field.size() && std::isspace(static_cast<unsigned char>(field[at]))) ++at;
    bool negative = false;
    if (at < field.size() && (field[at] == '-' || field[at] == '+')) negative = field[at++] == '-';
    const std::size_t digits = at;
    long long value = 0;
    while (at < field.size() && std::isdigit(static_cast<unsigned char>(field[at]))) {
      // Beyond 16 bits only the low sixteen count, so the value can wrap early.
      value = (value * kDecimalBase + (field[at] - '0')) & kWordMask;
      ++at;
    }
    if (at == digits) return std::nullopt;
    const auto word = static_cast<std::uint16_t>(negative ? -value : value);
    component = static_cast<int>((static_cast<unsigned>(word) >> kHighByteShift) & kByteMask);
  }
  return host::Rgb{components[0], components[1], components[2]};
}

/// A colour line (it holds a tab); none when it is malformed.
std::optional<VinylColorRecord> ParseColourLine(std::string_view line) {
  std::string_view rest = line;
  std::string_view name;
  std::string_view part_number;
  std::string_view components;
  std::string_view unused;
  if (!FieldEndedByTab(rest, name)) return std::nullopt;
  FieldEndedByTab(rest, part_number);
  VinylColorRecord colour;
  colour.name = FitField(name, kNameLength);
  colour.information = std::string(part_number) + kInformationSeparator;
  const bool components_ended = FieldEndedByTab(rest, components);
  const auto rgb = ParseComponents(components);
  if (!rgb || !components_ended) return std::nullopt;
  colour.colour = *rgb;
  if (!FieldEndedByTab(rest, unused)) return std::nullopt;
  if (FieldEndedByTab(rest, unused)) {
    const std::size_t end = rest.find_first_of("\r\n");
    colour.information += rest.substr(0, end);
  }
  return colour;
}

/// The reader's state: the records so far and the two structure flags.
class LibraryReader {
 public:
  /// False when reading stops here: the line breaks the library's rules (`error` says how),
  /// or the records are full.
  bool Read(std::string_view line);
  std::optional<LineError> error;
  VinylLibrary library;

 private:
  bool Fail(LineError code) {
    error = code;
    return false;
  }
  static bool Full() { return false; }
  bool ReadVendor(std::string_view line);
  bool ReadType(std::string_view line);
  bool ReadColour(std::string_view line);
  bool vendor_open_ = false;          // a vendor with no type yet
  bool type_without_colour_ = false;  // a type with no colour yet
};

bool LibraryReader::Read(std::string_view line) {
  if (!line.empty() && IsLineEnd(line.back())) line.remove_suffix(1);
  if (line.size() <= kShortestLine) return true;
  if (IsTagLine(line, kVendorTag)) return ReadVendor(line);
  if (IsTagLine(line, kTypeTag)) return ReadType(line);
  if (line.find('\t') == std::string_view::npos) return true;
  return ReadColour(line);
}

bool LibraryReader::ReadVendor(std::string_view line) {
  if (vendor_open_ || type_without_colour_) return Fail(LineError::kVendorAfterEmpty);
  if (library.vendors.size() >= kMostRecords) return Full();
  library.vendors.push_back(
      {TagName(line, kVendorLength), static_cast<std::int16_t>(library.types.size()), 0});
  vendor_open_ = true;
  return true;
}

bool LibraryReader::ReadType(std::string_view line) {
  if (library.vendors.empty()) return Fail(LineError::kTypeBeforeVendor);
  VinylVendorRecord& vendor = library.vendors.back();
  if (type_without_colour_) {
    library.types.pop_back();
    if (--vendor.type_count == 0) library.vendors.pop_back();
    return Fail(LineError::kTypeAfterEmptyType);
  }
  if (library.types.size() >= kMostRecords) return Full();
  library.types.push_back(
      {TagName(line, kTypeLength), static_cast<std::int16_t>(library.colours.size()), 0});
  ++vendor.type_count;
  vendor_open_ = false;
  type_without_colour_ = true;
  return true;
}

bool LibraryReader::ReadColour(std::string_view line) {
  if (library.types.empty() || vendor_open_) return Fail(LineError::kColourBeforeType);
  std::optional<VinylColorRecord> colour = ParseColourLine(line);
  if (!colour) return Fail(LineError::kMalformedColour);
  if (library.colours.size() >= kMostRecords) return Full();
  library.colours.push_back(std::move(*colour));
  ++library.types.back().colour_count;
  type_without_colour_ = false;
  return true;
}

}  // namespace

std::vector<const VinylTypeRecord*> VinylLibrary::TypesOf(int vendor) const {
  std::vector<const VinylTypeRecord*> found;
  if (vendor < 0 || static_cast<std::size_t>(vendor) >= vendors.size()) return found;
  const VinylVendorRecord& record = vendors[vendor];
  for (int i = 0; i < record.type_count; ++i) {
    const std::size_t index = static_cast<std::size_t>(record.first_type) + i;
    if (index < types.size()) found.push_back(&types[index]);
  }
  return found;
}

std::vector<const VinylColorRecord*> VinylLibrary::ColoursOf(int vendor, int type) const {
  std::vector<const VinylColorRecord*> found;
  const std::vector<const VinylTypeRecord*> of_vendor = TypesOf(vendor);
  if (type < 0 || static_cast<std::size_t>(type) >= of_vendor.size()) return found;
  const VinylTypeRecord& record = *of_vendor[type];
  for (int i = 0; i < record.colour_count; ++i) {
    const std::size_t index = static_cast<std::size_t>(record.first_colour) + i;
    if (index < colours.size()) found.push_back(&colours[index]);
  }
  return found;
}

VinylReadResult ReadVinylLibrary(std::FILE* file) {
  LibraryReader reader;
  VinylReadResult result;
  int line_number = 0;
  while (const std::optional<std::string> piece = ReadPiece(file)) {
    ++line_number;
    host::BusyScope::Step();
    if (!reader.Read(*piece)) {
      result.error = reader.error;
      result.line = line_number;
      break;
    }
  }
  result.library = std::move(reader.library);
  return result;
}

}  // namespace tormid::colours
