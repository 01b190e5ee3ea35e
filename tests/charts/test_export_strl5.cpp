// Esterel v5 export: module layout, state blocks, case order, trigger
// expressions, a golden module and a structural check of every output.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "cvl_tpen_fichier.h"
#include "export_test_util.h"

using namespace export_test;

namespace {

std::string export_strl5(cvl_tpen_fichier& c, std::string const& module = "M")
{
    temp_dir d;
    cvl_export_warnings_to_stderr = 1;
    c.put_strl5(d.file("m.strl"), module);
    return read_file(d.file("m.strl"));
}

std::string trim(std::string const& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Our structural check of an Esterel module: statement brackets balance,
// and every emitted signal is an output, a local or a declared start or
// terminate signal.
// A chart without states stops after its declarations (no body and no
// "end module"): complete is then false.
void expect_well_formed_strl5(std::string const& text, std::string const& what,
                              bool complete = true)
{
    std::vector<std::string> lines = lines_of(text);
    std::map<std::string, int> n;
    int brackets = 0;
    std::set<std::string> declared;
    std::vector<std::string> emitted;
    std::string section;
    for (std::string const& raw : lines) {
        std::string l = trim(raw);
        for (char ch : l) brackets += ch == '[' ? 1 : (ch == ']' ? -1 : 0);
        EXPECT_GE(brackets, 0) << what << ": " << raw;
        n[l]++;
        if (l.rfind("present ", 0) == 0) n["present"]++;
        if (l.rfind("when immediate ", 0) == 0) n["when immediate"]++;
        if (l.rfind("when [", 0) == 0) n["when ["]++;
        if (l == "input" || l == "output" || l == "signal") {
            section = l;
            continue;
        }
        if (l == ";" || l == "in") section.clear();
        if (!section.empty() && section != "input" && !l.empty()) {
            std::string name = l;
            if (name.rfind(",", 0) == 0) name = name.substr(1);
            name = name.substr(0, name.find_first_of(":,"));
            declared.insert(trim(name));
        }
        std::smatch m;
        static const std::regex start_decl("^(signal |, )start_(\\S+)$");
        if (std::regex_match(l, m, start_decl)) declared.insert("start_" + m[2].str());
        if (l.rfind("emit ", 0) == 0) {
            std::string sig = l.substr(5);
            if (!sig.empty() && sig.back() == ';') sig.pop_back();
            emitted.push_back(sig);
        }
    }
    EXPECT_EQ(brackets, 0) << what;
    EXPECT_EQ(n["loop"], n["end loop"] + n["each tick"]) << what;
    EXPECT_EQ(n["abort"], n["end abort"]) << what;
    // The body's "weak abort" closes with "when [...]".
    EXPECT_EQ(n["weak abort"], n["end weak abort"] + n["when ["]) << what;
    EXPECT_EQ(n["present"], n["end present"]) << what;
    EXPECT_EQ(n["suspend"], n["when immediate"]) << what;
    EXPECT_EQ(n["end module"], complete ? 1 : 0) << what;
    EXPECT_EQ(n["in"], n["end signal"]) << what;
    // Action texts that are not a bare signal name (an assignment, say) are
    // the chart's own business.
    static const std::regex bare_name("^[A-Za-z_][A-Za-z0-9_]*$");
    for (std::string const& s : emitted)
        if (std::regex_match(s, bare_name)) {
            EXPECT_TRUE(declared.count(s)) << what << ": emit " << s << " is not declared\n"
                                           << text;
        }
}

std::vector<std::string> case_lines(std::string const& text)
{
    std::vector<std::string> r;
    for (std::string const& l : lines_of(text))
        if (l.rfind("             case ", 0) == 0) r.push_back(l.substr(18));
    return r;
}

}  // namespace

TEST(Strl5Export, TriggerExpressions)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<1> #a and b ", "[immediate a and b]"},
        {"1", "tick"},
        {" <2>1", "tick"},
        {"<other> a", "a"},
        {"< default > not a", "[not a]"},
        {"a OR b", "[a OR b]"},
        {"#a", "immediate a"},
        {"a", "a"},
        {"", ""},
        // The prefix is read only at the start, as the parser reads it.
        {"x<3 and y>2", "[x<3 and y>2]"},
        {"x > 2", "x > 2"},
        {"a >b< c", "a >b< c"},
        {"<0> a", "<0> a"},
    };
    for (auto const& k : cases) EXPECT_EQ(strl5_recept(k.first), k.second) << k.first;
}

TEST(Strl5Export, CaseOrderIsBuiltDirectly)
{
    cvl_tpen_fichier c = chart_ab(3);
    int s = add_state(c, "S");
    int t = add_state(c, "T");
    add_trans(c, -1, s, "");
    add_trans(c, s, t, "<2> a");
    add_trans(c, s, t, "<1> b");
    add_trans(c, s, t, "<other> a");
    add_trans(c, s, t, "u1");
    add_trans(c, s, t, "u2");
    add_trans(c, s, t, "<1> c");
    add_trans(c, s, t, "<default> d");
    std::list<int> sorted = c.sort_transitions_list({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(sorted, (std::list<int>{2, 6, 1, 3, 7, 5, 4}));
    EXPECT_EQ(c.sort_transitions_list({4}), (std::list<int>{4}));
    EXPECT_EQ(case_lines(export_strl5(c)),
              (std::vector<std::string>{"b do", "c do", "a do", "a do", "d do", "u2 do", "u1 do"}));

    // compare_prio is a strict order that agrees with the case order.
    for (int i : sorted)
        for (int j : sorted) {
            EXPECT_FALSE(compare_prio(i, j) && compare_prio(j, i)) << i << " " << j;
            if (i != j) {
                EXPECT_TRUE(compare_prio(i, j) || compare_prio(j, i)) << i << " " << j;
            }
        }
    auto pos = [&](int x) { return std::distance(sorted.begin(), std::find(sorted.begin(), sorted.end(), x)); };
    for (int i : sorted)
        for (int j : sorted) EXPECT_EQ(compare_prio(i, j), pos(i) < pos(j)) << i << " " << j;

    // The largest priority still comes before "other" and "default".
    cvl_tpen_fichier big = chart_ab(3);
    s = add_state(big, "S");
    t = add_state(big, "T");
    add_trans(big, -1, s, "");
    add_trans(big, s, t, "<default> d");
    add_trans(big, s, t, "<other> b");
    add_trans(big, s, t, "<2147483647> a");
    add_trans(big, s, t, "<1> c");
    EXPECT_EQ(case_lines(export_strl5(big)),
              (std::vector<std::string>{"c do", "a do", "d do", "b do"}));
}

TEST(Strl5Export, DeclarationsByModelKind)
{
    cvl_tpen_fichier sync = chart_ab(3);
    sync.add_type("integer");
    sync.add_type("T");
    EXPECT_NE(export_strl5(sync).find("module M : \ntype T;\n\ninput\n"), std::string::npos);

    cvl_tpen_fichier basic;
    basic.def_modele(0);
    basic.add_type("bool");
    basic.add_type("T");
    add_signal(basic, 'i', "x", "bool");
    add_signal(basic, 'o', "y", "bool");
    EXPECT_EQ(export_strl5(basic), "module M : \ntype T;\n\ninput\nx\n;\noutput\ny\n;\n");

    cvl_tpen_fichier par;
    par.def_modele(1);
    add_signal(par, 'i', "x", "bool");
    add_signal(par, 'i', "n", "integer");
    add_signal(par, 'o', "y", "bool");
    EXPECT_EQ(export_strl5(par), "module M : \ninput\nx,\nn: integer\n;\noutput\ny: bool\n;\n");

    // Without states there is no component: the module stops after the
    // outputs, or after "in " when there are locals.
    add_signal(par, 'l', "k");
    add_signal(par, 'l', "v", "integer");
    EXPECT_EQ(export_strl5(par),
              "module M : \ninput\nx,\nn: integer\n;\noutput\ny: bool\n;\nsignal \nk,\nv: integer\n"
              "in \n");
}

TEST(Strl5Export, FunctionsAndConstants)
{
    cvl_tpen_fichier c = chart_ab(2);
    std::string r = "integer", f = "f", g = "g";
    std::list<std::string> args = {"integer", "boolean"}, none;
    cvl_declaration_functions fn(r, f, args), gn(r, g, none);
    std::vector<cvl_declaration_functions> fns = {fn, gn};
    c.def_table_functions(fns);
    std::string t = "integer", n = "N", v = "10", n2 = "P", v2 = "";
    std::vector<cvl_declaration_constants> cs = {cvl_declaration_constants(t, n, v),
                                                 cvl_declaration_constants(t, n2, v2)};
    c.def_table_constants(cs);
    EXPECT_EQ(export_strl5(c),
              "module M : \nfunction\nf(integer,boolean): integer, \ng(): integer;\n"
              "Constant\n  integer N:=\"10\", \n  integer P;\n\ninput\na,\nb\n;\n");
}

TEST(Strl5Export, GoldenModule)
{
    // Two components; a final state with actions; a run with renaming; a
    // suspension; a termination; a weak and a strong abort; an exit.
    cvl_tpen_fichier c = chart_ab(3, "Ctl");
    add_signal(c, 'o', "o");
    add_signal(c, 'l', "k");
    int ao = add_action(c, "o"), ak = add_action(c, "k");
    cvl_declaration_progs run("lib", "sub", "Sub", {}, {}, {});
    c.add_fin_progs_externes(run);
    int s0 = add_state(c, "S0", 0, 0, 1, {ao});
    int s1 = add_state(c, "S1", 3, 0, 1, {}, cvl_run_instance(0, "k/x"));
    int f = add_state(c, "F", 6, 0, 2, {ak});
    int q = add_state(c, "Q", 0, 4);
    add_trans(c, -1, s0, "", 1, {ak});
    add_trans(c, s0, s1, "<1> a", 1, {ao});
    add_trans(c, s0, f, "b", 0);
    add_trans(c, s1, f, "", 3);
    add_trans(c, s1, s1, "#b", 2);
    add_trans(c, f, -1, "a", 1, {ao});  // an exit transition
    add_trans(c, -1, q, "", 0);
    EXPECT_EQ(export_strl5(c, "Ctl"),
              R"(module Ctl : 
input
a,
b
;
output
o
;
signal 
k
  ,Ctl_ctl0_terminate
  ,Ctl_ctl1_terminate
in 
  weak abort
  [
% constellation Ctl_0
  signal start_S0
       , start_S1
       , start_F
         in
    emit start_S0;
             emit k;
    loop
      [
        % handling star S0
        present start_S0 then
          abort
          weak abort
               loop
                   emit o
               each tick
          when
             case b do
             emit start_F
          end weak abort
          when
             case a do
             emit o;
             emit start_S1
          end abort
        else
          pause
        end present
        ||
        pause
      ]
    end loop
   ||
    loop
      [
        % handling star S1
        present start_S1 then
          suspend
            run Sub[signal k/x]
          when immediate immediate b
          ;
             emit start_F
        else
          pause
        end present
        ||
        pause
      ]
    end loop
   ||
    loop
      [
        % handling star F
        present start_F then
          abort
               loop
                   emit k
             ;
             emit Ctl_ctl0_terminate
               each tick
          when
             case a do
             emit o;
             nothing
          end abort
        else
          pause
        end present
        ||
        pause
      ]
    end loop
  end signal
% end constellation

   ||
% constellation Ctl_1
  signal start_Q
         in
    emit start_Q;
    loop
      [
        % handling star Q
        present start_Q then
          halt
        else
          pause
        end present
        ||
        pause
      ]
    end loop
  end signal
% end constellation

  ]
  when [Ctl_ctl0_terminate and Ctl_ctl1_terminate]
end signal
end module

)");
}

TEST(Strl5Export, WeakAbortOutsideSyncChartsIsAStrongCase)
{
    cvl_tpen_fichier c = chart_ab(0);
    int s = add_state(c, "S");
    add_trans(c, -1, s, "");
    add_trans(c, s, s, "a", 0);
    std::string text = export_strl5(c);
    EXPECT_EQ(text.find("weak abort\n          "), std::string::npos) << text;
    EXPECT_NE(text.find("          abort\n          halt\n          when\n             case a do\n"
                        "             emit start_S\n          end abort\n"),
              std::string::npos)
        << text;
    expect_well_formed_strl5(text, "basic");
}

TEST(Strl5Export, TwoTerminationsWriteNoTerminationPart)
{
    cvl_tpen_fichier c = chart_ab(3);
    int s = add_state(c, "S");
    int t = add_state(c, "T", 3, 0, 2);
    add_trans(c, -1, s, "");
    add_trans(c, s, t, "", 3);
    add_trans(c, s, t, "", 3);
    std::string text = export_strl5(c);
    EXPECT_NE(text.find("present start_S then\n          halt\n        else\n"), std::string::npos)
        << text;
    expect_well_formed_strl5(text, "terminations");
}

TEST(Strl5Export, UnnamedStatesUseTheirGeneratedNames)
{
    cvl_tpen_fichier c = chart_ab(3);
    int s = add_state(c, "");
    add_trans(c, -1, s, "");
    std::string g = c.ma_table_etats()[s].mon_nom_genere();
    ASSERT_EQ(g.size(), 16u);
    std::string text = export_strl5(c);
    EXPECT_NE(text.find("  signal start_" + g + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    emit start_" + g + ";\n"), std::string::npos) << text;
}

TEST(Strl5Export, MissingInitialTransitionWarnsOnStderrInBatchUse)
{
    cvl_tpen_fichier one = chart_ab(3);
    add_state(one, "S");
    testing::internal::CaptureStderr();
    std::string text = export_strl5(one);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: No initial transition found!\n\nEsterel code generation will be "
              "incomplete ...\n");
    EXPECT_NE(text.find("         in\n    loop\n"), std::string::npos) << text;

    cvl_tpen_fichier two = chart_ab(3);
    add_state(two, "S");
    int t = add_state(two, "T");
    add_trans(two, -1, t, "");
    testing::internal::CaptureStderr();
    export_strl5(two);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: No initial transition found about one of synccharts at least!\n\nEsterel "
              "code generation will be incomplete ...\n");

    // Without a window the default route is the standard error stream too.
    cvl_export_warnings_to_stderr = -1;
    temp_dir d;
    testing::internal::CaptureStderr();
    one.put_strl5(d.file("x.strl"), "M");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: No initial transition"),
              std::string::npos);
    cvl_export_warnings_to_stderr = 1;
}

TEST(Strl5Export, EveryTestChartIsWellFormed)
{
    cvl_tpen_fichier c = chart_ab(3, "W");
    add_signal(c, 'o', "o");
    int ao = add_action(c, "o");
    int s = add_state(c, "S", 0, 0, 1, {ao});
    int t = add_state(c, "T", 2, 0, 2);
    int u = add_state(c, "U", 0, 3);
    int v = add_state(c, "V", 3, 3);
    add_trans(c, -1, s, "");
    add_trans(c, s, t, "<2> a and b", 1, {ao});
    add_trans(c, s, t, "<1> not a", 0);
    add_trans(c, t, s, "b", 2);
    add_trans(c, -1, u, "");
    add_trans(c, u, v, "", 3);
    add_trans(c, v, -1, "a", 0);
    add_trans(c, v, u, "a", 1);
    for (int kind : {0, 1, 2, 3}) {
        c.def_modele(kind);
        expect_well_formed_strl5(export_strl5(c, "W"), "kind " + std::to_string(kind));
    }
    temp_dir d;
    for (std::string const& name : example_charts()) {
        cvl_tpen_fichier* b = read_example(d, name);
        ASSERT_NE(b, nullptr) << name;
        testing::internal::CaptureStderr();
        std::string text = export_strl5(*b, b->mon_nom_module());
        testing::internal::GetCapturedStderr();
        expect_well_formed_strl5(text, name, b->nbr_etats() > 0);
        delete b;
    }
}
