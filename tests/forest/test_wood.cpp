// Forest storage: capacity and growth with the manager's variables,
// variable creation, registration and the reader sets, ownership of the
// manager.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forest_fixture.h"

namespace {

using Set = std::set<long>;

// ---- capacity ----------------------------------------------------------------

struct CapacityCase {
    // Variables in the manager before the forest is built or, in the growth test, the running
    // total to reach.
    long vars;
    // Expected arrays_length: the smallest power of two not below vars. No variables still gives
    // 1, never 0.
    long capacity;
};

TEST(WoodCapacity, ConstructionRoundsUpToAPowerOfTwo)
{
    const std::vector<CapacityCase> cases = {
        {0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {16, 16}, {17, 32},
    };
    for (const CapacityCase& c : cases) {
        bddpp_manager* m = new bddpp_manager();
        // The variables go into the manager first, so that the constructor itself has to size the
        // tables.
        for (long i = 0; i < c.vars; i++) m->New_var_last("v" + std::to_string(i));
        Bddexpressionwood w(m);
        EXPECT_EQ(w.arrays_length, c.capacity) << c.vars;
        EXPECT_EQ(w.Nb_bdd_vars(), c.vars);
        EXPECT_EQ(w.nb_level, 0);
        EXPECT_EQ(w.shared_manager, 0);
        EXPECT_EQ(w.exp_number(), 0);
        EXPECT_EQ(w.pbddman, m);
        // Construction must leave each entry empty, because registration and the lookups take a
        // null entry to mean that no equation exists.
        for (long i = 0; i < c.vars; i++) {
            EXPECT_EQ(w.exp_table[i], nullptr);
            EXPECT_TRUE(w.readers[i].empty());
            EXPECT_EQ(w.late_dates[i], 0);
        }
    }
}

TEST(WoodCapacity, DefaultConstructorMakesItsOwnEmptyManager)
{
    Bddexpressionwood w;
    ASSERT_NE(w.pbddman, nullptr);
    EXPECT_EQ(w.pbddman->Nb_bdd_vars(), 0);
    EXPECT_EQ(w.Nb_bdd_vars(), 0);
    EXPECT_EQ(w.arrays_length, 1);
}

TEST(WoodCapacity, NewVarLastGrowsByDoubling)
{
    Bddexpressionwood w;
    const std::vector<CapacityCase> steps = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {9, 16}};
    long declared = 0;
    for (const CapacityCase& s : steps) {
        // The total carries over between steps: going from 4 to 5 adds one variable and doubles 4
        // to 8, while going from 5 to 9 adds four and reaches 16.
        while (declared < s.vars) {
            bdd x = w.New_var_last("v" + std::to_string(declared));
            EXPECT_EQ(w.pbddman->Bdd_if_index(x), declared);
            declared++;
        }
        EXPECT_EQ(w.Nb_bdd_vars(), s.vars);
        EXPECT_EQ(w.arrays_length, s.capacity);
    }
}

// The count is faked on the manager: the check comes before any allocation.
TEST(WoodCapacityDeathTest, MoreThanTwoToThe29VariablesAtConstruction)
{
    // The statement runs in a child process, so the faked count and the exit leave the other tests
    // alone. 2^29 + 1 is the first count to be refused. The anchored pattern covers the whole
    // error output.
    EXPECT_EXIT(
        {
            bddpp_manager* m = new bddpp_manager();
            m->internal_bdd_vars = (1L << 29) + 1;
            Bddexpressionwood w(m);
        },
        ::testing::ExitedWithCode(1),
        "^in Bddexpression: Nb bdd vars reached!\nprogram aborted \\.\\.\\.\n$");
}

TEST(WoodCapacityDeathTest, MoreThanTwoToThe29VariablesWhenGrowing)
{
    // Starts from a working forest with one variable, so the check reached is the one in
    // update_bdd_vars. Its message names Bddexpressionwood, the constructor's names Bddexpression,
    // which tells the two apart.
    EXPECT_EXIT(
        {
            Bddexpressionwood w;
            w.New_var_last("a");
            w.pbddman->internal_bdd_vars = (1L << 29) + 1;
            w.update_bdd_vars();
        },
        ::testing::ExitedWithCode(1),
        "^in Bddexpressionwood: Nb bdd vars reached!\nprogram aborted \\.\\.\\.\n$");
}

// ---- variables -------------------------------------------------------------

class Wood : public ForestTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since declare needs its forest. Afterwards a, b and c
        // have indices 0, 1 and 2.
        ForestTest::SetUp();
        declare({"a", "b", "c"});
    }
};

TEST_F(Wood, NewVarLastWithAKnownNameReturnsThatVariable)
{
    // A known name yields the existing variable and adds nothing. Only d is new: it gets index 3
    // and fills the capacity of 4 that three variables had already reserved.
    bdd b = wood->New_var_last("b");
    EXPECT_EQ(b, v(1));
    EXPECT_EQ(wood->Nb_bdd_vars(), 3);
    EXPECT_EQ(wood->Index_new_var_last("c"), 2);
    EXPECT_EQ(wood->Index_new_var_last("d"), 3);
    EXPECT_EQ(wood->Nb_bdd_vars(), 4);
    EXPECT_EQ(wood->arrays_length, 4);
}

TEST_F(Wood, VariablesDeclaredInTheManagerAppearAfterUpdate)
{
    Bddexpression* e = eq(0, {1, 2});
    for (int i = 0; i < 20; i++) man->New_var_last("m" + std::to_string(i));
    // The forest keeps its own count, which lags behind the manager until update_bdd_vars is
    // called. One update then takes in all 20 new variables: 3 + 20 = 23, so the capacity goes
    // from 4 to 32.
    EXPECT_EQ(wood->Nb_bdd_vars(), 3);
    wood->update_bdd_vars();
    EXPECT_EQ(wood->Nb_bdd_vars(), 23);
    EXPECT_EQ(wood->arrays_length, 32);
    // Entries moved with the growth.
    EXPECT_EQ(wood->exp_table[0], e);
    EXPECT_EQ(readers_of(1), (Set{0}));
    EXPECT_EQ(readers_of(2), (Set{0}));
    EXPECT_EQ(e->dependances, (Set{1, 2}));
    for (long i = 3; i < 23; i++) {
        EXPECT_EQ(wood->exp_table[i], nullptr);
        EXPECT_TRUE(readers_of(i).empty());
        EXPECT_EQ(wood->late_dates[i], 0);
    }
    // A second update with nothing new changes nothing.
    wood->update_bdd_vars();
    EXPECT_EQ(wood->Nb_bdd_vars(), 23);
}

TEST_F(Wood, LateDatesSurviveGrowth)
{
    eq(0, {1}, 0, 4);
    // 3 + 10 = 13 variables push the capacity past 4, so the late date has to be carried into the
    // larger array.
    for (int i = 0; i < 10; i++) wood->New_var_last("g" + std::to_string(i));
    EXPECT_EQ(wood->late_dates[0], 4);
}

struct InsertCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing. The forms working by
    // index ignore the second argument.
    bdd (*call)(Bddexpressionwood*, bdd);
    // The manager's own line, expected ahead of the count report.
    const char* text;
};

// The manager cannot insert in the middle of the order: every insertion
// writes the manager's line and the count report and changes no table.
TEST_F(Wood, InsertionsReportAndChangeNothing)
{
    Bddexpression* e = eq(1, {0});
    const std::vector<InsertCase> cases = {
        {"before by index", [](Bddexpressionwood* w, bdd) { return w->New_var_before_by_index(0, "z"); },
         "bddpp_manager::New_var_before() A FAIRE\n"},
        {"after by index", [](Bddexpressionwood* w, bdd) { return w->New_var_after_by_index(0, "z"); },
         "bddpp_manager::New_var_after() A FAIRE\n"},
        {"before by bdd", [](Bddexpressionwood* w, bdd x) { return w->New_var_before_by_bdd(x, "z"); },
         "bddpp_manager::New_var_before() A FAIRE\n"},
        {"after by bdd", [](Bddexpressionwood* w, bdd x) { return w->New_var_after_by_bdd(x, "z"); },
         "bddpp_manager::New_var_after() A FAIRE\n"},
    };
    for (const InsertCase& c : cases) {
        testing::internal::CaptureStderr();
        bdd r = c.call(wood, v(1));
        // 4 is the 3 known variables plus the one the insertion should have added; the manager
        // still has 3.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(c.text) +
                      "Internal error in update_bdd_vars(nouv_index):\n"
                      "awaited 4 variables, found: 3\n")
            << c.what;
        // The constant 0 is what a failed insertion returns.
        EXPECT_EQ(r, man->Bdd_zero()) << c.what;
        EXPECT_EQ(wood->Nb_bdd_vars(), 3) << c.what;
        EXPECT_EQ(wood->exp_table[1], e) << c.what;
        EXPECT_EQ(readers_of(0), (Set{1})) << c.what;
    }
}

// With one variable appended to the manager, opening an entry shifts the
// equations, the reader sets and the index set up by one from the position.
TEST_F(Wood, OpeningAnEntryShiftsTheTables)
{
    Bddexpression* e = eq(2, {0, 1}, 0, 3);
    // Opening an entry expects the manager to hold exactly one variable more than the forest
    // knows, so this has to come before the update.
    man->New_var_last("extra");
    // Opening at 1 leaves index 0 in place and moves 1 to 2 and 2 to 3. The equation of 2 is now
    // found at 3, and it is named 3 in the reader sets, of which the one of old variable 1 is now
    // at 2.
    wood->update_bdd_vars(1);
    EXPECT_EQ(wood->Nb_bdd_vars(), 4);
    EXPECT_EQ(wood->exp_table[3], e);
    EXPECT_EQ(wood->exp_table[2], nullptr);
    EXPECT_EQ(wood->exp_table[1], nullptr);
    EXPECT_EQ(readers_of(0), (Set{3}));
    EXPECT_TRUE(readers_of(1).empty());
    EXPECT_EQ(readers_of(2), (Set{3}));
    EXPECT_EQ(wood->expression_ids, (Set{3}));
    EXPECT_EQ(wood->late_dates[3], 0);
}

// ---- registration ------------------------------------------------------------

TEST_F(Wood, RegisteringTheSameEquationTwiceChangesNothing)
{
    Bddexpression* e = eq(0, {1});
    wood->nb_level = 0;
    // The constructor has already registered e, so this is the second registration of the same
    // object.
    wood->learn_expression(e);
    EXPECT_EQ(wood->exp_number(), 1);
    EXPECT_EQ(readers_of(1), (Set{0}));
    EXPECT_EQ(wood->nb_level, 0);
}

TEST_F(Wood, NullEquationIsReported)
{
    testing::internal::CaptureStderr();
    wood->learn_expression(nullptr);
    wood->learn_abstract_expression(nullptr, nullptr);
    const std::string once =
        "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
        "no expression !!!\n\n";
    // Both entry points give the same report, hence the text twice.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), once + once);
    EXPECT_EQ(wood->exp_number(), 0);
}

TEST_F(Wood, ConstantLeftMemberIsNotRegistered)
{
    testing::internal::CaptureStderr();
    // A constant has no variable and so no index to be filed under. The right side must not be
    // linked either, which is why the readers of 1 stay empty.
    Bddexpression* e = new Bddexpression("k", wood, man->Bdd_one(), v(1), 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
              "no left member in expression\n\n");
    EXPECT_EQ(wood->exp_number(), 0);
    EXPECT_TRUE(readers_of(1).empty());
    // The forest never took this equation, so the test has to free it.
    delete e;
}

TEST_F(Wood, LeftMemberOfAnotherManagerIsNotRegistered)
{
    bddpp_manager other;
    // Has the same name as variable 0 of the forest: what counts is the manager a BDD belongs to,
    // not its name.
    bdd foreign = other.New_var_last("a");
    testing::internal::CaptureStderr();
    Bddexpression* e = new Bddexpression("f", wood, foreign, v(1), 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n"
              "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
              "no left member in expression\n\n"
              // the late date store asks the index again
              "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n");
    EXPECT_EQ(wood->exp_number(), 0);
    delete e;
}

TEST_F(Wood, RegistrationRaisesTheNumberOfLevels)
{
    eq(0, {1}, 5);
    // The number of levels is a running maximum: 5 after the first equation, still 5 after one
    // dated 2, then 9 from the stored late date.
    EXPECT_EQ(wood->nb_level, 5);
    eq(1, {}, 2);
    EXPECT_EQ(wood->nb_level, 5);
    // A late date already stored at the index counts too.
    wood->late_dates[2] = 9;
    eq(2, {}, 0);
    EXPECT_EQ(wood->nb_level, 9);
}

TEST_F(Wood, AbstractRegistrationAddsTheGivenReaders)
{
    // This constructor does not register anything, so the test fills in the left member and the
    // dependencies before the call.
    Bddexpression* x = new Bddexpression(wood);
    x->bddvar = v(0);
    x->dependances = {1};
    Set rd{2, 7, -1};  // out-of-range readers are skipped
    wood->learn_abstract_expression(x, &rd);
    EXPECT_EQ(wood->exp_table[0], x);
    // Of 2, 7 and -1, only 2 lies within the three variables. It is accepted although no equation
    // exists at that index.
    EXPECT_EQ(readers_of(0), (Set{2}));
    EXPECT_EQ(readers_of(1), (Set{0}));
}

// ---- small operations --------------------------------------------------------

TEST_F(Wood, AppendNotExpression)
{
    Bddexpression* e = eq(1, {0, 2});
    bdd before = e->bddexp;
    wood->append_not_expression(1);
    EXPECT_EQ(e->bddexp, NOT(before));
    testing::internal::CaptureStderr();
    wood->append_not_expression(0);   // no equation
    wood->append_not_expression(-1);  // out of range
    wood->append_not_expression(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(e->bddexp, NOT(before));
}

TEST_F(Wood, SmallAccessors)
{
    eq(0, {1});
    eq(2, {});
    EXPECT_EQ(wood->exp_number(), 2);
    EXPECT_EQ(wood->Nb_bdd_vars(), 3);
    EXPECT_EQ(wood->Exp_table(), wood->exp_table);
    wood->update_nb_level(12);
    EXPECT_EQ(wood->Nb_level(), 12);
    // Sets the value outright and can lower it, unlike registration, which only raises it.
    wood->update_nb_level(0);
    EXPECT_EQ(wood->Nb_level(), 0);
    testing::internal::CaptureStderr();
    // Only the message is expected; the name checked afterwards is unchanged.
    wood->delete_prefixe_names("a");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a faire\n");
    EXPECT_EQ(man->Name_var_by_index(0), "a");
}

// ---- ownership of the manager -------------------------------------------------

TEST(WoodManager, SharedManagerOutlivesTheForest)
{
    bddpp_manager* m = new bddpp_manager();
    Bddexpressionwood* w = new Bddexpressionwood(m);
    bdd a = w->New_var_last("a");
    bdd b = w->New_var_last("b");
    new Bddexpression("a", w, a, b, 0, 0);
    // Tells the forest that the manager belongs to others, so deleting the forest leaves it alive
    // and the test deletes it at the end.
    w->shared_manager = 1;
    delete w;
    // Still usable by its other users.
    bdd c = m->New_var_last("c");
    // In b and c, the variable with the smaller index is on top, here b with index 1.
    EXPECT_EQ(m->Bdd_if_index(m->Bdd_and(b, c)), 1);
    EXPECT_EQ(m->Nb_bdd_vars(), 3);
    // The handles are emptied before the manager goes, so that none still refers to its nodes.
    a = bdd();
    b = bdd();
    c = bdd();
    delete m;
}

}  // namespace
