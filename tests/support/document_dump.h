#pragma once
// The whole document written out as lines of text, one record to a line, so that two states
// of a drawing compare exactly: the palette, the layers of the drawing and the panel view with
// every object and node, the registration marks, guides and groups. Numbers are written to the
// last bit.

#include <string>
#include <vector>

namespace sarvello::test {

/// Whether a dump names the handles and links. Undo restores handles, so the dump that checks
/// it names them; a command run again makes new handles, so its dump holds the structure alone.
enum class DumpHandles { kNamed, kLeftOut };

std::vector<std::string> DumpDocument(DumpHandles handles);

/// Empty when the dumps are equal; else where they first part, with the lines round it.
std::string DumpDifference(const std::vector<std::string>& expected,
                           const std::vector<std::string>& actual);

}  // namespace sarvello::test
