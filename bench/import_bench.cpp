// How long the DXF and HP-GL readers take on files of about 20 MB, one of them a single path of
// 100,000 chained pieces. Reading must grow linearly with the file.

#include <chrono>
#include <cstdio>
#include <string>

#include "host/entities.h"
#include "host/layers.h"
#include "host/state.h"

extern "C" int LibMain(void* instance, int data_segment, int heap_size, const char* command_line);
extern "C" int ReadDXF(std::FILE* stream);
extern "C" int LF_ImportHPGL(std::FILE* stream);

namespace {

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

void Measure(const char* name, int (*reader)(std::FILE*), const std::string& bytes) {
  host::ResetHost();
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  host::BeginCommand();
  const auto start = std::chrono::steady_clock::now();
  const int result = reader(file);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  host::EndCommand(result == 1);
  std::fclose(file);
  std::size_t objects = 0;
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    objects += host::CountChain(
        host::GetLayerForColor(host::lists::kDrawingLayers, host::GetColorValue(i)));
  }
  std::printf("%-6s %6.1f MB  result %d  %8zu objects  %.3f s\n", name,
              static_cast<double>(bytes.size()) / (1 << 20), result, objects, seconds);
}

}  // namespace

int main() {
  if (LibMain(nullptr, 0, 0, "") != 1) return 1;
  Measure("DXF", ReadDXF, LargeDxf());
  Measure("HP-GL", LF_ImportHPGL, LargeHpgl());
  Measure("HP-GL", LF_ImportHPGL, StrokedHpgl());
  return 0;
}
