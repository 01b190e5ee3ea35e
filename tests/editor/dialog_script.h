#ifndef TESTS_EDITOR_DIALOG_SCRIPT_H
#define TESTS_EDITOR_DIALOG_SCRIPT_H

// Drives a modal dialog from inside its own wait loop.

#include <FL/Fl.H>

#include <functional>
#include <utility>
#include <vector>

namespace edtest {

using Step = std::function<bool()>;

// Runs one step per poll of a dialog's loop; a step returns true once done.
class Script {
 public:
  explicit Script(std::vector<Step> s) : steps(std::move(s)) { Fl::add_check(run, this); }
  ~Script() { Fl::remove_check(run, this); }
  bool finished() const { return next == steps.size(); }

 private:
  static void run(void* p)
  {
    Script* s = static_cast<Script*>(p);
    if (s->next < s->steps.size() && s->steps[s->next]()) s->next++;
  }
  std::vector<Step> steps;
  size_t next = 0;
};

}  // namespace edtest

#endif
