// Times the dating of a forest (compute_dates, loop_detection), its
// evaluation order (earliest_sort) and the loop report on generated forests
// of 10^3, 10^4 and 10^5 equations: chains, wide random DAGs a few hundred
// levels deep, the same DAGs closed by one combinational loop, and a loop
// feeding a long chain (the costliest case of the dating walks).
//
// Usage: forest_bench [max_equations]   (default 100000)

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <list>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"
#include "bench_util.h"

namespace {

enum class Shape { chain, dag, dag_with_loop, loop_feeding_chain };

const char* shape_name(Shape s)
{
    switch (s) {
    case Shape::chain: return "chain";
    case Shape::dag: return "random DAG";
    case Shape::dag_with_loop: return "DAG + loop";
    default: return "loop feeding a chain";
    }
}

// n equations over their own manager. Chain: v_i = v_(i-1). DAG: n / 100
// inputs, then equations each reading 2 or 3 variables among the n / 50
// before it. The loop makes the middle equation also read the last one.
Bddexpressionwood* build(Shape shape, long n)
{
    bddpp_manager* man = new bddpp_manager();
    Bddexpressionwood* wood = new Bddexpressionwood(man);
    std::mt19937 rng(12345);
    if (shape == Shape::loop_feeding_chain) {
        // v_1 .. v_(n-2) a chain behind p; p and q read each other. The
        // chain has the smaller indices, so the dating walk runs down the
        // whole chain at each turn of the loop: its worst case.
        for (long i = 0; i <= n; i++) wood->New_var_last("v" + std::to_string(i));
        long p = n - 1, q = n;
        for (long i = 1; i < p; i++)
            new Bddexpression("v" + std::to_string(i), wood, man->Bdd_var_by_index(i),
                              man->Bdd_var_by_index(i == 1 ? p : i - 1), 0, 0);
        new Bddexpression("p", wood, man->Bdd_var_by_index(p),
                          man->Bdd_and(man->Bdd_var_by_index(0), man->Bdd_var_by_index(q)), 0, 0);
        new Bddexpression("q", wood, man->Bdd_var_by_index(q), man->Bdd_var_by_index(p), 0, 0);
        return wood;
    }
    if (shape == Shape::chain) {
        for (long i = 0; i <= n; i++) wood->New_var_last("v" + std::to_string(i));
        for (long i = 1; i <= n; i++)
            new Bddexpression("v" + std::to_string(i), wood, man->Bdd_var_by_index(i),
                              man->Bdd_var_by_index(i - 1), 0, 0);
        return wood;
    }
    long inputs = n / 100 > 10 ? n / 100 : 10;
    long window = n / 50 > 16 ? n / 50 : 16;
    long total = inputs + n;
    for (long i = 0; i < total; i++) wood->New_var_last("s" + std::to_string(i));
    for (long t = inputs; t < total; t++) {
        long lo = t - window > 0 ? t - window : 0;
        std::uniform_int_distribution<long> pick(lo, t - 1);
        long reads = 2 + static_cast<long>(rng() % 2);
        bdd f = man->Bdd_one();
        for (long r = 0; r < reads; r++) f = man->Bdd_and(f, man->Bdd_var_by_index(pick(rng)));
        if (shape == Shape::dag_with_loop && t == inputs + n / 2)
            f = man->Bdd_and(f, man->Bdd_var_by_index(total - 1));
        new Bddexpression("s" + std::to_string(t), wood, man->Bdd_var_by_index(t), f, 0, 0);
    }
    return wood;
}

// The simulator's sorting step: zero every date, then date and check.
std::list<long> sort_forest(Bddexpressionwood* wood)
{
    for (long i : wood->expression_ids) {
        wood->exp_table[i]->early_date = 0;
        wood->exp_table[i]->setLateDate(0);
    }
    wood->update_nb_level(0);
    wood->compute_dates();
    return wood->loop_detection();
}

// The simulator's loop report: the trees of the looping variables of least
// early date, then the forest dump.
void loop_report(Bddexpressionwood* wood, const std::list<long>& loops, std::ostream& os)
{
    long least = 0;
    bool first = true;
    for (long i : loops) {
        long e = wood->exp_table[i] != nullptr ? wood->exp_table[i]->early_date : 0;
        if (first || e < least) least = e;
        first = false;
    }
    os << "ERROR DEPENDANCE LOOP DETECTED!" << std::endl << "ABOUT VARIABLES: " << std::endl;
    for (long i : loops) {
        if (wood->exp_table[i] == nullptr || wood->exp_table[i]->early_date != least) continue;
        wood->stat_early_dep(os, i);
        os << std::endl;
    }
    os << "ASSOCIATED WOOD:" << std::endl << *wood << std::endl;
}

void run(Shape shape, long n)
{
    auto t0 = std::chrono::steady_clock::now();
    Bddexpressionwood* wood = build(shape, n);
    double t_build = seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    std::list<long> loops = sort_forest(wood);
    double t_date = seconds_since(t0);

    const int rounds = 20;
    t0 = std::chrono::steady_clock::now();
    size_t listed = 0;
    for (int r = 0; r < rounds; r++) listed += wood->earliest_sort().size();
    double t_sort = seconds_since(t0) / rounds;

    counting_buf sink;
    std::ostream null_stream(&sink);
    double t_report = 0;
    if (!loops.empty()) {
        t0 = std::chrono::steady_clock::now();
        loop_report(wood, loops, null_stream);
        t_report = seconds_since(t0);
    } else {
        t0 = std::chrono::steady_clock::now();
        null_stream << *wood;
        t_report = seconds_since(t0);
    }

    std::cout << shape_name(shape) << " n=" << n << ": levels " << wood->nb_level
              << ", looping " << loops.size() << ", build " << t_build << " s"
              << ", compute_dates+loop_detection " << t_date << " s"
              << ", earliest_sort " << t_sort * 1000 << " ms (" << listed / rounds
              << " listed)"
              << (loops.empty() ? ", dump " : ", loop report ") << t_report << " s ("
              << sink.count << " bytes)" << std::endl;
    delete wood;
}

}  // namespace

int main(int argc, char** argv)
{
    long max_n = argc > 1 ? std::atol(argv[1]) : 100000;
    for (long n = 1000; n <= max_n; n *= 10) {
        run(Shape::chain, n);
        run(Shape::dag, n);
        run(Shape::dag_with_loop, n);
        run(Shape::loop_feeding_chain, n);
    }
    return 0;
}
