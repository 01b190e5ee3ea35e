// The text dump of a chart.

#include "chart_test_util.h"

using namespace charttest;

namespace {

// Collects what put() writes in a string, so a test can compare the whole text or search it.
std::string dump(cvl_tpen_fichier& c)
{
    std::ostringstream o;
    c.put(o);
    return o.str();
}

}  // namespace

// Compares the dump character by character, so blanks at line ends count too, as after "actions".
// An empty table still prints its count, title and column line.
TEST(ChartDump, EmptyChart)
{
    cvl_tpen_fichier c;
    std::string expected = "  NOM MODULE : \n\n";
    // Ten tables share one layout and differ in their words alone. Their order here is the order
    // in the dump.
    struct {
        char const* count;
        char const* title;
        char const* columns;
    } blocks[] = {
        {"  NB TYPES : ", "  TABLE DES TYPES", "  n  type"},
        {"  NB FONCTIONS : ", "  TABLE DES FONCTIONS", "  n  resultat nom parametre(s)"},
        {"  NB CONSTANTES : ", "  TABLE DES CONSTANTES", "  n  nom valeur"},
        {"  NB ENTREES : ", "  TABLE DES ENTREES", "  n  variables : type"},
        {"  NB CAPTEURS : ", "  TABLE DES CAPTEURS", "  n  variables : type"},
        {"  NB SORTIES : ", "  TABLE DES SORTIES", "  n  variables : type"},
        {"  NB LOCAUX : ", "  TABLE DES LOCAUX", "  n  variables : type"},
        {"  NB VARIABLES : ", "  TABLE DES VARIABLES", "  n  variables : type"},
        {"  NB PROGS EXTERNES : ", "  TABLE DES PROGS EXTERNES", "  n  nom : chemin reel"},
        {"  NB ACTIONS : ", "  TABLE DES ACTIONS", "  n  actions "},
    };
    for (auto const& b : blocks)
        expected += std::string(b.count) + "0\n\n" + b.title + "\n" + b.columns + "\n\n";
    // The last three parts do not fit that layout, so they are spelled out; the components have a
    // count but no title or columns.
    expected += "  NB COMPOSANTES : 0\n\n";
    expected += "  NB ETATS : 0\n\n  TABLE DES ETATS \n  n   type        nom    actions associees \n\n";
    expected += "  NB TRANSITIONS : 0\n\n  TABLE DES TRANSITIONS\n"
                "  n nom receptivite   actions associees etats associees\n\n";
    EXPECT_EQ(dump(c), expected);
}

// Looks for single rows, as the fixed frame is covered by the test above.
TEST(ChartDump, Rows)
{
    cvl_tpen_fichier c;
    c.def_nom_module("M");
    // Declared with the type first, printed with the name first: "0 s1 : int".
    c.def_table_sensors({{std::string("int"), std::string("s1")}, {std::string("int"), std::string("s2")}});
    c.def_table_actions({"a", "b", "c"});
    std::string t = "int", n = "k", v = "3";
    c.def_table_constants({cvl_declaration_constants(&t, &n, &v)});
    c.def_table_progs_externes({cvl_declaration_progs(std::string("lib"), std::string("f"),
                                                       std::string("Mod"), {}, {}, {})});
    // Actions 2 and 0 must come out as "(2, 0)", in list order and not sorted.
    cvl_tpen_etat a = state("A", 0, 0, -1, {2, 0});
    cvl_tpen_etat b = state("B", 0, 0);
    // state() builds type 1, which prints as NS; type 2 prints as FS.
    b.change_mon_type(2);
    c.add_fin_etat(a);
    c.add_fin_etat(b);
    // An initial transition has -1 as its source and joins no states, so A and B stay two
    // components.
    cvl_tpen_transition init = transition(-1, 1, "go", {1});
    c.add_fin_transition(init);
    std::string d = dump(c);
    for (char const* piece :
         {"  NB CAPTEURS : 2\n\n  TABLE DES CAPTEURS\n  n  variables : type\n  0 s1 : int\n  1 s2 : int\n\n",
          "  0 int k= \"3\" \n", "  0 Mod --> lib : f\n", "  NB ACTIONS : 3\n",
          "  NB COMPOSANTES : 2\n  - 0 \n  - 1 \n\n", "  0 NS A (2, 0)\n", "  1 FS B ()\n",
          "  0 \"go\" (1)  AMONT=-1  AVAL=1\n"})
        EXPECT_NE(d.find(piece), std::string::npos) << piece << "\n---\n" << d;
}
