// The pages of one strip: runs of plotted panels that fit the media's width, each cut through a
// window that may reach into a neighbour by the overlap.

#include <charconv>
#include <cstring>

#include "host/plot_driver.h"
#include "tormid/output/cut_plot.h"
#include "tormid/output/panel_layout.h"

namespace tormid {

namespace {

/// The border option's angle, five degrees.
constexpr double kBorderAngle = 0.0872664626;
// PageWindow tests this bit alone, so other bits of the edge code do not affect the window.
constexpr int kEdgeCodeAboveOverlap = 0x2;
// Summed panel widths pick up rounding; without this allowance a run exactly as wide as the page
// could lose its last panel.
constexpr double kRunWidthTolerance = 1e-9;

/// Which sides of a page have no plotted neighbour: the near side is where the strip's output
/// starts from (the left in orientation 0), the far side the other.
struct OpenSides {
  bool near = false;
  bool far = false;
};

// Panels are taken in output order, so from the left next lies below first and can end at -1.
struct Run {
  int first = 0;  // the panel that starts the run
  int next = 0;   // the first panel after it (may be out of range)
  double width = 0.0;
};

struct Window {
  double s0 = 0.0, s1 = 0.0;  // along the strip: document x
  double f0 = 0.0, f1 = 0.0;  // across it: document y
};

// std::to_chars ignores the locale, so the decimal sign is a point, which the sender's from_chars
// needs to read the value back.
void AppendFixed(std::string& text, double value) {
  char buffer[64];
  constexpr int kDecimals = 6;
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kDecimals);
  text.append(buffer, end.ec == std::errc{} ? end.ptr : buffer);
}

class StripWriter {
 public:
  StripWriter(const CutJob& job, const host::PanelStrip& strip, int edge_code, double lower,
              double upper)
      : job_(job),
        strip_(strip),
        edge_code_(edge_code),
        lower_(lower),
        upper_(upper),
        from_left_(job.layout.orientation == host::PanelOrientation::kFromLeft) {}

  bool Write() {
    const int count = strip_.panel_count;
    double edge = from_left_ ? job_.layout.centre.x - job_.layout.half_width
                             : job_.layout.centre.x + job_.layout.half_width;
    // Panel 0 lies at the right edge, so output from the left begins with the last index. From the
    // right with the edge at 100, an unplotted panel 0 of width 30 moves the edge to 70, and a run
    // of 40 then covers 30 to 70. An empty strip succeeds without a page.
    for (int i = from_left_ ? count - 1 : 0; InStrip(i);) {
      if (!strip_.panels[i].plotted) {
        edge += Toward(PanelWidth(job_.layout, strip_, i));
        i += step();
        continue;
      }
      const Run run = GrowRun(i);
      if (!WritePage(run, edge)) return false;
      edge += Toward(run.width);
      i = run.next;
    }
    return true;
  }

 private:
  int step() const { return from_left_ ? -1 : 1; }
  bool InStrip(int i) const { return i >= 0 && i < strip_.panel_count; }
  bool Plotted(int i) const { return InStrip(i) && strip_.panels[i].plotted; }
  double Toward(double width) const { return from_left_ ? width : -width; }

  // The first panel is taken whatever its width. With a page width of 60 and three plotted panels
  // of 25, the run stops at 50 because 75 does not fit, and the third panel starts the next page.
  // An unplotted panel ends the run too.
  Run GrowRun(int first) const {
    Run run{first, first + step(), PanelWidth(job_.layout, strip_, first)};
    while (Plotted(run.next)) {
      const double wider = run.width + PanelWidth(job_.layout, strip_, run.next);
      if (wider > job_.page_width + kRunWidthTolerance) break;
      run.width = wider;
      run.next += step();
    }
    return run;
  }

  // A run that stopped for lack of width has a plotted panel next, so its far side is closed, as
  // is the near side of the following run.
  OpenSides Sides(const Run& run) const {
    if (strip_.panel_count == 1 || job_.settings.ignore_neighbours) return {true, true};
    return {!Plotted(run.first - step()), !Plotted(run.next)};
  }

  // The overlap widens the window only: Write moves on by the run's own width, so the next page's
  // edge does not shift.
  Window PageWindow(const Run& run, double edge, OpenSides sides) const {
    Window w;
    w.s0 = from_left_ ? edge : edge - run.width;
    w.s1 = from_left_ ? edge + run.width : edge;
    if (strip_.panel_count > 1 && InStrip(run.next) && sides.far) {
      (from_left_ ? w.s1 : w.s0) += Toward(job_.layout.overlap);
    }
    w.f0 = lower_;
    w.f1 = upper_;
    if ((edge_code_ & kEdgeCodeAboveOverlap) != 0) w.f0 -= job_.layout.overlap;
    return w;
  }

  /// The corner the page starts from: the near lower corner, or the far one when rotated.
  host::Point2D StartCorner(const Window& w) const {
    // From the left this picks s0 unrotated and s1 rotated; from the right it is the reverse.
    const bool at_s1 = from_left_ == host::IsPlotRotated();
    return {at_s1 ? w.s1 : w.s0, w.f0};
  }

  // The driver's axes are crossed: its Y range runs along the strip and its X range across it,
  // matching the setters in WritePage.
  static Window DriverWindow() {
    return {host::GetPlotWindowMinY(), host::GetPlotWindowMaxY(), host::GetPlotWindowMinX(),
            host::GetPlotWindowMaxX()};
  }

  bool WriteHeader(OpenSides sides) const {
    const Window w = DriverWindow();
    PageHeader header;
    header.first_extent = w.f1 - w.f0;
    header.second_extent = w.s1 - w.s0;
    // With a second extent of 40 and a page gap of 2, an unrotated job advances 42 past an open
    // far side but 40 when the neighbour is plotted, so the two pages join.
    header.edge_gap = sides.far ? job_.layout.page_gap : 0.0;
    header.gap = job_.layout.page_gap;
    header.copies = job_.layout.repeat;
    header.origin = job_.layout.origin;
    const std::string text = FormatPageHeader(header);
    return std::fwrite(text.data(), 1, text.size(), job_.file) == text.size() &&
           std::ferror(job_.file) == 0;
  }

  /// Pen-up travel over both diagonals of the page, which cuts nothing.
  static bool TravelDiagonals(const Window& w) {
    return host::PlotMoveTo({w.s0, w.f0}) && host::PlotMoveTo({w.s1, w.f1}) &&
           host::PlotMoveTo({w.s0, w.f1}) && host::PlotMoveTo({w.s1, w.f0}) && host::PlotFlush();
  }

  // Both orders walk the outline in the same direction and differ in the starting corner. A side
  // with a plotted neighbour is skipped, which counts as success, so no cut separates joined
  // pages.
  bool CutWeedBorder(const Window& w, OpenSides sides) const {
    const bool side_s0 = from_left_ ? sides.near : sides.far;
    const bool side_s1 = from_left_ ? sides.far : sides.near;
    const auto cut = [](double x0, double y0, double x1, double y1) {
      return host::PlotLineTo({x0, y0}, {x1, y1});
    };
    if (host::IsPlotRotated()) {
      return cut(w.s1, w.f0, w.s0, w.f0) && (!side_s0 || cut(w.s0, w.f0, w.s0, w.f1)) &&
             cut(w.s0, w.f1, w.s1, w.f1) && (!side_s1 || cut(w.s1, w.f1, w.s1, w.f0));
    }
    return (!side_s0 || cut(w.s0, w.f0, w.s0, w.f1)) && cut(w.s0, w.f1, w.s1, w.f1) &&
           (!side_s1 || cut(w.s1, w.f1, w.s1, w.f0)) && cut(w.s1, w.f0, w.s0, w.f0);
  }

  bool WritePage(const Run& run, double edge) const {
    const OpenSides sides = Sides(run);
    const Window wanted = PageWindow(run, edge, sides);
    host::SetPlotWindowMinX(wanted.f0);
    host::SetPlotWindowMaxX(wanted.f1);
    host::SetPlotWindowMinY(wanted.s0);
    host::SetPlotWindowMaxY(wanted.s1);
    const Window w = DriverWindow();
    const host::Point2D start = StartCorner(w);
    host::SetPlotPageOrigin(start);
    const host::Point2D device = host::ToDeviceUnits({w.s0, w.f0});
    host::SetDeviceOriginX(device.x);
    host::SetDeviceOriginY(device.y);

    // The sender takes what follows a header as that page's data, so the header goes out before
    // any plotting.
    if (!WriteHeader(sides)) return false;
    host::ResetPlotPosition(0);
    if (!host::PlotFlush()) return false;
    const host::HostSettings& settings = job_.settings;
    if (settings.border) host::SetPlotBorderDistance(kBorderAngle, settings.border_distance, 0);
    if (!TravelDiagonals(w)) return false;

    const double start_edge = from_left_ ? w.s0 : w.s1;
    // This also returns true when the user declines a colour's pause, so the registration marks
    // and the rest of the page still follow.
    if (!PlotColorLayers(job_, job_.kept_layer, job_.all_layers, start_edge)) return false;
    if (!PlotColorLayers(job_, host::lists::kRegistrationMarks, false, start_edge)) return false;
    if (!job_.all_layers && settings.layer_extra &&
        !host::PlotLayerExtra(job_.kept_layer, settings)) {
      return false;
    }
    if (!host::PlotMoveTo(start)) return false;
    if (settings.weed_border && !CutWeedBorder(w, sides)) return false;
    return host::EndPlotPage();
  }

  // Held by reference: the job and strip must outlive the writer.
  const CutJob& job_;
  const host::PanelStrip& strip_;
  int edge_code_;
  double lower_;
  double upper_;
  bool from_left_;
};

}  // namespace

// The order must match ParseHeader: four reals, the whole number of copies, then the origin. The
// leading line end puts the marker at the start of a line, where IndexPages looks for it, and is
// trimmed from the previous page's data.
std::string FormatPageHeader(const PageHeader& header) {
  std::string text = "\r\n";
  text += kPageMarker;
  for (double value : {header.first_extent, header.second_extent, header.edge_gap, header.gap}) {
    text += ' ';
    AppendFixed(text, value);
  }
  text += ' ';
  text += std::to_string(header.copies);
  for (double value : {header.origin.x, header.origin.y}) {
    text += ' ';
    AppendFixed(text, value);
  }
  text += "\r\n";
  return text;
}

bool WriteStripPages(const CutJob& job, const host::PanelStrip& strip, int edge_code, double lower,
                     double upper) {
  return StripWriter(job, strip, edge_code, lower, upper).Write();
}

}  // namespace tormid
