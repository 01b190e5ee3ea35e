// Association of a function with a variable: the table stays developed and
// keeps the polarity of what it stores.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bddpp.h"

namespace {

class Assoc : public ::testing::Test {
public:
    bddpp_manager man;
    bdd a, b, c, d;

    void SetUp() override
    {
        a = man.New_var_last("a");
        b = man.New_var_last("b");
        c = man.New_var_last("c");
        d = man.New_var_last("d");
    }

    bdd AND(const bdd& p, const bdd& q) { return man.Bdd_and(p, q); }
    bdd OR(const bdd& p, const bdd& q) { return man.Bdd_or(p, q); }
    bdd NOT(const bdd& p) { return man.Bdd_not(p); }
    bdd XOR(const bdd& p, const bdd& q) { return man.Bdd_xor(p, q); }

    void expect_table(const std::vector<bdd>& want, const char* where)
    {
        for (long i = 0; i < (long)want.size(); i++)
            EXPECT_TRUE(man.Bdd_assoc_of_index(i) == want[i])
                << where << ": association of " << man.Name_var_by_index(i);
    }
};

TEST_F(Assoc, EachVariableStartsWithItsOwnLiteral)
{
    expect_table({a, b, c, d}, "fresh");
    EXPECT_EQ(man.Bdd_assoc_of_index(-1).node(), nullptr);
    EXPECT_EQ(man.Bdd_assoc_of_index(4).node(), nullptr);

    bddpp_manager copy(&man);
    for (long i = 0; i < 4; i++)
        EXPECT_TRUE(copy.Bdd_assoc_of_index(i) == copy.Bdd_var_by_index(i));
}

// Each step: associate f with v, then the whole table.
TEST_F(Assoc, TableStaysDevelopedAndKeepsPolarity)
{
    man.Bdd_assoc_bdd_to_var(NOT(c), b);
    // A complemented function is stored as such, not as its complement.
    expect_table({a, NOT(c), c, d}, "b := !c");
    EXPECT_EQ(man.Bdd_assoc_of_index(1).link_type(), -1);

    // b is developed into !c on the way in.
    man.Bdd_assoc_bdd_to_var(AND(b, d), a);
    expect_table({AND(NOT(c), d), NOT(c), c, d}, "a := b.d");

    // c gets a function free of c: every association that reads c is
    // developed with it.
    man.Bdd_assoc_bdd_to_var(NOT(d), c);
    expect_table({d, d, NOT(d), d}, "c := !d");
    EXPECT_EQ(man.Bdd_assoc_of_index(0).link_type(), 1);
}

TEST_F(Assoc, SelfDependentAssociationIsNotSubstituted)
{
    man.Bdd_assoc_bdd_to_var(XOR(a, b), a);
    expect_table({XOR(a, b), b, c, d}, "a := a xor b");

    // a's association reads a itself, so b's function keeps a; b is then
    // replaced by !a inside a's association: a xor !a.
    man.Bdd_assoc_bdd_to_var(NOT(a), b);
    expect_table({man.Bdd_one(), NOT(a), c, d}, "b := !a");
}

TEST_F(Assoc, AssociationReadingItsVariableLeavesOthersAlone)
{
    man.Bdd_assoc_bdd_to_var(OR(b, c), a);
    man.Bdd_assoc_bdd_to_var(AND(b, NOT(d)), b);
    // b's function reads b: a's association keeps b.
    expect_table({OR(b, c), AND(b, NOT(d)), c, d}, "b := b.!d");
}

TEST_F(Assoc, MatchingConstantsChangeNothing)
{
    man.Bdd_assoc_bdd_to_var(NOT(c), b);
    man.Bdd_assoc_bdd_to_var(man.Bdd_one(), man.Bdd_one());
    man.Bdd_assoc_bdd_to_var(man.Bdd_zero(), man.Bdd_zero());
    expect_table({a, NOT(c), c, d}, "constants");
}

struct BadTarget {
    const char* what;
    int v;       // 0 constant 1, 1 constant 0, 2 !a, 3 a.b
    int f;       // 0 b, 1 constant 1
    const char* replace_line;
};

TEST_F(Assoc, SecondArgumentNotAVariableEndsTheProgram)
{
    const std::vector<BadTarget> cases = {
        {"constant 1", 0, 0, "replace from: 1 by expression: b"},
        {"constant 0 with f = 1", 1, 1, "replace from: 0 by expression: 1"},
        {"negative literal", 2, 0, "replace from: !a by expression: b"},
        {"product", 3, 0, "replace from: a\\.b by expression: b"},
    };
    for (const BadTarget& bt : cases) {
        bdd v = bt.v == 0 ? man.Bdd_one() : bt.v == 1 ? man.Bdd_zero() : bt.v == 2 ? NOT(a) : AND(a, b);
        bdd f = bt.f == 0 ? b : man.Bdd_one();
        std::string re = std::string("^error in bddpp_manager::Bdd_assoc_bdd_to_var\\(\\):\n"
                                     "     second parameter is not a var !\n") +
                         bt.replace_line + "\n$";
        EXPECT_EXIT(man.Bdd_assoc_bdd_to_var(f, v), ::testing::ExitedWithCode(1), re) << bt.what;
    }
}

// The table holds this manager's nodes under this manager's indices: an
// empty handle, or a handle of another manager (whose variable index may lie
// beyond this table), is refused before anything is stored.
TEST_F(Assoc, HandleNotOfThisManagerEndsTheProgram)
{
    bddpp_manager other;
    for (int k = 0; k < 40; k++) other.New_var_last("o" + std::to_string(k));
    bdd far = other.Bdd_var_by_index(39);
    const char* re = "^error in bddpp_manager::Bdd_assoc_bdd_to_var\\(\\):\n"
                     "     bdd not allocated or associated with a bad BDD manager !\n$";
    EXPECT_EXIT(man.Bdd_assoc_bdd_to_var(bdd(), a), ::testing::ExitedWithCode(1), re);
    EXPECT_EXIT(man.Bdd_assoc_bdd_to_var(far, a), ::testing::ExitedWithCode(1), re);
    EXPECT_EXIT(man.Bdd_assoc_bdd_to_var(b, far), ::testing::ExitedWithCode(1), re);
    EXPECT_EXIT(man.Bdd_assoc_bdd_to_var(b, bdd()), ::testing::ExitedWithCode(1), re);
}

// The readers of the table see the stored polarity.
TEST_F(Assoc, FollowAssocReadsThePolarity)
{
    man.Bdd_assoc_bdd_to_var(NOT(c), b);
    int num = 0;
    EXPECT_TRUE(man.Bdd_follow_assoc(b, &num) == NOT(c));
    EXPECT_EQ(num, -1);
    EXPECT_TRUE(man.Bdd_follow_assoc(AND(a, b), &num) == AND(a, NOT(c)));
}

TEST_F(Assoc, DebugVariablesPrintsThePolarity)
{
    man.Bdd_assoc_bdd_to_var(NOT(c), b);
    std::ostringstream os;
    man.debug_variables(os);
    EXPECT_EQ(os.str(), "a --> a\nb --> not c\nc --> c\nd --> d\n");
}

} // namespace
