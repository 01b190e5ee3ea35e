// Times the automaton's BDD-level analyses: copying a BDD with many shared
// nodes into another manager, and proving an n-bit counter equivalent to
// its bit-by-bit composition with the equivalence observer (every
// reachable state explored through the symbolic transitions); then the
// analyses under an assertion that is not a cube against the same analyses
// under a cube: input sensitivity under a disjunction of two literals on a
// circuit of 1,000 equations, and the symbolic step under the initial state
// and the parity of 12 inputs on a circuit of 2,800 equations.
//   analyses_bench [bits] [locals]   (defaults 6 and 994: the locals of
//   the sensitivity circuit, 1,000 equations in all)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>
#include <random>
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

std::string named(const char* prefix, int i)
{
    return prefix + std::to_string(i);
}

// A gate of two signals, one of and, or, xor, with either polarity.
std::string gate(std::mt19937& rng, const std::string& a, const std::string& b)
{
    std::string na = rng() % 2 ? "!" + a : a;
    switch (rng() % 3) {
    case 0: return "(" + na + " & " + b + ")";
    case 1: return "(" + na + " | " + b + ")";
    default: return xor2(na, b);
    }
}

// The best of a few runs, in milliseconds: other work shares the machine.
template <class F>
double best_ms(int runs, F run)
{
    double best = 1e30;
    for (int r = 0; r < runs; r++) {
        auto t = std::chrono::steady_clock::now();
        run();
        double s = seconds_since(t) * 1000.0;
        if (s < best) best = s;
    }
    return best;
}

bdd parse(bddpp_manager* m, const std::string& text)
{
    int prio = 0, err = 0;
    bdd f = m->Parse_expression(text, &prio, &err);
    if (err) {
        std::fprintf(stderr, "bad assertion %s\n", text.c_str());
        std::exit(1);
    }
    return f;
}

// 2 latches, inputs a, b and c, 994 locals and 4 outputs: a and b are read
// through a | b only, and every other member is a gate over c, the latches
// and earlier locals, so that both assertions split on the same members.
void sensitivity_under_disjunction(int locals)
{
    std::mt19937 rng(7);
    std::list<std::string> sv{"s0", "s1"}, nsv{"n0", "n1"}, in{"a", "b", "c"}, out, loc;
    std::vector<std::string> known{"s0", "s1", "c"};
    std::vector<std::pair<std::string, std::string>> eqs{{"l0", "a | b"}};
    loc.push_back("l0");
    known.push_back("l0");
    for (int i = 1; i < locals; i++) {
        std::string l = named("l", i);
        loc.push_back(l);
        eqs.push_back({l, gate(rng, known.back(), known[rng() % known.size()])});
        known.push_back(l);
    }
    for (int j = 0; j < 4; j++) {
        out.push_back(named("o", j));
        eqs.push_back({named("o", j), gate(rng, known[known.size() - 1 - j], known[rng() % known.size()])});
    }
    eqs.push_back({"n0", gate(rng, known.back(), "s1")});
    eqs.push_back({"n1", gate(rng, known[known.size() - 2], "s0")});
    b_automaton* a = make(sv, nsv, in, out, loc, eqs);
    a->sort();
    bddpp_manager* m = a->manager_associe();
    bdd cube = parse(m, "a & b"), disjunction = parse(m, "a | b");
    counting_buf sink;
    std::streambuf* saved = std::cerr.rdbuf(&sink);
    size_t nc = 0, nd = 0;
    double tc = best_ms(5, [&] { nc = a->old_sensibilite_entrees(cube).size(); });
    double td = best_ms(3, [&] { nd = a->old_sensibilite_entrees(disjunction).size(); });
    std::cerr.rdbuf(saved);
    std::printf("old_sensibilite_entrees, %zu equations: cube a & b %.1f ms (%zu conditions), "
                "a | b %.1f ms (%zu conditions), ratio %.2f\n",
                eqs.size(), tc, nc, td, nd, td / tc);
    delete a;
}

// 32 latches, 12 inputs, 2,744 locals and 24 outputs, each a gate of two
// signals defined before it: a state and all 12 inputs decide every member.
void step_under_parity()
{
    std::mt19937 rng(11);
    std::list<std::string> sv, nsv, in, out, loc;
    std::vector<std::string> known;
    std::vector<std::pair<std::string, std::string>> eqs;
    const int latches = 32, inputs = 12, outputs = 24, locals = 2744;
    for (int i = 0; i < latches; i++) {
        sv.push_back(named("s", i));
        nsv.push_back(named("n", i));
        known.push_back(named("s", i));
    }
    for (int i = 0; i < inputs; i++) {
        in.push_back(named("x", i));
        known.push_back(named("x", i));
    }
    auto recent = [&]() -> const std::string& {
        size_t span = known.size() < 64 ? known.size() : 64;
        return rng() % 2 ? known[known.size() - 1 - rng() % span] : known[rng() % known.size()];
    };
    for (int i = 0; i < locals; i++) {
        std::string l = named("l", i);
        loc.push_back(l);
        const std::string& p = recent();
        eqs.push_back({l, gate(rng, p, recent())});
        known.push_back(l);
    }
    for (int j = 0; j < outputs; j++) {
        out.push_back(named("o", j));
        const std::string& p = recent();
        eqs.push_back({named("o", j), gate(rng, p, recent())});
    }
    for (int i = 0; i < latches; i++) {
        const std::string& p = recent();
        eqs.push_back({named("n", i), gate(rng, p, recent())});
    }
    b_automaton* a = make(sv, nsv, in, out, loc, eqs);
    a->sort();
    bddpp_manager* m = a->manager_associe();
    bdd init = a->bdd_etat_init();
    bdd parity = m->Bdd_zero();
    for (int i = inputs - 1; i >= 0; i--) parity = m->Bdd_xor(m->Bdd_var_by_name(named("x", i)), parity);
    bdd assertion = m->Bdd_and(init, parity);
    bdd one = m->Bdd_and(init, m->Bdd_satisfy(parity));
    counting_buf sink;
    std::streambuf* saved = std::cerr.rdbuf(&sink);
    bdd outs;
    bool one_ok = false, parity_ok = true;
    double tc = best_ms(5, [&] { one_ok = a->evaluation_etat_suivant(one, 0, &outs).node() != nullptr; });
    double tp = best_ms(3, [&] {
        parity_ok = a->evaluation_etat_suivant(assertion, 0, &outs).node() != nullptr;
    });
    std::cerr.rdbuf(saved);
    std::printf("symbolic step, %zu equations: one cube %.1f ms (%s), initial state & parity of "
                "%d inputs %.1f ms (%s), ratio %.2f\n",
                eqs.size(), tc, one_ok ? "decided" : "failed", inputs, tp,
                parity_ok ? "decided" : "failed", tp / tc);
    delete a;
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
    if (fired != 0) return 1;

    sensitivity_under_disjunction(argc > 2 ? std::atoi(argv[2]) : 994);
    step_under_parity();
    return 0;
}
