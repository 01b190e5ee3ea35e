// Scale of the chart code: a generated chart of 10^4 states and 3*10^4
// transitions is written, read back, and its components recomputed; each
// step should stay well under a second. Then charts holding one long token
// (a name, an action text, a run of blanks, a stray quote
// before a long tail) are read: a scanner that rescans its token at every
// refill of its buffer takes quadratic time there.
//
//   chart_bench [STATES [FILE [TOKEN_MB]]]   (defaults: 10000, /tmp/chart_bench.cvl, 8)

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "cvl_tpen_fichier.h"
#include "bench_util.h"

namespace {

// A small chart whose parts are given: the module name, the action text,
// the x coordinate of its one state, the blanks after the header and the
// text after the end.
std::string long_token_chart(std::string const& name, std::string const& action,
                             std::string const& x, std::string const& blanks,
                             std::string const& tail)
{
    return "Name: " + name + " : basic_model:;" + blanks +
           "Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; Run: ; Function: ;"
           " Constant: ; Action: \"" + action + "\" ; Star: NS: \"A\" " + x +
           " 1 : -1 : 0 ; Transition: ;" + tail;
}

// Reads text as a chart file; the seconds taken, negative when refused.
double read_chart(std::string const& file, std::string const& text)
{
    std::ofstream(file, std::ios::binary) << text;
    std::streambuf* err = std::cerr.rdbuf(nullptr);  // the reader's messages
    auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<cvl_tpen_fichier> c(parse(file));
    double s = seconds_since(t0);
    std::cerr.rdbuf(err);
    std::remove(file.c_str());
    std::remove((file + ".log").c_str());
    return c ? s : -s;
}

}  // namespace

int main(int argc, char** argv)
{
    const int states = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int transitions = 3 * states;
    std::string file = argc > 2 ? argv[2] : "/tmp/chart_bench.cvl";

    cvl_tpen_fichier c;
    c.def_modele(3);
    std::vector<cvl_tpen_etat> st;
    std::vector<std::string> actions = {"emit a", "emit b"};
    c.def_table_actions(actions);
    std::list<cvl_tpen_etat> sl;
    for (int i = 0; i < states; i++) {
        std::string name = "s" + std::to_string(i);
        std::list<int> acts = {i % 2};
        sl.push_back(cvl_tpen_etat(1, &name, (i % 100) * 3.0, (i / 100) * 3.0,
                                   cvl_run_instance(), &acts));
    }
    c.parse_etats(&sl);
    std::list<cvl_tpen_transition> tl;
    unsigned r = 12345;
    for (int i = 0; i < transitions; i++) {
        r = r * 1103515245u + 12345u;
        int s = i % states;
        // Edges to the next few states: one component that the search
        // crosses from end to end.
        int t = (s + 1 + static_cast<int>((r >> 16) % 3)) % states;
        if (i % 1000 == 0) t = s;
        std::list<double> pts = {s * 0.5, t * 0.25};
        double lx = 1.5, ly = 2.5;
        std::string trig = "<1> a and not b";
        std::list<int> acts = {0, 1};
        tl.push_back(cvl_tpen_transition(s, t, i % 4, &pts, &lx, &ly, &trig, &acts));
    }
    c.parse_transitions(&tl);

    auto t0 = std::chrono::steady_clock::now();
    c.update_simple_connexite();
    double comp = seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    int wr = c.put_cvl(file, "Bench");
    double write = seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    std::freopen("/dev/null", "w", stdout);
    std::unique_ptr<cvl_tpen_fichier> back(parse(file));
    double read = seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    if (back) back->sup_etat(0);
    double del = seconds_since(t0);

    std::fprintf(stderr,
                 "chart of %d states, %d transitions: write %.3f s (status %d), read %.3f s (%s), "
                 "components %.3f s (%d), delete state 0 %.3f s\n",
                 states, transitions, write, wr, read, back ? "ok" : "FAILED", comp,
                 c.nombre_SC(), del);
    std::remove(file.c_str());
    std::remove((file + ".log").c_str());
    bool ok = back && wr == 0;

    const size_t n = static_cast<size_t>((argc > 3 ? std::atof(argv[3]) : 8.0) * 1e6);
    struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a long name", long_token_chart("M" + std::string(n, 'a'), "x", "1", "\n", "")},
        {"a long action text", long_token_chart("M", std::string(n, 'x'), "1", "\n", "")},
        {"a long run of blanks", long_token_chart("M", "x", "1", std::string(n, ' '), "")},
        {"a stray quote before long blanks", long_token_chart("M", "x", "1", "\n", "\"" + std::string(n, ' '))},
    };
    for (auto const& k : cases) {
        double t = read_chart(file, k.text);
        std::fprintf(stderr, "read %-34s %5.1f MB: %.3f s%s\n", k.what, k.text.size() / 1e6,
                     t < 0 ? -t : t, t < 0 ? " (REFUSED)" : "");
        if (t < 0) ok = false;
    }
    return ok ? 0 : 1;
}
