// The BLIF text of the forest writer, read back through the simulator's
// own BLIF reader, computes what the forest computes.

#ifdef FOREST_TESTS_WITH_SIMULATOR

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "read_blif_text.h"
#include "writer_forests.h"

namespace {

// Writes a seeded forest as BLIF text, reads that text back into a second forest and compares the
// two under each assignment of the inputs. One side's values come from the writer's forest through
// f.values, the other's from evaluating the read-back equations one after another. Variables are
// matched by name, so the two forests need not number them alike.
class BlifReadBack : public testing::TestWithParam<unsigned> {};

TEST_P(BlifReadBack, OurReaderComputesTheForest)
{
    writer_forest f(GetParam());
    std::ostringstream text;
    text << ".model forest\n.inputs";
    for (const auto& in : f.inputs) text << " " << in;
    text << "\n.outputs";
    for (long e : f.equations) text << " " << f.name(e);
    text << "\n";
    f.wood->Put_blif(text, "n");
    text << ".end\n";
    b_automaton* a = read_blif_text(text.str(), 0);
    ASSERT_NE(a, nullptr) << text.str();
    Bddexpressionwood* w = a->wood;
    bddpp_manager* m = w->pbddman;
    w->nb_level = 0;
    w->compute_dates();
    ASSERT_TRUE(w->loop_detection().empty());
    long n = m->Nb_bdd_vars();
    for (unsigned bits = 0; bits < (1u << f.inputs.size()); bits++) {
        // Entries start at 2, neither 0 nor 1, until an input or equation fills them.
        std::vector<int> t(static_cast<size_t>(n), 2);
        for (size_t i = 0; i < f.inputs.size(); i++) {
            long k = m->Index_var_by_name(f.inputs[i]);
            ASSERT_GE(k, 0);
            // Bit i of the counter is input i: bits = 5 sets inputs 0 and 2, clears input 1.
            t[static_cast<size_t>(k)] = (bits >> i) & 1;
        }
        // Each result goes into t, where later equations read it, so operands must come first in
        // the sort.
        for (long i : w->earliest_sort())
            t[static_cast<size_t>(i)] = m->Bdd_eval_for_literal(w->exp_table[i]->bddexp, t.data());
        std::vector<int> expect = f.values(bits);
        for (long e : f.equations) {
            long k = m->Index_var_by_name(f.name(e));
            ASSERT_GE(k, 0) << f.name(e);
            EXPECT_EQ(t[static_cast<size_t>(k)], expect[static_cast<size_t>(e)])
                << f.name(e) << " for inputs " << bits << "\n" << text.str();
        }
    }
    delete a;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlifReadBack, testing::Values(1u, 2u, 7u, 11u));

}  // namespace

#endif
