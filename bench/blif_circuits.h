#ifndef BENCH_BLIF_CIRCUITS_H
#define BENCH_BLIF_CIRCUITS_H

// Generated BLIF circuits for the simulator's benchmarks: random DAGs of
// .names blocks with latches.

#include <fstream>
#include <random>
#include <string>
#include <vector>

// n equations: n/10 latches (one next-state equation each), n/20 outputs,
// the rest locals; every block reads 2 to 4 signals defined before it, so
// the circuit has no combinational loop.
inline void write_bench_circuit(const std::string& path, int n, unsigned seed)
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
        // Every row fixes the first input to the same value: no cover is a
        // tautology, which abc's strash refuses.
        char lead = "01"[rng() % 2];
        int rows = 1 + static_cast<int>(rng() % 3);
        for (int r = 0; r < rows; r++) {
            f << lead;
            for (int k = 1; k < fanin; k++)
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

#endif
