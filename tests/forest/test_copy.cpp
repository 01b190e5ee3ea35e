// Whole-forest copies and instancing of one forest into another.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "forest_fixture.h"

namespace {

// Copies a forest by constructor or assignment, or instances it into another forest under a name
// suffix, then checks the equations, the tables and who owns the manager. A copy made from a
// pointer to a forest marked as sharing borrows the same manager, so BDD handles can be compared
// directly. A copy made from a reference gets its own manager here, so expected functions are
// rebuilt there or only names and tables are compared. Tests that set shared_manager on the
// fixture's forest put it back to 0 before TearDown deletes that forest.
class CopyTest : public ForestTest {
protected:
    // x (0), y (1) inputs; a (2) = x and y; b (3) = a or y, usertype 1.
    void build()
    {
        declare({"x", "y", "a", "b"});
        new Bddexpression("a", wood, v(2), AND(v(0), v(1)), 1, 1);
        // The trailing numbers are early date, late date and usertype. b reads a, so its early
        // date 2 follows a's 1.
        new Bddexpression("b", wood, v(3), OR(v(2), v(1)), 2, 0, 1);
    }
    void expect_same_tables(Bddexpressionwood& c)
    {
        EXPECT_EQ(c.expression_ids, wood->expression_ids);
        EXPECT_EQ(c.nb_level, wood->nb_level);
        // Equal counts are asserted, not just expected, because the loop uses one bound to index
        // the tables of both forests.
        ASSERT_EQ(c.nb_bdd_vars_used, wood->nb_bdd_vars_used);
        for (long i = 0; i < c.nb_bdd_vars_used; i++) {
            EXPECT_EQ(c.readers[i], wood->readers[i]) << i;
            EXPECT_EQ(c.late_dates[i], wood->late_dates[i]) << i;
            // Only the presence of an equation is compared: a copy has its own expression objects,
            // so the pointers differ.
            EXPECT_EQ(c.exp_table[i] == nullptr, wood->exp_table[i] == nullptr) << i;
        }
    }
};

TEST_F(CopyTest, SharedManagerCopyHasEqualEquationsAndLeavesManagerAlive)
{
    build();
    wood->shared_manager = 1;
    {
        Bddexpressionwood c(wood);
        EXPECT_EQ(c.pbddman, man);
        EXPECT_EQ(c.shared_manager, 1);
        expect_same_tables(c);
        for (long i : wood->expression_ids) {
            EXPECT_NE(c.exp_table[i], wood->exp_table[i]);
            EXPECT_TRUE(*c.exp_table[i] == *wood->exp_table[i]);
            EXPECT_EQ(c.exp_table[i]->wood, &c);
            EXPECT_EQ(c.exp_table[i]->early_date, wood->exp_table[i]->early_date);
        }
        // Changing the copy leaves the source alone.
        c.exp_table[2]->setBddExp(man->Bdd_zero(), 0, 0);
        // The copy's a is now constant 0 and reads nothing, while the source's a must still be
        // listed as a reader of x (index 0).
        EXPECT_EQ(wood->exp_table[2]->bddexp, AND(v(0), v(1)));
        EXPECT_EQ(wood->readers[0], std::set<long>({2}));
    }
    // The copy is gone; the manager still works.
    EXPECT_EQ(man->Name_var_by_index(3), "b");
    wood->shared_manager = 0;
}

TEST_F(CopyTest, SharedManagerCopyKeepsTheHandlesOfManyPathMembers)
{
    // The parity of 30 variables has few nodes but 2^30 paths: a copy over
    // the same manager must take the member as it is, not path by path.
    std::vector<std::string> names;
    for (int i = 0; i < 30; i++) names.push_back("x" + std::to_string(i));
    names.push_back("p");
    declare(names);
    bdd f = man->Bdd_zero();
    for (int i = 0; i < 30; i++) f = man->Bdd_xor(f, v(i));
    new Bddexpression("p", wood, v(30), f, 3, 2, 1);
    wood->shared_manager = 1;
    auto start = std::chrono::steady_clock::now();
    Bddexpressionwood c(wood);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Walking 2^30, over a thousand million, paths would not fit in this bound; taking over the
    // handle does easily.
    EXPECT_LT(s, 2.0);
    ASSERT_NE(c.exp_table[30], nullptr);
    EXPECT_EQ(c.exp_table[30]->bddexp, f);
    EXPECT_EQ(c.exp_table[30]->wood, &c);
    EXPECT_EQ(c.exp_table[30]->dependances.size(), 30u);
    EXPECT_EQ(c.exp_table[30]->usertype, 1);
    EXPECT_EQ(c.exp_table[30]->early_date, 3);
    expect_same_tables(c);
    wood->shared_manager = 0;
}

TEST_F(CopyTest, OwnManagerCopySurvivesItsSource)
{
    build();
    Bddexpressionwood* c = new Bddexpressionwood(*wood);
    EXPECT_NE(c->pbddman, man);
    EXPECT_EQ(c->shared_manager, 0);
    expect_same_tables(*c);
    // The source goes before the copy is looked at, so the checks below depend on nothing the
    // source held.
    delete wood;
    wood = nullptr;
    Bddexpression* b = c->exp_table[3];
    EXPECT_EQ(b->name, "b");
    EXPECT_EQ(b->usertype, 1);
    EXPECT_EQ(b->early_date, 2);
    EXPECT_EQ(b->dependances, std::set<long>({1, 2}));
    // Built in the copy's own manager, since a handle is only comparable with handles of the same
    // manager.
    bdd expect = c->pbddman->Bdd_or(c->pbddman->Bdd_var_by_index(2),
                                    c->pbddman->Bdd_var_by_index(1));
    EXPECT_EQ(b->bddexp, expect);
    delete c;
    // Gives TearDown a live forest to delete in place of the one deleted above.
    wood = new Bddexpressionwood(new bddpp_manager());
}

TEST_F(CopyTest, CopyOfForestWhoseTablesLagBehindItsManager)
{
    // Variables created straight in the manager: the forest's tables do not
    // know them yet. The copy sizes its tables for every variable.
    build();
    for (int k = 0; k < 40; k++) man->New_var_last("extra" + std::to_string(k));
    // Makes sure the case really arises: 44 variables in the manager, more than the forest's
    // tables have room for.
    ASSERT_LT(wood->arrays_length, man->Nb_bdd_vars());
    Bddexpressionwood c(*wood);
    EXPECT_EQ(c.nb_bdd_vars_used, man->Nb_bdd_vars());
    EXPECT_GE(c.arrays_length, c.nb_bdd_vars_used);
    for (long i = 4; i < c.nb_bdd_vars_used; i++) {
        EXPECT_EQ(c.exp_table[i], nullptr);
        EXPECT_TRUE(c.readers[i].empty());
    }
    EXPECT_EQ(c.exp_table[3]->name, "b");
}

TEST_F(CopyTest, AssignmentGivesTheCopyStateAndSelfAssignmentNothing)
{
    build();
    Bddexpressionwood target;
    // The target starts with a variable of its own, so the assignment has to replace existing
    // state, not just fill an empty forest.
    target.New_var_last("unrelated");
    target = *wood;
    expect_same_tables(target);
    EXPECT_NE(target.pbddman, man);
    EXPECT_EQ(target.exp_table[2]->name, "a");

    // Source and target are one object here: clearing the target first would destroy what is to be
    // copied.
    Bddexpressionwood& same = *wood;
    *wood = same;
    EXPECT_EQ(wood->pbddman, man);
    EXPECT_EQ(wood->exp_table[2]->bddexp, AND(v(0), v(1)));
}

TEST_F(CopyTest, AssigningASharedCopyBackKeepsTheManagerOwned)
{
    build();
    wood->shared_manager = 1;
    Bddexpressionwood* c = new Bddexpressionwood(wood);
    // From here wood owns the manager while c, whose flag stays 1, borrows it. Taking over c's
    // flag in the assignment would leave the manager without an owner.
    wood->shared_manager = 0;
    // The owner takes the borrowing copy's content: it still owns its manager.
    *wood = *c;
    delete c;
    EXPECT_EQ(wood->shared_manager, 0);
    EXPECT_EQ(wood->pbddman, man);
    EXPECT_EQ(wood->exp_table[3]->bddexp, OR(v(2), v(1)));
}

TEST_F(CopyTest, InstancingOverTheSameManager)
{
    declare({"b", "c", "a"});
    new Bddexpression("a", wood, v(2), AND(v(0), v(1)), 1, 0, 1);
    Bddexpressionwood* inst = new Bddexpressionwood(man);
    // Marks the manager as borrowed, so that deleting inst below leaves it to wood.
    inst->shared_manager = 1;
    std::string suffix = "_1";
    inst->Include_wood_instance(*wood, suffix);
    long a1 = man->Index_var_by_name("a_1");
    long b1 = man->Index_var_by_name("b_1");
    long c1 = man->Index_var_by_name("c_1");
    ASSERT_GE(a1, 0);
    ASSERT_GE(b1, 0);
    ASSERT_GE(c1, 0);
    Bddexpression* e = inst->exp_table[a1];
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "a_1");
    // The equation is carried over to the suffixed variables: a = b and c becomes a_1 = b_1 and
    // c_1.
    EXPECT_EQ(e->bddexp, AND(v(b1), v(c1)));
    EXPECT_EQ(e->early_date, 1);
    EXPECT_EQ(e->usertype, 1);
    EXPECT_EQ(inst->readers[b1], std::set<long>({a1}));
    EXPECT_GE(inst->nb_level, wood->nb_level);
    // The source forest follows the new variables and keeps its equation.
    EXPECT_EQ(wood->nb_bdd_vars_used, man->Nb_bdd_vars());
    EXPECT_EQ(wood->exp_table[2]->bddexp, AND(v(0), v(1)));

    // A second instance with the same suffix reuses the variables.
    long count = man->Nb_bdd_vars();
    // Kept before the second call overwrites the table entry. As the old object is still alive,
    // the new one cannot have its address, which makes the inequality check below meaningful.
    Bddexpression* first = inst->exp_table[a1];
    inst->Include_wood_instance(*wood, suffix);
    EXPECT_EQ(man->Nb_bdd_vars(), count);
    EXPECT_NE(inst->exp_table[a1], first);
    delete first;  // replaced: no longer the forest's
    delete inst;
}

TEST_F(CopyTest, InstancingFromAnotherManagerWithAnAbstractEquation)
{
    declare({"p", "q", "r", "s"});
    new Bddexpression("r", wood, v(2), OR(v(0), NOT(v(1))), 2, 0, 1);
    std::set<long> deps = {0, 2};
    // This equation for s has no BDD: it is given by the text "f" and the set of variables it
    // reads, p (0) and r (2).
    Bddexpression* abs = new Bddexpression(3, wood, deps, "f", 3, 0);
    abs->setUserType(1);

    Bddexpressionwood dest;
    // z takes index 0, so the instanced variables cannot keep their source indices and a missing
    // translation shows up.
    dest.New_var_last("z");
    std::string suffix = "_i";
    dest.Include_wood_instance(*wood, suffix);
    bddpp_manager* m = dest.pbddman;
    long r = m->Index_var_by_name("r_i");
    long s = m->Index_var_by_name("s_i");
    long p = m->Index_var_by_name("p_i");
    long q = m->Index_var_by_name("q_i");
    ASSERT_GE(r, 1);
    ASSERT_GE(s, 1);
    EXPECT_EQ(dest.exp_table[r]->bddexp,
              m->Bdd_or(m->Bdd_var_by_index(p), m->Bdd_not(m->Bdd_var_by_index(q))));
    Bddexpression* c = dest.exp_table[s];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->abstraction, 1);
    EXPECT_EQ(c->expdef, "f");
    // The source set {0, 2} must arrive as the indices of p_i and r_i in the destination.
    EXPECT_EQ(c->dependances, std::set<long>({p, r}));
    EXPECT_EQ(c->usertype, 1);
    EXPECT_EQ(c->early_date, 3);
    EXPECT_TRUE(dest.readers[r].count(s));
    // z was there before the instancing and must not gain an equation from source index 0.
    EXPECT_EQ(dest.exp_table[0], nullptr);
}

}  // namespace
