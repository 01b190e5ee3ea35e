// Times the determinism check of a chart of 10^3 states over 20 inputs and
// the Esterel, Quillet and xfig exports of charts of 10^4 states (one
// connected component, components of ten states, and of one state each).
//
// Usage: chart_export_bench [check_states] [export_states]   (defaults 1000 10000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cvl_tpen_fichier.h"
#include "bench_util.h"

namespace {

long file_size(std::string const& f)
{
    struct stat st;
    return stat(f.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string input(int i) { return "i" + std::to_string(i); }

// Fills the chart's states and transitions in one go (the editing
// operations recompute the components at every insertion).
void fill(cvl_tpen_fichier& c, std::list<cvl_tpen_etat>& states,
          std::list<cvl_tpen_transition>& transitions)
{
    c.parse_etats(&states);
    c.parse_transitions(&transitions);
    c.internal_raj_pre_post_transitions();
    c.update_simple_connexite();
}

// Faulty: every state has four outgoing triggers over 20 inputs, two
// numbered, one unprefixed and one "other", so that priorities, gaps and
// overlaps are all exercised and nearly every state is reported. Clean: the
// triggers are ordered by priorities and end with "other" 1, so the check
// passes (the usual case of a finished chart).
cvl_tpen_fichier check_chart(int n, int inputs, bool faulty)
{
    cvl_tpen_fichier c;
    c.def_modele(0);
    c.def_nom_module("Check");
    for (int i = 0; i < inputs; i++) {
        cvl_declaration_variables v("pure", input(i));
        c.add_fin_input(v);
    }
    std::mt19937 rng(12345);
    auto lit = [&]() {
        int v = static_cast<int>(rng() % inputs);
        return (rng() % 2 ? "not " : "") + input(v);
    };
    std::list<cvl_tpen_etat> states;
    std::list<cvl_tpen_transition> transitions;
    for (int s = 0; s < n; s++) {
        std::string name = "S" + std::to_string(s);
        std::list<int> none;
        states.emplace_back(1, &name, double(s % 100), double(s / 100), cvl_run_instance(), &none);
        int t = (s + 1) % n;
        transitions.emplace_back(s, t, 1, 0.0, 0.0, "<1> " + lit() + " and " + lit(), none);
        transitions.emplace_back(s, t, 1, 0.0, 0.0, "<2> " + lit() + " or " + lit(), none);
        if (faulty) {
            transitions.emplace_back(s, s, 1, 0.0, 0.0, lit() + " and " + lit() + " and " + lit(),
                                     none);
            transitions.emplace_back(s, t, 1, 0.0, 0.0, "<other> " + lit(), none);
        } else {
            transitions.emplace_back(s, s, 1, 0.0, 0.0, "<3> " + lit() + " and " + lit(), none);
            transitions.emplace_back(s, t, 1, 0.0, 0.0, "<other> 1", none);
        }
    }
    transitions.emplace_back(-1, 0, 1, 0.0, 0.0, "", std::list<int>());
    fill(c, states, transitions);
    return c;
}

// n states in components of `size` states: a ring of strong aborts with
// priorities, a weak abort back, a normal termination into a final state,
// one initial transition per component, and actions on states and
// transitions.
cvl_tpen_fichier export_chart(int n, int size)
{
    cvl_tpen_fichier c;
    c.def_modele(3);
    c.def_nom_module("Big");
    for (int i = 0; i < 8; i++) {
        cvl_declaration_variables in("pure", input(i)), out("pure", "o" + std::to_string(i));
        c.add_fin_input(in);
        c.add_fin_output(out);
    }
    for (int i = 0; i < 8; i++) {
        std::string a = "o" + std::to_string(i);
        c.add_fin_action(a);
    }
    std::list<cvl_tpen_etat> states;
    std::list<cvl_tpen_transition> transitions;
    for (int s = 0; s < n; s++) {
        std::string name = "S" + std::to_string(s);
        std::list<int> acts;
        if (s % 3 == 0) acts.push_back(s % 8);
        int first = s - s % size, last = std::min(first + size, n) - 1;
        int kind = s == last ? 2 : 1;
        states.emplace_back(kind, &name, double(3 * (s % 100)), double(3 * (s / 100)),
                            cvl_run_instance(), &acts);
        if (s == first) transitions.emplace_back(-1, s, 1, 0.0, 0.0, "", std::list<int>());
        if (s == last) continue;
        std::list<int> tacts(1, (s + 1) % 8);
        std::list<double> bend = {3.0 * (s % 100) + 1.5, 3.0 * (s / 100) + 1.0};
        transitions.emplace_back(s, s + 1, 1, 1.0, 1.0, "<1> " + input(s % 8), tacts);
        transitions.emplace_back(s, s + 1, 1, 1.0, 1.0, "<2> " + input((s + 1) % 8) + " and not " + input(s % 8), std::list<int>());
        transitions.emplace_back(s, first, 0, 1.0, 1.0, input((s + 2) % 8), std::list<int>());
        if (s + 1 == last) transitions.emplace_back(s, last, 3, 1.0, 1.0, "", std::list<int>());
        cvl_tpen_transition& t = transitions.back();
        t.add_point(bend.front(), bend.back());
    }
    fill(c, states, transitions);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    int check_states = argc > 1 ? std::atoi(argv[1]) : 1000;
    int export_states = argc > 2 ? std::atoi(argv[2]) : 10000;
    cvl_export_warnings_to_stderr = 1;

    for (bool faulty : {false, true}) {
        cvl_tpen_fichier c = check_chart(check_states, 20, faulty);
        std::string report;
        auto t0 = std::chrono::steady_clock::now();
        int ok = c.test_determinisme(report);
        double dt = seconds_since(t0);
        std::cout << "check (" << (faulty ? "faulty" : "clean") << "): " << check_states
                  << " states, 20 inputs, " << c.nbr_transitions() << " transitions: " << dt
                  << " s (result " << ok << ", report " << report.size() << " bytes)"
                  << std::endl;
    }

    char tmpl[] = "/tmp/charts_bench_XXXXXX";
    char* dir = mkdtemp(tmpl);
    if (dir == nullptr) return 1;
    std::string d = dir;
    for (int size : {export_states, 10, 1}) {
        cvl_tpen_fichier c = export_chart(export_states, size);
        std::cout << "export: " << export_states << " states, " << c.nbr_transitions()
                  << " transitions, " << c.nombre_SC() << " component(s)" << std::endl;
        struct {
            const char* name;
            int (cvl_tpen_fichier::*put)(std::string const&, std::string const&);
        } writers[] = {{"strl", &cvl_tpen_fichier::put_strl5},
                       {"ql", &cvl_tpen_fichier::put_ql},
                       {"fig", &cvl_tpen_fichier::put_xfig}};
        for (auto const& w : writers) {
            std::string f = d + "/big." + w.name;
            auto t0 = std::chrono::steady_clock::now();
            (c.*w.put)(f, "Big");
            double dt = seconds_since(t0);
            std::cout << "  " << w.name << ": " << dt << " s, " << file_size(f) << " bytes"
                      << std::endl;
            std::remove(f.c_str());
        }
    }
    rmdir(d.c_str());
    return 0;
}
