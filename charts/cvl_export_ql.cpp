// Quillet export of a chart: the element texts, the priority guards and the
// whole program (one automaton, or one sub-module per connected component).

#include <algorithm>
#include <sstream>
#include <iostream>
#include <set>
#include <vector>

#include "Stringpp.h"
#include "cvl_tpen_fichier.h"

namespace {

// A real as Quillet reads it: always with a decimal point, never with an
// exponent.
std::string ql_real(double v)
{
    std::string s = cvl_coord_text(v);
    // Turns "12" into "12.0" and leaves "12.5" alone. Only the point is handled here: the absence
    // of an exponent rests on cvl_coord_text().
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

bool name_char(char c)
{
    // Uses the same character test as cvl_lire_prefixe(), so words are cut alike in both places.
    return est_lc(c) != 0;
}

// True when name stands in text as a whole word at some occurrence:
// neither the character before nor the one after may continue a name.
bool has_token(std::string const& text, std::string const& name)
{
    // find() matches an empty name at every position, so it would otherwise count as present.
    if (name.empty()) return false;
    size_t pos = text.find(name);
    while (pos != std::string::npos) {
        size_t end = pos + name.size();
        bool before_ok = pos == 0 || !name_char(text[pos - 1]);
        bool after_ok = end >= text.size() || !name_char(text[end]);
        if (before_ok && after_ok) return true;
        // Goes on one character further, as a failed match may overlap a good one. For "a" in
        // "ab+a", position 0 fails because "b" follows, and position 3 succeeds.
        pos = text.find(name, pos + 1);
    }
    return false;
}

// Adds each variable of the table whose name stands in the text. Since into is a set, the calls
// made for several texts and tables can pile up without duplicates.
void add_tokens(std::set<cvl_declaration_variables>& into, std::string const& text,
                std::vector<cvl_declaration_variables> const& table)
{
    for (cvl_declaration_variables const& v : table)
        if (has_token(text, v.nom())) into.insert(v);
}

void write_items(std::ostream& os, std::set<cvl_declaration_variables> const& items)
{
    size_t i = 0;
    for (cvl_declaration_variables const& v : items) {
        v.put_ql(os);
        // The counter is raised before the test, so the last item gets the ";". An empty set
        // writes nothing at all, hence the callers test for it before writing a title.
        os << (++i < items.size() ? "," : ";") << std::endl;
    }
}

}  // namespace

// --- element texts ---

void cvl_declaration_variables::put_ql(std::ostream& os) const
{
    os << name_;
    // A pure signal carries no value and is written by its name alone; others look like "x:
    // integer".
    if (type_ != "pure") os << ": " << type_;
}

void cvl_declaration_constants::put_ql(std::ostream& os) const
{
    // Three forms are possible after the type: a name with :="value", a name alone, or a quoted
    // value alone when there is no name.
    os << type_ << " ";
    if (!name_.empty()) {
        os << name_;
        if (!value_.empty()) os << ":=\"" << value_ << "\"";
    } else if (!value_.empty()) {
        os << "\"" << value_ << "\"";
    }
}

void cvl_declaration_progs::put_ql(std::ostream& os)
{
    os << "\"" << path_ << "\": " << file_ << ": " << module_;
}

void cvl_tpen_etat::put_ql(std::ostream& os, cvl_declaration_progs* runs, std::string* actions)
{
    os << "state: " << un_nom();
    if (type_ == 2) os << " final";
    // An ident other than -1 is used as an index without a range test, so it must be valid in
    // runs. With a null table the run is left out.
    if (run_.ident() != -1 && runs != nullptr) {
        os << " run " << runs[run_.ident()].nom_module();
        if (!run_.renomage().empty()) os << "[" << run_.renomage() << "]";
    }
    if (!actions_.empty()) {
        os << " / ";
        bool first = true;
        for (int a : actions_) {
            if (!first) os << ",";
            // With a null table only the separating commas are written.
            if (actions != nullptr) os << actions[a];
            first = false;
        }
    }
    os << " geometry: <" << ql_real(x_) << "," << ql_real(y_) << "> 1.0;";
}

void cvl_tpen_transition::put_ql(std::ostream& os, cvl_tpen_etat* states, std::string const& guard,
                                 std::string* actions)
{
    // A negative end is announced by a keyword in front, since there is no state name to write for
    // it.
    if (source_ < 0) os << "initial ";
    if (target_ < 0) os << "final ";
    if (source_ >= 0 && states != nullptr) os << states[source_].un_nom() << " ";
    // An empty guard falls back to the raw trigger, with its priority prefix if it has one.
    std::string const& g = guard.empty() ? trigger_ : guard;
    // The test reads g and not trigger_: "<2>x" contains "<" only because of its prefix, while its
    // guard "x" needs no "value:". A guard such as "n > 3" does get it.
    os << (data_QL_expression(g) ? " [value:" : " [") << g << "] ";
    if (!actions_.empty()) {
        os << "/ ";
        bool first = true;
        for (int a : actions_) {
            if (!first) os << ",";
            if (actions != nullptr) os << actions[a];
            first = false;
        }
    }
    if (target_ >= 0 && states != nullptr) {
        os << " ";
        switch (kind_) {
        case 0: os << "weak-> "; break;
        case 1: os << "strong-> "; break;
        case 3: os << "normalterm-> "; break;
        case 2:
            // The warning does not stop the export: a plain arrow is still written so that the
            // line keeps its target.
            std::cerr << "Warning in  cvl_tpen_transition::put_ql(): a suspend transition is not "
                         "exportable in ql format ..."
                      << std::endl;
            os << "-> ";
            break;
        default:
            std::cerr << "Warning in  cvl_tpen_transition::put_ql(): found abnormal transition ..."
                      << std::endl;
            os << "->";
            break;
        }
        os << states[target_].un_nom();
    }
    os << " geometry: <" << cvl_coord_text(label_x_) << "," << cvl_coord_text(label_y_) << ">;";
}

// --- guards ---

std::string* cvl_tpen_fichier::apply_transitions_priority()
{
    int n = nbr_transitions();
    // Null means there are no transitions. Otherwise the caller owns the array, one guard per
    // transition in table order, and must release it with delete[].
    if (n <= 0) return nullptr;
    std::string* guards = new std::string[n];
    // Same prefix and the same ranking as the determinism check, so that an
    // exported program never contradicts a check that passed: a numbered
    // trigger is excluded by every sibling of a smaller number, and
    // "other"/"default" rank after every numbered sibling. Unprefixed
    // triggers neither exclude nor are excluded.
    std::vector<int> prio(n, 0);
    for (int i = 0; i < n; i++) {
        std::string t = transitions_[i].ma_receptivite();
        cvl_prefixe_priorite p = cvl_lire_prefixe(t);
        // Encodes the prefix in one number: the value when numbered, -1 for "other" or "default",
        // 0 without a prefix.
        prio[i] = p.kind == 1 ? p.value : (p.kind == 2 ? -1 : 0);
        guards[i] = p.kind == 0 ? t : p.rest;
    }
    // Copied before any exclusion is appended, so that each negation quotes the sibling's own
    // trigger and not one already extended.
    std::vector<std::string> own(guards, guards + n);
    std::vector<std::vector<int>> out(nbr_etats());
    for (int i = 0; i < n; i++) {
        int s = transitions_[i].mon_ident_etat_amont();
        // Only transitions leaving the same state compete. Initial ones have no source state, so
        // they join no group and just lose their prefix.
        if (s >= 0 && s < nbr_etats()) out[s].push_back(i);
    }
    for (std::vector<int> const& L : out) {
        std::vector<int> prios;
        for (int i : L) prios.push_back(prio[i]);
        // Gives the -1 entries a rank above the largest number: 2,-1,1,0 becomes 2,3,1,0.
        std::vector<long long> const rank = cvl_priority_ranks(prios);
        for (size_t v = 0; v < L.size(); v++) {
            // Rank 0 takes no part and nothing ranks below 1, so neither can be excluded.
            if (rank[v] <= 1) continue;
            // With "<1>a", "<2>b" and "<other>c" the guards become "a", "b & ~(a)" and "c & ~(a) &
            // ~(b)". Siblings of equal rank do not exclude each other.
            for (size_t u = 0; u < L.size(); u++)
                if (u != v && rank[u] > 0 && rank[u] < rank[v])
                    guards[L[v]] += " & ~(" + own[L[u]] + ")";
        }
    }
    return guards;
}

// --- program ---

int cvl_tpen_fichier::put_ql(std::string const& file, std::string const& module)
{
    // The whole program is built in memory first, so the file is only handed over once the text is
    // complete.
    std::ostringstream text;
    write_ql(text, module);
    return cvl_write_file(file, text.str(), "cvl_tpen_fichier::put_ql");
}

void cvl_tpen_fichier::write_ql(std::ostream& os, std::string const& module)
{
    // Held until the delete[] at the end of the method; a return added in between would leak it.
    std::string* guards = apply_transitions_priority();
    cvl_declaration_progs* runs = ma_table_progs_externes();
    std::string* actions = ma_table_actions();
    cvl_tpen_etat* states = ma_table_etats();
    auto guard = [&](int i) { return guards != nullptr ? guards[i] : std::string(); };

    // The data block is written only if it has some content, and each of its parts only if its
    // table is not empty.
    if (!types_.empty() || !functions_.empty() || !constants_.empty()) {
        os << "data:" << std::endl;
        if (!types_.empty()) {
            os << "Type: ";
            for (size_t i = 0; i < types_.size(); i++) os << (i > 0 ? ", " : "") << types_[i];
            os << ";" << std::endl;
        }
        if (!functions_.empty()) {
            os << "Method:" << std::endl;
            for (size_t i = 0; i < functions_.size(); i++) {
                os << "  " << functions_[i];
                os << (i + 1 < functions_.size() ? ", " : ";") << std::endl;
            }
        }
        if (!constants_.empty()) {
            os << "Constant:" << std::endl;
            for (cvl_declaration_constants const& c : constants_) {
                os << "  ";
                c.put_ql(os);
                os << ";" << std::endl;
            }
        }
        os << "end data" << std::endl << std::endl;
    }

    os << "module " << module << " : " << std::endl;
    auto section = [&](char const* title, std::vector<cvl_declaration_variables> const& t,
                       char const* close) {
        if (t.empty()) return;
        os << title << std::endl;
        for (size_t i = 0; i < t.size(); i++) {
            t[i].put_ql(os);
            if (i + 1 < t.size()) os << ",";
            os << std::endl;
        }
        os << close << std::endl;
    };
    // Shared by the main module and the sub-modules, each of which repeats the full list of runs.
    auto run_section = [&]() {
        if (runs_.empty()) return;
        os << "Run:" << std::endl;
        for (size_t i = 0; i < runs_.size(); i++) {
            runs_[i].put_ql(os);
            if (i + 1 < runs_.size()) os << ";";
            os << std::endl;
        }
        os << ";" << std::endl;
    };
    section("Input:", inputs_, ";");
    section("Output:", outputs_, ";");
    run_section();
    // The closing text here is "{", which opens the scope of the locals. Both branches below must
    // write the matching "}" under the same condition, that locals_ is not empty.
    section("local ", locals_, "{");

    int k = nombre_SC();
    // A chart without states also comes here and gets an automaton with no state lines.
    if (k <= 1) {
        os << "automaton" << std::endl;
        for (cvl_tpen_etat& e : etats_) {
            e.put_ql(os, runs, actions);
            os << " " << std::endl;
        }
        os << std::endl << "transition:" << std::endl;
        bool initial = false;
        for (int i = 0; i < nbr_transitions(); i++) {
            transitions_[i].put_ql(os, states, guard(i), actions);
            os << " " << std::endl;
            if (transitions_[i].mon_ident_etat_amont() == -1) initial = true;
        }
        if (!initial)
            cvl_export_warning(
                "WARNING: No initial transition found!\n\nql code generation will be incomplete "
                "...");
        if (!locals_.empty()) os << "}" << std::endl;
        os << "end" << std::endl << std::endl;
    } else {
        // The main module holds no automaton of its own: it runs the sub-modules in parallel, as
        // in "run M_run0", "||", "run M_run1". The names must match those of the modules written
        // further down.
        for (int j = 0; j < k; j++) {
            if (j > 0) os << "||" << std::endl;
            os << "run " << module << "_run" << j << std::endl;
        }
        if (!locals_.empty()) os << "}" << std::endl;
        os << "end" << std::endl << std::endl;

        // The transitions of each component in table order, gathered in one
        // pass: those whose source or target is one of its states.
        std::vector<int> const comp_of = component_of_states();
        std::vector<std::vector<int>> selection(k);
        for (int i = 0; i < nbr_transitions(); i++) {
            int a = transitions_[i].mon_ident_etat_amont(), b = transitions_[i].mon_ident_etat_aval();
            int ca = a >= 0 && a < nbr_etats() ? comp_of[a] : -1;
            int cb = b >= 0 && b < nbr_etats() ? comp_of[b] : -1;
            // An initial transition has ca at -1 and is placed by its target, a final one by its
            // source. The cb != ca test keeps a transition inside one component from being listed
            // twice.
            if (ca >= 0) selection[ca].push_back(i);
            if (cb >= 0 && cb != ca) selection[cb].push_back(i);
        }
        // Follows composantes_ in step, which is the numbering used by component_of_states() and
        // by the "_run" names.
        int j = 0;
        for (std::list<int> const& comp : composantes_) {
            std::vector<int> const& selected = selection[j];

            // The interface of the sub-module, found from its texts: names read by triggers are
            // inputs, names in actions are outputs. Locals are included because they are declared
            // in the main module and reach the sub-modules only through this interface.
            std::set<cvl_declaration_variables> I, O;
            for (int i : selected) {
                std::string trigger = transitions_[i].ma_receptivite();
                add_tokens(I, trigger, locals_);
                add_tokens(I, trigger, inputs_);
                for (int a : transitions_[i].mes_actions()) {
                    add_tokens(O, action(a), locals_);
                    add_tokens(O, action(a), outputs_);
                }
            }
            for (int s : comp) {
                if (s < 0 || s >= nbr_etats()) continue;
                for (int a : etats_[s].mes_actions()) {
                    add_tokens(O, action(a), locals_);
                    add_tokens(O, action(a), outputs_);
                }
                int r = etats_[s].mon_run().ident();
                // A state that runs an external module also needs that module's signals in the
                // interface, even when no trigger or action of the component names them.
                if (r >= 0 && r < nbr_progs_externes()) {
                    for (cvl_declaration_variables const& v : runs_[r].my_inputs_list()) I.insert(v);
                    for (cvl_declaration_variables const& v : runs_[r].my_outputs_list()) O.insert(v);
                }
            }

            os << "module " << module << "_run" << j << " : " << std::endl;
            if (!I.empty()) {
                os << "Input:" << std::endl;
                write_items(os, I);
                os << std::endl;
            }
            if (!O.empty()) {
                os << "Output:" << std::endl;
                write_items(os, O);
                os << std::endl;
            }
            run_section();
            os << "automaton" << std::endl;
            for (int s : comp) {
                if (s < 0 || s >= nbr_etats()) continue;
                etats_[s].put_ql(os, runs, actions);
                os << " " << std::endl;
            }
            os << std::endl << "transition:" << std::endl;
            bool initial = false;
            for (int i : selected) {
                // guard(i) takes the index in the whole table, so the guards computed once for the
                // chart serve every component.
                transitions_[i].put_ql(os, states, guard(i), actions);
                os << " " << std::endl;
                if (transitions_[i].mon_ident_etat_amont() == -1) initial = true;
            }
            os << "end" << std::endl << std::endl;
            // Tested per component, so one export can give this warning several times.
            if (!initial)
                cvl_export_warning(
                    "WARNING: No initial transition found about one of automata at least!\n\nql "
                    "code generation will be incomplete ...");
            j++;
        }
    }
    delete[] guards;
}
