// Start-up and step times of the BLIF simulator on generated circuits:
// random DAGs of .names blocks with latches, of 10^3, 10^4 and 10^5
// equations. For each size: pre-pass, parse (rule trace written to a .log
// as kelvane does), dating (b_automaton::sort) and one step (mean of a
// few, inputs random).
//
//   blif_bench [DIRECTORY]   (the circuits are written there; default /tmp)

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "b_automaton.h"
#include "blif_parser_supl.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// n equations: n/10 latches (one next-state equation each), n/20 outputs,
// the rest locals; every block reads 2 to 4 signals defined before it, so
// the circuit has no combinational loop.
void write_circuit(const std::string& path, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    const int nin = n / 50 > 8 ? n / 50 : 8;
    const int nlatch = n / 10;
    const int nout = n / 20;
    const int nloc = n - nlatch - nout;
    std::ofstream f(path);
    f << ".model bench" << n << "\n.inputs";
    std::vector<std::string> known;
    for (int i = 0; i < nin; i++) {
        f << " i" << i;
        known.push_back("i" + std::to_string(i));
    }
    f << "\n.outputs";
    for (int i = 0; i < nout; i++)
        f << " o" << i;
    f << "\n";
    for (int i = 0; i < nlatch; i++) {
        f << ".latch n" << i << " q" << i << " " << (rng() % 2) << "\n";
        known.push_back("q" + std::to_string(i));
    }
    auto block = [&](const std::string& target) {
        int fanin = 2 + static_cast<int>(rng() % 3);
        // Mostly recent signals, so that the DAG is deep as well as wide.
        std::vector<std::string> ins;
        for (int k = 0; k < fanin; k++) {
            size_t span = known.size() < 64 ? known.size() : 64;
            size_t pick = rng() % 2 ? known.size() - 1 - rng() % span : rng() % known.size();
            ins.push_back(known[pick]);
        }
        f << ".names";
        for (const std::string& s : ins)
            f << " " << s;
        f << " " << target << "\n";
        int rows = 1 + static_cast<int>(rng() % 3);
        for (int r = 0; r < rows; r++) {
            for (int k = 0; k < fanin; k++)
                f << "01-"[rng() % 3];
            f << " 1\n";
        }
    };
    for (int i = 0; i < nloc; i++) {
        std::string w = "w" + std::to_string(i);
        block(w);
        known.push_back(w);
    }
    for (int i = 0; i < nout; i++)
        block("o" + std::to_string(i));
    for (int i = 0; i < nlatch; i++)
        block("n" + std::to_string(i));
    f << ".end\n";
}

void run(const std::string& dir, int n)
{
    std::string base = dir + "/blif_bench_" + std::to_string(n);
    std::string path = base + ".blif";
    write_circuit(path, n, 12345u + static_cast<unsigned>(n));

    std::ifstream blif(path.c_str());
    std::fstream log((base + ".log").c_str(), std::ios::out | std::ios::trunc);
    class_blif_parser* driver = new class_blif_parser();
    blifFlexLexer* scanner = new blifFlexLexer(&blif, &log);
    driver->scanner = scanner;

    auto t0 = clock_type::now();
    driver->preparse(path.c_str());
    double t_prepass = ms_since(t0);

    scanner->yyrestart(&blif);
    t0 = clock_type::now();
    int r = driver->parse(log, 1);
    double t_parse = ms_since(t0);
    if (r != 0) {
        std::cerr << "parse failed on " << path << std::endl;
        return;
    }
    b_automaton* automaton = driver->automaton;

    t0 = clock_type::now();
    std::list<long> loops = automaton->sort();
    double t_dates = ms_since(t0);
    if (!loops.empty()) {
        std::cerr << "unexpected loop in " << path << std::endl;
        return;
    }

    long nvars = automaton->nb_variables();
    std::vector<int> current(nvars), next(nvars);
    automaton->etat_init(current.data());
    std::mt19937 rng(7);
    const int steps = 20;
    int ok = 0;
    t0 = clock_type::now();
    for (int s = 0; s < steps; s++) {
        for (int i = 0; i < automaton->nb_inputs(); i++)
            current[automaton->index_input(i)] = static_cast<int>(rng() % 2);
        if (automaton->evaluation_etat_suivant(current.data(), 0, next.data())) {
            std::swap(current, next);
            ok++;
        }
    }
    double t_step = ms_since(t0) / steps;

    std::printf("%7d equations (%ld variables): pre-pass %8.1f ms  parse %8.1f ms  "
                "dating %8.1f ms  read+dated %8.1f ms  step %7.3f ms (%d/%d steps taken)\n",
                n, nvars, t_prepass, t_parse, t_dates, t_prepass + t_parse + t_dates, t_step, ok,
                steps);
    std::fflush(stdout);
    std::remove(path.c_str());
    std::remove((base + ".log").c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : "/tmp";
    for (int n : {1000, 10000, 100000})
        run(dir, n);
    return 0;
}
