// The external runs dialog and the chart's handler that opens it.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/forms.H>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>

#include <iostream>
#include <memory>
#include <vector>

#include "OFD_declaration_forms.h"
#include "Stringpp.h"
#include "editor_internal.h"
#include "formspp.h"
#include "visusynccharts.h"

// Edits a chart's external runs in a dialog and carries the result back into the chart. While the
// dialog is open, `lines` holds the working list and entry i is browser line i + 1; `originals`
// keeps the declarations as they came in. On OK each line's chart is parsed again for its inputs
// and outputs, and the results fill `edited`. The chart's handler replaces its table only when
// activation() returned 1, then renumbers the run index held by each state. chart_directory is
// static, so all dialogs resolve relative paths from the same base.
std::string OFD_PROG_form::chart_directory = ".";

using editor_internal::dialog_browser;
using editor_internal::dialog_title;
using editor_internal::dialog_wait;
using editor_internal::dialog_window;
using editor_internal::form_button;
using editor_internal::form_input;

namespace {

// The real path of a directory, or "" when it does not resolve.
std::string internal_real(std::string const& dir)
{
    // realpath() writes into this buffer, so there is nothing to free. Links and ".." are
    // resolved, which lets two spellings of one directory compare equal.
    char buf[PATH_MAX];
    return realpath(dir.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// A null table or a count of zero or less gives an empty list.
std::list<cvl_declaration_variables> internal_list(cvl_declaration_variables const* a, int n)
{
    std::list<cvl_declaration_variables> l;
    for (int i = 0; i < n && a != nullptr; i++) l.push_back(a[i]);
    return l;
}

}  // namespace

std::string OFD_PROG_form::run_chart_file(std::string const& path, std::string const& file)
{
    // Reading a run's chart only reads a file the user named, so any path
    // is taken; the Esterel export finds the chart by the same rule.
    return cvl_run_chart_file(chart_directory, path, file);
}

OFD_PROG_form::OFD_PROG_form(Fl_Window* parent, std::string title, int count,
                             cvl_declaration_progs const* entries)
    : parent_window(parent), edited(new std::list<cvl_declaration_progs>)
{
    window = dialog_window(660, 300);
    dialog_title(60, 25, 260, 30, title + " monitor");
    module_input = form_input(80, 60, 250, 30, "Module name");
    file_input = form_input(80, 90, 250, 30, "File name");
    path_input = form_input(80, 120, 250, 30, "Path");
    browse_button = form_button(340, 60, 50, 90, "browse", 8);
    add_button = form_button(100, 160, 80, 40, "add run", 8);
    del_button = form_button(230, 160, 80, 40, "del run", 8);
    ok_button = form_button(120, 230, 40, 40, "OK", 1);
    cancel_button = form_button(240, 230, 60, 40, "cancel", 1);
    browser = dialog_browser(400, 20, 250, 270);
    // Closes the window's FLTK group; widgets created afterwards would otherwise become its
    // children.
    window->end();
    // One pass fills the browser and `lines` in the same order, which deletion relies on.
    // `originals` is not touched by later edits, so activation() can still find the former
    // interface of a run that was deleted and added again.
    for (int i = 0; i < count && entries != nullptr; i++) {
        line_entry e{entries[i].nom_module(), entries[i].chemin(), entries[i].nom_fichier()};
        lines.push_back(e);
        fl_add_browser_Sline(browser, internal_line(e));
        edited->push_back(entries[i]);
        originals.push_back(entries[i]);
    }
}

// Deleting an FLTK window deletes its child widgets too, so the inputs and buttons need no delete
// of their own. `edited` dies here, so its entries must be copied while the form exists.
OFD_PROG_form::~OFD_PROG_form()
{
    delete window;
    delete edited;
}

std::string OFD_PROG_form::internal_line(line_entry const& e) const
{
    return e.module + " --> " + e.path + ":" + e.file;
}

// Nothing changes until all checks have passed: a refused run leaves the typed fields in place to
// be corrected. Module "M" with blank file and path is listed as "M --> .:M".
void OFD_PROG_form::internal_add()
{
    std::string m = cancel_begin_end_spaces(module_input->value());
    std::string f = clever_substitute_space(cancel_begin_end_spaces(file_input->value()), '_');
    std::string p = cancel_begin_end_spaces(path_input->value());
    if (m.empty()) return;
    if (!corvel_nom_correct(m)) {
        fl_show_Smessages("\"" + m + "\"\n is not a correct RUN name");
        return;
    }
    // The defaults are set before the checks below, so a module name that stands in for the file
    // name must also pass as a file name.
    if (f.empty()) f = m;
    if (p.empty()) p = ".";
    // The file name is a bare word of the chart file, the path a quoted text.
    if (!cvl_nom_valide(f) || corvel_mot_cle(f)) {
        fl_show_Smessages("\"" + f + "\"\n is not a correct file name for a RUN");
        return;
    }
    if (p.find('"') != std::string::npos) {
        fl_show_Smessages("RUN REFUSED:\nthe path \"" + p + "\" holds a double quote");
        return;
    }
    line_entry e{m, p, f};
    lines.push_back(e);
    fl_add_browser_Sline(browser, internal_line(e));
    module_input->value("");
    file_input->value("");
    path_input->value("");
}

// Only fills the three input fields; the run enters the list when the add button is pressed.
void OFD_PROG_form::internal_browse()
{
    std::string start = chart_directory.empty() ? "." : chart_directory;
    std::string s = fl_show_Sfile_selector("cvl file selection", start, "*.cvl", "");
    if (s.empty()) return;
    int k = find(s, ".cvl");
    if (k >= 0) s = s.substr(0, k);
    std::string d, f;
    std::string::size_type slash = s.rfind('/');
    if (slash == std::string::npos) {
        d = ".";
        f = s;
    } else {
        // A slash at position 0 would leave an empty directory, hence the "/" case. "/home/m"
        // gives "/home" and "m", while "/m" gives "/" and "m".
        d = slash == 0 ? "/" : s.substr(0, slash);
        f = s.substr(slash + 1);
    }
    // The path is given relative to the chart's directory when the run's
    // chart lies in it or below it, else as an absolute path.
    std::string base = internal_real(start);
    // d holds at least one character in both branches above, so d[0] can be read. A relative
    // directory is resolved from the chart's directory, not from the process's working directory.
    std::string dir = d[0] == '/' ? internal_real(d) : internal_real(start + "/" + d);
    if (dir.empty()) dir = d;
    // With base "/c", directory "/c" gives ".", "/c/sub" gives "sub", and "/cc" stays absolute
    // because the comparison includes the slash. A base of "/" is left out since base + "/" would
    // be "//", which matches no resolved path below it.
    std::string rel;
    if (!base.empty() && dir == base)
        rel = ".";
    else if (!base.empty() && base != "/" && dir.compare(0, base.size() + 1, base + "/") == 0)
        rel = dir.substr(base.size() + 1);
    else
        rel = dir;
    path_input->value(rel.c_str());
    file_input->value(f.c_str());
    // Parsed just to propose the module name; when the chart cannot be read, the file name is
    // proposed instead.
    std::unique_ptr<visusynccharts> c(parse_visusynccharts(run_chart_file(rel, f), 0));
    module_input->value(c ? c->mon_nom_module().c_str() : f.c_str());
}

// Returns 1 for OK and 0 for cancel. The parent window stays deactivated for the whole loop, so
// the chart cannot be edited through it meanwhile.
int OFD_PROG_form::activation()
{
    if (parent_window != nullptr) parent_window->deactivate();
    fl_show_form(window, 1, 2, "");
    Fl_Widget* w;
    do {
        w = dialog_wait(window, cancel_button);
        if (w == add_button) {
            internal_add();
        } else if (w == del_button) {
            int v = browser->value();
            // Browser lines count from 1 and 0 means no selection. The line and its entry must go
            // together, or later deletions would hit the wrong run.
            if (v > 0) {
                browser->remove(v);
                lines.erase(lines.begin() + (v - 1));
            }
        } else if (w == browse_button) {
            internal_browse();
        }
    } while (w != ok_button && w != cancel_button);
    window->hide();
    // Cleared on cancel as well, so the list is meaningful only after a return of 1.
    edited->clear();
    if (w == ok_button) {
        for (line_entry const& e : lines) {
            std::string file = run_chart_file(e.path, e.file);
            std::unique_ptr<visusynccharts> c(parse_visusynccharts(file, 0));
            if (c) {
                // Path, file and module name are those of the dialog line; the chart supplies only
                // the interface.
                edited->push_back(cvl_declaration_progs(
                    e.path, e.file, e.module, internal_list(c->ma_table_inputs(), c->nbr_inputs()), {},
                    internal_list(c->ma_table_outputs(), c->nbr_outputs())));
                continue;
            }
            // A chart that cannot be read now keeps its run, with the
            // interface it had (none for a run added in this dialog),
            // rather than silently losing it.
            cvl_declaration_progs run(e.path, e.file, e.module, {}, {}, {});
            bool known = false;
            for (cvl_declaration_progs const& o : originals)
                if (o == run) {
                    run = o;
                    known = true;
                }
            std::string shown = e.path + "/" + e.file + ".cvl";
            struct stat st;
            // errno is tested straight after stat(), before another call can change it. Only a
            // missing file or path component counts as not found; other failures are reported as
            // parsing errors.
            std::string why = stat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)
                                  ? "File not found: " + shown + " !"
                                  : "Parsing Error about file: " + shown + " !";
            fl_show_Smessages(why + (known ? "\n  run kept in Run Table with its former interface ..."
                                           : "\n  run kept in Run Table without an interface ..."));
            edited->push_back(run);
        }
    }
    if (parent_window != nullptr) parent_window->activate();
    return w == ok_button ? 1 : 0;
}

void visusynccharts::progs_handling()
{
    OFD_PROG_form form(parent, "EXTERNAL RUNS", nbr_progs_externes(), ma_table_progs_externes());
    if (form.activation() != 1) return;
    // States refer to runs by position in the old table, so that table is copied before it is
    // replaced.
    std::vector<cvl_declaration_progs> old = table_progs_externes();
    std::vector<cvl_declaration_progs> now(form.value()->begin(), form.value()->end());
    int n = static_cast<int>(old.size());
    // Maps old positions to new ones, -1 for a run that is gone. Old A, B, C and new A, C give 0,
    // -1, 1: a state on run 2 moves to 1, and a state on run 1 loses its run. If several new
    // entries match, the last one wins.
    std::vector<int> map(n, -1);
    for (int k = 0; k < n; k++)
        for (int j = 0; j < static_cast<int>(now.size()); j++)
            if (now[j] == old[k]) map[k] = j;
    def_table_progs_externes(now);
    cvl_tpen_etat* states = ma_table_etats();
    for (int i = 0; i < nbr_etats(); i++) {
        cvl_run_instance r = states[i].mon_run();
        // -1 already means that the state has no run, so it is left as it is.
        if (r.ident() == -1) continue;
        r.ident(r.ident() >= 0 && r.ident() < n ? map[r.ident()] : -1);
        states[i].change_mon_run(r);
    }
}
