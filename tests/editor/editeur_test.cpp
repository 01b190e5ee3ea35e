// The main window's file entry points and loader, run for real under a
// private X server; message boxes are read and closed from inside their
// loops.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_File_Input.H>
#include <FL/fl_ask.H>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "OFD_declaration_forms.h"
#include "OFD_editeur.h"
#include "dialog_script.h"
#include "editor_test_util.h"
#include "widget_search.h"

using namespace edtest;

namespace {

// Waits for a message box (an untitled shown window), keeps every label
// but its button's and closes it.
Step read_box(std::string* text)
{
    return [text] {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            if (!w->shown() || (w->label() && *w->label())) continue;
            std::vector<Fl_Widget*> all;
            all_widgets(w, all);
            text->clear();
            for (Fl_Widget* c : all)
                if (c->label() && *c->label() && std::string(c->label()) != "Close" &&
                    std::string(c->label()) != "i")
                    *text += std::string(c->label()) + "|";
            w->hide();
            return true;
        }
        return false;
    };
}

char program[] = "editeur_test";
char* arguments[] = {program, nullptr};

struct Editor {
  int argc = 1;
  OFD_editeur editor{argc, arguments, "3.4.2"};
  Editor()
  {
      editor.window->show();
      editor.add_visusynccharts(editor.chart, 30);
  }
  ~Editor()
  {
      editor.window->hide();
      Fl::check();
  }
};

const char* const lamp =
    "Name: Lamp : synccharts_model:;\nType:\nboolean\n;\nInput:\npress: pure\n;\nSensor:\n;\n"
    "Output:\n;\nLocal:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\nConstant:\n;\nAction:\n;\n"
    "Star:\nNS: \"Off\" 3 3 : -1 :  \n;\nTransition:\n;\n";

TEST(Editeur, FailedAndRefusedLoadsKeepTheChart)
{
    TempDir dir;
    write_file(dir.file("lamp.cvl"), lamp);
    write_file(dir.file("bad.cvl"), "Name: Bad : synccharts_model:;\nStar:\n");
    std::string late = lamp;
    late.replace(late.find(":  \n;\nTransition"), 2, ": zz");
    write_file(dir.file("late.cvl"), late);
    std::string colon = lamp;
    colon.replace(colon.find("press: pure"), 11, "press: pure: x");
    write_file(dir.file("colon.cvl"), colon);
    write_file(dir.file("enc.cvl"), std::string(lamp).replace(std::string(lamp).find("Star:"), std::string::npos,
                                                               "Encapsulation:\n;\n"));
    // The trace of an earlier read of a chart that has gone since.
    write_file(dir.file("gone.cvl.log"), "trace of an earlier read\n");
    Editor e;
    std::string box;
    {
        Script s({});
        std::string f = dir.file("lamp.cvl");
        ASSERT_EQ(e.editor.load(&f[0], 30), 1);
    }
    visusynccharts* loaded = e.editor.chart;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mon_nom_module(), "Lamp");
    EXPECT_EQ(loaded->mode, visusynccharts::mode_mov);
    EXPECT_EQ(std::string(e.editor.model_label->label()), "SyncCharts");
    EXPECT_EQ(OFD_PROG_form::chart_directory + "/", dir.file(""));
    // A missing file is not found; one that is there but does not read
    // says why (the reader's own words) and at which line.
    struct {
        std::string name;
        std::string box_start;
    } const cases[] = {
        {"missing.cvl", "\nFILE NOT FOUND!\n|"},
        {"gone.cvl", "\nFILE NOT FOUND!\n|"},
        {"bad.cvl", "THE CHART COULD NOT BE READ:\n" + dir.file("bad.cvl") +
                        "\nline 2: syntax error, unexpected 'Star:', expecting 'Type:' or 'Input:'|"},
        {"late.cvl", "THE CHART COULD NOT BE READ:\n" + dir.file("late.cvl") +
                         "\nline 25: syntax error, unexpected word"},
        {"colon.cvl", "THE CHART COULD NOT BE READ:\n" + dir.file("colon.cvl") +
                          "\nline 6: syntax error, unexpected ':', expecting ',' or ';'|"},
    };
    // The reason names tokens as the file writes them, never by the
    // grammar's own names (DEUX_POINTS, POINT_VIRGULE, WORD...).
    std::regex internal_name("[A-Z][A-Z_]{2,}");
    for (auto const& c : cases) {
        Script s({read_box(&box)});
        std::string f = dir.file(c.name);
        EXPECT_EQ(e.editor.load(&f[0], 30), 0) << c.name;
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(box.substr(0, c.box_start.size()), c.box_start) << c.name;
        size_t reason = box.find("\nline ");
        if (reason != std::string::npos) {
            EXPECT_FALSE(std::regex_search(box.substr(reason), internal_name)) << box;
        }
        EXPECT_EQ(e.editor.chart, loaded) << c.name;
        EXPECT_EQ(e.editor.chart->nbr_etats(), 1) << c.name;
    }
    // A chart that is not there creates no trace and leaves an old one.
    EXPECT_NE(access(dir.file("missing.cvl.log").c_str(), F_OK), 0);
    EXPECT_EQ(read_file(dir.file("gone.cvl.log")), "trace of an earlier read\n");
    EXPECT_NE(read_file(dir.file("bad.cvl.log")), "");
    {
        Script s({read_box(&box)});
        std::string f = dir.file("enc.cvl");
        EXPECT_EQ(e.editor.load(&f[0], 30), 0);
        EXPECT_EQ(box, "\nENCAPSULATED AUTOMATON!\nloading operation rejected...\n|");
        EXPECT_EQ(e.editor.chart, loaded);
    }
    OFD_PROG_form::chart_directory = ".";
}

TEST(Editeur, SctNameWarnsThenReadsThatFile)
{
    TempDir dir;
    write_file(dir.file("old.sct"), lamp);
    Editor e;
    std::string box;
    Script s({read_box(&box)});
    std::string f = dir.file("old.sct");
    EXPECT_EQ(e.editor.load(&f[0], 30), 1);
    EXPECT_EQ(box,
              "BE CAREFUL !\nDue to problems of transmissions with some mailer systems,\nthe extension of corvel "
              "files has changed to \".cvl\". The old \".sct\" extension is accepted yet ...|");
    EXPECT_EQ(e.editor.chart->mon_nom_module(), "Lamp");
    OFD_PROG_form::chart_directory = ".";
}

TEST(Editeur, SaveAndExportNames)
{
    TempDir dir;
    visusynccharts c;
    c.select_modele(3);
    c.def_nom_module("M");
    EXPECT_EQ(c.sauve(dir.file("a"), "N.cvl"), 0);
    EXPECT_EQ(c.mon_nom_module(), "N");
    EXPECT_NE(read_file(dir.file("a.cvl")).find("Name: N : synccharts_model:;"), std::string::npos);
    EXPECT_EQ(c.sauve(dir.file("b.cvl"), "N"), 0);
    EXPECT_FALSE(read_file(dir.file("b.cvl")).empty());
    EXPECT_EQ(c.export_ql(dir.file("a.cvl"), "N"), 0);
    EXPECT_FALSE(read_file(dir.file("a.ql")).empty());
    EXPECT_EQ(c.export_strl5(dir.file("a.strl"), "N"), 0);
    EXPECT_NE(read_file(dir.file("a.strl")).find("module N"), std::string::npos);
    EXPECT_EQ(read_file(dir.file("a.strl.strl")), "");
    EXPECT_EQ(c.export_xfig(dir.file("a"), "N"), 0);
    EXPECT_EQ(read_file(dir.file("a.fig")).substr(0, 8), "#FIG 3.2");
    // Failures are reported to the caller, which shows them.
    EXPECT_EQ(c.sauve(dir.file("no/such/dir/a"), "N"), 1);
    EXPECT_EQ(c.export_xfig(dir.file("no/such/dir/a"), "N"), 1);
    EXPECT_EQ(c.export_ql(dir.file("no/x"), "N"), 1);
    EXPECT_EQ(c.export_strl5(dir.file("no/x"), "N"), 1);
}

TEST(Editeur, ClosingTheMainWindowEndsTheLoop)
{
    int argc = 1;
    OFD_editeur editor(argc, arguments, "3.4.2");
    int turns = 0;
    Script s({[&] { return ++turns > 20; }, [&] {
                  editor.window->hide();
                  return true;
              }});
    editor.activation(nullptr);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(editor.window->shown());
}

// ---- Save under a typed name ------------------------------------------------------

// Keeps blocking waits (the file chooser's) from sleeping while a script
// runs.
struct Ticking {
  Ticking() { Fl::add_timeout(0.02, tick); }
  ~Ticking() { Fl::remove_timeout(tick); }
  static void tick(void*) { Fl::repeat_timeout(0.02, tick); }
};

// Picks the File menu entry at that index of the menu's item array, as a
// click does: the menu button is queued for the editor's loop.
Step pick(OFD_editeur& e, int index)
{
    return [&e, index] {
        if (!e.window->shown() || e.chart == nullptr) return false;
        e.menu_file->picked(&e.menu_file->menu()[index]);
        return true;
    };
}
const int item_new_quillet = 3, item_new_synccharts = 4, item_save = 8, item_quit = 19;

// Answers the file chooser titled title with a file name.
Step choose(const char* title, std::string const& file)
{
    int seen = 0;
    return [=]() mutable {
        Fl_Window* w = shown_window(title);
        if (!w || ++seen < 5) return false;
        std::vector<Fl_File_Input*> inputs = widgets_of<Fl_File_Input>(w);
        if (inputs.empty()) return false;
        inputs[0]->value(file.c_str());
        Fl_Widget* ok = widget_labelled(w, fl_ok);
        if (!ok) return false;
        ok->do_callback();
        return true;
    };
}

// For a few polls, answers every message box with its button labelled
// button, keeping the box's text (its labels but the buttons').
Step answer_boxes(std::vector<std::string>* texts, const char* button)
{
    int polls = 0;
    return [=]() mutable {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            if (!w->shown() || (w->label() && *w->label())) continue;
            std::vector<Fl_Widget*> all;
            all_widgets(w, all);
            std::string text;
            for (Fl_Widget* c : all)
                // (a one-character label is the box's icon)
                if (c->label() && std::strlen(c->label()) > 1 && !dynamic_cast<Fl_Button*>(c))
                    text += c->label();
            texts->push_back(text);
            if (Fl_Widget* b = widget_labelled(w, button)) b->do_callback();
            else w->hide();
            polls = 0;
            return false;
        }
        return ++polls > 10;
    };
}

// The lamp chart in that kind, with an initial transition (the exports
// warn of a chart without one).
std::string kind_of(std::string text, std::string const& keyword)
{
    text.replace(text.find("synccharts_model"), 16, keyword);
    return text.replace(text.find("Transition:\n;"), 14,
                        "Transition:\nFrom: -1 To: 0 Type: 1 By: 1,3 : 1.5 2.5 \"\" / \n;");
}

// The ".ql" or ".strl" of a chart goes beside the ".cvl" written, under
// its name, whatever dots the typed name has; the chart's own companion
// stays as it was, and the question names exactly the files that are
// there among those written.
TEST(Editeur, SaveUnderATypedNamePutsTheCompanionBesideTheChartFile)
{
    struct Case {
        std::string keyword, own, typed;
        std::vector<std::string> written;
        std::string there;  // a file there before the save, or ""
    } const cases[] = {
        {"quillet_model", "traffic.ql", "traffic.v2", {"traffic.v2.cvl", "traffic.v2.ql"}, ""},
        {"quillet_model", "traffic.ql", "traffic.v2", {"traffic.v2.cvl", "traffic.v2.ql"}, "traffic.v2.ql"},
        {"synccharts_model", "traffic.strl", "traffic.v2", {"traffic.v2.cvl", "traffic.v2.strl"}, ""},
        {"quillet_model", "traffic.ql", "x.cvl", {"x.cvl", "x.ql"}, "x.ql"},
        {"quillet_model", "traffic.ql", "v1.0/chart", {"v1.0/chart.cvl", "v1.0/chart.ql"}, ""},
        {"synccharts_model", "traffic.strl", "a.b.c", {"a.b.c.cvl", "a.b.c.strl"}, "a.b.c.cvl"},
    };
    Ticking ticking;
    for (Case const& c : cases) {
        TempDir dir;
        std::string chart = dir.file("traffic.cvl");
        write_file(chart, kind_of(lamp, c.keyword));
        write_file(dir.file(c.own), "the chart's own companion\n");
        mkdir(dir.file("v1.0").c_str(), 0755);
        if (!c.there.empty()) write_file(dir.file(c.there), "somebody else's\n");
        int argc = 1;
        OFD_editeur editor(argc, arguments, "3.4.2");
        std::vector<std::string> boxes;
        Script s({pick(editor, item_save), choose("save cvl file", dir.file(c.typed)),
                  answer_boxes(&boxes, "Replace"), pick(editor, item_quit)});
        editor.activation(&chart[0]);
        EXPECT_TRUE(s.finished()) << c.typed;
        std::vector<std::string> asked;
        if (!c.there.empty()) asked.push_back(dir.file(c.there) + "\nreplace it?");
        EXPECT_EQ(boxes, asked) << c.typed;
        for (std::string const& f : c.written)
            EXPECT_NE(read_file(dir.file(f)).find("Lamp"), std::string::npos) << c.typed << ": " << f;
        EXPECT_EQ(read_file(dir.file(c.own)), "the chart's own companion\n") << c.typed;
        OFD_PROG_form::chart_directory = ".";
    }
}

// Save writes a SyncCharts chart's module through the batch export: a
// keyword name under a free name; a name the triggers read as an operator
// refused in a box, the old module kept, the chart itself saved.
TEST(Editeur, SaveWritesTheEsterelModuleWithoutKeywordNames)
{
    struct Case {
        std::string input, strl, box;
    } const cases[] = {
        {"timeout", "input\ntimeout_1\n;\n", ""},
        {"not", "old\n", "input \"not\" is the keyword not, which the triggers read as an operator"},
    };
    Ticking ticking;
    for (Case const& c : cases) {
        TempDir dir;
        std::string text = kind_of(lamp, "synccharts_model");
        text.replace(text.find("press"), 5, c.input);
        std::string chart = dir.file("k.cvl");
        write_file(chart, text);
        write_file(dir.file("k.strl"), "old\n");
        int argc = 1;
        OFD_editeur editor(argc, arguments, "3.4.2");
        std::vector<std::string> boxes;
        Script s({pick(editor, item_save), choose("save cvl file", dir.file("k")),
                  answer_boxes(&boxes, "Close"), pick(editor, item_quit)});
        editor.activation(&chart[0]);
        EXPECT_TRUE(s.finished()) << c.input;
        EXPECT_NE(read_file(dir.file("k.strl")).find(c.strl), std::string::npos) << read_file(dir.file("k.strl"));
        EXPECT_NE(read_file(chart).find(c.input + ": pure"), std::string::npos);
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
        } else {
            ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
            EXPECT_NE(boxes[0].find("ERROR: cannot write the file " + dir.file("k.strl")), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        }
        OFD_PROG_form::chart_directory = ".";
    }
}

// The unsaved-work question's Save for a new chart: the chooser, then the
// same files as File > Save.
TEST(Editeur, UnsavedWorkQuestionSavesANewChartUnderADottedName)
{
    TempDir dir;
    write_file(dir.file("a.ql"), "another chart's\n");
    Ticking ticking;
    int argc = 1;
    OFD_editeur editor(argc, arguments, "3.4.2");
    std::vector<std::string> boxes, warnings;
    Script s({pick(editor, item_new_quillet),
              [&] {
                  editor.chart->def_nom_module("Fresh");
                  return true;
              },
              pick(editor, item_new_synccharts), answer_boxes(&boxes, "Save"),
              choose("save cvl file", dir.file("a.b")),
              // (the export of a chart with no state warns)
              answer_boxes(&warnings, "Close"), pick(editor, item_quit)});
    editor.activation(nullptr);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(read_file(dir.file("a.b.cvl")).find("Name: Fresh : quillet_model"), std::string::npos);
    EXPECT_NE(read_file(dir.file("a.b.ql")), "");
    EXPECT_EQ(read_file(dir.file("a.ql")), "another chart's\n");
    OFD_PROG_form::chart_directory = ".";
}

}  // namespace
