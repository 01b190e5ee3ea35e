#ifndef TESTS_FOREST_WRITER_FORESTS_H
#define TESTS_FOREST_WRITER_FORESTS_H

// Small forests for the writer tests, and what they compute: a few inputs
// and equations over the inputs and the earlier equations, with shared
// sub-graphs, complemented edges, constants, plain and negated variables.

#include <cstdint>
#include <string>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"

struct writer_forest {
    bddpp_manager* man;
    Bddexpressionwood* wood;
    std::vector<std::string> inputs;
    std::vector<long> equations;  // indices, ascending
    std::vector<long> outputs;    // equations that nothing reads

    writer_forest(const writer_forest&) = delete;
    writer_forest& operator=(const writer_forest&) = delete;

    // Forest number seed: inputs named in0.., equations named e0..;
    // prefixes let a name carry characters the caller wants to test.
    explicit writer_forest(unsigned seed, int nb_inputs = 4, int nb_equations = 9,
                           const std::string& eq_prefix = "e")
    {
        man = new bddpp_manager();
        wood = new Bddexpressionwood(man);
        uint32_t r = seed * 2654435761u + 12345u;
        auto next = [&r](uint32_t bound) {
            r = r * 1103515245u + 12345u;
            return (r >> 8) % bound;
        };
        for (int i = 0; i < nb_inputs; i++) {
            inputs.push_back("in" + std::to_string(i));
            wood->New_var_last(inputs.back());
        }
        for (int k = 0; k < nb_equations; k++)
            wood->New_var_last(eq_prefix + std::to_string(k));
        for (int k = 0; k < nb_equations; k++) {
            long idx = nb_inputs + k;
            long avail = idx;  // inputs and earlier equations
            auto pick = [&]() {
                bdd x = man->Bdd_var_by_index(static_cast<long>(next(static_cast<uint32_t>(avail))));
                return next(3) == 0 ? man->Bdd_not(x) : x;
            };
            bdd f;
            switch (k % 9) {
            case 0: f = man->Bdd_and(pick(), pick()); break;
            case 1: f = man->Bdd_var_by_index(static_cast<long>(next(static_cast<uint32_t>(avail)))); break;
            case 2: f = man->Bdd_xor(pick(), man->Bdd_or(pick(), pick())); break;
            case 3: f = man->Bdd_not(man->Bdd_var_by_index(static_cast<long>(next(static_cast<uint32_t>(avail))))); break;
            case 4: f = man->Bdd_ite(pick(), pick(), man->Bdd_and(pick(), pick())); break;
            case 5: f = seed % 2 ? man->Bdd_one() : man->Bdd_zero(); break;
            case 6: f = man->Bdd_or(man->Bdd_and(pick(), pick()), man->Bdd_and(pick(), pick())); break;
            case 7: f = man->Bdd_not(man->Bdd_and(pick(), pick())); break;
            default: f = man->Bdd_xnor(pick(), pick()); break;
            }
            new Bddexpression(man->Name_var_by_index(idx), wood, man->Bdd_var_by_index(idx), f, 0,
                              0);
            equations.push_back(idx);
        }
        wood->nb_level = 0;
        wood->compute_dates();
        for (long e : equations)
            if (wood->readers[e].empty()) outputs.push_back(e);
    }
    ~writer_forest() { delete wood; }

    std::string name(long index) const { return man->Name_var_by_index(index); }

    // Values of every variable for the input combination m (bit i = input
    // i), the equations evaluated in evaluation order.
    std::vector<int> values(unsigned m) const
    {
        long n = man->Nb_bdd_vars();
        std::vector<int> t(static_cast<size_t>(n), 2);
        for (size_t i = 0; i < inputs.size(); i++) t[i] = (m >> i) & 1;
        for (long i : wood->earliest_sort())
            t[static_cast<size_t>(i)] = man->Bdd_eval_for_literal(wood->exp_table[i]->bddexp, t.data());
        return t;
    }

    // One line per input combination: the values of the given variables,
    // separated by blanks.
    std::string table(const std::vector<long>& vars) const
    {
        std::string s;
        for (unsigned m = 0; m < (1u << inputs.size()); m++) {
            std::vector<int> t = values(m);
            for (size_t k = 0; k < vars.size(); k++)
                s += (k ? " " : "") + std::to_string(t[static_cast<size_t>(vars[k])]);
            s += "\n";
        }
        return s;
    }

    long node_count() const { return man->internal_next_node_id + 1; }
};

#endif
