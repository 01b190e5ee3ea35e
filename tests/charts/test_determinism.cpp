// Determinism and completeness check: the report texts, priorities, parse
// errors, and the completion and awaited-inputs variants.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bddpp.h"
#include "cvl_tpen_fichier.h"
#include "export_test_util.h"

using namespace export_test;

namespace {

// One row of the table below: a chart with inputs a and b, whose state S has one transition to T
// per trigger, and the result and full report the check must give.
struct check_case {
    char const* what;
    int kind;
    std::vector<std::string> triggers;  // all leave state S
    int expected_result;
    std::string expected_report;
};

// Each expected report is put together from these two texts. A gap ends with one newline and an
// overlap with two, and when a state has both, the gap comes first.
const std::string gap_ab = "ERROR: in state S :\n  behavior not defined when not a and not b\n";
const std::string overlap_ab = "ERROR: in state S :\n  several behaviors possible when a and b\n\n";

}  // namespace

// Kinds 0 and 1 report both gaps and overlaps, while kinds 2 and 3 report overlaps and parse
// errors but no gaps. That is why the same pair of triggers appears once per kind. The result is 1
// exactly when the report is empty.
TEST(Determinism, ReportsOfOneState)
{
    // A numbered trigger is reduced by those with a smaller number, wherever they stand in the
    // list. With "<3> a" and "<2> b", a becomes a and not b, so the overlap is gone. In "<1> a"
    // and "<2> 1" the second becomes not a, which also fills the gap. A trigger without a prefix
    // keeps its full condition, so it still overlaps.
    const std::vector<check_case> cases = {
        {"two triggers, basic kind", 0, {"a", "b"}, 0, gap_ab + overlap_ab},
        {"two triggers, parallel kind", 1, {"a", "b"}, 0, gap_ab + overlap_ab},
        {"two triggers, SyncCharts kind", 3, {"a", "b"}, 0, overlap_ab},
        {"two triggers, Quillet kind", 2, {"a", "b"}, 0, overlap_ab},
        {"priorities 1 and 2 remove the overlap", 0, {"<1> a", "<2> b"}, 0, gap_ab},
        {"priorities 1 and 2, no completeness", 3, {"<1> a", "<2> b"}, 1, ""},
        {"equal numbers do not reduce", 3, {"<1> a", "<1> b"}, 0, overlap_ab},
        {"other alone ranks 1", 3, {"a", "<other> b"}, 0, overlap_ab},
        {"default alone ranks 1", 3, {"<default> a", "b"}, 0, overlap_ab},
        {"unprefixed is never reduced", 3, {"<2> a", "b"}, 0, overlap_ab},
        {"larger number later is reduced", 3, {"<3> a", "<2> b"}, 1, ""},
        {"a and not a is complete", 0, {"a", "not a"}, 1, ""},
        {"blanks around the prefix", 3, {" < 1 > a", "<2>b"}, 1, ""},
        {"covering by priorities", 0, {"<1> a", "<2> 1"}, 1, ""},
        {"a parse error is left out", 3, {"a / b", "a", "b"}, 0,
         "PARSING ERROR about transition :a / b\n" + overlap_ab},
        {"bad parentheses", 3, {"(a", "a"}, 0, "PARSING ERROR about transition :(a\n"},
        {"priority 0 is refused", 3, {"<0> a", "b"}, 0, "PARSING ERROR about transition :<0> a\n"},
        {"an empty trigger never holds", 0, {"", "a", "not a"}, 1, ""},
        {"blanks only never hold", 3, {"   ", "a"}, 1, ""},
        {"only an empty trigger: nothing to report", 0, {""}, 1, ""},
    };
    for (check_case const& k : cases) {
        cvl_tpen_fichier c = chart_ab(k.kind);
        int s = add_state(c, "S");
        int t = add_state(c, "T", 3, 0);
        for (std::string const& trig : k.triggers) add_trans(c, s, t, trig);
        // The old content shows that the check replaces the report and does not append to it.
        std::string report = "old text";
        EXPECT_EQ(c.test_determinisme(report), k.expected_result) << k.what;
        EXPECT_EQ(report, k.expected_report) << k.what;
    }
}

// With nothing but numbered triggers before it, "other" takes the rank after the largest number,
// here 3, so both a and b are subtracted from c.
TEST(Determinism, OtherRanksAfterEveryNumberedTrigger)
{
    // c with "other" is reduced to c and not a and not b: no overlap left.
    cvl_tpen_fichier c = chart_ab(3);
    add_signal(c, 'i', "c");
    int s = add_state(c, "S");
    add_trans(c, s, s, "<1> a");
    add_trans(c, s, s, "<2> b");
    add_trans(c, s, s, "<other> c");
    std::string report;
    EXPECT_EQ(c.test_determinisme(report), 1);
    EXPECT_EQ(report, "");
    // In the basic kind only the gap remains.
    c.def_modele(0);
    // Same chart, other kind: the kind is read at each check, so changing it is enough to have
    // gaps reported too. The three reduced triggers together cover a or b or c, which leaves the
    // case where all are false.
    EXPECT_EQ(c.test_determinisme(report), 0);
    EXPECT_EQ(report,
              "ERROR: in state S :\n  behavior not defined when not a and not b and not c\n");
}

// The number used here is the largest 32-bit signed int. In kind 3, a and "a or b" would overlap
// whenever a holds; the reduction leaves b and not a for the second, so nothing is reported.
TEST(Determinism, TheLargestPriorityBesideOtherAndDefault)
{
    // "other" and "default" rank one past the largest priority the parser
    // takes: they are reduced by it, not wrapped round to a small rank.
    for (char const* last : {"<other> a or b", "<default> a or b"}) {
        cvl_tpen_fichier c = chart_ab(3);
        int s = add_state(c, "S");
        add_trans(c, s, s, "<2147483647> a");
        add_trans(c, s, s, last);
        std::string report;
        EXPECT_EQ(c.test_determinisme(report), 1) << last;
        EXPECT_EQ(report, "") << last;
        c.def_modele(0);
        EXPECT_EQ(c.test_determinisme(report), 0) << last;
        EXPECT_EQ(report, "ERROR: in state S :\n  behavior not defined when not a and not b\n")
            << last;
        // The completion closes the gap and finds no overlap.
        EXPECT_EQ(c.test_determinisme_avec_auto_completion(), 1) << last;
    }
}

// Triggers may name inputs only. An output or a local is declared in the chart but still refused,
// and the refused trigger takes no further part, so the parse error is the whole report.
TEST(Determinism, NamesThatAreNotInputsAreParseErrors)
{
    for (char which : {'o', 'l'}) {
        cvl_tpen_fichier c = chart_ab(3);
        add_signal(c, which, "z");
        int s = add_state(c, "S");
        add_trans(c, s, s, "z and a");
        std::string report;
        EXPECT_EQ(c.test_determinisme(report), 0);
        EXPECT_EQ(report, "PARSING ERROR about transition :z and a\n");
    }
}

TEST(Determinism, StateNamesAndSeveralFindings)
{
    cvl_tpen_fichier c = chart_ab(3);
    add_signal(c, 'i', "c");
    // With an empty name, the blanks before and after it meet, hence the two spaces before the
    // colon in the reports below.
    int s = add_state(c, "");
    add_trans(c, s, s, "a");
    add_trans(c, s, s, "b");
    add_trans(c, s, s, "c");
    std::string report;
    EXPECT_EQ(c.test_determinisme(report), 0);
    // Overlaps are reported pair by pair in transition order: (0,1), (0,2), (1,2). Each text names
    // just the two inputs of its pair, as the third one does not matter.
    EXPECT_EQ(report,
              "ERROR: in state  :\n  several behaviors possible when a and b\n\n"
              "ERROR: in state  :\n  several behaviors possible when a and c\n\n"
              "ERROR: in state  :\n  several behaviors possible when b and c\n\n");
}

// S1 has a and not a and is complete, so S0 alone is reported. The gap reads "not a" without b,
// although b is an input too, because no trigger of S0 depends on it.
TEST(Determinism, StatesInIndexOrderAndTransitionsByTheirSource)
{
    // Transitions entered out of state order are still grouped by source.
    cvl_tpen_fichier c = chart_ab(0);
    int s0 = add_state(c, "S0");
    int s1 = add_state(c, "S1");
    add_trans(c, s1, s0, "a");
    add_trans(c, s0, s1, "a");
    add_trans(c, s1, s1, "not a");
    add_trans(c, -1, s0, "b");  // initial transitions belong to no state
    std::string report;
    EXPECT_EQ(c.test_determinisme(report), 0);
    EXPECT_EQ(report, "ERROR: in state S0 :\n  behavior not defined when not a\n");
}

// Three charts without transitions. A state that nothing leaves is not treated as a gap, even in a
// kind that reports gaps.
TEST(Determinism, NothingToCheck)
{
    std::string report = "x";
    cvl_tpen_fichier empty = chart_ab(0);
    EXPECT_EQ(empty.test_determinisme(report), 1);
    EXPECT_EQ(report, "");

    cvl_tpen_fichier lone = chart_ab(0);
    add_state(lone, "S");
    EXPECT_EQ(lone.test_determinisme(report), 1);
    EXPECT_EQ(report, "");

    // No def_modele call here, so the chart has no kind: the check gives 0 and a message in place
    // of findings.
    cvl_tpen_fichier none;
    add_state(none, "S");
    EXPECT_EQ(none.test_determinisme(report), 0);
    EXPECT_EQ(report, "Automaton Model undefined ...");
}

// S has a gap when not a, yet the check may only report it. Adding the missing transition is left
// to test_determinisme_avec_auto_completion.
TEST(Determinism, TheCheckLeavesTheChartUnchanged)
{
    cvl_tpen_fichier c = chart_ab(0);
    int s = add_state(c, "S");
    add_trans(c, s, s, "a");
    std::string report;
    c.test_determinisme(report);
    EXPECT_EQ(c.nbr_transitions(), 1);
    EXPECT_EQ(c.nombre_SC(), 1);
}

// New transitions are appended in state order after the existing ones: index 2 closes the gap of S
// and index 3 that of T. Each one loops on its state with the missing condition as its trigger.
TEST(DeterminismCompletion, ClosesEveryGapWithASelfLoop)
{
    cvl_tpen_fichier c = chart_ab(3);  // completes whatever the kind
    int s = add_state(c, "S");
    int t = add_state(c, "T");
    add_trans(c, s, t, "a");
    add_trans(c, t, s, "a or b");
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.test_determinisme_avec_auto_completion(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Has to be an ASSERT: with fewer transitions, tr[2] and tr[3] below would read past the
    // table.
    ASSERT_EQ(c.nbr_transitions(), 4);
    cvl_tpen_transition* tr = c.ma_table_transitions();
    EXPECT_EQ(tr[2].mon_ident_etat_amont(), s);
    EXPECT_EQ(tr[2].mon_ident_etat_aval(), s);
    EXPECT_EQ(tr[2].mon_type_trans(), 1);
    EXPECT_EQ(tr[2].ma_receptivite(), "not a");
    EXPECT_EQ(tr[3].mon_ident_etat_amont(), t);
    EXPECT_EQ(tr[3].ma_receptivite(), "not a and not b");
    // Once completed, the chart passes the check of the basic kind.
    c.def_modele(0);
    std::string report;
    EXPECT_EQ(c.test_determinisme(report), 1) << report;
}

// This variant has no report argument, so its findings are read from stderr. The gap is closed
// even when errors were found.
TEST(DeterminismCompletion, OverlapsAndParseErrorsGoToStderr)
{
    cvl_tpen_fichier c = chart_ab(0);
    int s = add_state(c, "S");
    add_trans(c, s, s, "a");
    add_trans(c, s, s, "b");
    add_trans(c, s, s, "a/");
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.test_determinisme_avec_auto_completion(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("PARSING ERROR about transition :a/\n"), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR: in state S :\n  several behaviors possible when a and b\n\n"),
              std::string::npos)
        << err;
    // Three transitions were entered; the fourth is the self-loop for not a and not b.
    EXPECT_EQ(c.nbr_transitions(), 4);

    // Without a kind the completion returns 1, while test_determinisme returns 0 for such a chart.
    cvl_tpen_fichier none;
    add_state(none, "S");
    EXPECT_EQ(none.test_determinisme_avec_auto_completion(), 1);
}

// The expected sets hold variable numbers, a being 0 and b being 1. The implicant {0, 3} stands
// for "a and not b": variable v gives 2*v when it must be true and 2*v+1 when it must be false, so
// a gives 0 and not b gives 2*1+1 = 3.
TEST(DeterminismAwaits, AwaitedInputsImplicantsAndFlags)
{
    cvl_tpen_fichier c = chart_ab(0);
    int act = add_action(c, "o");
    int s0 = add_state(c, "S0");
    int s1 = add_state(c, "S1");
    int s2 = add_state(c, "S2");
    add_trans(c, s0, s1, "a and not b");
    add_trans(c, s0, s0, "b");  // self-loops add nothing
    add_trans(c, s1, s2, "0");
    add_trans(c, s2, s0, "1", 1, {act});  // constant true: no crash

    bddpp_manager m;
    std::vector<long> vars = {0, 1};
    // Creation order gives the numbers in vars, and it is the order in which chart_ab declares the
    // inputs.
    m.New_var_last("a");
    m.New_var_last("b");
    std::vector<bdd> triggers;
    for (int i = 0; i < c.nbr_transitions(); i++) {
        int prio = 0, err = 0;
        // One entry per transition, at the same index as in the chart's table, self-loops
        // included, so that the two can be walked together.
        triggers.push_back(m.Parse_expression(c.ma_table_transitions()[i].ma_receptivite(), &prio,
                                              &err));
    }
    int n = c.nbr_etats();
    std::vector<std::set<int>> at(n), af(n), st(n), sf(n);
    std::vector<std::set<std::set<int>>> imp(n);
    // The value -7 is none of the expected flags, so an entry the call failed to write would show.
    std::vector<int> flags(n, -7);
    c.construction_awaits_triggers(&m, triggers.data(), vars.data(), at.data(), af.data(),
                                   imp.data(), st.data(), sf.data(), flags.data());
    EXPECT_EQ(at[s0], (std::set<int>{0}));
    EXPECT_EQ(af[s0], (std::set<int>{1}));
    EXPECT_EQ(imp[s0], (std::set<std::set<int>>{{0, 3}}));
    // Awaited a true, and without a the state stays: a in the fourth table.
    EXPECT_EQ(st[s0], (std::set<int>{0}));
    EXPECT_EQ(sf[s0], (std::set<int>{1}));
    EXPECT_EQ(flags[s0], 0);
    // The constants 0 and 1 both give one empty implicant, since neither depends on an input. The
    // flag tells them apart: 0 for s1, which cannot leave, and 1 for s2, which can leave at once.
    EXPECT_EQ(imp[s1], (std::set<std::set<int>>{{}}));
    EXPECT_EQ(flags[s1], 0);
    EXPECT_EQ(imp[s2], (std::set<std::set<int>>{{}}));
    EXPECT_TRUE(at[s2].empty());
    EXPECT_EQ(flags[s2], 1);
}
