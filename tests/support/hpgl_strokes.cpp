/*
 * Turns plot text into pen moves and checks its line structure. ReadHpgl drops line ends, splits
 * at semicolons and carries the pen's position and the absolute or relative mode from one
 * instruction to the next; CutLength then sums the cuts it recorded. LineFaults works on the raw
 * text instead, because ReadHpgl no longer sees where lines ended.
 */
#include "tests/support/hpgl_strokes.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace sarvello::test {

namespace {

constexpr double kUnitsPerInch = 1016.0;
constexpr std::size_t kMaxLine = 62;

// Clears ok on a bad item but leaves it alone otherwise, so an earlier fault stays. "10,20x" gives
// 10 and 20, yet ok turns false because stoll used two of the three characters.
std::vector<long long> Numbers(std::string_view arguments, bool& ok) {
  std::vector<long long> numbers;
  std::string text(arguments);
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    try {
      std::size_t used = 0;
      numbers.push_back(std::stoll(item, &used));
      ok = ok && used == item.size();
    } catch (...) {
      ok = false;
    }
  }
  return numbers;
}

}  // namespace

HpglReading ReadHpgl(std::string_view text) {
  HpglReading reading;
  bool relative = false;
  PlotPoint at;
  std::string all;
  for (char c : text) {
    if (c != '\r' && c != '\n') all += c;
  }
  std::stringstream in(all);
  // A last instruction without its semicolon is still read.
  for (std::string instruction; std::getline(in, instruction, ';');) {
    if (instruction.empty()) continue;
    const std::string name = instruction.substr(0, 2);
    bool ok = instruction.size() >= 2;
    const std::vector<long long> numbers =
        instruction.size() > 2 ? Numbers(instruction.substr(2), ok) : std::vector<long long>{};
    if (name == "IN" || name == "SP") {
    } else if (name == "PA" || name == "PR") {
      relative = name == "PR";
      ok = ok && numbers.size() % 2 == 0;
      // Takes whole pairs only: an odd count is a fault, but the pairs before the leftover number
      // still move the pen.
      for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        at = relative ? PlotPoint{at.x + numbers[i], at.y + numbers[i + 1]}
                      : PlotPoint{numbers[i], numbers[i + 1]};
        if (!relative) reading.corners.push_back(at);
      }
    } else if (name == "PU" || name == "PD") {
      ok = ok && numbers.size() % 2 == 0;
      for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const PlotPoint to = relative ? PlotPoint{at.x + numbers[i], at.y + numbers[i + 1]}
                                      : PlotPoint{numbers[i], numbers[i + 1]};
        if (name == "PD") {
          // Each pair starts where the last one ended: from (0,0), PD100,0,100,50 in absolute mode
          // gives the cuts (0,0)-(100,0) and (100,0)-(100,50).
          reading.cuts.push_back({at, to});
        } else if (!relative) {
          reading.corners.push_back(to);
        }
        at = to;
      }
    } else {
      ok = false;
    }
    if (!ok) reading.faults.push_back(instruction);
  }
  reading.end = at;
  return reading;
}

double CutLength(const HpglReading& reading) {
  double length = 0.0;
  for (const PlotSegment& cut : reading.cuts) {
    length += std::hypot(static_cast<double>(cut.to.x - cut.from.x),
                         static_cast<double>(cut.to.y - cut.from.y));
  }
  return length / kUnitsPerInch;
}

// Reports the first fault found and stops; empty text has none.
std::string LineFaults(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) return "a line does not end in CRLF";
    const std::string_view line = text.substr(start, end - start);
    if (line.empty()) return "an empty line";
    if (line.size() > kMaxLine) return "a line of " + std::to_string(line.size()) + " characters";
    // The line ends at the first CRLF pair, so a CR or LF found here stands alone.
    if (line.find_first_of("$\r\n") != std::string_view::npos) return "a stray character";
    start = end + 2;
  }
  return {};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sarvello::test
