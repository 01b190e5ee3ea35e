// Quillet export: priority guards, element lines, the single and parallel
// program forms, sub-module interfaces and a structural check.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "cvl_tpen_fichier.h"
#include "export_test_util.h"

using namespace export_test;

namespace {

// The return value of put_ql is not looked at, so a failed write shows up only as wrong text. The
// file is read while d still exists, since the return expression is evaluated before locals are
// destroyed. The warning switch is global and stays at 1 afterwards; callers rely on it to catch
// warnings with CaptureStderr.
std::string export_ql(cvl_tpen_fichier& c, std::string const& module = "M")
{
    temp_dir d;
    cvl_export_warnings_to_stderr = 1;
    c.put_ql(d.file("m.ql"), module);
    return read_file(d.file("m.ql"));
}

std::vector<std::string> guards_of(cvl_tpen_fichier& c)
{
    // The array is new[]-allocated, belongs to the caller and holds one guard per transition in
    // table order. A chart without transitions gives null, which becomes an empty vector here;
    // delete[] on null does nothing.
    std::string* g = c.apply_transitions_priority();
    std::vector<std::string> r;
    if (g != nullptr) r.assign(g, g + c.nbr_transitions());
    delete[] g;
    return r;
}

std::string state_line(cvl_tpen_fichier& c, int i)
{
    std::ostringstream os;
    // A state stores indices for its run and its actions, so the tables they point into must be
    // passed along. The result ends at ";", while the whole export adds a blank and a newline
    // after it.
    c.ma_table_etats()[i].put_ql(os, c.ma_table_progs_externes(), c.ma_table_actions());
    return os.str();
}

// The guard comes from the test and not from apply_transitions_priority, so the line format can be
// checked apart from the priority rules.
std::string trans_line(cvl_tpen_fichier& c, int i, std::string const& guard)
{
    std::ostringstream os;
    c.ma_table_transitions()[i].put_ql(os, c.ma_table_etats(), guard, c.ma_table_actions());
    return os.str();
}

// Our structural check of a Quillet program: "data:"/"end data",
// "module"/"end" and "{"/"}" pair up; every transition names states of its
// own automaton; every "run M_runj" of a main module has its sub-module.
void expect_well_formed_ql(std::string const& text, std::string const& what)
{
    int modules = 0, ends = 0, open_braces = 0, data = 0;
    std::set<std::string> states, defined_modules, run_targets;
    bool in_module = false;
    for (std::string const& l : lines_of(text)) {
        if (l == "data:") data++;
        if (l == "end data") data--;
        // rfind with position 0 is a prefix test. The prefix is 7 characters long, so for "module
        // Top : " the separator is found at 10 and the name is the 3 characters from 7, "Top".
        // Clearing the states makes a transition that names a state of an earlier automaton fail.
        if (l.rfind("module ", 0) == 0) {
            EXPECT_FALSE(in_module) << what << ": module inside a module";
            in_module = true;
            modules++;
            states.clear();
            defined_modules.insert(l.substr(7, l.find(" : ") - 7));
        }
        // Braces count only when alone on their line, so one inside an action or guard does not
        // disturb the balance. Testing the sign on each line catches a "}" that comes before its
        // "{", which a final total would miss.
        if (l == "{") open_braces++;
        if (l == "}") open_braces--;
        EXPECT_GE(open_braces, 0) << what;
        // The whole line is compared, so "end data" does not count as the end of a module.
        if (l == "end") {
            ends++;
            in_module = false;
            EXPECT_EQ(open_braces, 0) << what << ": block left open at end of module";
        }
        // Only the main module's calls start a line with "run "; a state's own run follows "state:
        // " and names an external program, which needs no module in this text. Targets are just
        // collected here, because the sub-modules come after the main one.
        if (l.rfind("run ", 0) == 0) run_targets.insert(l.substr(4));
        // The name ends at the first blank: "state: S0 geometry: ..." gives "S0". States are
        // written before the transitions of their automaton, so the set is filled by the time a
        // transition looks a name up.
        if (l.rfind("state: ", 0) == 0) {
            std::string rest = l.substr(7);
            states.insert(rest.substr(0, rest.find(' ')));
        }
        // A transition line: optional "initial "/"final ", a source name,
        // the guard in brackets, an arrow and a target name.
        size_t open = l.find(" [");
        size_t geo = l.rfind(" geometry: <");
        if (l.rfind("state: ", 0) != 0 && open != std::string::npos && geo != std::string::npos) {
            // For "final S1  [a] / o geometry: ..." the first " [" is at 9, so head is "final S1
            // ", then "S1 ", then "S1". For "initial  []" head is "initial " and becomes empty,
            // which means there is no source to look up.
            std::string head = l.substr(0, open);
            if (head.rfind("initial ", 0) == 0) head = head.substr(8);
            if (head.rfind("final ", 0) == 0) head = head.substr(6);
            // When head is empty or all blanks, find_last_not_of returns npos; adding 1 wraps to 0
            // and the whole string is erased.
            head.erase(head.find_last_not_of(' ') + 1);
            if (!head.empty()) {
                EXPECT_TRUE(states.count(head)) << what << ": source " << head;
            }
            // The search starts at the guard and wants a blank after the arrow. A transition that
            // leaves the automaton has no arrow, so no target is checked for it. The target is the
            // text between the arrow's 3 characters and the geometry.
            size_t arrow = l.find("-> ", open);
            if (arrow != std::string::npos) {
                std::string target = l.substr(arrow + 3, geo - arrow - 3);
                EXPECT_TRUE(states.count(target)) << what << ": target " << target << "\n" << l;
            }
        }
    }
    EXPECT_EQ(data, 0) << what;
    EXPECT_EQ(modules, ends) << what << "\n" << text;
    EXPECT_FALSE(in_module) << what;
    for (std::string const& r : run_targets)
        EXPECT_TRUE(defined_modules.count(r)) << what << ": run " << r << " has no module";
}

}  // namespace

TEST(QlGuards, FollowTheNumbersAsTheCheckDoes)
{
    struct gcase {
        const char* what;
        std::vector<std::string> triggers;  // all leave S, in table order
        std::vector<std::string> guards;
    };
    // The prefix is cut but the blank after it stays, hence " a" and "~( a)". A numbered trigger
    // gets one "& ~(...)" for each smaller number of its state: "<2> b" beside "<1> a" becomes " b
    // & ~( a)". Unprefixed triggers neither exclude nor are excluded. "other" and "default" rank
    // after each number, even 2147483647, where one more would not fit a 32-bit int, and they do
    // not exclude each other.
    const std::vector<gcase> cases = {
        {"1, 2, unprefixed", {"<1> a", "<2> b", "c"}, {" a", " b & ~( a)", "c"}},
        {"a larger number first is excluded", {"<2> a", "<1> b"}, {" a & ~( b)", " b"}},
        {"other ranks last", {"<1> a", "<other> x"}, {" a", " x & ~( a)"}},
        {"default before a number still ranks last", {"<default> y", "<1> a"}, {" y & ~( a)", " a"}},
        {"other alone ranks 1", {"a", "<other> x"}, {"a", " x"}},
        {"equal numbers do not exclude", {"<1> a", "<1> b"}, {" a", " b"}},
        {"exclusions in table order", {"<3> c", "<1> a", "<2> b"},
         {" c & ~( a) & ~( b)", " a", " b & ~( a)"}},
        {"a prefix alone", {"<3>"}, {""}},
        {"blanks around the prefix", {"  < 2 >b", "<1>a"}, {"b & ~(a)", "a"}},
        {"no prefix after text", {"x<3 and y>2", "<1> a"}, {"x<3 and y>2", " a"}},
        {"> before <", {"a > b < c", "<1> a"}, {"a > b < c", " a"}},
        {"priority 0 is no prefix", {"<0> a", "<2> b"}, {"<0> a", " b"}},
        {"empty trigger", {"", "<1> a"}, {"", " a"}},
        {"the largest priority beside other and default",
         {"<2147483647> a", "<other> x", "<default> y"}, {" a", " x & ~( a)", " y & ~( a)"}},
    };
    for (gcase const& k : cases) {
        cvl_tpen_fichier c = chart_ab(2);
        int s = add_state(c, "S");
        // Self-loops on one state make all the triggers siblings, and adding them in order makes
        // the table order that of the case.
        for (std::string const& t : k.triggers) add_trans(c, s, s, t);
        EXPECT_EQ(guards_of(c), k.guards) << k.what;
    }
}

TEST(QlGuards, OnlySiblingsExcludeEachOther)
{
    cvl_tpen_fichier c = chart_ab(2);
    int s = add_state(c, "S");
    int t = add_state(c, "T");
    add_trans(c, -1, s, "<1> a");
    add_trans(c, s, t, "<2> b");
    add_trans(c, t, s, "<1> a");
    add_trans(c, -1, s, "<3> b");
    // The "<2> b" of S is not narrowed by the "<1> a" of T. The two transitions without a source,
    // "<1> a" and "<3> b", are not narrowed either: sharing -1 does not make them siblings.
    EXPECT_EQ(guards_of(c), (std::vector<std::string>{" a", " b", " a", " b"}));

    cvl_tpen_fichier none = chart_ab(2);
    EXPECT_EQ(none.apply_transitions_priority(), nullptr);
}

TEST(QlGuards, ExportNeverContradictsAPassedCheck)
{
    // A passed check means the guards, read as the check reads triggers,
    // are pairwise disjoint: a numbered trigger is excluded exactly by the
    // smaller numbers of its state.
    cvl_tpen_fichier c = chart_ab(3);
    int s = add_state(c, "S");
    add_trans(c, s, s, "<2> a");
    add_trans(c, s, s, "<1> b");
    add_trans(c, s, s, "<other> 1");
    std::string report;
    ASSERT_EQ(c.test_determinisme(report), 1) << report;
    // With a and b both present the three guards give 0, 1 and 0, so just one transition can fire.
    // The always-true trigger of "other" needs both exclusions to stay apart from the rest.
    EXPECT_EQ(guards_of(c),
              (std::vector<std::string>{" a & ~( b)", " b", " 1 & ~( a) & ~( b)"}));
}

TEST(QlElements, ValueExpressions)
{
    // A "#" or a comparison operator anywhere, even inside a negated bracket, makes a value
    // expression; a single "=" does not. The answer decides whether a guard is written with
    // "value:" in front, as the transition lines below show.
    for (const char* yes : {"#a", "x<3", "x>3", "x<=3", "x>=3", "x==3", "x!=3", " a & ~(b==1)"})
        EXPECT_EQ(data_QL_expression(yes), 1) << yes;
    for (const char* no : {"", "a and b", "a & ~(b)", "x=3", "not a"})
        EXPECT_EQ(data_QL_expression(no), 0) << no;
}

TEST(QlElements, StateLines)
{
    cvl_tpen_fichier c = chart_ab(2);
    int x = add_action(c, "x"), y = add_action(c, "y");
    cvl_declaration_progs run("p", "f", "M", {}, {}, {});
    c.add_fin_progs_externes(run);
    // Type 2 adds "final", and the run index 0 points to the program just added. The renaming "r"
    // is put in brackets after the module name; the empty renaming of Q writes no brackets.
    add_state(c, "S", 1, 2, 2, {x, y}, cvl_run_instance(0, "r"));
    add_state(c, "P", 3, 4);
    add_state(c, "Q", 3.5, -0.25, 1, {}, cvl_run_instance(0, ""));
    int u = add_state(c, "", 0, 0);
    EXPECT_EQ(state_line(c, 0), "state: S final run M[r] / x,y geometry: <1.0,2.0> 1.0;");
    EXPECT_EQ(state_line(c, 1), "state: P geometry: <3.0,4.0> 1.0;");
    // Fractional centres are written as valid reals.
    EXPECT_EQ(state_line(c, 2), "state: Q run M geometry: <3.5,-0.25> 1.0;");
    EXPECT_EQ(state_line(c, u),
              "state: " + c.ma_table_etats()[u].mon_nom_genere() + " geometry: <0.0,0.0> 1.0;");
}

TEST(QlElements, TransitionLines)
{
    cvl_tpen_fichier c = chart_ab(2);
    int o = add_action(c, "o"), p = add_action(c, "p");
    int s0 = add_state(c, "S0");
    int s1 = add_state(c, "S1");
    int u = add_state(c, "");
    // A source of -1 writes "initial" and a target of -1 writes "final" with no arrow. The number
    // after the trigger picks the arrow: 0 weak, 1 strong, 3 normalterm. Unlike those of states,
    // transition coordinates are written without a forced decimal.
    add_trans(c, -1, s0, "", 1);
    add_trans(c, s1, -1, "a", 0, {o}, 2.5, 1);
    add_trans(c, s0, s1, "b", 0, {o, p}, 1, 2);
    add_trans(c, s0, s1, "b", 3);
    add_trans(c, s1, u, "x==1", 1);
    add_trans(c, s0, s1, "b", 2);
    add_trans(c, s0, s1, "b", 7);
    EXPECT_EQ(trans_line(c, 0, ""), "initial  []  strong-> S0 geometry: <0,0>;");
    EXPECT_EQ(trans_line(c, 1, "a"), "final S1  [a] / o geometry: <2.5,1>;");
    EXPECT_EQ(trans_line(c, 2, " b & ~( a)"), "S0  [ b & ~( a)] / o,p weak-> S1 geometry: <1,2>;");
    // An empty guard shows the transition's own trigger.
    EXPECT_EQ(trans_line(c, 3, ""), "S0  [b]  normalterm-> S1 geometry: <0,0>;");
    EXPECT_EQ(trans_line(c, 4, ""),
              "S1  [value:x==1]  strong-> " + c.ma_table_etats()[u].mon_nom_genere() +
                  " geometry: <0,0>;");
    // Types 2 and 7 have no arrow of their own, yet the line is still written after a warning. The
    // warnings are compared as one text, so the two calls must keep this order.
    testing::internal::CaptureStderr();
    EXPECT_EQ(trans_line(c, 5, ""), "S0  [b]  -> S1 geometry: <0,0>;");
    EXPECT_EQ(trans_line(c, 6, ""), "S0  [b]  ->S1 geometry: <0,0>;");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning in  cvl_tpen_transition::put_ql(): a suspend transition is not exportable "
              "in ql format ...\n"
              "Warning in  cvl_tpen_transition::put_ql(): found abnormal transition ...\n");
}

TEST(QlElements, DeclarationItems)
{
    auto text = [](auto const& item) {
        std::ostringstream os;
        // The copy gives put_ql an object that is not const, while the lambda can still be handed
        // temporaries.
        auto copy = item;
        copy.put_ql(os);
        return os.str();
    };
    EXPECT_EQ(text(cvl_declaration_variables("pure", "A")), "A");
    EXPECT_EQ(text(cvl_declaration_variables("integer", "O")), "O: integer");
    EXPECT_EQ(text(cvl_declaration_variables("", "E")), "E: ");
    std::string t = "integer", n = "N", v = "10", empty;
    // The ":=" appears only when both a name and a value exist; the value is quoted even for an
    // integer.
    EXPECT_EQ(text(cvl_declaration_constants(t, n, v)), "integer N:=\"10\"");
    EXPECT_EQ(text(cvl_declaration_constants(t, n, empty)), "integer N");
    EXPECT_EQ(text(cvl_declaration_constants(t, empty, v)), "integer \"10\"");
    EXPECT_EQ(text(cvl_declaration_constants(t, empty, empty)), "integer ");
    EXPECT_EQ(text(cvl_declaration_progs("dir/sub", "file", "Mod", {}, {}, {})),
              "\"dir/sub\": file: Mod");
}

TEST(QlProgram, SingleAutomatonGolden)
{
    cvl_tpen_fichier c = chart_ab(2, "Chart");
    c.add_type("T");
    c.add_type("U");
    std::string r = "integer", f = "f", g = "g";
    std::list<std::string> args = {"integer", "T"}, none;
    std::vector<cvl_declaration_functions> fns = {cvl_declaration_functions(r, f, args),
                                                  cvl_declaration_functions(r, g, none)};
    c.def_table_functions(fns);
    std::string ct = "integer", cn = "N", cv = "10";
    c.def_table_constants({cvl_declaration_constants(ct, cn, cv)});
    // This replaces the second input that chart_ab supplies, so that b is declared with its type
    // and can be compared in a trigger.
    c.ma_table_inputs()[1] = cvl_declaration_variables("integer", "b");
    add_signal(c, 'o', "o");
    // Having locals is what brings the "local" part and the braces around the automaton; the
    // charts without locals below are written with neither.
    add_signal(c, 'l', "L1");
    add_signal(c, 'l', "L2", "integer");
    cvl_declaration_progs r1("p1", "f1", "R1", {}, {}, {}), r2("p2", "f2", "R2", {}, {}, {});
    c.add_fin_progs_externes(r1);
    c.add_fin_progs_externes(r2);
    int ao = add_action(c, "o");
    int s0 = add_state(c, "S0", 1, 1);
    int s1 = add_state(c, "S1", 4, 1, 2, {ao});
    add_trans(c, -1, s0, "", 1, {}, 0, 0.5);
    add_trans(c, s0, s1, "<1> a", 1, {ao}, 2, 0);
    // This trigger passes through both rules: its guard becomes " b==1 & ~( a)", and the
    // comparison then puts "value:" before it.
    add_trans(c, s0, s1, "<2> b==1", 0, {}, 2, 2);
    testing::internal::CaptureStderr();
    std::string text = export_ql(c, "Top");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The comparison is byte for byte, and the blanks at line ends, as after "; " and "module Top
    // : ", belong to the expected text. An editor that strips them breaks the test.
    EXPECT_EQ(text, R"(data:
Type: T, U;
Method:
  integer f(integer,T), 
  integer g();
Constant:
  integer N:="10";
end data

module Top : 
Input:
a,
b: integer
;
Output:
o
;
Run:
"p1": f1: R1;
"p2": f2: R2
;
local 
L1,
L2: integer
{
automaton
state: S0 geometry: <1.0,1.0> 1.0; 
state: S1 final / o geometry: <4.0,1.0> 1.0; 

transition:
initial  []  strong-> S0 geometry: <0,0.5>; 
S0  [ a] / o strong-> S1 geometry: <2,0>; 
S0  [value: b==1 & ~( a)]  weak-> S1 geometry: <2,2>; 
}
end

)");
    expect_well_formed_ql(text, "single golden");
}

TEST(QlProgram, EmptyChartAndMissingInitialTransition)
{
    cvl_tpen_fichier c;
    testing::internal::CaptureStderr();
    std::string text = export_ql(c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: No initial transition found!\n\nql code generation will be incomplete "
              "...\n");
    // Empty sections are left out altogether, while the automaton and transition headings remain.
    // The warning does not stop the file from being written.
    EXPECT_EQ(text, "module M : \nautomaton\n\ntransition:\nend\n\n");
}

TEST(QlProgram, ParallelFormGolden)
{
    cvl_tpen_fichier c = chart_ab(2, "Chart");
    add_signal(c, 'i', "x");
    add_signal(c, 'i', "x1");
    add_signal(c, 'o', "O");
    add_signal(c, 'o', "P", "integer");
    add_signal(c, 'l', "L");
    cvl_declaration_variables rin("pure", "RI"), rout("pure", "RO"), rsens("pure", "RS");
    // The run's own interface joins that of the sub-module whose state runs it: RI turns up in the
    // inputs and RO in the outputs of Top_run1. RS is written nowhere.
    cvl_declaration_progs run("lib", "sub", "Sub", {rin}, {rsens}, {rout});
    c.add_fin_progs_externes(run);
    // Signals are found inside the action texts, so "P := 1" yields the output P and "emit O"
    // yields O. L is emitted in one automaton and tested in the other, so the local becomes an
    // output of Top_run0 and an input of Top_run1.
    int aL = add_action(c, "L"), aP = add_action(c, "P := 1"), aO = add_action(c, "emit O");
    int s0 = add_state(c, "S0", 0, 0);
    int s1 = add_state(c, "S1", 3, 0, 1, {aP});
    int s2 = add_state(c, "S2", 0, 4, 1, {}, cvl_run_instance(0, ""));
    int s3 = add_state(c, "S3", 3, 4);
    add_trans(c, -1, s0, "", 1);
    add_trans(c, s0, s1, "a", 1, {aL});
    add_trans(c, s1, s0, "x1 or x", 1);
    add_trans(c, s2, s3, "bx and L", 1, {aO});  // bx names no input
    add_trans(c, -1, -1, "b", 1);                 // in no sub-module
    // The automata are the groups of states joined by transitions, S0 with S1 and S2 with S3. The
    // transition with no state at either end adds none, and its b stays an input of the main
    // module alone.
    ASSERT_EQ(c.nombre_SC(), 2);
    testing::internal::CaptureStderr();
    std::string text = export_ql(c, "Top");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: No initial transition found about one of automata at least!\n\nql code "
              "generation will be incomplete ...\n");
    EXPECT_EQ(text, R"(module Top : 
Input:
a,
b,
x,
x1
;
Output:
O,
P: integer
;
Run:
"lib": sub: Sub
;
local 
L
{
run Top_run0
||
run Top_run1
}
end

module Top_run0 : 
Input:
a,
x,
x1;

Output:
L,
P: integer;

Run:
"lib": sub: Sub
;
automaton
state: S0 geometry: <0.0,0.0> 1.0; 
state: S1 / P := 1 geometry: <3.0,0.0> 1.0; 

transition:
initial  []  strong-> S0 geometry: <0,0>; 
S0  [a] / L strong-> S1 geometry: <0,0>; 
S1  [x1 or x]  strong-> S0 geometry: <0,0>; 
end

module Top_run1 : 
Input:
L,
RI;

Output:
O,
RO;

Run:
"lib": sub: Sub
;
automaton
state: S2 run Sub geometry: <0.0,4.0> 1.0; 
state: S3 geometry: <3.0,4.0> 1.0; 

transition:
S2  [bx and L] / emit O strong-> S3 geometry: <0,0>; 
end

)");
    expect_well_formed_ql(text, "parallel golden");
}

TEST(QlProgram, InterfaceTokensAreWholeWords)
{
    struct icase {
        const char* trigger;
        bool x_is_input;
    };
    const std::vector<icase> cases = {
        {"x1 or x", true},   // a later occurrence counts
        {"ax", false},       // glued before
        {"x_1", false},      // glued after
        {"not x", true},
        {"(x)", true},
        {"xx", false},
    };
    for (icase const& k : cases) {
        // The chart is built without chart_ab so that x is its only signal; the exact text
        // searched for below would not match with a and b about.
        cvl_tpen_fichier c;
        c.def_modele(2);
        add_signal(c, 'i', "x");
        int s = add_state(c, "S");
        // T is joined to no other state, which makes a second automaton. Without it the single
        // form would be written and there would be no M_run0 to inspect.
        int t = add_state(c, "T", 0, 3);
        add_trans(c, -1, s, "");
        add_trans(c, -1, t, "");
        add_trans(c, s, s, k.trigger);
        testing::internal::CaptureStderr();
        std::string text = export_ql(c);
        testing::internal::GetCapturedStderr();
        bool found = text.find("module M_run0 : \nInput:\nx;\n") != std::string::npos;
        EXPECT_EQ(found, k.x_is_input) << k.trigger << "\n" << text;
    }
}

TEST(QlProgram, TwoStatesWithoutTransitionsFromAFile)
{
    temp_dir d;
    std::ofstream(d.file("two.cvl"))
        << "Name: Two : quillet_model:;\n\nType:\n;\n\nInput:\n;\n\nSensor:\n;\n\nOutput:\n;\n\n"
           "Local:\n;\n\nVariable:\n;\n\nRun:\n;\n\nFunction:\n;\n\nConstant:\n;\n\nAction:\n;\n\n"
           "Star:\nNS: \"A\" 1 1 : -1 :  ,\nNS: \"B\" 4 1 : -1 :  \n;\n\nTransition:\n;\n";
    // The chart returned by parse belongs to the test and is deleted at the end. Parsing comes
    // before the capture, so err holds only what the export says.
    cvl_tpen_fichier* c = parse(d.file("two.cvl"));
    ASSERT_NE(c, nullptr);
    testing::internal::CaptureStderr();
    std::string text = export_ql(*c, "Two");
    std::string err = testing::internal::GetCapturedStderr();
    // Adding 2 keeps both newlines of the first blank line, so the comparison covers the main
    // module and nothing of the sub-modules.
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
              "module Two : \nrun Two_run0\n||\nrun Two_run1\nend\n\n");
    EXPECT_NE(text.find("module Two_run0 : \nautomaton\nstate: A geometry: <1.0,1.0> 1.0; \n\n"
                        "transition:\nend\n"),
              std::string::npos)
        << text;
    // Both automata lack an initial transition and at least two warnings are expected, where the
    // parallel golden, with one such automaton, has a single one. If there were none, first + 1
    // would wrap to 0 and second would still be npos.
    size_t first = err.find("WARNING"), second = err.find("WARNING", first + 1);
    EXPECT_NE(second, std::string::npos) << err;
    expect_well_formed_ql(text, "two states");
    delete c;
}

TEST(QlProgram, ExampleChartsAreWellFormed)
{
    temp_dir d;
    for (std::string const& name : example_charts()) {
        cvl_tpen_fichier* c = read_example(d, name);
        ASSERT_NE(c, nullptr) << name;
        // Warnings are captured and dropped, since this test judges only the structure of the
        // text.
        testing::internal::CaptureStderr();
        std::string text = export_ql(*c, c->mon_nom_module());
        testing::internal::GetCapturedStderr();
        expect_well_formed_ql(text, name);
        delete c;
    }
}
