// Esterel v5 export of a chart: one module whose connected components run
// in parallel, each a group of state blocks passing control through
// "start_" signals.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <iostream>
#include <vector>

#include "Stringpp.h"
#include "cvl_tpen_fichier.h"
#include "reserved_words.h"

cvl_tpen_transition* table_transitions_prio = nullptr;

namespace {

// While put_strl5 writes its state blocks: the transitions leaving and
// entering each state, in table order, gathered once for the whole chart
// rather than by a walk of the table per state.
struct strl5_buckets {
    cvl_tpen_fichier const* chart = nullptr;
    std::vector<std::vector<int>> out, in;
    std::vector<std::string> names;  // the Esterel name of each state
    std::string module;
    std::map<std::string, std::string> renamed;  // chart names that are keywords
    std::vector<std::string> run_renamings;      // as written, by state
};
strl5_buckets current_buckets;

bool esterel_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool esterel_name(std::string const& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!esterel_name_char(c)) return false;
    return true;
}

// A signal without a type (or of type "pure") is a pure signal: an empty
// type would leave a colon with nothing after it.
bool typed(std::string const& type)
{
    return type != "pure" && !type.empty();
}

// A constant's value as an Esterel literal: quoted for a string.
std::string esterel_value(cvl_declaration_constants const& c)
{
    if (c.typev() == "string") return "\"" + c.value() + "\"";
    return c.value();
}

// Whether a trigger can ever hold: an empty one (or a bare priority
// prefix) never does, as the determinism check reads it. Blanks of every
// kind count as empty, since strl5_recept trims them all.
bool can_hold(std::string const& trigger)
{
    return !strl5_recept(trigger).empty();
}

// Without its leading and trailing white space of every kind (tab, line
// end, carriage return...): a case test of only such characters is as
// empty to Esterel as one of blanks.
std::string trim_white(std::string const& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Rank of a trigger in the case order: numbered, then "other"/"default",
// then unprefixed.
int prio_class(cvl_prefixe_priorite const& p)
{
    return p.kind == 1 ? 0 : (p.kind == 2 ? 1 : 2);
}

bool is_type_dropped(int model, std::string const& type)
{
    if (model == 3)
        return type == "boolean" || type == "integer" || type == "float" || type == "double" ||
               type == "string";
    if (model == 0 || model == 1) return type == "bool";
    return false;
}

}  // namespace

// The names of the states in the module (after "start_" and in the
// comments): the display name when it is made of letters, digits and "_"
// and no earlier state has it (case ignored); otherwise the name with every
// other character made "_", followed by "_" and the state's index, and by
// "_" and a number while that is taken. Each renaming is reported.
static std::vector<std::string> strl5_state_names(cvl_tpen_fichier& chart, bool report = true)
{
    int n = chart.nbr_etats();
    cvl_tpen_etat* states = chart.ma_table_etats();
    std::vector<std::string> names(n);
    std::set<std::string> used;
    std::vector<int> renamed;
    for (int i = 0; i < n; i++) {
        std::string d = states[i].un_nom();
        if (esterel_name(d) && used.insert(downcase(d)).second)
            names[i] = d;
        else
            renamed.push_back(i);
    }
    for (int i : renamed) {
        std::string base = states[i].un_nom();
        for (char& c : base)
            if (!esterel_name_char(c)) c = '_';
        base += "_" + std::to_string(i);
        std::string name = base;
        for (int k = 1; !used.insert(downcase(name)).second; k++) name = base + "_" + std::to_string(k);
        names[i] = name;
        if (report)
            std::cerr << "Esterel export: state \"" << states[i].un_nom() << "\" is named "
                      << name << std::endl;
    }
    return names;
}

namespace {

bool strl5_keyword(std::string const& s)
{
    return is_reserved_word(code_language::esterel, s);
}

// The words that the chart's trigger reader takes as operators, case
// included: a name spelt so can never be read as that name in a trigger.
bool strl5_trigger_operator(std::string const& s)
{
    return s == "and" || s == "or" || s == "not" || s == "AND" || s == "OR" || s == "NOT";
}

// Calls f on every word of a text as the chart's trigger reader cuts it (a
// run of letters, digits, '@' and '_'), outside double-quoted literals,
// with the last character other than a blank before the word (0 for none);
// what f returns takes the word's place.
template <class F>
std::string strl5_map_words_after(std::string const& text, F f)
{
    std::string out;
    size_t i = 0, n = text.size();
    char before = 0;
    while (i < n) {
        size_t j = i + 1;
        if (text[i] == '"') {
            size_t e = text.find('"', i + 1);
            j = e == std::string::npos ? n : e + 1;
            out.append(text, i, j - i);
            before = '"';
        } else if (est_lc(text[i])) {
            while (j < n && est_lc(text[j])) ++j;
            out += f(text.substr(i, j - i), before);
            before = text[j - 1];
        } else {
            out += text[i];
            if (!std::isspace(static_cast<unsigned char>(text[i]))) before = text[i];
        }
        i = j;
    }
    return out;
}

template <class F>
std::string strl5_map_words(std::string const& text, F f)
{
    return strl5_map_words_after(text, [&](std::string const& w, char) { return f(w); });
}

std::string strl5_renamed(std::string const& name, std::map<std::string, std::string> const& r)
{
    auto f = r.find(name);
    return f == r.end() ? name : f->second;
}

std::string strl5_rename_words(std::string const& text, std::map<std::string, std::string> const& r)
{
    if (r.empty()) return text;
    return strl5_map_words(text, [&](std::string const& w) { return strl5_renamed(w, r); });
}

// A module is named in other charts' runs as well: its new name must not
// depend on the chart, and modules have a name space of their own.
std::string strl5_module_name(std::string const& m)
{
    return strl5_keyword(m) ? m + "_1" : m;
}

// The signal an action emits: the whole text, or the word before a value
// in brackets; empty for any other action text.
std::string strl5_action_signal(std::string const& text)
{
    std::string t = trim_white(text);
    size_t j = 0;
    while (j < t.size() && est_lc(t[j])) ++j;
    if (j == 0) return "";
    size_t k = j;
    while (k < t.size() && std::isspace(static_cast<unsigned char>(t[k]))) ++k;
    return (k == t.size() || t[k] == '(') ? t.substr(0, j) : "";
}

// The chart's names that are Esterel keywords and the names they are
// written under: new names free of every other name of the chart (its
// declarations, the words of its texts, its modules) and of the module's
// own start_ and terminate signals, case ignored. A name that the triggers
// read as an operator cannot be told apart from it: the reason in refused.
struct strl5_keyword_names {
    std::map<std::string, std::string> renamed;
    std::vector<std::pair<std::string, std::string>> declared;  // kind, name
    std::string refused;
};

strl5_keyword_names strl5_rename_keywords(cvl_tpen_fichier& c, std::string const& module)
{
    strl5_keyword_names r;
    std::set<std::string> listed;
    auto declare = [&](std::string const& kind, std::string const& name) {
        if (name.empty() || !listed.insert(kind + " " + name).second) return;
        r.declared.emplace_back(kind, name);
    };
    for (std::string const& t : c.table_types()) declare("type", t);
    for (cvl_declaration_functions const& f : c.table_functions()) declare("function", f.name());
    for (cvl_declaration_constants const& k : c.table_constants()) declare("constant", k.name());
    for (auto const& v : c.table_inputs()) declare("input", v.nom());
    for (auto const& v : c.table_outputs()) declare("output", v.nom());
    for (auto const& v : c.table_locals()) declare("local", v.nom());
    for (auto const& v : c.table_sensors()) declare("sensor", v.nom());
    for (auto const& v : c.table_variables()) declare("variable", v.nom());
    std::set<std::string> names;
    for (auto const& d : r.declared) names.insert(d.second);
    for (std::string const& a : c.table_actions()) {
        std::string s = strl5_action_signal(a);
        if (!s.empty() && !names.count(s)) declare("action signal", s);
    }

    std::vector<std::string> keywords;
    std::set<std::string> seen;
    for (auto const& d : r.declared) {
        if (!strl5_keyword(d.second)) continue;
        if (strl5_trigger_operator(d.second) && r.refused.empty())
            r.refused = "Esterel export: " + d.first + " \"" + d.second + "\" is the keyword " +
                        downcase(d.second) +
                        ", which the triggers read as an operator: no module written";
        if (seen.insert(d.second).second) keywords.push_back(d.second);
    }
    if (keywords.empty() || !r.refused.empty()) return r;

    naming n{code_language::esterel, "", "", {}, nullptr};
    auto take = [&](std::string const& w) {
        n.taken.push_back(w);
        return w;
    };
    for (auto const& d : r.declared) take(d.second);
    for (std::string const& t : c.table_types()) take(t);
    for (cvl_declaration_functions const& f : c.table_functions()) {
        take(f.result());
        for (std::string const& a : f.arguments()) take(a);
    }
    for (cvl_declaration_constants const& k : c.table_constants()) {
        take(k.typev());
        strl5_map_words(k.value(), take);
    }
    for (auto const* table : {&c.table_inputs(), &c.table_outputs(), &c.table_locals(),
                              &c.table_sensors(), &c.table_variables()})
        for (auto const& v : *table) take(v.typev());
    for (std::string const& a : c.table_actions()) strl5_map_words(a, take);
    for (int i = 0; i < c.nbr_transitions(); i++)
        strl5_map_words(c.ma_table_transitions()[i].ma_receptivite(), take);
    for (auto const& p : c.table_progs_externes()) take(strl5_module_name(p.nom_module()));
    for (int i = 0; i < c.nbr_etats(); i++)
        strl5_map_words(c.ma_table_etats()[i].mon_run().renomage(), take);
    take(strl5_module_name(module));
    for (std::string const& s : strl5_state_names(c, false)) take("start_" + s);
    for (int j = 0; j < c.nombre_SC(); j++)
        take(module + "_ctl" + std::to_string(j) + "_terminate");
    // Without prefix or suffix every name has a legal form.
    std::optional<renaming> given = legal_names(n, keywords);
    for (auto const& p : *given) r.renamed[p.first] = p.second;
    return r;
}

// What the export of a run module's own chart calls its interface signals
// that are keywords; why it cannot be known when its chart is not read or
// has no module.
struct strl5_run_module {
    std::string file, unknown;
    std::set<std::string> signals;  // inputs, sensors and outputs
    std::map<std::string, std::string> renamed;
};

strl5_run_module strl5_read_run_module(cvl_declaration_progs const& run, std::string const& chart_dir)
{
    strl5_run_module m;
    m.file = cvl_run_chart_file(chart_dir, run.chemin(), run.nom_fichier());
    std::unique_ptr<cvl_tpen_fichier> c(parse_without_trace(m.file));
    if (!c) {
        m.unknown = "its chart " + m.file + " cannot be read";
        return m;
    }
    // As its export names them: after the module name its chart gives.
    strl5_keyword_names kw = strl5_rename_keywords(*c, c->mon_nom_module());
    if (!kw.refused.empty()) {
        m.unknown = "its chart " + m.file + " has no Esterel module";
        return m;
    }
    for (auto const* table : {&c->table_inputs(), &c->table_sensors(), &c->table_outputs()})
        for (auto const& v : *table) m.signals.insert(v.nom());
    m.renamed = kw.renamed;
    return m;
}

// A run renaming as written: pairs new/old, where new is the caller's
// signal, written under the caller's name for it, and old a signal of the
// run module, written as the module's own export writes it. Only a keyword
// is renamed there, after the whole of the module's chart, so that chart is
// read for it; when it cannot tell, unknown says why (the first such
// signal) and the signal is left as it stands. said gets a line for each
// run signal renamed.
std::string strl5_run_renaming(cvl_tpen_fichier& c, int state, std::string const& chart_dir,
                               std::map<std::string, std::string> const& rn,
                               std::map<int, strl5_run_module>& modules, std::string& unknown,
                               std::vector<std::string>* said)
{
    cvl_run_instance const& r = c.ma_table_etats()[state].mon_run();
    cvl_declaration_progs const& run = c.table_progs_externes()[r.ident()];
    return strl5_map_words_after(r.renomage(), [&](std::string const& w, char before) {
        if (before != '/') return strl5_renamed(w, rn);
        if (!strl5_keyword(w)) return w;
        auto m = modules.find(r.ident());
        if (m == modules.end()) m = modules.emplace(r.ident(), strl5_read_run_module(run, chart_dir)).first;
        std::string why = m->second.unknown;
        if (why.empty() && !m->second.signals.count(w))
            why = "its chart " + m->second.file + " has no input, sensor or output " + w;
        if (!why.empty()) {
            if (unknown.empty())
                unknown = "Esterel export: run \"" + run.nom_module() + "\" renames the signal \"" + w +
                          "\", a keyword, but " + why + ": no module written";
            return w;
        }
        std::string name = strl5_renamed(w, m->second.renamed);
        std::string line = "Esterel export: run \"" + run.nom_module() + "\" signal \"" + w +
                           "\" is named " + name;
        if (said && std::find(said->begin(), said->end(), line) == said->end()) said->push_back(line);
        return name;
    });
}

}  // namespace

bool compare_prio(int i, int j)
{
    cvl_tpen_transition* t = table_transitions_prio;
    if (t == nullptr) return i < j;
    cvl_prefixe_priorite pi = cvl_lire_prefixe(t[i].ma_receptivite());
    cvl_prefixe_priorite pj = cvl_lire_prefixe(t[j].ma_receptivite());
    int ci = prio_class(pi), cj = prio_class(pj);
    if (ci != cj) return ci < cj;
    if (ci == 0 && pi.value != pj.value) return pi.value < pj.value;
    if (ci == 2) return i > j;
    return i < j;
}

std::list<int> cvl_tpen_fichier::sort_transitions_list(std::list<int> const& l)
{
    table_transitions_prio = ma_table_transitions();
    if (l.size() < 2) return l;
    // Built directly in the case order: numbered by ascending number (equal
    // numbers in list order), then "other"/"default" in list order, then the
    // unprefixed ones in reverse list order.
    std::vector<std::pair<int, int>> numbered;
    std::list<int> others, plain, result;
    for (int i : l) {
        cvl_prefixe_priorite p = cvl_lire_prefixe(transitions_[i].ma_receptivite());
        if (p.kind == 1)
            numbered.push_back({p.value, i});
        else if (p.kind == 2)
            others.push_back(i);
        else
            plain.push_front(i);
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](std::pair<int, int> const& a, std::pair<int, int> const& b) {
                         return a.first < b.first;
                     });
    for (auto const& n : numbered) result.push_back(n.second);
    result.splice(result.end(), others);
    result.splice(result.end(), plain);
    return result;
}

// The Esterel delay of a trigger, immediate when the trigger is marked
// "#" or when asked (a suspension): Esterel takes "immediate" only once,
// before the whole delay, so the marks leave the expression, wherever they
// stand. A mark stands for "immediate " and so ends a word: "and#stop"
// is "and stop", not the undeclared "andstop".
static std::string strl5_delay(std::string const& trigger, bool immediate)
{
    // Only a prefix at the start, as the expression parser reads it: a
    // comparison such as "x<3 and y>2" keeps its text.
    cvl_prefixe_priorite p = cvl_lire_prefixe(trigger);
    std::string s = p.kind != 0 ? p.rest : trigger;
    std::string e;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '#') {
            e += s[i];
            continue;
        }
        immediate = true;
        if (!e.empty() && !std::isspace(static_cast<unsigned char>(e.back()))) e += ' ';
        while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
    }
    e = trim_white(e);
    if (e.empty()) return e;
    if (contains(e, " or ") || contains(e, " OR ") || contains(e, " and ") ||
        contains(e, " AND ") || contains(e, "not ") || contains(e, "NOT "))
        e = "[" + e + "]";
    if (e == "1") e = "tick";
    return immediate ? "immediate " + e : e;
}

std::string strl5_recept(std::string const& trigger)
{
    return strl5_delay(trigger, false);
}

void cvl_declaration_functions::put_strl5(std::ostream& os)
{
    os << name_ << "(";
    bool first = true;
    for (std::string const& a : arguments_) {
        if (!first) os << ",";
        os << a;
        first = false;
    }
    os << "): " << result_;
}

int cvl_tpen_fichier::put_strl5(std::string const& file, std::string const& module)
{
    std::ostringstream text;
    std::string::size_type slash = file.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    if (write_strl5(text, module, dir) != 0) return 1;
    return cvl_write_file(file, text.str(), "cvl_tpen_fichier::put_strl5");
}

int cvl_tpen_fichier::write_strl5(std::ostream& os, std::string const& module,
                                  std::string const& chart_dir)
{
    strl5_keyword_names kw = strl5_rename_keywords(*this, module);
    if (!kw.refused.empty()) {
        cvl_refuse_file(kw.refused);
        return 1;
    }
    // The run renamings, before anything is written: one whose run signal
    // cannot be named as its module names it refuses the module.
    std::vector<std::string> run_renamings(nbr_etats());
    std::vector<std::string> run_signals_said;
    {
        std::map<int, strl5_run_module> modules;
        std::string unknown;
        for (int i = 0; i < nbr_etats(); i++) {
            int r = etats_[i].mon_run().ident();
            if (r >= 0 && r < nbr_progs_externes() && !etats_[i].mon_run().renomage().empty())
                run_renamings[i] = strl5_run_renaming(*this, i, chart_dir, kw.renamed, modules,
                                                      unknown, &run_signals_said);
        }
        if (!unknown.empty()) {
            cvl_refuse_file(unknown);
            return 1;
        }
    }
    std::string const written_module = strl5_module_name(module);
    if (written_module != module)
        std::cerr << "Esterel export: module \"" << module << "\" is named " << written_module
                  << std::endl;
    for (auto const& d : kw.declared)
        if (kw.renamed.count(d.second))
            std::cerr << "Esterel export: " << d.first << " \"" << d.second << "\" is named "
                      << kw.renamed[d.second] << std::endl;
    for (auto const& p : runs_)
        if (strl5_module_name(p.nom_module()) != p.nom_module())
            std::cerr << "Esterel export: run \"" << p.nom_module() << "\" is named "
                      << strl5_module_name(p.nom_module()) << std::endl;
    for (std::string const& line : run_signals_said) std::cerr << line << std::endl;
    auto const& rn = kw.renamed;
    auto name = [&](std::string const& n) { return strl5_renamed(n, rn); };

    int model = mon_modele();
    std::list<std::string> types;
    for (std::string const& t : types_)
        if (!is_type_dropped(model, t)) types.push_back(name(t));

    os << "module " << written_module << " : " << std::endl;
    bool declared = false;
    if (!types.empty()) {
        os << "type ";
        bool first = true;
        for (std::string const& t : types) {
            if (!first) os << ", ";
            os << t;
            first = false;
        }
        os << ";" << std::endl;
        declared = true;
    }
    if (!functions_.empty()) {
        os << "function" << std::endl;
        for (size_t i = 0; i < functions_.size(); i++) {
            cvl_declaration_functions f = functions_[i];
            f.name(name(f.name()));
            f.result(name(f.result()));
            std::list<std::string> args;
            for (std::string const& a : f.arguments()) args.push_back(name(a));
            f.arguments(args);
            f.put_strl5(os);
            os << (i + 1 < functions_.size() ? ", " : ";") << std::endl;
        }
        declared = true;
    }
    // Esterel's constant declarations; a constant without a name declares
    // nothing.
    std::vector<cvl_declaration_constants const*> named;
    for (cvl_declaration_constants const& c : constants_)
        if (!c.name().empty()) named.push_back(&c);
    if (!named.empty()) {
        os << "constant" << std::endl;
        for (size_t i = 0; i < named.size(); i++) {
            cvl_declaration_constants k = *named[i];
            k.name(name(k.name()));
            if (k.typev() != "string") k.value(strl5_rename_words(k.value(), rn));
            k.typev(name(k.typev()));
            os << "  " << k.name();
            if (!k.value().empty()) os << " = " << esterel_value(k);
            os << " : " << k.typev() << (i + 1 < named.size() ? ", " : ";") << std::endl;
        }
        declared = true;
    }
    if (declared) os << std::endl;

    bool bool_untyped_in = model == 0 || model == 1;
    bool bool_untyped_out = model == 0;
    if (!inputs_.empty()) {
        os << "input" << std::endl;
        for (size_t i = 0; i < inputs_.size(); i++) {
            std::string ty = inputs_[i].typev();
            os << name(inputs_[i].nom());
            if (typed(ty) && !(ty == "bool" && bool_untyped_in)) os << ": " << name(ty);
            if (i + 1 < inputs_.size()) os << ",";
            os << std::endl;
        }
        os << ";" << std::endl;
    }
    if (!outputs_.empty()) {
        os << "output" << std::endl;
        for (size_t i = 0; i < outputs_.size(); i++) {
            std::string ty = outputs_[i].typev();
            os << name(outputs_[i].nom());
            if (typed(ty) && !(ty == "bool" && bool_untyped_out)) os << ": " << name(ty);
            if (i + 1 < outputs_.size()) os << ",";
            os << std::endl;
        }
        os << ";" << std::endl;
    }

    int k = nombre_SC();
    // A chart without states does nothing and ends at once.
    if (locals_.empty() && k == 0) {
        os << "  nothing" << std::endl << "end module" << std::endl << std::endl;
        return 0;
    }
    std::string terminate_prefix = module + "_ctl";
    os << "signal " << std::endl;
    for (size_t i = 0; i < locals_.size(); i++) {
        os << name(locals_[i].nom());
        if (typed(locals_[i].typev())) os << ": " << name(locals_[i].typev());
        if (i + 1 < locals_.size()) os << ",";
        os << std::endl;
    }
    for (int j = 0; j < k; j++)
        os << ((j == 0 && locals_.empty()) ? "   " : "  ,") << terminate_prefix << j
           << "_terminate" << std::endl;
    os << "in " << std::endl;
    if (k == 0) {
        os << "  nothing" << std::endl
           << "end signal" << std::endl
           << "end module" << std::endl
           << std::endl;
        return 0;
    }

    current_buckets.chart = this;
    current_buckets.module = module;
    current_buckets.renamed = rn;
    current_buckets.run_renamings = run_renamings;
    current_buckets.names = strl5_state_names(*this);
    std::vector<std::string> const& names = current_buckets.names;
    current_buckets.out.assign(nbr_etats(), {});
    current_buckets.in.assign(nbr_etats(), {});
    // The initial transitions that start each component, in table order,
    // gathered in one pass.
    std::vector<int> const comp_of = component_of_states();
    std::vector<std::vector<int>> initial(k);
    for (int i = 0; i < nbr_transitions(); i++) {
        cvl_tpen_transition const& t = transitions_[i];
        int a = t.mon_ident_etat_amont(), b = t.mon_ident_etat_aval();
        if (a >= 0 && a < nbr_etats()) current_buckets.out[a].push_back(i);
        if (b >= 0 && b < nbr_etats() && b != a) current_buckets.in[b].push_back(i);
        if (a == -1 && (t.mon_type_trans() == 0 || t.mon_type_trans() == 1) && b >= 0 &&
            b < nbr_etats() && comp_of[b] >= 0)
            initial[comp_of[b]].push_back(i);
    }
    os << "  weak abort" << std::endl << "  [" << std::endl;
    int j = 0;
    for (std::list<int> const& comp : composantes_) {
        if (j > 0) os << "   ||" << std::endl;
        os << "% constellation " << module << "_" << j << std::endl;
        bool first = true;
        for (int s : comp) {
            os << (first ? "  signal start_" : "       , start_") << names[s] << std::endl;
            first = false;
        }
        os << "         in" << std::endl;
        for (int i : initial[j]) {
            cvl_tpen_transition const& t = transitions_[i];
            os << "    emit start_" << names[t.mon_ident_etat_aval()] << ";" << std::endl;
            for (int a : t.mes_actions())
                os << "             emit " << strl5_rename_words(action(a), rn) << ";" << std::endl;
        }
        if (initial[j].empty())
            cvl_export_warning(k == 1 ? "WARNING: No initial transition found!\n\nEsterel code "
                                        "generation will be incomplete ..."
                                      : "WARNING: No initial transition found about one of "
                                        "synccharts at least!\n\nEsterel code generation will "
                                        "be incomplete ...");
        bool first_block = true;
        for (int s : comp) {
            if (!first_block) os << "   ||" << std::endl;
            put_strl5_handling_star(os, s, j);
            first_block = false;
        }
        os << "  end signal" << std::endl << "% end constellation" << std::endl << std::endl;
        j++;
    }
    os << "  ]" << std::endl << "  when [";
    for (int c = 0; c < k; c++) {
        if (c > 0) os << " and ";
        os << terminate_prefix << c << "_terminate";
    }
    os << "]" << std::endl;
    os << "end signal" << std::endl << "end module" << std::endl << std::endl;
    current_buckets = strl5_buckets();
    return 0;
}

void cvl_tpen_fichier::put_strl5_handling_star(std::ostream& os, int s, int component)
{
    if (s < 0 || s >= nbr_etats()) return;
    int model = mon_modele();
    std::list<int> weak, strong, terms, suspends;
    bool inside = current_buckets.chart == this && s < static_cast<int>(current_buckets.out.size());
    std::vector<std::string> own_names;
    if (!inside) own_names = strl5_state_names(*this);
    std::vector<std::string> const& names = inside ? current_buckets.names : own_names;
    std::string module = inside ? current_buckets.module : mon_nom_module();
    std::map<std::string, std::string> const rn =
        inside ? current_buckets.renamed : strl5_rename_keywords(*this, module).renamed;
    auto action_text = [&](int a) { return strl5_rename_words(action(a), rn); };
    auto trigger = [&](int i) {
        return strl5_recept(strl5_rename_words(transitions_[i].ma_receptivite(), rn));
    };
    // A suspension is always immediate.
    auto suspension = [&](int i) {
        return strl5_delay(strl5_rename_words(transitions_[i].ma_receptivite(), rn), true);
    };
    // The transitions touching s, in table order.
    std::vector<int> touching;
    if (inside) {
        std::vector<int> const& o = current_buckets.out[s];
        std::vector<int> const& n = current_buckets.in[s];
        touching.resize(o.size() + n.size());
        std::merge(o.begin(), o.end(), n.begin(), n.end(), touching.begin());
    } else {
        for (int i = 0; i < nbr_transitions(); i++) touching.push_back(i);
    }
    for (int i : touching) {
        cvl_tpen_transition const& t = transitions_[i];
        int kind = t.mon_type_trans();
        // A case or a suspension that never holds is left out.
        if (kind != 3 && !can_hold(t.ma_receptivite())) continue;
        if (t.mon_ident_etat_amont() == s) {
            if (kind == 0 && model == 3)
                weak.push_back(i);
            else if (kind == 1 || kind == 0)
                strong.push_back(i);
            else if (kind == 3)
                terms.push_back(i);
        }
        if (t.mon_ident_etat_aval() == s && kind == 2) suspends.push_back(i);
    }
    weak = sort_transitions_list(weak);
    strong = sort_transitions_list(strong);
    terms = sort_transitions_list(terms);

    cvl_tpen_etat const& e = etats_[s];
    std::string terminate = module + "_ctl" + std::to_string(component) + "_terminate";
    // The statement that passes control on: an exit transition (no target
    // state) starts nothing.
    auto start_of = [&](cvl_tpen_transition const& t) {
        int d = t.mon_ident_etat_aval();
        if (d >= 0 && d < nbr_etats())
            os << "             emit start_" << names[d] << std::endl;
        else
            os << "             nothing" << std::endl;
    };

    os << "    loop" << std::endl
       << "      [" << std::endl
       << "        % handling star " << names[s] << std::endl
       << "        present start_" << names[s] << " then" << std::endl;
    if (!strong.empty()) os << "          abort" << std::endl;
    if (!weak.empty()) os << "          weak abort" << std::endl;

    bool final_state = e.mon_type() == 2;
    int run = e.mon_run().ident();
    bool runs = run != -1 && run >= 0 && run < nbr_progs_externes();
    auto run_part = [&]() {
        for (size_t i = 0; i < suspends.size(); i++) os << "          suspend" << std::endl;
        os << "            run " << strl5_module_name(runs_[run].nom_module());
        if (!e.mon_run().renomage().empty()) {
            std::string renaming;
            if (inside) {
                renaming = current_buckets.run_renamings[s];
            } else {
                std::map<int, strl5_run_module> modules;
                std::string unknown;
                renaming = strl5_run_renaming(*this, s, ".", rn, modules, unknown, nullptr);
            }
            os << "[signal " << renaming << "]";
        }
        os << std::endl;
        for (int i : suspends) os << "          when " << suspension(i) << std::endl;
    };
    if (!e.mes_actions().empty() || final_state) {
        for (size_t i = 0; i < suspends.size(); i++) os << "             suspend" << std::endl;
        os << "               loop" << std::endl;
        bool first = true;
        for (int a : e.mes_actions()) {
            if (!first) os << "             ;" << std::endl;
            os << "                   emit " << action_text(a) << std::endl;
            first = false;
        }
        if (final_state) {
            if (!e.mes_actions().empty()) os << "             ;" << std::endl;
            os << "             emit " << terminate << std::endl;
        }
        os << "               each tick" << std::endl;
        for (int i : suspends) os << "             when " << suspension(i) << std::endl;
        if (runs) {
            os << "               ||" << std::endl;
            run_part();
        }
    } else if (runs) {
        run_part();
    } else {
        os << "          halt" << std::endl;
    }

    if (terms.size() == 1) {
        cvl_tpen_transition const& t = transitions_[terms.front()];
        os << "          ;" << std::endl;
        for (int a : t.mes_actions()) os << "             emit " << action_text(a) << ";" << std::endl;
        start_of(t);
    }
    auto cases = [&](std::list<int> const& l) {
        os << "          when" << std::endl;
        for (int i : l) {
            cvl_tpen_transition const& t = transitions_[i];
            os << "             case " << trigger(i) << " do" << std::endl;
            for (int a : t.mes_actions()) os << "             emit " << action_text(a) << ";" << std::endl;
            start_of(t);
        }
    };
    if (!weak.empty()) {
        cases(weak);
        os << "          end weak abort" << std::endl;
    }
    if (!strong.empty()) {
        cases(strong);
        os << "          end abort" << std::endl;
    }
    os << "        else" << std::endl
       << "          pause" << std::endl
       << "        end present" << std::endl
       << "        ||" << std::endl
       << "        pause" << std::endl
       << "      ]" << std::endl
       << "    end loop" << std::endl;
}
