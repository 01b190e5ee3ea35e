// Constant propagation, wire and local elimination, reductions and
// quantification of a forest.

#include <gtest/gtest.h>

#include <list>

#include "forest_fixture.h"
#include "writer_forests.h"

namespace {

// Exercises the operations that shrink a forest: folding constants, substituting wires and locals,
// reducing under an assertion, quantifying a variable, and choosing what to reduce by. A typical
// test declares variables, whose position in the list becomes their index, builds equations on
// those indices with def, runs one operation on wood, then compares exp_table, readers,
// dependances and expression_ids with the state worked out by hand. Variables have to be declared
// before def or v can refer to them. Several tests run a second operation on the state the first
// one left, so their steps cannot be reordered.
class SimplifyTest : public ForestTest {
protected:
    // Callers may drop the returned pointer: construction registers the equation in wood, and the
    // tests reach it again through exp_table. The usertype is what the keep lists are matched
    // against.
    Bddexpression* def(long index, const bdd& f, int usertype = 0)
    {
        return new Bddexpression(man->Name_var_by_index(index), wood, v(index), f, 0, 0,
                                 usertype);
    }
    // Every variable read by an equation has an equation or none ever had
    // one; the reader sets match the dependency sets.
    void expect_consistent(const std::set<long>& removed)
    {
        for (long i : wood->expression_ids) {
            // ASSERT, because the next line dereferences the entry. It leaves this helper but not
            // the calling test.
            ASSERT_NE(wood->exp_table[i], nullptr) << i;
            for (long d : wood->exp_table[i]->dependances) {
                EXPECT_EQ(removed.count(d), 0u) << i << " reads removed " << d;
                // The check runs from a dependency to its reader. Tests that care about a leftover
                // reader compare the reader set itself.
                EXPECT_EQ(wood->readers[d].count(i), 1u) << i << " reads " << d;
            }
        }
    }
};

TEST_F(SimplifyTest, ConstantPropagationFoldsAndRemoves)
{
    declare({"x", "y", "c", "a", "b"});
    def(2, man->Bdd_one(), 1);
    def(3, AND(v(2), v(1)));
    def(4, OR(v(3), v(0)));
    // With c = 1, a = c and y becomes y. That takes away the last reader of c, so c can go. Then b
    // = a or x has no constant in it and must keep reading index 3.
    wood->constants_propagation();
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->expression_ids, std::set<long>({3, 4}));
    EXPECT_EQ(wood->exp_table[3]->bddexp, v(1));
    EXPECT_EQ(wood->exp_table[3]->dependances, std::set<long>({1}));
    EXPECT_EQ(wood->exp_table[4]->dependances, std::set<long>({0, 3}));
    expect_consistent({2});
}

TEST_F(SimplifyTest, ConstantPropagationKeepsListedUsertypes)
{
    declare({"x", "y", "c", "a"});
    def(2, man->Bdd_one(), 1);
    def(3, AND(v(2), v(1)));
    std::list<int> keep = {1};
    // Same usertype 1 on c as in the previous test, but now listed. The value is still folded into
    // a, so c ends up defined with no reader.
    wood->constants_propagation(keep);
    ASSERT_NE(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[2]->bddexp, man->Bdd_one());
    EXPECT_TRUE(wood->readers[2].empty());
    EXPECT_EQ(wood->exp_table[3]->bddexp, v(1));
}

TEST_F(SimplifyTest, ConstantReadByNobodySurvives)
{
    declare({"c"});
    def(0, man->Bdd_zero());
    // No equation reads c, so there is nothing to fold it into, and its equation is kept as a
    // result in its own right.
    wood->constants_propagation();
    EXPECT_NE(wood->exp_table[0], nullptr);
}

TEST_F(SimplifyTest, ChainsOfConstantsFoldInEitherOrder)
{
    // c2 (2) = not c1 or y, c1 (3) = 0, d (4) = c2 and x.
    declare({"x", "y", "c2", "c1", "d"});
    def(2, OR(NOT(v(3)), v(1)));
    def(3, man->Bdd_zero());
    def(4, AND(v(2), v(0)));
    // c1 = 0 turns c2 into 1 or y = 1, a constant that appears during the run and must then fold
    // into d, giving 1 and x = x. Since c1 has the higher index, one ascending pass would meet c2
    // too early.
    wood->constants_propagation();
    EXPECT_EQ(wood->expression_ids, std::set<long>({4}));
    EXPECT_EQ(wood->exp_table[4]->bddexp, v(0));
    expect_consistent({2, 3});
}

TEST_F(SimplifyTest, ConstantReadByAnAbstractEquationKeepsItsDefinition)
{
    declare({"x", "c", "a", "g"});
    def(1, man->Bdd_one());
    def(2, AND(v(1), v(0)));
    std::set<long> deps = {1};
    // Built from a dependency set and a name instead of a BDD, so there is no right side in which
    // the constant could be replaced.
    new Bddexpression(3, wood, deps, "outside", 0, 0);
    wood->constants_propagation();
    EXPECT_EQ(wood->exp_table[2]->bddexp, v(0));
    // g still reads c: c must stay defined.
    ASSERT_NE(wood->exp_table[1], nullptr);
    EXPECT_EQ(wood->readers[1], std::set<long>({3}));
}

TEST_F(SimplifyTest, GlobalTautology)
{
    // A forest without equations counts as a tautology, since no equation contradicts it.
    EXPECT_EQ(wood->global_tautology(), 1);
    declare({"x", "c", "a"});
    def(1, man->Bdd_one());
    def(2, OR(v(1), v(0)));
    // The right side of a is not constant as written; it becomes 1 or x = 1 once c is replaced by
    // its value.
    EXPECT_EQ(wood->global_tautology(), 1);
    // Restarts the fixture by hand. TearDown has to come first, and SetUp must follow so that the
    // framework's own final TearDown finds a live fixture.
    TearDown();
    SetUp();
    declare({"x", "y", "a"});
    def(2, AND(v(0), v(1)));
    EXPECT_EQ(wood->global_tautology(), 0);
}

TEST_F(SimplifyTest, WireIsSubstitutedAndTheReaderRedated)
{
    declare({"x", "y", "w", "a"});
    def(2, NOT(v(0)));
    def(3, AND(v(2), v(1)));
    // w = not x is replaced inside a, giving not x and y. The reader set of x must then pass from
    // w (2) to a (3).
    wood->suppress_wires();
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[3]->bddexp, AND(NOT(v(0)), v(1)));
    // def stored 0 here, so the 2 shows that dates are computed again after the substitution.
    EXPECT_EQ(wood->exp_table[3]->early_date, 2);
    EXPECT_EQ(wood->late_dates[3], 0);
    EXPECT_EQ(wood->readers[0], std::set<long>({3}));
    expect_consistent({2});
}

TEST_F(SimplifyTest, WiresThatMustStay)
{
    // A kept wire, a wire read by an abstract equation, and a wire that
    // reads itself (with a reader) all stay.
    declare({"x", "k", "a", "s", "r", "g"});
    def(1, v(0), 1);
    def(2, AND(v(1), v(0)));
    // Replacing s by its right side would bring s back into the reader, so the substitution could
    // never get rid of it.
    def(3, NOT(v(3)));
    def(4, AND(v(3), v(0)));
    std::set<long> deps = {1};
    new Bddexpression(5, wood, deps, "f", 0, 0);
    std::list<int> keep = {1};
    wood->suppress_wires(keep);
    EXPECT_NE(wood->exp_table[1], nullptr);
    EXPECT_NE(wood->exp_table[3], nullptr);
    EXPECT_EQ(wood->exp_table[4]->dependances, std::set<long>({0, 3}));
}

TEST_F(SimplifyTest, WireReadByAbstractEquationStays)
{
    declare({"x", "w", "g"});
    def(1, NOT(v(0)));
    std::set<long> deps = {1};
    new Bddexpression(2, wood, deps, "f", 0, 0);
    // No keep list here: the abstract reader alone has to hold the wire, whereas k in the previous
    // test was protected twice.
    wood->suppress_wires();
    EXPECT_NE(wood->exp_table[1], nullptr);
}

TEST_F(SimplifyTest, LocalsAreSubstitutedUnlessTheyReadThemselves)
{
    declare({"x", "y", "l", "o", "s", "t"});
    def(2, AND(v(0), v(1)));
    def(3, OR(v(2), v(0)), 1);
    def(4, AND(v(4), v(0)));  // reads itself
    def(5, OR(v(4), v(1)), 1);
    // Protects o and t, the two results. The inner equations l and s have usertype 0 and are open
    // to substitution.
    std::list<int> keep = {1};
    wood->suppress_locals(keep);
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[3]->bddexp, OR(AND(v(0), v(1)), v(0)));
    // (x and y) or x absorbs to x, so the dependency on y disappears along with l.
    EXPECT_EQ(wood->exp_table[3]->dependances, std::set<long>({0}));
    ASSERT_NE(wood->exp_table[4], nullptr);
    EXPECT_EQ(wood->exp_table[5]->dependances, std::set<long>({1, 4}));
    expect_consistent({2});
}

TEST_F(SimplifyTest, SuppressLocalReportsSelfDependence)
{
    declare({"x", "s", "t"});
    def(1, AND(v(1), v(0)));
    def(2, NOT(v(1)));
    testing::internal::CaptureStderr();
    wood->suppress_local(1);
    std::string err = testing::internal::GetCapturedStderr();
    // A search from the end limited to position 0 is a prefix test; whatever is printed after the
    // second line is left open.
    EXPECT_EQ(err.rfind("ERROR: detected self-dependance about variable : 1 !!!\nin associated wood:\n", 0), 0u);
    EXPECT_NE(wood->exp_table[1], nullptr);
    EXPECT_EQ(wood->exp_table[2]->bddexp, NOT(v(1)));
}

TEST_F(SimplifyTest, SuppressLocalSubstitutesWhateverItsUsertype)
{
    declare({"x", "y", "l", "o"});
    def(2, AND(v(0), v(1)), 1);
    def(3, NOT(v(2)));
    // The index is given directly and there is no keep list, so usertype 1 does not protect l.
    wood->suppress_local(2);
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[3]->bddexp, NOT(AND(v(0), v(1))));
    expect_consistent({2});
}

TEST_F(SimplifyTest, ReduceUnderAnAssertion)
{
    declare({"x", "y", "a", "b"});
    def(2, AND(v(0), v(1)));
    def(3, OR(v(2), v(1)));
    // Under x = 1, a = x and y becomes y, which also empties the reader set of x. In b the
    // variable a is not expanded: a or y stays, although a now equals y.
    wood->reduce_expressions(v(0));
    EXPECT_EQ(wood->exp_table[2]->bddexp, v(1));
    EXPECT_EQ(wood->exp_table[3]->bddexp, OR(v(2), v(1)));
    EXPECT_TRUE(wood->readers[0].empty());

    // Continues from a = y. Under y = 0, a becomes 0 and is folded into b, giving 0 or y = 0. The
    // constant a had a reader and goes; b has none and stays.
    wood->reduce_expressions(NOT(v(1)));
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[3]->bddexp, man->Bdd_zero());
}

TEST_F(SimplifyTest, ForgettingAVariable)
{
    declare({"x", "y", "a", "b"});
    def(2, AND(v(0), v(1)));
    def(3, OR(v(2), v(0)));
    // There is a y that makes x and y true exactly when x is, so a becomes x. The next
    // quantification starts from that result.
    wood->reduce_expressions_when_var_forgotten_by_exist_op(1);
    EXPECT_EQ(wood->exp_table[2]->bddexp, v(0));
    EXPECT_TRUE(wood->readers[1].empty());
    wood->reduce_expressions_when_var_forgotten_by_forall_op(0);
    // a = x forall x is 0, folded into b (b = 0 or ... forall x = 0).
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[3]->bddexp, man->Bdd_zero());
}

TEST(Forgetting, KeepsTheListedUsertypes)
{
    // o (2), usertype 1, becomes constant when x is forgotten and is read by
    // l (3) = o or y: the constant is folded into l, yet o's own equation
    // stays. Nothing kept: it goes.
    for (bool exist : {true, false}) {
        for (bool keeping : {true, false}) {
            // Each round needs its own manager and forest, because forgetting rewrites the
            // equations in place.
            bddpp_manager* m = new bddpp_manager();
            Bddexpressionwood w(m);
            for (const char* n : {"x", "y", "o", "l"}) w.New_var_last(n);
            bdd x = m->Bdd_var_by_index(0), y = m->Bdd_var_by_index(1);
            // exist x (x = y) is 1; forall x (x and y) is 0.
            bdd o = exist ? m->Bdd_eq(x, y) : m->Bdd_and(x, y);
            new Bddexpression("o", &w, m->Bdd_var_by_index(2), o, 0, 0, 1);
            new Bddexpression("l", &w, m->Bdd_var_by_index(3), m->Bdd_or(m->Bdd_var_by_index(2), y),
                              0, 0, 0);
            std::list<int> keep;
            if (keeping) keep.push_back(1);
            if (exist)
                w.reduce_expressions_when_var_forgotten_by_exist_op(0, keep);
            else
                w.reduce_expressions_when_var_forgotten_by_forall_op(0, keep);
            std::string what = std::string(exist ? "exist" : "forall") + (keeping ? " keep" : "");
            // With exist, l = 1 or y = 1; with forall, l = 0 or y = y. The keep list must make no
            // difference to this value.
            EXPECT_EQ(w.exp_table[3]->bddexp, exist ? m->Bdd_one() : y) << what;
            EXPECT_TRUE(w.readers[2].empty()) << what;
            if (keeping) {
                ASSERT_NE(w.exp_table[2], nullptr) << what;
                EXPECT_EQ(w.exp_table[2]->bddexp, exist ? m->Bdd_one() : m->Bdd_zero()) << what;
                EXPECT_EQ(w.expression_ids, (std::set<long>{2, 3})) << what;
            } else {
                EXPECT_EQ(w.exp_table[2], nullptr) << what;
                EXPECT_EQ(w.expression_ids, (std::set<long>{3})) << what;
            }
        }
    }
}

TEST_F(SimplifyTest, ForgettingAVariableTheManagerDoesNotHave)
{
    declare({"x", "a"});
    def(1, NOT(v(0)));
    // Two variables exist, so 2 is the first index past the end. Both forms must ignore such an
    // index silently and leave the equation alone.
    for (long x : {-1L, 2L, 100L}) {
        testing::internal::CaptureStderr();
        wood->reduce_expressions_when_var_forgotten_by_exist_op(x);
        wood->reduce_expressions_when_var_forgotten_by_forall_op(x);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << x;
        EXPECT_EQ(wood->exp_table[1]->bddexp, NOT(v(0))) << x;
    }
}

TEST_F(SimplifyTest, ImplicantLooksAtEquationsOutsideTheLateDateOrder)
{
    // A stale late date beyond the number of levels: the open member of a
    // must still be found, not taken for all constant.
    declare({"x", "y", "c", "a"});
    def(2, man->Bdd_one());
    def(3, AND(v(0), NOT(v(1))));
    // 5 lies above the single level set next, and -2 further down lies below level 0. latest_sort
    // lists neither, so walking that order alone would miss a.
    wood->late_dates[3] = 5;
    wood->nb_level = 1;
    EXPECT_EQ(wood->reduce_proposition_by_assertion(), AND(v(0), NOT(v(1))));
    wood->late_dates[3] = -2;
    EXPECT_EQ(wood->reduce_proposition_by_assertion(), AND(v(0), NOT(v(1))));
    // Only constants left: 1.
    wood->exp_table[3]->bddexp = man->Bdd_zero();
    // a is now 0 and c is 1. Constants of either value are passed over, so the answer is the
    // neutral 1 and not the 0 of a.
    EXPECT_EQ(wood->reduce_proposition_by_assertion(), man->Bdd_one());
}

TEST_F(SimplifyTest, ImplicantAndVariableToReduceBy)
{
    declare({"x", "y", "c", "a"});
    EXPECT_EQ(wood->reduce_proposition_by_assertion(), man->Bdd_one());
    def(2, man->Bdd_one());
    def(3, AND(v(0), NOT(v(1))));
    // c is constant and passed over, so the right side of a is returned.
    EXPECT_EQ(wood->reduce_proposition_by_assertion(), AND(v(0), NOT(v(1))));
    EXPECT_EQ(wood->reduce_proposition_by_variable(), -1);  // a has no reader
}

TEST_F(SimplifyTest, VariableToReduceByIsTheSmallestDependency)
{
    declare({"v0", "v1", "v2", "v3", "v4", "v5", "a", "b"});
    def(6, AND(v(5), v(2)));
    def(7, NOT(v(6)));
    wood->exp_table[6]->early_date = 0;
    wood->nb_level = 1;
    // a has a reader and depends on {2, 5}, so 2 is chosen. b has no reader.
    EXPECT_EQ(wood->reduce_proposition_by_variable(), 2);
}

TEST_F(SimplifyTest, ImplicantPassesOverAnAbstractEquationWithAMessage)
{
    declare({"x", "g", "a"});
    std::set<long> deps = {0};
    new Bddexpression(1, wood, deps, "f", 0, 0);
    def(2, NOT(v(0)));
    // The late order goes from high dates to low ones, so g at 1 is met before a at 0, and the
    // search has to go on after the message.
    wood->late_dates[1] = 1;
    wood->nb_level = 1;
    testing::internal::CaptureStderr();
    bdd r = wood->reduce_proposition_by_assertion();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("abstract expression g"), std::string::npos);
    EXPECT_EQ(r, NOT(v(0)));
}

TEST(SuppressWiresDates, EveryEquationGetsItsCriticalPathDates)
{
    for (unsigned seed : {1u, 3u, 6u}) {
        writer_forest f(seed, 4, 27);
        // Spreads the weights over 1 to 4, for example 2 for index 5 and 1 for index 8, so that
        // paths of equal length can differ in cost.
        for (long e : f.equations) f.wood->exp_table[e]->setW(1 + e % 4);
        f.wood->suppress_wires();
        // Guards against an empty check: the loop below proves little if the substitution leaves
        // almost no equation.
        ASSERT_GT(f.wood->exp_number(), 3);
        for (long b : f.wood->expression_ids) {
            Bddexpression* e = f.wood->exp_table[b];
            // The stored dates must equal a fresh computation for all equations left, including
            // those into which no wire was substituted.
            EXPECT_EQ(e->early_date, f.wood->up_critical_path(b, 1, 1)) << seed << " " << b;
            EXPECT_EQ(f.wood->late_dates[b], f.wood->down_critical_path(b, 1, 0)) << seed << " " << b;
        }
    }
}

}  // namespace
