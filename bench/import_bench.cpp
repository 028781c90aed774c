// How long the DXF and HP-GL readers take on files of about 20 MB, one of them a single path of
// 100,000 chained pieces. Reading must grow linearly with the file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/tormid_library.h"
#include "host/entities.h"
#include "host/layers.h"
#include "host/state.h"

namespace {

using Reader = int (*)(std::FILE*);

/// Tormid's readers, found by name in its shared library once it has been started.
struct TormidReaders {
  Reader dxf = nullptr;
  Reader hpgl = nullptr;

  static const TormidReaders& Loaded() {
    static const TormidReaders readers = Load();
    return readers;
  }

 private:
  static TormidReaders Load() {
    TormidReaders readers;
    readers.dxf = sarvello::bench::TormidExport<Reader>("ReadDXF");
    readers.hpgl = sarvello::bench::TormidExport<Reader>("LF_ImportHPGL");
    return readers;
  }
};

constexpr int kChainedPieces = 100'000;
constexpr std::size_t kTargetBytes = 20u << 20;

/// One chain of lines head to tail, then separate lines until the file is large enough.
std::string LargeDxf() {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  auto line = [&](double x0, double y0, double x1, double y1) {
    text += "0\nLINE\n8\nCUT\n10\n" + std::to_string(x0) + "\n20\n" + std::to_string(y0) +
            "\n11\n" + std::to_string(x1) + "\n21\n" + std::to_string(y1) + "\n";
  };
  for (int i = 0; i < kChainedPieces; ++i)
    line(i * 0.01, (i % 2) * 0.01, (i + 1) * 0.01, ((i + 1) % 2) * 0.01);
  for (int i = 0; text.size() < kTargetBytes; ++i) {
    line(i * 0.1, 10.0, i * 0.1 + 0.05, 10.05);
    text += "0\nPOINT\n10\n0\n20\n0\n";
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

/// One pen-down run of 100,000 moves, then short separate strokes.
std::string LargeHpgl() {
  std::string text = "IN;PU0,0;PD";
  for (int i = 1; i <= kChainedPieces; ++i) {
    text += std::to_string(i * 10) + "," + std::to_string((i % 2) * 10) +
            (i < kChainedPieces ? "," : ";");
  }
  for (int i = 0; text.size() < kTargetBytes; ++i) {
    text +=
        "PU" + std::to_string(i % 30000) + ",20000;PD" + std::to_string(i % 30000 + 50) + ",20050;";
  }
  return text;
}

/// Strokes of twenty pen-down moves each, as lettering flattened by a plot driver comes.
std::string StrokedHpgl() {
  constexpr int kMovesPerStroke = 20;
  std::string text = "IN;";
  for (int i = 0; text.size() < kTargetBytes; ++i) {
    text += "PU" + std::to_string(i % 30000) + ",0;PD";
    for (int k = 1; k <= kMovesPerStroke; ++k) {
      text += std::to_string(i % 30000 + k * 7) + "," + std::to_string((k % 3) * 40) +
              (k < kMovesPerStroke ? "," : ";");
    }
  }
  return text;
}

/// Reads a file of the given bytes into a fresh document, as the program runs a step; the
/// number of objects that came in.
std::size_t ReadIntoFreshDocument(Reader reader, const std::string& bytes) {
  host::ResetHost();
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  host::BeginCommand();
  const int result = reader(file);
  host::EndCommand(result == 1);
  std::fclose(file);
  std::size_t objects = 0;
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    objects += host::CountChain(
        host::GetLayerForColor(host::lists::kDrawingLayers, host::GetColorValue(i)));
  }
  return objects;
}

void BenchRead(benchmark::State& state, Reader reader, const std::string& bytes) {
  if (!reader) {
    state.SkipWithError("the reader's module did not load");
    return;
  }
  std::size_t objects = 0;
  for (auto _ : state) objects = ReadIntoFreshDocument(reader, bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_ReadDxf20MB(benchmark::State& state) {
  static const std::string bytes = LargeDxf();
  BenchRead(state, TormidReaders::Loaded().dxf, bytes);
}
void BM_ReadHpgl20MBShortStrokes(benchmark::State& state) {
  static const std::string bytes = LargeHpgl();
  BenchRead(state, TormidReaders::Loaded().hpgl, bytes);
}
void BM_ReadHpgl20MBStrokedPlot(benchmark::State& state) {
  static const std::string bytes = StrokedHpgl();
  BenchRead(state, TormidReaders::Loaded().hpgl, bytes);
}

}  // namespace

BENCHMARK(BM_ReadDxf20MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHpgl20MBShortStrokes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHpgl20MBStrokedPlot)->Unit(benchmark::kMillisecond)->Iterations(3);
