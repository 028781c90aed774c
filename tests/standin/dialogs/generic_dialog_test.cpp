// The modules' dialogs without pixels: items bound by kind, the user's actions played from the
// input queue with the notifications a window system sends, and runs that always end.

#include <gtest/gtest.h>

#include "host/dialogs.h"
#include "host/point_input.h"
#include "host/windowing.h"
#include "standin/dialogs/dialog_answers.h"
#include "tests/support/document_test.h"
#include "tests/support/inputs.h"

namespace sarvello::test {
namespace {

using host::ControlKind;
using host::DialogAction;
using host::DialogMessage;
using host::ItemDataInfo;
using host::ItemKind;
using host::ItemValueType;
namespace style = host::control_style;

// Plays queued user actions into dialogs that run without a screen, then compares the bound items,
// the messages sent and the inputs left over. Actions are queued before the run, because the run
// takes them from the queue. When they run out the dialog accepts as OK, but it cancels after a
// refused OK, or when it finds nothing left for a template that already used actions since the
// last ClearInput.
const host::DialogTemplate& TestTemplate() {
  static const host::DialogTemplate dialog{
      "TestDialog",
      "Test",
      {
          {ControlKind::kEdit, 100, "", 0},
          {ControlKind::kEdit, 101, "", 0},
          {ControlKind::kEdit, 200, "", style::kDisabled},
          {ControlKind::kRadioButton, 300, "A", 0},
          {ControlKind::kRadioButton, 301, "B", 0},
          {ControlKind::kCheckBox, 400, "Check", 0},
          {ControlKind::kComboBox, 700, "", style::kDropDownList},
          {ControlKind::kListBox, 600, "", style::kNotify | style::kMultipleSelection},
          {ControlKind::kScrollBar, 800, "", 0},
          {ControlKind::kButton, 500, "Go", 0},
          {ControlKind::kButton, 501, "Off", style::kDisabled},
          {ControlKind::kButton, host::kIdCancel, "Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton},
      }};
  return dialog;
}

/// Records every message it is sent, can refuse OK, and starts a timer on button 500.
class RecordingDialog : public host::TKVGenericDialog {
 public:
  RecordingDialog(std::span<ItemDataInfo> items, bool refuse_ok = false)
      : TKVGenericDialog(nullptr, TestTemplate(), items), refuse_ok_(refuse_ok) {
    // Messages reach Record only if their key is listed here, and the expected sequences in the
    // tests count on that, so adding a key can break them.
    for (int key : {host::CommandKey(100), host::CommandKey(101), host::CommandKey(400),
                    host::CommandKey(700), host::CommandKey(600), host::CommandKey(host::kIdOk),
                    host::dialog_message::kChildResponse, host::dialog_message::kTimer,
                    host::dialog_message::kLButtonDown, host::dialog_message::kPaint}) {
      Respond(key, &RecordingDialog::Record);
    }
    Respond(host::CommandKey(500), &RecordingDialog::StartTimer);
  }
  void SetupWindow() override {
    TKVGenericDialog::SetupWindow();
    // The call reaches the same list box each time: both rows land in one list, and a test later
    // reads the selection through it. Two rows are needed so that row 1 can be selected.
    CreateListBoxObject(600)->AddString("one");
    CreateListBoxObject(600)->AddString("two");
    ScrollBarObject(800)->SetRange(0, 25);
  }

  std::vector<DialogMessage> messages;

 private:
  void Record(DialogMessage& message) {
    messages.push_back(message);
    // Returning before DefaultProcessing is the refusal. The message was stored first, so a
    // refused OK is still in the list.
    if (message.key == host::CommandKey(host::kIdOk) && refuse_ok_) return;
    // The tick count rises only for timer messages, since && stops at the first false operand. The
    // message's wparam carries the timer's number, the 7 given to SetTimer.
    if (message.key == host::dialog_message::kTimer && ++ticks_ == 3) KillTimer(message.wparam);
    DefaultProcessing(message);
  }
  void StartTimer(DialogMessage& /*message*/) { SetTimer(7, 600); }
  bool refuse_ok_;
  int ticks_ = 0;
};

// Builds a dialog input whose number and rows depend on the kind: number is how many ticks to play
// for a timer, while rows are the rows to select in a list or the three colour parts for the
// chooser. Fields that a kind doesn't need keep their defaults.
host::UserInput Action(DialogAction::Kind kind, int control, std::string text = {},
                       double number = 0.0, std::vector<int> rows = {}) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kDialog;
  input.dialog.kind = kind;
  input.dialog.control = control;
  input.dialog.text = std::move(text);
  input.dialog.number = number;
  input.dialog.rows = std::move(rows);
  return input;
}

class GenericDialogTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    host::ClearInput();
    // These locals end with SetUp, so the tests look at the values held in items_, through its
    // fields or ReadItemData, and not at the variables.
    double width = 2.5;
    std::string name = "Sign";
    std::int16_t side = 1;
    bool check = true;
    host::InitItemData(items_[0], ItemKind::kEdit, ItemValueType::kText, &name);
    host::InitItemData(items_[1], ItemKind::kEdit, ItemValueType::kDoubleWithUnit, &width);
    // Value 1 stands for the second radio button, B; pressing A (control 300) makes it 0.
    host::InitItemDataPair(items_[2], 2, ItemValueType::kShort, &side);
    host::InitItemData(items_[3], ItemKind::kCheckBox, ItemValueType::kFlag, &check);
    // An @ ends each row and rows count from 0, so the list starts on Bulge (1), and Wave is 2.
    host::InitItemDataList(items_[4], "Arc@Bulge@Wave@", 1);
  }
  int Run(host::TKVGenericDialog& dialog) { return module_.ExecDialog(dialog); }
  static std::vector<int> Keys(const std::vector<DialogMessage>& messages) {
    std::vector<int> keys;
    for (const DialogMessage& message : messages) keys.push_back(message.key);
    return keys;
  }

  host::TModule module_{"test", nullptr, ""};
  std::array<ItemDataInfo, 5> items_;
};

TEST_F(GenericDialogTest, ItemsShowTheirValuesAndOkReadsTheControlsBack) {
  // No OK is queued: once the five actions are used up, the run accepts by itself.
  host::QueueInput(Action(DialogAction::Kind::kSet, 100, "Open"));
  host::QueueInput(Action(DialogAction::Kind::kSet, 101, " 3.25 "));
  host::QueueInput(Action(DialogAction::Kind::kPress, 300));
  host::QueueInput(Action(DialogAction::Kind::kPress, 400));
  host::QueueInput(Action(DialogAction::Kind::kSet, 700, "Wave"));
  RecordingDialog dialog(items_);
  EXPECT_EQ(Run(dialog), host::kIdOk);

  // Each variable starts at a value other than the expected one, so a read that stores nothing
  // fails the test.
  std::string name;
  double width = 0;
  int side = -1;
  bool check = true;
  int row = -1;
  host::ReadItemData(items_[0], &name);
  host::ReadItemData(items_[1], &width);
  host::ReadItemData(items_[2], &side);
  host::ReadItemData(items_[3], &check);
  host::ReadItemData(items_[4], &row);
  EXPECT_EQ(name, "Open");
  EXPECT_EQ(width, 3.25);
  EXPECT_EQ(side, 0);
  EXPECT_FALSE(check);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(dialog.Control(200)->text(), "in") << "the unit field of the double";
  EXPECT_EQ(host::PendingInputCount(), 0u);
}

TEST_F(GenericDialogTest, CancelAndUnreadableNumbersKeepTheItems) {
  // The text can't be read as a number, yet the run still ends with OK and the item keeps 2.5.
  host::QueueInput(Action(DialogAction::Kind::kSet, 101, "wide"));
  {
    RecordingDialog dialog(items_);
    EXPECT_EQ(Run(dialog), host::kIdOk);
  }
  EXPECT_EQ(items_[1].number, 2.5) << "no number in the edit";

  host::QueueInput(Action(DialogAction::Kind::kSet, 100, "Closed"));
  host::QueueInput(AnswerWith(host::UserInput::Reply::kCancel));
  RecordingDialog dialog(items_);
  EXPECT_EQ(Run(dialog), host::kIdCancel);
  EXPECT_EQ(items_[0].text, "Sign");
}

TEST_F(GenericDialogTest, EachActionSendsTheNotificationsOfAWindowSystem) {
  host::QueueInput(Action(DialogAction::Kind::kSet, 101, "4"));
  host::QueueInput(Action(DialogAction::Kind::kSelect, 600, {}, 0, {1}));
  host::QueueInput(Action(DialogAction::Kind::kScroll, 600, {}, 1));
  host::UserInput scroll = Action(DialogAction::Kind::kScroll, 800);
  scroll.dialog.scroll = DialogAction::Scroll::kPageDown;
  host::QueueInput(scroll);
  host::QueueInput(Action(DialogAction::Kind::kSelect, 700, {}, 0, {0}));
  host::UserInput click = Action(DialogAction::Kind::kClick, 0);
  click.dialog.point = {30, 60};
  host::QueueInput(click);
  RecordingDialog dialog(items_);
  ASSERT_EQ(Run(dialog), host::kIdOk);

  // Showing the items' texts at set-up already notifies, as it would on a screen.
  std::vector<DialogMessage> m = dialog.messages;
  using host::dialog_message::kChildResponse;
  const std::vector<int> setup = {host::CommandKey(100), kChildResponse, host::CommandKey(101),
                                  kChildResponse};
  // Ends the test here if messages are missing, because the iterators below reach four places past
  // begin.
  ASSERT_GE(m.size(), setup.size());
  EXPECT_EQ(Keys({m.begin(), m.begin() + 4}), setup);
  m.erase(m.begin(), m.begin() + 4);
  // After the first paint, setting edit 101 gives a command and a child response, selecting in
  // list box 600 gives the same pair, and the two scrolls give one child response each. The combo
  // box sends two commands, selection change and then close-up, and no child response. The click
  // and the closing OK come last.
  const std::vector<int> expected = {host::dialog_message::kPaint,
                                     host::CommandKey(101),
                                     kChildResponse,
                                     host::CommandKey(600),
                                     kChildResponse,
                                     kChildResponse,
                                     kChildResponse,
                                     host::CommandKey(700),
                                     host::CommandKey(700),
                                     host::dialog_message::kLButtonDown,
                                     host::CommandKey(host::kIdOk)};
  // This check has to end the test on failure, since the lines below index m up to 9.
  ASSERT_EQ(Keys(m), expected);
  EXPECT_EQ(m[1].lparam_high, host::notification::kEditUpdate);
  EXPECT_EQ(m[2].lparam_low, host::child_source::kEdit);
  EXPECT_EQ(m[2].wparam, 1) << "the edit's item";
  EXPECT_EQ(m[4].lparam_low, host::child_source::kListBox);
  EXPECT_EQ(m[4].wparam, 0) << "list box 600, a change of selection";
  EXPECT_EQ(m[5].wparam, host::kNotSelectionChange) << "a scroll";
  EXPECT_EQ(m[6].lparam_low, host::child_source::kScrollBar);
  EXPECT_EQ(dialog.ScrollBarObject(800)->position(), host::TKVScrollBar::kPageStep);
  EXPECT_EQ(m[7].lparam_high, host::notification::kComboSelectionChange);
  EXPECT_EQ(m[8].lparam_high, host::notification::kComboCloseUp);
  EXPECT_EQ(m[9].lparam_low, 30);
  EXPECT_EQ(m[9].lparam_high, 60);
  EXPECT_EQ(dialog.CreateListBoxObject(600)->GetSelIndexes(10), (std::vector<std::int16_t>{1}));
}

TEST_F(GenericDialogTest, TimersTickUntilKilledAndDisabledControlsTakeNothing) {
  // Order matters: timer 7 starts when button 500 is pressed, so this tick finds nothing to fire.
  // Of the ten ticks asked for after the press, three arrive before the dialog kills the timer.
  host::QueueInput(Action(DialogAction::Kind::kTimer, 7, {}, 1));  // not running yet
  host::QueueInput(Action(DialogAction::Kind::kPress, 501));       // disabled
  host::QueueInput(Action(DialogAction::Kind::kSet, 200, "cm"));   // disabled
  host::QueueInput(Action(DialogAction::Kind::kPress, 500));
  host::QueueInput(Action(DialogAction::Kind::kTimer, 7, {}, 10));
  RecordingDialog dialog(items_);
  ASSERT_EQ(Run(dialog), host::kIdOk);
  int ticks = 0;
  for (const DialogMessage& message : dialog.messages) {
    if (message.key == host::dialog_message::kTimer) ++ticks;
  }
  EXPECT_EQ(ticks, 3) << "the dialog killed its timer on the third tick";
  EXPECT_EQ(dialog.Control(200)->text(), "in");
}

TEST_F(GenericDialogTest, ARefusedOkCancelsAndARetryWithNothingLeftCancels) {
  host::QueueInput(Action(DialogAction::Kind::kSet, 100, "Once"));
  // With no actions left after the refused OK, the run ends as a cancel instead of waiting, and
  // the new name is dropped.
  RecordingDialog refusing(items_, /*refuse_ok=*/true);
  EXPECT_EQ(Run(refusing), host::kIdCancel);
  EXPECT_EQ(items_[0].text, "Sign");

  // A caller that asks again until it likes the answer: the first run after the actions are
  // used up cancels, so the loop ends.
  int runs = 0;
  // The limit stops the loop even if the runs go on accepting; the count then fails the check
  // below.
  while (runs < 10) {
    RecordingDialog again(items_);
    ++runs;
    if (Run(again) != host::kIdOk) break;
  }
  EXPECT_EQ(runs, 1) << "the template already used its actions up in this step";

  // Clearing also forgets that the template has used its actions, which is why the next run
  // accepts instead of cancelling.
  host::ClearInput();  // a new job step
  RecordingDialog fresh(items_);
  EXPECT_EQ(Run(fresh), host::kIdOk) << "accepts as it stands";
}

TEST_F(GenericDialogTest, InputsNotMeantForTheDialogStayQueued) {
  host::UserInput click;
  click.kind = host::UserInput::Kind::kClick;
  // The first run takes First and the OK and stops there. The second takes Second, meets a click
  // that is not a dialog action and accepts, leaving the click in the queue.
  host::QueueInput(Action(DialogAction::Kind::kSet, 100, "First"));
  host::QueueInput(AnswerWith(host::UserInput::Reply::kOk));
  host::QueueInput(Action(DialogAction::Kind::kSet, 100, "Second"));
  host::QueueInput(click);
  {
    RecordingDialog dialog(items_);
    EXPECT_EQ(Run(dialog), host::kIdOk);
    EXPECT_EQ(items_[0].text, "First") << "ok ended it";
  }
  RecordingDialog next(items_);
  EXPECT_EQ(Run(next), host::kIdOk);
  EXPECT_EQ(items_[0].text, "Second");
  EXPECT_EQ(host::PendingInputCount(), 1u) << "the click waits for a point request";
}

TEST_F(GenericDialogTest, TheColourChooserTakesThePickedColour) {
  host::UserInput pick = Action(DialogAction::Kind::kColour, 0, {}, 0, {10, 20, 30});
  host::QueueInput(pick);
  EXPECT_EQ(host::ChooseColor({1, 2, 3}, nullptr), (host::Rgb{10, 20, 30}));
  EXPECT_EQ(host::ChooseColor({1, 2, 3}, nullptr), std::nullopt) << "nothing picked";
  // An empty queue and a cancel both give no colour, so the count below is what shows that the
  // cancel was taken.
  host::QueueInput(AnswerWith(host::UserInput::Reply::kCancel));
  EXPECT_EQ(host::ChooseColor({1, 2, 3}, nullptr), std::nullopt);
  EXPECT_EQ(host::PendingInputCount(), 0u) << "the cancel was the chooser's";
}

TEST(ListBoxTest, RowsSelectionsAndTheirEdges) {
  std::array<ItemDataInfo, 0> none;
  host::TKVGenericDialog dialog(nullptr, TestTemplate(), none);
  host::TListBox& list = *dialog.CreateListBoxObject(600);
  list.AddString("b");
  list.InsertString("a", 0);
  // Position -1 appends, giving a, b, c.
  list.InsertString("c", -1);
  EXPECT_EQ(list.GetString(0), "a");
  EXPECT_EQ(list.GetString(2), "c");
  // Row 7 doesn't exist and is skipped, while the valid rows around it are still selected.
  const std::int16_t rows[] = {0, 2, 7};
  list.SetSelIndexes(rows, 3, true);
  EXPECT_EQ(list.GetSelIndexes(10), (std::vector<std::int16_t>{0, 2}));
  // The return value is the number of rows left. Row 0 goes together with its selection, and c
  // moves from row 2 to row 1, still selected.
  EXPECT_EQ(list.DeleteString(0), 2);
  EXPECT_EQ(list.GetSelIndexes(10), (std::vector<std::int16_t>{1})) << "selection moves with it";
  EXPECT_EQ(list.DeleteString(5), -1);
  // A count of -1 stands for the whole list: no rows are named, yet both remaining ones become
  // selected.
  list.SetSelIndexes({}, -1, true);
  EXPECT_EQ(list.GetSelCount(), 2);
  EXPECT_EQ(dialog.CreateListBoxObject(700), nullptr) << "a combo box is no list box";
}

/// Draws its owner-drawn button's icon where the template puts the button.
class OwnerDrawDialog : public host::TKVGenericDialog {
 public:
  // A static function, since the constructor passes the result to the base class before this
  // object's own members exist. The rectangles give left, top, right and bottom, so button 500 is
  // 10 wide and 9 high.
  static const host::DialogTemplate& Template() {
    static const host::DialogTemplate dialog{
        "OwnerDraw",
        "Owner draw",
        {{ControlKind::kButton, 500, "", style::kOwnerDraw, {30, 40, 40, 49}},
         {ControlKind::kButton, 501, "Plain", 0, {50, 40, 60, 49}},
         {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton}}};
    return dialog;
  }
  OwnerDrawDialog(const host::TModule& module, std::span<ItemDataInfo> items)
      : TKVGenericDialog(nullptr, Template(), items), module_(module) {
    Respond(host::dialog_message::kDrawItem, &OwnerDrawDialog::DrawItem);
  }
  std::vector<int> drawn;

 private:
  void DrawItem(DialogMessage& message) {
    // Noted before the action is looked at, so the single entry the test expects also rules out
    // further draw messages of other kinds.
    drawn.push_back(message.wparam);
    if (message.lparam_low != host::draw_item_action::kDrawEntire) return;
    host::DeviceContext context = GetWindowDC();
    const host::DialogRect& place = Control(message.wparam)->place();
    host::DrawIcon(context, place.left, place.top, host::LoadIcon(module_, "ARROW"));
    // This name isn't among the module's resources and loads as 0; drawing it must leave no
    // painted item, so the three draw calls here give two.
    host::DrawIcon(context, place.left, place.top, host::LoadIcon(module_, "MISSING"));
    host::InvertRect(context, place);
  }
  // Held by reference, so the module must outlive the dialog.
  const host::TModule& module_;
};

TEST_F(GenericDialogTest, OwnerDrawnControlsAreDrawnWhenShownAndOnlyNamedIconsLoad) {
  module_.NameResources({"ARROW"});
  EXPECT_NE(host::LoadIcon(module_, "ARROW"), 0u);
  EXPECT_EQ(host::LoadIcon(module_, "MISSING"), 0u);
  EXPECT_EQ(host::LoadIcon(module_, "arrow"), 0u);
  // Discards what earlier dialogs painted, so that the later call returns this dialog's items
  // alone.
  standin::TakePaintedItems();
  OwnerDrawDialog dialog(module_, {});
  EXPECT_EQ(Run(dialog), host::kIdOk);
  EXPECT_EQ(dialog.drawn, std::vector<int>{500});
  const std::vector<standin::PaintedItem> painted = standin::TakePaintedItems();
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].kind, standin::PaintedItem::Kind::kIcon);
  EXPECT_EQ(painted[0].bitmap, "ARROW");
  EXPECT_EQ(painted[0].rect.left, 30);
  EXPECT_EQ(painted[0].rect.top, 40);
  EXPECT_EQ(painted[1].kind, standin::PaintedItem::Kind::kInvert);
  EXPECT_EQ(painted[1].rect.right, 40);
  EXPECT_EQ(painted[1].rect.bottom, 49);
}

}  // namespace
}  // namespace sarvello::test
