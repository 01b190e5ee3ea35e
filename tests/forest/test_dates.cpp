// Dating, loop detection, critical paths, closures and reader-set upkeep
// of a forest, on small forests whose results are known.

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forest_fixture.h"

namespace {

struct DatingCase {
    const char* name;
    std::vector<std::string> vars;
    // (index, indices read); a variable not listed has no equation.
    std::vector<std::pair<long, std::vector<long>>> equations;
    std::vector<long> early;  // per equation, in the order of `equations`
    std::vector<long> late;   // per variable
    long levels;
    std::list<long> loops;
};

void PrintTo(const DatingCase& c, std::ostream* os) { *os << c.name; }

class DatesTable : public ForestTest, public ::testing::WithParamInterface<DatingCase> {};

TEST_P(DatesTable, DatesLevelsAndLoopsFromZero)
{
    const DatingCase& c = GetParam();
    declare(c.vars);
    for (const auto& e : c.equations) eq(e.first, e.second);
    wood->update_nb_level(0);

    EXPECT_EQ(wood->compute_dates(), c.levels);
    EXPECT_EQ(wood->nb_level, c.levels);
    for (size_t k = 0; k < c.equations.size(); k++)
        EXPECT_EQ(wood->exp_table[c.equations[k].first]->early_date, c.early[k])
            << "early date of " << c.vars[c.equations[k].first];
    for (size_t i = 0; i < c.vars.size(); i++)
        EXPECT_EQ(wood->late_dates[i], c.late[i]) << "late date of " << c.vars[i];
    EXPECT_EQ(wood->loop_detection(), c.loops);
}

const DatingCase dating_cases[] = {
    {"empty", {}, {}, {}, {}, 0, {}},
    {"chain",
     {"x", "a", "b", "c"},
     {{1, {0}}, {2, {1}}, {3, {2, 0}}},
     {1, 2, 3},
     {3, 2, 1, 0},
     4,
     {}},
    {"two_cycle",
     {"x", "p", "q"},
     {{1, {0, 2}}, {2, {1}}},
     {7, 6},
     {1, 2, 1},
     8,
     {1, 2}},
    {"self_loop", {"s"}, {{0, {0}}}, {2}, {1}, 3, {0}},
    {"constants_alone", {"k", "m"}, {{0, {}}, {1, {}}}, {0, 0}, {0, 0}, 1, {}},
    {"diamond",
     {"i", "a", "b", "o"},
     {{1, {0}}, {2, {0, 1}}, {3, {1, 2}}},
     {1, 2, 3},
     {3, 2, 1, 0},
     4,
     {}},
    {"unread_inputs_and_undefined_local",
     {"i", "u", "a"},
     {{2, {1}}},
     {1},
     {0, 1, 0},
     2,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Worked, DatesTable, ::testing::ValuesIn(dating_cases),
                         [](const ::testing::TestParamInfo<DatingCase>& info) {
                             return std::string(info.param.name);
                         });

using Dates = ForestTest;

TEST_F(Dates, EmptyForestIsDatedAgainOnEveryCall)
{
    EXPECT_EQ(wood->compute_dates(), 0);
    EXPECT_TRUE(wood->loop_detection().empty());
    declare({"a"});
    eq(0, {});
    wood->update_nb_level(0);
    // The level count stayed 0, so loop_detection dates the new equation.
    EXPECT_TRUE(wood->loop_detection().empty());
    EXPECT_EQ(wood->nb_level, 1);
}

TEST_F(Dates, DatedForestIsNotDatedAgain)
{
    declare({"x", "a", "b"});
    eq(1, {0});
    eq(2, {1});
    wood->update_nb_level(5);
    wood->exp_table[1]->early_date = 9;
    wood->late_dates[0] = 4;
    EXPECT_EQ(wood->compute_dates(), 5);
    EXPECT_EQ(wood->exp_table[1]->early_date, 9);
    EXPECT_EQ(wood->exp_table[2]->early_date, 0);
    EXPECT_EQ(wood->late_dates[0], 4);
}

TEST_F(Dates, EarlyDatesAreNotResetByTheDating)
{
    // An equation already dated above its dependencies keeps its date, and
    // its readers are dated behind it.
    declare({"x", "a", "b"});
    eq(1, {0});
    eq(2, {1});
    wood->exp_table[1]->early_date = 3;
    wood->update_nb_level(0);
    EXPECT_EQ(wood->compute_dates(), 5);
    EXPECT_EQ(wood->exp_table[1]->early_date, 3);
    EXPECT_EQ(wood->exp_table[2]->early_date, 4);
}

TEST_F(Dates, HighStartingDatesStopTheWalksOnTheLevelLimit)
{
    // b = a, a = k, k constant dated 5: raising a to 6 passes 2 n = 6 and
    // the walk stops before b, which was dated earlier on.
    declare({"b", "a", "k"});
    eq(0, {1});
    eq(1, {2});
    eq(2, {})->early_date = 5;
    wood->update_nb_level(0);
    EXPECT_EQ(wood->compute_dates(), 7);
    EXPECT_EQ(wood->exp_table[0]->early_date, 1);
    EXPECT_EQ(wood->exp_table[1]->early_date, 6);
    EXPECT_EQ(wood->exp_table[2]->early_date, 5);
    EXPECT_EQ(wood->late_dates[0], 0);
    EXPECT_EQ(wood->late_dates[1], 1);
    EXPECT_EQ(wood->late_dates[2], 2);
    EXPECT_EQ(wood->loop_detection(), (std::list<long>{1, 2}));
}

TEST_F(Dates, ListedDatingWithoutLevelsDatesTheWholeForest)
{
    declare({"x", "a", "b", "c"});
    eq(1, {0});
    eq(2, {1});
    eq(3, {2, 0});
    wood->update_nb_level(0);
    std::list<long> only_c = {3};
    EXPECT_EQ(wood->compute_dates(only_c), 4);
    EXPECT_EQ(wood->exp_table[1]->early_date, 1);
    EXPECT_EQ(wood->exp_table[2]->early_date, 2);
    EXPECT_EQ(wood->late_dates[0], 3);
}

TEST_F(Dates, ListedDatingAddsToAnExistingDating)
{
    declare({"x", "a", "b", "c"});
    eq(1, {0});
    eq(2, {1});
    wood->compute_dates();
    // c arrives after the dating; only the listed variables are walked.
    eq(3, {2, 0});
    std::list<long> l = {0, 3, 2};
    EXPECT_EQ(wood->compute_dates(l), 4);
    EXPECT_EQ(wood->exp_table[3]->early_date, 3);
    EXPECT_EQ(wood->late_dates[3], 0);
    EXPECT_EQ(wood->late_dates[2], 1);
    EXPECT_EQ(wood->late_dates[1], 2);
    EXPECT_EQ(wood->late_dates[0], 3);

    // Without c in the list its dependencies keep their old late dates.
    wood->late_dates[2] = 0;
    wood->late_dates[1] = 1;
    std::list<long> l2 = {2};
    wood->compute_dates(l2);
    EXPECT_EQ(wood->late_dates[2], 0);
    EXPECT_EQ(wood->late_dates[1], 1);
}

TEST_F(Dates, PropagationWalksStopOnLowerDates)
{
    declare({"x", "a", "b"});
    eq(1, {0});
    eq(2, {1});
    wood->early_propagation(1, 4);
    EXPECT_EQ(wood->exp_table[1]->early_date, 4);
    EXPECT_EQ(wood->exp_table[2]->early_date, 5);
    EXPECT_EQ(wood->nb_level, 6);
    wood->early_propagation(1, 2);  // lower: nothing changes
    EXPECT_EQ(wood->exp_table[2]->early_date, 5);

    wood->late_propagation(2, 1);
    EXPECT_EQ(wood->late_dates[2], 1);
    EXPECT_EQ(wood->late_dates[1], 2);
    EXPECT_EQ(wood->late_dates[0], 3);  // a variable without equation is dated too
}

TEST_F(Dates, PertIsTheWholeForestDating)
{
    declare({"x", "a"});
    eq(1, {0});
    EXPECT_EQ(PERT(wood), 2);
}

// A chain as deep as real circuits overflow a recursive walk with.
TEST_F(Dates, DeepChainIsDatedWithoutRecursion)
{
    const long n = 200000;
    declare({"in"});
    for (long i = 1; i < n; i++) wood->New_var_last("v" + std::to_string(i));
    for (long i = 1; i < n; i++) new Bddexpression("v", wood, v(i), v(i - 1), 0, 0);
    EXPECT_EQ(wood->compute_dates(), n);
    EXPECT_EQ(wood->exp_table[n - 1]->early_date, n - 1);
    EXPECT_EQ(wood->late_dates[0], n - 1);
    EXPECT_TRUE(wood->loop_detection().empty());
    EXPECT_EQ(wood->up_critical_path(n - 1, 1, 1), n);
    EXPECT_EQ(wood->down_critical_path(0, 1, 0), n - 1);
    EXPECT_EQ(wood->up_dependances(n - 1, 1, {}).size(), static_cast<size_t>(n - 1));
    EXPECT_EQ(wood->down_dependances(0, 1, {}).size(), static_cast<size_t>(n - 1));
}

TEST_F(Dates, LongCycleIsFoundWithoutRecursion)
{
    const long n = 50000;
    for (long i = 0; i < n; i++) wood->New_var_last("v" + std::to_string(i));
    for (long i = 0; i < n; i++) new Bddexpression("v", wood, v(i), v((i + 1) % n), 0, 0);
    wood->compute_dates();
    EXPECT_GT(wood->nb_level, 2 * n);
    EXPECT_EQ(wood->loop_detection().size(), static_cast<size_t>(n));
}

// ---------------------------------------------------------------------------
// Critical paths and closures on the chain x, a = f(x), b = f(a), c = f(b, x)

class DatesChain : public ForestTest {
protected:
    void SetUp() override
    {
        ForestTest::SetUp();
        declare({"x", "a", "b", "c"});
        eq(1, {0});
        eq(2, {1});
        eq(3, {2, 0});
    }
};

TEST_F(DatesChain, CriticalPathsWithUnitWeights)
{
    EXPECT_EQ(wood->down_critical_path(1, 1, 0), 2);
    EXPECT_EQ(wood->down_critical_path(0, 1, 0), 3);
    EXPECT_EQ(wood->up_critical_path(3, 1, 1), 4);
    EXPECT_EQ(wood->up_critical_path(1, 1, 1), 2);
    EXPECT_EQ(wood->up_critical_path(0, 1, 7), 7);  // no equation: the weight given
}

TEST_F(DatesChain, CriticalPathsSumTheHeaviestChain)
{
    wood->exp_table[1]->setW(5);
    wood->exp_table[2]->setW(2);
    wood->exp_table[3]->setW(10);
    // Readers of x: a (5, then b 2, then c 10) or c (10) directly.
    EXPECT_EQ(wood->down_critical_path(0, 1, 100), 117);
    // From c: its own 10, then b 2, then a 5.
    EXPECT_EQ(wood->up_critical_path(3, 1, 0), 17);
}

TEST_F(DatesChain, ClosuresOfReadersAndDependencies)
{
    EXPECT_EQ(wood->up_dependances(3, 1, {}), (std::set<long>{0, 1, 2}));
    EXPECT_EQ(wood->down_dependances(0, 1, {}), (std::set<long>{1, 2, 3}));
    // A variable already in the start set is not walked through.
    EXPECT_EQ(wood->down_dependances(0, 1, {1}), (std::set<long>{1, 3}));
    EXPECT_EQ(wood->up_dependances(0, 1, {}), (std::set<long>{}));
}

TEST_F(DatesChain, WalksStoppedByTheDepthLimitWarnOncePerStop)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->down_critical_path(0, 4, 0), 0);
    std::string err = testing::internal::GetCapturedStderr();
    std::string one =
        "WARNING in Bddexpressionwood::down_critical_path():\n"
        "   possible infinite recursion due to a signals cycle\n";
    EXPECT_EQ(err, one + one);  // readers a and c of x

    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->down_dependances(0, 4, {}), (std::set<long>{1, 3}));
    err = testing::internal::GetCapturedStderr();
    one = "WARNING in Bddexpressionwood::down_dependances():\n"
          "   possible infinite recusion due to a signals cycle\n";
    EXPECT_EQ(err, one + one);

    testing::internal::CaptureStderr();
    EXPECT_EQ(wood->up_dependances(3, 3, {}), (std::set<long>{0, 1, 2}));
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "WARNING in Bddexpressionwood::up_dependances():\n"
              "   possible infinite recursion due to a signals cycle\n");
}

TEST(DatesReencoding, MapsEveryElementThroughTheTable)
{
    long table[4] = {0, 7, 5, 7};
    EXPECT_EQ(set_reencoding({1, 3}, table), (std::set<long>{7}));
    EXPECT_EQ(set_reencoding({0, 2}, table), (std::set<long>{0, 5}));
    EXPECT_TRUE(set_reencoding({}, table).empty());
}

// ---------------------------------------------------------------------------
// Cycles in the critical paths

class DatesCycle : public ForestTest {
protected:
    void SetUp() override
    {
        ForestTest::SetUp();
        declare({"x", "p", "q"});
        eq(1, {0, 2});
        eq(2, {1});
    }
};

TEST_F(DatesCycle, UpCriticalPathStopsAtTheDepthLimitAndChangesNothing)
{
    std::ostringstream before;
    before << *wood;
    bdd p_right = wood->exp_table[1]->bddexp;
    bdd q_right = wood->exp_table[2]->bddexp;

    testing::internal::CaptureStderr();
    long r = wood->up_critical_path(1, 1, 1);
    std::string err = testing::internal::GetCapturedStderr();
    // p(1) q(2) p(3): at depth 3 = n the walk stops before q.
    EXPECT_EQ(r, 4);
    EXPECT_EQ(err,
              "WARNING in Bddexpressionwood::up_critical_path():\n"
              "   possible infinite recursion due to a signals cycle\n");

    std::ostringstream after;
    after << *wood;
    EXPECT_EQ(after.str(), before.str());
    EXPECT_TRUE(wood->exp_table[1]->bddexp == p_right);
    EXPECT_TRUE(wood->exp_table[2]->bddexp == q_right);
}

TEST_F(DatesCycle, DownCriticalPathStopsAtTheDepthLimit)
{
    testing::internal::CaptureStderr();
    long r = wood->down_critical_path(0, 1, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, 2);  // p, q; p again would be at depth 4
    EXPECT_EQ(err,
              "WARNING in Bddexpressionwood::down_critical_path():\n"
              "   possible infinite recursion due to a signals cycle\n");
}

TEST_F(DatesCycle, SelfReadingEquationStopsUpWalkWithWarning)
{
    // The right-member replacement walks the up path from its variable.
    testing::internal::CaptureStderr();
    wood->exp_table[2]->setBddExp(AND(v(1), v(2)));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING in Bddexpressionwood::up_critical_path():\n"), std::string::npos);
    EXPECT_EQ(wood->readers[2], (std::set<long>{1, 2}));
}

// ---------------------------------------------------------------------------
// Dissolving a local

TEST_F(Dates, UselessLocalMovesItsRightMemberIntoItsReaders)
{
    declare({"x", "y", "z", "a", "b", "c"});
    eq(3, {0, 1});  // a = x y
    eq(4, {3, 2});  // b = a z
    eq(5, {3});     // c = a
    wood->useless_local(3);
    EXPECT_TRUE(wood->exp_table[4]->bddexp == AND(AND(v(0), v(1)), v(2)));
    EXPECT_TRUE(wood->exp_table[5]->bddexp == AND(v(0), v(1)));
    EXPECT_EQ(wood->exp_table[4]->dependances, (std::set<long>{0, 1, 2}));
    EXPECT_EQ(wood->readers[0], (std::set<long>{4, 5}));
    EXPECT_EQ(wood->readers[1], (std::set<long>{4, 5}));
    EXPECT_TRUE(wood->readers[3].empty());
    // a stays registered with its right member; nothing reads it.
    ASSERT_NE(wood->exp_table[3], nullptr);
    EXPECT_TRUE(wood->exp_table[3]->bddexp == AND(v(0), v(1)));
}

TEST_F(Dates, UselessLocalLeavesUnreadOrConstantEquations)
{
    declare({"x", "a", "k", "b"});
    eq(1, {0});  // a, read by nobody
    eq(2, {});   // k, constant
    eq(3, {2});  // b reads k
    wood->useless_local(1);
    wood->useless_local(2);
    wood->useless_local(0);  // no equation
    EXPECT_EQ(wood->readers[0], (std::set<long>{1}));
    EXPECT_EQ(wood->readers[2], (std::set<long>{3}));
    EXPECT_TRUE(wood->exp_table[3]->bddexp == v(2));
}

using DatesDeathTest = ForestTest;

TEST_F(DatesDeathTest, UselessLocalStopsOnSelfDependence)
{
    declare({"s", "t"});
    eq(0, {0, 1});
    EXPECT_EXIT(wood->useless_local(0), ::testing::ExitedWithCode(1),
                "ERROR: detected self-dependance about variable : 0 !!!\n"
                "in associated wood:\n"
                "wood Bddexpression statistics:");
}

// ---------------------------------------------------------------------------
// Reader sets

TEST_F(Dates, GlobalRebuildRestoresTheReaderSets)
{
    declare({"x", "a", "b"});
    eq(1, {0});
    eq(2, {0, 1});
    wood->readers[0] = {2, 7};
    wood->readers[1].clear();
    wood->readers[2] = {1};

    testing::internal::CaptureStderr();
    std::ostringstream unused;
    wood->coherence_dependances_check(unused);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "incoherence sur table des amonts pour la variable 0: calcule: {1,2} trouve{2,7}\n"
              "incoherence sur table des amonts pour la variable 1: calcule: {2} trouve{}\n"
              "incoherence sur table des amonts pour la variable 2: calcule: {} trouve{1}\n");
    EXPECT_TRUE(unused.str().empty());

    wood->internal_global_build_dependances();
    EXPECT_EQ(wood->readers[0], (std::set<long>{1, 2}));
    EXPECT_EQ(wood->readers[1], (std::set<long>{2}));
    EXPECT_TRUE(wood->readers[2].empty());
    testing::internal::CaptureStderr();
    wood->coherence_dependances_check(unused);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---------------------------------------------------------------------------
// Late date of an equation

TEST_F(Dates, SetLateDateWritesTheForestsEntry)
{
    declare({"x", "a"});
    Bddexpression* a = eq(1, {0});
    a->setLateDate(6);
    EXPECT_EQ(wood->late_dates[1], 6);

    Bddexpression loose;
    testing::internal::CaptureStderr();
    loose.setLateDate(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "internal error in Bddexpression::setLateDate(): no wood found!\n");
}

// ---------------------------------------------------------------------------
// Older stand-alone dating

TEST_F(Dates, LearnDependanceRaisesDatesOneStep)
{
    declare({"x", "a", "b"});
    Bddexpression* a = eq(1, {0});
    Bddexpression* b = eq(2, {1});
    long dates[3] = {0, 0, 0};
    int flag = 5;
    EXPECT_EQ(learn_upstream_dependance(3, dates, *b, &flag), 1);
    EXPECT_EQ(dates[2], 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(learn_upstream_dependance(3, dates, *b, &flag), 0);
    EXPECT_EQ(learn_upstream_dependance(3, dates, *a, &flag), 1);
    EXPECT_EQ(dates[1], 1);

    long late[3] = {0, 4, 0};
    EXPECT_EQ(learn_downstream_dependance(3, late, *a, &flag), 1);
    EXPECT_EQ(late[0], 5);
    EXPECT_EQ(flag, 0);
    long high[3] = {0, 0, 5};
    EXPECT_EQ(learn_upstream_dependance(3, high, *b, &flag), 0);  // b is not below a
    EXPECT_EQ(learn_downstream_dependance(3, high, *b, &flag), 1);
    EXPECT_EQ(high[1], 6);
    EXPECT_EQ(flag, 1);  // 6 >= 2 x 3

    testing::internal::CaptureStderr();
    EXPECT_EQ(learn_upstream_dependance(2, dates, *b, &flag), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "INTERNAL ERROR in learn_upstream_dependance()\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(learn_downstream_dependance(2, dates, *b, &flag), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "INTERNAL ERROR in learn_downstream_dependance()\n");
}

TEST_F(Dates, PertOriginalVersionDatesAnArrayOfEquations)
{
    declare({"x", "a", "b", "c"});
    Bddexpression* t[3] = {eq(1, {0}), eq(2, {1}), eq(3, {2, 0})};
    EXPECT_EQ(PERT_original_version(0, t), 0);
    EXPECT_EQ(PERT_original_version(3, t), 4);
    EXPECT_EQ(t[0]->early_date, 1);
    EXPECT_EQ(t[1]->early_date, 2);
    EXPECT_EQ(t[2]->early_date, 3);
    EXPECT_EQ(wood->late_dates[1], 2);
    EXPECT_EQ(wood->late_dates[2], 1);
    EXPECT_EQ(wood->late_dates[3], 0);
}

TEST_F(Dates, PertOriginalVersionNormalisesToTheLeastDate)
{
    declare({"a", "b"});
    Bddexpression* t[2] = {eq(0, {}), eq(1, {0})};
    t[0]->early_date = 1;
    EXPECT_EQ(PERT_original_version(2, t), 2);
    EXPECT_EQ(t[0]->early_date, 0);
    EXPECT_EQ(t[1]->early_date, 1);
}

TEST_F(Dates, PertOriginalVersionReportsACycleAndKeepsTheDates)
{
    declare({"x", "p", "q"});
    Bddexpression* t[2] = {eq(1, {0, 2}), eq(2, {1})};
    t[0]->early_date = 4;
    testing::internal::CaptureStdout();
    EXPECT_EQ(PERT_original_version(2, t), -1);
    std::string out = testing::internal::GetCapturedStdout();
    std::ostringstream want;
    want << "CYCLE DE CAUSALITE SUR:\n" << *t[0] << "\n" << *t[1] << "\n\n";
    EXPECT_EQ(out, want.str());
    EXPECT_EQ(t[0]->early_date, 4);
    EXPECT_EQ(t[1]->early_date, 0);
}

TEST_F(Dates, PertOriginalVersionOverObjects)
{
    declare({"x", "a"});
    eq(1, {0});
    Bddexpression copies[1] = {Bddexpression(*wood->exp_table[1])};
    EXPECT_EQ(PERT_original_version(1, copies), 2);
    EXPECT_EQ(copies[0].early_date, 1);
    EXPECT_EQ(wood->exp_table[1]->early_date, 0);
}

}  // namespace
