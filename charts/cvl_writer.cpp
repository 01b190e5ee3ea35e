// Chart file writer (.cvl) and the text dump of a chart.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "cvl_tpen_fichier.h"
#include "g_ostream.h"

// A coordinate as the default stream notation writes it (six significant
// digits), except that the exponent form, which the reader does not take,
// is spelt out in plain decimals.
std::string cvl_coord_text(double v)
{
    if (v == 0.0) return "0";  // also -0, which would read back as 0
    std::ostringstream o;
    // Up to six significant digits come out here, and most values need nothing more. Default
    // notation turns to an exponent only from 1e6 upward or below 1e-4, so just those magnitudes
    // reach the code below. An infinity or NaN would pass as a word, which is why unwritable_text
    // refuses such values beforehand.
    o << v;
    std::string s = o.str();
    if (s.find('e') == std::string::npos) return s;
    char buf[64];
    // One digit, the point and five more give the same six significant digits as the stream, in a
    // fixed layout that can be cut by position: 1234567 becomes "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.5e", v);
    std::string t(buf);
    // The sign is taken off so that the leading digit is at index 0 and the point at index 1; the
    // return puts it back.
    bool neg = t[0] == '-';
    if (neg) t.erase(0, 1);
    size_t e = t.find('e');
    int exp = std::atoi(t.c_str() + e + 1);
    // Joins the digits on both sides of the point, so "1.23457" gives "123457". Trailing zeros are
    // then dropped, but one digit is kept.
    std::string digits = t.substr(0, 1) + t.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string r;
    if (exp >= 0) {
        // The integer part has exp + 1 digits and is padded with zeros when the mantissa is
        // shorter. For 1234567, exp is 6 and "123457" grows to "1234570"; 1e10 becomes eleven
        // digits and then gets ".0".
        std::string ip = digits.substr(0, std::min<size_t>(digits.size(), exp + 1));
        while (static_cast<int>(ip.size()) < exp + 1) ip += '0';
        std::string fp = static_cast<int>(digits.size()) > exp + 1 ? digits.substr(exp + 1) : "";
        r = ip;
        if (!fp.empty())
            r += "." + fp;
        else if (ip.size() > 9)
            r += ".0";  // a bare integer that large would overflow the reader's int
    } else {
        // A negative exponent puts -exp - 1 zeros between the point and the first digit:
        // 0.00001234 has exp -5, so four zeros precede "1234".
        r = "0." + std::string(-exp - 1, '0') + digits;
    }
    return neg ? "-" + r : r;
}

// --- item writers ---

void cvl_tpen_etat::put_cvl(std::ostream& os, cvl_tpen_fichier& /*chart*/) const
{
    // The run is an index into the Run section, or -1 when the state runs nothing.
    os << convert_type() << ": \"" << nom_ << "\" " << cvl_coord_text(x_) << " "
       << cvl_coord_text(y_) << " : " << run_.ident();
    // A renaming is written only beside a real run, so unwritable_text checks its text only in
    // that case too.
    if (run_.ident() != -1 && !run_.renomage().empty()) os << " \"" << run_.renomage() << "\"";
    os << " : ";
    // Actions are written as indexes into the Action section, not as text.
    for (int a : actions_) os << a << " ";
    os << " ";
}

void cvl_tpen_transition::put_cvl(std::ostream& os, int model) const
{
    // Both ends are state indexes, in the order in which the Star section lists the states; -1 is
    // also accepted.
    os << "From: " << source_ << " To: " << target_;
    // The basic and parallel kinds leave the kind out, which reads back as
    // a weak abort; any other kind is written so that it survives a save.
    if (model == 2 || model == 3 || kind_ != 0) os << " Type: " << kind_;
    os << " By:";
    // The bend points are one flat list x, y, x, y, and the loop body advances the iterator
    // itself, once per coordinate. The list 1, 2, 3, 4 becomes " 1,2 3,4". The end test before y
    // keeps an odd list from being read past its end; unwritable_text refuses such a list before a
    // save.
    for (auto it = points_.begin(); it != points_.end();) {
        double x = *it++;
        double y = it != points_.end() ? *it++ : 0.0;
        os << " " << cvl_coord_text(x) << "," << cvl_coord_text(y);
    }
    os << " : " << cvl_coord_text(label_x_) << " " << cvl_coord_text(label_y_) << " \""
       << trigger_ << "\" / ";
    bool first = true;
    for (int a : actions_) {
        if (!first) os << " ";
        first = false;
        os << a;
    }
}

// --- checks before writing ---

namespace {

// Like the other check helpers, returns an empty string when all is well and otherwise the message
// to report, so callers can pass the first non-empty result straight on.
std::string check_name(std::string const& what, std::string const& name)
{
    if (cvl_nom_valide(name)) return "";
    return what + " \"" + name + "\" is not a name of letters, digits and '_'";
}

// Texts are written between double quotes, so a quote inside one would end it early.
std::string check_text(std::string const& what, std::string const& text)
{
    if (cvl_texte_valide(text)) return "";
    return what + " holds a double quote: " + text;
}

// Stops at the first bad signal. A signal without a type is accepted; only a type that is present
// has to be a valid name.
std::string check_signals(std::string const& what, std::vector<cvl_declaration_variables> const& v)
{
    for (auto const& s : v) {
        std::string r = check_name(what + " name", s.nom());
        if (r.empty() && !s.typev().empty()) r = check_name(what + " type", s.typev());
        if (!r.empty()) return r;
    }
    return "";
}

// Copies the list into a vector so that runs, which keep their signals in lists, go through the
// same check as the chart's own signals.
std::string check_signals(std::string const& what, std::list<cvl_declaration_variables> const& l)
{
    return check_signals(what, std::vector<cvl_declaration_variables>(l.begin(), l.end()));
}

bool is_finite(double v) { return std::isfinite(v); }

}  // namespace

// What in the chart a file could not carry so that it reads back the same;
// empty when the chart can be written.
std::string cvl_tpen_fichier::unwritable_text(std::string const& module) const
{
    std::string r;
    // The kind indexes the four keywords in write_cvl, so 3 is the highest that can be written.
    // Negative kinds are not tested here because put_cvl returns before calling this.
    if (modele_ > 3) return "model kind " + std::to_string(modele_) + " has no keyword";
    if (!(r = check_name("module name", module)).empty()) return r;
    for (auto const& t : types_)
        if (!(r = check_name("type", t)).empty()) return r;
    if (!(r = check_signals("input", inputs_)).empty()) return r;
    if (!(r = check_signals("sensor", sensors_)).empty()) return r;
    if (!(r = check_signals("output", outputs_)).empty()) return r;
    if (!(r = check_signals("local", locals_)).empty()) return r;
    if (!(r = check_signals("variable", variables_)).empty()) return r;
    for (auto const& p : runs_) {
        if (!(r = check_text("run path", p.chemin())).empty()) return r;
        if (!(r = check_name("run module", p.nom_module())).empty()) return r;
        // The file name may stay empty only if the run declares no signals at all; one input,
        // sensor or output is enough to make it required to pass the name check.
        bool lists = !p.my_inputs_list().empty() || !p.sensors().empty() ||
                     !p.my_outputs_list().empty();
        if ((lists || !p.nom_fichier().empty()) &&
            !(r = check_name("run file", p.nom_fichier())).empty())
            return r;
        if (!(r = check_signals("run input", p.my_inputs_list())).empty()) return r;
        if (!(r = check_signals("run sensor", p.sensors())).empty()) return r;
        if (!(r = check_signals("run output", p.my_outputs_list())).empty()) return r;
    }
    for (auto const& f : functions_) {
        if (!(r = check_name("function", f.name())).empty()) return r;
        if (!(r = check_name("function result", f.result())).empty()) return r;
        for (auto const& a : f.arguments())
            if (!(r = check_name("function argument", a)).empty()) return r;
    }
    for (auto const& c : constants_) {
        if (!(r = check_name("constant type", c.typev())).empty()) return r;
        // A constant may have no name, but its type is checked either way.
        if (!c.name().empty() && !(r = check_name("constant", c.name())).empty()) return r;
        if (!(r = check_text("constant value", c.value())).empty()) return r;
    }
    for (auto const& a : actions_)
        if (!(r = check_text("action", a)).empty()) return r;
    // These counts bound every reference checked below: states, actions and runs are referred to
    // by position in their tables.
    int n = nbr_etats(), na = nbr_actions(), nr = nbr_progs_externes();
    for (int i = 0; i < n; i++) {
        cvl_tpen_etat const& e = etats_[i];
        std::string s = "state " + std::to_string(i);
        if (e.mon_type() != 1 && e.mon_type() != 2) return s + " has type " + std::to_string(e.mon_type());
        if (!(r = check_text(s + " name", e.mon_nom())).empty()) return r;
        if (!is_finite(e.ma_posx()) || !is_finite(e.ma_posy())) return s + " has no finite position";
        int run = e.mon_run().ident();
        // With two runs declared, -1, 0 and 1 pass and 2 is refused.
        if (run < -1 || run >= nr) return s + " runs " + std::to_string(run) + ", which is not declared";
        if (run != -1 && !(r = check_text(s + " renaming", e.mon_run().renomage())).empty()) return r;
        for (int a : e.mes_actions())
            if (a < 0 || a >= na) return s + " has action " + std::to_string(a) + ", which is not in the table";
    }
    for (int i = 0; i < nbr_transitions(); i++) {
        cvl_tpen_transition const& t = transitions_[i];
        std::string s = "transition " + std::to_string(i);
        int src = t.mon_ident_etat_amont(), dst = t.mon_ident_etat_aval();
        // An end may be -1 or an existing state index; with three states, 3 is already out of
        // range.
        if (src < -1 || src >= n) return s + " leaves state " + std::to_string(src) + ", which does not exist";
        if (dst < -1 || dst >= n) return s + " enters state " + std::to_string(dst) + ", which does not exist";
        if (t.mon_type_trans() < 0 || t.mon_type_trans() > 3)
            return s + " has kind " + std::to_string(t.mon_type_trans());
        if (!(r = check_text(s + " trigger", t.ma_receptivite())).empty()) return r;
        if (!is_finite(t.posx_receptivite()) || !is_finite(t.posy_receptivite()))
            return s + " has no finite label position";
        // Coordinates are written in pairs, so an odd count would make the writer invent a y of 0.
        if (t.mes_points().size() % 2 != 0) return s + " has an odd number of bend coordinates";
        for (double v : t.mes_points())
            if (!is_finite(v)) return s + " has a bend point that is not finite";
        for (int a : t.mes_actions())
            if (a < 0 || a >= na) return s + " has action " + std::to_string(a) + ", which is not in the table";
    }
    return "";
}

// Makes no checks of its own: the model kind must be 0 to 3 and the chart must have passed
// unwritable_text, as put_cvl ensures. Tables are written in their stored order, which keeps the
// indexes held by states and transitions correct.
void cvl_tpen_fichier::write_cvl(std::ostream& os, std::string const& module)
{
    static const char* const keywords[] = {"basic_model:", "par_automata_model:",
                                           "quillet_model:", "synccharts_model:"};
    os << "Name: " << module << " : " << keywords[modele_] << ";\n\n";
    // Writes the keyword, one item per line with a comma after all but the last, then a semicolon
    // on its own line. Two types a and b give "a,", "b", ";", and an empty table gives just the
    // keyword and the semicolon. The last section leaves out the blank line that separates the
    // others.
    auto section = [&os](char const* keyword, int count, auto item, bool last) {
        os << keyword << "\n";
        for (int i = 0; i < count; i++) {
            item(i);
            if (i < count - 1) os << ",";
            os << "\n";
        }
        os << ";\n";
        if (!last) os << "\n";
    };
    auto signals = [&](char const* kw, std::vector<cvl_declaration_variables> const& v) {
        section(kw, static_cast<int>(v.size()), [&](int i) { v[i].put_cvl(os); }, false);
    };
    section("Type:", nbr_types(), [&](int i) { os << types_[i]; }, false);
    signals("Input:", inputs_);
    signals("Sensor:", sensors_);
    signals("Output:", outputs_);
    signals("Local:", locals_);
    signals("Variable:", variables_);
    section("Run:", nbr_progs_externes(), [&](int i) { runs_[i].put_cvl(os); }, false);
    section("Function:", nbr_functions(), [&](int i) { functions_[i].put_cvl(os); }, false);
    section("Constant:", nbr_constants(), [&](int i) { constants_[i].put_cvl(os); }, false);
    section("Action:", nbr_actions(), [&](int i) { os << "\"" << actions_[i] << "\""; }, false);
    section("Star:", nbr_etats(), [&](int i) { etats_[i].put_cvl(os, *this); }, false);
    section("Transition:", nbr_transitions(), [&](int i) { transitions_[i].put_cvl(os, modele_); },
            true);
}

// Returns 0 without writing anything when the model kind is negative, 1 when the chart is refused,
// and otherwise the result of cvl_write_file.
int cvl_tpen_fichier::put_cvl(std::string const& file, std::string const& module)
{
    if (modele_ < 0) return 0;
    // Checked before the file is touched, so a refused chart leaves an earlier file of that name
    // as it was.
    std::string why = unwritable_text(module);
    if (!why.empty()) {
        std::cerr << "ERROR in cvl_tpen_fichier::put_cvl: " << file << " not written: " << why
                  << std::endl;
        return 1;
    }
    // The whole text is built in memory first and handed over in a single call.
    std::ostringstream text;
    write_cvl(text, module);
    return cvl_write_file(file, text.str(), "cvl_tpen_fichier::put_cvl");
}

// --- text dump ---

void cvl_tpen_fichier::put(std::ostream& os)
{
    // The dump makes none of the checks of unwritable_text, so a chart that cannot be saved can
    // still be printed for inspection.
    os << "  NOM MODULE : " << module_ << "\n\n";
    // Prints the count, the title, the column heads and then the rows. Rows are numbered from 0,
    // so a row number is the index by which states and transitions refer to that entry.
    auto block = [&os](char const* count, char const* title, char const* columns, int n,
                       auto row) {
        os << count << n << "\n\n" << title << "\n" << columns << "\n";
        for (int i = 0; i < n; i++) {
            os << "  " << i << " ";
            row(i);
            os << "\n";
        }
        os << "\n";
    };
    auto signals = [&](char const* count, char const* title,
                       std::vector<cvl_declaration_variables> const& v) {
        block(count, title, "  n  variables : type", static_cast<int>(v.size()),
              [&](int i) { os << v[i]; });
    };
    block("  NB TYPES : ", "  TABLE DES TYPES", "  n  type", nbr_types(),
          [&](int i) { os << types_[i]; });
    block("  NB FONCTIONS : ", "  TABLE DES FONCTIONS", "  n  resultat nom parametre(s)",
          nbr_functions(), [&](int i) { os << functions_[i]; });
    block("  NB CONSTANTES : ", "  TABLE DES CONSTANTES", "  n  nom valeur", nbr_constants(),
          [&](int i) { os << constants_[i]; });
    signals("  NB ENTREES : ", "  TABLE DES ENTREES", inputs_);
    signals("  NB CAPTEURS : ", "  TABLE DES CAPTEURS", sensors_);
    signals("  NB SORTIES : ", "  TABLE DES SORTIES", outputs_);
    signals("  NB LOCAUX : ", "  TABLE DES LOCAUX", locals_);
    signals("  NB VARIABLES : ", "  TABLE DES VARIABLES", variables_);
    block("  NB PROGS EXTERNES : ", "  TABLE DES PROGS EXTERNES", "  n  nom : chemin reel",
          nbr_progs_externes(), [&](int i) {
              os << runs_[i].nom_module() << " --> " << runs_[i].chemin() << " : "
                 << runs_[i].nom_fichier();
          });
    block("  NB ACTIONS : ", "  TABLE DES ACTIONS", "  n  actions ", nbr_actions(),
          [&](int i) { os << actions_[i]; });

    os << "  NB COMPOSANTES : " << composantes_.size() << "\n";
    // One line per component, listing the numbers it holds.
    for (auto const& c : composantes_) {
        os << "  - ";
        for (int s : c) os << s << " ";
        os << "\n";
    }
    os << "\n";

    os << "  NB ETATS : " << nbr_etats() << "\n\n";
    os << "  TABLE DES ETATS " << "\n";
    os << "  n   type        nom    actions associees " << "\n";
    for (int i = 0; i < nbr_etats(); i++) {
        // Only action indexes are shown; their texts are in the action table printed above.
        std::list<int> a = etats_[i].mes_actions();
        os << "  " << i << " " << etats_[i].convert_type() << " " << etats_[i].mon_nom() << " "
           << a << "\n";
    }
    os << "\n";

    os << "  NB TRANSITIONS : " << nbr_transitions() << "\n\n";
    os << "  TABLE DES TRANSITIONS" << "\n";
    os << "  n nom receptivite   actions associees etats associees" << "\n";
    for (int i = 0; i < nbr_transitions(); i++) {
        std::list<int> a = transitions_[i].mes_actions();
        // State indexes are printed as stored, so an end without a state shows as -1.
        os << "  " << i << " \"" << transitions_[i].ma_receptivite() << "\" " << a
           << "  AMONT=" << transitions_[i].mon_ident_etat_amont()
           << "  AVAL=" << transitions_[i].mon_ident_etat_aval() << "\n";
    }
    os << "\n";
}
