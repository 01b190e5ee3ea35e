// Path helpers of the string library.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "Stringpp.h"

namespace {

TEST(StringppPath, SupressFilenameExtension) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"model.blif", "model"},
      {"dir/model.blif", "dir/model"},
      {"model", "model"},
      {"model.", "model"},
      {"model..", "model."},        // a final dot goes, only one
      {"x.tar.gz", "x.tar"},
      {"a.b.c", "a.b"},
      {"./model.cvl", "./model"},
      {"../model", "../model"},     // dots of a directory do not count
      {"dir.d/file", "dir.d/file"},
      {"dir/.hidden", "dir/"},
      {".cvl", ""},
      {"a..b", "a..b"},
      {"x.\\y", "x.\\y"},
      {"", ""},
      {"/", "/"},
      {"/a.b/c.d", "/a.b/c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    EXPECT_EQ(supress_filename_extension(c.path), c.expected);
  }
}

struct RelativeCase {
  std::string path;
  std::string base;
  std::string expected;
  std::string intermediate;   // "p|b" of the trace; unused when equal paths
};

std::string expected_trace(const RelativeCase& c) {
  std::string t = "demarrage " + c.path + "|" + c.base + "\n";
  if (c.path != c.base) t += "intermediaire: " + c.intermediate + "\n";
  return t + "--> " + c.expected + "\n";
}

// Each case's result and its trace on the standard error stream.
void expect_relative_paths(const std::vector<RelativeCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.path + "\" against \"" + c.base + "\"");
    testing::internal::CaptureStderr();
    std::string r = relative_directory_path(c.path, c.base);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected_trace(c));
    EXPECT_EQ(r, c.expected);
  }
}

TEST(StringppPath, RelativeDirectoryPath) {
  const std::vector<RelativeCase> cases = {
      {"/home/u/proj/a.cvl", "/home/u/work", "../proj/a.cvl", "proj/a.cvl|work"},
      {"/home/u/work/sub/x", "/home/u/work", "sub/x", "sub/x|"},
      {"/home/u", "/home/u/work/x", "../..", "|work/x"},
      {"/home/u", "/home/u", ".", ""},
      {"x/y", "/home", "x/y", "x/y|/home"},       // nothing in common
      {"a/b", "a/c", "../b", "b|c"},
      {"/x/y", "/a/b/c", "../../../x/y", "x/y|a/b/c"},
      {"/", "/a", "..", "|a"},
  };
  expect_relative_paths(cases);
}

// Mended: when both paths run out together the component walk used to split
// two empty texts forever. Such paths name the same directory: ".".
TEST(StringppPath, RelativeDirectoryPathStopsWhenBothPathsRunOut) {
  const std::vector<RelativeCase> cases = {
      {"/a/b/", "/a/b", ".", "|"},
      {"/a/b", "/a/b/", ".", "|"},
      {"a/", "a", ".", "|"},
  };
  expect_relative_paths(cases);
}

// Runs each test in a fresh temporary directory and restores the original
// working directory afterwards.
class StringppCurrentDirectory : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(saved_, 0);
    char templ[] = "/tmp/stringpp_cwd_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    ASSERT_EQ(chdir(templ), 0);
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    dir_ = buf;
  }
  void TearDown() override {
    if (saved_ >= 0) {
      EXPECT_EQ(fchdir(saved_), 0);
      close(saved_);
    }
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  int saved_ = -1;
  std::string dir_;
};

TEST_F(StringppCurrentDirectory, NamesTheWorkingDirectory) {
  EXPECT_EQ(my_current_directory(), dir_);
}

TEST_F(StringppCurrentDirectory, EmptyBaseMeansTheWorkingDirectory) {
  RelativeCase c{dir_ + "/sub/f.cvl", dir_, "sub/f.cvl", "sub/f.cvl|"};
  testing::internal::CaptureStderr();
  std::string r = relative_directory_path(c.path, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected_trace(c));
  EXPECT_EQ(r, "sub/f.cvl");
}

// Mended: a removed working directory has no name; the result is "" instead
// of a crash on the C library's null pointer.
TEST_F(StringppCurrentDirectory, RemovedDirectoryGivesEmptyText) {
  ASSERT_EQ(rmdir(dir_.c_str()), 0);
  EXPECT_EQ(my_current_directory(), "");
  dir_.clear();
}

}  // namespace
