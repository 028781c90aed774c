/*
 * Makes a script file from a readable body: the header stays plain, while the body, with "|"
 * turned into line ends, and its trailer are scrambled byte by byte.
 */
#include "tests/tormid/exchange/native/script_fixture.h"

#include "tormid/exchange/native/script/script_bytes.h"

namespace tormid::test {

std::string ScriptFile(const std::string& body, const std::string& header) {
  std::string file = header;
  std::string plain;
  for (char c : body) plain += c == '|' ? std::string("\r\n") : std::string(1, c);
  plain += "\r\nEND-DOCUMENT\r\n";  // the last 14 bytes, which are not read
  for (char c : plain) {
    file.push_back(static_cast<char>(script::ScrambleScriptByte(static_cast<std::uint8_t>(c))));
  }
  return file;
}

}  // namespace tormid::test
