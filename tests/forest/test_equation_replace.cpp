// Replacing a registered equation's right member with setBddExp(bdd),
// append_or_exp and append_and_exp: the reader links follow, and the
// critical-path walks that check the new member stay quiet on a forest
// without cycle.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forest_fixture.h"

namespace {

using Set = std::set<long>;

// a(0) = b & c, d(3) = a, b(1) and c(2) inputs, e(4) spare.
class Replace : public ForestTest {
protected:
    Bddexpression* a = nullptr;
    Bddexpression* d = nullptr;
    void SetUp() override
    {
        ForestTest::SetUp();
        declare({"a", "b", "c", "d", "e"});
        a = eq(0, {1, 2});
        d = eq(3, {0});
    }
    // Every reader link matches a dependency and back.
    void expect_coherent()
    {
        for (long x = 0; x < wood->Nb_bdd_vars(); x++) {
            Set expected;
            for (long k = 0; k < wood->Nb_bdd_vars(); k++)
                if (wood->exp_table[k] != nullptr && wood->exp_table[k]->dependances.count(x))
                    expected.insert(k);
            EXPECT_EQ(readers_of(x), expected) << "readers of " << x;
        }
    }
};

TEST_F(Replace, NewRightMemberMovesTheReaderLinks)
{
    testing::internal::CaptureStderr();
    a->setBddExp(OR(v(2), NOT(v(4))));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(a->bddexp, OR(v(2), NOT(v(4))));
    EXPECT_EQ(a->abstraction, 0);
    EXPECT_EQ(a->dependances, (Set{2, 4}));
    EXPECT_TRUE(readers_of(1).empty());
    EXPECT_EQ(readers_of(2), (Set{0}));
    EXPECT_EQ(readers_of(4), (Set{0}));
    EXPECT_EQ(readers_of(0), (Set{3}));
    expect_coherent();
}

TEST_F(Replace, ConstantRightMemberLeavesEveryReaderSet)
{
    a->setBddExp(man->Bdd_zero());
    EXPECT_TRUE(a->dependances.empty());
    EXPECT_TRUE(readers_of(1).empty());
    EXPECT_TRUE(readers_of(2).empty());
    for (long x = 0; x < wood->Nb_bdd_vars(); x++) EXPECT_EQ(readers_of(x).count(0), 0u) << x;
    expect_coherent();
}

TEST_F(Replace, AbstractEquationBecomesConcrete)
{
    Set deps{1};
    Bddexpression* x = new Bddexpression(4, wood, nullptr, &deps, "f", 0, 0);
    x->setBddExp(v(2));
    EXPECT_EQ(x->abstraction, 0);
    EXPECT_EQ(x->dependances, (Set{2}));
    EXPECT_EQ(readers_of(1), (Set{0}));
    EXPECT_EQ(readers_of(2), (Set{0, 4}));
}

struct AppendCase {
    const char* what;
    bool use_or;
    int g;  // 1: constant 1, 0: constant 0, 2: variable e
};

TEST_F(Replace, AppendOrAndAnd)
{
    const std::vector<AppendCase> cases = {
        {"or 1", true, 1}, {"and 1", false, 1}, {"or 0", true, 0},
        {"and 0", false, 0}, {"or e", true, 2}, {"and e", false, 2},
    };
    for (const AppendCase& c : cases) {
        a->setBddExp(AND(v(1), v(2)));
        bdd before = a->bddexp;
        bdd g = c.g == 1 ? man->Bdd_one() : c.g == 0 ? man->Bdd_zero() : v(4);
        if (c.use_or)
            a->append_or_exp(g);
        else
            a->append_and_exp(g);
        bdd expected = c.use_or ? OR(g, before) : AND(g, before);
        EXPECT_EQ(a->bddexp, expected) << c.what;
        EXPECT_EQ(a->dependances, man->set_of_index_depend_on(expected)) << c.what;
        expect_coherent();
    }
    // The edge cases in words: or with 1 is constant 1 reading nothing,
    // and with 1 changes nothing.
    a->setBddExp(AND(v(1), v(2)));
    a->append_or_exp(man->Bdd_one());
    EXPECT_EQ(a->bddexp, man->Bdd_one());
    EXPECT_TRUE(a->dependances.empty());
    a->setBddExp(AND(v(1), v(2)));
    a->append_and_exp(man->Bdd_one());
    EXPECT_EQ(a->bddexp, AND(v(1), v(2)));
}

struct ReplaceRefusal {
    const char* what;
    void (*call)(Bddexpression&, bdd);
    const char* first_line;
};

TEST_F(Replace, WithoutForestNothingChanges)
{
    const std::vector<ReplaceRefusal> cases = {
        {"setBddExp", [](Bddexpression& e, bdd f) { e.setBddExp(f); },
         "In Bddexpression::setBddExp(): \n"},
        {"append_or_exp", [](Bddexpression& e, bdd f) { e.append_or_exp(f); },
         "In Bddexpression::append_or_exp(): \n"},
        {"append_and_exp", [](Bddexpression& e, bdd f) { e.append_and_exp(f); },
         "In Bddexpression::append_and_exp(): \n"},
    };
    for (const ReplaceRefusal& c : cases) {
        Bddexpression e;
        e.bddexp = v(1);
        testing::internal::CaptureStderr();
        c.call(e, v(2));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(c.first_line) + "   no wood defined! Aborted  ...\n")
            << c.what;
        EXPECT_EQ(e.bddexp, v(1)) << c.what;
        EXPECT_EQ(e.abstraction, 1) << c.what;
    }
}

// A right member reading its own variable: the variable becomes its own
// reader; the up walk meets the cycle, warns and stops instead of running
// away, and the forest is left as the replacement made it.
TEST_F(Replace, SelfReadingRightMemberIsReportedByTheUpWalk)
{
    testing::internal::CaptureStderr();
    a->setBddExp(AND(v(0), v(1)));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING in Bddexpressionwood::up_critical_path():\n"), std::string::npos)
        << err;
    EXPECT_EQ(a->bddexp, AND(v(0), v(1)));
    EXPECT_EQ(a->dependances, (Set{0, 1}));
    EXPECT_EQ(readers_of(0), (Set{0, 3}));
    EXPECT_EQ(readers_of(1), (Set{0}));
    EXPECT_TRUE(readers_of(2).empty());
}

}  // namespace
