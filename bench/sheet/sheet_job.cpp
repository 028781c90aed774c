// Writes a job that welds or outlines a sheet of lettering, for timing the whole program:
//
//   sarvello_sheet_job weld|outline LETTERS [SEED [FONT]] > sheet.job
//   sarvello run sheet.job        (writes weld-LETTERS.svg or outline-LETTERS.svg)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/sheet/letter_sheet.h"

namespace {

// Ties the word on the command line to its letter spacing and the job line that follows the paths.
struct Workload {
  std::string_view name;
  double tracking;
  std::string_view step;
};

constexpr Workload kWorkloads[] = {
    {"weld", sarvello::bench::kTightTracking, "MergeObjects kind=weld"},
    {"outline", sarvello::bench::kLooseTracking,
     "DrawOutline distance=0.25 corner=round contour-only=on weld=on keep=off"},
};

// Goes to stderr because stdout carries the job; main returns the 2 as exit status.
int Usage() {
  std::fputs("usage: sarvello_sheet_job weld|outline LETTERS [SEED [FONT]]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) return Usage();
  const std::string_view kind = argv[1];
  const Workload* workload = nullptr;
  for (const Workload& w : kWorkloads) {
    if (w.name == kind) workload = &w;
  }
  sarvello::bench::SheetSpec spec;
  spec.letters = std::atoi(argv[2]);
  // atoi gives 0 for text that is not a number, so this turns that away as well as an unknown
  // kind, before workload is dereferenced.
  if (!workload || spec.letters <= 0) return Usage();
  spec.tracking = workload->tracking;
  if (argc > 3) spec.seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  if (argc > 4) spec.font = argv[4];
  for (const standin::GlyphOutline& letter : sarvello::bench::LetterSheet(spec)) {
    std::printf("path \"%s\"\n", sarvello::bench::PathData(letter).c_str());
  }
  // A string_view need not end in a null, so its length goes in as the precision. The file name
  // takes the count as asked: 505 stays 505 though 50 words are set.
  std::printf("select all\n%.*s\npicture %.*s-%d.svg\n", static_cast<int>(workload->step.size()),
              workload->step.data(), static_cast<int>(kind.size()), kind.data(), spec.letters);
  return 0;
}
