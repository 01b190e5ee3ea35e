/*
 * Turns drawing calls into lines of text, kept in call order in one list that a test reads whole
 * or filtered by prefix. Most overrides pass their name and numbers to log, which formats and
 * appends the line; text drawing builds its own. Font measurements are fixed numbers, so recorded
 * positions do not depend on installed fonts.
 */
#ifndef TESTS_FORMS_RECORDING_DRIVER_H
#define TESTS_FORMS_RECORDING_DRIVER_H

// A graphics driver that writes down the drawing calls it receives instead
// of drawing, so drawing code can be checked without an X display.
// Installing it swaps FLTK's global driver for the lifetime of the object.

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <string>
#include <vector>

class RecordingDriver : public Fl_Graphics_Driver {
 public:
  std::vector<std::string> calls;

  // Objects that overlap must be destroyed in reverse order, since each puts back the driver it
  // found.
  RecordingDriver() : saved(fl_graphics_driver) { fl_graphics_driver = this; }
  ~RecordingDriver() override { fl_graphics_driver = saved; }

  // Calls whose name starts with prefix, in order.
  std::vector<std::string> only(const std::string& prefix) const {
    // The match is on bare text: "rect" also returns "rectf" lines, while "rect " with the space
    // does not.
    std::vector<std::string> r;
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0)
        r.push_back(c);
    return r;
  }

  using Fl_Graphics_Driver::arc;
  using Fl_Graphics_Driver::color;
  using Fl_Graphics_Driver::draw;
  using Fl_Graphics_Driver::font;
  using Fl_Graphics_Driver::line;
  using Fl_Graphics_Driver::width;

 protected:
  void rect(int x, int y, int w, int h) override { log("rect", x, y, w, h); }
  void rectf(int x, int y, int w, int h) override { log("rectf", x, y, w, h); }
  void line_style(int style, int width, char*) override {
    log("line_style", style, width);
  }
  void line(int x, int y, int x1, int y1) override { log("line", x, y, x1, y1); }
  void line(int x, int y, int x1, int y1, int x2, int y2) override {
    log("line", x, y, x1, y1, x2, y2);
  }
  // The base class stores the colour, so code that asks for the current colour still gets it.
  void color(Fl_Color c) override {
    Fl_Graphics_Driver::color(c);
    log("color", c);
  }
  void color(uchar r, uchar g, uchar b) override { log("rgb", r, g, b); }
  void arc(int x, int y, int w, int h, double a1, double a2) override {
    log("arc", x, y, w, h, a1, a2);
  }
  // Named apart from the integer arc because its numbers are a centre and radius, not a box.
  void arc(double x, double y, double r, double a1, double a2) override {
    log("darc", x, y, r, a1, a2);
  }
  void pie(int x, int y, int w, int h, double a1, double a2) override {
    log("pie", x, y, w, h, a1, a2);
  }
  void push_clip(int x, int y, int w, int h) override { log("push_clip", x, y, w, h); }
  void pop_clip() override { log("pop_clip"); }
  // Clips are recorded but not applied, so code that tests visibility first still draws.
  int not_clipped(int, int, int, int) override { return 1; }
  // Takes exactly n bytes, so str need not end there.
  void draw(const char* str, int n, int x, int y) override {
    calls.push_back("text " + std::string(str, n) + " " + num(x) + "," + num(y));
  }
 public:
  void font(Fl_Font face, Fl_Fontsize size) override {
    Fl_Graphics_Driver::font(face, size);
    log("font", face, size);
  }
  // Counts bytes, not characters: "abc" is 18 wide, and a two-byte UTF-8 letter 12.
  double width(const char*, int n) override { return 6.0 * n; }
  int height() override { return 12; }
  int descent() override { return 2; }

 private:
  static std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  template <typename... T>
  void log(const char* name, T... values) {
    // Widening to double makes uchar print as a number; log("rect", 1, 2, 3, 4) gives "rect
    // 1,2,3,4", and no values give the bare name.
    std::vector<double> args{static_cast<double>(values)...};
    std::string s = name;
    for (size_t i = 0; i < args.size(); i++)
      s += (i ? "," : " ") + num(args[i]);
    calls.push_back(s);
  }

  Fl_Graphics_Driver* saved;
};

#endif
