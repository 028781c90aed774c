// Difference of a line of lettering, one compound, by a wavy band that crosses every letter: the
// time of the command as the program runs it, for lines of 100 and 400 letters. Four times the
// letters should cost at most five times the time. And Difference and Intersect, taken in turn,
// of 1,000 pairs of letters, the second moved and turned over the first: the processor time of
// the commands alone, all pairs together.
//
// With SARVELLO_DIFFERENCE_SHAPES set to a folder, the shapes are also written there as path
// data (difference-100.txt, difference-400.txt: the line's contours, then the band;
// letter-pairs.txt: each pair's command, then its contours), for bench/difference_reference.py
// to time another engine on the same shapes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/tormid_library.h"
#include "host/entities.h"
#include "host/entity.h"
#include "host/params/difference.h"
#include "host/path_builder.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/shapes.h"

namespace {

using Difference = int (*)(host::FuncStatus*, host::DifferenceParams*);
using Intersect = int (*)(host::FuncStatus*);

/// Tormid's Difference and Intersect.
Difference LoadedDifference() {
  static const auto difference = sarvello::bench::TormidExport<Difference>("HF_Difference");
  return difference;
}

Intersect LoadedIntersect() {
  static const auto intersect = sarvello::bench::TormidExport<Intersect>("HF_Intersect");
  return intersect;
}

constexpr char kLetters[] = "ABCDEGHKMNOPRSUWabdegmnopqsu0123456789";
constexpr double kHeight = 1.0;  // inches, the capitals
constexpr double kWavePeriod = 0.5;

/// A line of letters as one compound of their contours, and its length.
host::Handle DrawLine(int letters, double& length) {
  std::string word;
  for (int i = 0; i < letters; ++i) word += kLetters[(i * 7) % (sizeof(kLetters) - 1)];
  const host::Handle text = sarvello::test::DrawWord(word, {"DejaVu Sans Bold", kHeight, {0, 0}});
  length = host::GetEntityBox(text).max.x;
  const std::vector<host::Handle> glyphs = sarvello::test::CopyGlyphPaths(text);
  host::DeleteEntity(text);
  const std::optional<host::PathBuild> line =
      host::BeginPathEntity(sarvello::test::CurrentList(), host::SubKind::kCompound, 0);
  std::vector<host::Handle> paths;
  for (host::Handle glyph : glyphs) {
    const host::EntityRecord& record = host::GetEntityRecord(glyph);
    if (record.IsContainer(host::SubKind::kPath)) {
      paths.push_back(glyph);
    } else {
      for (host::Handle path : host::Members(record.child)) paths.push_back(path);
    }
  }
  host::AddToCompound(paths, line->object);
  host::FinishEntity(line->object);
  return line->object;
}

/// A band across the line whose edges wave up and down through the letters' middle.
host::Handle DrawBand(double length) {
  auto edge = [&](double y, bool forward) {
    std::string text;
    const int waves = static_cast<int>(length / kWavePeriod) + 2;
    for (int k = 0; k < waves; ++k) {
      const int i = forward ? k : waves - 1 - k;
      const double x0 = -0.5 + i * kWavePeriod;
      const double x1 = x0 + kWavePeriod;
      const double a = forward ? x0 : x1;
      const double b = forward ? x1 : x0;
      const double up = forward ? 0.15 : -0.15;
      text += " C " + std::to_string(a + (b - a) / 3) + " " + std::to_string(y + up) + " " +
              std::to_string(a + 2 * (b - a) / 3) + " " + std::to_string(y - up) + " " +
              std::to_string(b) + " " + std::to_string(y);
    }
    return text;
  };
  const double end = -0.5 + (static_cast<int>(length / kWavePeriod) + 2) * kWavePeriod;
  const std::string path = "M -0.5 0.3" + edge(0.3, true) + " L " + std::to_string(end) + " 0.6" +
                           edge(0.6, false) + " Z";
  return sarvello::test::DrawPath(path);
}

/// A path's nodes as path data: M, then C for a curve node and L for a line node; each point
/// where `place` puts it.
std::string PathData(host::Handle path,
                     const std::function<host::Point2D(host::Point2D)>& place = {}) {
  std::string data;
  auto point = [&](host::Point2D p) {
    if (place) p = place(p);
    char text[64];
    std::snprintf(text, sizeof(text), " %.17g %.17g", p.x, p.y);
    data += text;
  };
  for (host::Handle node : host::Members(host::GetEntityRecord(path).child)) {
    const host::EntityRecord& n = host::GetEntityRecord(node);
    if (data.empty()) {
      data += "M";
      point(n.first());
    } else if (const host::CurveControl* control =
                   n.kind == host::EntityKind::kCurveNode ? n.As<host::CurveControl>() : nullptr) {
      data += " C";
      point(control->control1);
      point(control->control2);
      point(control->end);
    } else {
      data += " L";
      point(n.first());
    }
  }
  return data;
}

/// Writes the line's contours and the band, one path a line, where the environment asks.
void WriteShapes(int letters, host::Handle line, host::Handle band) {
  const char* folder = std::getenv("SARVELLO_DIFFERENCE_SHAPES");
  if (!folder) return;
  std::ofstream out(std::string(folder) + "/difference-" + std::to_string(letters) + ".txt");
  for (host::Handle path : host::Members(host::GetEntityRecord(line).child)) {
    out << "subject " << PathData(path) << "\n";
  }
  out << "cutter " << PathData(band) << "\n";
}

void BM_DifferenceOfALine(benchmark::State& state) {
  const Difference difference = LoadedDifference();
  if (!difference) {
    state.SkipWithError("libtormid.so was not found");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    host::ResetHost();
    double length = 0.0;
    const host::Handle line = DrawLine(static_cast<int>(state.range(0)), length);
    const host::Handle band = DrawBand(length);
    WriteShapes(static_cast<int>(state.range(0)), line, band);
    host::AddToSelection(line);
    host::AddToSelection(band);
    state.ResumeTiming();
    host::BeginCommand();
    host::FuncStatus status;
    host::DifferenceParams params;
    const bool done = difference(&status, &params) == 1;
    host::EndCommand(done);
    if (!done) state.SkipWithError("the command failed");
  }
  state.counters["letters"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_DifferenceOfALine)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

constexpr int kLetterPairs = 1000;

/// The contours of one letter as path data, each point where `place` puts it.
std::vector<std::string> LetterContours(char letter,
                                        const std::function<host::Point2D(host::Point2D)>& place) {
  const host::Handle text =
      sarvello::test::DrawWord(std::string(1, letter), {"DejaVu Sans Bold", kHeight, {0, 0}});
  std::vector<std::string> contours;
  for (host::Handle glyph : sarvello::test::CopyGlyphPaths(text)) {
    const host::EntityRecord& record = host::GetEntityRecord(glyph);
    if (record.IsContainer(host::SubKind::kPath)) {
      contours.push_back(PathData(glyph, place));
    } else {
      for (host::Handle path : host::Members(record.child)) {
        contours.push_back(PathData(path, place));
      }
    }
  }
  host::DeleteEntity(text);
  return contours;
}

/// One object of closed contours: a path, or a compound of several.
host::Handle DrawContours(const std::vector<std::string>& contours) {
  std::string text;
  for (const std::string& contour : contours) text += contour + " Z ";
  return sarvello::test::DrawPath(text);
}

struct LetterPair {
  bool intersect = false;
  std::vector<std::string> subject;
  std::vector<std::string> cutter;
};

/// The pairs, the same on every run: a letter, and another turned about the origin and moved
/// up to one and a half letters to the side, so that the two cross, nest or miss.
const std::vector<LetterPair>& LetterPairs() {
  static const std::vector<LetterPair> pairs = [] {
    std::vector<LetterPair> made;
    std::mt19937 random(1);
    auto uniform = [&](double low, double high) {
      return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
    };
    const std::size_t alphabet = sizeof(kLetters) - 1;
    for (int i = 0; i < kLetterPairs; ++i) {
      const char subject = kLetters[random() % alphabet];
      const char cutter = kLetters[random() % alphabet];
      const double dx = uniform(0.2, 1.5);
      const double dy = uniform(-0.5, 1.5);
      const double turn = uniform(0.0, 6.28);
      const double c = std::cos(turn);
      const double s = std::sin(turn);
      host::ResetHost();
      LetterPair pair;
      pair.intersect = i % 2 == 1;
      pair.subject = LetterContours(subject, {});
      pair.cutter = LetterContours(cutter, [&](host::Point2D p) {
        return host::Point2D{p.x * c - p.y * s + dx, p.x * s + p.y * c + dy};
      });
      made.push_back(std::move(pair));
    }
    return made;
  }();
  return pairs;
}

void WriteLetterPairs(const std::vector<LetterPair>& pairs) {
  const char* folder = std::getenv("SARVELLO_DIFFERENCE_SHAPES");
  if (!folder) return;
  std::ofstream out(std::string(folder) + "/letter-pairs.txt");
  for (const LetterPair& pair : pairs) {
    out << "pair " << (pair.intersect ? "intersect" : "difference") << "\n";
    for (const std::string& contour : pair.subject) out << "subject " << contour << "\n";
    for (const std::string& contour : pair.cutter) out << "cutter " << contour << "\n";
  }
}

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void BM_DifferenceAndIntersectOfLetterPairs(benchmark::State& state) {
  const Difference difference = LoadedDifference();
  const Intersect intersect = LoadedIntersect();
  if (!difference || !intersect) {
    state.SkipWithError("libtormid.so was not found");
    return;
  }
  const std::vector<LetterPair>& pairs = LetterPairs();
  WriteLetterPairs(pairs);
  int failed = 0;
  for (auto _ : state) {
    double spent = 0.0;
    for (const LetterPair& pair : pairs) {
      host::ResetHost();
      host::AddToSelection(DrawContours(pair.subject));
      host::AddToSelection(DrawContours(pair.cutter));
      const double start = ProcessSeconds();
      host::BeginCommand();
      host::FuncStatus status;
      host::DifferenceParams params;
      const bool done =
          pair.intersect ? intersect(&status) == 1 : difference(&status, &params) == 1;
      host::EndCommand(done);
      spent += ProcessSeconds() - start;
      if (!done) ++failed;
    }
    state.SetIterationTime(spent);
  }
  state.counters["pairs"] = kLetterPairs;
  state.counters["failed"] = failed / static_cast<double>(state.iterations());
}

BENCHMARK(BM_DifferenceAndIntersectOfLetterPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
