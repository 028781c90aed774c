// Welds, cuts out, takes the common part of and outlines two shapes that the bytes describe
// (rectangles, circles and letters of the stand-in's fonts, placed on a sixteenth-inch grid),
// as the program runs the commands, and aborts when a truth of geometry fails: the weld's and
// the common part's areas add up to the two shapes' areas, the cutout is the first shape less the
// common part, an outline covers the shape and no more than the shape's band of that width, and
// every path written closes, with each hole inside an outline.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/params/merge.h"
#include "host/params/outline.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "standin/session.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::fuzz {
namespace {

using host::Handle;

/// Areas agree to this fraction of the shapes' areas, and this many square inches more: the engine
/// drops every region it walks of less than 1e-6 square inch (a pocket a thousandth of an inch
/// across between a letter's serif and a circle), of which one result may hold a few.
constexpr double kRelativeTolerance = 1e-6;
constexpr double kAbsoluteTolerance = 4e-6;
/// Where two outlines run closer than the engine's junction tolerance, the sliver between them
/// may fall on either side (an O over the bowl of a Q of the same face, a few hundred-thousandths
/// of an inch apart along its side): at most that wide along the length where they run together,
/// measured on pieces whose chords may stray from the curves by as much again.
constexpr double kJunctionTolerance = 1e-4;
constexpr double kGrid = 1.0 / 16;
/// How far an outline's fitted curves may stray from the true offset, in inches.
constexpr double kOffsetSlack = 0.01;
/// The area of a unit circle drawn as four cubics, a little more than pi.
constexpr double kCubicCircle = 3.1422;

/// The input, a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

[[noreturn]] void Fail(const char* truth, double found, double expected) {
  std::fprintf(stderr, "%s: %.17g, not %.17g\n", truth, found, expected);
  std::abort();
}

/// `scale` is the two shapes' areas, `sliver` the most area that may fall on either side where
/// their outlines run together.
void ExpectNear(const char* truth, double found, double expected, double scale, double sliver) {
  if (std::abs(found - expected) > kRelativeTolerance * scale + kAbsoluteTolerance + sliver) {
    Fail(truth, found, expected);
  }
}

/// A rectangle, a circle of four cubics or a letter, in the current layer.
Handle DrawShape(Bytes& bytes) {
  const int kind = bytes.Next() % 3;
  const host::Point2D corner{kGrid * bytes.Next() / 4, kGrid * bytes.Next() / 4};
  const double size = kGrid * (1 + bytes.Next() % 48);
  if (kind == 0) {
    const double height = kGrid * (1 + bytes.Next() % 48);
    return test::DrawRectangle(corner, {corner.x + size, corner.y + height});
  }
  if (kind == 1) return test::DrawCircle(corner, size / 2);
  static const std::string kLetters = "ABDEGKMOPQRSWXabdegkmopqsw&@%8";
  static const char* const kFonts[] = {"DejaVu Sans", "DejaVu Serif"};
  const char letter = kLetters[static_cast<std::size_t>(bytes.Next()) % kLetters.size()];
  const test::Lettering lettering{kFonts[bytes.Next() % 2], size, corner};
  const Handle text = test::DrawWord(std::string(1, letter), lettering, host::lists::kFirstScratch);
  const Handle layer = test::CurrentList();
  const std::size_t before = host::CountChain(layer);
  if (text == 0 || !host::CopyEntityAsPaths(text, layer)) std::abort();
  host::ClearEntityList(host::lists::kFirstScratch);
  if (host::CountChain(layer) != before + 1) std::abort();  // one glyph, one object
  return host::GetEntityRecord(host::ListHeadOf(layer)).last;
}

std::vector<Handle> Paths(Handle object) {
  if (!host::GetEntityRecord(object).IsContainer(host::SubKind::kCompound)) return {object};
  std::vector<Handle> paths;
  for (Handle path : host::Members(object)) paths.push_back(path);
  return paths;
}

bool Inside(const host::Box2D& inner, const host::Box2D& outer) {
  constexpr double kSlack = 1e-9;
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

/// The area that the objects cover; aborts on a path that does not close or a hole that lies
/// outside every outline of its compound.
double CoveredArea(const std::vector<Handle>& objects) {
  double area = 0.0;
  for (Handle object : objects) {
    const double sign = test::SignedArea(object) < 0 ? -1.0 : 1.0;
    std::vector<host::Box2D> outlines;
    for (Handle path : Paths(object)) {
      if (!test::IsClosed(path)) Fail("a written path is open", 0, 1);
      if (sign * test::SignedArea(path) > 0) outlines.push_back(test::BoxOf(path));
    }
    for (Handle path : Paths(object)) {
      if (sign * test::SignedArea(path) > 0) continue;
      bool held = false;
      for (const host::Box2D& outline : outlines) held = held || Inside(test::BoxOf(path), outline);
      if (!held) Fail("a hole lies outside every outline", 0, 1);
    }
    area += test::AbsoluteArea(object);
  }
  return area;
}

std::vector<Handle> ObjectsInCurrentLayer() {
  std::vector<Handle> objects;
  for (Handle object : host::Members(test::CurrentList())) objects.push_back(object);
  return objects;
}

/// Runs the command on the selection as a job step; the area that the objects it wrote cover,
/// then undone. NaN when the command refused.
template <class Params>
double AreaAfter(int (*command)(host::FuncStatus*, Params*), Params& params,
                 const std::vector<Handle>& selected) {
  host::ClearSelection();
  for (Handle object : selected) host::AddToSelection(object);
  const std::vector<Handle> before = ObjectsInCurrentLayer();
  host::FuncStatus status;
  host::BeginCommand();
  const int result = command(&status, &params);
  const bool done = status.status == host::StatusWord::kDone;
  host::EndCommand(done);
  standin::TakeMessages();
  if (!done) return std::nan("");
  std::vector<Handle> written = ObjectsInCurrentLayer();
  std::erase_if(written, [&](Handle object) {
    return std::find(before.begin(), before.end(), object) != before.end();
  });
  const double area = CoveredArea(written);
  if (result != 1 || !host::Undo()) std::abort();
  return area;
}

double Merge(host::MergeKind kind, Handle a, Handle b) {
  host::MergeObjectsParams params;
  params.fKind = kind;
  return AreaAfter(HF_MergeObjects, params, {a, b});
}

void CheckShapes(Bytes& bytes) {
  const Handle a = DrawShape(bytes);
  const Handle b = DrawShape(bytes);
  const double area_a = test::AbsoluteArea(a), area_b = test::AbsoluteArea(b);
  const double scale = area_a + area_b;
  const double together = std::max(test::LengthNear(a, b, 2 * kJunctionTolerance),
                                   test::LengthNear(b, a, 2 * kJunctionTolerance));
  const double sliver = kJunctionTolerance * together;

  const double weld = Merge(host::MergeKind::kWeld, a, b);
  const double common = Merge(host::MergeKind::kCommon, a, b);
  const double cutout = Merge(host::MergeKind::kCutout, a, b);
  if (!std::isnan(weld) && !std::isnan(common)) {
    ExpectNear("weld and common against the two shapes", weld + common, area_a + area_b, scale,
               sliver);
  }
  if (!std::isnan(cutout) && !std::isnan(common)) {
    ExpectNear("cutout against the first shape less common", cutout, area_a - common, scale,
               sliver);
  }

  host::OutlineParams outline;
  outline.distance = kGrid * (1 + bytes.Next() % 8);
  outline.corner = 1;  // round: the outline is the shape's band of that width
  outline.contour_only = true;
  const double grown = AreaAfter(HF_DrawOutline, outline, {a});
  if (std::isnan(grown)) return;
  // The band of width d round a shape covers at most its length times d, and a disc of d for
  // each loop's turn; the offset's curves may stray from the true offset by kOffsetSlack.
  const double d = outline.distance + kOffsetSlack;
  const double loops = static_cast<double>(Paths(a).size());
  const double most = area_a + test::OutlineLength(a) * d + loops * kCubicCircle * d * d;
  if (grown < area_a - kRelativeTolerance * scale - kAbsoluteTolerance)
    Fail("an outline covers less", grown, area_a);
  if (grown > most) Fail("an outline covers more than the band", grown, most);
}

}  // namespace
}  // namespace sarvello::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bound = LibMain(nullptr, 0, 0, "") == 1;
  if (!bound) std::abort();
  host::ResetHost();
  host::ClearInput();
  standin::TakeMessages();
  sarvello::fuzz::Bytes bytes(data, size);
  sarvello::fuzz::CheckShapes(bytes);
  return 0;
}
