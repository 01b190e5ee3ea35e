// The main window's file entry points and loader, run for real under a
// private X server; message boxes are read and closed from inside their
// loops.

#include <gtest/gtest.h>

#include <FL/Fl.H>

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

}  // namespace
