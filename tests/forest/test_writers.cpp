// Texts of the equation writers, the forests they refuse and the names
// they rename.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <list>
#include <sstream>

#include "../time_limit.h"
#include "forest_fixture.h"

namespace {

// Gives the number under which a node stands in the written texts. It carries no sign: y's
// function is a negation, so node code computes the plain node and the reader adds the "not", as
// in "y= !node[Y]".
std::string id(const bdd& f) { return std::to_string(f.node()->global_id()); }

// a (0), b (1) inputs; x (2) = a and b; y (3) = not (x or a); z (4) = a.
class WriterTest : public ForestTest {
protected:
    // Set by build() only; the tests that declare a forest of their own leave them null.
    Bddexpression *x = nullptr, *y = nullptr, *z = nullptr;
    // The two zeros are dates still to be computed. compute_dates() then orders the equations by
    // what they read: y reads x, so it comes after both x and z, and the expected texts run x, z,
    // y although the indices run 2, 3, 4.
    void build()
    {
        declare({"a", "b", "x", "y", "z"});
        x = new Bddexpression("x", wood, v(2), AND(v(0), v(1)), 0, 0);
        y = new Bddexpression("y", wood, v(3), NOT(OR(v(2), v(0))), 0, 0);
        z = new Bddexpression("z", wood, v(4), v(0), 0, 0);
        wood->nb_level = 0;
        wood->compute_dates();
    }
    // The writer's standard error is not captured here, so a refusal shows up only as an empty or
    // wrong text.
    template <class F>
    std::string text(F write)
    {
        std::ostringstream os;
        write(os);
        return os.str();
    }
    // Returns what the writer sends to standard error, which may be a refusal or just a renaming
    // report. A caller that has to tell the two apart passes out and looks at the text, which is
    // empty after a refusal.
    template <class F>
    std::string refused(F write, std::string* out = nullptr)
    {
        std::ostringstream os;
        testing::internal::CaptureStderr();
        write(os);
        std::string err = testing::internal::GetCapturedStderr();
        if (out != nullptr) *out = os.str();
        return err;
    }
};

// y = not (x or a) is expected as "not a and not x": the negation is pushed down to the variables,
// and the factors follow the variable index, a (0) before x (2). Put_cat names variables by index
// alone, so the same order shows there as V[2], V[4], V[3].
TEST_F(WriterTest, SumOfProductsTexts)
{
    build();
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_basic_doc(os, 1); }),
              "x = a and b;\nz = a;\ny = not a and not x;\n");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_systemc(os, 1); }),
              "    x = a && b;\n    z = a;\n    y = ! a && ! x;\n");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_cat(os, "V", 1); }),
              "   V[2]= V[0] && V[1];\n   V[4]= V[0];\n   V[3]= !V[0] && !V[2];\n");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_esterel(os, 1); }),
              "  present [a and b] then\n    emit x\n  end present\n  ||\n"
              "  present [a] then\n    emit z\n  end present\n  ||\n"
              "  present [not a and not x] then\n    emit y\n  end present\n");
    // rfind with position 0 can match only at the start, so this tests that the tree begins with
    // "y=" on a line of its own and leaves the rest of its layout open.
    EXPECT_EQ(text([&](std::ostream& os) { y->put_tree(os); }).rfind("y=\n", 0), 0u);
}

// An underscore is a subscript sign in LaTeX math, so it has to be escaped both in the defined
// name and under the overline of a negated input.
TEST_F(WriterTest, LatexFiltersUnderscores)
{
    declare({"in_1", "out_2"});
    new Bddexpression("out_2", wood, v(1), NOT(v(0)), 0, 0);
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_latex(os, 1); }),
              "\\begin{itemize}\n\\item $out\\_2 = \\overline{in\\_1}$\n\\end{itemize}\n");
}

// Nothing is declared, so there is neither a variable nor an equation. LaTeX still gets its
// opening and closing lines, while the other two texts stay fully empty.
TEST_F(WriterTest, EmptyForestTexts)
{
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_latex(os, 1); }),
              "\\begin{itemize}\n\\end{itemize}\n");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_esterel(os, 1); }), "");
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_blif(os, "n"); }), "");
}

// The "||" stands between equations, so a single one must not bring it along. The constant true
// has no signal to test; "tick", which is present at every Esterel instant, takes its place.
TEST_F(WriterTest, EsterelOfOneEquationHasNoParallelBar)
{
    declare({"a", "o"});
    new Bddexpression("o", wood, v(1), man->Bdd_one(), 0, 0);
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_esterel(os, 1); }),
              "  present [tick] then\n    emit o\n  end present\n");
}

TEST_F(WriterTest, BlifBlocksShareNodesWithinAPass)
{
    // Each table row is an input pattern followed by the output. For x, "11- 1" takes b's node
    // when a is 1, and "0-0 1" would need the constant node to be 0, which it never is, so x is 0
    // when a is 0. For y the last table, "0 1", inverts the node of "a or x". The constant's table
    // is written once, though x and y both read it.
    build();
    bdd lb = v(1), lx = v(2);
    std::string one = id(man->Bdd_one());
    std::string expect =
        ".names b n_" + id(lb) + "\n1 1\n\n"
        ".names n_" + one + "\n1\n\n"
        ".names a n_" + id(lb) + " n_" + one + " n_" + id(x->bddexp) + "\n11- 1\n0-0 1\n\n"
        ".names n_" + id(x->bddexp) + " x\n1 1\n\n"
        ".names a z\n1 1\n\n"
        ".names x n_" + id(lx) + "\n1 1\n\n"
        ".names a n_" + one + " n_" + id(lx) + " n_" + id(y->bddexp) + "\n11- 1\n0-1 1\n\n"
        ".names n_" + id(y->bddexp) + " y\n0 1\n\n";
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_blif(os, "n"); }), expect);
    // A second pass writes the shared nodes again.
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_blif(os, "n"); }), expect);
    // The mask has one entry per variable index, not per equation. An equation masked out still
    // leaves one newline, hence three of them for all zeros. With mask[4] set, z's block stands
    // between the newlines of x and y, which is its place in evaluation order.
    int mask[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_blif(os, "n", mask); }), "\n\n\n");
    mask[4] = 1;
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_blif(os, "n", mask); }),
              "\n.names a z\n1 1\n\n\n");
}

TEST_F(WriterTest, NodeCodeTexts)
{
    // A node is written once, just before the first equation that needs it: the constant's node
    // serves x and is used again for y. The node of variable x can only be filled after x itself
    // is written. z = a is a plain copy and needs no node.
    build();
    std::string B = id(v(1)), X = id(x->bddexp), LX = id(v(2)), Y = id(y->bddexp);
    std::string one = id(man->Bdd_one());
    std::list<std::string> ptr = {"y"};
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_c(os, "node", ptr); }),
              "  node[" + B + "]= b;\n   node[" + one + "]= !0;\n"
              "  node[" + X + "]= (a && node[" + B + "]) || (!a && !node[" + one + "]);\n"
              "   x= node[" + X + "];\n   z= a;\n  node[" + LX + "]= x;\n"
              "  node[" + Y + "]= (a && node[" + one + "]) || (!a && node[" + LX + "]);\n"
              "  *y= !node[" + Y + "];\n");
    // The pointer list is searched with the bare name.
    EXPECT_EQ(text([&](std::ostream& os) { z->put_c(os, "node", ptr, "s.", "_v"); }),
              "   s.z_v= s.a_v;");
    // The list holds the bare "z" while the text has "*p_z", so the match is made before the
    // prefix is added. The prefix also goes on the names that are read, here p_a.
    std::list<std::string> zptr = {"z"};
    EXPECT_EQ(text([&](std::ostream& os) { z->put_c(os, "node", zptr, "p_", ""); }),
              "  *p_z= p_a;");
    // Here each node is a variable of its own, nd_ and its number, instead of an array element.
    // There are no parentheses, so the meaning rests on "and" binding tighter than "or".
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_lustre_arrayless(os, "nd"); }),
              "  nd_" + B + "= b;\n   nd_" + one + "= not false;\n"
              "  nd_" + X + "= a and nd_" + B + " or not a and not nd_" + one + ";\n"
              "   x= nd_" + X + ";\n   z= a;\n  nd_" + LX + "= x;\n"
              "  nd_" + Y + "= a and nd_" + one + " or not a and nd_" + LX + ";\n"
              "   y= not nd_" + Y + ";\n");
    std::string lustre = text([&](std::ostream& os) { wood->Put_lustre(os, "N"); });
    EXPECT_NE(lustre.find("   y= not N[" + Y + "];\n"), std::string::npos) << lustre;
    // Nodes are written with ":=" and the equations of the forest with "=".
    EXPECT_EQ(text([&](std::ostream& os) { wood->Put_doc(os, "node"); }),
              "   node_" + B + ":= b;\n   node_" + one + ":= TRUE;\n"
              "   node_" + X + ":= a & node_" + B + " | !a & !node_" + one + ";\n"
              "   x= node_" + X + ";\n   z= a;\n   node_" + LX + ":= x;\n"
              "   node_" + Y + ":= a & node_" + one + " | !a & node_" + LX + ";\n"
              "   y= !node_" + Y + ";\n");
}

// The number is the count of spaces before the equation: 3 gives three, -1 gives none, and two is
// the default. In the last call the third argument is a string, so it is taken as a prefix for
// both names, and the default margin still applies.
TEST_F(WriterTest, CSharpMargins)
{
    declare({"a", "o"});
    Bddexpression* o = new Bddexpression("o", wood, v(1), v(0), 0, 0);
    EXPECT_EQ(text([&](std::ostream& os) { o->put_csharp(os, "n", 3); }), "   o= a;");
    EXPECT_EQ(text([&](std::ostream& os) { o->put_csharp(os, "n", -1); }), "o= a;");
    EXPECT_EQ(text([&](std::ostream& os) { o->put_csharp(os, "n"); }), "  o= a;");
    EXPECT_EQ(text([&](std::ostream& os) { o->put_csharp(os, "n", "s.", ""); }), "  s.o= s.a;");
}

TEST_F(WriterTest, DocOfConstantsAndMissingMembers)
{
    declare({"a", "t", "f", "g"});
    Bddexpression* t = new Bddexpression("t", wood, v(1), man->Bdd_one(), 0, 0);
    Bddexpression* f = new Bddexpression("f", wood, v(2), man->Bdd_zero(), 0, 0);
    std::set<long> deps = {0};
    Bddexpression* g = new Bddexpression(3, wood, deps, "fn", 0, 0);
    // This one has no variable either, so not even a name can be written.
    Bddexpression none(wood);
    EXPECT_EQ(text([&](std::ostream& os) { t->put_doc(os, "n"); }), "   t= true;");
    EXPECT_EQ(text([&](std::ostream& os) { f->put_doc(os, "n"); }), "   f= false;");
    EXPECT_EQ(text([&](std::ostream& os) { g->put_doc(os, "n"); }), "   g= ???");
    EXPECT_EQ(text([&](std::ostream& os) { none.put_doc(os, "n"); }), "   not defined!");
}

TEST_F(WriterTest, VhdlProcess)
{
    build();
    // The outputs are listed as y, x on purpose: the reset branch keeps this order, while the
    // falling edge writes x before y. The extra lines come without a semicolon; the writer adds
    // it, and four spaces in front.
    std::list<std::string> ins = {"a", "b"}, outs = {"y", "x"};
    std::list<std::string> resets = {"  r <= '0'"}, clocks = {"  r <= y"};
    std::string A = id(v(0)), B = id(v(1)), X = id(x->bddexp), LX = id(v(2)),
                Y = id(y->bddexp), one = id(man->Bdd_one());
    std::string t = text([&](std::ostream& os) {
        wood->Put_vhdl(os, "node", ins, outs, resets, clocks);
    });
    // Input nodes are loaded on the rising edge and outputs on the falling one. x and y are
    // assigned inside the process, so the part after it holds only a comment in their place; a
    // second assignment there would give the signal two drivers. z is not in the output list and
    // is assigned there directly.
    std::string expect =
        "process (reset,clk)\nbegin\n  if (reset = '0') then \n"
        "    y <= '0';\n    x <= '0';\n      r <= '0';\n"
        "      node(" + A + ") <= '0';\n      node(" + B + ") <= '0';\n"
        "  elsif ( clk'event and clk='1') then \n"
        "      node(" + A + ") <= a;\n      node(" + B + ") <= b;\n"
        "  elsif ( clk'event and clk='0') then \n"
        // outputs by ascending index, not evaluation order
        "      x <= node(" + X + ");\n      y <= not node(" + Y + ");\n"
        "      r <= y;\n   end if;\nend process;\n\n-- actualisation\n"
        "      node(" + one + ") <= '1';\n"
        "      node(" + X + ") <= (a and node(" + B + ")) or (not a and not node(" + one + "));\n"
        "      -- final output evaluation of x in process\n"
        "      z <= a;\n"
        "      node(" + LX + ") <= x;\n"
        "      node(" + Y + ") <= (a and node(" + one + ")) or (not a and node(" + LX + "));\n"
        "      -- final output evaluation of y in process\n";
    EXPECT_EQ(t, expect);
}

TEST_F(WriterTest, LustreNodeFlagsMarkRootsOnly)
{
    build();
    int flags[64];
    // The filler 7 is neither of the expected values, so a 0 read below proves that the call
    // cleared the entry. The node numbers used as indices must stay under 64, the size of the
    // array.
    for (int& f : flags) f = 7;
    wood->Lustre_writing_node_used(64, flags);
    EXPECT_EQ(flags[x->bddexp.node()->global_id()], 1);
    EXPECT_EQ(flags[y->bddexp.node()->global_id()], 1);
    EXPECT_EQ(flags[v(0).node()->global_id()], 0);  // z = a is a plain copy
    EXPECT_EQ(flags[v(1).node()->global_id()], 0);
}

// ---------------------------------------------------------------------------
// Refusals

TEST_F(WriterTest, ForestWithALoopIsRefusedByEveryWriter)
{
    declare({"a", "p", "q", "r"});
    // r is created first but stands outside the loop of p and q, so the message must name p and
    // not simply the first equation. compute_dates() is not called: the writers have to find the
    // loop themselves.
    new Bddexpression("r", wood, v(3), NOT(v(0)), 0, 0);
    new Bddexpression("p", wood, v(1), AND(v(0), v(2)), 0, 0);
    new Bddexpression("q", wood, v(2), OR(v(0), v(1)), 0, 0);
    wood->nb_level = 0;
    std::list<std::string> none;
    long ren[4] = {0, 1, 2, 3};
    std::set<long> vis = {0, 1, 2, 3};
    std::vector<std::pair<const char*, std::function<void(std::ostream&)>>> writers = {
        {"Put_basic_doc", [&](std::ostream& os) { wood->Put_basic_doc(os, 1); }},
        {"Put_systemc", [&](std::ostream& os) { wood->Put_systemc(os, 1); }},
        {"Put_cat", [&](std::ostream& os) { wood->Put_cat(os, "V", 1); }},
        {"Put_latex", [&](std::ostream& os) { wood->Put_latex(os, 1); }},
        {"Put_esterel", [&](std::ostream& os) { wood->Put_esterel(os, 1); }},
        {"Put_blif", [&](std::ostream& os) { wood->Put_blif(os, "n"); }},
        {"Put_c", [&](std::ostream& os) { wood->Put_c(os, "node", none); }},
        {"Put_csharp", [&](std::ostream& os) { wood->Put_csharp(os, "node"); }},
        {"Put_lustre", [&](std::ostream& os) { wood->Put_lustre(os, "node"); }},
        {"Put_lustre_arrayless", [&](std::ostream& os) { wood->Put_lustre_arrayless(os, "n"); }},
        {"Put_doc", [&](std::ostream& os) { wood->Put_doc(os, "n"); }},
        {"Put_vhdl", [&](std::ostream& os) { wood->Put_vhdl(os, "n", none, none, none, none); }},
        {"Put_qlc_0_3_0", [&](std::ostream& os) { wood->Put_qlc_0_3_0(os, ren, 1, 1); }},
        {"Put_qlc_2_0_4", [&](std::ostream& os) { wood->Put_qlc_2_0_4(os, ren, 1); }},
        {"Put_qlc", [&](std::ostream& os) { wood->Put_qlc(os, ren, 1); }},
        {"Put_qla", [&](std::ostream& os) { wood->Put_qla(os, ren, vis, 0); }},
    };
    // All writers run on the same forest, so a refusal must leave it in a state where the next
    // writer finds the same loop. The exact comparison also excludes a second message.
    for (auto& w : writers) {
        std::string out;
        std::string err = refused(w.second, &out);
        EXPECT_EQ(out, "") << w.first;
        EXPECT_EQ(err, std::string(w.first) + ": the forest has a dependency loop through p; "
                                              "nothing written\n");
    }
}

TEST_F(WriterTest, StaleDatesAreRefused)
{
    // Dates given by hand that put a reader before what it reads.
    declare({"a", "p", "q"});
    // p reads q but has date 1 against q's 2, so writing by date would use q before its own line.
    // There is no loop here; only the dates are wrong, and compute_dates() is left out to keep
    // them so.
    new Bddexpression("p", wood, v(1), NOT(v(2)), 1, 0);
    new Bddexpression("q", wood, v(2), NOT(v(0)), 2, 0);
    std::string out;
    std::string err = refused([&](std::ostream& os) { wood->Put_basic_doc(os, 1); }, &out);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("out of step with p"), std::string::npos) << err;
}

// A row sets exactly one of new_name and why; the test branches on new_name.
struct name_case {
    const char* writer;
    const char* name;
    const char* new_name;  // nullptr: refused
    const char* why;       // the refusal
};

// A forest with one variable that the target cannot take: the text names
// it under its new name only, the renaming is reported once, and the
// manager has the old name again afterwards. BLIF refuses what no BLIF
// text holds.
TEST_F(WriterTest, NamesATargetCannotTakeAreRenamed)
{
    // Besides keywords, the rows cover clashes with the writer's own words, such as the array name
    // "node", the clock "clk" and node names like n_12. The new name is the old one made legal,
    // plus a number: "out@1" becomes out_1 and then out_1_1, "a__b" becomes a_b_1, and "@1", left
    // without a leading letter, gets a v.
    const name_case cases[] = {
        {"Put_c", "out@1", "out_1_1", nullptr},
        {"Put_c", "int", "int_1", nullptr},
        {"Put_c", "node", "node_1", nullptr},
        {"Put_csharp", "class", "class_1", nullptr},
        {"Put_systemc", "new", "new_1", nullptr},
        {"Put_systemc", "_x", "x_1", nullptr},
        {"Put_lustre", "tel", "tel_1", nullptr},
        {"Put_lustre", "_t", "t_1", nullptr},
        {"Put_lustre_arrayless", "n_12", "n_12_1", nullptr},
        {"Put_doc", "next", "next_1", nullptr},
        {"Put_esterel", "signal", "signal_1", nullptr},
        {"Put_esterel", "_e", "e_1", nullptr},
        {"Put_doc", "n_3", "n_3_1", nullptr},
        {"Put_vhdl", "Signal", "Signal_1", nullptr},
        {"Put_vhdl", "clk", "clk_1", nullptr},
        {"Put_vhdl", "a__b", "a_b_1", nullptr},
        {"Put_vhdl", "b_", "b_1", nullptr},
        {"Put_vhdl", "@1", "v1_1", nullptr},
        {"Put_vhdl", "NODE", "NODE_1", nullptr},
        {"Put_blif", "n_3", nullptr, "is the name of a node in BLIF"},
        {"Put_blif", "a#b", nullptr, "is not an identifier in BLIF"},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh manager, or the variables of earlier rows would still be declared
        // and index 1 would not be the name under test.
        TearDown();
        SetUp();
        declare({"a", c.name});
        new Bddexpression(c.name, wood, v(1), NOT(v(0)), 0, 0);
        std::list<std::string> none, outs = {c.name};
        std::string w = c.writer;
        std::string out;
        std::string err = refused(
            [&](std::ostream& os) {
                // One branch at most applies. A row with a misspelt writer writes nothing, so the
                // comparison of err below fails instead of passing unnoticed.
                if (w == "Put_c") wood->Put_c(os, "node", outs);
                if (w == "Put_csharp") wood->Put_csharp(os, "node");
                if (w == "Put_systemc") wood->Put_systemc(os, 1);
                if (w == "Put_lustre") wood->Put_lustre(os, "node");
                if (w == "Put_lustre_arrayless") wood->Put_lustre_arrayless(os, "n");
                if (w == "Put_doc") wood->Put_doc(os, "n");
                if (w == "Put_esterel") wood->Put_esterel(os, 1);
                if (w == "Put_vhdl") wood->Put_vhdl(os, "node", none, outs, none, none);
                if (w == "Put_blif") wood->Put_blif(os, "n");
            },
            &out);
        SCOPED_TRACE(w + " " + c.name);
        EXPECT_EQ(man->Name_var_by_index(1), c.name);
        if (c.new_name == nullptr) {
            EXPECT_EQ(out, "");
            EXPECT_EQ(err, w + ": variable name \"" + c.name + "\" " + c.why + "; nothing written\n");
            continue;
        }
        EXPECT_EQ(err, w + ": variable \"" + c.name + "\" is named " + c.new_name + "\n");
        std::string n = c.new_name;
        EXPECT_NE(out.find(n), std::string::npos) << out;
        // The old name stands nowhere as a word of its own, but for the
        // writer's own words (node array, clock).
        if (n == "node_1" || n == "clk_1") continue;
        // A hit counts as harmless when a letter, digit or underscore touches it: "int" in "int_1"
        // is followed by "_". The search respects case, so the row "NODE" does not trip over the
        // array "node".
        for (size_t p = out.find(c.name); p != std::string::npos; p = out.find(c.name, p + 1)) {
            size_t e = p + std::string(c.name).size();
            bool inside = (p > 0 && (std::isalnum(static_cast<unsigned char>(out[p - 1])) || out[p - 1] == '_')) ||
                          (e < out.size() && (std::isalnum(static_cast<unsigned char>(out[e])) || out[e] == '_'));
            EXPECT_TRUE(inside) << out;
        }
    }
    // The output list follows the renaming: "int" is still written through
    // its pointer.
    TearDown();
    SetUp();
    declare({"a", "int"});
    new Bddexpression("int", wood, v(1), NOT(v(0)), 0, 0);
    std::list<std::string> outs = {"int"};
    std::string out;
    refused([&](std::ostream& os) { wood->Put_c(os, "node", outs); }, &out);
    // The text stops at "node[" because the node's number is not fixed by the test.
    EXPECT_NE(out.find("  *int_1= !node["), std::string::npos) << out;
}

// A prefix or suffix that no name can follow, or node names that take every
// new name: the writer returns at once, refuses and names the variable.
TEST_F(WriterTest, NamesWithoutALegalFormAreRefused)
{
    // The write functions take the forest as a parameter because each row builds a new one. With
    // prefix "1", suffix "-" or prefix "9_" no variable can be legal, so the first one, a, is
    // reported. In the last two rows a is fine, but each numbered form of the other name, such as
    // next_1, looks like a node's name.
    const struct {
        const char* writer;
        const char* name;  // of the equation, beside "a"
        std::function<void(Bddexpressionwood*, std::ostream&)> write;
        const char* refused;
    } cases[] = {
        {"Put_c", "x", [](Bddexpressionwood* w, std::ostream& os) {
             std::list<std::string> none;
             w->Put_c(os, "node", none, "1", "");
         }, "a"},
        {"Put_c", "x", [](Bddexpressionwood* w, std::ostream& os) {
             std::list<std::string> none;
             w->Put_c(os, "node", none, "m_", "-");
         }, "a"},
        {"Put_csharp", "x", [](Bddexpressionwood* w, std::ostream& os) {
             w->Put_csharp(os, "node", "9_", "", 0);
         }, "a"},
        {"Put_doc", "next", [](Bddexpressionwood* w, std::ostream& os) { w->Put_doc(os, "next"); },
         "next"},
        {"Put_lustre_arrayless", "node",
         [](Bddexpressionwood* w, std::ostream& os) { w->Put_lustre_arrayless(os, "node"); },
         "node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.writer) + " " + c.name);
        TearDown();
        SetUp();
        declare({"a", c.name});
        new Bddexpression(c.name, wood, v(1), NOT(v(0)), 0, 0);
        wood->nb_level = 0;
        wood->compute_dates();
        std::ostringstream ignored;
        // The timed call comes first: a writer that keeps trying new names ends the test here,
        // before refused() makes the same call without a limit.
        ASSERT_TRUE(returns_within(10, [&] { c.write(wood, ignored); }));
        std::string out;
        std::string err = refused([&](std::ostream& os) { c.write(wood, os); }, &out);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, std::string(c.writer) + ": variable name \"" + c.refused +
                           "\" has no legal form in the target; nothing written\n");
        EXPECT_EQ(man->Name_var_by_index(1), c.name);
    }
}

// VHDL identifiers ignore case, so a and A are one name there. The variable declared first keeps
// its name and the later one is changed.
TEST_F(WriterTest, VhdlRenamesNamesEqualWithoutCase)
{
    declare({"a", "A"});
    new Bddexpression("A", wood, v(1), NOT(v(0)), 0, 0);
    std::list<std::string> none;
    std::string out;
    std::string err = refused(
        [&](std::ostream& os) { wood->Put_vhdl(os, "node", none, none, none, none); }, &out);
    EXPECT_EQ(err, "Put_vhdl: variable \"A\" is named A_1\n");
    EXPECT_NE(out.find("A_1 <= not node("), std::string::npos) << out;
    EXPECT_EQ(man->Name_var_by_index(1), "A");
    // The same forest is fine in C.
    err = refused([&](std::ostream& os) { wood->Put_c(os, "node", none); }, &out);
    // No report at all is expected, and the text has the plain A: C tells the two names apart, and
    // nothing of the VHDL renaming may linger in the manager.
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find("   A= !node["), std::string::npos) << out;
}

}  // namespace
