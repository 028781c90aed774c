// The distortion options dialog as the user drives it: the type list, the icon strip, the type
// scroll bar and the arrows keep one type, and what the dialog shows is read back from the
// paint log.

#include "kelvra/distortion/distort_options_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/point_input.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "kelvra/resources/distortion_dialogs.h"
#include "standin/dialogs/dialog_answers.h"
#include "tests/support/document_test.h"
#include "tests/support/inputs.h"

namespace kelvra {
namespace {

namespace id = resources::distortion_control;
using host::DialogAction;
using standin::PaintedItem;

constexpr host::DialogRect kStripArea{20, 48, 204, 160};
constexpr int kPictureLeft = 220;
constexpr int kPictureTop = 60;

/// The icon square at a strip column (0 to 4) and row.
std::pair<int, int> Square(int shown_column, int row) {
  return {24 + 36 * shown_column, 52 + 36 * row};
}

/// What the dialog shows once every painted item has been laid over the one before: the strip's
/// icons and inverted squares since it was last cleared, the large picture, and every picture
/// drawn in order.
struct Screen {
  std::set<std::pair<int, int>> inverted;
  std::vector<std::string> icons;
  std::vector<std::string> pictures;
  std::vector<PaintedItem> bitmaps;

  static Screen FromLog(const std::vector<PaintedItem>& log) {
    Screen screen;
    for (const PaintedItem& item : log) {
      const std::pair<int, int> corner{item.rect.left, item.rect.top};
      switch (item.kind) {
        case PaintedItem::Kind::kFill:
          if (item.rect.left == kStripArea.left && item.rect.top == kStripArea.top &&
              item.rect.right == kStripArea.right && item.rect.bottom == kStripArea.bottom) {
            screen.inverted.clear();
            screen.icons.clear();
          }
          break;
        case PaintedItem::Kind::kInvert:
          if (!screen.inverted.erase(corner)) screen.inverted.insert(corner);
          break;
        case PaintedItem::Kind::kIcon:
          screen.icons.push_back(item.bitmap);
          break;
        case PaintedItem::Kind::kBitmap:
          if (corner == std::pair{kPictureLeft, kPictureTop}) {
            screen.pictures.push_back(item.bitmap);
          } else {
            screen.bitmaps.push_back(item);
          }
          break;
        case PaintedItem::Kind::kFrame:
          break;
      }
    }
    return screen;
  }
  std::string picture() const { return pictures.empty() ? std::string() : pictures.back(); }
};

struct Words {
  std::int16_t type = 1;
  std::int16_t direction = 0;
  std::int16_t keep_lines = 0;
  std::int16_t preview = 0;
  friend bool operator==(const Words&, const Words&) = default;
};

class DistortOptionsDialogTest : public sarvello::test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    if (Bound().module == nullptr) {
      ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
    }
    host::ClearInput();
    standin::TakePaintedItems();
  }

  static void Queue(DialogAction action) {
    host::UserInput input;
    input.kind = host::UserInput::Kind::kDialog;
    input.dialog = std::move(action);
    host::QueueInput(input);
  }
  static void Press(int control) {
    DialogAction action;
    action.kind = DialogAction::Kind::kPress;
    action.control = control;
    Queue(action);
  }
  static void Choose(int row) {
    DialogAction action;
    action.kind = DialogAction::Kind::kSelect;
    action.control = id::kTypeCombo;
    action.rows = {row};
    Queue(action);
  }
  static void ScrollTo(int bar, int position) {
    DialogAction action;
    action.kind = DialogAction::Kind::kScroll;
    action.control = bar;
    action.number = position;
    Queue(action);
  }
  static void Scroll(int bar, DialogAction::Scroll how) {
    DialogAction action;
    action.kind = DialogAction::Kind::kScroll;
    action.control = bar;
    action.scroll = how;
    Queue(action);
  }
  static void Click(int x, int y) {
    DialogAction action;
    action.kind = DialogAction::Kind::kClick;
    action.point = {static_cast<double>(x), static_cast<double>(y)};
    Queue(action);
  }
  static void Tick(int timer, int ticks) {
    DialogAction action;
    action.kind = DialogAction::Kind::kTimer;
    action.control = timer;
    action.number = ticks;
    Queue(action);
  }
  static void Answer(host::UserInput::Reply reply) {
    host::QueueInput(sarvello::test::AnswerWith(reply));
  }

  /// Runs the dialog on the words; the paint log of the run is kept in `screen_`.
  int Run(Words& words) {
    const int result = RunDistortOptions(host::GetHostState().frame_window, &words.type,
                                         &words.direction, &words.keep_lines, &words.preview);
    screen_ = Screen::FromLog(standin::TakePaintedItems());
    return result;
  }
  /// Runs the dialog from a type, with the actions queued, and gives the type it returns.
  int TypeAfter(std::int16_t type) {
    Words words;
    words.type = type;
    EXPECT_EQ(Run(words), 1);
    return words.type;
  }

  Screen screen_;
};

TEST_F(DistortOptionsDialogTest, OkWritesTheFourWordsBackAndCancelNone) {
  Choose(11);
  Press(id::kBothDirections);
  Press(id::kKeepLines);
  Press(id::kPreview);
  Answer(host::UserInput::Reply::kOk);
  Words words;
  ASSERT_EQ(Run(words), 1);
  EXPECT_EQ(words, (Words{12, 1, 1, 1}));

  Press(id::kVerticalOnly);
  Press(id::kKeepLines);
  Choose(0);
  Answer(host::UserInput::Reply::kCancel);
  EXPECT_EQ(Run(words), 0);
  EXPECT_EQ(words, (Words{12, 1, 1, 1}));

  // With no actions the dialog presses OK: the words come back as they went in.
  EXPECT_EQ(Run(words), 1);
  EXPECT_EQ(words, (Words{12, 1, 1, 1}));
}

TEST_F(DistortOptionsDialogTest, TheListHoldsTheTwentySixTypesInTableOrder) {
  std::array<host::ItemDataInfo, kDistortItemCount> items;
  const std::string names = host::LoadStringNumber(8003) + host::LoadStringNumber(8004);
  host::InitItemDataList(items[kTypeItem], names, 0);
  ASSERT_EQ(items[kTypeItem].rows.size(), 26u);
  EXPECT_EQ(items[kTypeItem].rows.front(), "Quadrilateral");
  EXPECT_EQ(items[kTypeItem].rows[7], "Perspective view");
  EXPECT_EQ(items[kTypeItem].rows[8], "Arc");
  EXPECT_EQ(items[kTypeItem].rows[23], "Corner");
  EXPECT_EQ(items[kTypeItem].rows[24], "Cylinder");
  EXPECT_EQ(items[kTypeItem].rows.back(), "Sphere");
  for (const std::string& row : items[kTypeItem].rows) EXPECT_FALSE(row.empty());
}

TEST_F(DistortOptionsDialogTest, OpeningShowsTheTypeTheArrowsAndTheDirectionPictures) {
  Words words;
  words.type = 4;
  ASSERT_EQ(Run(words), 1);
  EXPECT_EQ(screen_.picture(), "DT3");
  EXPECT_EQ(screen_.inverted, (std::set{Square(3, 0)}));
  // Columns 0 to 4 of three rows.
  EXPECT_EQ(screen_.icons.size(), 15u);
  std::vector<std::pair<std::string, std::pair<int, int>>> bitmaps;
  for (const PaintedItem& item : screen_.bitmaps) {
    bitmaps.push_back({item.bitmap, {item.rect.left, item.rect.top}});
  }
  const std::vector<std::pair<std::string, std::pair<int, int>>> expected = {
      {"BM900", {40, 190}},
      {"BM906", {40, 255}},
      {"LEFTFASTARROW", {110, 80}},
      {"RIGHTFASTARROW", {180, 80}}};
  EXPECT_EQ(bitmaps, expected);
}

TEST_F(DistortOptionsDialogTest, TheLastTypeScrollsTheStripToThreeAndLightsTheFifthIconOfRowThree) {
  Choose(25);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(TypeAfter(1), 26);
  EXPECT_EQ(screen_.picture(), "DT25");
  EXPECT_EQ(screen_.inverted, (std::set{Square(4, 2)}));
  // Columns 3 to 7: the last row's icons are types 21 to 25, all there.
  EXPECT_EQ(screen_.icons.size(), 15u);
  EXPECT_EQ(screen_.icons.back(), "DT25");
}

TEST_F(DistortOptionsDialogTest, TheStripFollowsTheTypeOnlyPastItsFifthColumn) {
  struct Case {
    int row;                 // chosen in the list
    int highlighted_column;  // in the strip, or -1 for none shown
    int highlighted_row;
  };
  // Type index 14 is column 5: the strip moves to 1. Index 12 (column 3) puts it back at 0.
  for (const Case& c : {Case{14, 4, 1}, Case{12, 3, 1}, Case{8, 4, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.row);
    ScrollTo(id::kStripBar, 4);
    Choose(c.row);
    Answer(host::UserInput::Reply::kOk);
    EXPECT_EQ(TypeAfter(1), c.row + 1);
    EXPECT_EQ(screen_.inverted, (std::set{Square(c.highlighted_column, c.highlighted_row)}));
  }
}

TEST_F(DistortOptionsDialogTest, AClickPicksTheIconUnderItAndNothingElse) {
  struct Case {
    int strip;
    int x, y;
    int type;  // returned, or 1 when the click does nothing
  };
  const Case cases[] = {
      {0, 24, 52, 1},                           // type index 0's corner
      {0, 60, 52, 2},                           // the second icon
      {0, 24 + 36 * 2 + 31, 52 + 36 + 31, 12},  // the last unit of index 11's square
      {2, 24 + 36 + 5, 52 + 72 + 5, 22},        // strip at 2: column 3 of row 2
      {0, 24 + 32, 60, 1},                      // in the gap between two icons
      {0, 30, 52 + 32, 1},                      // in the gap between two rows
      {4, 24 + 36 * 4 + 5, 52 + 72 + 5, 1},     // the empty cell, row 2 column 8
      {0, 196, 60, 1},                          // past the box on the last column's icon
      {0, 180, 152, 1},                         // below the box on the last row's icon
      {0, 23, 60, 1},                           // left of the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    if (c.strip != 0) ScrollTo(id::kStripBar, c.strip);
    Click(c.x, c.y);
    Answer(host::UserInput::Reply::kOk);
    EXPECT_EQ(TypeAfter(1), c.type);
  }
}

TEST_F(DistortOptionsDialogTest, AClickMovesTheHighlightWithoutRedrawingTheStrip) {
  Click(60, 52 + 36);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(TypeAfter(1), 11);
  EXPECT_EQ(screen_.picture(), "DT10");
  EXPECT_EQ(screen_.inverted, (std::set{Square(1, 1)}));
  EXPECT_EQ(screen_.icons.size(), 15u);
}

TEST_F(DistortOptionsDialogTest, AStripScrolledAwayFromTheTypeHighlightsNoIcon) {
  ScrollTo(id::kStripBar, 3);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(TypeAfter(2), 2);
  EXPECT_TRUE(screen_.inverted.empty());
  EXPECT_EQ(screen_.icons.front(), "DT3");

  // A repaint draws the picture and the strip again: still no icon lit.
  std::array<host::ItemDataInfo, kDistortItemCount> items;
  host::InitItemDataList(items[kTypeItem],
                         host::LoadStringNumber(8003) + host::LoadStringNumber(8004), 1);
  TKVDistortDialog dialog(nullptr, items);
  dialog.Create(200);
  dialog.SetupWindow();
  dialog.ScrollBarObject(id::kStripBar)->ThumbTrack(3);
  standin::TakePaintedItems();
  host::DialogMessage paint{host::dialog_message::kPaint, 0, 0, 0};
  dialog.Dispatch(paint);
  const Screen repainted = Screen::FromLog(standin::TakePaintedItems());
  EXPECT_EQ(repainted.picture(), "DT1");
  EXPECT_TRUE(repainted.inverted.empty());
  dialog.Destroy();
}

TEST_F(DistortOptionsDialogTest, TheTypeBarSetsTheListAndTheStrip) {
  ScrollTo(id::kTypeBar, 16);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(TypeAfter(1), 17);
  EXPECT_EQ(screen_.picture(), "DT16");
  EXPECT_EQ(screen_.inverted, (std::set{Square(4, 1)}));

  // At the end of its range a step changes nothing and draws nothing.
  Scroll(id::kTypeBar, DialogAction::Scroll::kLineDown);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(TypeAfter(26), 26);
  EXPECT_EQ(screen_.pictures, (std::vector<std::string>{"DT25"}));
}

TEST_F(DistortOptionsDialogTest, TheArrowsWrapAndStopAfterOneFullCycle) {
  // The left arrow from the first type goes to the last.
  Press(id::kLeftArrow);
  Tick(0, 1);
  Answer(host::UserInput::Reply::kOk);
  EXPECT_EQ(TypeAfter(1), 26);
  EXPECT_EQ(screen_.inverted, (std::set{Square(4, 2)}));

  // Asked for more ticks than a cycle, the timer stops after 26, on the type it started from.
  for (const int timer : {0, 1}) {
    SCOPED_TRACE(timer);
    Press(timer == 0 ? id::kLeftArrow : id::kRightArrow);
    Tick(timer, 40);
    Answer(host::UserInput::Reply::kOk);
    EXPECT_EQ(TypeAfter(8), 8);
    // The opening picture and one for each tick.
    EXPECT_EQ(screen_.pictures.size(), 27u);
    EXPECT_EQ(screen_.pictures[1], timer == 0 ? "DT6" : "DT8");
    EXPECT_EQ(screen_.inverted, (std::set{Square(4, 0)}));
  }
}

TEST_F(DistortOptionsDialogTest, ASecondPressRestartsTheCount) {
  Press(id::kRightArrow);
  Tick(1, 10);
  Press(id::kRightArrow);
  Tick(1, 40);
  Answer(host::UserInput::Reply::kOk);
  // 10 steps, then a full cycle of 26 more.
  EXPECT_EQ(TypeAfter(1), 11);
  EXPECT_EQ(screen_.pictures.size(), 37u);
}

}  // namespace
}  // namespace kelvra
