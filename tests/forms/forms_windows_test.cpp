// Forms windows checked through their widgets: the "Messages" window, the
// simulator input panel and the paged output panel. Runs under a private X
// server; presses are queued the way FLTK queues a real click (the default
// callback of a button puts it on the widget queue).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/fl_ask.H>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formspp.h"
#include "widget_search.h"

namespace {

// Starts the forms layer once for the whole program. GoogleTest runs SetUp of a registered
// environment before the first test and deletes the object itself.
class FormsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static and writable: argv consists of plain char pointers, and both arrays stay valid after
    // SetUp has returned.
    static char name[] = "forms_windows_test";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    fl_initialize(&argc, argv, "forms_windows_test", nullptr, 0);
  }
};

::testing::Environment* const env =
    ::testing::AddGlobalTestEnvironment(new FormsEnvironment);

// Runs one step a poll, from inside FLTK's event handling, while a modal
// call of the forms layer is waiting; a step returns true once done.
class Script {
 public:
  // The steps must be in place before the modal call, which does not return until its window
  // closes. A test therefore builds the script first, makes the call, then asks finished().
  explicit Script(std::vector<std::function<bool()>> s) : steps(std::move(s)) {
    // FLTK calls a check each time it goes through its event loop, including the loop inside a
    // modal call, so the steps run without a second thread.
    Fl::add_check(run, this);
    Fl::add_timeout(0.02, tick, this);  // keeps blocking waits from sleeping
  }
  // Both registrations hold a pointer to this object, and FLTK would go on calling them after a
  // test has ended.
  ~Script() {
    Fl::remove_check(run, this);
    Fl::remove_timeout(tick, this);
  }
  // False after the modal call means the window closed before the script got to its end, so the
  // checks of the skipped steps did not take place.
  bool finished() const { return next == steps.size(); }

 private:
  static void run(void* p) {
    Script* s = static_cast<Script*>(p);
    // A step that returns false is tried again at the next poll. Just one step runs a poll, which
    // lets FLTK carry out what that step caused before the following one looks. The bound matters
    // because polling continues after the last step.
    if (s->next < s->steps.size() && s->steps[s->next]())
      s->next++;
  }
  // An FLTK timeout fires once, so it has to be set again to keep the loop turning.
  static void tick(void* p) { Fl::repeat_timeout(0.02, tick, p); }

  std::vector<std::function<bool()>> steps;
  size_t next = 0;
};

// The names are captured as pointers, not copied, so they must outlive the script; the tests pass
// literals. A missing window or button counts as not there yet, and the step waits.
std::function<bool()> press(const char* window, const char* button) {
  return [=] {
    Fl_Window* w = shown_window(window);
    if (!w)
      return false;
    Fl_Widget* b = widget_labelled(w, button);
    if (!b)
      return false;
    b->do_callback();
    return true;
  };
}

// Answers the file selector with a file name, or cancels it (null).
std::function<bool()> choose(const char* file) {
  // Each step made by choose has its own count, kept between polls by the mutable lambda.
  int seen = 0;
  return [=]() mutable {
    Fl_Window* w = shown_window("save message");
    if (!w)
      return false;
    // Let the selector finish showing (it handles events while it fills
    // its list) before answering it.
    if (++seen < 5)
      return false;
    // The step from press is built and run on the spot. Should it not find the button it returns
    // false, and the whole answer is tried again at the next poll.
    if (!file)
      return press("save message", fl_cancel)();
    std::vector<Fl_File_Input*> inputs = widgets_of<Fl_File_Input>(w);
    if (inputs.empty())
      return false;
    // The name goes into the input field before OK is pressed, because the selector reads the
    // field when it closes.
    inputs[0]->value(file);
    return press("save message", fl_ok)();
  };
}

// Waits for a message box (untitled window), keeps its texts and closes it.
std::function<bool()> read_box(std::vector<std::string>* texts) {
  return [=] {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
      // An empty label counts as no title as well. The Messages window and the selector have
      // titles, so they are passed over.
      if (w->label() && *w->label())
        continue;
      std::vector<Fl_Widget*> all;
      all_widgets(w, all);
      for (Fl_Widget* c : all)
        if (c->label())
          texts->push_back(c->label());
      // Hiding the box ends the wait of the call that opened it; no button is chosen.
      w->hide();
      return true;
    }
    return false;
  };
}

std::string read_file(const std::string& name) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
  // empty text, the same as an empty file.
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An empty name gives the directory itself with a slash at the end, which one of the replace tests
// makes use of.
std::string scratch(const char* name) {
  const char* dir = std::getenv("GUI_TEST_DIR");
  return std::string(dir ? dir : "/tmp") + "/" + name;
}

// The lines of a browser as the user reads them. Lines are shown verbatim
// through FLTK's "@." prefix, under the default format character; a line
// without the prefix comes back marked, so that the comparison fails.
std::vector<std::string> browser_lines(Fl_Browser* b) {
  std::vector<std::string> r;
  // Browser lines count from 1, and text() may give a null pointer, from which a std::string
  // cannot be made.
  for (int i = 1; i <= b->size(); i++) {
    std::string line = b->text(i) ? b->text(i) : "";
    if (b->format_char() != '@')
      line = "<format character changed> " + line;
    else if (line.compare(0, 2, "@.") != 0)
      line = "<no @. prefix> " + line;
    else
      line.erase(0, 2);
    // A line that fails a check is kept with its mark, so the number of lines still matches and
    // the failure shows which one was wrong.
    r.push_back(line);
  }
  return r;
}

}  // namespace

// ---- Messages window ------------------------------------------------------------

struct ListCase {
  const char* text;
  std::vector<std::string> lines;
};

// Printing through std::string shows line breaks as \n, so a case stays on one line of the test
// report.
void PrintTo(const ListCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }

class MessagesList : public ::testing::TestWithParam<ListCase> {};

TEST_P(MessagesList, OneLinePerTextLine) {
  // Declared before the script, whose first step writes to it by reference; the script is
  // destroyed first.
  std::vector<std::string> seen;
  Script script({[&] {
                   Fl_Window* w = shown_window("Messages");
                   if (!w)
                     return false;
                   // The lines are copied while the window is open, because the modal call returns
                   // after it has closed.
                   seen = browser_lines(widgets_of<Fl_Browser>(w).at(0));
                   return true;
                 },
                 press("Messages", "Quit")});
  fl_show_Sbigmessages(GetParam().text, 80);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(seen, GetParam().lines);
}

// A line break ends a line and does not begin another: "one\ntwo\n" has two lines, while
// "one\ntwo\n\n" has a third, empty one. An empty text still shows one empty line, the same as
// "\n".
INSTANTIATE_TEST_SUITE_P(
    Cases, MessagesList,
    ::testing::Values(ListCase{"one\ntwo\n", {"one", "two"}},
                      ListCase{"one\n\ntwo", {"one", "", "two"}},
                      ListCase{"one\ntwo\n\n", {"one", "two", ""}},
                      ListCase{"", {""}},
                      ListCase{"\n", {""}},
                      ListCase{"\n\n", {"", ""}},
                      ListCase{"no newline", {"no newline"}},
                      ListCase{"50% of %s %d\n", {"50% of %s %d"}},
                      ListCase{"@b@C1 bold?\n\n@@\n@.\n", {"@b@C1 bold?", "", "@@", "@."}}));

TEST(MessagesWindow, LayoutForEightyCharacters) {
  struct Box { int x, y, w, h; };
  Box win{}, list{}, quit{}, save{};
  bool modal = false, multi = false;
  auto geometry = [](Fl_Widget* w) { return Box{w->x(), w->y(), w->w(), w->h()}; };
  // Everything is read in one step while the window is open, and compared after the call has
  // returned.
  Script script({[&] {
                   Fl_Window* w = shown_window("Messages");
                   if (!w)
                     return false;
                   win = geometry(w);
                   modal = w->modal() != 0;
                   Fl_Browser* b = widgets_of<Fl_Browser>(w).at(0);
                   multi = dynamic_cast<Fl_Multi_Browser*>(b) != nullptr;
                   list = geometry(b);
                   quit = geometry(widget_labelled(w, "Quit"));
                   save = geometry(widget_labelled(w, "save"));
                   return true;
                 },
                 press("Messages", "Quit")});
  fl_show_Sbigmessages("a\nb\n", 80);
  EXPECT_EQ(win.w, 490);
  EXPECT_EQ(win.h, 570);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(multi);
  // The four numbers are compared as vectors because Box has no comparison of its own, and a
  // failing vector is printed in full. The list leaves 5 pixels on each side: 5 + 480 + 5 = 490,
  // the window's width.
  EXPECT_EQ((std::vector<int>{list.x, list.y, list.w, list.h}), (std::vector<int>{5, 10, 480, 500}));
  EXPECT_EQ((std::vector<int>{quit.x, quit.y, quit.w, quit.h}), (std::vector<int>{250, 530, 50, 30}));
  EXPECT_EQ((std::vector<int>{save.x, save.y, save.w, save.h}), (std::vector<int>{80, 530, 50, 30}));
  EXPECT_EQ(shown_window("Messages"), nullptr);
}

TEST(MessagesWindow, SaveWritesTheTextOnceEvenWhenSavedTwice) {
  const std::string text = "first line\n\nthird 100%\nlast line\n";
  // The file must not be there when the test begins: a first save over an existing file opens a
  // question, and this script has no step to answer it.
  const std::string file = scratch("saved_twice.txt");
  Script script({press("Messages", "save"), choose(file.c_str()),
                 press("Messages", "save"), choose(file.c_str()),
                 press("Messages", "Quit")});
  fl_show_Sbigmessages(text, 80);
  EXPECT_TRUE(script.finished());
  // The text appears once, so the second save replaced the file instead of adding to it.
  EXPECT_EQ(read_file(file), text);
}

TEST(MessagesWindow, CancelledSelectorWritesNothingAndKeepsTheWindow) {
  const std::string file = scratch("never_written.txt");
  bool still_open = false;
  Script script({press("Messages", "save"), choose(nullptr),
                 [&] {
                   // The selector may still be open for some polls after the cancel. The Messages
                   // window is looked at once it has gone.
                   if (shown_window("save message"))
                     return false;
                   still_open = shown_window("Messages") != nullptr;
                   return true;
                 },
                 press("Messages", "save"), choose(file.c_str()),
                 press("Messages", "Quit")});
  fl_show_Sbigmessages("kept\n", 80);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(still_open);
  // The later save to a name succeeds, so a cancelled selector leaves the save button working.
  EXPECT_EQ(read_file(file), "kept\n");
}

TEST(MessagesWindow, FailedSaveNamesTheFileInAMessageBox) {
  // The folder does not exist, so no file can be created there and the save has to fail.
  const std::string file = scratch("no_such_dir/report.txt");
  std::vector<std::string> box;
  Script script({press("Messages", "save"), choose(file.c_str()), read_box(&box),
                 press("Messages", "Quit")});
  fl_show_Sbigmessages("lost?\n", 80);
  EXPECT_TRUE(script.finished());
  bool named = false;
  // The name may stand anywhere in a text of the box, with the rest of the message around it.
  for (const std::string& t : box)
    named = named || t.find(file) != std::string::npos;
  EXPECT_TRUE(named) << "box texts: " << ::testing::PrintToString(box);
}

// Waits for a message box, keeps its texts (the buttons' included) and
// presses the button labelled button.
std::function<bool()> answer_box(std::vector<std::string>* texts, const char* button) {
  return [=] {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
      // Windows not on show are skipped, since FLTK may keep a box hidden for later use.
      if (!w->shown() || (w->label() && *w->label()))
        continue;
      Fl_Widget* b = widget_labelled(w, button);
      // Unlike read_box, this waits until the box has the wanted button, so it does not answer one
      // of another kind.
      if (!b)
        return false;
      std::vector<Fl_Widget*> all;
      all_widgets(w, all);
      // Cleared so that a vector used for several boxes holds the texts of the last one.
      texts->clear();
      for (Fl_Widget* c : all)
        if (c->label() && *c->label())
          texts->push_back(c->label());
      b->do_callback();
      return true;
    }
    return false;
  };
}

bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Whether a text of v reads s once the line breaks are put aside: a box
// wraps a name wider than the screen.
bool has_wrapped(const std::vector<std::string>& v, std::string s) {
  // Breaks are removed from both sides, because the expected text has one of its own before the
  // question.
  auto flat = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
    return t;
  };
  s = flat(s);
  return std::any_of(v.begin(), v.end(), [&](const std::string& t) { return flat(t) == s; });
}

TEST(ReplaceQuestion, NamesTheFilesThatAreThereAndCancelIsZero) {
  const std::string there = scratch("there.txt"), other = scratch("other.txt");
  // The stream is a temporary: it is destroyed at the end of the statement, so the byte is on file
  // before the question is asked.
  std::ofstream(there) << "x";
  std::ofstream(other) << "y";
  std::vector<std::string> box;
  {
    Script script({answer_box(&box, "Cancel")});
    // A missing file is not named; one file under two names is named once.
    EXPECT_EQ(fl_show_Sreplace_question({there, scratch("missing.txt"), scratch("./there.txt")}), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(has(box, there + "\nreplace it?")) << ::testing::PrintToString(box);
    EXPECT_TRUE(has(box, "Replace")) << ::testing::PrintToString(box);
  }
  {
    Script script({answer_box(&box, "Replace")});
    EXPECT_EQ(fl_show_Sreplace_question({there, other}), 1);
    EXPECT_TRUE(script.finished());
    // With two files the names stand on lines of their own, in the order given, and the question
    // changes to "them".
    EXPECT_TRUE(has(box, there + "\n" + other + "\nreplace them?")) << ::testing::PrintToString(box);
  }
  {
    // Escape, or the box closed by the window manager: Cancel.
    Script script({[] {
      for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->shown() && !(w->label() && *w->label())) {
          // A window's own callback is what FLTK runs on a close request or Escape, so no button
          // is pressed here.
          w->do_callback();
          return true;
        }
      return false;
    }});
    EXPECT_EQ(fl_show_Sreplace_question({there}), 0);
    EXPECT_TRUE(script.finished());
  }
  // The answer Replace was given above, yet the content is unchanged: the question reports a
  // choice and writes nothing.
  EXPECT_EQ(read_file(there), "x");
}

TEST(ReplaceQuestion, NothingThereAsksNothing) {
  bool asked = false;
  // This step returns false at every poll, so it watches for as long as the script lives;
  // finished() is therefore not asked.
  Script script({[&] {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
      if (w->shown()) {
        asked = true;
        // An unexpected box is closed so that the call can return and the test fails instead of
        // hanging.
        w->hide();
      }
    return false;
  }});
  // A directory is not a file that a write would replace.
  EXPECT_EQ(fl_show_Sreplace_question({scratch("missing.txt"), scratch("")}), 1);
  // An empty list gives 1 as well, so a caller can write whenever the result is not 0.
  EXPECT_EQ(fl_show_Sreplace_question({}), 1);
  EXPECT_FALSE(asked);
}

TEST(MessagesWindow, SaveOverAnotherFileAsksAndCancelWritesNothing) {
  const std::string file = scratch("somebody_elses.txt");
  // Made before the window opens, so the report finds a file that is not its own.
  std::ofstream(file) << "keep me\n";
  std::vector<std::string> box;
  bool asked = false;
  Script script({press("Messages", "save"), choose(file.c_str()), answer_box(&box, "Cancel"),
                 [&] { return read_file(file) == "keep me\n"; },
                 press("Messages", "save"), choose(file.c_str()), answer_box(&box, "Replace"),
                 // the file this report was saved to is its own: written
                 // again with no question
                 [&] {
                   // The content is changed from outside after the report was saved. The last save
                   // must still count the file as the report's own, and the final comparison shows
                   // that it wrote again.
                   std::ofstream(file) << "changed\n";
                   return true;
                 },
                 press("Messages", "save"), choose(file.c_str()),
                 [&] {
                   for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
                     if (w->shown() && !(w->label() && *w->label())) {
                       asked = true;
                       // An unexpected question is closed, so the script can go on to Quit and the
                       // test reports it through asked.
                       w->do_callback();
                     }
                   return true;
                 },
                 press("Messages", "Quit")});
  fl_show_Sbigmessages("the report\n", 80);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(has(box, file + "\nreplace it?")) << ::testing::PrintToString(box);
  EXPECT_FALSE(asked);
  EXPECT_EQ(read_file(file), "the report\n");
}

// A save that cannot be completed (a read-only file, a file-size limit hit
// mid-write) keeps the old report whole and leaves no temporary file.
TEST(MessagesWindow, FailedSaveOverAFileKeepsItWhole) {
  struct Case {
    const char* name;
    // The first case forbids writing by the file's mode; the second allows it and lets the size
    // limit stop the write.
    mode_t mode;
    rlim_t size_limit;
  } const cases[] = {{"read_only.txt", 0444, RLIM_INFINITY}, {"limited.txt", 0644, 16}};
  for (const Case& c : cases) {
    const std::string file = scratch(c.name);
    std::ofstream(file) << "the old report\n";
    // Set after the old report was written, since the mode 0444 would get in the way of that.
    chmod(file.c_str(), c.mode);
    struct rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    struct rlimit limit = old_limit;
    // Just the soft limit is lowered. A process without privileges could not raise the hard limit
    // again afterwards.
    limit.rlim_cur = c.size_limit;
    setrlimit(RLIMIT_FSIZE, &limit);
    // By default the signal sent on passing the limit ends the process. Ignored, it makes the
    // write fail with an error, which is the path under test.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> box, failure;
    Script script({press("Messages", "save"), choose(file.c_str()), answer_box(&box, "Replace"),
                   read_box(&failure), press("Messages", "Quit")});
    // 201 bytes against a limit of 16, so the write fails partway.
    fl_show_Sbigmessages(std::string(200, 'x') + "\n", 80);
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(script.finished()) << c.name;
    bool named = false;
    for (const std::string& t : failure)
      named = named || t.find("cannot write the messages to file " + file) != std::string::npos;
    EXPECT_TRUE(named) << c.name << ": " << ::testing::PrintToString(failure);
    EXPECT_EQ(read_file(file), "the old report\n") << c.name;
    std::string dir = file.substr(0, file.rfind('/'));
    // Looks for any entry whose name contains the report's name followed by a dot, such as
    // "limited.txt.x". The report itself has no dot after its name and does not match.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find(std::string(c.name) + "."), std::string::npos)
          << "left behind: " << entry.path();
  }
}

TEST(MessagesWindow, CloseByWindowManagerCountsAsQuit) {
  // What FLTK does on a close request or Escape: hide and queue the window.
  Script script({[] {
    Fl_Window* w = shown_window("Messages");
    if (!w)
      return false;
    // Runs the window's callback in place of a button, so the modal loop must accept the window
    // itself as an answer.
    w->do_callback();
    return true;
  }});
  fl_show_Sbigmessages("closing\n", 80);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(shown_window("Messages"), nullptr);
}

TEST(MessagesWindow, HiddenWindowEndsTheWait) {
  Script script({[] {
    Fl_Window* w = shown_window("Messages");
    if (!w)
      return false;
    // Hiding puts nothing on the widget queue. The wait has to notice that the window is gone, or
    // it would go on for ever.
    w->hide();
    return true;
  }});
  fl_show_Sbigmessages("hidden\n", 80);
  EXPECT_TRUE(script.finished());
}

// ---- Input panel ------------------------------------------------------------------

class InputPanel : public ::testing::Test {
 protected:
  static constexpr int H = 300;
  void SetUp() override {
    window = new Fl_Window(500, H, "input panel test");
    // Built between the window's constructor, which opens it as the current group, and end(), so
    // the widgets land inside it. The 100 shifts the panel to the right.
    panel = new OFD_simulator_input(window, 100, H);
    window->end();
    window->show();
    lists = widgets_of<Fl_Check_Browser>(window);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the pointers below can be
    // used there without a check.
    ASSERT_EQ(lists.size(), 2u);
    signal = lists[0];
    sticky = lists[1];
    go = widget_labelled(window, "GO");
    init_b = widget_labelled(window, "INIT");
    quit_b = widget_labelled(window, "QUIT");
    ASSERT_TRUE(go && init_b && quit_b);
  }
  void TearDown() override {
    // The panel goes first because its destructor hides the window it was built in. A test that
    // deleted the panel sets the pointer to null, which delete accepts.
    delete panel;
    delete window;
  }
  void add_names(std::initializer_list<const char*> names) {
    for (const char* n : names)
      panel->add(n);
  }
  // One character a row, '1' for ticked. Rows count from 1 while the string counts from 0, hence
  // the shift in tick().
  static std::string ticks(Fl_Check_Browser* b) {
    std::string s;
    for (int i = 1; i <= b->nitems(); i++)
      s += b->checked(i) ? '1' : '0';
    return s;
  }
  static void tick(Fl_Check_Browser* b, const std::string& pattern) {
    for (size_t i = 0; i < pattern.size(); i++)
      b->checked(static_cast<int>(i) + 1, pattern[i] == '1');
  }

  Fl_Window* window = nullptr;
  OFD_simulator_input* panel = nullptr;
  std::vector<Fl_Check_Browser*> lists;
  Fl_Check_Browser* signal = nullptr;
  Fl_Check_Browser* sticky = nullptr;
  Fl_Widget* go = nullptr;
  Fl_Widget* init_b = nullptr;
  Fl_Widget* quit_b = nullptr;
};

TEST_F(InputPanel, Layout) {
  struct Item { std::string what; int x, y, w, h; };
  auto item = [](const std::string& what, Fl_Widget* w) {
    return Item{what, w->x(), w->y(), w->w(), w->h()};
  };
  std::vector<Item> got{item("Signal", widget_labelled(window, "Signal")),
                        item("Sticky", widget_labelled(window, "Sticky")),
                        item("signal list", signal), item("sticky list", sticky),
                        item("GO", go), item("INIT", init_b), item("QUIT", quit_b)};
  // The buttons stand 30 above the bottom, 300 - 30 = 270, and the lists end 40 above it, 30 + 230
  // = 260. The x values include the offset of 100: QUIT is at 430 here and at 330 in the panel's
  // own window.
  std::vector<Item> want{{"Signal", 180, 10, 40, 20}, {"Sticky", 380, 10, 40, 20},
                         {"signal list", 110, 30, 180, 230}, {"sticky list", 310, 30, 180, 230},
                         {"GO", 280, 270, 60, 20}, {"INIT", 110, 270, 60, 20},
                         {"QUIT", 430, 270, 60, 20}};
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ((std::vector<int>{got[i].x, got[i].y, got[i].w, got[i].h}),
              (std::vector<int>{want[i].x, want[i].y, want[i].w, want[i].h}))
        << want[i].what;
  }
  EXPECT_EQ(signal->type(), FL_MULTI_BROWSER);
  EXPECT_EQ(sticky->type(), FL_MULTI_BROWSER);
  for (Fl_Widget* b : {go, init_b, quit_b}) {
    EXPECT_EQ(b->labelfont(), FL_TIMES) << b->label();
    EXPECT_EQ(b->labelsize(), 12) << b->label();
  }
  EXPECT_EQ(widget_labelled(window, "Signal")->align(), FL_ALIGN_LEFT);
  // creation order: texts, lists, GO, INIT, QUIT
  EXPECT_LT(window->find(signal), window->find(go));
  // find() gives the index of a child, so these compare the order of creation, which FLTK also
  // follows when the keyboard moves the focus.
  EXPECT_LT(window->find(go), window->find(init_b));
  EXPECT_LT(window->find(init_b), window->find(quit_b));
}

// A row has the same number in both lists, which is what lets a sticky tick refer to a signal.
TEST_F(InputPanel, AddAppendsUntickedRowsToBothLists) {
  add_names({"a", "b", "c"});
  ASSERT_EQ(signal->nitems(), 3);
  ASSERT_EQ(sticky->nitems(), 3);
  EXPECT_STREQ(signal->text(3), "c");
  EXPECT_STREQ(sticky->text(1), "a");
  EXPECT_EQ(ticks(signal), "000");
  EXPECT_EQ(ticks(sticky), "000");
}

TEST_F(InputPanel, GoWritesEveryTickAndKeepsOnlyStickyRows) {
  add_names({"a", "b", "c", "d"});
  tick(signal, "1110");
  tick(sticky, "0101");
  int init = 7, quit = 7;
  // The 9s show which entries are written: all four, including the 0 of the unticked "d".
  int values[4] = {9, 9, 9, 9};
  // The press is queued before check() is called, because check() waits until it finds an answer.
  go->do_callback();
  panel->check(&init, &quit, values);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ((std::vector<int>(values, values + 4)), (std::vector<int>{1, 1, 1, 0}));
  // A signal stays ticked where its sticky row is ticked too: 1110 and 0101 leave 0100. "d" is
  // sticky but was not ticked, and it is not switched on.
  EXPECT_EQ(ticks(signal), "0100");
  EXPECT_EQ(ticks(sticky), "0101");
}

TEST_F(InputPanel, GoWithoutNamesWritesNothing) {
  int init = 5, quit = 5;
  // One int is enough because without rows nothing is written; the array may be as short as the
  // list.
  int sentinel = 42;
  go->do_callback();
  panel->check(&init, &quit, &sentinel);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(sentinel, 42);
}

TEST_F(InputPanel, InitUnticksSignalOnly) {
  add_names({"a", "b", "c"});
  tick(signal, "101");
  tick(sticky, "110");
  int init = 0, quit = 9;
  int values[3] = {7, 7, 7};
  // INIT sets its flag and clears the signal ticks but leaves values alone, so a caller must look
  // at init before it reads them.
  init_b->do_callback();
  panel->check(&init, &quit, values);
  EXPECT_EQ(init, 1);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(ticks(signal), "000");
  EXPECT_EQ(ticks(sticky), "110");
  EXPECT_EQ((std::vector<int>(values, values + 3)), (std::vector<int>{7, 7, 7}));
}

TEST_F(InputPanel, QuitReadFirstKeepsTheInitFlag) {
  add_names({"a"});
  int init = 0, quit = 0, value = 0;
  init_b->do_callback();
  panel->check(&init, &quit, &value);
  ASSERT_EQ(init, 1);
  quit_b->do_callback();
  // The flags are the caller's variables and keep their content between calls. When QUIT is the
  // first answer read, init still has the 1 of the call before.
  panel->check(&init, &quit, &value);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(init, 1);
}

TEST_F(InputPanel, QuitAfterAnotherWidgetClearsTheInitFlag) {
  add_names({"a"});
  // init starts at 1 so that the clearing can be seen.
  int init = 1, quit = 0, value = 0;
  // The list comes first in the queue. check() reads it, clears init and goes on waiting, then
  // takes the quit.
  signal->do_callback();  // a tick in a list is queued too
  quit_b->do_callback();
  panel->check(&init, &quit, &value);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(init, 0);
}

TEST_F(InputPanel, TickingARowDoesNotEndTheWait) {
  add_names({"a", "b"});
  int init = 3, quit = 3;
  int values[2] = {9, 9};
  tick(signal, "01");
  // Two list presses stand before GO in the queue. Had either ended the wait, values would still
  // hold the 9s.
  signal->do_callback();
  sticky->do_callback();
  go->do_callback();
  panel->check(&init, &quit, values);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ((std::vector<int>(values, values + 2)), (std::vector<int>{0, 1}));
}

TEST_F(InputPanel, CloseOfTheWindowCountsAsQuit) {
  add_names({"a"});
  int init = 1, quit = 0, value = 0;
  window->do_callback();  // FLTK's answer to a close request or Escape
  panel->check(&init, &quit, &value);
  EXPECT_EQ(quit, 1);
  // The close request leaves init as it was, like a QUIT read first.
  EXPECT_EQ(init, 1);
  EXPECT_FALSE(window->shown());
}

TEST_F(InputPanel, HiddenWindowEndsTheWait) {
  int init = 0, quit = 0, value = 0;
  // No widget is queued here, so the window's state alone must end the wait, with quit set.
  window->hide();
  panel->check(&init, &quit, &value);
  EXPECT_EQ(quit, 1);
}

TEST_F(InputPanel, DestructorHidesTheParentWindow) {
  ASSERT_TRUE(window->shown());
  delete panel;
  panel = nullptr;
  EXPECT_FALSE(window->shown());
  // Two texts, two lists and three buttons. They belong to the window, which deletes them in
  // TearDown; a panel that freed them would cause a second delete.
  EXPECT_EQ(window->children(), 7);  // no widget deleted
}

TEST(InputPanelOwnWindow, ShownWithItsTitle) {
  OFD_simulator_input panel(200);
  Fl_Window* w = shown_window("Inputs Pannel");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->modal());  // FL_TRANSIENT makes the forms window modal
  EXPECT_EQ(w->w(), 400);
  EXPECT_EQ(w->h(), 200);
  EXPECT_EQ(w->box(), FL_NO_BOX);
  ASSERT_GE(w->children(), 1);
  // The window draws no box of its own, so its first child is a flat box that serves as the
  // background behind the other widgets.
  EXPECT_EQ(w->child(0)->box(), FL_FLAT_BOX);
  EXPECT_EQ(widget_labelled(w, "GO")->y(), 170);
  EXPECT_EQ(widget_labelled(w, "QUIT")->x(), 330);
}

// ---- Output panel ------------------------------------------------------------------

class OutputPanel : public ::testing::Test {
 protected:
  // H = 149 gives (149 - 85) / 16 = 4 lines a page.
  void build(int H) {
    // A height below 1 is raised for the window alone; the panel still gets H as given, so its own
    // handling of small heights is what gets tested.
    window = new Fl_Window(300, H < 1 ? 1 : H, "output panel test");
    panel = new OFD_simulator_output(window, 20, H, "Outputs");
    window->end();
    window->show();
    browser = widgets_of<Fl_Browser>(window).at(0);
    // Emptied because one test builds several panels in turn, and the old pointers would refer to
    // deleted widgets.
    lights.clear();
    // The lights are the children created after the browser, one for each line of a page. A widget
    // added after them would be counted as a light.
    for (int i = window->find(browser) + 1; i < window->children(); i++)
      lights.push_back(window->child(i));
  }
  void TearDown() override {
    delete panel;
    delete window;
  }
  void add_names(int n) {
    for (int i = 1; i <= n; i++)
      panel->add("o" + std::to_string(i));
  }
  // The colour of each light on show, "-" for a hidden one.
  std::string lights_shown() {
    std::string s;
    for (Fl_Widget* l : lights) {
      if (!l->visible()) {
        s += '-';
        continue;
      }
      Fl_Color c = l->color();
      // FLTK colours are plain numbers, so an unexpected one is shown as '?' and fails the
      // comparison.
      s += c == FL_BLUE ? 'B' : c == FL_YELLOW ? 'Y' : c == FL_RED ? 'R' : '?';
    }
    return s;
  }

  Fl_Window* window = nullptr;
  OFD_simulator_output* panel = nullptr;
  Fl_Browser* browser = nullptr;
  std::vector<Fl_Widget*> lights;
};

TEST_F(OutputPanel, Layout) {
  build(149);
  ASSERT_EQ(lights.size(), 4u);
  Fl_Widget* title = widget_labelled(window, "Outputs");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((std::vector<int>{title->x(), title->y(), title->w(), title->h()}),
            (std::vector<int>{100, 10, 40, 20}));
  Fl_Button* plus = panel->my_plus_button();
  Fl_Button* moins = panel->my_moins_button();
  EXPECT_STREQ(plus->label(), "+");
  EXPECT_STREQ(moins->label(), "-");
  // The buttons stand 30 above the bottom, 149 - 30 = 119, and the browser is 68 less than H, 149
  // - 68 = 81.
  EXPECT_EQ((std::vector<int>{plus->x(), plus->y(), plus->w(), plus->h()}),
            (std::vector<int>{170, 119, 20, 20}));
  EXPECT_EQ((std::vector<int>{moins->x(), moins->y(), moins->w(), moins->h()}),
            (std::vector<int>{90, 119, 20, 20}));
  EXPECT_EQ(plus->labelfont(), FL_TIMES);
  EXPECT_EQ(plus->labelsize(), 12);
  EXPECT_EQ((std::vector<int>{browser->x(), browser->y(), browser->w(), browser->h()}),
            (std::vector<int>{40, 30, 198, 81}));
  for (size_t i = 0; i < lights.size(); i++) {
    Fl_Widget* l = lights[i];
    EXPECT_EQ((std::vector<int>{l->x(), l->y(), l->w(), l->h()}),
              (std::vector<int>{27, 34 + 16 * static_cast<int>(i), 10, 12}));
    EXPECT_EQ(l->box(), FL_FLAT_BOX);
    // Hidden until a name stands on the line beside them.
    EXPECT_FALSE(l->visible());
  }
  EXPECT_EQ(browser->size(), 0);
}

TEST_F(OutputPanel, NewNameShowsRed) {
  build(149);
  panel->add("x");
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"x"}));
  // A name has no value before the first eval and starts as red, the same as a value that is
  // neither 0 nor 1.
  EXPECT_EQ(lights_shown(), "R---");
}

TEST_F(OutputPanel, NamesBeginningWithAtShowAsWritten) {
  // '@' is a name character; FLTK would take "@b" or "@C1" as format codes.
  build(149);
  panel->add("@b@C1x");
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"@b@C1x"}));
}

TEST_F(OutputPanel, EveryNameOfAFullPageStandsBesideItsLight) {
  // 40 lines a page: a line taller than the lights' 16 pixels would push
  // the last names out of the browser, away from their lights.
  build(85 + 16 * 40);
  add_names(40);
  // Let the window be drawn: the browser places its lines when it draws
  // (however long a busy machine takes; the test's own bound stops a hang).
  while (browser->topline() == 0) Fl::wait(0.02);
  ASSERT_EQ(browser->size(), 40);
  for (int line = 1; line <= 40; line++) {
    // Names the line in the failure, as 40 checks share one statement.
    SCOPED_TRACE(line);
    EXPECT_TRUE(browser->displayed(line));
  }
  EXPECT_EQ(lights_shown(), std::string(40, 'R'));
}

TEST_F(OutputPanel, ALargeGroupFillsQuickly) {
  build(149);
  // Processor time of this process: what the panel costs, however busy the
  // machine is.
  std::clock_t start = std::clock();
  // With this many names, an add whose cost grew with the number already there would go far beyond
  // the bound.
  add_names(100000);
  double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(seconds, 5.0);
  // Four lines a page: the panel shows the last page.
  EXPECT_EQ(browser_lines(browser),
            (std::vector<std::string>{"o99997", "o99998", "o99999", "o100000"}));
}

TEST_F(OutputPanel, AddingFollowsTheLastPageAndButtonsStopAtTheEnds) {
  build(149);
  add_names(10);
  // Ten names at four a page fill pages 0 to 2, the last with two names. Adding moves the view
  // along, so page 2 is on show.
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o9", "o10"}));
  EXPECT_EQ(lights_shown(), "RR--");
  // Already on the last page, so the press changes nothing. The page buttons act within their
  // callback; unlike the input panel, no call to check() is needed.
  panel->my_plus_button()->do_callback();
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o9", "o10"}));
  panel->my_moins_button()->do_callback();
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o5", "o6", "o7", "o8"}));
  EXPECT_EQ(lights_shown(), "RRRR");
  panel->my_moins_button()->do_callback();
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o1", "o2", "o3", "o4"}));
  panel->my_moins_button()->do_callback();
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o1", "o2", "o3", "o4"}));
  panel->next_page();
  panel->next_page();
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o9", "o10"}));
}

TEST_F(OutputPanel, AddMovesAtMostOnePage) {
  build(149);
  add_names(10);
  panel->previous_page();
  panel->previous_page();  // page 0 of pages 0..2
  // o11 has index 10, and 10 / 4 is page 2, but the view goes from page 0 to page 1.
  panel->add("o11");        // belongs to page 2: one step forward only
  EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o5", "o6", "o7", "o8"}));
}

TEST_F(OutputPanel, EvalColoursByValue) {
  build(149);
  add_names(6);
  panel->previous_page();
  // 1 shows blue, 0 yellow and anything else red, negative values included. The array needs an
  // entry for every name added, not just for those on the page.
  int values[6] = {1, 0, 2, -1, 7, 1};
  panel->eval(values);
  EXPECT_EQ(lights_shown(), "BYRR");
  panel->next_page();
  // The page now holds o5 and o6 with the values 7 and 1. eval() was not called again, so the
  // panel uses values it kept.
  EXPECT_EQ(lights_shown(), "RB--");  // values of names off the page were kept
}

TEST_F(OutputPanel, EvalRedrawsOnlyLightsThatChange) {
  build(149);
  add_names(4);
  int values[4] = {1, 0, 1, 0};
  panel->eval(values);
  for (Fl_Widget* l : lights)
    l->clear_damage();
  panel->eval(values);
  for (Fl_Widget* l : lights)
    EXPECT_EQ(l->damage(), 0);
  // The third light goes from blue to red and is the one that has to ask for a redraw; the first
  // must stay untouched.
  values[2] = 2;
  panel->eval(values);
  EXPECT_EQ(lights[0]->damage(), 0);
  EXPECT_NE(lights[2]->damage(), 0);
  EXPECT_EQ(lights_shown(), "BYRY");
}

TEST_F(OutputPanel, EmptyPanelTurnsNoPage) {
  build(149);
  panel->next_page();
  panel->previous_page();
  EXPECT_EQ(browser->size(), 0);
  EXPECT_EQ(lights_shown(), "----");
  panel->eval(nullptr);  // no name: nothing read
  panel->check();
}

TEST_F(OutputPanel, TooSmallForOneLineStillShowsOnePerPage) {
  // (100 - 85) / 16 and (96 - 85) / 16 are both 0, 85 gives exactly 0, and 20 and 0 give negative
  // results. All must be raised to one line a page, as no name could be shown otherwise.
  for (int H : {100, 96, 85, 20, 0}) {
    SCOPED_TRACE("H = " + std::to_string(H));
    build(H);
    ASSERT_EQ(lights.size(), 1u);
    add_names(3);
    EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o3"}));
    int values[3] = {1, 0, 2};
    panel->eval(values);
    // With one line a page, the third name with its value 2 is on show. The 0 of the second
    // appears after turning back.
    EXPECT_EQ(lights_shown(), "R");
    panel->previous_page();
    EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o2"}));
    EXPECT_EQ(lights_shown(), "Y");
    panel->previous_page();
    // One turn more than there are pages, to check that the first page holds; the three turns
    // forward below do the same at the other end.
    panel->previous_page();
    EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o1"}));
    panel->next_page();
    panel->next_page();
    panel->next_page();
    EXPECT_EQ(browser_lines(browser), (std::vector<std::string>{"o3"}));
    // Called by hand so that each height starts from a new window. The pointers are then set to
    // null because GoogleTest calls TearDown once more after the test.
    TearDown();
    panel = nullptr;
    window = nullptr;
  }
}

TEST_F(OutputPanel, DestructorHidesTheParentWindow) {
  build(149);
  add_names(2);
  int children = window->children();
  delete panel;
  panel = nullptr;
  EXPECT_FALSE(window->shown());
  // The widgets stay with the window, which frees them itself in TearDown.
  EXPECT_EQ(window->children(), children);
}

TEST(OutputPanelOwnWindow, TitledWindowWithButtonsAtTheirOwnPlaces) {
  static const char title[] = "Registers";
  OFD_simulator_output panel(181, title);
  Fl_Window* w = shown_window("Registers");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->modal());
  EXPECT_EQ(w->w(), 240);
  EXPECT_EQ(w->h(), 181);
  EXPECT_EQ(w->child(0)->box(), FL_FLAT_BOX);
  // The buttons are not merely shifted between the two forms: inside another window at offset 20
  // they stand at 170 and 90, while here they are at 70 and 30.
  EXPECT_EQ(panel.my_plus_button()->x(), 70);
  EXPECT_EQ(panel.my_moins_button()->x(), 30);
  EXPECT_EQ(panel.my_plus_button()->y(), 151);
  // no title text inside: the title is the window's
  std::vector<Fl_Widget*> all;
  all_widgets(w, all);
  // The inner form of the panel has a text with its title, as the layout test shows. In its own
  // window the name appears in the title bar, and a text as well would repeat it.
  for (Fl_Widget* c : all)
    EXPECT_FALSE(c->label() && std::string(c->label()) == title);
  // (181 - 85) / 16 = 6 lights
  std::vector<Fl_Box*> boxes = widgets_of<Fl_Box>(w);
  EXPECT_EQ(boxes.size(), 7u);  // background and six lights
}

// ---- Busy window -------------------------------------------------------------------

TEST(WaitForm, ShownModalAtOnceAndHiddenByItsDestructor) {
  {
    std::string message = "please wait";
    // The constructor alone brings the window up; the test runs no event loop before it looks for
    // it.
    OFD_wait_form wait(message);
    // The new text is as long as the old and is written over it, so a label that pointed at the
    // caller's string would show dashes.
    message.assign("-----------");
    Fl_Window* w = shown_window("travail en cours ...");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->modal());
    EXPECT_EQ((std::vector<int>{w->w(), w->h()}), (std::vector<int>{600, 60}));
    EXPECT_EQ(w->box(), FL_NO_BOX);
    ASSERT_EQ(w->children(), 2);
    EXPECT_EQ(w->child(0)->box(), FL_UP_BOX);
    // The text is created after the box that forms the background, so it is drawn on top. It keeps
    // 10 pixels free on every side: 600 - 20 = 580 and 60 - 20 = 40.
    Fl_Widget* text = w->child(1);
    EXPECT_NE(dynamic_cast<Fl_FormsText*>(text), nullptr);
    EXPECT_STREQ(text->label(), "please wait");
    EXPECT_EQ(text->align(), FL_ALIGN_INSIDE);
    EXPECT_EQ((std::vector<int>{text->x(), text->y(), text->w(), text->h()}),
              (std::vector<int>{10, 10, 580, 40}));
  }
  // The block has ended, so the destructor has run and must have hidden the window.
  EXPECT_EQ(shown_window("travail en cours ..."), nullptr);
}

// ---- Messages window: names up to the length limit ---------------------------------

// A report saved under a name of 255 bytes, the longest a file may have:
// written new, then over the file once the user agrees, with no temporary
// file left and no failure box.
TEST(MessagesWindow, SaveUnderTheLongestNameAFileMayHave) {
  // 251 + 4 = 255 bytes. A temporary file cannot be named by adding to this name, as the result
  // would be too long.
  const std::string name = std::string(251, 'm') + ".txt";
  const std::string file = scratch(name.c_str());
  std::vector<std::string> box, failures;
  // Closes, and keeps the texts of, any box that opens within a few polls.
  auto no_failure_box = [&failures] {
    // Every call of no_failure_box makes a step with a count of its own, so the two scripts do not
    // share one.
    int polls = 0;
    return [&failures, polls]() mutable {
      for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->shown() && !(w->label() && *w->label())) {
          std::vector<Fl_Widget*> all;
          all_widgets(w, all);
          for (Fl_Widget* c : all)
            if (c->label() && *c->label())
              failures.push_back(c->label());
          // An unexpected box is closed so that the modal call can return and the test fails with
          // its texts.
          w->do_callback();
        }
      // Done at the sixth poll, whether a box appeared or not, which gives a late one time to open
      // before Quit is pressed.
      return ++polls > 5;
    };
  };
  {
    Script script({press("Messages", "save"), choose(file.c_str()), no_failure_box(),
                   press("Messages", "Quit")});
    fl_show_Sbigmessages("first report\n", 80);
    EXPECT_TRUE(script.finished());
  }
  EXPECT_EQ(read_file(file), "first report\n");
  {
    // Another report: the file is not its own, so the user is asked.
    Script script({press("Messages", "save"), choose(file.c_str()), answer_box(&box, "Replace"),
                   no_failure_box(), press("Messages", "Quit")});
    fl_show_Sbigmessages("second report\n", 80);
    EXPECT_TRUE(script.finished());
  }
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
  // The path is too long for one line of the box, so the question is compared without its line
  // breaks.
  EXPECT_TRUE(has_wrapped(box, file + "\nreplace it?")) << ::testing::PrintToString(box);
  EXPECT_EQ(read_file(file), "second report\n");
  std::string dir = file.substr(0, file.rfind('/'));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string n = entry.path().filename().string();
    // A temporary name may be a shortened form of the report's, so any other entry that shares the
    // first 100 bytes counts as left behind.
    EXPECT_TRUE(n == name || n.compare(0, 100, name, 0, 100) != 0) << "left behind: " << n;
  }
}
