// The declaration dialogs and the runs dialog, run for real under a
// private X server: a script answers each dialog from inside its polling
// loop as a user would (typing, picking a type, pressing its buttons,
// closing its window), through the chart's handlers.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

#include "OFD_declaration_forms.h"
#include "dialog_script.h"
#include "editor_test_util.h"
#include "widget_search.h"

using namespace edtest;

namespace {

// gtest runs SetUp once, before the first test, so FLTK is initialised before a dialog is built.
// Registering the object during static initialisation puts it in place before the tests start, and
// gtest then owns and deletes it.
class FormsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    // Static storage keeps the name and the argument array valid after SetUp returns. The array
    // ends with a null pointer, as a program's argv does.
    static char name[] = "declaration_forms_test";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    fl_initialize(&argc, argv, "declaration_forms_test", nullptr, 0);
  }
};

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new FormsEnvironment);

// The shown dialog: an untitled window with an "OK" button.
Fl_Window* dialog()
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->shown() && (!w->label() || !*w->label()) && widget_labelled(w, "OK")) return w;
    return nullptr;
}

// Turns an action on the form into a script step. The step returns false and does nothing while no
// form is shown, and returns true once the action has run. The action is held by value, so it
// outlives the expression that built the script.
Step on_dialog(std::function<void(Fl_Window*)> act)
{
    return [act] {
        Fl_Window* w = dialog();
        if (!w) return false;
        act(w);
        return true;
    };
}

Step press(const char* button)
{
    // Runs the button's callback directly, without a mouse event. The form must have a button with
    // this label.
    return on_dialog([button](Fl_Window* w) { widget_labelled(w, button)->do_callback(); });
}

// Types into the unlabelled input (the name) or the input with that label.
Step type(const char* label, std::string text)
{
    // Setting the value of an FLTK input does not run its callback, so the form sees the text when
    // a button is pressed later. If no input matches, the step still counts as done and nothing is
    // typed.
    return on_dialog([label, text](Fl_Window* w) {
        for (Fl_Input* i : widgets_of<Fl_Input>(w))
            if ((label == nullptr && i->label() == nullptr) ||
                (label != nullptr && i->label() && std::string(i->label()) == label))
                i->value(text.c_str());
    });
}

Step pick(const char* label, int item)
{
    // Items count from 0, and setting the value does not run the choice's callback. The choice
    // stays as set, so later additions in the same script use it until it is picked again.
    return on_dialog([label, item](Fl_Window* w) {
        dynamic_cast<Fl_Choice*>(widget_labelled(w, label))->value(item);
    });
}

Step select_line(int line)
{
    return on_dialog([line](Fl_Window* w) { widgets_of<Fl_Browser>(w)[0]->select(line); });
}

Step lines_of_dialog(std::vector<std::string>* out)
{
    // The lines are copied out while the form is still open. The vector belongs to the test and
    // has to live until the script has run.
    return on_dialog([out](Fl_Window* w) {
        Fl_Browser* b = widgets_of<Fl_Browser>(w)[0];
        out->clear();
        for (int i = 1; i <= b->size(); i++) out->push_back(b->text(i));
    });
}

Step items_of(const char* label, std::vector<std::string>* out)
{
    return on_dialog([label, out](Fl_Window* w) {
        Fl_Choice* c = dynamic_cast<Fl_Choice*>(widget_labelled(w, label));
        out->clear();
        // size() of an FLTK menu includes its terminating entry, hence the bound of size() - 1.
        // Three types give a size of 4 and three items here.
        for (int i = 0; i < c->size() - 1; i++) out->push_back(c->text(i));
        // The current item is added as one more entry, so that a single comparison covers the list
        // and the selection. text() is null when nothing is selected.
        out->push_back("current=" + std::string(c->text() ? c->text() : ""));
    });
}

// Hides the window without pressing a button, as a user does who dismisses the form from its
// frame.
Step close_dialog()
{
    return on_dialog([](Fl_Window* w) { w->hide(); });
}

// Waits for a message box (an untitled window without "OK"), keeps its
// message (the first label: the icon and the button come after) and
// closes it.
Step read_box(std::string* text)
{
    return [text] {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            // A form also has no title, so the "OK" button is what tells the two apart: a window
            // that has one is skipped here and accepted by dialog().
            if (!w->shown() || (w->label() && *w->label()) || widget_labelled(w, "OK")) continue;
            std::vector<Fl_Widget*> all;
            all_widgets(w, all);
            text->clear();
            for (Fl_Widget* c : all)
                if (c->label() && *c->label()) {
                    *text = c->label();
                    break;
                }
            w->hide();
            return true;
        }
        return false;
    };
}

// A chart of the given kind with its types and a parent window. Tests look at the parent after a
// handler returns to check that it is active again.
struct Chart {
  visusynccharts chart;
  Fl_Window parent{200, 100};
  explicit Chart(int kind, std::vector<std::string> types = {})
  {
      // Constructing an FLTK window makes it the current group. Without end(), widgets created
      // later outside another group would become its children.
      parent.end();
      chart.select_modele(kind);
      chart.def_nom_module("M");
      chart.def_table_types(types);
      chart.parent = &parent;
  }
};

// One "type/name" string for each signal, so a signal without a type shows as "/old".
std::vector<std::string> signals(std::vector<cvl_declaration_variables> const& v)
{
    std::vector<std::string> r;
    for (auto const& s : v) r.push_back(s.typev() + "/" + s.nom());
    return r;
}

TEST(IOForm, SyncChartsOffersPureFirstAndRefusesBadNames)
{
    Chart c(3, {"boolean", "integer"});
    // A signal with no type, as an existing chart may hold. It is listed as ": old" and must come
    // back with its type still empty, whereas one added as "pure" stores that word.
    c.chart.def_table_inputs({cvl_declaration_variables("", "old")});
    std::vector<std::string> items, lines;
    // Sized in advance because the script holds pointers to the elements; growing the vector later
    // would make them invalid.
    std::vector<std::string> boxes(5);
    // Blanks around a name are dropped: "  go  " adds "go", and a name of blanks alone adds
    // nothing and shows no box. Item 2 is "integer" and stays picked, so "x" is an integer as
    // well. The second press after "x" adds no further line.
    Script s({items_of("Type", &items),
              type(nullptr, "  go  "), press("add signal"),
              pick("Type", 2), type(nullptr, "level"), press("add signal"),
              type(nullptr, "two words"), press("add signal"), read_box(&boxes[0]),
              type(nullptr, "9lives"), press("add signal"), read_box(&boxes[1]),
              type(nullptr, "tail_"), press("add signal"), read_box(&boxes[2]),
              type(nullptr, "Input"), press("add signal"), read_box(&boxes[3]),
              type(nullptr, "   "), press("add signal"),
              type(nullptr, "x"), press("add signal"), press("add signal"),
              lines_of_dialog(&lines), press("OK")});
    c.chart.inputs_handling();
    // Checked before the results: if a step was never reached, the vectors and texts it should
    // have filled would be empty and the later messages misleading.
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(items, (std::vector<std::string>{"pure", "boolean", "integer", "current=pure"}));
    EXPECT_EQ(lines, (std::vector<std::string>{": old", "pure: go", "integer: level", "integer: x"}));
    EXPECT_EQ(boxes[0], "\"two words\"\n is not a correct variable name");
    EXPECT_EQ(boxes[1], "\"9lives\"\n is not a correct variable name");
    EXPECT_EQ(boxes[2], "\"tail_\"\n is not a correct variable name");
    // A keyword of chart files would not read back.
    EXPECT_EQ(boxes[3], "\"Input\"\n is not a correct variable name");
    EXPECT_EQ(signals(c.chart.table_inputs()),
              (std::vector<std::string>{"/old", "pure/go", "integer/level", "integer/x"}));
    EXPECT_TRUE(c.parent.active());
}

TEST(IOForm, BasicKindOffersItsTypesOnlyAndDeleteOkEmptiesTheTable)
{
    Chart c(0, {"bool"});
    c.chart.def_table_outputs({cvl_declaration_variables("bool", "a")});
    std::vector<std::string> items;
    Script s({items_of("Type", &items), type(nullptr, "b"), press("add signal"), select_line(1),
              press("del signal"), select_line(1), press("del signal"), press("del signal"),
              press("OK")});
    c.chart.outputs_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(items, (std::vector<std::string>{"bool", "current=bool"}));
    EXPECT_TRUE(c.chart.table_outputs().empty());
    EXPECT_EQ(c.chart.ma_table_outputs(), nullptr);
}

// The form works on its own copy: adding "b" and deleting "a" shows in the form, but the chart
// keeps "a" unless OK is pressed. Closing the window has to act just like cancel.
TEST(IOForm, CancelAndClosingLeaveTheTable)
{
    for (bool close : {false, true}) {
        Chart c(1, {"bool"});
        c.chart.def_table_locals({cvl_declaration_variables("bool", "a")});
        Script s({type(nullptr, "b"), press("add signal"), select_line(1), press("del signal"),
                  close ? close_dialog() : press("cancel")});
        c.chart.locals_handling();
        ASSERT_TRUE(s.finished());
        EXPECT_EQ(signals(c.chart.table_locals()), (std::vector<std::string>{"bool/a"})) << close;
        EXPECT_TRUE(c.parent.active());
    }
}

TEST(TypeForm, AddsChecksAndDeletesTypeNames)
{
    Chart c(2, {"t1"});
    c.chart.def_table_inputs({cvl_declaration_variables("t1", "a")});
    std::string box;
    Script s({type(nullptr, "speed"), press("add type"), type(nullptr, "bad name"), press("add type"),
              read_box(&box), select_line(1), press("del type"), press("OK")});
    c.chart.types_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(box, "\"bad name\"\n is not a correct type name");
    EXPECT_EQ(c.chart.table_types(), (std::vector<std::string>{"speed"}));
    // A removed type stays the type of its signals.
    EXPECT_EQ(signals(c.chart.table_inputs()), (std::vector<std::string>{"t1/a"}));
}

// The script has no step for a form: with an empty type table the handler shows the box and leaves
// the constants unchanged.
TEST(ConstantForm, WithoutTypesShowsDefineTypesFirst)
{
    Chart c(2);
    std::string box;
    Script s({read_box(&box)});
    c.chart.constants_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(box, "\nDEFINE TYPES FIRST!\n");
    EXPECT_TRUE(c.chart.table_constants().empty());
}

TEST(ConstantForm, NamesValuesAndTheirLines)
{
    Chart c(3, {"integer", "string"});
    // An empty value is listed without an equals sign, as "integer k", and is stored as an empty
    // string.
    c.chart.def_table_constants({cvl_declaration_constants(new std::string("integer"),
                                                           new std::string("k"), new std::string(""))});
    std::vector<std::string> lines;
    std::string box1, box2;
    // Blanks are trimmed at the ends of a value but kept inside it. An equals sign within the
    // value must survive, although the listed line also uses one as separator. A value without a
    // name is accepted, but when both are empty nothing is added and no box appears.
    Script s({type(nullptr, "limit"), type("value", " 10 "), press("add signal"),
              pick("Type", 1), type(nullptr, "greeting"), type("value", "a = b c"), press("add signal"),
              type(nullptr, ""), type("value", "3"), press("add signal"),
              type(nullptr, "bad-name"), type("value", "1"), press("add signal"), read_box(&box1),
              type(nullptr, "q"), type("value", "say \"hi\""), press("add signal"), read_box(&box2),
              type(nullptr, ""), type("value", ""), press("add signal"),
              lines_of_dialog(&lines), press("OK")});
    c.chart.constants_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(lines, (std::vector<std::string>{"integer k", "integer limit=10", "string greeting=a = b c",
                                               "string =3"}));
    EXPECT_EQ(box1, "\"bad-name\"\n is not a correct variable name for a constant");
    // The value is stored between double quotes.
    EXPECT_EQ(box2, "\"say \"hi\"\"\n is not a correct value for a constant");
    // The three fields are joined with another separator, so that a value split at the wrong
    // equals sign would show here even if the listed line looked right.
    std::vector<std::string> got;
    for (auto const& k : c.chart.table_constants()) got.push_back(k.typev() + "|" + k.name() + "|" + k.value());
    EXPECT_EQ(got, (std::vector<std::string>{"integer|k|", "integer|limit|10", "string|greeting|a = b c",
                                             "string||3"}));
}

TEST(FunctionForm, FunctionsWithParameters)
{
    Chart c(2, {"integer", "boolean"});
    std::list<std::string> none;
    std::string r = "boolean", n = "ready";
    c.chart.def_table_functions({cvl_declaration_functions(r, n, none)});
    std::vector<std::string> lines;
    std::string box;
    Script s({pick("Return type", 0), type("function name", "add"), press("add function"),
              press("add param"),  // no line selected yet: nothing
              select_line(2), pick("param type", 0), press("add param"), pick("param type", 1),
              press("add param"), press("del param"),
              type("function name", "f g"), press("add function"), read_box(&box),
              type("function name", "add"), press("add function"),
              lines_of_dialog(&lines), select_line(3), press("del function"), press("OK")});
    c.chart.functions_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(lines, (std::vector<std::string>{"boolean ready()", "integer add(integer,boolean)",
                                               "integer add()"}));
    EXPECT_EQ(box, "\"f g\"\n is not a correct function name");
    // An ASSERT, because the next line takes a reference to the second element.
    ASSERT_EQ(c.chart.table_functions().size(), 2u);
    auto const& f = c.chart.table_functions()[1];
    EXPECT_EQ(f.result() + " " + f.name(), "integer add");
    EXPECT_EQ(f.arguments(), (std::list<std::string>{"integer", "boolean"}));
    EXPECT_TRUE(c.chart.table_functions()[0].arguments().empty());
}

TEST(FunctionForm, WithoutTypesShowsDefineTypesFirst)
{
    Chart c(3);
    std::string box;
    Script s({read_box(&box)});
    c.chart.functions_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(box, "\nDEFINE TYPES FIRST!\n");
    EXPECT_TRUE(c.chart.table_functions().empty());
}

// ---- Runs dialog ----

struct RunDir {
  TempDir dir;
  // Two small charts to run. Module Timer is in lib/timer.cvl, so its module and file names
  // differ, and it has one input and one output. Blink has the same name for both and an output
  // alone. The differing interfaces show which file was read.
  RunDir()
  {
      std::string sub = dir.file("lib");
      EXPECT_EQ(system(("mkdir -p '" + sub + "'").c_str()), 0);
      write_file(dir.file("lib/timer.cvl"),
                 "Name: Timer : synccharts_model:;\nType:\n;\nInput:\ngo: pure\n;\nSensor:\n;\n"
                 "Output:\ndone: pure\n;\nLocal:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\n"
                 "Constant:\n;\nAction:\n;\nStar:\n;\nTransition:\n;\n");
      write_file(dir.file("Blink.cvl"),
                 "Name: Blink : synccharts_model:;\nType:\n;\nInput:\n;\nSensor:\n;\n"
                 "Output:\nL: pure\n;\nLocal:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\n"
                 "Constant:\n;\nAction:\n;\nStar:\n;\nTransition:\n;\n");
      OFD_PROG_form::chart_directory = dir.file("");
      // dir.file("") ends in a slash, which is taken off so that the directory has the same form
      // as the other paths.
      OFD_PROG_form::chart_directory.pop_back();
  }
  // chart_directory is static and shared by the tests, so it is set back to "." when the fixture
  // goes; otherwise the next test would look in a directory that no longer belongs to it.
  ~RunDir() { OFD_PROG_form::chart_directory = "."; }
};

// One line for each run: module, directory and file, then the input and output names. Timer with
// its interface read gives "Timer@lib:timer in go out done", and with no interface the line ends
// "in out".
std::vector<std::string> runs(visusynccharts& c)
{
    std::vector<std::string> r;
    for (auto const& p : c.table_progs_externes()) {
        std::string s = p.nom_module() + "@" + p.chemin() + ":" + p.nom_fichier() + " in";
        for (auto const& v : p.my_inputs_list()) s += " " + v.nom();
        s += " out";
        for (auto const& v : p.my_outputs_list()) s += " " + v.nom();
        r.push_back(s);
    }
    return r;
}

TEST(ProgForm, RunsReadTheirInterfaceFromRelativeAndAbsolutePaths)
{
    RunDir d;
    // A run chart beside the chart's directory and one named by an
    // absolute path: both are read for their interface.
    std::string outside = d.dir.file("other");
    // clock.cvl is a copy of timer.cvl, so the module name inside it is Timer. The run is still
    // expected to be called Clock: the typed name is kept, and only the interface comes from the
    // file.
    EXPECT_EQ(system(("mkdir -p '" + outside + "' '" + d.dir.file("charts") + "' && cp '" +
                      d.dir.file("lib/timer.cvl") + "' '" + outside + "/clock.cvl'").c_str()), 0);
    // Relative paths start from this directory and not from the one the test runs in, so ".."
    // reaches Blink.cvl and "../lib" reaches timer.cvl.
    OFD_PROG_form::chart_directory = d.dir.file("charts");
    Chart c(3);
    std::vector<std::string> lines;
    std::string refused, missing, unreadable;
    // The text stops after "Star:", so the file exists but cannot be parsed. That gives a
    // different message from a missing file.
    write_file(d.dir.file("lib/broken.cvl"), "Name: Broken : synccharts_model:;\nStar:\n");
    // Blink gets no file name, so its module name is used. The refused name is reported at once,
    // on "add run". The missing and the broken file are reported after OK, in the order of the
    // table: Up before Bad.
    Script s({type("Module name", "Blink"), type("Path", ".."), press("add run"),
              type("Module name", "Timer"), type("File name", "timer"), type("Path", "../lib"), press("add run"),
              type("Module name", "Clock"), type("File name", "clock"), type("Path", outside), press("add run"),
              type("Module name", "Up"), type("Path", "../lib"), type("File name", "my file"), press("add run"),
              type("Module name", "Bad"), type("Path", "../lib"), type("File name", "broken"), press("add run"),
              type("Module name", "A"), type("File name", "bad.name"), type("Path", "."), press("add run"),
              read_box(&refused),
              lines_of_dialog(&lines), press("OK"), read_box(&missing), read_box(&unreadable)});
    c.chart.progs_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(missing, "File not found: ../lib/my_file.cvl !\n  run kept in Run Table without an interface ...");
    EXPECT_EQ(unreadable, "Parsing Error about file: ../lib/broken.cvl !\n  run kept in Run Table without an interface ...");
    // Runs whose file could not be read stay in the table with empty lists, and the others have
    // the interface from their file.
    EXPECT_EQ(runs(c.chart), (std::vector<std::string>{"Blink@..:Blink in out L", "Timer@../lib:timer in go out done",
                                                       "Clock@" + outside + ":clock in go out done",
                                                       "Up@../lib:my_file in out", "Bad@../lib:broken in out"}));
    EXPECT_EQ(refused, "\"bad.name\"\n is not a correct file name for a RUN");
    // "my file" became "my_file"; the refused "A" is not listed.
    EXPECT_EQ(lines, (std::vector<std::string>{"Blink --> ..:Blink", "Timer --> ../lib:timer",
                                               "Clock --> " + outside + ":clock", "Up --> ../lib:my_file",
                                               "Bad --> ../lib:broken"}));
    // Nothing is written for a chart read for its interface only.
    EXPECT_EQ(access(d.dir.file("lib/timer.cvl.log").c_str(), F_OK), -1);
    EXPECT_EQ(access((outside + "/clock.cvl.log").c_str(), F_OK), -1);
    EXPECT_EQ(access(d.dir.file("lib/broken.cvl.log").c_str(), F_OK), -1);
}

TEST(ProgForm, UnreadableRunIsKeptAndStatesFollowTheirRuns)
{
    RunDir d;
    Chart c(3);
    std::list<cvl_declaration_variables> in{cvl_declaration_variables("", "old_in")}, none;
    // Positions before the change: Gone 0, Timer 1, Blink 2. Gone has no file but does have an
    // input from before, while Blink starts with no interface although its file declares an
    // output.
    c.chart.def_table_progs_externes({
        cvl_declaration_progs("lib", "gone", "Gone", in, none, none),
        cvl_declaration_progs("lib", "timer", "Timer", none, none, none),
        cvl_declaration_progs(".", "Blink", "Blink", none, none, none)});
    std::list<int> no_actions;
    // One state for each run and one without a run. The second state also carries a renaming text,
    // to show what becomes of it when its run is deleted.
    for (int run : {0, 1, 2, -1}) {
        cvl_tpen_etat e(1, new std::string("S" + std::to_string(run + 1)), 1.0, 1.0,
                        cvl_run_instance(run, run == 1 ? "x/y" : ""), &no_actions);
        c.chart.add_fin_etat(e);
    }
    std::string warning;
    // Deleting Timer moves Blink to index 1; Gone cannot be read and stays.
    Script s({select_line(2), press("del run"), press("OK"), read_box(&warning)});
    c.chart.progs_handling();
    ASSERT_TRUE(s.finished());
    EXPECT_EQ(warning, "File not found: lib/gone.cvl !\n  run kept in Run Table with its former interface ...");
    // The run that cannot be read keeps its old input, and Blink gains the output "L" from its
    // file.
    EXPECT_EQ(runs(c.chart), (std::vector<std::string>{"Gone@lib:gone in old_in out",
                                                       "Blink@.:Blink in out L"}));
    // Fetched after the handler has finished. State positions of runs are renumbered with the
    // table: 0 stays 0, the deleted 1 becomes -1, 2 becomes 1, and -1 stays -1. The state that
    // lost its run keeps its renaming text.
    cvl_tpen_etat* st = c.chart.ma_table_etats();
    EXPECT_EQ(st[0].mon_run().ident(), 0);
    EXPECT_EQ(st[1].mon_run().ident(), -1);
    EXPECT_EQ(st[1].mon_run().renomage(), "x/y");
    EXPECT_EQ(st[2].mon_run().ident(), 1);
    EXPECT_EQ(st[3].mon_run().ident(), -1);
}

TEST(ProgForm, CancelLeavesRunsAndAColonInAPathStaysInThePath)
{
    RunDir d;
    EXPECT_EQ(system(("mkdir -p '" + d.dir.file("a:b") + "' && cp '" + d.dir.file("Blink.cvl") + "' '" +
                      d.dir.file("a:b/Blink.cvl") + "'").c_str()), 0);
    {
        Chart c(3);
        // The listed line has the form "directory:file", here with two colons. The path must come
        // back as "a:b" and the file as "Blink", so the split belongs at the last colon.
        Script s({type("Module name", "Blink"), type("Path", "a:b"), press("add run"), press("OK")});
        c.chart.progs_handling();
        ASSERT_TRUE(s.finished());
        EXPECT_EQ(runs(c.chart), (std::vector<std::string>{"Blink@a:b:Blink in out L"}));
    }
    {
        Chart c(3);
        std::list<cvl_declaration_variables> none;
        c.chart.def_table_progs_externes({cvl_declaration_progs("lib", "timer", "Timer", none, none, none)});
        // The run is deleted in the form alone, and closing the window drops that. The expected
        // line also shows empty lists: timer.cvl exists and declares signals, but its interface is
        // not read unless the form is accepted.
        Script s({select_line(1), press("del run"), close_dialog()});
        c.chart.progs_handling();
        ASSERT_TRUE(s.finished());
        EXPECT_EQ(runs(c.chart), (std::vector<std::string>{"Timer@lib:timer in out"}));
    }
}

}  // namespace
