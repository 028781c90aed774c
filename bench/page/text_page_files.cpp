// Writes the tracing benchmarks' page of 300 dpi text as image files, for timing the whole
// program beside another tracer on the same pixels:
//
//   sarvello_text_page DIR
//
// writes DIR/text-page.png (eight-bit grey), text-page.bmp (one-bit), text-page.pbm, and the
// jobs text-page-png.job and text-page-bmp.job, each of which loads its file, vectorizes the
// whole page at tolerance 1 and writes the picture.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/page/page_files.h"
#include "bench/page/text_page.h"
#include "host/state.h"

namespace {

using sarvello::bench::kTextPageDpi;
using sarvello::bench::kTextPageHeight;
using sarvello::bench::kTextPageWidth;

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteJob(const std::string& folder, const std::string& kind) {
  // The box runs an inch past the page all round.
  std::ofstream out(folder + "/text-page-" + kind + ".job");
  out << "image text-page." << kind << " 0 0 " << kTextPageDpi << "\n"
      << "Vectorize tolerance=1 drag@-1,1:" << kTextPageWidth / kTextPageDpi + 1 << ","
      << -kTextPageHeight / kTextPageDpi - 1 << "\n"
      << "picture text-page-" << kind << ".svg\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: sarvello_text_page DIR\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  host::ResetHost();
  const host::RasterImageRecord& page = sarvello::bench::TextPage();
  const bool written = Write(folder + "/text-page.png", sarvello::bench::PagePng(page)) &&
                       Write(folder + "/text-page.bmp", sarvello::bench::PageBmp(page)) &&
                       Write(folder + "/text-page.pbm", sarvello::bench::PagePbm(page)) &&
                       WriteJob(folder, "png") && WriteJob(folder, "bmp");
  if (!written) {
    std::fprintf(stderr, "sarvello_text_page: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
