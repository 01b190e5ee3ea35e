// Esterel v5 export: module layout, state blocks, case order, trigger
// expressions, a golden module and a structural check of every output.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "../forest/language_keywords.h"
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

// Our structural check of an Esterel v5 module: a recursive descent over
// the part of the grammar the exporter writes. The declarations (type,
// function, constant, input, output) come before the body; every block is
// closed by its own keyword (abort/when ... end abort, case ... do, present
// ... end present, loop ... end loop or each, signal ... in ... end signal,
// suspend ... when); the module ends with "end module". Every signal that
// is emitted or tested is declared in scope, and no two declared names
// differ only by case. No reserved word of Esterel v5 (case ignored) stands
// as a name, nor in an expression but as one of its operators.
class strl5_checker {
 public:
    explicit strl5_checker(std::string const& text) { tokenize(text); }

    // Empty when the module is well formed, else the first fault found.
    std::string check()
    {
        try {
            module();
        } catch (std::string const& e) {
            return e + " (at token " + std::to_string(pos_) + ": \"" + peek() + "\")";
        }
        return "";
    }

 private:
    std::vector<std::string> toks_;
    std::vector<int> lines_;
    size_t pos_ = 0;
    std::vector<std::set<std::string>> scopes_;
    std::set<std::string> all_lower_;

    void tokenize(std::string const& t)
    {
        size_t i = 0;
        int line = 0;
        while (i < t.size()) {
            char c = t[i];
            while (lines_.size() < toks_.size()) lines_.push_back(line);
            if (c == '\n') line++;
            if (std::isspace(static_cast<unsigned char>(c))) {
                i++;
            } else if (c == '%') {
                while (i < t.size() && t[i] != '\n') i++;
            } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                size_t j = i;
                while (j < t.size() && (std::isalnum(static_cast<unsigned char>(t[j])) || t[j] == '_')) j++;
                toks_.push_back(t.substr(i, j - i));
                i = j;
            } else if (c == '"') {
                size_t j = t.find('"', i + 1);
                if (j == std::string::npos) j = t.size() - 1;
                toks_.push_back(t.substr(i, j + 1 - i));
                i = j + 1;
            } else if (c == '|' && i + 1 < t.size() && t[i + 1] == '|') {
                toks_.push_back("||");
                i += 2;
            } else {
                toks_.push_back(std::string(1, c));
                i++;
            }
        }
        while (lines_.size() < toks_.size()) lines_.push_back(line);
    }
    int line(size_t k) const { return k < lines_.size() ? lines_[k] : -1; }
    std::string peek(size_t k = 0) const { return pos_ + k < toks_.size() ? toks_[pos_ + k] : "<end>"; }
    bool at(std::string const& t) const { return peek() == t; }
    std::string next()
    {
        std::string t = peek();
        if (pos_ < toks_.size()) pos_++;
        return t;
    }
    void expect(std::string const& t)
    {
        if (!at(t)) throw "expected \"" + t + "\"";
        next();
    }
    bool accept(std::string const& t)
    {
        if (!at(t)) return false;
        next();
        return true;
    }
    static bool keyword(std::string const& t)
    {
        static const std::set<std::string> words(language_keywords::esterel_words.begin(),
                                                 language_keywords::esterel_words.end());
        return words.count(lower(t)) != 0;
    }
    static bool identifier(std::string const& t)
    {
        static const std::regex id("^[A-Za-z][A-Za-z0-9_]*$");
        return std::regex_match(t, id) && !keyword(t);
    }
    // A token of a signal expression (ops: of a trigger) or of a value.
    static void expression_token(std::string const& t, bool signals)
    {
        static const std::set<std::string> ops = {"and", "or", "not", "immediate", "pre", "tick"};
        static const std::set<std::string> values = {"and", "or", "not", "pre", "mod", "true", "false"};
        if (keyword(t) && !(signals ? ops : values).count(lower(t)))
            throw "keyword \"" + t + "\" in an expression";
    }
    std::string ident()
    {
        if (!identifier(peek())) throw std::string("expected an identifier");
        return next();
    }
    void declare(std::string const& name)
    {
        if (!all_lower_.insert(lower(name)).second)
            throw "\"" + name + "\" is declared twice (case ignored)";
        scopes_.back().insert(name);
    }
    void use(std::string const& name)
    {
        if (name == "tick") return;
        for (auto const& sc : scopes_)
            if (sc.count(name)) return;
        throw "signal \"" + name + "\" is not declared";
    }
    static std::string lower(std::string s)
    {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    void module()
    {
        scopes_.push_back({});
        expect("module");
        ident();
        expect(":");
        for (;;) {
            if (accept("type")) {
                do ident(); while (accept(","));
                expect(";");
            } else if (accept("function")) {
                do {
                    ident();
                    expect("(");
                    if (!at(")")) do ident(); while (accept(","));
                    expect(")");
                    expect(":");
                    ident();
                } while (accept(","));
                expect(";");
            } else if (accept("constant")) {
                do {
                    ident();
                    if (accept("=")) {
                        accept("-");
                        std::string v = next();
                        if (v == ";" || v == "," || v == ":") throw std::string("constant without a value");
                        if (accept(".")) next();
                    }
                    expect(":");
                    ident();
                } while (accept(","));
                expect(";");
            } else if (accept("input") || accept("output")) {
                signal_declarations();
                expect(";");
            } else {
                break;
            }
        }
        statement();
        expect("end");
        expect("module");
        if (pos_ != toks_.size()) throw std::string("text after end module");
    }
    void signal_declarations()
    {
        do {
            declare(ident());
            if (accept(":")) ident();
        } while (accept(","));
    }
    // Parallel branches of sequences of units.
    void statement()
    {
        do {
            do unit(); while (accept(";"));
        } while (accept("||"));
    }
    void unit()
    {
        if (accept("nothing") || accept("halt") || accept("pause")) return;
        if (accept("emit")) {
            int l = line(pos_);
            std::string s = ident();
            // An action text that is not a signal, with or without a value
            // (an assignment, say), is the chart's own business.
            if (line(pos_) == l && !at(";") && !at("(")) {
                while (line(pos_) == l && !(at(";") && line(pos_ + 1) != l)) expression_token(next(), false);
                return;
            }
            use(s);
            if (accept("(")) {
                int depth = 1;
                while (depth > 0) {
                    std::string t = next();
                    if (t == "<end>") throw std::string("unclosed emit value");
                    expression_token(t, false);
                    depth += t == "(" ? 1 : (t == ")" ? -1 : 0);
                }
            }
            return;
        }
        if (accept("loop")) {
            statement();
            if (accept("each")) {
                delay();
            } else {
                expect("end");
                accept("loop");
            }
            return;
        }
        if (accept("[")) {
            statement();
            expect("]");
            return;
        }
        if (accept("present")) {
            expression("then");
            expect("then");
            statement();
            if (accept("else")) statement();
            expect("end");
            accept("present");
            return;
        }
        if (at("abort") || (at("weak") && peek(1) == "abort")) {
            bool weak = accept("weak");
            expect("abort");
            statement();
            expect("when");
            if (at("case")) {
                while (accept("case")) {
                    delay("do");
                    expect("do");
                    statement();
                }
                expect("end");
                if (weak) accept("weak");
                accept("abort");
            } else {
                delay();
            }
            return;
        }
        if (accept("suspend")) {
            statement();
            expect("when");
            delay();
            return;
        }
        if (accept("signal")) {
            scopes_.push_back({});
            signal_declarations();
            expect("in");
            statement();
            expect("end");
            accept("signal");
            scopes_.pop_back();
            return;
        }
        if (accept("run")) {
            ident();
            if (accept("[")) {
                expect("signal");
                while (!at("]") && !at("<end>")) expression_token(next(), false);
                expect("]");
            }
            return;
        }
        throw std::string("expected a statement");
    }
    // A signal expression: the rest of its line up to stop, not empty, with
    // balanced brackets; the names in it are declared. (A trigger's text is
    // the chart's: its operators are not checked.) A delay may begin with
    // "immediate", which then stands before one name or one bracketed
    // expression, and nowhere else.
    void expression(std::string const& stop = "", bool delay = false)
    {
        int l = line(pos_);
        bool immediate = delay && accept("immediate");
        size_t start = pos_;
        int depth = 0;
        bool closed_early = false;  // the bracket opened first closed before the end
        while (pos_ < toks_.size() && line(pos_) == l && !(depth == 0 && at(stop))) {
            if (depth == 0 && pos_ > start) closed_early = true;
            std::string t = next();
            if (lower(t) == "immediate") throw std::string("immediate inside an expression");
            depth += (t == "[" || t == "(") ? 1 : ((t == "]" || t == ")") ? -1 : 0);
            if (depth < 0) throw std::string("unbalanced brackets in an expression");
            if (identifier(t)) use(t);
            expression_token(t, true);
        }
        if (depth != 0) throw std::string("unbalanced brackets in an expression");
        if (pos_ == start) throw std::string("empty signal expression");
        if (immediate && pos_ - start > 1 && (toks_[start] != "[" || closed_early))
            throw std::string("immediate before an expression not in brackets");
    }
    void delay(std::string const& stop = "") { expression(stop, true); }
};

void expect_well_formed_strl5(std::string const& text, std::string const& what)
{
    EXPECT_EQ(strl5_checker(text).check(), "") << what << "\n" << text;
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
        // "immediate" once, before the whole delay, whatever the marks.
        {"<1> #a and b ", "immediate [a and b]"},
        {"#go or stop", "immediate [go or stop]"},
        {"# not go", "immediate [not go]"},
        {"#1", "immediate tick"},
        {"##a", "immediate a"},
        {"a and #b", "immediate [a and b]"},
        // A mark ends a word: two words glued by it stay two.
        {"go and#stop", "immediate [go and stop]"},
        {"not#go", "immediate [not go]"},
        {"go#or#stop", "immediate [go or stop]"},
        {"go#", "immediate go"},
        {"<other> #hold", "immediate hold"},
        {"#", ""},
        {"<2> # ", ""},
        {"1", "tick"},
        {" <2>1", "tick"},
        {"<other> a", "a"},
        {"< default > not a", "[not a]"},
        {"a OR b", "[a OR b]"},
        {"#a", "immediate a"},
        {"a", "a"},
        {"", ""},
        // White space of every kind is trimmed, as blanks are.
        {"\t", ""},
        {"\r\n", ""},
        {"<1>\v\f", ""},
        {"\ta\r\n", "a"},
        {"\n1\t", "tick"},
        // The prefix is read only at the start, as the parser reads it.
        {"x<3 and y>2", "[x<3 and y>2]"},
        {"x > 2", "x > 2"},
        {"a >b< c", "a >b< c"},
        {"<0> a", "<0> a"},
    };
    for (auto const& k : cases) EXPECT_EQ(strl5_recept(k.first), k.second) << k.first;
}

TEST(Strl5Export, ImmediateStandsOnceBeforeTheWholeDelayEverywhere)
{
    // Every place a trigger is written as a delay: the cases of a weak and
    // of a strong abort, and the suspensions of a state's emissions and of
    // its run, which are immediate with or without the mark.
    struct delay {
        std::string trigger, written, suspension;
    } const cases[] = {
        {"#a or b", "immediate [a or b]", "immediate [a or b]"},
        {"<1> #b", "immediate b", "immediate b"},
        {"#1", "immediate tick", "immediate tick"},
        {"# not a", "immediate [not a]", "immediate [not a]"},
        {"a and#b", "immediate [a and b]", "immediate [a and b]"},
        {"not#a", "immediate [not a]", "immediate [not a]"},
        {"a or b", "[a or b]", "immediate [a or b]"},
        {"b", "b", "immediate b"},
    };
    for (delay const& d : cases) {
        cvl_tpen_fichier c = chart_ab(3);
        add_signal(c, 'o', "o");
        cvl_declaration_progs run("lib", "sub", "Sub", {}, {}, {});
        c.add_fin_progs_externes(run);
        int s = add_state(c, "S", 0, 0, 1, {add_action(c, "o")}, cvl_run_instance(0, ""));
        int t = add_state(c, "T", 3, 0);
        add_trans(c, -1, s, "");
        add_trans(c, s, t, d.trigger, 0);
        add_trans(c, s, t, d.trigger, 1);
        add_trans(c, t, s, d.trigger, 2);
        std::string text = export_strl5(c);
        expect_well_formed_strl5(text, d.trigger);
        EXPECT_EQ(case_lines(text), (std::vector<std::string>{d.written + " do", d.written + " do"}))
            << d.trigger;
        EXPECT_NE(text.find("               each tick\n             when " + d.suspension + "\n"),
                  std::string::npos)
            << d.trigger << "\n" << text;
        EXPECT_NE(text.find("            run Sub\n          when " + d.suspension + "\n"),
                  std::string::npos)
            << d.trigger << "\n" << text;
        // Outside SyncCharts the weak abort is a strong case, written alike.
        c.def_modele(0);
        text = export_strl5(c);
        expect_well_formed_strl5(text, d.trigger + ", basic");
        EXPECT_EQ(case_lines(text), (std::vector<std::string>{d.written + " do", d.written + " do"}))
            << d.trigger;
    }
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
    EXPECT_EQ(export_strl5(basic),
              "module M : \ntype T;\n\ninput\nx\n;\noutput\ny\n;\n  nothing\nend module\n\n");

    cvl_tpen_fichier par;
    par.def_modele(1);
    add_signal(par, 'i', "x", "bool");
    add_signal(par, 'i', "n", "integer");
    add_signal(par, 'o', "y", "bool");
    EXPECT_EQ(export_strl5(par),
              "module M : \ninput\nx,\nn: integer\n;\noutput\ny: bool\n;\n  nothing\nend module\n\n");
    expect_well_formed_strl5(export_strl5(par), "no states");

    // Without states there is no component: the module does nothing, in
    // the scope of its locals when it has some. A signal without a type is
    // pure.
    add_signal(par, 'l', "k");
    add_signal(par, 'l', "v", "integer");
    add_signal(par, 'l', "w", "");
    EXPECT_EQ(export_strl5(par),
              "module M : \ninput\nx,\nn: integer\n;\noutput\ny: bool\n;\nsignal \nk,\nv: integer,\nw\n"
              "in \n  nothing\nend signal\nend module\n\n");
    expect_well_formed_strl5(export_strl5(par), "no states, locals");
}

TEST(Strl5Export, FunctionsAndConstants)
{
    cvl_tpen_fichier c = chart_ab(2);
    std::string r = "integer", f = "f", g = "g";
    std::list<std::string> args = {"integer", "boolean"}, none;
    cvl_declaration_functions fn(r, f, args), gn(r, g, none);
    std::vector<cvl_declaration_functions> fns = {fn, gn};
    c.def_table_functions(fns);
    // Esterel's constant declarations: a value after "=", a string quoted;
    // a constant without a name declares nothing.
    std::string t = "integer", n = "N", v = "10", n2 = "P", v2 = "", ts = "string", n3 = "S",
                v3 = "on", none_name = "";
    std::vector<cvl_declaration_constants> cs = {
        cvl_declaration_constants(t, n, v), cvl_declaration_constants(t, n2, v2),
        cvl_declaration_constants(t, none_name, v), cvl_declaration_constants(ts, n3, v3)};
    c.def_table_constants(cs);
    std::string text = export_strl5(c);
    EXPECT_EQ(text,
              "module M : \nfunction\nf(integer,boolean): integer, \ng(): integer;\n"
              "constant\n  N = 10 : integer, \n  P : integer, \n  S = \"on\" : string;\n\n"
              "input\na,\nb\n;\n  nothing\nend module\n\n");
    expect_well_formed_strl5(text, "declarations");
    std::vector<cvl_declaration_constants> unnamed = {cvl_declaration_constants(t, none_name, v)};
    c.def_table_constants(unnamed);
    EXPECT_EQ(export_strl5(c).find("constant"), std::string::npos);
}

TEST(Strl5Export, TriggersThatNeverHoldAreLeftOut)
{
    // An empty trigger, or a bare priority prefix, never holds: its case
    // or suspension is left out, and an abort left without a case is not
    // written at all.
    cvl_tpen_fichier c = chart_ab(3);
    int s = add_state(c, "S");
    int t = add_state(c, "T", 3, 0, 1, {});
    int u = add_state(c, "U", 6, 0);
    add_trans(c, -1, s, "");
    add_trans(c, s, t, "", 1);
    add_trans(c, s, t, "<1>", 1);
    add_trans(c, s, u, " ", 0);
    add_trans(c, s, t, "<2> a", 1);
    add_trans(c, t, u, "", 1);
    add_trans(c, t, u, "<3>", 0);
    add_trans(c, s, u, "", 2);  // a suspension of U that never holds
    add_trans(c, t, u, "b", 2);
    std::string text = export_strl5(c);
    expect_well_formed_strl5(text, "never");
    EXPECT_EQ(text.find("case  do"), std::string::npos) << text;
    EXPECT_EQ(case_lines(text), (std::vector<std::string>{"a do"})) << text;
    // T has only cases that never hold: no abort about its halt.
    EXPECT_NE(text.find("present start_T then\n          halt\n        else\n"), std::string::npos)
        << text;
    // U is suspended by b only.
    EXPECT_NE(text.find("present start_U then\n          halt\n"), std::string::npos) << text;
    c.ma_table_etats()[u].change_mon_type(2);
    text = export_strl5(c);
    expect_well_formed_strl5(text, "never, final U");
    EXPECT_NE(text.find("             suspend\n               loop\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("             suspend\n             suspend\n"), std::string::npos) << text;
    EXPECT_NE(text.find("             when immediate b\n"), std::string::npos) << text;
}

TEST(Strl5Export, TriggersOfWhiteSpaceNeverHold)
{
    // A trigger of tabs, line ends or carriage returns is as empty as one
    // of blanks, for a case, a suspension and an abort left without case:
    // the module is the one written without those transitions.
    for (std::string blank : {"\t", "\n", "\r", "\r\n", "\v", "\f", " \t ", "<1>\t"}) {
        auto chart = [&](bool with_blank) {
            cvl_tpen_fichier c = chart_ab(3);
            int s = add_state(c, "S");
            int t = add_state(c, "T", 3, 0);
            add_trans(c, -1, s, "");
            add_trans(c, s, t, "a", 1);
            if (with_blank) {
                add_trans(c, s, t, blank, 1);  // a strong case of S
                add_trans(c, s, t, blank, 0);  // a weak case of S
                add_trans(c, t, s, blank, 1);  // T's only case
                add_trans(c, t, s, blank, 2);  // a suspension of S
            }
            return c;
        };
        cvl_tpen_fichier with = chart(true), without = chart(false);
        std::string text = export_strl5(with);
        expect_well_formed_strl5(text, "blank trigger");
        EXPECT_EQ(case_lines(text), (std::vector<std::string>{"a do"})) << text;
        EXPECT_EQ(text, export_strl5(without));
    }
}

TEST(Strl5Export, StateNamesBecomeEsterelNames)
{
    // A name that is not made of letters, digits and "_", or that an
    // earlier state has when case is ignored, is renamed (the same way in
    // every place) and the renaming is reported.
    cvl_tpen_fichier c = chart_ab(3);
    std::vector<std::string> names = {"On", "on", "my state", "ON", "\u00e9t\u00e9", "on_1", "x-1"};
    for (size_t i = 0; i < names.size(); i++) add_state(c, names[i], 3.0 * i, 0);
    add_trans(c, -1, 0, "");
    for (int i = 0; i + 1 < static_cast<int>(names.size()); i++) add_trans(c, i, i + 1, "a");
    testing::internal::CaptureStderr();
    std::string text = export_strl5(c);
    std::string err = testing::internal::GetCapturedStderr();
    expect_well_formed_strl5(text, "names");
    for (std::string n : {"On", "my_state_2", "on_1_1", "ON_3", "x_1_6", "__t___4", "on_1"})
        EXPECT_NE(text.find("        present start_" + n + " then\n"), std::string::npos)
            << n << "\n" << text;
    EXPECT_NE(text.find("             emit start_my_state_2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("        % handling star my_state_2\n"), std::string::npos) << text;
    EXPECT_EQ(err,
              "Esterel export: state \"on\" is named on_1_1\n"
              "Esterel export: state \"my state\" is named my_state_2\n"
              "Esterel export: state \"ON\" is named ON_3\n"
              "Esterel export: state \"\u00e9t\u00e9\" is named __t___4\n"
              "Esterel export: state \"x-1\" is named x_1_6\n");
}

TEST(Strl5Export, CheckerFindsTheFaultsItIsFor)
{
    // The structural check itself: a module laid out as the exporter lays
    // it out, and copies of it that each break one rule.
    const std::string good =
        "module M : \ninput\na\n;\noutput\no\n;\nsignal \n  s\nin \n  abort\n    halt\n  when\n"
        "    case a do\n    emit o;\n    emit s\n  end abort\nend signal\nend module\n";
    EXPECT_EQ(strl5_checker(good).check(), "");
    auto with = [&](std::string const& from, std::string const& to) {
        std::string t = good;
        size_t p = t.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        return p == std::string::npos ? good : t.replace(p, from.size(), to);
    };
    struct bad {
        const char* what;
        std::string text;
    } cases[] = {
        {"no end module", with("end module\n", "")},
        {"empty case", with("case a do", "case  do")},
        {"case of a tab", with("case a do", "case \t do")},
        {"case of a carriage return", with("case a do", "case \r do")},
        {"case of a line end", with("case a do", "case \n do")},
        {"unclosed abort", with("  end abort\n", "")},
        {"undeclared emit", with("emit o;", "emit p;")},
        {"undeclared test", with("case a do", "case q do")},
        {"names that differ by case", with("  s\nin", "  s, S\nin")},
        {"quillet constant", with(";\nsignal", ";\nConstant\n  integer N:=\"10\";\nsignal")},
        {"signal out of scope", with("end signal\n", "end signal;\nemit s\n")},
        {"empty type", with("output\no\n", "output\no: \n")},
        {"keyword as an input", with("input\na\n", "input\nTimeout\n")},
        {"keyword as a local", with("  s\nin", "  s, loop\nin")},
        {"keyword in a case", with("case a do", "case a or timeout do")},
        {"keyword emitted", with("emit o;", "emit sustain;")},
        {"keyword in a value", with("emit o;", "emit o(exit);")},
        {"immediate twice", with("case a do", "case immediate immediate a do")},
        {"immediate inside brackets", with("case a do", "case [immediate a or s] do")},
        {"immediate before an open expression", with("case a do", "case immediate a or s do")},
        {"immediate before two groups", with("case a do", "case immediate [a] or [s] do")},
        {"immediate in a test", with("case a do", "case a or immediate s do")},
    };
    for (bad const& b : cases) EXPECT_NE(strl5_checker(b.text).check(), "") << b.what << "\n" << b.text;
    for (std::string d : {"immediate a", "immediate [a or s]", "immediate tick", "[a or s]"})
        EXPECT_EQ(strl5_checker(with("case a do", "case " + d + " do")).check(), "") << d;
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
          when immediate b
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
        expect_well_formed_strl5(text, name);
        delete b;
    }
}

namespace {

// The keywords this exporter writes itself in the keyword fixture's module.
const std::set<std::string> strl5_layout_words = {
    "module", "type", "function", "constant", "input", "output", "signal", "in", "weak",
    "abort", "loop", "present", "then", "else", "end", "pause", "emit", "each", "tick",
    "when", "case", "do", "suspend", "immediate", "run", "and", "or", "not"};

}  // namespace

TEST(Strl5Export, KeywordNamesAreWrittenUnderFreeNamesEverywhere)
{
    // The batch fixture: a type, a function, a constant, inputs, outputs,
    // locals, a sensor, a variable and a run module named after reserved
    // words, in declarations, triggers, actions, values and a run renaming;
    // timeout_1 is taken by the chart itself.
    temp_dir d;
    std::string src = std::string(CHARTS_CORVEL_FIXTURES_DIR) + "/";
    charttest::write_file(d.file("keywords.cvl"), read_file(src + "keywords.cvl"));
    charttest::Load l = charttest::load(d.file("keywords.cvl"));
    ASSERT_NE(l.chart, nullptr) << l.err;
    testing::internal::CaptureStderr();
    std::string text = export_strl5(*l.chart, l.chart->mon_nom_module());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Esterel export: type \"trap\" is named trap_1\n"
              "Esterel export: function \"every\" is named every_1\n"
              "Esterel export: constant \"exit\" is named exit_1\n"
              "Esterel export: input \"timeout\" is named timeout_2\n"
              "Esterel export: input \"loop\" is named loop_1\n"
              "Esterel export: input \"In\" is named In_1\n"
              "Esterel export: input \"immediate\" is named immediate_1\n"
              "Esterel export: input \"tick\" is named tick_1\n"
              "Esterel export: input \"pre\" is named pre_1\n"
              "Esterel export: output \"emit\" is named emit_1\n"
              "Esterel export: output \"sustain\" is named sustain_1\n"
              "Esterel export: output \"present\" is named present_1\n"
              "Esterel export: local \"signal\" is named signal_1\n"
              "Esterel export: local \"halt\" is named halt_1\n"
              "Esterel export: sensor \"repeat\" is named repeat_1\n"
              "Esterel export: variable \"var\" is named var_1\n"
              "Esterel export: run \"task\" is named task_1\n");
    // Against the published reserved words: every renamed name stands in
    // the text, none is a keyword, and the names kept stay as they were.
    std::vector<std::pair<std::string, std::string>> written;
    static const std::regex said("\"([^\"]*)\" is named (\\S+)");
    for (std::sregex_iterator it(err.begin(), err.end(), said), end; it != end; ++it)
        written.emplace_back((*it)[1], (*it)[2]);
    for (std::string kept : {"Words", "timeout_1", "label", "integer", "done"}) written.emplace_back(kept, kept);
    language_keywords::check_keywords(text, written, language_keywords::esterel_words,
                                      strl5_layout_words, true);
    // Each use of a signal is declared under the same new name; the module
    // is the one corvel writes in batch.
    expect_well_formed_strl5(text, "keyword names");
    EXPECT_EQ(text, read_file(src + "expected/keywords.strl"));
}

TEST(Strl5Export, OnlyWholeNamesOfTheChartAreRenamed)
{
    // Words as the trigger reader cuts them, case included; quoted texts
    // and the operators of the triggers are left alone.
    cvl_tpen_fichier c = chart_ab(3);
    add_signal(c, 'i', "loop");
    add_signal(c, 'i', "Loop");
    add_signal(c, 'i', "And");
    add_signal(c, 'o', "o");
    c.def_table_actions({"o(loop)", "o(loops + xloop + loop@x + loop_ + Loop)", "o(\"loop\" + loop)"});
    int s = add_state(c, "S", 0, 0, 1, {0});
    add_trans(c, -1, s, "");
    add_trans(c, s, s, "<1> #loop and not And", 1, {1});
    add_trans(c, s, s, "a AND Loop", 0, {2});
    testing::internal::CaptureStderr();
    std::string text = export_strl5(c);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Esterel export: input \"loop\" is named loop_1\n"
              "Esterel export: input \"Loop\" is named Loop_2\n"
              "Esterel export: input \"And\" is named And_1\n");
    for (std::string line : {"loop_1,\nLoop_2,\nAnd_1\n;\n", "emit o(loop_1)\n",
                             "case immediate [loop_1 and not And_1] do\n"
                             "             emit o(loops + xloop + loop@x + loop_ + Loop_2);\n",
                             "case [a AND Loop_2] do\n             emit o(\"loop\" + loop_1);\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(Strl5Export, ANameTheTriggersReadAsAnOperatorRefusesTheExport)
{
    // The trigger reader takes these words for its operators, and Esterel's
    // values for its own: no renaming can tell the name from the operator.
    struct refusal {
        char which;  // i, o, l a signal; t a type; a an action's signal
        std::string name, said;
    } const cases[] = {
        {'i', "and", "input \"and\" is the keyword and"},
        {'o', "OR", "output \"OR\" is the keyword or"},
        {'l', "not", "local \"not\" is the keyword not"},
        {'t', "NOT", "type \"NOT\" is the keyword not"},
        {'a', "or", "action signal \"or\" is the keyword or"},
    };
    for (refusal const& r : cases) {
        cvl_tpen_fichier c = chart_ab(3);
        add_signal(c, 'i', "timeout");
        if (r.which == 't') c.add_type(r.name);
        else if (r.which == 'a') add_action(c, r.name + "(1)");
        else add_signal(c, r.which, r.name);
        add_trans(c, -1, add_state(c, "S"), "");
        temp_dir d;
        charttest::write_file(d.file("m.strl"), "old\n");
        std::string line =
            "Esterel export: " + r.said + ", which the triggers read as an operator: no module written";
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.put_strl5(d.file("m.strl"), "M"), 1) << r.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
        EXPECT_EQ(cvl_write_error(), line);
        EXPECT_EQ(read_file(d.file("m.strl")), "old\n");
        std::ostringstream os;
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.write_strl5(os, "M"), 1);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(os.str(), "");
    }
}

namespace {

// The signals an Esterel module declares as inputs, sensors or outputs.
std::set<std::string> interface_signals(std::string const& text)
{
    std::set<std::string> r;
    bool in = false;
    for (std::string const& l : lines_of(text)) {
        if (l == "input" || l == "output" || l == "sensor") in = true;
        else if (l == ";") in = false;
        else if (in) r.insert(l.substr(0, l.find_first_of(":,")));
    }
    return r;
}

}  // namespace

TEST(Strl5Export, RunSignalsAreWrittenAsTheRunModuleNamesThem)
{
    // Sub's inputs are timeout and timeout_1: its own export writes timeout
    // as timeout_2, or later still as its chart takes more names. A run of
    // Sub renames it new/old: new is the caller's, old Sub's, as Sub's
    // module has it; when that cannot be known the export is refused.
    std::string const sub = read_file(std::string(CHARTS_CORVEL_FIXTURES_DIR) + "/runs/Sub.cvl");
    auto variant = [&](std::string const& from, std::string const& to) {
        std::string t = sub;
        size_t p = t.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        return p == std::string::npos ? t : t.replace(p, from.size(), to);
    };
    std::map<std::string, std::string> const subs = {
        {"plain", sub},
        {"local", variant("Local:\n;", "Local:\ntimeout_2: pure\n;")},
        {"more", variant("Output:\ndone: pure\n;", "Output:\ndone: pure,\nemit: pure\n;")},
        {"or", variant("Output:\ndone: pure\n;", "Output:\ndone: pure,\nor: pure\n;")},
        {"missing", ""},
    };
    struct run_case {
        std::string renaming, sub;
        bool own_timeout;
        std::string written, refusal;  // refusal: after "run "Sub" renames the signal "
    } const cases[] = {
        {"go/timeout", "plain", false, "go/timeout_2", ""},
        {"go/timeout", "plain", true, "go/timeout_2", ""},
        {"timeout/timeout", "plain", true, "timeout_1/timeout_2", ""},
        {"go / timeout, a/timeout_1", "plain", false, "go / timeout_2, a/timeout_1", ""},
        {"go/timeout", "local", false, "go/timeout_3", ""},
        {"go/emit, b/done", "more", false, "go/emit_1, b/done", ""},
        // A name that is no keyword is Sub's as it stands: Sub is not read.
        {"go/done", "missing", false, "go/done", ""},
        {"go/timeout", "missing", false, "", "\"timeout\", a keyword, but its chart $/Sub.cvl cannot be read"},
        {"go/loop", "plain", false, "",
         "\"loop\", a keyword, but its chart $/Sub.cvl has no input, sensor or output loop"},
        {"go/timeout", "or", false, "", "\"timeout\", a keyword, but its chart $/Sub.cvl has no Esterel module"},
    };
    for (run_case const& k : cases) {
        temp_dir d;
        if (!subs.at(k.sub).empty()) charttest::write_file(d.file("Sub.cvl"), subs.at(k.sub));
        cvl_tpen_fichier c = chart_ab(3, "Top");
        add_signal(c, 'i', "go");
        if (k.own_timeout) add_signal(c, 'i', "timeout");
        cvl_declaration_progs run(".", "Sub", "Sub", {}, {}, {});
        c.add_fin_progs_externes(run);
        add_trans(c, -1, add_state(c, "W", 0, 0, 1, {}, cvl_run_instance(0, k.renaming)), "");
        charttest::write_file(d.file("Top.strl"), "old\n");
        testing::internal::CaptureStderr();
        int rc = c.put_strl5(d.file("Top.strl"), "Top");
        std::string err = testing::internal::GetCapturedStderr();
        std::string text = read_file(d.file("Top.strl"));
        if (!k.refusal.empty()) {
            std::string why = k.refusal;
            why.replace(why.find('$'), 1, d.path());
            std::string line = "Esterel export: run \"Sub\" renames the signal " + why + ": no module written";
            EXPECT_EQ(rc, 1) << k.renaming;
            EXPECT_NE(err.find(line + "\n"), std::string::npos) << err;
            EXPECT_EQ(cvl_write_error(), line);
            EXPECT_EQ(text, "old\n");
            continue;
        }
        ASSERT_EQ(rc, 0) << k.renaming << "\n" << err;
        EXPECT_NE(text.find("            run Sub[signal " + k.written + "]\n"), std::string::npos)
            << k.renaming << "\n" << text;
        expect_well_formed_strl5(text, k.renaming);
        // Against Sub's own module: every old name is one of its signals,
        // every new name one of Top's.
        if (k.sub == "missing") continue;
        charttest::Load l = charttest::load(d.file("Sub.cvl"));
        ASSERT_NE(l.chart, nullptr) << l.err;
        testing::internal::CaptureStderr();
        std::set<std::string> const sub_signals =
            interface_signals(export_strl5(*l.chart, l.chart->mon_nom_module()));
        testing::internal::GetCapturedStderr();
        std::set<std::string> const top_signals = interface_signals(text);
        std::string pairs = k.written;
        pairs.erase(std::remove(pairs.begin(), pairs.end(), ' '), pairs.end());
        std::istringstream in(pairs);
        for (std::string pair; std::getline(in, pair, ',');) {
            size_t slash = pair.find('/');
            EXPECT_TRUE(top_signals.count(pair.substr(0, slash))) << pair;
            EXPECT_TRUE(sub_signals.count(pair.substr(slash + 1))) << pair;
        }
    }
}
