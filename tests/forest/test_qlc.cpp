// Compiled-automaton texts qlc (three versions) and the qla listing.

#include <gtest/gtest.h>

#include <sstream>

#include "complement_set.h"
#include "g_ostream.h"

#include "forest_fixture.h"
#include "writer_forests.h"

namespace {

// Builds small forests, writes them through the qlc and qla writers into a string and compares the
// whole text. The array ren maps a variable's index to the number printed for it, and tests change
// its entries before writing to leave variables out. The two tests at the end use generated
// forests instead: one compares the version 0.3.0 text with the package's own cover printer, the
// other rebuilds each qla line from the dependency closures and critical paths.
class QlcTest : public ForestTest {
protected:
    // Variable i prints as 10 + i, so an index printed by mistake shows up. The eight entries
    // limit these forests to eight variables. Each test gets a fresh fixture, so changed entries
    // do not carry over.
    long ren[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    // x (2) = a and b over inputs a (0), b (1); early date 1, late date 0.
    void worked_example()
    {
        declare({"a", "b", "x"});
        new Bddexpression("x", wood, v(2), AND(v(0), v(1)), 1, 0);
    }
    template <class F>
    std::string text(F write)
    {
        std::ostringstream os;
        write(os);
        return os.str();
    }
};

TEST_F(QlcTest, WorkedExampleInEveryVersion)
{
    worked_example();
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc_0_3_0(os, ren, 1, 1); }),
              "// expression 2:  x= a and b;\n1 0\n10 11 12:\n1 1  1;\n\n");
    // Node 0 tests a (10): true leads to node 1, false to node 2 with sign -1. Node 2 is the
    // constant 1, and the sign complements it. So a=1, b=0 goes 0, 1, then 2 with -1, which gives
    // 0. The expression line holds early date, late date, number, root node, root sign and the
    // numbers read.
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc(os, ren, 0); }),
              "3\n0: 10:1:2,-1\n1: 11:2:2,-1\n2: -1:-3:-3,1\nexpressions:\n"
              "1 0 12:0,1,(10 11 )\n");
    // The node table is the same as above; the expression line has no list of the variables read.
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc_2_0_4(os, ren, 0); }),
              "3\n0: 10:1:2,-1\n1: 11:2:2,-1\n2: -1:-3:-3,1\nexpressions:\n1 0 12:0,1\n");
}

TEST_F(QlcTest, EmptyForestAndUngeneratedEquations)
{
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc_0_3_0(os, ren, 1, 1); }), "");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc(os, ren, 1); }), "0\nexpressions:\n");
    worked_example();
    // With its number at -1 the equation is left out together with its nodes, so the node count
    // drops to 0. A last argument of 1 adds a comment naming the skipped equation.
    ren[2] = -1;
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc_2_0_4(os, ren, 0); }), "0\nexpressions:\n");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc_2_0_4(os, ren, 1); }),
              "0\nexpressions:\n// no generate expression about:2:  x= a and b;\n\n");
    // -2 is generated under its number.
    ren[2] = -2;
    // Only the part from "expressions:" on is compared here; the node table before it is not
    // checked.
    std::string t = text([&](std::ostream& os) { wood->Put_qlc_2_0_4(os, ren, 0); });
    EXPECT_EQ(t.substr(t.find("expressions:\n")), "expressions:\n1 0 -2:0,1\n");
}

TEST_F(QlcTest, CommentBlockOfTheCurrentVersionIsOnlyComments)
{
    // y (3) = x or not b is not generated; its node lines go into the
    // comment block, each of them a comment line.
    worked_example();
    // The variable is added after the worked example, so it takes index 3 and the indices of a, b
    // and x stay valid.
    wood->New_var_last("y");
    Bddexpression* y = new Bddexpression("y", wood, v(3), OR(v(2), NOT(v(1))), 2, 0);
    ren[3] = -1;
    std::string t = text([&](std::ostream& os) { wood->Put_qlc(os, ren, 1); });
    size_t at = t.find("expressions:\n");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of "expressions:" with its newline, so reading starts on the line after it.
    std::istringstream in(t.substr(at + 13));
    std::string line;
    int comments = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.rfind("1 0 12:", 0) == 0) continue;  // x's expression line
        EXPECT_EQ(line.rfind("//", 0), 0u) << "not a comment: " << line << "\n" << t;
        comments++;
    }
    // Without this floor the loop would also pass on a text that has no comment block.
    EXPECT_GE(comments, 3);
    // Nodes are named by their global id, which depends on the run, so the expected text is built
    // from y's root. A link type of -1 is a complemented root and prints as "!".
    std::string root = std::to_string(y->bddexp.node()->global_id());
    EXPECT_NE(t.find("//    y= " + std::string(y->bddexp.link_type() == -1 ? "!" : "") + "node_" +
                     root + ";\n\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("// expression 2:   x= node_"), std::string::npos) << t;
}

TEST_F(QlcTest, ConstantsAndAbstractEquations)
{
    declare({"a", "t", "f", "g"});
    new Bddexpression("t", wood, v(1), man->Bdd_one(), 0, 0);
    new Bddexpression("f", wood, v(2), man->Bdd_zero(), 0, 0);
    std::set<long> deps = {0};
    new Bddexpression(3, wood, deps, "fn", 1, 0);
    // Whatever the writer sends to stderr is kept out of the test output and is not checked.
    testing::internal::CaptureStderr();
    std::string t = text([&](std::ostream& os) { wood->Put_qlc(os, ren, 0); });
    testing::internal::GetCapturedStderr();
    // Both constants share node 0 and differ only in sign, 1 for t and -1 for f, and their lists
    // are empty. The abstract equation has no root to print, so -3 stands for both node and sign,
    // but its dependency on a still appears as 10.
    EXPECT_EQ(t, "1\n0: -1:-3:-3,1\nexpressions:\n0 0 11:0,1,()\n0 0 12:0,-1,()\n"
                 "1 0 13:-3,-3,(10 )\n");
}

TEST_F(QlcTest, QlaListing)
{
    declare({"a", "b", "x", "y", "u"});
    new Bddexpression("x", wood, v(2), AND(v(0), v(1)), 0, 0);
    Bddexpression* y = new Bddexpression("y", wood, v(3), NOT(v(2)), 0, 0);
    y->setExpDef("outside");
    wood->nb_level = 0;
    wood->compute_dates();
    std::set<long> visible = {0, 1, 2, 3, 4};
    // Unlike in the qlc expression lines, -2 gives a variable no line here.
    ren[1] = -2;  // no line for b, and b's number never shows
    visible.erase(1);
    // The first set and length cover what the variable reads, directly or through others; the
    // second pair covers what depends on it. y reads x, which reads a and b, so 13 lists {10,12}
    // with b hidden. Its length is 3 for y, x and a, while nothing reads y, hence {} and 0.
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qla(os, ren, visible, 0); }),
              "10 : {}:1, {12,13}:2;\n"
              "12 : {10}:2, {13}:1;\n"
              "13 : {10,12}:3, {}:0[\"outside\"];\n"
              "14 : {}:1, {}:0;\n");
    // Given a name, each line ends with that name, ".qlc:" and the variable's number. This also
    // replaces the text "outside" set on y.
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qla(os, ren, visible, 0, "m"); }),
              "10 : {}:1, {12,13}:2[\"m.qlc:10\"];\n"
              "12 : {10}:2, {13}:1[\"m.qlc:12\"];\n"
              "13 : {10,12}:3, {}:0[\"m.qlc:13\"];\n"
              "14 : {}:1, {}:0[\"m.qlc:14\"];\n");
}

TEST_F(QlcTest, SharedNodesAreListedOnce)
{
    declare({"a", "b", "x", "y"});
    // x and y are built on one bdd, and the complement is only a sign on the root. The table
    // therefore has three nodes, and both expressions point to node 0, y with -1.
    bdd ab = AND(v(0), v(1));
    new Bddexpression("x", wood, v(2), ab, 1, 0);
    new Bddexpression("y", wood, v(3), NOT(ab), 1, 0);
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_qlc_2_0_4(os, ren, 0); }),
              "3\n0: 10:1:2,-1\n1: 11:2:2,-1\n2: -1:-3:-3,1\nexpressions:\n"
              "1 0 12:0,1\n1 0 13:0,-1\n");
}

TEST(QlcCover, VersionZeroCoverIsThePackagesQlcCover)
{
    for (unsigned seed : {1u, 2u, 5u, 8u}) {
        writer_forest f(seed, 5, 18);
        std::vector<long> ren;
        for (long i = 0; i < f.man->Nb_bdd_vars(); i++) ren.push_back(100 + 3 * i);
        for (long e : f.equations) {
            Bddexpression* q = f.wood->exp_table[e];
            for (int opt : {0, 1}) {
                std::ostringstream mine, package;
                // put_qlc_0_3_0 writes the two dates before the cover and QLC_print writes the
                // cover alone, so the dates go into the package stream first.
                q->put_qlc_0_3_0(mine, ren.data(), opt);
                package << q->early_date << " " << f.wood->late_dates[e] << "\n";
                f.man->QLC_print(package, ren.data(), q->bddvar, q->bddexp, opt);
                EXPECT_EQ(mine.str(), package.str()) << "seed " << seed << " eq " << e;
            }
        }
    }
}

TEST(QlaListing, EveryLineIsTheClosuresAndCriticalPathsOfItsVariable)
{
    for (unsigned seed : {1u, 4u, 9u}) {
        writer_forest f(seed, 4, 20);
        long n = f.man->Nb_bdd_vars();
        std::vector<long> ren;
        std::set<long> visible;
        for (long i = 0; i < n; i++) {
            // Numbers fall as indices rise (50, 48, 46, then -1 for index 3), so sets sorted by
            // number come out in another order than sets sorted by index.
            ren.push_back(i % 5 == 3 ? -1 : 50 - 2 * i);  // not monotonic
            // Index 1 has number 48 but is not visible: it gets a line of its own yet must not
            // appear in another variable's sets.
            if (ren.back() >= 0 && i % 3 != 1) visible.insert(i);
        }
        // Weights run from 1 to 3, so a path length that merely counted equations would differ.
        for (long e : f.equations) f.wood->exp_table[e]->setW(1 + e % 3);
        f.wood->exp_table[f.equations[2]]->expdef = "outside";
        std::ostringstream expect;
        std::set<long> none;
        for (long i = 0; i < n; i++) {
            // visible holds indices, so the intersection must come before the change to printed
            // numbers.
            std::set<long> d = set_reencoding(
                set_inter(f.wood->down_dependances(i, 1, none), visible), ren.data());
            std::set<long> u =
                set_reencoding(set_inter(f.wood->up_dependances(i, 1, none), visible), ren.data());
            if (ren[static_cast<size_t>(i)] < 0) continue;
            expect << ren[static_cast<size_t>(i)] << " : " << u << ":"
                   << f.wood->up_critical_path(i, 1, 1) << ", " << d << ":"
                   << f.wood->down_critical_path(i, 1, 0);
            Bddexpression* e = f.wood->exp_table[i];
            if (e != nullptr && !e->expdef.empty()) expect << "[\"" << e->expdef << "\"]";
            expect << ";\n";
        }
        std::ostringstream got;
        f.wood->Put_qla(got, ren.data(), visible, 0);
        EXPECT_EQ(got.str(), expect.str()) << "seed " << seed;
    }
}

}  // namespace
