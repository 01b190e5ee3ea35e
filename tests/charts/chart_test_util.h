/*
 * Shared helpers for the chart tests: they make short-lived input files, run the reader on them
 * and turn results into values that are easy to compare. Text written into a TempDir goes through
 * load_text to load, which calls parse while both output streams are captured and hands back the
 * chart with its stderr text. The remaining builders create states and transitions in memory, so a
 * test can set up a chart with no file at all.
 */
#ifndef TESTS_CHARTS_CHART_TEST_UTIL_H
#define TESTS_CHARTS_CHART_TEST_UTIL_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <sstream>
#include <string>

#include "cvl_tpen_fichier.h"

namespace charttest {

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

inline std::string example(std::string const& name)
{
    return std::string(CHARTS_EXAMPLES_DIR) + "/" + name;
}

// A private directory per test, removed afterwards.
class TempDir {
 public:
  TempDir()
  {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array. On
    // failure it returns null and the shared /tmp is used.
    char tmpl[] = "/tmp/charts_test_XXXXXX";
    char* d = mkdtemp(tmpl);
    path_ = d ? d : "/tmp";
  }
  ~TempDir()
  {
    std::string cmd = "rm -rf '" + path_ + "'";
    // When mkdtemp failed, path_ is /tmp itself, which must not be deleted.
    if (path_ != "/tmp" && std::system(cmd.c_str()) != 0) {
    }
  }
  std::string file(std::string const& name) const { return path_ + "/" + name; }
  std::string const& path() const { return path_; }

 private:
  std::string path_;
};

// Reads a chart, keeping what went to stdout and stderr.
struct Load {
  std::unique_ptr<cvl_tpen_fichier> chart;
  std::string err;
};

inline Load load(std::string const& path)
{
  Load r;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.chart.reset(parse(path));
  r.err = testing::internal::GetCapturedStderr();
  // Ends the stdout capture and drops its text. Gtest allows one capture per stream at a time, so
  // a capture left open would break the next load.
  testing::internal::GetCapturedStdout();
  return r;
}

inline Load load_text(TempDir const& dir, std::string const& text)
{
  std::string p = dir.file("chart.cvl");
  write_file(p, text);
  return load(p);
}

inline std::list<int> ints(std::initializer_list<int> l) { return std::list<int>(l); }

inline cvl_tpen_etat state(std::string name, double x, double y, int run = -1,
                           std::list<int> actions = {})
{
  return cvl_tpen_etat(1, &name, x, y, cvl_run_instance(run, ""), &actions);
}

inline cvl_tpen_transition transition(int s, int t, std::string trigger = "",
                                      std::list<int> actions = {}, int kind = 1)
{
  return cvl_tpen_transition(s, t, kind, 1.0, 1.0, trigger, actions);
}

// Keeps the stored order, so tests also pin the order of states inside a component: {0,2,1} and
// {3} give "(0,2,1)(3)".
inline std::string components(cvl_tpen_fichier const& c)
{
  std::ostringstream o;
  for (auto const& comp : c.composantes()) {
    o << "(";
    bool first = true;
    for (int s : comp) {
      if (!first) o << ",";
      first = false;
      o << s;
    }
    o << ")";
  }
  return o.str();
}

}  // namespace charttest

#endif
