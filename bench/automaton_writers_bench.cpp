// Times every writer of the automaton on a generated automaton of 10^5
// equations (1000 latches, 100 outputs, locals reading two or three
// variables among the previous 200).
//
// Usage: automaton_writers_bench [equations]   (default 100000)

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <list>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "b_autom_dec.h"
#include "b_automaton.h"
#include "bench_util.h"

namespace {

// Builds one random automaton in memory, then runs each writer on it in turn against a stream that
// counts bytes and discards them. The names come first, since the decoder takes all five lists at
// once; the equations are then defined one by one over its manager and wood, and the automaton is
// made from the decoder last. main owns the result, shares it among all the timed calls and
// deletes it after the last one.
b_automaton* build(long n)
{
    // The n equations are the locals, outputs and next states; inputs come on top. For n = 100000
    // that gives 1004 inputs and 98900 locals.
    const long nsv = 1000, nout = 100, nin = n / 100 + 4;
    long nloc = n - nsv - nout;
    std::list<std::string> sv, nx, in, out, loc;
    for (long i = 0; i < nsv; i++) {
        sv.push_back("s" + std::to_string(i));
        nx.push_back("s" + std::to_string(i) + "next");
    }
    for (long i = 0; i < nin; i++) in.push_back("i" + std::to_string(i));
    for (long i = 0; i < nout; i++) out.push_back("o" + std::to_string(i));
    for (long i = 0; i < nloc; i++) loc.push_back("e" + std::to_string(i));
    b_autom_dec* dec = new b_autom_dec(sv, nx, in, out, loc);
    Bddexpressionwood* w = dec->wood_associee();
    bddpp_manager* m = dec->manager_associe();
    // The constant seed lets repeated runs of one binary time the same automaton.
    std::mt19937 rng(12345);
    // Readable so far: states, inputs, then the locals defined.
    std::vector<bdd> pool;
    for (const std::string& s : sv) pool.push_back(m->Bdd_var_by_name(s));
    for (const std::string& s : in) pool.push_back(m->Bdd_var_by_name(s));
    size_t base = pool.size();
    auto pick = [&]() {
        // Window of the 200 newest readable variables. With 2004 states and inputs in the pool, lo
        // is 1804, so the first local reads only among i804 to i1003; after 200 locals, only
        // locals are picked.
        size_t lo = pool.size() > 200 ? pool.size() - 200 : 0;
        bdd x = pool[lo + rng() % (pool.size() - lo)];
        return rng() % 3 == 0 ? m->Bdd_not(x) : x;
    };
    auto random_function = [&]() {
        switch (rng() % 4) {
        case 0: return m->Bdd_and(pick(), pick());
        case 1: return m->Bdd_or(pick(), m->Bdd_and(pick(), pick()));
        case 2: return m->Bdd_xor(pick(), pick());
        default: return m->Bdd_ite(pick(), pick(), pick());
        }
    };
    auto define = [&](const std::string& name) {
        bdd g = random_function();
        new Bddexpression(name, w, m->Bdd_var_by_name(name), g, 0, 0);
        return m->Bdd_var_by_name(name);
    };
    // A local enters the pool only once define has returned, so no equation can read itself or a
    // later one and the locals form no loop.
    for (const std::string& s : loc) pool.push_back(define(s));
    (void)base;
    // Outputs and next states stay out of the pool: nothing reads them, and they all draw from the
    // same final window.
    for (const std::string& s : out) define(s);
    for (const std::string& s : nx) define(s);
    std::vector<int> init(static_cast<size_t>(nsv));
    for (long i = 0; i < nsv; i++) init[static_cast<size_t>(i)] = static_cast<int>(i % 2);
    b_automaton* a = new b_automaton(dec, init.data(), m->Bdd_one(), m->Bdd_zero());
    delete dec;  // its arrays and forest went to the automaton
    return a;
}

// The clock is read before the result is printed, so console output is not timed, and no disk is
// involved.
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
    auto t0 = std::chrono::steady_clock::now();
    b_automaton* a = build(n);
    std::cout << "automaton of " << n << " equations built in " << seconds_since(t0) << " s"
              << std::endl;
    std::vector<int> mask(static_cast<size_t>(a->nb_variables()), 1);
    // Takes the second stream of SYSTEMC_put and C_put. Its bytes are missing from the printed
    // counts, though the time spent writing them is included.
    counting_buf sink;
    std::ostream h(&sink);
    time_it("operator<< (dump)", [&](std::ostream& os) { os << *a; });
    time_it("BLIF_put", [&](std::ostream& os) { a->BLIF_put(os, 0, "m"); });
    time_it("BLIF_restrict_put", [&](std::ostream& os) { a->BLIF_restrict_put(os, 0, "m", mask.data()); });
    time_it("LUSTRE_put", [&](std::ostream& os) { a->LUSTRE_put(os, 1, "m"); });
    time_it("SYSTEMC_put", [&](std::ostream& os) { a->SYSTEMC_put(os, h, 1, "m"); });
    time_it("DOC_put", [&](std::ostream& os) { a->DOC_put(os, 1, "m"); });
    time_it("LATEX_put", [&](std::ostream& os) { a->LATEX_put(os, 1, "m"); });
    time_it("ESTEREL_put", [&](std::ostream& os) { a->ESTEREL_put(os, 1, "m"); });
    time_it("QL_put", [&](std::ostream& os) { a->QL_put(os, 1, "m"); });
    time_it("C_put", [&](std::ostream& os) { a->C_put(os, h, 0, "m"); });
    time_it("INO_put", [&](std::ostream& os) { a->INO_put(os, 0, "m"); });
    time_it("CSHARP_put", [&](std::ostream& os) { a->CSHARP_put(os, 0, "m"); });
    time_it("VHDL_put", [&](std::ostream& os) { a->VHDL_put(os, 1, "m"); });
    delete a;
    return 0;
}
