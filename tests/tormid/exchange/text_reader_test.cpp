#include "host/dialogs.h"
#include "host/entities.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/text.h"
#include "standin/dialogs/dialog_answers.h"
#include "tests/tormid/exchange/import_test.h"
#include "tormid/exports.h"

namespace tormid::test {
namespace {

using host::Point2D;

class TextReaderTest : public ImportTest {
 protected:
  void TearDown() override {
    standin::SetTabStopsAnswer({});
    ImportTest::TearDown();
  }
  int Import(const std::string& text, Point2D click) {
    host::UserInput input;
    input.point = click;
    host::QueueInput(input);
    return Read(ReadText, text);
  }
  host::FontLineMetrics Metrics() const {
    const host::HostState& state = host::GetHostState();
    return host::GetFontLineMetrics(state.font, state.text_size);
  }
};

TEST_F(TextReaderTest, TabsMoveToTheStopsAndLinesGoDown) {
  EXPECT_EQ(Import("A\tB\n\n\t\tC\n", {1, 10}), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 3u);
  const host::FontLineMetrics metrics = Metrics();
  const double a = metrics.ascent;
  const double line = metrics.ascent + metrics.descent;
  ExpectNear(TextAnchor(objects[0]), {1, 10 - a});
  ExpectNear(TextAnchor(objects[1]), {3, 10 - a});
  ExpectNear(TextAnchor(objects[2]), {5, 10 - a - 2 * line});
}

TEST_F(TextReaderTest, CancellingTheDialogOrThePointReadsNothing) {
  standin::SetTabStopsAnswer({true, std::nullopt});
  EXPECT_EQ(Import("A\n", {1, 1}), 0);
  standin::SetTabStopsAnswer({});
  EXPECT_EQ(Read(ReadText, "A\n"), 0);  // no point given
  EXPECT_TRUE(AllObjects().empty());
}

TEST_F(TextReaderTest, PiecesBeyondTheLastStopStepByFiveBlanks) {
  host::TabStopsSettings narrow;
  narrow.widths.fill(0.01);
  standin::SetTabStopsAnswer({false, narrow});
  EXPECT_EQ(Import("WWWW\tX\n", {0, 0}), 1);
  const auto objects = AllObjects();
  ASSERT_EQ(objects.size(), 2u);
  const host::HostState& state = host::GetHostState();
  const double step = 5 * host::GetCharAdvance(state.font, ' ', state.text_size);
  const double first_right = host::GetEntityBox(objects[0]).max.x;
  const double x = TextAnchor(objects[1]).x;
  EXPECT_GT(x, first_right);
  EXPECT_LE(x - first_right, step + 1e-9);
  EXPECT_NEAR(std::fmod(x - 0.1, step), 0.0, 1e-9);
}

TEST_F(TextReaderTest, NullStreamReadsNothing) { EXPECT_EQ(ReadText(nullptr), 0); }

}  // namespace
}  // namespace tormid::test
