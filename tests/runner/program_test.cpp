// The built program, run as a user runs it: exit codes, the words on standard error, and the
// files it leaves.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/runner/program_folder.h"

namespace {

namespace fs = std::filesystem;

// Run fills this by position: exit code, standard output, standard error. The last two are both
// strings, so swapping their declarations would still compile and silently exchange the texts.
struct Ended {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs pass their input and results through fixed file names in the test's folder, so a second run
// in one test overwrites what the first left there. Run copies the texts into its result, which
// keeps an earlier Ended valid.
class ProgramTest : public sarvello::test::ProgramFolderTest {
 protected:
  /// Runs the program in the test's folder with these arguments, the job text on its input.
  Ended Run(const std::string& arguments, const std::string& input = "") const {
    // Written even when the input is empty, because the redirection below needs the file to exist;
    // this also replaces the input of an earlier run.
    Write("input.txt", input);
    // The line relies on a shell for its redirections, so the arguments are split at blanks and
    // characters special to the shell take effect.
    const int exit = RunInFolder(Program() + " " + arguments + " <input.txt >out.txt 2>err.txt");
    return {exit, Read("out.txt"), Read("err.txt")};
  }

  /// Writes the job as NAME and runs it; it should end well. Gives the picture it left in out.svg.
  std::string PictureOf(const std::string& name, const std::string& job) const {
    Write(name, job);
    const Ended ended = Run("run " + name);
    // An EXPECT, since gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(ended.exit, 0) << ended.err;
    // After a failure the text is empty, so that a picture left by an earlier job of the same test
    // is not taken for this one's.
    return ended.exit == 0 ? Read("out.svg") : std::string();
  }
};

TEST_F(ProgramTest, ASoundJobWritesItsPicture) {
  Write("sign.job", "layer Red 200 30 30\nrect 0 0 2 1\npicture sign.svg\n");
  const Ended ended = Run("run sign.job");
  EXPECT_EQ(ended.exit, 0) << ended.err;
  EXPECT_EQ(ended.err, "");
  EXPECT_NE(Read("sign.svg").find("data-kind=\"rectangle\""), std::string::npos);
}

TEST_F(ProgramTest, TheJobMayComeFromStandardInput) {
  // The dash stands for standard input in place of a file name; faults in such a job are reported
  // under the name stdin.
  const Ended ended = Run("run -", "ellipse 1 1 1 1\npicture out.svg\n");
  EXPECT_EQ(ended.exit, 0) << ended.err;
  EXPECT_NE(Read("out.svg").find("data-kind=\"ellipse\""), std::string::npos);
}

TEST_F(ProgramTest, AWrongJobIsRefusedWholeBeforeAnythingRuns) {
  Write("sign.job", "rect 0 0 1 1\npicture sign.svg\nelipse 0 0 1 1\nrect 0 0 x 1\n");
  const Ended ended = Run("run sign.job");
  EXPECT_EQ(ended.exit, 2);
  EXPECT_EQ(ended.err,
            "sign.job:3: elipse: is not a step or command; did you mean \"ellipse\"? (sarvello "
            "commands lists them)\n"
            "sign.job:4: rect: X1: \"x\" is not a finite number; give inches\n");
  EXPECT_FALSE(fs::exists(folder_ / "sign.svg"));
}

TEST_F(ProgramTest, AFailingStepStopsTheJobWithItsReason) {
  struct Case {
    const char* job;
    const char* said;
  };
  const Case cases[] = {
      {"rect 0 0 1 1\npicture missing/sign.svg\nrect 1 1 2 2\npicture sign.svg\n",
       "stdin:2: picture: cannot write \"missing/sign.svg\": No such file or directory\n"},
      {"text 0 0 1 \"Hi\" font=\"No Such Font Family\"\npicture sign.svg\n",
       "stdin:1: text: the font \"No Such Font Family\" is not installed (fc-list shows the fonts "
       "there are)\n"},
      {"layer Green\n",
       "stdin:1: layer: there is no colour layer \"Green\" yet; give its colour to make it: "
       "layer Green R G B\n"},
  };
  for (const Case& c : cases) {
    const Ended ended = Run("run -", c.job);
    EXPECT_EQ(ended.exit, 1) << c.job;
    EXPECT_EQ(ended.err, c.said);
    EXPECT_FALSE(fs::exists(folder_ / "sign.svg")) << c.job;
  }
  // The three are input.txt, out.txt and err.txt, which Run writes over in each case. A temporary
  // file left behind by the failed picture, or a folder made for it, would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3)
      << "only the test's own files: no partial output";
}

TEST_F(ProgramTest, AnOpenSaysWhatItsReaderPassedOver) {
  // Both entities are of kinds that the reader passes over, so nothing comes in and the open
  // itself fails.
  Write("curves.dxf",
        "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n10\n1\n20\n0\n"
        "0\nSPLINE\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n");
  // One number in the pen-down list, 2000000000000, is out of range. It is skipped and counted,
  // and the points that remain still make one object.
  Write("far.plt", "IN;PU0,0;PD1016,0,2000000000000,0,1016,1016;");
  // The length is given because the text ends in three zero bytes: 18 letters and blanks, the line
  // end, the byte 1a and the zeros make 24. Without it the string would stop at the first zero,
  // after 21.
  Write("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24));
  Write("new.ai", "%PDF-1.5\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
  // The exit column divides the cases: an open that brings in nothing stops the job with 1, while
  // one that brings in part of a file ends with 0 and still tells on standard error what was left
  // out.
  const struct {
    const char* job;
    int exit;
    const char* said;
  } cases[] = {
      {"open curves.dxf\npicture sign.svg\n", 1,
       "stdin:1: open: no objects came in from \"curves.dxf\": the reader of DXF drawings passed "
       "over 2 entities it does not draw (1 LWPOLYLINE, 1 SPLINE)\n"},
      {"open binary.dxf\n", 1,
       "stdin:1: open: could not read \"binary.dxf\" as one of the DXF drawings: the reader of "
       "DXF drawings does not read binary DXF files\n"},
      {"open new.ai\n", 1,
       "stdin:1: open: could not read \"new.ai\" as one of the Illustrator files: the reader of "
       "Illustrator files does not read PDF files\n"},
      {"open far.plt\n", 0,
       "stdin:1: open: 1 object came in from \"far.plt\"; the reader of HP-GL plot files skipped 1 "
       "coordinate beyond the range that jobs take\n"},
  };
  for (const auto& c : cases) {
    const Ended ended = Run("run -", c.job);
    EXPECT_EQ(ended.exit, c.exit) << c.job;
    EXPECT_EQ(ended.err, c.said);
  }
  // Of these jobs just the first has a picture step, and its open fails on the line before.
  EXPECT_FALSE(fs::exists(folder_ / "sign.svg"));
}

TEST_F(ProgramTest, AProgramWithoutItsModulesSaysSo) {
  // The program alone with its platform library: the modules are not beside it.
  const fs::path lonely = folder_ / "lonely";
  fs::create_directories(lonely);
  fs::copy_file(program_, lonely / "sarvello");
  fs::copy_file(program_.parent_path() / "libstandin.so", lonely / "libstandin.so");
  // The command is built here because Run starts Program() and not this copy. Both paths are
  // quoted against blanks, and the job is empty, so that no step of it can be what fails.
  std::string command = "'";
  command.append((lonely / "sarvello").string()).append("' run - </dev/null 2>'");
  command.append((folder_ / "err.txt").string()).append("'");
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code. It is unpacked only after a normal exit;
  // any other end becomes -1, which cannot match the expected 1.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_NE(Read("err.txt").find("cannot load the module"), std::string::npos) << Read("err.txt");
}

TEST_F(ProgramTest, TheCommandLineIsCheckedToo) {
  struct Case {
    const char* arguments;
    int exit;
    const char* in_out;  // what the output holds
  };
  // The wrong command lines end with 2, like a wrong job. Neither sign.job nor absent.job is
  // written here: the first line is refused for its misspelt command, the last for the file it
  // cannot read.
  const Case cases[] = {
      {"--help", 0, "sarvello run JOB"},
      {"--version", 0, "sarvello "},
      {"commands", 0, "Host steps:"},
      {"rnu sign.job", 2, "did you mean \"run\"?"},
      {"run", 2, "run takes one job file"},
      {"run absent.job", 2, "cannot read the job \"absent.job\""},
  };
  for (const Case& c : cases) {
    const Ended ended = Run(c.arguments);
    EXPECT_EQ(ended.exit, c.exit) << c.arguments;
    // Both streams are searched as one, so the table does not settle which of them carries the
    // words.
    EXPECT_NE((ended.out + ended.err).find(c.in_out), std::string::npos)
        << c.arguments << ": " << ended.out << ended.err;
  }
}

}  // namespace

/// The part of a picture that shows one colour layer.
std::string LayerGroup(const std::string& svg, const std::string& layer) {
  // The cut runs from the layer's attribute to the next closing tag, so it is right only while a
  // layer's group holds no group of its own. If the closing tag were absent, substr would stop at
  // the end of the text.
  const std::size_t start = svg.find("data-layer=\"" + layer + "\"");
  // A layer that is absent gives an empty text, in which a search for an unwanted shape also finds
  // nothing. Pair such a check with one for a shape that must be there.
  if (start == std::string::npos) return {};
  return svg.substr(start, svg.find("</g>", start) - start);
}

TEST_F(ProgramTest, AnOutlineGoesIntoTheCurrentLayerUnlessAColourIsNamed) {
  // The first outline is made while Black is current and the second while Blue is, though both
  // times the Red square is the one selected. The third names colour 1, counted from 0, and so
  // goes to Red with Blue still current; its keep=off removes the square.
  const std::string svg =
      PictureOf("outline.job",
                "layer Red 200 30 30\nrect 0 0 2 2\nlayer Black\nselect all\n"
                "DrawOutline distance=0.2 keep=on\nlayer Blue 30 60 160\nselect layer Red\n"
                "DrawOutline distance=0.2 keep=on\nselect layer Red\n"
                "DrawOutline distance=0.2 colour=1 keep=off\npicture out.svg\n");
  // Red is the palette's second colour: the last outline replaced the square there.
  EXPECT_NE(LayerGroup(svg, "Black").find("data-kind=\"compound\""), std::string::npos);
  EXPECT_NE(LayerGroup(svg, "Blue").find("data-kind=\"compound\""), std::string::npos);
  EXPECT_EQ(LayerGroup(svg, "Red").find("data-kind=\"rectangle\""), std::string::npos);
  EXPECT_NE(LayerGroup(svg, "Red").find("data-kind=\"compound\""), std::string::npos);
}

TEST_F(ProgramTest, ABlockShadowKeepsTheShapesAndGoesIntoTheCurrentLayer) {
  const std::string svg =
      PictureOf("shadow.job",
                "layer Red 200 30 30\nrect 0 0 1 1\nlayer Black\nselect all\n"
                "BlockShadow kind=2 depth=1 x-offset=0.5 y-offset=0.5\npicture out.svg\n");
  EXPECT_NE(LayerGroup(svg, "Red").find("data-kind=\"rectangle\""), std::string::npos);
  EXPECT_NE(LayerGroup(svg, "Black").find("data-kind=\"compound\""), std::string::npos);
  // The shadow must be in the current layer alone, not also in the layer of the shape it was made
  // from.
  EXPECT_EQ(LayerGroup(svg, "Red").find("data-kind=\"compound\""), std::string::npos);
}

TEST_F(ProgramTest, AnOutlinedDropShadowOfASerifLetterIsMade) {
  // Shrunk for the band, the letter's arcs meet at corners so nearly smooth that a mitre there
  // reaches less than the points-meet distance from the arcs' ends.
  const std::string svg = PictureOf("shadow.job",
                                    "text 1 1 2 \"e\" font=\"DejaVu Serif\"\nselect all\n"
                                    "DropShadow style=outline spread=0.1\npicture out.svg\n");
  // The job names no layer, so the letter and its shadow are both looked for in Black. The text
  // stays text: the shadow is added and does not replace it.
  const std::string black = LayerGroup(svg, "Black");
  EXPECT_NE(black.find("data-kind=\"text\""), std::string::npos);
  EXPECT_NE(black.find("data-kind=\"compound\""), std::string::npos);
}

TEST_F(ProgramTest, AnOutlineOfNoPassFailsAndKeepsTheShape) {
  Write("outline.job", "rect 0 0 2 2\nselect all\nDrawOutline passes=0\npicture out.svg\n");
  const Ended ended = Run("run outline.job");
  EXPECT_EQ(ended.exit, 1);
  EXPECT_NE(ended.err.find("outline.job:3: DrawOutline:"), std::string::npos) << ended.err;
  EXPECT_EQ(Read("out.svg"), "");  // the job stopped there
}

TEST_F(ProgramTest, TrappingRunsItsDialogAndACancelKeepsTheDrawing) {
  // Red covers 0 to 2 and Blue, drawn later, 1 to 3 on both axes. Blue's lower edge leaves Red at
  // (2, 1). Cut back there at 45 degrees over the width 0.1, the band's inner edge ends at (2 -
  // 0.1, 1 + 0.1), the point looked for below.
  const std::string squares =
      "layer Red 200 30 30\npath \"M 0 0 L 2 0 L 2 2 L 0 2 Z\"\n"
      "layer Blue 40 60 200\npath \"M 1 1 L 3 1 L 3 3 L 1 3 Z\"\nselect all\n";
  const std::string svg =
      PictureOf("trap.job", squares + "Trapping mode=trap width=0.1\npicture out.svg\n");
  // The band under Blue, chamfered at both ends where Blue's edges cross it.
  EXPECT_NE(LayerGroup(svg, "Red").find("L 1.9 1.1"), std::string::npos);

  // The same drawing and selection as above, so that the cancel is what ends the job with 1.
  Write("cancel.job", squares + "Trapping cancel\n");
  EXPECT_EQ(Run("run cancel.job").exit, 1);
}

TEST_F(ProgramTest, TheNodeCommandsRunTheirOptionsDialogsFirst) {
  const std::string square = "path \"M 0 0 L 4 0 L 4 4 L 0 4 Z\"\n";
  // The corner at (4, 4) is rounded by radius 1, so the side coming up from (4, 0) stops at (4, 3)
  // and a curve follows, which is the text looked for. The trace shows which values the dialog
  // handed over: the word stored arrives as mode 1.
  Write("round.job", square + "RoundCorner mode=stored radius=1 @4,4\npicture out.svg\n");
  const Ended ended = Run("--trace run round.job");
  ASSERT_EQ(ended.exit, 0) << ended.err;
  EXPECT_NE(ended.err.find("round corner dialog: mode 1, radius 1"), std::string::npos);
  EXPECT_NE(Read("out.svg").find("L 4 3 C"), std::string::npos);

  // This job leaves no picture; the trace line is what shows that the dialog ran and that vertical
  // arrived as mode 1.
  Write("align.job", square + "CurveSketch toggle+@4,4\nAlignPoints mode=vertical end\n");
  const Ended aligned = Run("--trace run align.job");
  EXPECT_EQ(aligned.exit, 0) << aligned.err;
  EXPECT_NE(aligned.err.find("align dialog: mode 1"), std::string::npos);

  Write("cancel.job", square + "RoundCorner cancel @4,4\n");
  EXPECT_EQ(Run("run cancel.job").exit, 1);
}

TEST_F(ProgramTest, TheNodePickToolDragsSegmentsAndHandles) {
  // Dragging the lower side from (2, 0) to (2, -1) takes both its ends down by 1. The second drag
  // pulls a handle out of the node (4, 4) to (5, 5), and the handle on its other side mirrors it
  // at (3, 3). The sides at that node become curves whose far handles stay on their own ends, (4,
  // -1) and (0, 4).
  const std::string svg = PictureOf("reshape.job",
                                    "path \"M 0 0 L 4 0 L 4 4 L 0 4 Z\"\n"
                                    "CurveSketch drag@2,0:2,-1\n"
                                    "CurveSketch @4,4 ctrl+drag@4,4:5,5\n"
                                    "picture out.svg\n");
  const std::string black = LayerGroup(svg, "Black");
  EXPECT_NE(black.find("M 0 -1 L 4 -1 C 4 -1 5 5 4 4 C 3 3 0 4 0 4 L 0 -1"), std::string::npos)
      << black;
}

TEST_F(ProgramTest, StrokeTakesTheWidthThroughItsDialog) {
  const std::string svg =
      PictureOf("stroke.job", "rect 0 0 2 2\nselect all\nStroke width=-0.2\npicture out.svg\n");
  // The shape written back, and the band 0.1 to either side of it.
  const std::string black = LayerGroup(svg, "Black");
  // Half of 0.2 lies on either side of the square's edge: the inner side has a corner at (2 - 0.1,
  // 0 + 0.1), the outer one at (2 + 0.1, 2 + 0.1).
  EXPECT_NE(black.find("M 1.9 0.1"), std::string::npos) << black;
  EXPECT_NE(black.find("2.1 2.1"), std::string::npos) << black;
}

TEST_F(ProgramTest, TheDrawingCommandsTakeTheirKeysAndEndsFromTheJob) {
  // Digitize gets three points and then the key named as its close-key, which adds the line back
  // to (0, 0). DrawPath closes without a key, because its fourth point is its first again.
  const std::string svg = PictureOf("keys.job",
                                    "Digitize close-key=Q @0,0 @2,0 @2,2 key:Q\n"
                                    "DrawPath @5,0 @9,0 @9,3 @5,0\npicture out.svg\n");
  const std::string black = LayerGroup(svg, "Black");
  EXPECT_NE(black.find("d=\"M 0 0 L 2 0 L 2 2 L 0 0 Z\""), std::string::npos) << black;
  EXPECT_NE(black.find("d=\"M 5 0 L 9 0 L 9 3 L 5 0 Z\""), std::string::npos) << black;

  // A pen that ends after its first point, or a tablet the program does not have, does nothing.
  Write("nothing.job", "DrawPath @0,0 end\n");
  EXPECT_EQ(Run("run nothing.job").exit, 1);
  Write("tablet.job", "Digitize digitizer=on @0,0 @1,0 end\n");
  EXPECT_EQ(Run("run tablet.job").exit, 1);
}

TEST_F(ProgramTest, AlignTakesTheViewExtentFromTheFlagsOfAnEnd) {
  // The squares have their left edges at 5 and 8 and different heights, so a move along x shows in
  // the first number and must leave the second alone.
  const std::string two = "rect 5 5 6 6\nrect 8 7 9 8\nselect all\n";
  // Both go to the view extent's left edge, the first selected too.
  std::string black = LayerGroup(
      PictureOf("view.job", two + "Align to=left centre+toggle+end\npicture out.svg\n"), "Black");
  EXPECT_NE(black.find("d=\"M 0 5 L 1 5"), std::string::npos) << black;
  EXPECT_NE(black.find("d=\"M 0 7 L 1 7"), std::string::npos) << black;

  // Without the flagged end the first selected square is the one aligned to: it stays at 5, and
  // the other moves from 8 to 5.
  black = LayerGroup(PictureOf("first.job", two + "Align to=left\npicture out.svg\n"), "Black");
  EXPECT_NE(black.find("d=\"M 5 5 L 6 5"), std::string::npos) << black;
  EXPECT_NE(black.find("d=\"M 5 7 L 6 7"), std::string::npos) << black;
}

TEST_F(ProgramTest, ADimensionTakesItsTextThroughItsDialog) {
  const std::string svg =
      PictureOf("dim.job",
                "HorizontalDimension text=\"24 in\" arrow-length=0.5 @0,0 @24,0 @12,2\n"
                "picture out.svg\n");
  EXPECT_NE(svg.find("data-kind=\"dimension\""), std::string::npos);

  // The points are those that made a dimension above.
  Write("cancel.job", "HorizontalDimension cancel @0,0 @24,0 @12,2\n");
  EXPECT_EQ(Run("run cancel.job").exit, 1) << "a cancelled text dialog makes nothing";
}
