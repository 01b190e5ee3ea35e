// Path helpers of the string library: '/'-separated texts; only
// my_current_directory asks the system anything.

#include "Stringpp.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

std::string supress_filename_extension(const std::string& path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == std::string::npos) return path;
  if (slash != std::string::npos && dot < slash) return path;  // dot in a directory
  if (dot == path.size() - 1) return path.substr(0, dot);      // "file." -> "file"
  if (path[dot + 1] == '\\') return path;
  if (dot == 0) return "";
  if (path[dot - 1] == '.') return path;
  return path.substr(0, dot);
}

std::string relative_directory_path(const std::string& path,
                                    const std::string& base) {
  std::string ref = base.empty() ? my_current_directory() : base;
  std::cerr << "demarrage " << path << "|" << ref << std::endl;

  std::string result = ".";
  if (path != ref) {
    std::string p = path;
    std::string b = ref;
    // Drop the shared leading components. Stop also when both texts are used
    // up together ("/a/b/" against "/a/b"), where every split would give two
    // equal empty components forever.
    while (!(p.empty() && b.empty())) {
      std::string p_before = p;
      std::string b_before = b;
      std::string cp = next_record(p, '/', p);
      std::string cb = next_record(b, '/', b);
      if (cp != cb) {
        p = p_before;
        b = b_before;
        break;
      }
    }
    std::cerr << "intermediaire: " << p << "|" << b << std::endl;

    if (p.empty() && b.empty()) {
      result = ".";  // same components: the same directory
    } else {
      std::string up;
      if (!b.empty()) {
        up = "..";
        for (int k = char_occurences(b, '/'); k > 0; --k) up = "../" + up;
      }
      if (p == path && (path.empty() || path[0] != '/'))
        result = path;  // nothing in common
      else if (p.empty())
        result = up;
      else if (b.empty())
        result = p;
      else
        result = up + "/" + p;
    }
  }
  std::cerr << "--> " << result << std::endl;
  return result;
}

// "" when the system cannot name the current directory (it was removed, or
// memory ran out).
std::string my_current_directory() {
  char* dir = get_current_dir_name();
  if (dir == nullptr) return "";
  std::string r = dir;
  std::free(dir);
  return r;
}
