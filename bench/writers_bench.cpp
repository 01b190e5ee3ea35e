// Times every equation writer of the forest on a generated circuit-like
// forest of 10^5 equations (inputs, then equations each reading two or
// three variables of a sliding window), beside the forest dump; then loop
// breaking, constant propagation and wire elimination on 10^4 equations.
//
// Usage: writers_bench [equations]   (default 100000)

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"
#include "bench_util.h"

namespace {

struct forest {
    bddpp_manager* man = new bddpp_manager();
    Bddexpressionwood* wood = new Bddexpressionwood(man);
    long inputs = 0;
    ~forest() { delete wood; }
};

// n equations over n / 100 inputs, each reading 2 or 3 variables among the
// previous 200, with and, or, xor and negations.
void circuit(forest& f, long n)
{
    std::mt19937 rng(12345);
    f.inputs = n / 100 + 4;
    for (long i = 0; i < f.inputs; i++) f.wood->New_var_last("i" + std::to_string(i));
    for (long k = 0; k < n; k++) f.wood->New_var_last("e" + std::to_string(k));
    bddpp_manager* m = f.man;
    for (long k = 0; k < n; k++) {
        long idx = f.inputs + k;
        long lo = idx > 200 ? idx - 200 : 0;
        auto pick = [&]() {
            bdd x = m->Bdd_var_by_index(lo + static_cast<long>(rng() % static_cast<unsigned>(idx - lo)));
            return rng() % 3 == 0 ? m->Bdd_not(x) : x;
        };
        bdd g;
        switch (rng() % 4) {
        case 0: g = m->Bdd_and(pick(), pick()); break;
        case 1: g = m->Bdd_or(pick(), m->Bdd_and(pick(), pick())); break;
        case 2: g = m->Bdd_xor(pick(), pick()); break;
        default: g = m->Bdd_ite(pick(), pick(), pick()); break;
        }
        new Bddexpression(m->Name_var_by_index(idx), f.wood, m->Bdd_var_by_index(idx), g, 0, 0);
    }
    f.wood->nb_level = 0;
    f.wood->compute_dates();
}

void time_it(const char* what, const std::function<void(std::ostream&)>& run)
{
    counting_buf buf;
    std::ostream os(&buf);
    auto t0 = std::chrono::steady_clock::now();
    run(os);
    double s = seconds_since(t0);
    std::cout << "  " << what << ": " << s << " s, " << buf.count << " bytes" << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::atol(argv[1]) : 100000;
    {
        forest f;
        auto t0 = std::chrono::steady_clock::now();
        circuit(f, n);
        std::cout << "forest of " << n << " equations built and dated in " << seconds_since(t0)
                  << " s (" << f.wood->nb_level << " levels)" << std::endl;
        Bddexpressionwood* w = f.wood;
        long nv = f.man->Nb_bdd_vars();
        std::vector<long> ren(static_cast<size_t>(nv));
        for (long i = 0; i < nv; i++) ren[static_cast<size_t>(i)] = i;
        std::list<std::string> ins, outs, none;
        for (long i = 0; i < f.inputs; i++) ins.push_back(f.man->Name_var_by_index(i));
        for (long i = 0; i < nv; i++)
            if (w->exp_table[i] != nullptr && w->readers[i].empty())
                outs.push_back(f.man->Name_var_by_index(i));

        time_it("forest dump (operator<<)", [&](std::ostream& os) { os << *w; });
        time_it("Put_basic_doc", [&](std::ostream& os) { w->Put_basic_doc(os, 1); });
        time_it("Put_systemc", [&](std::ostream& os) { w->Put_systemc(os, 1); });
        time_it("Put_cat", [&](std::ostream& os) { w->Put_cat(os, "V", 1); });
        time_it("Put_latex", [&](std::ostream& os) { w->Put_latex(os, 1); });
        time_it("Put_esterel", [&](std::ostream& os) { w->Put_esterel(os, 1); });
        time_it("Put_blif", [&](std::ostream& os) { w->Put_blif(os, "n"); });
        time_it("Put_c", [&](std::ostream& os) { w->Put_c(os, "node", none); });
        time_it("Put_csharp", [&](std::ostream& os) { w->Put_csharp(os, "node"); });
        time_it("Put_lustre", [&](std::ostream& os) { w->Put_lustre(os, "node"); });
        time_it("Put_lustre_arrayless",
                [&](std::ostream& os) { w->Put_lustre_arrayless(os, "node"); });
        time_it("Put_doc", [&](std::ostream& os) { w->Put_doc(os, "node"); });
        time_it("Put_vhdl", [&](std::ostream& os) { w->Put_vhdl(os, "node", ins, outs, none, none); });
        time_it("Put_qlc_0_3_0", [&](std::ostream& os) { w->Put_qlc_0_3_0(os, ren.data(), 1, 1); });
        time_it("Put_qlc_2_0_4", [&](std::ostream& os) { w->Put_qlc_2_0_4(os, ren.data(), 1); });
        time_it("Put_qlc", [&](std::ostream& os) { w->Put_qlc(os, ren.data(), 1); });
        // qla shows the inputs and a few thousand outputs: with every
        // variable visible each line lists whole cones, and the text grows
        // with the square of a forest this deep.
        std::set<long> visible;
        for (long i = 0; i < f.inputs; i++) visible.insert(i);
        for (long i = 0; i < nv && visible.size() < 1000; i++)
            if (w->exp_table[i] != nullptr && w->readers[i].empty()) visible.insert(i);
        time_it("Put_qla", [&](std::ostream& os) { w->Put_qla(os, ren.data(), visible, 0); });
    }

    long m = n / 10;
    std::cout << "simplifications on " << m << " equations" << std::endl;
    {
        // One false loop through m equations: e_k = x ? e_(k+1) : p_k, and
        // the last one x ? p_0 : e_0; x true or false cuts it.
        forest f;
        bddpp_manager* man = f.man;
        f.wood->New_var_last("x");
        for (long k = 0; k < m; k++) f.wood->New_var_last("p" + std::to_string(k));
        for (long k = 0; k < m; k++) f.wood->New_var_last("e" + std::to_string(k));
        bdd x = man->Bdd_var_by_index(0);
        auto p = [&](long k) { return man->Bdd_var_by_index(1 + k); };
        auto e = [&](long k) { return man->Bdd_var_by_index(1 + m + k); };
        for (long k = 0; k < m; k++) {
            bdd g = k + 1 < m ? man->Bdd_ite(x, e(k + 1), p(k)) : man->Bdd_ite(x, p(0), e(0));
            new Bddexpression(man->Name_var_by_index(1 + m + k), f.wood, e(k), g, 0, 0);
        }
        std::set<long> candidates = {0};
        int ok = 0;
        auto t0 = std::chrono::steady_clock::now();
        std::set<long> created = f.wood->loop_breaking(candidates, ok);
        std::cout << "  loop_breaking: " << seconds_since(t0) << " s, " << created.size()
                  << " variables created, ok " << ok << ", loops left "
                  << f.wood->loop_detection().size() << std::endl;
    }
    {
        // A chain of constants folded from its far end: c_k = c_(k+1) or y,
        // c_last = 0, each read by the previous one (one pass per link in
        // a plain re-walk).
        forest f;
        bddpp_manager* man = f.man;
        f.wood->New_var_last("y");
        for (long k = 0; k < m; k++) f.wood->New_var_last("c" + std::to_string(k));
        for (long k = 0; k < m; k++) {
            bdd v = man->Bdd_var_by_index(1 + k);
            bdd g = k + 1 < m ? man->Bdd_and(man->Bdd_var_by_index(2 + k), man->Bdd_var_by_index(0))
                              : man->Bdd_zero();
            new Bddexpression(man->Name_var_by_index(1 + k), f.wood, v, g, 0, 0);
        }
        auto t0 = std::chrono::steady_clock::now();
        f.wood->constants_propagation();
        std::cout << "  constants_propagation (chain): " << seconds_since(t0) << " s, "
                  << f.wood->exp_number() << " equations left" << std::endl;
    }
    {
        // A chain of inverters between an input and an output.
        forest f;
        bddpp_manager* man = f.man;
        f.wood->New_var_last("in");
        for (long k = 0; k < m; k++) f.wood->New_var_last("w" + std::to_string(k));
        for (long k = 0; k < m; k++)
            new Bddexpression(man->Name_var_by_index(1 + k), f.wood, man->Bdd_var_by_index(1 + k),
                              man->Bdd_not(man->Bdd_var_by_index(k)), 0, 0, k + 1 == m ? 1 : 0);
        std::list<int> keep = {1};
        auto t0 = std::chrono::steady_clock::now();
        f.wood->suppress_wires(keep);
        std::cout << "  suppress_wires (chain): " << seconds_since(t0) << " s, "
                  << f.wood->exp_number() << " equations left" << std::endl;
    }
    {
        // A chain of and gates with no wire: only the re-dating works.
        forest f;
        bddpp_manager* man = f.man;
        for (long k = 0; k < m; k++) f.wood->New_var_last("i" + std::to_string(k));
        for (long k = 0; k < m; k++) f.wood->New_var_last("g" + std::to_string(k));
        for (long k = 0; k < m; k++) {
            bdd prev = man->Bdd_var_by_index(k == 0 ? 1 : m + k - 1);
            new Bddexpression(man->Name_var_by_index(m + k), f.wood, man->Bdd_var_by_index(m + k),
                              man->Bdd_and(prev, man->Bdd_var_by_index(k)), 0, 0);
        }
        auto t0 = std::chrono::steady_clock::now();
        f.wood->suppress_wires();
        std::cout << "  suppress_wires (chain of gates): " << seconds_since(t0) << " s, "
                  << f.wood->exp_number() << " equations left" << std::endl;
    }
    return 0;
}
