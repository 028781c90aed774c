#pragma once
// DXF in its text form: a group-code line and a value line, pair after pair.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tormid/exchange/char_stream.h"

namespace tormid::dxf {

struct GroupPair {
  std::int32_t code = 0;
  std::string value;  // the whole value line, without its line end
};

/// Reads the pairs of a DXF stream. Lines end at CR, LF, CR LF or LF CR and are read whole,
/// however long; an empty line is a line, not the end of the file.
class PairReader {
 public:
  explicit PairReader(std::FILE* stream) : stream_(stream) {}

  /// One line without its end; a backspace takes back the character before it. None at the
  /// end of the stream.
  std::optional<std::string> ReadLine();
  /// The next pair whose code line starts with a number; a pair whose code line does not is
  /// passed over. None at the end of the stream. Steps the busy state.
  std::optional<GroupPair> Next();

 private:
  CharStream stream_;
};

/// The first word of a value (names of sections, tables and entities).
std::string_view FirstWord(std::string_view value);
/// A name of a layer, block or table entry: the whole value without the blanks around it,
/// blanks inside kept, at most 31 characters.
std::string CopyDXFName(std::string_view value);
/// The number of a value; infinite or not a number when the file says so.
double ReadDXFReal(std::string_view value);
/// The integer of a value; none when it has none.
std::optional<std::int32_t> ReadDXFInt(std::string_view value);

}  // namespace tormid::dxf
