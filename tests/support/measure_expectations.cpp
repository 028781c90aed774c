// The measures that are expectations: they report through the test framework, so the plain
// measures in measure.cpp stay free of it and serve the fuzz targets too.
#include <gtest/gtest.h>

#include "host/entities.h"
#include "tests/support/measure.h"

namespace sarvello::test {

host::Handle OnlyObject(host::Handle layer) {
  const std::size_t count = host::CountChain(layer);
  EXPECT_EQ(count, 1u);
  return count == 1 ? host::GetEntityRecord(host::ListHeadOf(layer)).next : 0;
}

void ExpectBox(const host::Box2D& box, const host::Box2D& expected, double tolerance) {
  EXPECT_NEAR(box.min.x, expected.min.x, tolerance);
  EXPECT_NEAR(box.min.y, expected.min.y, tolerance);
  EXPECT_NEAR(box.max.x, expected.max.x, tolerance);
  EXPECT_NEAR(box.max.y, expected.max.y, tolerance);
}

}  // namespace sarvello::test
