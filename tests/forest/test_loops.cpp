// Loop breaking by Shannon expansion.

#include <gtest/gtest.h>

#include "forest_fixture.h"

namespace {

class LoopTest : public ForestTest {
protected:
    bdd ITE(const bdd& c, const bdd& t, const bdd& e) { return man->Bdd_ite(c, t, e); }
    // Inputs x (0), y (1); a (2) = x ? y : b; b (3) = x ? a : y.
    void false_loop()
    {
        declare({"x", "y", "a", "b"});
        new Bddexpression("a", wood, v(2), ITE(v(0), v(1), v(3)), 0, 0);
        new Bddexpression("b", wood, v(3), ITE(v(0), v(2), v(1)), 0, 0);
        wood->nb_level = 0;
    }
};

TEST_F(LoopTest, FalseLoopIsBrokenOnTheInput)
{
    false_loop();
    int ok = -1;
    std::set<long> created = wood->loop_breaking({0}, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(created, std::set<long>({4, 5, 6, 7}));
    EXPECT_EQ(man->Name_var_by_index(4), "a_x");
    EXPECT_EQ(man->Name_var_by_index(5), "a_notx");
    EXPECT_EQ(man->Name_var_by_index(6), "b_x");
    EXPECT_EQ(man->Name_var_by_index(7), "b_notx");
    EXPECT_EQ(wood->exp_table[4]->bddexp, v(1));
    EXPECT_EQ(wood->exp_table[5]->bddexp, v(7));
    EXPECT_EQ(wood->exp_table[6]->bddexp, v(4));
    EXPECT_EQ(wood->exp_table[7]->bddexp, v(1));
    EXPECT_EQ(wood->exp_table[2]->bddexp, ITE(v(0), v(4), v(5)));
    EXPECT_EQ(wood->exp_table[3]->bddexp, ITE(v(0), v(6), v(7)));
    EXPECT_TRUE(wood->loop_detection().empty());
    // Reader links follow the new right members.
    EXPECT_EQ(wood->readers[7], std::set<long>({3, 5}));
    EXPECT_EQ(wood->readers[0], std::set<long>({2, 3}));
}

TEST_F(LoopTest, ForestWithoutLoopIsOnlyDated)
{
    declare({"x", "y", "a"});
    new Bddexpression("a", wood, v(2), AND(v(0), v(1)), 0, 0);
    wood->nb_level = 0;
    int ok = -1;
    EXPECT_TRUE(wood->loop_breaking({0, 1}, ok).empty());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(wood->nb_level, 2);
    EXPECT_EQ(wood->exp_table[2]->early_date, 1);
}

TEST_F(LoopTest, LoopReadingNoCandidateFindsNoPivot)
{
    declare({"x", "a", "b"});
    new Bddexpression("a", wood, v(1), v(2), 0, 0);
    new Bddexpression("b", wood, v(2), NOT(v(1)), 0, 0);
    wood->nb_level = 0;
    int ok = -1;
    EXPECT_TRUE(wood->loop_breaking({0}, ok).empty());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(man->Nb_bdd_vars(), 3);
}

TEST_F(LoopTest, CandidateWithAnEquationReadingVariablesIsNoPivot)
{
    // c (0) is a candidate but reads y: only x may serve, and x alone
    // does not cut the loop.
    declare({"c", "x", "y", "a", "b"});
    new Bddexpression("c", wood, v(0), v(2), 0, 0);
    new Bddexpression("a", wood, v(3), ITE(v(0), ITE(v(1), v(2), v(4)), v(4)), 0, 0);
    new Bddexpression("b", wood, v(4), ITE(v(0), ITE(v(1), v(3), v(2)), v(2)), 0, 0);
    wood->nb_level = 0;
    int ok = -1;
    std::set<long> created = wood->loop_breaking({0, 1}, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(created.size(), 4u);
    EXPECT_EQ(man->Name_var_by_index(5), "a_x");
    EXPECT_LT(man->Index_var_by_name("a_c"), 0);
}

TEST_F(LoopTest, EqualCountsTakeTheLowerCandidate)
{
    // Both x (0) and z (1) cut the loop and are read twice; x goes first.
    declare({"x", "z", "a", "b"});
    new Bddexpression("a", wood, v(2), ITE(v(0), v(1), ITE(v(1), v(3), v(0))), 0, 0);
    new Bddexpression("b", wood, v(3), ITE(v(0), v(2), v(1)), 0, 0);
    wood->nb_level = 0;
    int ok = -1;
    wood->loop_breaking({0, 1}, ok);
    EXPECT_EQ(man->Name_var_by_index(4), "a_x");
}

TEST_F(LoopTest, ExpansionNamesNeverTakeAnExistingVariable)
{
    // The user has a variable named a_x with an equation of its own: the
    // expansion must neither reuse it nor replace its equation.
    declare({"x", "y", "a", "b", "a_x"});
    new Bddexpression("a", wood, v(2), ITE(v(0), v(1), v(3)), 0, 0);
    new Bddexpression("b", wood, v(3), ITE(v(0), v(2), v(1)), 0, 0);
    Bddexpression* user = new Bddexpression("a_x", wood, v(4), NOT(v(1)), 0, 0);
    wood->nb_level = 0;
    int ok = -1;
    std::set<long> created = wood->loop_breaking({0}, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(created.size(), 4u);
    EXPECT_EQ(created.count(4), 0u);
    EXPECT_EQ(wood->exp_table[4], user);
    EXPECT_EQ(user->bddexp, NOT(v(1)));
    long t = man->Index_var_by_name("a_x_1");
    long f = man->Index_var_by_name("a_notx_1");
    ASSERT_GE(t, 5);
    ASSERT_EQ(f, t + 1);
    EXPECT_EQ(wood->exp_table[2]->bddexp, ITE(v(0), v(t), v(f)));
    EXPECT_EQ(wood->exp_table[t]->bddexp, v(1));
    // The else copy of a reads the else copy of b, not a then copy.
    long bf = man->Index_var_by_name("b_notx");
    EXPECT_EQ(wood->exp_table[f]->bddexp, v(bf));
    EXPECT_TRUE(wood->loop_detection().empty());
}

TEST_F(LoopTest, ShannonExpandRefusesAbstractEquationsAndBadPivots)
{
    declare({"x", "a", "b"});
    std::set<long> deps = {0};
    Bddexpression* abs = new Bddexpression(1, wood, deps, "f", 0, 0);
    long t = 0, f = 0;
    abs->Shannon_expand(0, t, f);
    EXPECT_EQ(t, -3);
    EXPECT_EQ(f, -3);
    Bddexpression* b = new Bddexpression("b", wood, v(2), AND(v(0), v(1)), 0, 0);
    b->Shannon_expand(7, t, f);
    EXPECT_EQ(t, -3);
    b->Shannon_expand(-1, t, f);
    EXPECT_EQ(f, -3);
    EXPECT_EQ(man->Nb_bdd_vars(), 3);
    b->Shannon_expand(0, t, f);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(wood->exp_table[3]->bddexp, v(1));
    EXPECT_EQ(wood->exp_table[4]->bddexp, man->Bdd_zero());
}

}  // namespace
