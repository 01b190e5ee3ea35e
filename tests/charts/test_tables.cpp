// Declaration records and the chart's declaration tables.

#include <set>

#include "chart_test_util.h"

using namespace charttest;

// Fields that were not given print as "?", so a default record is recognisable in output. The
// other cases fix the punctuation of each printer, including the quotes and the trailing space
// after a constant's value.
TEST(ChartDeclarations, DefaultsAndPrinters)
{
    std::ostringstream o;
    o << cvl_declaration_variables();
    EXPECT_EQ(o.str(), "? : ?");
    cvl_declaration_constants c;
    EXPECT_EQ(c.typev() + c.name() + c.value(), "???");
    std::string t = "int", n = "n", v = "3";
    std::ostringstream oc2;
    oc2 << cvl_declaration_constants(&t, &n, &v);
    EXPECT_EQ(oc2.str(), "int n= \"3\" ");
    std::string r = "int", f = "add";
    std::list<std::string> args = {"int", "bool"};
    cvl_declaration_functions fn(r, f, args);
    std::ostringstream of;
    of << fn;
    EXPECT_EQ(of.str(), "int add(int,bool)");
    std::ostringstream op;
    op << cvl_declaration_progs(std::string("p"), std::string("f"), std::string("m"), {}, {}, {});
    EXPECT_EQ(op.str(), "p: f: m");
}

// The set iterates in the order of operator<, so listing it shows the comparison at work. The name
// decides first: "ab" of type "x" comes before "b" of type "int". The type separates equal names,
// which is why both entries called "a" are kept.
TEST(ChartDeclarations, TypedNamesOrderByNameThenType)
{
    std::set<cvl_declaration_variables> s = {{"int", "b"}, {"int", "a"}, {"bool", "a"},
                                             {"x", "ab"}};
    std::vector<std::string> got;
    for (auto const& v : s) got.push_back(v.nom() + ":" + v.typev());
    EXPECT_EQ(got, (std::vector<std::string>{"a:bool", "a:int", "ab:x", "b:int"}));
    // Bytes compare unsigned: a high byte sorts after ASCII.
    EXPECT_TRUE(cvl_declaration_variables("t", "z") < cvl_declaration_variables("t", "\xe9"));
}

// The first two records hold the same signal in different interface lists and still count as
// equal. The third differs in its second string alone, "g" against "f", and that is enough to make
// it unequal.
TEST(ChartDeclarations, RunsCompareWithoutInterfaces)
{
    std::list<cvl_declaration_variables> in = {{"bool", "a"}};
    cvl_declaration_progs a(std::string("p"), std::string("f"), std::string("m"), in, {}, {});
    cvl_declaration_progs b(std::string("p"), std::string("f"), std::string("m"), {}, {}, in);
    EXPECT_TRUE(a == b);
    cvl_declaration_progs c(std::string("p"), std::string("g"), std::string("m"), {}, {}, {});
    EXPECT_TRUE(a != c);
}

TEST(ChartTables, TypesInputsOutputsLocals)
{
    cvl_tpen_fichier c;
    c.add_type("bool");
    // The same name through the other argument type must find the existing entry: three calls
    // leave two types.
    c.add_type(std::string("bool"));
    c.add_type("int");
    EXPECT_EQ(c.nbr_types(), 2);
    // Near spellings of "bool" check that types are matched exactly. "boolean" and "Bool" are
    // stored as given but are not counted as bool, which leaves "a" and "d".
    for (auto [type, name] : {std::pair<char const*, char const*>{"bool", "a"},
                              {"boolean", "b"}, {"Bool", "c"}, {"bool", "d"}}) {
        cvl_declaration_variables v{std::string(type), std::string(name)};
        c.add_fin_input(v);
    }
    EXPECT_EQ(c.nbr_inputs_bool(), 2);
    EXPECT_EQ(c.nom_input(1), "b");
    EXPECT_EQ(c.type_input(2), "Bool");
    EXPECT_EQ(c.ens_entrees("bool"), (std::set<std::string>{"a", "d"}));
    c.efface_table_inputs();
    EXPECT_EQ(c.nbr_inputs(), 0);

    for (char const* n : {"x", "y", "z"}) {
        cvl_declaration_variables v{std::string("bool"), std::string(n)};
        c.add_fin_output(v);
        c.add_fin_local(v);
    }
    // The identifier is the position in the table, so "z", added third, has 2. An unknown name
    // gives -1.
    EXPECT_EQ(c.ident_output(std::string("z")), 2);
    EXPECT_EQ(c.ident_output(std::string("w")), -1);
    // With three outputs the valid positions are 0 to 2. Removing at 3 or -1 changes nothing.
    c.sup_output(3);
    c.sup_output(-1);
    EXPECT_EQ(c.nbr_outputs(), 3);
    // Removing an entry moves the later ones down by one: "y" goes from 1 to 0 and "z" from 2 to
    // 1. Positions noted before a removal no longer hold after it.
    c.sup_output(0);
    EXPECT_EQ(c.nbr_outputs(), 2);
    EXPECT_EQ(c.nom_output(0), "y");
    EXPECT_EQ(c.nom_output(1), "z");
    c.efface_table_locals();
    EXPECT_EQ(c.nbr_locals(), 0);
    EXPECT_EQ(c.ident_local(std::string("x")), -1);
}

// A getter given a bad position returns "?" and explains itself on the error stream. The texts are
// compared whole, so differences between getters, such as whether the position is quoted, are
// fixed here too.
TEST(ChartTables, BadIndexReports)
{
    cvl_tpen_fichier c;
    // Five inputs make 0 to 4 valid, so 5 is the first position past the end. The other tables
    // stay empty, where even 0 is out of range.
    for (int i = 0; i < 5; i++) {
        cvl_declaration_variables v{std::string("bool"), "i" + std::to_string(i)};
        c.add_fin_input(v);
    }
    struct {
        // The lambdas capture nothing and so convert to this plain function pointer, which lets
        // getters of different names share one table.
        std::string (*get)(cvl_tpen_fichier&);
        char const* expected;
    } cases[] = {
        {[](cvl_tpen_fichier& c) { return c.nom_input(5); },
         "PROBLEME DANS L'UTILISATION DE 'nom_input()':\nAUCUNE VARIABLE DE CE TYPE\n"},
        {[](cvl_tpen_fichier& c) { return c.type_input(-2); },
         "PROBLEME DANS L'UTILISATION DE 'type_input()':\nIDENT -2 HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.nom_output(0); },
         "PROBLEME DANS L'UTILISATION DE 'nom_output()':\nIDENT 0 HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.type_output(-1); },
         "PROBLEME DANS L'UTILISATION DE 'type_output()':\nIDENT HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.nom_local(0); },
         "PROBLEME DANS L'UTILISATION DE 'nom_local()':\nIDENT 0 HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.type_local(1); },
         "PROBLEME DANS L'UTILISATION DE 'type_local()':\nIDENT HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.nom_module_prog_externe(0); },
         "PROBLEME DANS L'UTILISATION DE 'nom_module_prog_externe()':\nIDENT 0 HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.nom_fichier_prog_externe(3); },
         "PROBLEME DANS L'UTILISATION DE 'nom_fichier_prog_externe()':\nIDENT 3 HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.chemin_prog_externe(0); },
         "PROBLEME DANS L'UTILISATION DE 'chemin_prog_externe()':\nIDENT 0 HORS LIMITE\n"},
        {[](cvl_tpen_fichier& c) { return c.action(0); },
         "PROBLEME DANS L'UTILISATION DE 'action()':\nIDENT 0 HORS LIMITE\n"},
    };
    for (auto const& k : cases) {
        // A fresh capture around each call keeps the messages apart, so that one getter's text
        // cannot be counted for another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(k.get(c), "?");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), k.expected);
    }
}

TEST(ChartTables, RunsAndActions)
{
    cvl_tpen_fichier c;
    // The first call adds the run and returns its position; the second finds the same name and
    // returns 0 again without adding. A run added by name alone gets the directory "." and its own
    // name as the file name.
    EXPECT_EQ(c.ident_et_add_prog_externe("Timer"), 0);
    EXPECT_EQ(c.ident_et_add_prog_externe("Timer"), 0);
    EXPECT_EQ(c.nbr_progs_externes(), 1);
    EXPECT_EQ(c.chemin_prog_externe(0), ".");
    EXPECT_EQ(c.nom_fichier_prog_externe(0), "Timer");
    EXPECT_EQ(c.ident_et_add_prog_externe("Other"), 1);

    std::string a = "emit x";
    EXPECT_EQ(c.add_fin_action(a), 0);
    EXPECT_EQ(c.add_fin_action(a), 1);  // duplicates are kept
    EXPECT_EQ(c.nbr_actions(), 2);
    // With two equal actions at 0 and 1, the search returns the first.
    EXPECT_EQ(c.ident_action("emit x"), 0);
    EXPECT_EQ(c.ident_action("nothing"), -1);
    EXPECT_EQ(c.action(1), "emit x");
}
