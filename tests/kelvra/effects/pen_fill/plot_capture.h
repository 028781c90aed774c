#pragma once
// What the plot driver cuts while a capture lives, read back into document inches: the pen-down
// runs in order, each a chain of points.

#include <cstdio>
#include <string>
#include <vector>

#include "host/geometry_types.h"

namespace sarvello::test {

using PenRun = std::vector<host::Point2D>;

/// Sets up one page over a window that holds everything near the origin and catches its text.
class PlotCapture {
 public:
  PlotCapture();
  ~PlotCapture();
  PlotCapture(const PlotCapture&) = delete;
  PlotCapture& operator=(const PlotCapture&) = delete;

  /// Ends the page and reads it: consecutive cuts that meet form one run.
  std::vector<PenRun> Runs();
  std::string Text();

 private:
  std::FILE* file_;
};

/// The runs of a page's text: consecutive cuts that meet form one run.
std::vector<PenRun> ReadRuns(const std::string& text);

double RunLength(const PenRun& run);

}  // namespace sarvello::test
