#ifndef TESTS_BDD_OUTSIDE_TOOLS_TOOL_CHECK_H
#define TESTS_BDD_OUTSIDE_TOOLS_TOOL_CHECK_H

// Helpers for the tests that hand printed texts to real tools (abc, gcc,
// ghdl): a private temporary directory, files, and commands run inside it.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace toolcheck {

inline bool tool_present(const std::string& tool) {
  std::string cmd = "command -v " + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A directory of its own per test, removed with its content.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/bddprint_XXXXXX";
    char* p = mkdtemp(tmpl);
    if (p != nullptr) path_ = p;
  }
  ~TempDir() {
    if (!path_.empty()) {
      std::string cmd = "rm -rf '" + path_ + "'";
      if (std::system(cmd.c_str()) != 0) {
      }
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream out(file(name), std::ios::binary);
    out << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs cmd in the directory with a time bound; output (stdout and stderr
  // together) in *out. Returns the exit status, -1 when it did not exit.
  int run(const std::string& cmd, std::string* out = nullptr) const {
    std::string full = "cd '" + path_ + "' && timeout 60 sh -c '" + cmd +
                       "' > cmd_output.txt 2>&1";
    int st = std::system(full.c_str());
    if (out != nullptr) *out = read("cmd_output.txt");
    if (st == -1 || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
  }

 private:
  std::string path_;
};

}  // namespace toolcheck

#endif
