// Whole jobs run in the process, as the program runs them, on a fresh document: the host steps
// build what they say, a module command gets its record and its input, and a failing step stops
// the job with words that say why.

#include "runner/job_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/text.h"
#include "host/tool_context.h"
#include "kelvra/exports.h"
#include "runner/drawing_order.h"
#include "runner/host_steps.h"
#include "tests/runner/probe_command.h"
#include "tests/support/document_test.h"

namespace runner {
namespace {

using host::Handle;
using sarvello::test::AbsoluteArea;
using sarvello::test::IsClosed;
using sarvello::test::NodeCount;
using sarvello::test::SignedArea;

/// A reader export of the tests: it keeps what the stream held and where the drawing was
/// placed, and answers as told.
struct FakeReader {
  // ReadFake appends here, so a test that opens a file twice must reset the reader in between.
  std::string content;
  // Stays empty unless the reader was given a point, which keeps "not placed" apart from a
  // placement at (0, 0).
  std::optional<host::Point2D> placed;
  // Handed back by ReadFake: with 1 the open step goes on to count objects, with 0 it reports that
  // the file could not be read.
  int result = 1;
  int boxes = 1;  // built in the current layer, one inch apart
};
// The step calls the reader through a plain function address with nothing but the stream, so the
// test and ReadFake meet in this one shared object.
FakeReader& Reader() {
  static FakeReader reader;
  return reader;
}

int ReadFake(std::FILE* stream) {
  FakeReader& reader = Reader();
  // The character is kept as an int until it has been compared with EOF; as a char, a valid byte
  // could be taken for the end of the stream.
  for (int c; (c = std::fgetc(stream)) != EOF;) reader.content += static_cast<char>(c);
  const int anchor = 2;  // the box's minimum corner
  // The record points at the local anchor and the tool is given the address of the record, so both
  // must stay alive until the point has been fetched.
  host::PlacementRecord placement{&anchor, {{1, 1}, {3, 2}}};
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetRubberBand(&host::RubBox, &placement);
  host::FuncStatus status;
  const host::Point2D point = host::GetUserPoint(status);
  // The point counts only when the status says that one came; the returned value alone does not
  // tell.
  if (status.status == host::StatusWord::kPoint) reader.placed = point;
  tool.Init();
  for (int i = 0; i < reader.boxes; ++i) {
    host::CreateBoxEntity(host::GetHostState().current_list, {i + 0.5, 0.5}, {0.5, 0.5});
  }
  return reader.result;
}

class JobRunTest : public sarvello::test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // Probe and Reader outlive a single test, so calls, content and settings from the one before
    // would otherwise leak into the next.
    test::Probe() = {};
    Reader() = {};
  }

  /// Checks and runs a job; the words it said are in `said`.
  JobEnd Run(const std::string& job) {
    // Static for the same reason as in the check tests: the checked job refers to the specs by
    // pointer.
    static const std::vector<CommandSpec> commands = {test::ProbeCommand()};
    std::istringstream in(job);
    const CheckedJob checked = CheckJob(ReadJobText(in), {HostSteps(), commands});
    // A fault from the check is a mistake in the test itself, so it is recorded as a failure with
    // its line; the job is run all the same.
    for (const JobFault& fault : checked.faults) ADD_FAILURE() << fault.line << ": " << fault.what;
    std::ostringstream words;
    Reporter reporter(words, "test.job");
    // The lambda takes the place of the lookup in the loaded modules. It knows three names and
    // answers null for the rest, which is how the last test gets a reader that does not exist.
    const JobEnd end = RunJob(
        checked,
        [](std::string_view name) -> void* {
          if (name == "ReadDXF") return reinterpret_cast<void*>(&ReadFake);
          if (name == "KernOneWord") return reinterpret_cast<void*>(&KernOneWord);
          return name == "HF_ProbeShape" ? reinterpret_cast<void*>(&HF_ProbeShape) : nullptr;
        },
        reporter);
    // Replaced on each run, so a test sees the words of its latest job and not those of earlier
    // ones.
    said = words.str();
    return end;
  }

  std::string said;
};

TEST_F(JobRunTest, PathLoopsAreKeptAsDrawn) {
  ASSERT_EQ(Run("path \"M 0 0 L 0 2 L 2 2 L 2 0 Z M 0.5 0.5 L 1.5 0.5 L 1.5 1.5 Z\"\n"
                "path \"M 5 0 L 6 0 L 6 1 L 5 0\"\n"
                "path \"M 8 0 L 9 0 L 9 1 L 8 0 Z\"\n"),
            JobEnd::kDone)
      << said;
  const std::vector<Handle> objects = DrawingObjects();
  ASSERT_EQ(objects.size(), 3u);

  const host::EntityRecord& compound = host::GetEntityRecord(objects[0]);
  ASSERT_TRUE(compound.IsContainer(host::SubKind::kCompound));
  std::vector<Handle> loops;
  for (Handle loop : host::Members(objects[0])) loops.push_back(loop);
  ASSERT_EQ(loops.size(), 2u);
  // The sign gives the direction: the 2 by 2 square drawn up, right and down is clockwise and
  // counts -4, while the triangle runs the other way and counts half of 1 by 1.
  EXPECT_DOUBLE_EQ(SignedArea(loops[0]), -4.0) << "a clockwise loop stays clockwise";
  EXPECT_DOUBLE_EQ(SignedArea(loops[1]), 0.5);
  EXPECT_TRUE(IsClosed(loops[0]));
  // Four drawn points and the line back to the start make five nodes.
  EXPECT_EQ(NodeCount(loops[0]), 5u) << "Z adds the closing line";

  EXPECT_FALSE(IsClosed(objects[1])) << "meeting ends without Z stay open";
  EXPECT_TRUE(IsClosed(objects[2]));
  // One start and three lines give four nodes, the last on top of the first, so closing needs no
  // fifth.
  EXPECT_EQ(NodeCount(objects[2]), 4u) << "Z adds no line where the ends already meet";
}

TEST_F(JobRunTest, ShapesGoIntoTheCurrentLayerAndSelectCountsInPictureOrder) {
  ASSERT_EQ(Run("rect 0 0 2 1\n"
                "layer Red 200 30 30\n"
                "ellipse 5 5 1 2\n"
                "rect 3 3 1 1\n"
                "layer Black\n"
                "path \"M 0 5 L 1 5 L 1 6 Z\"\n"
                "select 4 2\n"),
            JobEnd::kDone)
      << said;
  // Objects are numbered layer by layer, not in the order drawn. Black holds numbers 1 and 2, the
  // first rectangle and the path, and Red holds 3 and 4, the ellipse and its rectangle, although
  // the path was drawn last.
  std::vector<LayerObjects> layers = DrawingLayers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(host::GetColorName(layers[1].colour), "Red");
  EXPECT_EQ(host::GetColorEntry(layers[1].colour)->rgb, (host::Rgb{200, 30, 30}));
  ASSERT_EQ(layers[0].objects.size(), 2u) << "Black holds the first rectangle and the path";
  ASSERT_EQ(layers[1].objects.size(), 2u);
  EXPECT_EQ(host::GetEntityRecord(layers[1].objects[0]).kind, host::EntityKind::kEllipse);
  EXPECT_DOUBLE_EQ(AbsoluteArea(layers[0].objects[0]), 0.0) << "a rectangle is no path";
  // The rectangle was given as 3 3 1 1, so this also shows that its corners may come in either
  // order.
  EXPECT_EQ(host::GetEntityBox(layers[1].objects[1]), (host::Box2D{{1, 1}, {3, 3}}));

  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  // The slots follow the order of the numbers in the step, 4 before 2, and not the order of the
  // drawing.
  EXPECT_EQ(host::GetSelectionSlot(0), layers[1].objects[1]) << "object 4 is Red's rectangle";
  EXPECT_EQ(host::GetSelectionSlot(1), layers[0].objects[1]) << "object 2 is the path";

  // This job runs on the document the first one left. Red's two objects replace the old selection;
  // had they been added to it, the path would make the count 3.
  ASSERT_EQ(Run("select layer Red\n"), JobEnd::kDone);
  EXPECT_EQ(host::GetHostState().selection_count, 2u);
  // The number is well formed, so the check lets it through, and the step itself finds that the
  // drawing has too few objects.
  EXPECT_EQ(Run("select 5\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said, "test.job:1: select: there is no object 5; the drawing has 4\n");
}

TEST(SelectStep, NumbersTooLargeToCountInDoublesNameNoObject) {
  // 2^53 still counts; past it, and far past what a whole number converts to, the check refuses.
  for (const char* job : {"select 9007199254740994\n", "select 1e54\n"}) {
    std::istringstream in(job);
    const CheckedJob checked = CheckJob(ReadJobText(in), {HostSteps(), {}});
    ASSERT_EQ(checked.faults.size(), 1u) << job;
    EXPECT_NE(checked.faults[0].what.find("picked by their numbers from 1"), std::string::npos);
  }
  std::istringstream in("select 9007199254740992\n");
  // An empty fault list is all that is asked here. No job is run, so it does not matter that no
  // drawing has an object of that number.
  EXPECT_TRUE(CheckJob(ReadJobText(in), {HostSteps(), {}}).faults.empty());
}

TEST_F(JobRunTest, TextComesFromTheFontAndTracksInInches) {
  ASSERT_EQ(Run("text 0 0 2 \"HH\"\ntext 0 5 2 \"HH\" tracking=0.5\n"), JobEnd::kDone) << said;
  const std::vector<Handle> texts = DrawingObjects();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(host::GetEntityRecord(texts[0]).IsContainer(host::SubKind::kText));
  const host::Box2D plain = host::GetEntityBox(texts[0]);
  const host::Box2D tracked = host::GetEntityBox(texts[1]);
  EXPECT_NEAR(plain.Height(), 2.0, 1e-9) << "the height is that of capitals";
  EXPECT_NEAR(tracked.Width() - plain.Width(), 0.5, 1e-9) << "one gap between two letters";
}

TEST_F(JobRunTest, TextIsKernedWordByWordAndTrackingAddsToIt) {
  constexpr std::int16_t kTouching = 4;
  constexpr double kTouchingWordSpacing = 0.3;
  constexpr Handle kGlyphs = host::lists::kFirstScratch;
  const std::string line = "text 0 0 1 \"AVA VA\" font=\"DejaVu Sans Bold\" ";
  // The same line is set three times, plain, kerned, and kerned with tracking, so texts[0] is the
  // measure for the other two.
  ASSERT_EQ(Run(line + "\n" + line + "kerning=4\n" + line + "kerning=4 tracking=0.1\n"),
            JobEnd::kDone)
      << said;
  const std::vector<Handle> texts = DrawingObjects();
  ASSERT_EQ(texts.size(), 3u);

  // Kerned to touching, the letters of each word have nothing left to close but the tracking.
  const double trackings[] = {0.0, 0.1};
  // The index t + 1 skips the plain text, so trackings[0] belongs to the text that is kerned
  // without tracking.
  for (std::size_t t = 0; t < 2; ++t) {
    SCOPED_TRACE(trackings[t]);
    const std::vector<Handle> glyphs = sarvello::test::CopyGlyphPaths(texts[t + 1], kGlyphs);
    // "AVA VA" has six characters, but the blank draws nothing and leaves five glyphs.
    ASSERT_EQ(glyphs.size(), 5u);
    // KernOneWord is given the handle before a word's first letter. For AVA that is the list
    // itself, and for VA it is glyphs[2], the last letter of AVA.
    const std::pair<Handle, std::int16_t> words[] = {{kGlyphs, 3}, {glyphs[2], 2}};
    for (const auto& [before_first, count] : words) {
      // A word of n letters has n - 1 gaps: two in AVA and one in VA.
      std::vector<double> gaps(static_cast<std::size_t>(count) - 1);
      double spacing = 1.0;
      ASSERT_EQ(KernOneWord(before_first, 1.0, count, 0, kTouching, gaps.data(), &spacing), 10);
      // The kerner reports how far a gap has still to move. Letters that already touch give 0, and
      // letters tracked 0.1 apart give -0.1, the way back to touching.
      for (double gap : gaps) EXPECT_NEAR(gap, -trackings[t], 1e-3);
    }
  }

  // The blank between the words keeps the share of its advance that the mode leaves.
  const auto word_gap = [&](Handle text) {
    const std::vector<Handle> glyphs = sarvello::test::CopyGlyphPaths(text, kGlyphs);
    // The last letter of the first word is glyph 2 and the first letter of the second is glyph 3,
    // so this is the clear space across the blank.
    return host::GetEntityBox(glyphs[3]).min.x - host::GetEntityBox(glyphs[2]).max.x;
  };
  const double blank = host::GetCharAdvance(host::FindFontByName("DejaVu Sans Bold"), ' ', 1.0);
  // Taking the difference of the two texts cancels the space that belongs to the letters
  // themselves. What remains is the change in the blank: (0.3 - 1.0) times its advance, a loss of
  // seven tenths.
  EXPECT_NEAR(word_gap(texts[1]) - word_gap(texts[0]), (kTouchingWordSpacing - 1.0) * blank, 1e-9);
  // The glyph copies sit in a scratch list of the host, outside the drawing, and are cleared once
  // the last measurement is done.
  host::ClearEntityList(kGlyphs);
}

TEST_F(JobRunTest, OpenHandsTheFileToItsReaderPlacedAtItsOwnCoordinates) {
  // The process number in the name keeps test processes that run at the same time from writing or
  // removing each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("sarvello-open-" + std::to_string(::getpid()) + ".dxf");
  std::ofstream(file) << "0\nSECTION\n";
  ASSERT_EQ(Run("open " + file.string() + "\n"), JobEnd::kDone) << said;
  EXPECT_EQ(Reader().content, "0\nSECTION\n");
  // No click was given, so the point is the minimum corner of the box that ReadFake offers, from
  // (1, 1) to (3, 2).
  EXPECT_EQ(Reader().placed, (host::Point2D{1, 1})) << "the anchor stays where it is";

  Reader() = {};
  ASSERT_EQ(Run("open " + file.string() + " format=dxf @4,5\n"), JobEnd::kDone) << said;
  EXPECT_EQ(Reader().placed, (host::Point2D{4, 5})) << "a click places it";

  Reader() = {};
  Reader().result = 0;
  EXPECT_EQ(Run("open " + file.string() + "\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said, "test.job:1: open: could not read \"" + file.string() +
                      "\" as one of the DXF drawings\n");
  // Removed before the last open, which needs a path that does not exist in order to reach the
  // system's own error text.
  std::filesystem::remove(file);

  EXPECT_EQ(Run("open " + file.string() + "\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said,
            "test.job:1: open: cannot open \"" + file.string() + "\": No such file or directory\n");

  // Asks for a point outside a job, with no input queued. If the open step left its own placement
  // in force, a point would come back here.
  host::FuncStatus status;
  host::GetToolContext().SetRubberBand(&host::RubBox, nullptr);
  host::GetUserPoint(status);
  host::GetToolContext().Init();
  EXPECT_EQ(status.status, host::StatusWord::kNothingDone) << "placement is left to the user again";
}

TEST_F(JobRunTest, OpenSaysHowManyObjectsTheDrawingGained) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("sarvello-count-" + std::to_string(::getpid()) + ".dxf");
  std::ofstream(file) << "0\nEOF\n";
  const std::string quoted = std::string(1, '"').append(file.string()).append(1, '"');
  const struct {
    int boxes;
    std::string words;
  } cases[] = {
      {3, "3 objects came in from " + quoted},
      {1, "1 object came in from " + quoted},
  };
  for (const auto& c : cases) {
    Reader() = {};
    Reader().boxes = c.boxes;
    // One rectangle is drawn before the open and one after it. With three boxes the drawing ends
    // with five objects, yet the step must report three.
    ASSERT_EQ(Run("rect 0 2 1 3\nopen " + file.string() + "\nrect 0 4 1 5\n"), JobEnd::kDone)
        << said;
    EXPECT_EQ(said, "test.job:2: open: " + c.words + "\n")
        << "the objects already there do not count";
  }

  Reader() = {};
  Reader().boxes = 0;
  // The reader returns 1 here, so it is the count of 0 alone that turns the step into a failure.
  EXPECT_EQ(Run("rect 0 2 1 3\nopen " + file.string() + "\nrect 0 4 1 5\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said, "test.job:2: open: no objects came in from " + quoted +
                      ": it holds nothing that the reader of DXF drawings can draw\n")
      << "a read that brings nothing in did nothing";

  Reader() = {};
  Reader().boxes = 2;
  // The reader draws two boxes and still answers 0. Its answer is judged before the count, so no
  // "2 objects came in" is said.
  Reader().result = 0;
  EXPECT_EQ(Run("open " + file.string() + "\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said, "test.job:1: open: could not read " + quoted + " as one of the DXF drawings\n")
      << "a failed read says so and counts nothing";
  std::filesystem::remove(file);
}

TEST_F(JobRunTest, UndoTakesBackTheLastStep) {
  ASSERT_EQ(Run("rect 0 0 1 1\nrect 2 2 3 3\nundo\n"), JobEnd::kDone) << said;
  EXPECT_EQ(DrawingObjects().size(), 1u);
  EXPECT_EQ(Run("undo\nundo\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said, "test.job:2: undo: there is nothing to undo\n");
}

TEST_F(JobRunTest, ValuesLastUntilSetAgain) {
  ASSERT_EQ(Run("ProbeShape distance=0.5 corner=sharp turn=-45\n"
                "ProbeShape keep=off\n"
                "ProbeShape distance=2\n"),
            JobEnd::kDone)
      << said;
  const std::vector<test::ProbeCall>& calls = test::Probe().calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].params.distance, 0.5);
  // The job gives the turn in degrees and the command receives radians, so -45 becomes minus a
  // quarter of pi.
  EXPECT_DOUBLE_EQ(calls[0].params.turn, -std::numbers::pi / 4);
  EXPECT_EQ(calls[0].params.copies, 2);
  EXPECT_TRUE(calls[0].params.keep);
  // The second step sets keep and nothing else, so distance and corner come from the first one.
  EXPECT_EQ(calls[1].params.distance, 0.5);
  EXPECT_EQ(calls[1].params.corner, test::ProbeCorner::kSharp);
  EXPECT_FALSE(calls[1].params.keep);
  EXPECT_EQ(calls[1].params.copies, 3) << "what the command wrote back stays";
  EXPECT_EQ(calls[2].params.distance, 2.0);
  EXPECT_FALSE(calls[2].params.keep);
}

TEST_F(JobRunTest, InputIsPlayedInOrder) {
  test::Probe().take_points = true;
  ASSERT_EQ(Run("ProbeShape drag@1,2:3,4 @5,6 end @7,8\n"), JobEnd::kDone) << said;
  const test::ProbeCall& call = test::Probe().calls.at(0);
  EXPECT_EQ(call.preset_event, static_cast<int>(host::InputEvent::kDrag));
  // The drag supplies two points and the click the third. The end then stops the command, which
  // leaves @7,8 unused.
  EXPECT_EQ(call.points, (std::vector<host::Point2D>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(call.last_input, host::StatusWord::kEnded);

  ASSERT_EQ(Run("ProbeShape\n"), JobEnd::kDone) << "input left over is not carried on";
  EXPECT_TRUE(test::Probe().calls.at(1).points.empty());
  // With the leftover click dropped, the second command finds no input at all, which is a
  // different status from the end that closed the first.
  EXPECT_EQ(test::Probe().calls.at(1).last_input, host::StatusWord::kNothingDone);
}

TEST_F(JobRunTest, MessagesAreShownInWordsWithTheLine) {
  test::Probe().error = host::ErrorMessage::kDrawingUsesWhite;
  ASSERT_EQ(Run("rect 0 0 1 1\nProbeShape\n"), JobEnd::kDone) << "a warning fails nothing";
  EXPECT_EQ(said,
            "test.job:2: ProbeShape: the drawing uses white, which will not show on white vinyl "
            "(message 22)\n");
}

TEST_F(JobRunTest, AQuestionWithoutAnAnswerSaysHowToAnswer) {
  test::Probe().question = host::Question::kNotIllustrator;
  // Both commands ask the same question. The second has its answer in the step and adds no line to
  // the report.
  ASSERT_EQ(Run("ProbeShape\nProbeShape yes\n"), JobEnd::kDone);
  EXPECT_EQ(said,
            "test.job:1: ProbeShape: it asked \"the file was not written by Illustrator; go on?\" "
            "and found no answer, so it was declined; write yes or no after the step to answer "
            "(message 6020)\n");
  EXPECT_EQ(test::Probe().calls.at(0).answer, host::Answer::kNo);
  EXPECT_EQ(test::Probe().calls.at(1).answer, host::Answer::kYes);
}

TEST_F(JobRunTest, AFailedCommandStopsTheJobAndCostsNoDrawing) {
  test::Probe().ends_with = host::StatusWord::kNothingDone;
  test::Probe().draw_in_open_change = true;
  // Everything is selected first so that the report has no missing selection to mention and stays
  // at its shortest form.
  EXPECT_EQ(Run("rect 5 5 6 6\nselect all\nProbeShape\nrect 0 0 1 1\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said, "test.job:3: ProbeShape: the command did nothing and gave no reason\n");
  ASSERT_EQ(DrawingObjects().size(), 1u) << "the change it left open is rolled back";
  EXPECT_EQ(host::GetEntityBox(DrawingObjects()[0]), (host::Box2D{{5, 5}, {6, 6}}));
}

TEST_F(JobRunTest, ASilentFailureSaysWhatWasMissing) {
  // The probe keeps its settings through the three runs of this test, and each run adds to them.
  // The reports therefore change from a missing selection, to a missing point, to the command's
  // own message.
  test::Probe().ends_with = host::StatusWord::kNothingDone;
  EXPECT_EQ(Run("ProbeShape\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said,
            "test.job:1: ProbeShape: the command did nothing and gave no reason; nothing is "
            "selected (a select step chooses the objects)\n");

  // With objects selected, the hint comes from the prompt on which the command ran out of input,
  // and it names what was asked for and how to write it.
  test::Probe().prompt = 3;
  test::Probe().take_points = true;
  EXPECT_EQ(Run("rect 0 0 1 1\nselect all\nProbeShape\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said,
            "test.job:3: ProbeShape: the command did nothing and gave no reason; it was waiting "
            "for the first corner: give it after the command, as @X,Y\n");

  // The prompt is still set, but a command that has given its reason gets no guess about what was
  // missing: its message comes first, then a plain closing line.
  test::Probe().error = host::ErrorMessage::kDifferentLayers;
  EXPECT_EQ(Run("ProbeShape\n"), JobEnd::kStepFailed);
  EXPECT_EQ(said,
            "test.job:1: ProbeShape: the objects are in different colour layers (message 20)\n"
            "test.job:1: ProbeShape: the command did nothing; the job stops here\n");
}

TEST_F(JobRunTest, AJobThatCannotFinishIsRefusedBeforeItStarts) {
  // The drawing need not exist, because the refusal comes from the lookup of the reader and not
  // from the file.
  EXPECT_EQ(Run("rect 0 0 1 1\nopen drawing.dwg\n"), JobEnd::kStepFailed);
  EXPECT_EQ(
      said,
      "test.job:2: open: this build cannot read binary CAD record files yet: neither module has "
      "ReadDWG\n");
  EXPECT_TRUE(DrawingObjects().empty());
}

}  // namespace
}  // namespace runner
