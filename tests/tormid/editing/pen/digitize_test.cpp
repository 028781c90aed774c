// The Digitize command's offsets: which of outline, inline and drawn path stay.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/entity_offset.h"
#include "host/geometry.h"
#include "host/module_start.h"
#include "host/params/digitize.h"
#include "host/state.h"
#include "tests/support/inputs.h"
#include "tests/support/measure.h"
#include "tests/tormid/editing/pen/pen_test_support.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Handle;
using host::Point2D;
using host::StatusWord;

/// Binds both modules to the host's records, as the program does when it loads them: the offsets
/// run in the geometry module, loaded beside this one.
bool BindModules() {
  // The static local runs the binding once per process; later tests only read the stored result.
  static const bool bound = [] {
    Dl_info info{};
    // Finds the file of the loaded module that defines OffsetEntity, so no library path has to be
    // known here.
    if (::dladdr(reinterpret_cast<void*>(&OffsetEntity), &info) == 0) return false;
    // RTLD_NOLOAD returns a handle only if the module is already loaded. A second copy would have
    // its own state, and binding that would leave the one in use unbound.
    void* module = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!module) return false;
    // Both modules export a LibMain, so the geometry module's has to be looked up through its own
    // handle. The plain name in the return below means the other one.
    auto geometry_main = reinterpret_cast<decltype(&LibMain)>(::dlsym(module, "LibMain"));
    return geometry_main && geometry_main(nullptr, 0, 0, "") == 1 &&
           LibMain(nullptr, 0, 0, "") == 1;
  }();
  return bound;
}

class DigitizeTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // A fatal failure in SetUp keeps googletest from running the test body, so no offset runs on
    // unbound modules.
    ASSERT_TRUE(BindModules());
  }
  // With end set to false the queue simply runs dry after the last click.
  int Digitize(const std::vector<Point2D>& clicks, bool end = true) {
    Clicks(clicks);
    if (end) End();
    return Run(&HF_Digitize, params_);
  }
  host::DigitizeParams params_;
};

// Both lists trace the same 2 by 2 square, and the fifth click on the start point closes it.
const std::vector<Point2D> kCounterClockwise = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
const std::vector<Point2D> kClockwise = {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}};

TEST_F(DigitizeTest, AClosedPathBecomesItsOutlineAndInlineInEitherDirection) {
  params_.offset = 1;
  params_.outline_distance = 0.25;
  params_.inline_distance = 0.25;
  for (const auto* clicks : {&kCounterClockwise, &kClockwise}) {
    // The objects of the first pass stay in the drawing, so the second pass finds its own from
    // this index on.
    const std::size_t before = ObjectsIn().size();
    EXPECT_EQ(Digitize(*clicks), 1);
    EXPECT_EQ(status_.status, StatusWord::kDone);
    const std::vector<Handle> objects = ObjectsIn();
    ASSERT_EQ(objects.size(), before + 2);  // the drawn path went
    ExpectBox(BoxOf(objects[before]), {{-0.25, -0.25}, {2.25, 2.25}}, 1e-9);
    // The outline comes first and the inline second. A distance of 0.25 on every side leaves the
    // inline 2 - 0.5 = 1.5 wide and high, with an area of 2.25.
    EXPECT_NEAR(AbsoluteArea(objects[before + 1]), 2.25, 1e-9);
    ExpectBox(BoxOf(objects[before + 1]), {{0.25, 0.25}, {1.75, 1.75}}, 1e-9);
  }
}

TEST_F(DigitizeTest, TheDrawingWithItsOffsetsIsOneUndoStep) {
  params_.offset = 1;
  params_.outline_distance = 0.25;
  params_.inline_distance = 0.25;
  EXPECT_EQ(Digitize(kCounterClockwise), 1);
  ASSERT_EQ(ObjectsIn().size(), 2u);
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(DigitizeTest, AClosedPathWithOnlyAnOutlineKeepsItself) {
  params_.offset = 1;
  // No inline distance is set here, and then the drawn path stays as the first object, with its
  // area of 4 and the outline after it.
  params_.outline_distance = 0.25;
  EXPECT_EQ(Digitize(kCounterClockwise), 1);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NEAR(SignedArea(objects[0]), 4.0, 1e-12);
  ExpectBox(BoxOf(objects[1]), {{-0.25, -0.25}, {2.25, 2.25}}, 1e-9);
}

TEST_F(DigitizeTest, AnOpenPathGetsItsOutlineOnly) {
  params_.offset = 1;
  params_.outline_distance = 0.25;
  params_.inline_distance = 0.25;
  // An open path has no inside, so the inline distance has no effect. The one object left is a
  // closed outline around the line, 0.25 away on all sides.
  EXPECT_EQ(Digitize({{0, 0}, {4, 0}}), 1);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(host::IsClosedPath(objects[0]));
  ExpectBox(BoxOf(objects[0]), {{-0.25, -0.25}, {4.25, 0.25}}, 1e-9);  // round ends
}

TEST_F(DigitizeTest, WithoutTheOffsetTheDrawnPathAndTheEnginesStatusStay) {
  // A distance alone does nothing while the offset switch is not set. The return value and the
  // status are separate: the command returns 1 for the path it drew although the status is
  // kNothingDone.
  params_.outline_distance = 0.25;
  EXPECT_EQ(Digitize({{0, 0}, {4, 0}}, /*end=*/false), 1);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);  // the input ran out
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_NEAR(OutlineLength(ObjectsIn()[0]), 4.0, 1e-12);
}

TEST_F(DigitizeTest, TheDialogKeepsTheRecordOrIsCancelled) {
  params_.outline_distance = 0.5;
  EXPECT_EQ(HDH_Digitize(&params_), 1);
  EXPECT_EQ(params_.outline_distance, 0.5);
  // The first call had no input waiting and accepted the record as it was; a queued cancel makes
  // the dialog return 0.
  host::QueueInput(Cancel());
  EXPECT_EQ(HDH_Digitize(&params_), 0);
}

}  // namespace
}  // namespace sarvello::test
