#pragma once
// A reading of HP-GL as a cutter would follow it: where the pen was lowered and where it went,
// in plotter units, and the checks that every line of a plot file must pass.

#include <string>
#include <string_view>
#include <vector>

namespace sarvello::test {

struct PlotPoint {
  long long x = 0;
  long long y = 0;
  friend bool operator==(PlotPoint, PlotPoint) = default;
};

struct PlotSegment {
  PlotPoint from;
  PlotPoint to;
};

struct HpglReading {
  std::vector<PlotSegment> cuts;    // pen-down moves
  std::vector<PlotPoint> corners;   // every absolute pen-up move (PU;PA...)
  PlotPoint end;                    // where the pen stands at the end
  std::vector<std::string> faults;  // malformed instructions
};

/// Follows IN, SP, PU, PD, PA and PR.
HpglReading ReadHpgl(std::string_view text);

/// The length of all cuts, in inches.
double CutLength(const HpglReading& reading);

/// What is wrong with the line structure: a line longer than 62 characters before its CRLF,
/// an empty line, a '$', or a line end that is not CRLF. Empty when all is well.
std::string LineFaults(std::string_view text);

std::string ReadFile(const std::string& path);

}  // namespace sarvello::test
