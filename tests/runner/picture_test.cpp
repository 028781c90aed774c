// The picture as a browser and the judge read it: layers in palette order in their colours,
// one path for each object with its kind, the drawing's exact numbers, and closure as drawn.

#include "runner/picture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "host/layers.h"
#include "host/rovix.h"
#include "host/state.h"
#include "runner/host_steps.h"
#include "runner/job_run.h"
#include "runner/path_data.h"
#include "runner/svg_path_text.h"
#include "runner/values.h"
#include "standin/rovix/image_files.h"
#include "tests/support/document_test.h"

namespace runner {
namespace {

// ReadPicture fills this by position, so the order of the fields is part of its use. The text of
// the path is kept beside its parsed form so that tests can compare the exact digits as well as
// the geometry.
struct PicturedPath {
  std::string layer;
  std::string kind;  // empty for guides and frames
  bool filled = false;
  ParsedPath data;
  std::string d;
};

/// The paths of a picture, with the layer that holds each; a small reader for our own output.
std::vector<PicturedPath> ReadPicture(const std::string& svg) {
  std::vector<PicturedPath> paths;
  std::string layer;
  const std::regex group("<g data-layer=\"([^\"]*)\"");
  const std::regex path("<path( data-kind=\"([^\"]*)\")?([^>]*) d=\"([^\"]*)\"");
  std::istringstream lines(svg);
  // Works line by line and so relies on each opening tag standing on one line with its attributes.
  // A path belongs to the last group seen before it; the ends of groups are not tracked.
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, group)) layer = match[1];
    if (std::regex_search(line, match, path)) {
      // The attributes between the kind and the d are searched for evenodd, which filled objects
      // carry. When data-kind is missing, its match converts to an empty string.
      paths.push_back({layer, match[2], match[3].str().find("evenodd") != std::string::npos,
                       ParsePathData(match[4].str()), match[4]});
    }
  }
  return paths;
}

class PictureTest : public sarvello::test::DocumentTest {
 protected:
  // Takes the same road as a job file: read, check against the host's steps, run. The assertions
  // end only this helper and not the calling test, which goes on with whatever was drawn.
  void Draw(const std::string& job) {
    std::istringstream in(job);
    const CheckedJob checked = CheckJob(ReadJobText(in), {HostSteps(), {}});
    ASSERT_TRUE(checked.faults.empty()) << checked.faults[0].what;
    std::ostringstream said;
    Reporter reporter(said, "picture.job");
    ASSERT_EQ(RunJob(
                  checked, [](std::string_view) { return nullptr; }, reporter),
              JobEnd::kDone)
        << said.str();
  }
};

TEST_F(PictureTest, EachObjectIsOnePathOfItsKindInItsLayer) {
  Draw(
      "layer Red 200 30 30\n"
      "rect 0 0 2 1\n"
      "path \"M 0.1 0.2 L 0.30000000000000004 0.2 L 0.3 0.7 Z M 1 1 L 1.5 1 L 1.5 1.5 Z\"\n"
      "layer Black\n"
      "ellipse 5 5 1 2\n"
      "path \"M 3 3 C 4 4 5 4 6 3\"\n");
  const std::string svg = DrawPicture();
  const std::vector<PicturedPath> paths = ReadPicture(svg);
  std::vector<PicturedPath> objects;
  for (const PicturedPath& path : paths) {
    if (!path.kind.empty()) objects.push_back(path);
  }
  ASSERT_EQ(objects.size(), 4u) << svg;
  // Black comes first in the palette.
  EXPECT_EQ(objects[0].layer, "Black");
  EXPECT_EQ(objects[0].kind, "ellipse");
  EXPECT_TRUE(objects[0].filled);
  EXPECT_EQ(objects[1].kind, "path");
  EXPECT_FALSE(objects[1].filled) << "an open path is stroked";
  EXPECT_EQ(objects[1].d, "M 3 3 C 4 4 5 4 6 3");
  EXPECT_EQ(objects[2].layer, "Red");
  EXPECT_EQ(objects[2].kind, "rectangle");
  EXPECT_EQ(objects[3].kind, "compound");
  // Both loops were given as three points and a Z, yet the line back to the start is written out
  // before the Z. The neighbouring doubles 0.30000000000000004 and 0.3 have to stay apart.
  EXPECT_EQ(objects[3].d,
            "M 0.1 0.2 L 0.30000000000000004 0.2 L 0.3 0.7 L 0.1 0.2 Z "
            "M 1 1 L 1.5 1 L 1.5 1.5 L 1 1 Z");
  // The layer's 200 30 30 in hexadecimal is c8 1e 1e.
  EXPECT_NE(svg.find("<g data-layer=\"Red\" fill=\"#c81e1e\""), std::string::npos);
  EXPECT_NE(svg.find("transform=\"scale(1,-1)\""), std::string::npos);
}

TEST_F(PictureTest, APathOfMegabytesIsWrittenAsItsOwnText) {
  // Far more text than the picture holds at a time, in a compound of two loops with a shape
  // and a text between them and after them: the pieces join as one text would.
  SvgPathText expected;
  std::string data;
  for (int loop = 0; loop < 2; ++loop) {
    for (int i = 0; i < 30000; ++i) {
      const host::Point2D p{loop * 7 + i / 3000.0 + 1e-9, 0.1 * (i % 7) + 1.0 / 3.0};
      // Each point goes two ways: as text into the job, and as doubles straight into the expected
      // path. The thirds and the 1e-9 give the numbers long fractions, so 60000 points pass two
      // megabytes.
      const std::string point = FormatNumber(p.x) + " " + FormatNumber(p.y);
      data += (i == 0 ? " M " : " L ") + point;
      if (i == 0) {
        expected.MoveTo(p);
      } else {
        expected.LineTo(p);
      }
    }
  }
  Draw("ellipse 5 5 1 2\npath \"" + data + "\"\ntext 0 -2 1 \"Ab\"\n");
  const std::string svg = DrawPicture();
  // Each object's path element; the regular expressions of ReadPicture are not for lines of
  // megabytes.
  std::vector<std::string> elements;
  for (std::size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at)) {
    const std::size_t end = svg.find("/>", at);
    ASSERT_NE(end, std::string::npos);
    elements.push_back(svg.substr(at, end - at));
    at = end;
  }
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_TRUE(elements[0].starts_with("<path data-kind=\"ellipse\" fill-rule=\"evenodd\""));
  EXPECT_TRUE(elements[2].starts_with("<path data-kind=\"text\" fill-rule=\"evenodd\""));
  // Neither loop has a Z, so the compound is stroked and its fill is none.
  const std::string head = "<path data-kind=\"compound\" fill=\"none\" d=\"";
  ASSERT_TRUE(elements[1].starts_with(head)) << elements[1].substr(0, 80);
  // Each element was cut just before its "/>", so the one character to drop at the end is the
  // closing quote of d.
  const std::string d = elements[1].substr(head.size(), elements[1].size() - head.size() - 1);
  EXPECT_GT(d.size(), std::size_t{2} << 20);
  // Compared through EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes of them, on a
  // failure.
  EXPECT_TRUE(d == expected.text())
      << "the text differs, or its size: " << d.size() << " for " << expected.text().size();

  // The file holds the same text as the picture in memory.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("picture-" + std::to_string(::getpid()) + ".svg");
  ASSERT_EQ(WritePicture(file), "");
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the comparison, so that a failing one leaves no file behind.
  std::filesystem::remove(file);
  EXPECT_TRUE(written == svg) << written.size() << " bytes written for " << svg.size();
}

TEST_F(PictureTest, ShapesAreWrittenAsTheirClosedOutlines) {
  Draw("ellipse 5 5 1 2\nrect -1 -1 1 1\n");
  const std::vector<PicturedPath> paths = ReadPicture(DrawPicture());
  ASSERT_EQ(paths.size(), 2u);
  for (const PicturedPath& path : paths) {
    ASSERT_TRUE(path.data.fault.empty()) << path.data.fault;
    ASSERT_EQ(path.data.loops.size(), 1u) << path.kind;
    const PathLoop& loop = path.data.loops[0];
    EXPECT_TRUE(loop.closed) << path.kind;
    // The last segment comes back to the start exactly, with no rounding gap for the Z to bridge.
    EXPECT_EQ(loop.segments.back().end, loop.start) << path.kind;
    host::Box2D box;
    ExtendBBox(loop.start, box);
    for (const PathSegment& segment : loop.segments) ExtendBBox(segment.end, box);
    // Only end points went into the box, so this also asks that the ellipse's curves join at its
    // extremes: centre (5,5) with radii 1 and 2 spans 4 to 6 and 3 to 7.
    EXPECT_EQ(box, path.kind == "ellipse" ? (host::Box2D{{4, 3}, {6, 7}})
                                          : (host::Box2D{{-1, -1}, {1, 1}}))
        << path.kind;
  }
}

/// Twice the signed area of a loop's polygon of end points: enough to tell its direction.
double LoopTurn(const PathLoop& loop) {
  double twice = 0;
  host::Point2D from = loop.start;
  for (const PathSegment& segment : loop.segments) {
    // For the unit square (0,0) (1,0) (1,1) (0,1) and back, the terms are 0, 1, 1 and 0, giving 2
    // for an area of 1. No term is added for a missing last edge, so the loop has to end at its
    // start.
    twice += host::Cross2D(from, segment.end);
    from = segment.end;
  }
  return twice;
}

TEST_F(PictureTest, TextIsWrittenAsItsGlyphOutlines) {
  Draw("text 1 1 2 \"O\"\n");
  const std::vector<PicturedPath> paths = ReadPicture(DrawPicture());
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].kind, "text");
  EXPECT_TRUE(paths[0].filled);
  const std::vector<PathLoop>& loops = paths[0].data.loops;
  ASSERT_EQ(loops.size(), 2u) << "the O and its hole";
  EXPECT_TRUE(loops[0].closed && loops[1].closed);
  // A negative product means opposite directions, whichever sign the outline has. Even-odd filling
  // would show the hole either way, so the direction needs this check of its own.
  EXPECT_LT(LoopTurn(loops[0]) * LoopTurn(loops[1]), 0) << "the hole runs against the outline";
}

TEST_F(PictureTest, TheSizeIsTheDrawingsInInches) {
  Draw("rect 1 2 5 4\n");
  const std::string svg = DrawPicture();
  std::smatch match;
  ASSERT_TRUE(
      std::regex_search(svg, match,
                        std::regex("width=\"([^\"]+)in\" height=\"([^\"]+)in\" viewBox=\"([^ ]+) "
                                   "([^ ]+) ([^ ]+) ([^\"]+)\"")));
  const double width = std::stod(match[1]);
  const double height = std::stod(match[2]);
  // The view is as wide and high in units as the picture is in inches, so one drawing unit is one
  // inch.
  EXPECT_EQ(std::stod(match[5]), width);
  EXPECT_EQ(std::stod(match[6]), height);
  // The view holds the rectangle, flipped: y runs from -4 at the top to -2.
  EXPECT_LE(std::stod(match[3]), 1.0);
  EXPECT_LE(std::stod(match[4]), -4.0);
  EXPECT_GE(std::stod(match[3]) + width, 5.0);
  EXPECT_GE(std::stod(match[4]) + height, -2.0);
  EXPECT_LT(width, 4.0 + 1.0) << "a margin, not a page";
}

TEST_F(PictureTest, EveryLayerIsAGroupEvenWhenEmpty) {
  Draw("layer Red 255 0 0\nlayer Blue 0 0 255\nrect 0 0 1 1\n");
  const std::string svg = DrawPicture();
  const std::size_t black = svg.find("data-layer=\"Black\"");
  const std::size_t red = svg.find("data-layer=\"Red\"");
  const std::size_t blue = svg.find("data-layer=\"Blue\"");
  // Only Blue needs this check: npos is the largest value, so a missing Black or Red makes one of
  // the comparisons below fail.
  ASSERT_NE(blue, std::string::npos);
  EXPECT_LT(black, red);
  EXPECT_LT(red, blue);
}

TEST_F(PictureTest, LayerNamesFromOtherProgramsFilesStayWellFormed) {
  // A lone E9 byte is not valid UTF-8 and is taken as Latin-1, where it is the character numbered
  // E9. XML 1.0 has no way to write the control character 01, so a replacement character stands in
  // for it, while valid UTF-8 keeps its bytes.
  host::CreateColorLayer("Caf\xE9 <1>", {1, 2, 3});  // a Latin-1 name from a file
  host::CreateColorLayer("Bad\x01name", {4, 5, 6});  // a control character
  host::CreateColorLayer("Gr\xC3\xBCn", {7, 8, 9});  // already UTF-8
  const std::string svg = DrawPicture();
  EXPECT_NE(svg.find("data-layer=\"Caf&#xE9; &lt;1&gt;\""), std::string::npos);
  EXPECT_NE(svg.find("data-layer=\"Bad&#xFFFD;name\""), std::string::npos);
  EXPECT_NE(svg.find("data-layer=\"Gr\xC3\xBCn\""), std::string::npos);
}

}  // namespace
}  // namespace runner

namespace runner {
namespace {

std::vector<std::uint8_t> FromBase64(const std::string& text) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  unsigned group = 0;
  int bits = 0;
  for (char c : text) {
    const std::size_t digit = kDigits.find(c);
    // The padding sign is not among the digits, so it ends the reading, as would a line break.
    if (digit == std::string::npos) break;
    group = group << 6 | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Each digit adds six bits, and a byte leaves as soon as eight are there: "TW" is 19 and 22,
      // twelve bits, which give 4D and leave four waiting. The mask drops bits that have already
      // gone out.
      bytes.push_back(static_cast<std::uint8_t>(group >> bits & 0xFF));
    }
  }
  return bytes;
}

TEST_F(PictureTest, ARasterImageShowsItsPixelsBeforeTheLayers) {
  host::RasterImageRecord& raster = *host::NewRasterImage();
  raster.width = 10;
  raster.height = 3;
  // Ten pixels at one bit each need two bytes a row, so the three rows take the six bytes below.
  // The last six bits of each row are padding.
  raster.row_bytes = 2;
  raster.resolution = 200;
  raster.scale = 2;
  raster.origin = {1.5, -0.25};
  raster.bits = {0x80, 0x40, 0x00, 0x00, 0xFF, 0xC0};
  // The grey pixels are all white although some bits are set, so a picture made from them would
  // fail the comparison at the end.
  raster.grey.assign(30, 255);
  host::GetHostState().first_raster = &raster;
  const std::string svg = DrawPicture();
  // Resolution 200 at scale 2 leaves 100 pixels to the inch, so 10 by 3 pixels measure 0.1 by
  // 0.03. The y is written with its sign turned, since y runs downwards in SVG.
  const std::regex image(
      "<image data-kind=\"raster\" data-x=\"1.5\" data-y=\"-0.25\" data-dpi=\"100\" x=\"1.5\" "
      "y=\"0.25\" width=\"0.1\" height=\"0.03\" href=\"data:image/png;base64,([^\"]*)\"/>");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(svg, match, image)) << svg;
  // SVG paints in document order, so standing before the groups puts the image beneath the layers.
  EXPECT_LT(svg.find("<image"), svg.find("<g data-layer"));
  // Black on transparent: composed over white, the pixels come back as they were.
  const std::optional<standin::rovix::GreyImage> back =
      standin::rovix::DecodePng(FromBase64(match[1]));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, 10);
  ASSERT_EQ(back->height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool black =
          (raster.bits[static_cast<std::size_t>(y * 2 + x / 8)] & (0x80 >> (x % 8))) != 0;
      EXPECT_EQ(back->grey[static_cast<std::size_t>(y * 10 + x)], black ? 0 : 255) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace runner
