// replace_file with names up to the file system's limit: written, replaced,
// the old file kept when a write fails, and no temporary file left.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "file_replace.h"

namespace {

class Folder {
 public:
  Folder() {
    char tmpl[] = "/tmp/file_replace_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Folder() {
    if (std::system(("rm -rf '" + path + "'").c_str()) != 0)
      ADD_FAILURE() << "could not remove " << path;
  }
  std::string file(std::string const& name) const { return path + "/" + name; }
  std::set<std::string> names() const {
    std::set<std::string> all;
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
          all.insert(e->d_name);
      closedir(d);
    }
    return all;
  }
  std::string path;
};

std::string read_file(std::string const& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Names whose own length leaves no room for a ".XXXXXX" suffix within the
// 255 bytes a name may have, and a short one.
TEST(ReplaceFile, WritesAndReplacesNamesUpToTheLimit) {
  for (std::string::size_type length : {1u, 248u, 251u, 255u}) {
    Folder dir;
    std::string name(length, 'n');
    std::string why;
    EXPECT_EQ(replace_file(dir.file(name), "first\n", why), 0) << length << ": " << why;
    EXPECT_EQ(read_file(dir.file(name)), "first\n") << length;
    EXPECT_EQ(replace_file(dir.file(name), "second\n", why), 0) << length << ": " << why;
    EXPECT_EQ(read_file(dir.file(name)), "second\n") << length;
    EXPECT_EQ(dir.names(), std::set<std::string>{name}) << length;
  }
}

// A write that cannot be completed (a file-size limit hit mid-write, as on
// a full disk) keeps the old file and leaves no temporary.
TEST(ReplaceFile, FailedWriteOfALongNameKeepsTheOldFile) {
  Folder dir;
  std::string name(255, 'k');
  std::string why;
  ASSERT_EQ(replace_file(dir.file(name), "the old text\n", why), 0) << why;
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &limit);
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  int result = replace_file(dir.file(name), std::string(200, 'x'), why);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(read_file(dir.file(name)), "the old text\n");
  EXPECT_EQ(dir.names(), std::set<std::string>{name});
}

// A name longer than the limit is not a legal name: refused with the
// system's reason, nothing written.
TEST(ReplaceFile, NameOverTheLimitIsRefused) {
  Folder dir;
  std::string why;
  EXPECT_EQ(replace_file(dir.file(std::string(256, 'o')), "x", why), 1);
  EXPECT_EQ(why, "File name too long");
  EXPECT_TRUE(dir.names().empty());
}

}  // namespace
