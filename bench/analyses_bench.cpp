// Times the automaton's BDD-level analyses: copying a BDD with many shared
// nodes into another manager, and proving an n-bit counter equivalent to
// its bit-by-bit composition with the equivalence observer (every
// reachable state explored through the symbolic transitions).
//   analyses_bench [bits]   (default 6)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "b_autom_dec.h"
#include "b_automaton.h"
#include "bench_util.h"

namespace {

// One automaton from groups and equations given as BDD builders.
b_automaton* make(std::list<std::string> sv, std::list<std::string> nsv, std::list<std::string> in,
                  std::list<std::string> out, std::list<std::string> loc,
                  const std::vector<std::pair<std::string, std::string>>& eqs)
{
    b_autom_dec* dec = new b_autom_dec(sv, nsv, in, out, loc);
    bddpp_manager* m = dec->manager_associe();
    for (const auto& e : eqs) {
        int prio = 0, err = 0;
        bdd right = m->Parse_expression(e.second, &prio, &err);
        if (err) {
            std::fprintf(stderr, "bad equation %s\n", e.second.c_str());
            std::exit(1);
        }
        new Bddexpression(e.first, dec->wood_associee(), m->Bdd_var_by_name(e.first), right, 0, 0);
    }
    std::vector<int> init(sv.size() + 1, 0);
    b_automaton* a = new b_automaton(dec, init.data(), m->Bdd_one(), m->Bdd_zero());
    delete dec;
    return a;
}

std::string xor2(const std::string& a, const std::string& b)
{
    return "(" + a + " & !" + b + " | !" + a + " & " + b + ")";
}

}  // namespace

int main(int argc, char** argv)
{
    int bits = argc > 1 ? std::atoi(argv[1]) : 6;

    // bdd_isomorphe of the parity of 2000 variables: 4000 nodes, 2^2000 paths.
    {
        std::list<std::string> in, none;
        for (int i = 0; i < 2000; i++) in.push_back("x" + std::to_string(100000 + i));
        b_automaton* a = make(none, none, in, none, none, {});
        bddpp_manager* m = a->manager_associe();
        bdd f = m->Bdd_zero();
        // Built from the last variable up, each step touches only the top.
        for (int i = 1999; i >= 0; i--) f = m->Bdd_xor(m->Bdd_var_by_index(i), f);
        bddpp_manager target;
        for (int i = 0; i < 2000; i++) target.New_var_last(m->Name_var_by_index(i));
        std::vector<int> id(2000);
        for (int i = 0; i < 2000; i++) id[i] = i;
        auto t = std::chrono::steady_clock::now();
        bdd g = a->bdd_isomorphe(&target, f, id.data());
        std::printf("bdd_isomorphe parity/2000: %.3f s, %ld nodes\n", seconds_since(t),
                    target.Bdd_size(g));
        delete a;
    }

    // The whole counter and its bits composed one by one.
    std::list<std::string> sv, nsv, in{"en"}, out{"carry"}, loc;
    std::vector<std::pair<std::string, std::string>> eqs;
    std::string carry_in = "en";
    for (int i = 0; i < bits; i++) {
        std::string q = "q" + std::to_string(i), n = "n" + std::to_string(i), t = "t" + std::to_string(i);
        sv.push_back(q);
        nsv.push_back(n);
        loc.push_back(t);
        eqs.push_back({n, xor2(carry_in, q)});
        eqs.push_back({t, carry_in + " & " + q});
        carry_in = t;
    }
    eqs.push_back({"carry", carry_in});
    b_automaton* whole = make(sv, nsv, in, out, loc, eqs);

    auto t0 = std::chrono::steady_clock::now();
    b_automaton* chain = nullptr;
    std::vector<b_automaton*> cells;
    for (int i = 0; i < bits; i++) {
        std::string cin = i == 0 ? "en" : "c" + std::to_string(i);
        std::string cout = i == bits - 1 ? "carry" : "c" + std::to_string(i + 1);
        b_automaton* cell = make({"q"}, {"n"}, {cin}, {cout}, {},
                                 {{"n", xor2(cin, "q")}, {cout, cin + " & q"}});
        cells.push_back(cell);
        if (chain == nullptr) {
            chain = cell;
            continue;
        }
        b_automaton* merged = merge(chain, cell);
        if (merged == nullptr) {
            std::fprintf(stderr, "merge refused\n");
            return 1;
        }
        chain = merged;
    }
    double compose = seconds_since(t0);

    auto t1 = std::chrono::steady_clock::now();
    b_automaton* obs = observateur_equivalence(whole, chain);
    obs->sort();
    bddpp_manager* m = obs->manager_associe();
    long equiv = obs->ident_associe("equiv");
    std::vector<bdd> todo{obs->bdd_etat_init()}, seen;
    long transitions = 0, fired = 0;
    while (!todo.empty()) {
        bdd s = todo.back();
        todo.pop_back();
        bool known = false;
        for (const bdd& k : seen) known = known || m->Bdd_equiv(k, s);
        if (known) continue;
        seen.push_back(s);
        int n = obs->evaluation_etats_suivants(s, nullptr, nullptr, nullptr, 0);
        std::vector<bdd> c(n), next(n), outs(n);
        obs->evaluation_etats_suivants(s, c.data(), next.data(), outs.data(), n);
        for (int k = 0; k < n; k++) {
            transitions++;
            std::vector<int> lit(m->Nb_bdd_vars() + 1, 2);
            if (!m->Bdd_is_one_tautologic(outs[k])) m->Bdd_to_literals(outs[k], lit.data());
            if (lit[equiv] != 1) fired++;
            todo.push_back(next[k]);
        }
    }
    std::printf("counter %d bits: composition of %d cells %.3f s; observer %zu states, %ld "
                "transitions, %ld fired, %.3f s\n",
                bits, bits, compose, seen.size(), transitions, fired, seconds_since(t1));
    return fired == 0 ? 0 : 1;
}
