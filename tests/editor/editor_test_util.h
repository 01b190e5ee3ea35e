#ifndef TESTS_EDITOR_EDITOR_TEST_UTIL_H
#define TESTS_EDITOR_EDITOR_TEST_UTIL_H

// A chart view attached, as in the editor, to a 1000 x 600 window with the
// sheet at (10, 60) and 30 pixels per unit. The window is never shown, so
// nothing is drawn: these checks need no display.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <FL/Fl_Window.H>

#include "visusynccharts.h"

namespace edtest {

inline std::string read_file(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(std::string const& path, std::string const& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class TempDir {
 public:
  TempDir()
  {
    char tmpl[] = "/tmp/editor_test_XXXXXX";
    char* d = mkdtemp(tmpl);
    path_ = d ? d : "/tmp";
  }
  ~TempDir()
  {
    std::string cmd = "rm -rf '" + path_ + "'";
    if (path_ != "/tmp" && std::system(cmd.c_str()) != 0) {
    }
  }
  std::string file(std::string const& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A chart read from chart-file text, as the view of it.
inline std::unique_ptr<visusynccharts> view_of_text(std::string const& text)
{
    TempDir dir;
    std::string p = dir.file("chart.cvl");
    write_file(p, text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::unique_ptr<cvl_tpen_fichier> read(parse(p));
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    if (!read) return nullptr;
    return std::unique_ptr<visusynccharts>(new visusynccharts(*read));
}

// Chart-file text with the given model keyword, declarations and body.
inline std::string chart_text(std::string const& model, std::string const& stars,
                              std::string const& transitions, std::string const& runs = "",
                              std::string const& actions = "")
{
    return "Name: M : " + model + ";\nType:\n;\nInput:\n;\nSensor:\n;\nOutput:\n;\nLocal:\n;\n"
           "Variable:\n;\nRun:\n" + runs + "\n;\nFunction:\n;\nConstant:\n;\nAction:\n" +
           actions + "\n;\nStar:\n" + stars + "\n;\nTransition:\n" + transitions + "\n;\n";
}

// Window pixel of a model coordinate on the sheet at (10, 60), scale 30.
inline int PX(double x) { return static_cast<int>(10 + x * 30); }
inline int PY(double y) { return static_cast<int>(60 + y * 30); }

struct Attached {
  std::unique_ptr<Fl_Window> window;
  visusynccharts* chart;

  explicit Attached(visusynccharts* c, int scale = 30) : window(new Fl_Window(1000, 600)), chart(c)
  {
    window->end();
    chart->fl_add_visusynccharts(window.get(), 10, 60, 950, 500, 50, scale);
  }
  ~Attached()
  {
    // The chart's sheet leaves the window with the chart.
    if (chart->sheet != nullptr) window->remove(chart->sheet);
  }

  void click(int x, int y)
  {
    chart->motion(x, y);
    chart->push(x, y);
    chart->release(x, y);
  }
  void drag(int x0, int y0, int x1, int y1)
  {
    chart->motion(x0, y0);
    chart->push(x0, y0);
    chart->drag((x0 + x1) / 2, (y0 + y1) / 2, 0, 0);
    chart->drag(x1, y1, 0, 0);
    chart->release(x1, y1);
  }
};

inline std::vector<double> points(cvl_tpen_transition const& t)
{
    return std::vector<double>(t.mes_points().begin(), t.mes_points().end());
}

}  // namespace edtest

#endif
