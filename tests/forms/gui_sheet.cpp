// Draws through clipping sheets into a window titled "forms sheet"
// (300 x 200, white background) and stays until the window is closed:
//   clip (50, 50, 100, 80): a blue fill of the whole window, a yellow disc
//     in the box (120, 100, 100, 100);
//   no clip: a yellow 10 x 10 square at (0, 0) drawn after them, a red
//     rectangle with black outline at (200, 150, 40, 30), a green disc with
//     black outline in the box (200, 20, 60, 60);
//   clip defined with width 0 (no clip): a red square at (0, 190, 10, 10).
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <cstdio>

#include "formspp.h"

namespace {

class Canvas : public Fl_Widget {
 public:
  Canvas() : Fl_Widget(0, 0, 300, 200) {}
  void draw() override
  {
    fl_color(FL_WHITE);
    fl_rectf(0, 0, 300, 200);
    OFL_vision_sheet clipped;
    clipped.define(50, 50, 100, 80, FL_BLACK);
    clipped.ofl_rectf(0, 0, 300, 200, FL_BLUE);
    clipped.ofl_circf(120, 100, 100, FL_YELLOW);
    OFL_vision_sheet free;
    free.ofl_rectf(0, 0, 10, 10, FL_YELLOW);
    free.ofl_rectbound(200, 150, 40, 30, FL_RED);
    free.ofl_circbound(200, 20, 60, FL_GREEN);
    OFL_vision_sheet flat;
    flat.define(0, 0, 0, 200, FL_BLACK);
    flat.ofl_rectf(0, 190, 10, 10, FL_RED);
    std::printf("drawn\n");
  }
};

}  // namespace

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_sheet", nullptr, 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Fl_Window* win = new Fl_Window(300, 200, "forms sheet");
    new Canvas;
    win->end();
    win->show();
    while (win->shown())
        Fl::wait(0.05);
    return 0;
}
