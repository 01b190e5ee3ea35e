// Forest lookups (rank, index, BDD, names), forgetting, cleaning, the two
// date orders, the variables used and the date normalisation.

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "forest_fixture.h"

namespace {

using Set = std::set<long>;
using List = std::list<long>;

// ---- rank lookup ---------------------------------------------------------------

class Lookup : public ForestTest {
protected:
    // The digit in each pointer's name is the index of its equation. Ranks are 0, 1 and 2, so a
    // lookup that confuses rank with index is caught.
    Bddexpression* e2 = nullptr;
    Bddexpression* e5 = nullptr;
    Bddexpression* e7 = nullptr;
    void SetUp() override
    {
        // The base fixture creates the forest that declare and eq work on.
        ForestTest::SetUp();
        declare({"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7"});
        e2 = eq(2, {0});
        e5 = eq(5, {2});
        e7 = eq(7, {2, 5});
    }
};

TEST_F(Lookup, RankLookupFollowsAscendingIndex)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->exp(0), e2);
    EXPECT_EQ(wood->exp(1), e5);
    EXPECT_EQ(wood->exp(2), e7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Lookup, BadRanksAreReported)
{
    // Three equations give ranks 0 to 2, so 3 is the first bad one. The report lists the indices
    // that hold equations, not the valid ranks.
    for (int k : {3, -1, 100}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(wood->exp(k), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR in Bddexpressionwood::exp(): " + std::to_string(k) +
                      " bad number ...\npossible: {2,5,7}\n");
    }
}

TEST(RankLookup, EmptyForestHasNoRank)
{
    Bddexpressionwood w;
    testing::internal::CaptureStderr();
    EXPECT_EQ(w.exp(0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in Bddexpressionwood::exp(): 0 bad number ...\npossible: {}\n");
}

// Against the table scan, on a forest with many equations: both halves of
// the set walk agree with it.
TEST(RankLookup, MatchesATableScanOnALargeForest)
{
    Bddexpressionwood w;
    // The fixed seed gives the same forest on each run.
    std::mt19937 rng(7);
    const long n = 300;
    for (long i = 0; i < n; i++) w.New_var_last("v" + std::to_string(i));
    // About two thirds of the variables get an equation, which leaves gaps at irregular places
    // between rank and index.
    for (long i = 0; i < n; i++)
        if (rng() % 3 != 0)
            new Bddexpression("e", &w, w.pbddman->Bdd_var_by_index(i), w.pbddman->Bdd_one(), 0, 0);
    // Counts the filled entries passed so far, which is by definition the rank of the next one.
    int k = 0;
    for (long i = 0; i < n; i++) {
        if (w.exp_table[i] == nullptr) continue;
        ASSERT_EQ(w.exp(k), w.exp_table[i]) << k;
        k++;
    }
    // Makes sure the scan found as many equations as the forest reports, so that none was skipped.
    EXPECT_EQ(k, w.exp_number());
}

// ---- index and BDD lookups ---------------------------------------------------------

TEST_F(Lookup, ExpByIndex)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->exp_by_index(5), e5);
    EXPECT_EQ(wood->exp_by_index(3), nullptr);  // silent: no equation
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // With eight variables, 8 is the first index out of range. Unlike index 3, which is valid but
    // has no equation, it must be reported.
    for (long i : {8L, -1L}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(wood->exp_by_index(i), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR in Bddexpressionwood::exp_by_index : id `" + std::to_string(i) +
                      "' not found!\n");
    }
}

TEST_F(Lookup, ExpByBdd)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->exp_by_bdd(v(7)), e7);
    EXPECT_EQ(wood->exp_by_bdd(v(3)), nullptr);
    // Not a single literal: the equation of its top variable.
    EXPECT_EQ(wood->exp_by_bdd(AND(v(5), v(6))), e5);
    EXPECT_EQ(wood->exp_by_bdd(NOT(v(2))), e2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    // A constant has no top variable, hence the report instead of a silent null.
    EXPECT_EQ(wood->exp_by_bdd(man->Bdd_one()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in Bddexpressionwood::exp_by_bdd : bdd not found!\n");

    testing::internal::CaptureStderr();
    // A default bdd belongs to no manager: the manager complains first, then the forest reports
    // that it found nothing.
    EXPECT_EQ(wood->exp_by_bdd(bdd()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n"
              "ERROR in Bddexpressionwood::exp_by_bdd : bdd not found!\n");
}

TEST_F(Lookup, ExpByBddname)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->exp_by_bddname("v5"), e5);
    // v4 is a known variable without an equation and stays silent; zz further down is not a
    // variable at all and is reported.
    EXPECT_EQ(wood->exp_by_bddname("v4"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->exp_by_bddname("zz"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in Bddexpressionwood::exp_by_bddname : `zz' not found!\n");
}

// ---- name lookups ---------------------------------------------------------------

class NameLookup : public ForestTest {
protected:
    // Equation names differ from variable names here, so a lookup using the wrong kind of name
    // fails.
    Bddexpression* first = nullptr;
    // Shares its name with twin_high; the two sit at indices 1 and 3.
    Bddexpression* twin_low = nullptr;
    Bddexpression* twin_high = nullptr;
    Bddexpression* last = nullptr;
    void SetUp() override
    {
        ForestTest::SetUp();
        declare({"p", "q", "r", "s", "t"});
        first = new Bddexpression("eq_p", wood, v(0), v(1), 0, 0);
        twin_low = new Bddexpression("twin", wood, v(1), v(2), 0, 0);
        twin_high = new Bddexpression("twin", wood, v(3), v(2), 0, 0);
        last = new Bddexpression("eq_t", wood, v(4), v(2), 0, 0);
    }
};

TEST_F(NameLookup, FoundAtBothEndsAndSmallerIndexWins)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->exp_by_name("eq_t"), last);
    EXPECT_EQ(wood->Index_exp_by_name("eq_t"), 4);
    EXPECT_EQ(wood->exp_by_name("eq_p"), first);
    EXPECT_EQ(wood->Index_exp_by_name("eq_p"), 0);
    // Both 1 and 3 match, and the search must settle on 1. The index form has to make the same
    // choice.
    EXPECT_EQ(wood->exp_by_name("twin"), twin_low);
    EXPECT_EQ(wood->Index_exp_by_name("twin"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(NameLookup, MissingNames)
{
    testing::internal::CaptureStderr();
    // The equation of variable p is named eq_p, so p finds nothing.
    EXPECT_EQ(wood->exp_by_name("p"), nullptr);  // a variable name, not an equation name
    EXPECT_EQ(wood->Index_exp_by_name("nope"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in Bddexpressionwood::exp_by_name : `p' not found!\n"
              "ERROR in Bddexpressionwood::Index_exp_by_name : `nope' not found!\n");
}

TEST_F(NameLookup, NamesByIndex)
{
    testing::internal::CaptureStderr();
    // Index 3 tells the two functions apart: its variable is s, its equation is twin.
    EXPECT_EQ(wood->Bddname_exp_by_index(3), "s");
    EXPECT_EQ(wood->Name_exp_by_index(3), "twin");
    EXPECT_EQ(wood->Bddname_exp_by_index(2), "");  // no equation
    EXPECT_EQ(wood->Name_exp_by_index(2), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    // 5 is the first index past the five variables. An empty string is also the answer for a valid
    // index without an equation, so the message is what tells the cases apart.
    EXPECT_EQ(wood->Bddname_exp_by_index(5), "");
    EXPECT_EQ(wood->Name_exp_by_index(-2), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: in Bddexpressionwood::Bddname_exp_by_index(): id 5 not found!\n"
              "ERROR: in Bddexpressionwood::Name_exp_by_index(): index -2 not found!\n");
}

TEST_F(NameLookup, NamesByBdd)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->Name_exp_by_bdd(v(4)), "eq_t");
    // The top variable is q at index 1, whose equation is the lower twin.
    EXPECT_EQ(wood->Name_exp_by_bdd(AND(v(1), v(2))), "twin");
    EXPECT_EQ(wood->Name_exp_by_bdd(v(2)), "");
    // r has no equation, so the line above gives an empty name, yet the variable name is found. In
    // the same way a constant has a name, 0, but no equation name.
    EXPECT_EQ(wood->Bddname_exp_by_bdd(v(2)), "r");  // the manager's name only
    EXPECT_EQ(wood->Bddname_exp_by_bdd(man->Bdd_zero()), "0");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->Name_exp_by_bdd(man->Bdd_one()), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: in Bddexpressionwood::Name_exp_by_bdd(): bdd not found!\n");
}

// The manager's own lookup decides, and a variable of another manager ends
// the program.
TEST_F(NameLookup, BddnameOfAForeignVariableEndsTheProgram)
{
    // The foreign variable is also called p, so a lookup by name would succeed. The exit happens
    // in a child process, and the pattern may match anywhere in its output.
    EXPECT_EXIT(
        {
            bddpp_manager other;
            other.New_var_last("p");
            wood->Bddname_exp_by_bdd(other.Bdd_var_by_index(0));
        },
        ::testing::ExitedWithCode(1), "error in bddpp_manager::Name_var_by_bdd\\(\\)");
}

// ---- forgetting ---------------------------------------------------------------

// x(0) input, a(1) = x, b(2) = a, c(3) = b & x.
class Forget : public ForestTest {
protected:
    void SetUp() override
    {
        // The last argument of each eq call is the late date: 2 for a, 1 for b, 0 for c. The
        // nonzero ones show which form of forgetting clears the date.
        ForestTest::SetUp();
        declare({"x", "a", "b", "c"});
        eq(1, {0}, 0, 2);
        eq(2, {1}, 0, 1);
        eq(3, {2, 0}, 0, 0);
    }
};

TEST_F(Forget, AReadVariableIsKept)
{
    testing::internal::CaptureStderr();
    // a is read by b and b by c, so both must stay. x has no equation, which is not an error. All
    // three calls are silent.
    wood->forget_expression_by_bddid(1);
    wood->absolute_forget_expression_by_bddid(2);
    wood->forget_expression_by_bddid(0);  // no equation
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(wood->expression_ids, (Set{1, 2, 3}));
    EXPECT_EQ(readers_of(1), (Set{2}));
}

TEST_F(Forget, ForgettingReadersFirstUnlinksEveryDependency)
{
    // Readers have to go before what they read: c frees b, b frees a. In any other order the calls
    // would do nothing.
    wood->forget_expression_by_bddid(3);
    EXPECT_EQ(wood->exp_table[3], nullptr);
    // c is gone from the readers of x, while a still reads it.
    EXPECT_EQ(readers_of(0), (Set{1}));
    EXPECT_TRUE(readers_of(2).empty());
    wood->forget_expression_by_bddid(2);
    EXPECT_TRUE(readers_of(1).empty());
    // Was 1: this form resets the late date.
    EXPECT_EQ(wood->late_dates[2], 0);
    wood->forget_expression_by_bddid(1);
    EXPECT_TRUE(readers_of(0).empty());
    EXPECT_EQ(wood->exp_number(), 0);
    EXPECT_TRUE(wood->expression_ids.empty());
}

// The unlinking form leaves no reader without equation behind, and keeps
// the late date.
TEST_F(Forget, AbsoluteForgettingAlsoUnlinksTheDependencies)
{
    wood->absolute_forget_expression_by_bddid(3);
    EXPECT_EQ(wood->exp_table[3], nullptr);
    EXPECT_EQ(wood->expression_ids, (Set{1, 2}));
    EXPECT_EQ(readers_of(0), (Set{1}));
    EXPECT_TRUE(readers_of(2).empty());
    // b has no reader any more and can go in turn.
    wood->absolute_forget_expression_by_bddid(2);
    // The same date as in the previous test, this time left at 1.
    EXPECT_EQ(wood->late_dates[2], 1);
    EXPECT_TRUE(readers_of(1).empty());
    // Every remaining reader holds an equation.
    for (long d = 0; d < wood->Nb_bdd_vars(); d++)
        for (long k : readers_of(d)) EXPECT_NE(wood->exp_table[k], nullptr) << d << "<-" << k;
}

TEST_F(Forget, OutOfRangeIsReportedByBothForms)
{
    const std::string text4 =
        "Error in Bddexpressionwood::forget_expression_by_bddid(): \n4 value not found ...\n";
    testing::internal::CaptureStderr();
    // Four variables make 4 the first index out of range. Both forms print the same function name,
    // so the expected text is simply doubled.
    wood->forget_expression_by_bddid(4);
    wood->absolute_forget_expression_by_bddid(4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), text4 + text4);
    testing::internal::CaptureStderr();
    wood->absolute_forget_expression_by_bddid(-1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in Bddexpressionwood::forget_expression_by_bddid(): \n-1 value not found ...\n");
    EXPECT_EQ(wood->exp_number(), 3);
}

// ---- cleaning ---------------------------------------------------------------------

// k1(0), k2(1) constants nobody reads; k3(2) constant read by r(3);
// d(4) = k1 reads something; s(5) has no equation.
class Clean : public ForestTest {
protected:
    // Kept by the fixture because clean hands the equation back without deleting it, so the test
    // needs the pointer to free it.
    Bddexpression* k1 = nullptr;
    Bddexpression* k2 = nullptr;
    void SetUp() override
    {
        ForestTest::SetUp();
        declare({"k1", "k2", "k3", "r", "d", "s"});
        // The late date 3 is there to show that clean does not touch it.
        k1 = new Bddexpression("k1", wood, v(0), man->Bdd_one(), 0, 3);
        k2 = new Bddexpression("k2", wood, v(1), man->Bdd_zero(), 0, 0);
        new Bddexpression("k3", wood, v(2), man->Bdd_zero(), 0, 0);
        eq(3, {2});
        eq(4, {5});
    }
};

TEST_F(Clean, EmptyKeepDropsExactlyTheUnreadConstants)
{
    std::set<long> keep;
    // k3 is constant too but r reads it, and r and d are not constant, so 2, 3 and 4 stay.
    wood->clean(keep);
    EXPECT_EQ(wood->expression_ids, (Set{2, 3, 4}));
    EXPECT_EQ(wood->exp_table[0], nullptr);
    EXPECT_EQ(wood->exp_table[1], nullptr);
    // Taken out, not deleted: the late date stays.
    EXPECT_EQ(k1->name, "k1");
    EXPECT_EQ(wood->late_dates[0], 3);
    delete k1;
    delete k2;
}

TEST_F(Clean, KeptIndicesSurviveInBothForms)
{
    std::list<long> keep{1};
    // Index 1 is protected, so k1 alone is dropped and has to be freed here. The second call, with
    // a set, finds nothing more to remove.
    wood->clean(keep);
    EXPECT_EQ(wood->expression_ids, (Set{1, 2, 3, 4}));
    EXPECT_EQ(wood->exp_table[1], k2);
    delete k1;
    std::set<long> keep_set{1};
    wood->clean(keep_set);
    EXPECT_EQ(wood->expression_ids, (Set{1, 2, 3, 4}));
}

TEST_F(Clean, AMissingEquationOfTheIndexSetIsReported)
{
    wood->expression_ids.insert(5);  // broken on purpose
    // Protects both unread constants, so the bad entry 5 is the sole thing the call can react to.
    // It is reported and left in the set.
    std::set<long> keep{0, 1};
    testing::internal::CaptureStderr();
    wood->clean(keep);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning in Bddexpressionwood::clean():  Expression for id var 5 should be existed ...\n");
    EXPECT_EQ(wood->expression_ids, (Set{0, 1, 2, 3, 4, 5}));
}

// ---- date orders ---------------------------------------------------------------

// Direct transcription of the orders: one pass over the table per level.
List reference_earliest(const Bddexpressionwood& w)
{
    List r;
    // Goes through each level up to nb_level inclusive, so a date below 0 or above nb_level is
    // never matched and its equation is left out. Within a level the inner loop gives ascending
    // index.
    for (long l = 0; l <= w.nb_level; l++)
        for (long i = 0; i < w.nb_bdd_vars_used; i++)
            if (w.exp_table[i] != nullptr && w.exp_table[i]->early_date == l) r.push_back(i);
    return r;
}

List reference_latest(const Bddexpressionwood& w)
{
    List r;
    // Levels go down while the index still goes up, so equal late dates are listed by ascending
    // index here as well.
    for (long l = w.nb_level; l >= 0; l--)
        for (long i = 0; i < w.nb_bdd_vars_used; i++)
            if (w.exp_table[i] != nullptr && w.late_dates[i] == l) r.push_back(i);
    return r;
}

class Orders : public ForestTest {
protected:
    void SetUp() override
    {
        ForestTest::SetUp();
        declare({"i0", "e1", "e2", "e3", "e4", "e5", "i6"});
        // index: early, late
        const long dates[][3] = {{1, 2, 0}, {2, 0, 1}, {3, 2, 2}, {4, 1, 0}, {5, 0, 3}};
        for (const auto& d : dates) {
            Bddexpression* e = eq(d[0], {0});
            // Written after registration, so these dates do not raise nb_level; each test sets the
            // level count itself.
            e->early_date = d[1];
            wood->late_dates[d[0]] = d[2];
        }
        wood->late_dates[6] = 1;  // no equation: never listed
    }
};

TEST_F(Orders, WithoutLevelsOnlyDateZeroIsListed)
{
    wood->update_nb_level(0);
    // With one level, 0, the equations 2 and 5 have that early date, and 1 and 4 have that late
    // date.
    EXPECT_EQ(wood->earliest_sort(), (List{2, 5}));
    EXPECT_EQ(wood->latest_sort(), (List{1, 4}));
}

TEST_F(Orders, SortedByDateThenIndex)
{
    wood->update_nb_level(3);
    // Early dates are 0 for 2 and 5, 1 for 4, and 2 for 1 and 3.
    EXPECT_EQ(wood->earliest_sort(), (List{2, 5, 4, 1, 3}));
    // Late dates run 3 for 5, 2 for 3, 1 for 2, and 0 for 1 and 4. The tie at 0 is listed by
    // ascending index.
    EXPECT_EQ(wood->latest_sort(), (List{5, 3, 2, 1, 4}));
}

TEST_F(Orders, DatesOutsideTheLevelsAreLeftOut)
{
    wood->update_nb_level(1);
    wood->exp_table[4]->early_date = -1;
    // 4 is now below 0, and 1 and 3 at date 2 are above the last level, so 2 and 5 remain.
    EXPECT_EQ(wood->earliest_sort(), (List{2, 5}));
    EXPECT_EQ(wood->latest_sort(), (List{2, 1, 4}));
    // With no level at all, even date 0 falls outside.
    wood->update_nb_level(-1);
    EXPECT_TRUE(wood->earliest_sort().empty());
    EXPECT_TRUE(wood->latest_sort().empty());
}

TEST_F(Orders, AHugeLevelCountGivesTheSameOrder)
{
    // huge, yet within a 32-bit long (i386)
    wood->exp_table[3]->early_date = 1L << 29;
    wood->late_dates[5] = 1L << 29;
    // A pass over the table per level would mean about a billion passes here, so the sort has to
    // depend on the equations and not on the level count. Equation 3 stays last and 5 stays first,
    // as with small dates.
    wood->update_nb_level(1L << 30);
    EXPECT_EQ(wood->earliest_sort(), (List{2, 5, 4, 1, 3}));
    EXPECT_EQ(wood->latest_sort(), (List{5, 3, 2, 1, 4}));
}

TEST(OrdersEmpty, ForestWithoutEquations)
{
    Bddexpressionwood w;
    w.New_var_last("a");
    EXPECT_TRUE(w.earliest_sort().empty());
    EXPECT_TRUE(w.latest_sort().empty());
}

// Random forests, dates and level counts against the per-level scan.
TEST(OrdersRandom, MatchTheLevelScan)
{
    // A fixed seed, so a round number in a failure message can be reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; round++) {
        Bddexpressionwood w;
        long n = 1 + rng() % 40;
        for (long i = 0; i < n; i++) w.New_var_last("v" + std::to_string(i));
        long span = 1 + rng() % 60;
        for (long i = 0; i < n; i++) {
            // About a quarter of the variables stay without an equation.
            if (rng() % 4 == 0) continue;
            Bddexpression* e = new Bddexpression("e", &w, w.pbddman->Bdd_var_by_index(i),
                                                 w.pbddman->Bdd_one(), 0, 0);
            // Dates run from -2 to span - 3, so some fall below level 0. The cast comes before the
            // subtraction, otherwise unsigned arithmetic would wrap instead of going negative.
            e->early_date = static_cast<long>(rng() % span) - 2;
        }
        // Variables without an equation get a date as well; it must not bring them into the list.
        for (long i = 0; i < n; i++) w.late_dates[i] = static_cast<long>(rng() % span) - 2;
        // Small, medium and far beyond the entry count.
        const long choices[] = {0, static_cast<long>(rng() % span), span, 200 + 50 * span};
        w.update_nb_level(choices[rng() % 4]);
        ASSERT_EQ(w.earliest_sort(), reference_earliest(w)) << round;
        ASSERT_EQ(w.latest_sort(), reference_latest(w)) << round;
    }
}

// ---- variables used ------------------------------------------------------------

TEST_F(Forget, SetOfIndexUsedVariables)
{
    // x counts because it is read, although it has no equation.
    EXPECT_EQ(wood->Set_of_index_used_variables(), (Set{0, 1, 2, 3}));
    wood->forget_expression_by_bddid(3);
    // c has lost its equation and nothing reads it, so 3 drops out; a still reads x, so 0 stays.
    EXPECT_EQ(wood->Set_of_index_used_variables(), (Set{0, 1, 2}));
}

TEST_F(Forget, SetOfIndexUsedVariablesReportsAMissingEquation)
{
    wood->expression_ids.insert(0);  // broken on purpose
    testing::internal::CaptureStderr();
    // The bad entry 0 is reported, and the variables of the sound equations are still collected.
    EXPECT_EQ(wood->Set_of_index_used_variables(), (Set{0, 1, 2, 3}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "internal error in Bddexpressionwood::Set_of_index_used_variables(): "
              "expression not found!!!   about id:0\n");
}

// ---- normalisation -----------------------------------------------------------

TEST(NormaliseMinMin, SubtractsEachMinimum)
{
    long a[] = {4, 6, 5};
    long b[] = {2, 2, 9};
    // The minimum 4 is taken from a and 2 from b, each array on its own. The result 7 equals the
    // largest value left in the two, 9 - 2.
    EXPECT_EQ(normalise_min_min(3, a, b), 7);
    EXPECT_EQ(std::vector<long>(a, a + 3), (std::vector<long>{0, 2, 1}));
    EXPECT_EQ(std::vector<long>(b, b + 3), (std::vector<long>{0, 0, 7}));
}

TEST(NormaliseMinMin, NothingForNoEntries)
{
    long a[] = {4};
    long b[] = {3};
    // A count of zero or less must return 0 without touching the arrays, which the checks on a[0]
    // and b[0] confirm.
    EXPECT_EQ(normalise_min_min(0, a, b), 0);
    EXPECT_EQ(normalise_min_min(-2, a, b), 0);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(b[0], 3);
    // A single entry is its own minimum, so both arrays drop to 0.
    EXPECT_EQ(normalise_min_min(1, a, b), 0);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b[0], 0);
}

}  // namespace
