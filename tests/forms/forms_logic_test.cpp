// Forms layer checks that need no X display: the segment hit test, the
// drawing calls of the sheet and of the colour overloads (through a
// recording graphics driver), and the label wrappers.

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formspp.h"
#include "recording_driver.h"

#include <sys/stat.h>
#include <unistd.h>

using Calls = std::vector<std::string>;

// ---- point_dans_segment ------------------------------------------------------

struct SegmentCase {
  // Printed by PrintTo and added to the failure message, since the numbers alone do not tell which
  // rule a row checks.
  const char* what;
  // The point, the two ends of the segment and the tolerance, in the order in which
  // point_dans_segment takes them.
  double x, y, x1, y1, x2, y2, t;
  bool hit;
};

// GoogleTest finds this overload through the argument's type. Without it a failing case would be
// listed as the raw bytes of the struct, pointer included.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.what; }

class PointDansSegment : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(PointDansSegment, Hit) {
  const SegmentCase& c = GetParam();
  // The tolerance is an open bound: a distance of 1.9 with tolerance 2 hits and a distance of 2
  // misses. The ends of the segment do belong to it, as the cases at (0,10) and (10,0) show.
  EXPECT_EQ(point_dans_segment(c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.t), c.hit) << c.what;
}

// A sloped segment needs two things: the point inside the box of its ends and close enough to the
// line. (5,7) is 2/sqrt(2) = 1.41 from y = x, so tolerance 1 fails. (5,1.5) is about 1 from the
// flat segment, well within 5, yet y exceeds the box's 1. In the eps case x = 0.5 lies outside a
// box 1e-11 wide, so it hits because such ends count as vertical. The point segment shows the
// same: half a unit sideways hits, half a unit along y misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointDansSegment,
    ::testing::Values(
        // vertical (0,0)-(0,10), tolerance 2
        SegmentCase{"vertical inside tolerance", 1.9, 5, 0, 0, 0, 10, 2, true},
        SegmentCase{"vertical at tolerance is strict", 2, 5, 0, 0, 0, 10, 2, false},
        SegmentCase{"vertical other side", -1.9, 5, 0, 0, 0, 10, 2, true},
        SegmentCase{"vertical end included", 0, 10, 0, 0, 0, 10, 2, true},
        SegmentCase{"vertical beyond end", 0, 10.5, 0, 0, 0, 10, 2, false},
        SegmentCase{"vertical reversed ends", 1, 5, 0, 10, 0, 0, 2, true},
        SegmentCase{"vertical within eps", 0.5, 5, 0, 0, 1e-11, 10, 1, true},
        // horizontal (0,0)-(10,0)
        SegmentCase{"horizontal start is a hit", 0, 0, 0, 0, 10, 0, 0.001, true},
        SegmentCase{"horizontal end is a hit", 10, 0, 0, 0, 10, 0, 0.001, true},
        SegmentCase{"horizontal reversed", 5, -0.5, 10, 0, 0, 0, 1, true},
        SegmentCase{"horizontal beyond end", 10.1, 0, 0, 0, 10, 0, 1, false},
        SegmentCase{"horizontal at tolerance is strict", 5, 1, 0, 0, 10, 0, 1, false},
        // sloped (0,0)-(10,10), tolerance 1
        SegmentCase{"sloped near the line", 5, 5.5, 0, 0, 10, 10, 1, true},
        SegmentCase{"sloped on the line", 3, 3, 0, 0, 10, 10, 1, true},
        SegmentCase{"sloped outside the box", 11, 11, 0, 0, 10, 10, 1, false},
        SegmentCase{"sloped too far", 5, 7, 0, 0, 10, 10, 1, false},
        SegmentCase{"sloped reversed ends", 5, 5.5, 10, 10, 0, 0, 1, true},
        // a flat sloped segment: beside it but outside its box is no hit
        SegmentCase{"flat segment, outside the box", 5, 1.5, 0, 0, 10, 1, 5, false},
        SegmentCase{"flat segment, inside the box", 5, 0.9, 0, 0, 10, 1, 0.5, true},
        // tolerance 0 never hits
        SegmentCase{"zero tolerance vertical", 0, 5, 0, 0, 0, 10, 0, false},
        SegmentCase{"zero tolerance horizontal", 5, 0, 0, 0, 10, 0, 0, false},
        SegmentCase{"zero tolerance sloped", 5, 5, 0, 0, 10, 10, 0, false},
        // degenerate segment: both ends equal, handled as vertical
        SegmentCase{"point segment hit", 3.5, 4, 3, 4, 3, 4, 1, true},
        SegmentCase{"point segment off", 3, 4.5, 3, 4, 3, 4, 1, false}));

// ---- Clipping sheet ------------------------------------------------------------

class SheetDrawing : public ::testing::Test {
 protected:
  // Declared before the sheet, so it is built first and destroyed last. GoogleTest makes a new
  // fixture for each test, so calls starts empty every time.
  RecordingDriver rec;
  OFL_vision_sheet sheet;
};

// All four corners are zero, which gives the sheet no area; the next test depends on this to draw
// without a clip.
TEST_F(SheetDrawing, FreshSheetState) {
  EXPECT_EQ(sheet.x0, 0);
  EXPECT_EQ(sheet.y0, 0);
  EXPECT_EQ(sheet.x1, 0);
  EXPECT_EQ(sheet.y1, 0);
  EXPECT_EQ(sheet.colour, 56);
}

TEST_F(SheetDrawing, FreshSheetDrawsWithoutClip) {
  sheet.ofl_line(1, 2, 3, 4, 88);
  // A sheet without area adds neither push_clip nor pop_clip. The comparison covers the whole
  // list, so a stray call would fail it too.
  EXPECT_EQ(rec.calls, (Calls{"color 88", "line 1,2,3,4"}));
}

// The sheet is defined by a position and a size but stores corners: x1 = 10 + 100 = 110 and y1 =
// 20 + 50 = 70. The clip is pushed with the size again. The sheet's own colour 63 does not appear
// among the calls; the primitive draws with the 216 it was given.
TEST_F(SheetDrawing, DefineClipsEveryPrimitiveAndRestores) {
  sheet.define(10, 20, 100, 50, 63);
  EXPECT_EQ(sheet.x1, 110);
  EXPECT_EQ(sheet.y1, 70);
  EXPECT_EQ(sheet.colour, 63);
  sheet.ofl_rectf(0, 0, 5, 5, 216);
  EXPECT_EQ(rec.calls,
            (Calls{"push_clip 10,20,100,50", "color 216", "rectf 0,0,5,5", "pop_clip"}));
}

// The new corners are again position plus size, 5 + 7 = 12 and 6 + 8 = 14. The colour given to
// define has to survive the move.
TEST_F(SheetDrawing, ResizeKeepsColour) {
  sheet.define(0, 0, 10, 10, 63);
  sheet.resize(5, 6, 7, 8);
  EXPECT_EQ(sheet.x0, 5);
  EXPECT_EQ(sheet.y0, 6);
  EXPECT_EQ(sheet.x1, 12);
  EXPECT_EQ(sheet.y1, 14);
  EXPECT_EQ(sheet.colour, 63);
}

TEST_F(SheetDrawing, EmptyRectangleDrawsUnclipped) {
  // One side that is zero or negative is enough to drop the clip, whichever side it is. The four
  // pairs try both sides with both kinds of value.
  for (auto wh : std::initializer_list<std::pair<int, int>>{{0, 10}, {10, 0}, {-5, 10}, {10, -1}}) {
    // The same driver and sheet serve all four sizes, so the calls of the previous round have to
    // go before the exact comparison.
    rec.calls.clear();
    sheet.define(10, 10, wh.first, wh.second, 56);
    sheet.ofl_circ(1, 2, 30, 95);
    EXPECT_EQ(rec.calls, (Calls{"color 95", "arc 1,2,30,30,0,360"}))
        << wh.first << "x" << wh.second;
  }
}

struct PrimitiveCase {
  const char* what;
  // A plain function pointer suffices because the lambdas of the table capture nothing.
  void (*draw)(OFL_vision_sheet&);
  Calls expected;  // between push_clip and pop_clip
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.what; }

class SheetPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(SheetPrimitive, Calls) {
  const PrimitiveCase& c = GetParam();
  RecordingDriver rec;
  OFL_vision_sheet sheet;
  // The area is not empty, so each primitive must be wrapped in one clip of exactly this size.
  sheet.define(0, 0, 400, 300, 56);
  c.draw(sheet);
  Calls expected{"push_clip 0,0,400,300"};
  // The case lists just the inner calls; the clip pair is put around them here. Comparing the
  // whole sequence also checks the order and that the clip is popped after the last drawing call.
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  expected.push_back("pop_clip");
  EXPECT_EQ(rec.calls, expected) << c.what;
}

// A break line bends at a quarter and three quarters of its length, half the length to either
// side: (0,0)-(8,0) gives (2,4) and (6,-4). An arrowbound wedge spans 20 degrees each side of the
// direction back to the start: for (3,4), 180 - 53.13 = 126.87, hence 106.87 to 146.87; its size
// is twice the length. Arrow barbs of length 10 and angle 0.3 reach 10 cos 0.3 = 9.55 back and 10
// sin 0.3 = 2.96 aside, cut to 9 and 2. Both barbs come before the shaft.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetPrimitive,
    ::testing::Values(
        PrimitiveCase{"dash line resets the style",
                      [](OFL_vision_sheet& s) { s.ofl_dash_line(1, 2, 30, 40, 88); },
                      {"color 88", "line_style 1,0", "line 1,2,30,40", "line_style 0,0"}},
        PrimitiveCase{"break line horizontal",
                      [](OFL_vision_sheet& s) { s.ofl_break_line(0, 0, 8, 0, 56); },
                      {"color 56", "line 0,0,2,4", "line 2,4,6,-4", "line 6,-4,8,0"}},
        PrimitiveCase{"break line vertical",
                      [](OFL_vision_sheet& s) { s.ofl_break_line(0, 0, 0, 8, 56); },
                      {"color 56", "line 0,0,-4,2", "line -4,2,4,6", "line 4,6,0,8"}},
        PrimitiveCase{"break line truncates toward zero",
                      [](OFL_vision_sheet& s) { s.ofl_break_line(1, 0, 0, 1, 56); },
                      // P = (3+0+0-2)/4, (0+0+1-2)/4 = 0, 0; Q = (0+2+1-0)/4, (3+2+0-0)/4 = 0, 1
                      {"color 56", "line 1,0,0,0", "line 0,0,0,1", "line 0,1,0,1"}},
        PrimitiveCase{"rect outline",
                      [](OFL_vision_sheet& s) { s.ofl_rect(1, 2, 3, 4, 63u); },
                      {"color 63", "rect 1,2,3,4"}},
        PrimitiveCase{"rectbound ends black",
                      [](OFL_vision_sheet& s) { s.ofl_rectbound(1, 2, 3, 4, 95u); },
                      {"color 95", "rectf 1,2,3,4", "color 56", "rect 1,2,3,4"}},
        PrimitiveCase{"circf",
                      [](OFL_vision_sheet& s) { s.ofl_circf(5, 6, 20, 216u); },
                      {"color 216", "pie 5,6,20,20,0,360"}},
        PrimitiveCase{"circbound ends black",
                      [](OFL_vision_sheet& s) { s.ofl_circbound(5, 6, 20, 88u); },
                      {"color 88", "pie 5,6,20,20,0,360", "color 56", "arc 5,6,20,20,0,360"}},
        PrimitiveCase{"arrowbound pointing right",
                      [](OFL_vision_sheet& s) { s.ofl_arrowbound(0, 0, 10, 0, 63u); },
                      {"color 63", "pie 10,0,20,20,160,200", "color 56"}},
        PrimitiveCase{"arrowbound pointing down",
                      [](OFL_vision_sheet& s) { s.ofl_arrowbound(0, 0, 0, 10, 63u); },
                      {"color 63", "pie 0,10,20,20,70,110", "color 56"}},
        PrimitiveCase{"arrowbound length truncated",
                      [](OFL_vision_sheet& s) { s.ofl_arrowbound(0, 0, 3, 4, 63u); },
                      // L = 5, s = 10, deg = 53.1301 in single precision
                      {"color 63", "pie 3,4,10,10,106.87,146.87", "color 56"}},
        PrimitiveCase{"arrow line right",
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(0, 0, 10, 0, 10, 0.3, 56); },
                      {"color 56", "line 1,-2,10,0", "line 1,2,10,0", "line 0,0,10,0"}},
        PrimitiveCase{"arrow line left",
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(10, 0, 0, 0, 10, 0.3, 56); },
                      {"color 56", "line 9,-2,0,0", "line 9,2,0,0", "line 10,0,0,0"}},
        PrimitiveCase{"arrow line down: barbs above the tip",
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(0, 0, 0, 10, 10, 0.3, 56); },
                      {"color 56", "line -2,1,0,10", "line 2,1,0,10", "line 0,0,0,10"}},
        PrimitiveCase{"arrow line up: barbs below the tip",
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(0, 10, 0, 0, 10, 0.3, 56); },
                      {"color 56", "line -2,9,0,0", "line 2,9,0,0", "line 0,10,0,0"}},
        PrimitiveCase{"arrow line of zero length uses the vertical case",
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(5, 5, 5, 5, 10, 0.3, 56); },
                      {"color 56", "line 3,14,5,5", "line 7,14,5,5", "line 5,5,5,5"}},
        PrimitiveCase{"arrow line sloped forward",
                      // phi = 45 deg: cos(phi - a) = 0.8991, sin = 0.4378 -> 8, 4;
                      // cos(phi + a) = 0.4378, sin = 0.8991 -> 4, 8
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(0, 0, 10, 10, 10, 0.3, 56); },
                      {"color 56", "line 2,6,10,10", "line 6,2,10,10", "line 0,0,10,10"}},
        PrimitiveCase{"arrow line sloped backward",
                      [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(10, 10, 0, 0, 10, 0.3, 56); },
                      {"color 56", "line 8,4,0,0", "line 4,8,0,0", "line 10,10,0,0"}}));

// Far-off coordinates (a chart may hold huge ones): a shape beyond the
// square the window system can draw is not drawn, a line is cut to that
// square keeping its direction, and nothing overflows.
TEST(SheetPrimitive, FarCoordinatesAreCutToTheDrawableSquare) {
  struct Case {
    const char* what;
    // Called once with a freshly defined sheet; the lambda supplies the far coordinates.
    std::function<void(OFL_vision_sheet&)> draw;
    // Here the clip calls are part of the list, unlike in PrimitiveCase, because a rejected shape
    // must leave no call at all, not even an empty clip pair.
    Calls expected;
  };
  // The square ends at 16000 from the origin. The first zigzag stroke runs from (0,0) to
  // (500000000,1000000000), a slope of 2, so it leaves at y = 16000 with x = 8000; the other two
  // strokes lie wholly outside and vanish. An arrow whose tip is far loses its barbs but keeps the
  // cut shaft. With the tip at (100,100) the barbs stay and the shaft starts at -16000. The
  // INT_MIN to INT_MAX wedge has a difference that does not fit an int.
  const Case cases[] = {
      {"a wedge far out", [](OFL_vision_sheet& s) { s.ofl_arrowbound(0, 0, 2000000000, 0, 63u); }, {}},
      {"a wedge across the int range",
       [](OFL_vision_sheet& s) { s.ofl_arrowbound(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 63u); }, {}},
      {"a disc far out", [](OFL_vision_sheet& s) { s.ofl_circbound(900000000, 10, 30, 255u); }, {}},
      {"a line to a far point",
       [](OFL_vision_sheet& s) { s.ofl_line(0, 0, 2000000000, 2000000000, 56); },
       {"push_clip 0,0,400,300", "color 56", "line 0,0,16000,16000", "pop_clip"}},
      {"a zigzag to a far point",
       [](OFL_vision_sheet& s) { s.ofl_break_line(0, 0, 2000000000, 0, 56); },
       {"push_clip 0,0,400,300", "color 56", "line 0,0,8000,16000", "pop_clip"}},
      {"an arrow to a far tip",
       [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(0, 0, 2000000000, 2000000000, 10, 0.3, 56); },
       {"push_clip 0,0,400,300", "color 56", "line 0,0,16000,16000", "pop_clip"}},
      {"an arrow from a far point",
       [](OFL_vision_sheet& s) { s.ofl_drw_arrow_line(-2000000000, 100, 100, 100, 10, 0.3, 56); },
       {"push_clip 0,0,400,300", "color 56", "line 91,98,100,100", "line 91,102,100,100",
        "line -16000,100,100,100", "pop_clip"}},
  };
  for (const Case& c : cases) {
    // A new driver for each case keeps the recorded calls of one shape out of the next comparison.
    RecordingDriver rec;
    OFL_vision_sheet sheet;
    sheet.define(0, 0, 400, 300, 56);
    c.draw(sheet);
    EXPECT_EQ(rec.calls, c.expected) << c.what;
  }
}

TEST_F(SheetDrawing, TextSetsFontBeforeColourAndTakesSizeFirst) {
  sheet.define(0, 0, 200, 100, 56);
  char text[] = "abc";
  // After the colour 88 comes the size 14 and then the font 8, whereas the driver records the font
  // before the size, as "font 8,14".
  sheet.ofl_drw_text(FL_ALIGN_LEFT | FL_ALIGN_INSIDE, 10, 10, 100, 20, 88, 14, 8, text);
  Calls c = rec.calls;
  // The assertion stops the test here when calls are lacking, so the indexes below stay inside the
  // vector.
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c[0], "push_clip 0,0,200,100");
  EXPECT_EQ(c[1], "font 8,14");
  EXPECT_EQ(c[2], "color 88");
  // The text call is picked out by name, so its place in the list is not checked; the font, the
  // colour and the closing pop_clip are pinned by position.
  EXPECT_EQ(rec.only("text"), (Calls{"text abc 10,24"}));
  EXPECT_EQ(c.back(), "pop_clip");
}

// Font 8 and size 14 come in the opposite order to ofl_drw_text, and both are ints, so the
// compiler would accept them swapped. The "%s" must come out unchanged, which shows the string is
// not used as a printf format. The sheet was not defined, so no clip is expected.
TEST_F(SheetDrawing, StringTextTakesFontFirst) {
  sheet.ofl_drw_String(FL_ALIGN_LEFT | FL_ALIGN_INSIDE, 10, 10, 100, 20, 88, 8, 14,
                       std::string("a%sb"));
  EXPECT_EQ(rec.only("font"), (Calls{"font 8,14"}));
  EXPECT_EQ(rec.only("text"), (Calls{"text a%sb 10,24"}));
  EXPECT_TRUE(rec.only("push_clip").empty());
}

// ---- Colour overloads of the wrappers --------------------------------------------

TEST(ColourOverloads, BothFormsDrawTheSame) {
  RecordingDriver rec;
  fl_ovalf(1, 2, 30, 40, 216u);
  fl_ovalf(1, 2, 30, 40, 216);
  fl_circf(5, 6, 7, 95u);
  fl_circf(5, 6, 7, 95);
  fl_line(1, 2, 3, 4, 88u);
  unsigned int red = 88;
  // The cast selects the overload that takes the colour by reference. The literal 88u above cannot
  // bind to a non-const reference, so the two fl_line calls reach different functions and both
  // need a check.
  static_cast<void (*)(int, int, int, int, unsigned int&)>(fl_line)(1, 2, 3, 4, red);
  EXPECT_EQ(rec.calls, (Calls{"color 216", "pie 1,2,30,40,0,360", "color 216",
                              "pie 1,2,30,40,0,360", "color 95", "pie 5,6,7,7,0,360",
                              "color 95", "pie 5,6,7,7,0,360", "color 88", "line 1,2,3,4",
                              "color 88", "line 1,2,3,4"}));
}

TEST(ColourOverloads, RectboundLeavesBlack) {
  RecordingDriver rec;
  // The first call passes named variables and the second literals, so that both ways of passing
  // the arguments are covered with the same coordinates.
  int x = 1, y = 2, w = 3, h = 4;
  unsigned int c = 63;
  fl_rectbound(x, y, w, h, c);
  fl_rectbound(1, 2, 3, 4, 95);
  EXPECT_EQ(rec.calls, (Calls{"color 63", "rectf 1,2,3,4", "color 56", "rect 1,2,3,4",
                              "color 95", "rectf 1,2,3,4", "color 56", "rect 1,2,3,4"}));
  // The outline is drawn last in colour 56, which stays current. Code that draws after
  // fl_rectbound without setting a colour gets black.
  EXPECT_EQ(fl_color(), 56u);
}

TEST(ColourOverloads, DrwStringTakesSizeBeforeFont) {
  RecordingDriver rec;
  // The size 12 precedes the font 8 here, the reverse of ofl_drw_String. The "%d" has no argument
  // and must be drawn as it stands.
  fl_drw_String(FL_ALIGN_LEFT | FL_ALIGN_INSIDE, 0, 0, 100, 20, 216, 12, 8, "x %d y");
  EXPECT_EQ(rec.only("font"), (Calls{"font 8,12"}));
  EXPECT_EQ(rec.only("color"), (Calls{"color 216"}));
  EXPECT_EQ(rec.only("text"), (Calls{"text x %d y 0,14"}));
}

// ---- Label wrappers ------------------------------------------------------------

struct LabelCase {
  // The number of characters to keep. It cuts when it lies from 0 up to the text's length; a
  // negative or larger value keeps the whole text.
  int n;
  const char* expected;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << "n=" << c.n; }

class ObjectLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ObjectLabel, CutsOnlyInsideTheText) {
  Fl_Box box(0, 0, 10, 10);
  fl_set_object_Slabel(&box, "hello", GetParam().n);
  EXPECT_STREQ(box.label(), GetParam().expected) << "n = " << GetParam().n;
}

// "hello" has five characters: 4 is the last value that shortens it, 5 is exactly its length and 6
// the first beyond. Zero is a real cut to an empty label, not a request for the whole text; that
// is what negative values mean.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectLabel,
                         ::testing::Values(LabelCase{0, ""}, LabelCase{1, "h"},
                                           LabelCase{4, "hell"}, LabelCase{5, "hello"},
                                           LabelCase{6, "hello"}, LabelCase{-1, "hello"},
                                           LabelCase{-100, "hello"}));

// The parameterised tests run under the name Cases/ObjectLabel, so this plain test can share the
// suite name without a clash.
TEST(ObjectLabel, LabelIsCopied) {
  Fl_Box box(0, 0, 10, 10);
  {
    std::string s = "temporary";
    fl_set_object_Slabel(&box, s, -1);
    // The replacement is as long as the text, so it is written over the same storage. A label that
    // merely pointed at the string would then show the X's.
    s.assign("XXXXXXXXX");
  }
  EXPECT_STREQ(box.label(), "temporary");
}

TEST(AddText, LabelOutlivesTheCallersString) {
  // The text box has no parent group to delete it, so the test owns it.
  std::unique_ptr<Fl_FormsText> t;
  {
    std::string s = "Signal value";
    t.reset(fl_add_Stext(FL_NO_BOX, 1, 2, 30, 40, s));
    s.assign("------------");
  }
  EXPECT_STREQ(t->label(), "Signal value");
  // The caller gives no alignment; fl_add_Stext sets it to the left itself.
  EXPECT_EQ(t->align(), FL_ALIGN_LEFT);
  EXPECT_EQ(t->box(), FL_NO_BOX);
  EXPECT_EQ(t->x(), 1);
  EXPECT_EQ(t->h(), 40);
}

// ---- fl_canonical_file_name ----------------------------------------------------

TEST(CanonicalFileName, TwoNamesOfOneFileGiveOneText) {
  // mkdtemp writes the name it chose into this array, so it cannot be a string literal.
  char tmpl[] = "/tmp/canonical_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string d = tmpl;
  char real[PATH_MAX];
  ASSERT_NE(realpath(d.c_str(), real), nullptr);
  // The folder has two names here: d as it was made and r with any link in its path resolved,
  // which differ where /tmp is itself a link. Results that were resolved are compared with r; the
  // name under the missing folder is compared with d.
  const std::string r = real;
  ASSERT_EQ(mkdir((d + "/sub").c_str(), 0700), 0);
  { std::ofstream(d + "/sub/a.cvl") << "x"; }
  ASSERT_EQ(symlink((d + "/sub/a.cvl").c_str(), (d + "/link.cvl").c_str()), 0);
  EXPECT_EQ(fl_canonical_file_name(d + "/sub/../sub/./a.cvl"), r + "/sub/a.cvl");
  EXPECT_EQ(fl_canonical_file_name(d + "/link.cvl"), r + "/sub/a.cvl");
  // A file not there yet: its folder resolved, its name kept.
  EXPECT_EQ(fl_canonical_file_name(d + "/sub/../new.cvl"), r + "/new.cvl");
  // A folder not there either: made absolute only.
  EXPECT_EQ(fl_canonical_file_name(d + "/none/x.cvl"), d + "/none/x.cvl");
  // Relative names are taken from the current directory.
  char cwd[PATH_MAX];
  // The working directory belongs to the whole process, so it is saved before chdir and set back
  // once the relative names are checked.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir((d + "/sub").c_str()), 0);
  EXPECT_EQ(fl_canonical_file_name("a.cvl"), r + "/sub/a.cvl");
  // b.cvl does not exist, so its folder is resolved and the name is appended, just as for new.cvl
  // above.
  EXPECT_EQ(fl_canonical_file_name("b.cvl"), r + "/sub/b.cvl");
  ASSERT_EQ(chdir(cwd), 0);
  // An empty name stays empty; it does not become the current directory.
  EXPECT_EQ(fl_canonical_file_name(""), "");
  // rmdir removes only empty folders, so the link and the file go first, then sub, then the folder
  // that held it.
  std::remove((d + "/link.cvl").c_str());
  std::remove((d + "/sub/a.cvl").c_str());
  rmdir((d + "/sub").c_str());
  rmdir(d.c_str());
}

// ---- Box texts ------------------------------------------------------------------

struct VerbatimCase {
  const char* what;
  const char* text;
  const char* label;
};

void PrintTo(const VerbatimCase& c, std::ostream* os) { *os << c.what; }

class LabelVerbatim : public ::testing::TestWithParam<VerbatimCase> {};

TEST_P(LabelVerbatim, EveryAtIsDoubled) {
  // FLTK reads "@" in a label as the start of a symbol and draws "@@" as one "@". Doubling takes
  // no account of what is doubled already ("@@" becomes "@@@@"), so a text must pass through it
  // just once before it becomes a label.
  EXPECT_EQ(fl_label_verbatim(GetParam().text), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelVerbatim,
    ::testing::Values(VerbatimCase{"empty", "", ""},
                      VerbatimCase{"in the middle", "relay@2.cvl", "relay@@2.cvl"},
                      VerbatimCase{"at the start", "@start", "@@start"},
                      VerbatimCase{"at the end", "end@", "end@@"},
                      VerbatimCase{"alone", "@", "@@"},
                      VerbatimCase{"doubled already", "@@", "@@@@"},
                      VerbatimCase{"over lines", "/me@home/\nreplace it?", "/me@@home/\nreplace it?"},
                      VerbatimCase{"percent and ampersand kept", "100% %d %s &x", "100% %d %s &x"},
                      VerbatimCase{"beside UTF-8", "caf\xc3\xa9@\xc3\xbc", "caf\xc3\xa9@@\xc3\xbc"}));

// Widths for the wrapping cases: 10 pixels a UTF-8 character, or (to show
// that a character is never cut) 10 pixels a byte.
int width_of_chars(const std::string& s) {
  int n = 0;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. C3 A9 therefore
  // counts once: C3 & C0 is C0, while A9 & C0 is 80. The result is 10 pixels.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return 10 * n;
}
int width_of_bytes(const std::string& s) { return 10 * static_cast<int>(s.size()); }

struct WrapCase {
  const char* what;
  std::string text;
  // In the unit of the width function. At 10 pixels a character, 100 leaves room for ten.
  int max_width;
  // Chooses width_of_bytes, under which a single character may be wider than the box.
  bool by_bytes;
  std::string wrapped;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.what; }

class WrapText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapText, BreaksOnlyLinesTooWideAndLosesNothing) {
  const WrapCase& c = GetParam();
  std::function<int(const std::string&)> width = c.by_bytes ? width_of_bytes : width_of_chars;
  std::string got = fl_wrap_text(c.text, c.max_width, width);
  EXPECT_EQ(got, c.wrapped);
  // Only line breaks are added.
  std::string joined = got, original = c.text;
  // Line breaks are taken out of the original as well, because a text may bring its own. What
  // remains must match byte for byte, so a space or slash at a break has to stay on its line.
  joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
  original.erase(std::remove(original.begin(), original.end(), '\n'), original.end());
  EXPECT_EQ(joined, original);
  size_t start = 0;
  for (;;) {
    size_t nl = got.find('\n', start);
    std::string line = got.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // A line may exceed the width just when it holds one character, since nothing is left to break
    // there. The 10 is the width of one character in width_of_chars, whichever function measured
    // the text.
    EXPECT_TRUE(width(line) <= c.max_width || width_of_chars(line) == 10) << "[" << line << "]";
    // A line that began with a continuation byte would mean a character had been cut in two.
    EXPECT_TRUE(line.empty() || (static_cast<unsigned char>(line[0]) & 0xC0) != 0x80) << "[" << line << "]";
    // The last line has no break after it, and an empty text still has one line, so the end is
    // tested after the line's checks.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

// 5 + 320 + 4 = 329 characters. At 118 a line, the first break falls after the slash of "/tmp/";
// the x's then fill two lines and leave 84, which the ending joins.
const std::string long_name = "/tmp/" + std::string(320, 'x') + ".cvl";

// The break goes after the last slash or space that fits, else after the last character that does.
// With room for six, "/aa/bb" falls back to "/aa/" and "bbbb/c" to "bbbb/". With room for eight,
// "ERROR: c" falls back to "ERROR: ", and the space stays at the line's end. Measured in bytes
// with room for two, the three-byte character does not fit at all and gets a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(
        WrapCase{"empty", "", 100, false, ""},
        WrapCase{"short", "short", 100, false, "short"},
        WrapCase{"as wide as the box", "0123456789", 100, false, "0123456789"},
        WrapCase{"one too many", "0123456789A", 100, false, "0123456789\nA"},
        WrapCase{"after the last slash that fits", "/aa/bbbb/cc", 60, false, "/aa/\nbbbb/\ncc"},
        WrapCase{"after the last space that fits", "ERROR: cannot write", 80, false, "ERROR: \ncannot \nwrite"},
        WrapCase{"lines and empty lines kept", "ab\n\n0123456789AB\n", 100, false, "ab\n\n0123456789\nAB\n"},
        WrapCase{"@ is one character", "me@home", 40, false, "me@h\nome"},
        WrapCase{"@@ stays as written", "@@@@@@", 40, false, "@@@@\n@@"},
        WrapCase{"% stays as written", "100%d%s%%", 50, false, "100%d\n%s%%"},
        WrapCase{"UTF-8 characters whole", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 30, false,
                 "\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9"},
        WrapCase{"UTF-8 never cut when bytes are measured", "a\xe2\x82\xac\xc3\xa9", 20, true,
                 "a\n\xe2\x82\xac\n\xc3\xa9"},
        WrapCase{"a character wider than the box", "WW", 5, false, "W\nW"},
        WrapCase{"a name longer than the screen", long_name, 1180, false,
                 "/tmp/\n" + std::string(118, 'x') + "\n" + std::string(118, 'x') + "\n" +
                     std::string(84, 'x') + ".cvl"}));
