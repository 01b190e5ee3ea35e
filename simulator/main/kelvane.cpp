// kelvane: simulator of BLIF circuits. Reads the circuit, reports constant
// outputs, loops and undefined variables, then steps it in three-valued
// logic in the "blif simulator" window, or for the driving process of a
// shared-memory link (-automemlink).

#include <FL/Fl.H>
#include <FL/forms.H>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "IOsharemem.h"
#include "Stringpp.h"
#include "b_automaton.h"
#include "blif_parser_supl.h"
#include "formspp.h"
#include "kelvane_app.h"

namespace {

[[noreturn]] void parameter_error()
{
    fl_show_Smessages("parameter error!\n" + rappel_parametres());
    std::exit(1);
}

// A light panel fed from the variables of one group: the group's values are
// gathered by index, since a name in two groups is one variable.
struct light_panel {
    OFD_simulator_output* panel;
    std::vector<long> indices;
    std::vector<int> values;

    void refresh(const int* vector)
    {
        for (size_t k = 0; k < indices.size(); k++)
            values[k] = vector[indices[k]];
        show();
    }
    void show()
    {
        if (!values.empty())
            panel->eval(values.data());
    }
};

void fill_panel(light_panel& p, int count, long (b_automaton::*index)(int) const,
                std::string (b_automaton::*name)(int), b_automaton* automaton, int H)
{
    for (int i = 0; i < count; i++) {
        p.panel->add((automaton->*name)(i));
        p.indices.push_back((automaton->*index)(i));
    }
    p.values.assign(p.indices.size(), 2);
    // Adding leaves the panel on its last page; the user starts on the
    // first. (A panel of height H shows at least one line a page.)
    int lines = (H - 85) / 16 > 1 ? (H - 85) / 16 : 1;
    for (int page = count > 0 ? (count - 1) / lines : 0; page > 0; page--)
        p.panel->previous_page();
}

// The widget labelled label among the children of window from position first on.
Fl_Widget* child_labelled(Fl_Window* window, int first, const char* label)
{
    for (int i = first; i < window->children(); i++) {
        Fl_Widget* w = window->child(i);
        if (w->label() && std::strcmp(w->label(), label) == 0)
            return w;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    // A file-size limit then fails a trace write (EFBIG), which is reported,
    // instead of killing the program in the middle of the load.
    std::signal(SIGXFSZ, SIG_IGN);

    // Command line.
    if (argc > 1 && std::strcmp(argv[1], "-h") == 0) {
        fl_show_Smessages(kelvane_help_text());
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "-v") == 0) {
        fl_show_Smessages(kelvane_version_text());
        return 0;
    }
    std::string filename;
    if (argc == 1) {
        // The chooser of our forms layer: FLTK's own scrambles a name typed
        // over its proposal.
        filename = fl_show_Sfile_selector("load blif file", "", "*.blif", "");
        if (filename.empty()) {
            fl_show_Smessages("file not selected : abortion ...");
            return 1;
        }
    } else {
        filename = argv[1];
    }
    if (filename.empty())
        return 0;

    // Base name and the two paths.
    std::string base = supress_filename_extension(filename);
    std::string log_path = base + ".log";
    std::string blif_path = base + ".blif";

    // Arguments and the link's client.
    IOsharemem_client* client = nullptr;
    if (argc == 4 && std::strcmp(argv[2], "-automemlink") == 0) {
        int ident = 0;
        if (!kelvane_mem_ident(argv[3], ident))
            parameter_error();
        client = new IOsharemem_client(ident);
    } else if (argc > 2) {
        parameter_error();
    }

    // The circuit, then its trace file: a missing circuit leaves the
    // trace of an earlier run alone.
    // Only a regular file: a directory would open and then fail every
    // read, a named pipe would block the start-up.
    struct stat blif_stat;
    bool regular = ::stat(blif_path.c_str(), &blif_stat) == 0 && S_ISREG(blif_stat.st_mode);
    std::ifstream blif;
    if (regular)
        blif.open(blif_path.c_str());
    if (!regular || !blif) {
        fl_show_Smessages("file " + blif_path + " not found!\n");
        return 1;
    }
    std::fstream log;
    std::string trace_message;
    if (!kelvane_open_trace(filename, blif_path, log_path, log, trace_message)) {
        fl_show_Smessages(trace_message);
        return 1;
    }
    // Loaded without a trace: said, not fatal.
    if (!trace_message.empty())
        std::cerr << trace_message << std::endl;

    // Pre-pass and parse.
    class_blif_parser* driver = new class_blif_parser();
    blifFlexLexer* scanner = new blifFlexLexer(&blif, &log);
    driver->scanner = scanner;
    driver->preparse(blif_path.c_str());
    scanner->yyrestart(&blif);
    int parsed = driver->parse(log, 1);
    kelvane_check_trace(log, log_path);
    if (parsed != 0) {
        fl_show_Smessages("parse error in file " + blif_path + "\n");
        return 1;
    }

    // Constant outputs, dates and loops.
    b_automaton* automaton = driver->automaton;
    print_constant_outputs(automaton);
    std::list<long> loops = automaton->sort();

    // Forms layer; a loop ends here, before any window.
    fl_initialize(&argc, argv, "kelvane", nullptr, 0);
    if (!loops.empty()) {
        print_loop_report(automaton->wood_associee(), loops);
        return 1;
    }

    // Variables that nothing defines.
    std::list<std::string> undefined = automaton->identify_undef_variables();
    if (!undefined.empty())
        fl_show_Sbigmessages(undefined_variables_text(undefined), 80);

    // The two value vectors.
    long nvars = automaton->nb_variables();
    int* current = new int[nvars > 0 ? nvars : 1];
    int* next = new int[nvars > 0 ? nvars : 1];

    // The window.
    const int H = kelvane_window_height(automaton);
    Fl_Window* window = new Fl_Window(1120, H);
    window->box(FL_NO_BOX);
    new Fl_Box(FL_FLAT_BOX, 0, 0, 1120, H, "");
    light_panel registers{new OFD_simulator_output(window, 400, H, "Registers"), {}, {}};
    light_panel outputs{new OFD_simulator_output(window, 880, H, "Outputs"), {}, {}};
    light_panel locals{new OFD_simulator_output(window, 640, H, "Locals"), {}, {}};
    const int input_first_child = window->children();
    OFD_simulator_input* input = new OFD_simulator_input(window, 0, H);
    fl_end_form();
    fl_show_form(window, 1, 2, "blif simulator");

    // The names.
    const int nin = automaton->nb_inputs();
    std::vector<long> input_indices;
    for (int i = 0; i < nin; i++) {
        input->add(automaton->nom_input(i));
        input_indices.push_back(automaton->index_input(i));
    }
    fill_panel(registers, automaton->nb_state_vars(), &b_automaton::index_state_var,
               &b_automaton::nom_state_var, automaton, H);
    fill_panel(outputs, automaton->nb_outputs(), &b_automaton::index_output,
               &b_automaton::nom_output, automaton, H);
    fill_panel(locals, automaton->nb_locals(), &b_automaton::index_local,
               &b_automaton::nom_local, automaton, H);

    // Initial state. "Outputs" shows the outputs of the last step's cycle
    // (outputs.values): before any step, a registered output its initial
    // value and every other output unknown.
    automaton->etat_init(current);
    auto initial_outputs = [&]() { outputs.refresh(current); };
    initial_outputs();

    auto refresh = [&]() {
        outputs.show();
        locals.refresh(current);
        registers.refresh(current);
    };

    if (client) {
        // The driving side sets the pace: one step per advance of its input
        // clock, until it ends the link. The window only shows the lights;
        // QUIT, a close or Escape leave as well.
        Fl_Widget* quit_button = child_labelled(window, input_first_child, "QUIT");
        for (;;) {
            refresh();
            Fl::check();
            bool quit = !window->shown();
            while (Fl_Widget* w = Fl::readqueue())
                quit = quit || w == quit_button || w == window;
            if (quit)
                break;
            int exchanged = kelvane_link_exchange(automaton, client, &current, &next,
                                                  outputs.values.data());
            if (exchanged < 0)
                break;
        }
    } else {
        std::vector<int> values(nin > 0 ? nin : 1, 0);
        int init = 0;
        int quit = 0;
        for (;;) {
            usleep(1000);
            refresh();
            input->check(&init, &quit, values.data());
            if (init && !quit) {
                automaton->etat_init(current);
                initial_outputs();
                continue;
            }
            // GO wrote the ticks; QUIT steps on the vector as it is.
            if (!quit)
                for (int i = 0; i < nin; i++)
                    current[input_indices[i]] = values[i];
            if (automaton->evaluation_etat_suivant(current, 0, next)) {
                for (int j = 0; j < automaton->nb_outputs(); j++)
                    outputs.values[j] = automaton->output_of_step(j, current, next);
                std::swap(current, next);
            }
            usleep(1);
            if (quit)
                break;
        }
    }

    delete input;
    delete registers.panel;
    delete outputs.panel;
    delete locals.panel;
    delete driver;
    log.close();
    delete client;
    return 0;
}
