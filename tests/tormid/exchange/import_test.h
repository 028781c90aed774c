#pragma once
// What the reader tests share: a fresh document with Tormid bound to it, a file made from a
// string, and short ways to look at what a reader built.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid::test {

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs a reader on a temporary file that holds these bytes, as the program runs a step.
  int Read(int (*reader)(std::FILE*), const std::string& bytes);
};

/// The paths, ellipses and texts of a layer (or of every layer for 0), oldest first.
std::vector<host::Handle> ObjectsOf(host::Handle layer);
/// Every object of every drawing layer.
std::vector<host::Handle> AllObjects();
/// The points of a path's nodes: the start, then each node's end.
std::vector<host::Point2D> NodePoints(host::Handle path);
/// The signed area of a path, cubics flattened finely.
double PathArea(host::Handle path);
/// True when every coordinate of every node of every object is finite.
bool AllCoordinatesFinite();
/// The anchor of a text object's run.
host::Point2D TextAnchor(host::Handle text);

void ExpectNear(host::Point2D actual, host::Point2D expected, double tolerance = 1e-9);

}  // namespace tormid::test
