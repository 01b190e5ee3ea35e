// kelvane's engine, timed for the side-by-side run against berkeley-abc
// (bench/blif_side.sh): what kelvane does at start-up (pre-pass, parse with
// the rule trace into a .log, dating, undefined variables, initial state),
// then STEPS steps with random inputs and no window.
//
//   blif_side_ours gen N FILE     writes the generated circuit of N equations
//   blif_side_ours run FILE STEPS prints startup_ms= steps_ms= taken= eqs=

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

int run(const std::string& path, int steps)
{
    auto t0 = clock_type::now();
    std::ifstream blif(path.c_str());
    if (!blif) {
        std::cerr << "cannot open " << path << std::endl;
        return 1;
    }
    std::string base = path.size() > 5 && path.compare(path.size() - 5, 5, ".blif") == 0
                           ? path.substr(0, path.size() - 5)
                           : path;
    std::fstream log((base + ".log").c_str(), std::ios::out | std::ios::trunc);
    class_blif_parser* driver = new class_blif_parser();
    blifFlexLexer* scanner = new blifFlexLexer(&blif, &log);
    driver->scanner = scanner;
    driver->preparse(path.c_str());
    scanner->yyrestart(&blif);
    if (driver->parse(log, 1) != 0) {
        std::cerr << "parse error in " << path << std::endl;
        return 1;
    }
    b_automaton* automaton = driver->automaton;
    if (!automaton->sort().empty()) {
        std::cerr << "combinational loop in " << path << std::endl;
        return 1;
    }
    automaton->identify_undef_variables();
    long nvars = automaton->nb_variables();
    std::vector<int> current(nvars > 0 ? nvars : 1), next(current.size());
    automaton->etat_init(current.data());
    double startup = ms_since(t0);

    std::mt19937 rng(7);
    int taken = 0;
    const int nin = automaton->nb_inputs();
    std::vector<long> in_index(nin);
    for (int i = 0; i < nin; i++) in_index[i] = automaton->index_input(i);
    t0 = clock_type::now();
    for (int s = 0; s < steps; s++) {
        for (int i = 0; i < nin; i++) current[in_index[i]] = static_cast<int>(rng() & 1);
        if (automaton->evaluation_etat_suivant(current.data(), 0, next.data())) {
            std::swap(current, next);
            taken++;
        }
    }
    double stepping = ms_since(t0);
    std::printf("startup_ms=%.2f steps_ms=%.2f taken=%d eqs=%ld vars=%ld\n", startup, stepping,
                taken, automaton->nb_equ_def(), nvars);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "gen") {
        int n = std::atoi(argv[2]);
        write_bench_circuit(argv[3], n, 12345u + static_cast<unsigned>(n));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "run") return run(argv[2], std::atoi(argv[3]));
    std::cerr << "usage: blif_side_ours gen N FILE | run FILE STEPS" << std::endl;
    return 2;
}
