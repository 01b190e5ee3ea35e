// Diagnostic texts of equations and forests: the one-line equation text,
// the forest statistics and dump, and the dependency tree of the loop report.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "forest_fixture.h"

namespace {

// Formats the pointer with the same stream operator as the diagnostics, so expected texts hold
// whatever form the platform gives to addresses.
std::string address_of(const void* p)
{
    std::ostringstream os;
    os << p;
    return os.str();
}

// The text of an equation, checked to start with its address in brackets,
// which is then left out.
std::string text_without_address(const Bddexpression& e)
{
    std::ostringstream os;
    os << e;
    std::string s = os.str();
    std::string head = "(" + address_of(&e) + ") ";
    // A mismatch is recorded but does not stop the helper, so the rest of the text is still
    // returned and compared.
    EXPECT_EQ(s.substr(0, head.size()), head);
    return s.substr(head.size());
}

// Builds the rows for levels 0 to levels inclusive. Vectors shorter than that are padded with
// empty rows, so callers list only the leading levels. Entries carry their own trailing space, as
// in "1 ", because the statistics write a space after each index.
std::string level_rows(long levels, const std::vector<std::string>& early,
                       const std::vector<std::string>& late)
{
    std::string s;
    for (long i = 0; i <= levels; i++) {
        s += "      level: " + std::to_string(i) + "\n";
        s += "        early date: " + (i < (long)early.size() ? early[i] : "") + "\n";
        s += "        late date: " + (i < (long)late.size() ? late[i] : "") + "\n";
    }
    return s;
}

using Diag = ForestTest;

// Goes through the forms of the one-line text: concrete, negated, abstract with and without a
// right member, and with no sides at all. The equations made with new are registered and left to
// the forest, while bare is a local that never enters the table.
TEST_F(Diag, EquationTexts)
{
    declare({"x", "y", "a", "b", "c", "d"});
    Bddexpression* a = eq(2, {0, 1});
    EXPECT_EQ(text_without_address(*a), "<a> [type:0]a = x * y  weight: 1 usertype: 0");
    a->setW(-4);
    // The user type appears twice in the text, in the bracket after the name and again at the end,
    // so both must change.
    a->setUserType(1);
    EXPECT_EQ(text_without_address(*a), "<a> [type:1]a = x * y  weight: -4 usertype: 1");

    Bddexpression* neg = new Bddexpression("b", wood, v(3), NOT(v(0)), 0, 0);
    EXPECT_EQ(text_without_address(*neg), "<b> [type:0]b = !x  weight: 1 usertype: 0");

    // Abstract with a right member: the cover, then the warning.
    Bddexpression* both = new Bddexpression("c", wood, v(4), AND(v(0), v(1)), "fext", 0, 0, 1);
    // The warning follows the cover with no space between, hence "ywarning". The function name
    // makes the equation abstract although its right member is kept.
    EXPECT_EQ(text_without_address(*both),
              "<c> [type:1]c = x * ywarning ABSTRACTION by fext()!  weight: 1 usertype: 1");

    std::set<long> deps = {0};
    // Built from an index alone, so the name d is taken from variable 5.
    Bddexpression* abs = new Bddexpression(5, wood, deps, "fd", 0, 0);
    EXPECT_EQ(text_without_address(*abs), "<d> [type:0]d = fd()  weight: 1 usertype: 0");

    // Forest without left variable or right member.
    Bddexpression bare(wood);
    // A new equation is abstract, so its empty function name is written as "()". Once the flag is
    // 0 the absent right member becomes "--".
    EXPECT_EQ(text_without_address(bare), "<> [type:0]- = ()  weight: 1 usertype: 0");
    bare.setAbstraction(0);
    EXPECT_EQ(text_without_address(bare), "<> [type:0]- = --  weight: 1 usertype: 0");
}

TEST_F(Diag, EquationTextsWithoutForestOrManager)
{
    // Without a forest the weight and user type are left out altogether, and a non-abstract
    // equation has nothing after its type.
    Bddexpression loose("n", nullptr, bdd(), bdd(), 0, 0);
    EXPECT_EQ(text_without_address(loose), "<n> [type:0]- = ()");
    loose.setExpDef("g");
    EXPECT_EQ(text_without_address(loose), "<n> [type:0]- = g()");
    loose.setAbstraction(0);
    EXPECT_EQ(text_without_address(loose), "<n> [type:0]");

    Bddexpressionwood* bare_wood = new Bddexpressionwood();
    // The manager is taken out only for the checks, which show that a forest without one still
    // gets the weight and user type written.
    bddpp_manager* keep = bare_wood->pbddman;
    bare_wood->pbddman = nullptr;
    Bddexpression e(bare_wood);
    e.setExpDef("h");
    EXPECT_EQ(text_without_address(e), "<> [type:0]- = h()  weight: 1 usertype: 0");
    e.setAbstraction(0);
    EXPECT_EQ(text_without_address(e), "<> [type:0]- = --  weight: 1 usertype: 0");
    EXPECT_EQ(e.debug_in_string(), "<> - = --  weight: 1 usertype: 0");
    // The forest must have its manager back before it is destroyed, or nothing would release it.
    bare_wood->pbddman = keep;
    delete bare_wood;
}

// This form has neither address nor type, and writes a negative weight as its unsigned 64-bit
// value: -3 becomes 2^64 - 3, which ends in 613. The stream operator keeps the sign.
TEST_F(Diag, DebugInStringWritesNumbersUnsigned)
{
    declare({"x", "y", "a"});
    Bddexpression* a = eq(2, {0, 1});
    EXPECT_EQ(a->debug_in_string(), "<a> a = x * y  weight: 1 usertype: 0");
    a->setW(-3);
    EXPECT_EQ(a->debug_in_string(), "<a> a = x * y  weight: 18446744073709551613 usertype: 0");
    Bddexpression loose("n", nullptr, bdd(), bdd(), 0, 0);
    EXPECT_EQ(loose.debug_in_string(), "<n> - = ()");
}

TEST_F(Diag, AfficheLevelWritesNamesAndValues)
{
    declare({"a", "b"});
    long values[2] = {3, -1};
    testing::internal::CaptureStdout();
    affiche_level(2, man, values);
    // A count of 0 reads no value and still ends the line, which gives the second newline of the
    // expected text.
    affiche_level(0, man, values);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a:3 b:-1 \n\n");
}

TEST_F(Diag, DumpOfADatedChain)
{
    declare({"x", "a", "b", "c"});
    Bddexpression* a = eq(1, {0});
    Bddexpression* b = eq(2, {1});
    Bddexpression* c = eq(3, {2, 0});
    // Early dates follow the chain: a gets 1, b 2 and c 3, so there are 4 levels. Late dates run
    // back from c at 0 through b at 1 and a at 2 to x at 3. The level rows skip x because it has
    // no equation; its late date shows only in the equations list.
    wood->compute_dates();
    std::ostringstream os;
    os << *wood;
    std::string want =
        "wood Bddexpression statistics:\n"
        "  - adress: " + address_of(wood) + "\n"
        "  - bbd variables number of the bdd manager: 4\n"
        "  - variables number used : 4\n"
        "  - arrays's length  : 4\n"
        "  - expression ids set {1,2,3}\n"
        "  - nb levels 4\n" +
        level_rows(4, {"", "1 ", "2 ", "3 "}, {"3 ", "2 ", "1 "}) +
        "\n"
        "   earliest date sorting:\n"
        "1 2 3 \n"
        "\n"
        "   latest date sorting:\n"
        "1 2 3 \n"
        "\n"
        "Equations list:\n"
        "0: x = - dates (0,3)  to vars {1,3}\n"
        "1: (" + address_of(a) + ") <a> [type:0]a = x  weight: 1 usertype: 0 dates (1,2) from vars {0}  to vars {2}\n"
        "2: (" + address_of(b) + ") <b> [type:0]b = a  weight: 1 usertype: 0 dates (2,1) from vars {1}  to vars {3}\n"
        "3: (" + address_of(c) + ") <c> [type:0]c = x * b  weight: 1 usertype: 0 dates (3,0) from vars {0,2}  to vars {}\n";
    EXPECT_EQ(os.str(), want);
}

TEST_F(Diag, LoopReportOfATwoCycle)
{
    declare({"x", "p", "q"});
    Bddexpression* p = eq(1, {0, 2});
    Bddexpression* q = eq(2, {1});
    // p and q raise each other until nb_level passes twice the 3 variables. The walk from x leaves
    // p at 5 and q at 6 with 7 levels, then the start from q lifts p to 7 and the levels to 8.
    wood->compute_dates();
    // Both early dates exceed the 3 variables. x has no equation, so it is not reported although
    // it feeds the cycle.
    ASSERT_EQ(wood->loop_detection(), (std::list<long>{1, 2}));

    std::ostringstream tree;
    wood->stat_early_dep(tree, 1);
    EXPECT_EQ(tree.str(), "p (1)\n   | x (0)\n   | q (2)\n      | p (1) -->\n");

    std::ostringstream os;
    os << *wood;
    std::string want =
        "wood Bddexpression statistics:\n"
        "  - adress: " + address_of(wood) + "\n"
        "  - bbd variables number of the bdd manager: 3\n"
        "  - variables number used : 3\n"
        "  - arrays's length  : 4\n"
        "  - expression ids set {1,2}\n"
        "  - nb levels 8\n" +
        level_rows(8, {"", "", "", "", "", "", "2 ", "1 "}, {"", "2 ", "1 "}) +
        "\n"
        "   earliest date sorting:\n"
        "2 1 \n"
        "\n"
        "   latest date sorting:\n"
        "1 2 \n"
        "\n"
        "Equations list:\n"
        "0: x = - dates (0,1)  to vars {1}\n"
        "1: (" + address_of(p) + ") <p> [type:0]p = x * q  weight: 1 usertype: 0 dates (7,2) from vars {0,2}  to vars {2}\n"
        "2: (" + address_of(q) + ") <q> [type:0]q = p  weight: 1 usertype: 0 dates (6,1) from vars {1}  to vars {1}\n";
    EXPECT_EQ(os.str(), want);
}

// Both forests keep a late date for variable 1, here 7 and 2, so the printed value tells which of
// them was read.
TEST_F(Diag, DumpShowsTheLateDateOfTheEquationsOwnForest)
{
    declare({"x", "a"});
    Bddexpression* a = eq(1, {0});
    Bddexpressionwood other(man);
    // The manager belongs to the first forest, so the second must not release it as well.
    other.shared_manager = 1;
    Bddexpression copy(&other, *a);  // carried into other, not registered
    other.late_dates[1] = 7;
    wood->late_dates[1] = 2;
    wood->exp_table[1] = &copy;
    std::ostringstream os;
    os << *wood;
    // The table has to hold the heap equation again before the forest is torn down, because copy
    // is a local object that the forest must not delete.
    wood->exp_table[1] = a;
    EXPECT_NE(os.str().find("1: (" + address_of(&copy) +
                            ") <a> [type:0]a = x  weight: 1 usertype: 0 dates (0,7) from vars {0}"),
              std::string::npos)
        << os.str();
}

// With no variables the level loop still runs once, for level 0, and the sorted lists shrink to
// bare line ends.
TEST_F(Diag, DumpOfAForestWithoutVariables)
{
    std::ostringstream os;
    os << *wood;
    EXPECT_EQ(os.str(),
              "wood Bddexpression statistics:\n"
              "  - adress: " + address_of(wood) + "\n"
              "  - bbd variables number of the bdd manager: 0\n"
              "  - variables number used : 0\n"
              "  - arrays's length  : 1\n"
              "  - expression ids set {}\n"
              "  - nb levels 0\n"
              "      level: 0\n"
              "        early date: \n"
              "        late date: \n"
              "\n"
              "   earliest date sorting:\n"
              "\n"
              "\n"
              "   latest date sorting:\n"
              "\n"
              "\n"
              "Equations list:\n");
}

TEST_F(Diag, StatReportsAManagerAheadOfTheForest)
{
    declare({"a"});
    // The manager now has 2 variables while the forest still counts 1. The statistics report the
    // difference and do not bring the forest up to date.
    man->New_var_last("z");  // behind the forest's back
    std::ostringstream os;
    wood->stat(os);
    EXPECT_NE(os.str().find("  - variables number used : 1\n"
                            "INTERNAL ERROR: bdd variables number doesn't corresponding !!!\n"
                            "  - arrays's length  : 1\n"),
              std::string::npos);
}

TEST_F(Diag, StatListsEveryLevelWithItsDates)
{
    declare({"x", "a", "k"});
    eq(1, {0});
    eq(2, {});
    // Dates are set by hand to show that the statistics print what is stored and do not recompute
    // it.
    wood->exp_table[1]->early_date = 1;
    wood->exp_table[2]->early_date = 9;  // beyond the levels: listed nowhere
    wood->update_nb_level(2);
    wood->late_dates[1] = 1;
    std::ostringstream os;
    wood->stat(os);
    // Variable 2 keeps late date 0, so it appears at level 0 and last in the latest order,
    // although its early date of 9 removes it from the earliest order.
    std::string want = level_rows(2, {"", "1 "}, {"2 ", "1 "}) +
                       "\n   earliest date sorting:\n1 \n\n   latest date sorting:\n1 2 \n\n";
    EXPECT_NE(os.str().find(want), std::string::npos) << os.str();
}

TEST_F(Diag, TreeExpandsEveryVariableOnce)
{
    // x (4) reads a (1) and y (5), y reads x.
    declare({"v0", "a", "v2", "v3", "x", "y"});
    eq(4, {1, 5});
    eq(5, {4});
    std::ostringstream os;
    wood->stat_early_dep(os, 4);
    EXPECT_EQ(os.str(), "x (4)\n   | a (1)\n   | y (5)\n      | x (4) -->\n");

    // Shared dependencies: the second path ends in an arrow.
    eq(3, {1});
    // Dependences are visited in index order, so a is expanded directly under v2 first and the one
    // under v3 gets the arrow.
    eq(2, {1, 3});
    std::ostringstream os2;
    wood->stat_early_dep(os2, 2);
    EXPECT_EQ(os2.str(), "v2 (2)\n   | a (1)\n   | v3 (3)\n      | a (1) -->\n");

    // The list comes in with variable 1 already shown, so a gets an arrow at its first appearance
    // here. Only 3 is appended, and the starting depth of 1 indents even the first row.
    std::list<long> shown = {1};
    std::ostringstream os3;
    wood->internal_stat_early_dep(os3, 3, 1, shown);
    EXPECT_EQ(os3.str(), "   | v3 (3)\n      | a (1) -->\n");
    EXPECT_EQ(shown, (std::list<long>{1, 3}));
}

}  // namespace
