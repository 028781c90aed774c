/*
 * Catches the plot driver's output in a temporary file and turns it back into chains of document
 * points. The constructor sets driver state that is global, so captures should not overlap.
 * Reading ends the page, loads the whole text, parses its cuts and joins those that meet.
 */
#include "tests/kelvra/effects/pen_fill/plot_capture.h"

#include "host/plot_driver.h"
#include "tests/support/hpgl_strokes.h"

namespace sarvello::test {

namespace {
constexpr double kWindowReach = 20.0;
constexpr double kUnits = host::kPlotUnitsPerInch;

// Unrotated, a document point lies on the page at (F1 - y, x - S0).
host::Point2D ToDocument(PlotPoint p) {
  // The axes swap and one flips: document (1, 2) is plotted at page inches (18, 21), and 21 - 20 =
  // 1, 20 - 18 = 2 restore it.
  return {static_cast<double>(p.y) / kUnits - kWindowReach,
          kWindowReach - static_cast<double>(p.x) / kUnits};
}
}  // namespace

PlotCapture::PlotCapture() : file_(std::tmpfile()) {
  host::SetPlotMode(0);
  host::SetPlotWindowMinX(-kWindowReach);
  host::SetPlotWindowMaxX(kWindowReach);
  host::SetPlotWindowMinY(-kWindowReach);
  host::SetPlotWindowMaxY(kWindowReach);
  host::SetPlotOutputFile(file_);
  host::ResetPlotPosition(0);
}

PlotCapture::~PlotCapture() {
  // Detached before closing, so the driver is never left with a closed file.
  host::SetPlotOutputFile(nullptr);
  std::fclose(file_);
}

std::string PlotCapture::Text() {
  host::EndPlotPage();
  std::fflush(file_);
  std::rewind(file_);
  std::string text;
  for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
  return text;
}

std::vector<PenRun> PlotCapture::Runs() { return ReadRuns(Text()); }

std::vector<PenRun> ReadRuns(const std::string& text) {
  const HpglReading reading = ReadHpgl(text);
  std::vector<PenRun> runs;
  PlotPoint last{-1, -1};
  for (const PlotSegment& cut : reading.cuts) {
    // Cuts A-B, B-C, D-E give the runs A B C and D E.
    if (runs.empty() || !(cut.from == last)) runs.push_back({ToDocument(cut.from)});
    runs.back().push_back(ToDocument(cut.to));
    last = cut.to;
  }
  return runs;
}

double RunLength(const PenRun& run) {
  double length = 0.0;
  for (std::size_t i = 1; i < run.size(); ++i) length += host::PointDistance(run[i - 1], run[i]);
  return length;
}

}  // namespace sarvello::test
