// Plain text files as text objects: one line under the other from a point the user clicks, in
// the host's current font, style and text size. Tabs split a line into objects that start at
// the next of ten tab stops, then at steps of five blanks beyond the last.

#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

#include "host/dialogs.h"
#include "host/entities.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "tormid/exchange/char_stream.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/exchange/text_maker.h"

namespace tormid::plain_text {

namespace {

constexpr double kDefaultTabWidth = 2.0;
constexpr std::size_t kLineLimit = 512;
constexpr std::uint16_t kBlank = 32;
constexpr double kBlanksPerStepBeyondStops = 5.0;
constexpr char kTab = '\t';

class TextReader {
 public:
  TextReader(std::FILE* stream, host::TextBuild& build, const host::TabStopsSettings& stops)
      : stream_(stream), build_(build), stops_(stops) {
    const host::HostState& state = *Bound().state;
    font_ = state.font;
    height_ = state.text_size;
    const host::FontLineMetrics metrics = host::GetFontLineMetrics(font_, height_);
    ascent_ = metrics.ascent;
    line_height_ = metrics.ascent + metrics.descent;
    step_ = kBlanksPerStepBeyondStops * host::GetCharAdvance(font_, kBlank, height_);
  }

  /// Asks for the point where the first line begins; false when the user gave none.
  bool TakeStart() {
    host::ToolContext& tool = *Bound().tool;
    tool.Init();
    tool.SetFlag56();
    host::FuncStatus status;
    const host::Point2D click = host::GetUserPoint(status);
    if (status.status != host::StatusWord::kPoint || !host::IsFinite(click)) return false;
    start_x_ = click.x;
    origin_ = {click.x, click.y - ascent_};
    return true;
  }

  /// Places every line; 0 as soon as a text object cannot be made.
  int ReadLines() {
    host::BusyScope busy;
    while (std::optional<std::string> line = stream_.ReadLimitedLine(kLineLimit)) {
      host::BusyScope::Step();
      if (!PlaceLine(*line)) return 0;
      origin_ = {start_x_, origin_.y - line_height_};
    }
    return 1;
  }

 private:
  bool PlaceLine(const std::string& line) {
    std::size_t stop = 0;
    std::string piece;
    for (const char c : line) {
      if (c == '\n' || c == '\r' || c == '\0') break;
      if (c != kTab) {
        piece.push_back(c);
      } else if (!piece.empty()) {
        const std::optional<double> right = MakePiece(piece);
        if (!right) return false;
        stop = MoveBeyond(*right);
        piece.clear();
      } else if (stop < host::kTabStopCount) {
        origin_.x += stops_.widths[stop++];
      } else {
        origin_.x += step_;
      }
    }
    return piece.empty() || MakePiece(piece).has_value();
  }

  /// Makes one piece at the current origin; the right edge of its box.
  std::optional<double> MakePiece(const std::string& piece) {
    TextSpec spec;
    spec.origin = origin_;
    spec.height = height_;
    FillTextBuild(build_, spec, piece);
    build_.layout.line_advance = line_height_;
    const host::Handle text = host::CreateTextEntity(TargetList(), build_);
    if (!text) return std::nullopt;
    const host::Box2D box = host::GetEntityBox(text);
    return box.IsEmpty() ? origin_.x : std::max(box.min.x, box.max.x);
  }

  /// Moves the origin to the first stop beyond a piece that ends at `right`; the index of the
  /// stop after it.
  std::size_t MoveBeyond(double right) {
    const double reached = right - start_x_;
    double sum = 0.0;
    for (std::size_t k = 0; k < host::kTabStopCount; ++k) {
      sum += stops_.widths[k];
      if (sum > reached) {
        origin_.x = start_x_ + sum;
        return k + 1;
      }
    }
    double beyond = start_x_ + sum;
    if (step_ > 0.0) beyond += (std::floor((reached - sum) / step_) + 1.0) * step_;
    origin_.x = beyond;
    return host::kTabStopCount;
  }

  CharStream stream_;
  host::TextBuild& build_;
  const host::TabStopsSettings& stops_;
  int font_ = 0;
  double height_ = 1.0;
  double ascent_ = 0.0;
  double line_height_ = 0.0;
  double step_ = 0.0;
  double start_x_ = 0.0;
  host::Point2D origin_;
};

}  // namespace

}  // namespace tormid::plain_text

/// Places the lines of a plain text file from a point the user clicks; 1 when all were placed.
SARVELLO_EXPORT int ReadText(std::FILE* stream) {
  if (!stream) return 0;
  return tormid::RunImport([&] {
    host::HostSettings& settings = tormid::Bound().state->settings;
    host::TabStopsSettings stops;
    stops.widths.fill(tormid::plain_text::kDefaultTabWidth);
    stops.import_option = settings.text_import_option;
    if (!host::RunTabStopsDialog(stops)) return 0;
    settings.text_import_option = stops.import_option;
    tormid::TextBuildScope text;
    if (!text.ok()) return 0;
    tormid::plain_text::TextReader reader(stream, text.build(), stops);
    if (!reader.TakeStart()) return 0;
    const int result = reader.ReadLines();
    tormid::EndImport(result);
    host::RedrawAll();
    return result;
  });
}
