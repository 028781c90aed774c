// The cache of running sums: however many paths ask, it holds a bounded number, and the paths
// asked for last are always among them with the sums last written.

#include "standin/pallund/path_sums_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace standin::pallund {
namespace {

TEST(PathSumsCacheTest, TheLastFourPathsAskedForAreKeptWithTheirSums) {
  PathSumsCache cache;
  std::mt19937 random(7);
  // Handles from a small range come back often, from a large one rarely: both hits and misses.
  std::uniform_int_distribution<host::Handle> near(32, 96);
  std::uniform_int_distribution<host::Handle> far(32, 1'000'000);
  std::deque<host::Handle> recent;  // distinct, the latest first
  for (int step = 0; step < 200'000; ++step) {
    const host::Handle path = step % 3 == 0 ? far(random) : near(random);
    PathSums* found = cache.Find(path);
    if (found != nullptr) {
      // What was written last for this path, or it would not be found.
      EXPECT_EQ(found->twice_area, static_cast<double>(path)) << "path " << path;
    }
    PathSums& kept = cache.Keep(path);
    if (found != nullptr) {
      EXPECT_EQ(&kept, found);
    } else {
      EXPECT_EQ(kept.twice_area, 0.0) << "fresh sums for path " << path;
    }
    kept.twice_area = static_cast<double>(path);
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.push_front(path);
    if (recent.size() > 4) recent.pop_back();
    for (host::Handle latest : recent) {
      ASSERT_NE(cache.Find(latest), nullptr) << "path " << latest << " at step " << step;
    }
  }
}

TEST(PathSumsCacheTest, ManyPathsLeaveABoundedNumberKept) {
  PathSumsCache cache;
  constexpr host::Handle kPaths = 100'000;
  for (host::Handle path = 32; path < 32 + kPaths; ++path) cache.Keep(path).twice_area = 1.0;
  int kept = 0;
  for (host::Handle path = 32; path < 32 + kPaths; ++path) kept += cache.Find(path) != nullptr;
  EXPECT_GT(kept, 1000);
  EXPECT_LE(static_cast<std::size_t>(kept), PathSumsCache::kCapacity);
  cache.Clear();
  EXPECT_EQ(cache.Find(32 + kPaths - 1), nullptr);
}

}  // namespace
}  // namespace standin::pallund
