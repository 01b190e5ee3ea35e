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
#include "blif_circuits.h"
#include "blif_parser_supl.h"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

void run(const std::string& dir, int n)
{
    std::string base = dir + "/blif_bench_" + std::to_string(n);
    std::string path = base + ".blif";
    write_bench_circuit(path, n, 12345u + static_cast<unsigned>(n));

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
