// Tormid's start and the view's pick tolerances.
#include "tormid/exchange/module.h"

#include <gtest/gtest.h>

#include "host/state.h"
#include "standin/session.h"
#include "tormid/exports.h"

namespace tormid {
namespace {

TEST(TormidLibMain, DestroysAFailedModuleObjectAndFailsTheLoad) {
  const int live = standin::LiveModuleObjects();
  standin::FailNextModuleObject();
  EXPECT_EQ(LibMain(nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(standin::LiveModuleObjects(), live);
  EXPECT_EQ(Bound().module, nullptr);

  EXPECT_EQ(LibMain(nullptr, 0, 0, nullptr), 1);
  EXPECT_EQ(Bound().fonts, &host::GetFontTable());
  EXPECT_EQ(Bound().tool, &host::GetToolContext());
  ASSERT_NE(Bound().module, nullptr);
}

TEST(PickTolerances, AreTheViewsOwnNearAndHitRadii) {
  host::ViewRecord view;
  view.near_tolerance = 0.125;
  view.hit_tolerance = 0.03125;
  EXPECT_EQ(GetPickToleranceX(view), 0.125);
  EXPECT_EQ(GetPickToleranceY(view), 0.03125);
}

}  // namespace
}  // namespace tormid
