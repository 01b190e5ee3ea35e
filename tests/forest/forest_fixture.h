#ifndef TESTS_FOREST_FOREST_FIXTURE_H
#define TESTS_FOREST_FOREST_FIXTURE_H

// Shared fixture of the forest tests: a forest over its own manager with
// the variables named in `names`, declared in that order (index = position).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"

class ForestTest : public ::testing::Test {
protected:
    bddpp_manager* man = nullptr;
    Bddexpressionwood* wood = nullptr;

    void SetUp() override
    {
        man = new bddpp_manager();
        wood = new Bddexpressionwood(man);
    }
    void TearDown() override { delete wood; }

    void declare(const std::vector<std::string>& names)
    {
        for (const auto& n : names) wood->New_var_last(n);
    }
    bdd v(long index) { return man->Bdd_var_by_index(index); }
    bdd AND(const bdd& p, const bdd& q) { return man->Bdd_and(p, q); }
    bdd OR(const bdd& p, const bdd& q) { return man->Bdd_or(p, q); }
    bdd NOT(const bdd& p) { return man->Bdd_not(p); }

    // Registers `name` = conjunction of the given variables (constant 1 for
    // none) with the named constructor.
    Bddexpression* eq(long index, const std::vector<long>& reads, long early = 0,
                      long late = 0)
    {
        bdd f = man->Bdd_one();
        for (long r : reads) f = AND(f, v(r));
        return new Bddexpression(man->Name_var_by_index(index), wood, v(index), f,
                                 early, late);
    }
    std::set<long> readers_of(long index) { return wood->readers[index]; }
};

#endif
