// States, transitions and runs of a chart.

#include <cstdlib>
#include <iostream>

#include "cvl_tpen_fichier.h"

std::string cvl_norm_genere_nom()
{
    std::string s;
    for (int i = 0; i < 16; i++) {
        double r = static_cast<double>(rand());
        // Dividing by 2 to the 31st keeps k between 0 and 25, as a 32-bit rand() stays below that.
        // A draw of 1073741824 gives 13, the letter N.
        int k = static_cast<int>(r * 26.0 / 2147483648.0);
        s += static_cast<char>('A' + k);
    }
    return s;
}

int cvl_texte_valide(std::string const& text)
{
    return text.find('"') == std::string::npos ? 1 : 0;
}

// Ranges are compared directly, so the locale has no say in what counts as a letter.
int cvl_nom_valide(std::string const& name)
{
    if (name.empty()) return 0;
    bool all_digits = true;
    for (char c : name) {
        bool digit = c >= '0' && c <= '9';
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!digit && !letter && c != '_') return 0;
        if (!digit) all_digits = false;
    }
    // One letter or underscore is enough to clear the flag: "12" is refused, "1a" and "_" are
    // accepted.
    return all_digits ? 0 : 1;
}

std::ostream& operator<<(std::ostream& os, cvl_run_instance const& r)
{
    return os << r.ident() << " " << r.renomage() << " ";
}

namespace {

// Only prints; the calling setter returns 0 itself and keeps its old text.
void report_quote(char const* where, std::string const& text)
{
    std::cerr << "ERROR in " << where << ": a double quote cannot be stored in a chart file: "
              << text << std::endl;
}

// Rebuilds a list from its last element to its first, mapping each value.
template <class F>
void rebuild_reversed(std::list<int>& l, F f)
{
    // Values 1, 2, 3 with 10 added become 13, 12, 11. A second rebuild brings back the first
    // order, so code that depends on action order must count the calls.
    std::list<int> n;
    for (auto it = l.rbegin(); it != l.rend(); ++it) n.push_back(f(*it));
    l.swap(n);
}

}  // namespace

// --- cvl_tpen_etat ---

cvl_tpen_etat::cvl_tpen_etat()
    : type_(1), x_(0.0), y_(0.0), diametre_(1.0), nom_genere_(cvl_norm_genere_nom())
{
}

// The name is dereferenced and must not be null, while null actions mean an empty list. The list
// is copied, so the caller keeps its own.
cvl_tpen_etat::cvl_tpen_etat(int type, std::string* name, double x, double y,
                             cvl_run_instance const& run, std::list<int>* actions)
    : type_(type), x_(x), y_(y), diametre_(1.0), nom_(*name),
      nom_genere_(cvl_norm_genere_nom()), run_(run)
{
    if (actions != nullptr) actions_ = *actions;
}

// As above, but x, y and run are dereferenced too and must not be null.
cvl_tpen_etat::cvl_tpen_etat(int type, std::string* name, double* x, double* y,
                             cvl_run_instance* run, std::list<int>* actions)
    : type_(type), x_(*x), y_(*y), diametre_(1.0), nom_(*name),
      nom_genere_(cvl_norm_genere_nom()), run_(*run)
{
    if (actions != nullptr) actions_ = *actions;
}

std::string cvl_tpen_etat::convert_type() const
{
    if (type_ == 1) return "NS";
    if (type_ == 2) return "FS";
    return "";
}

// An unnamed state answers with its generated name, while nom_ itself stays empty.
std::string cvl_tpen_etat::un_nom() const
{
    return nom_.empty() ? nom_genere_ : nom_;
}

// Returns 1 when the name is stored. An empty name is accepted and makes un_nom fall back on the
// generated one.
int cvl_tpen_etat::replace_nom(std::string const& name)
{
    if (!cvl_texte_valide(name)) {
        report_quote("cvl_tpen_etat::replace_nom", name);
        return 0;
    }
    nom_ = name;
    return 1;
}

int cvl_tpen_etat::existe_action(int a) const
{
    for (int x : actions_)
        if (x == a) return 1;
    return 0;
}

// Compares texts, not indexes, so the table must cover every index in the action list.
int cvl_tpen_etat::existe_action(std::string* table, std::string const& text) const
{
    for (int i : actions_) {
        std::cerr << "ident= " << i << "\n" << table[i] << "\n";
        if (table[i] == text) return 1;
    }
    return 0;
}

void cvl_tpen_etat::translate_ident_run(int d)
{
    // -1 means no run and must not shift: adding 5 would turn it into run 4.
    if (run_.ident() != -1) run_.ident(run_.ident() + d);
}

// No value is exempt here, unlike the run index: 0, 2 shifted by 5 become 7, 5.
void cvl_tpen_etat::translate_ident_actions(int d)
{
    rebuild_reversed(actions_, [d](int v) { return v + d; });
}

// Replaces each occurrence of old_id. The list is reversed even when old_id is not in it.
void cvl_tpen_etat::replace_action(int old_id, int new_id)
{
    rebuild_reversed(actions_, [=](int v) { return v == old_id ? new_id : v; });
}

// Returns 1 on the first difference. The diameter, the generated name and the pre and post
// transition lists are not compared, so states differing only there count as equal.
int operator!=(cvl_tpen_etat const& a, cvl_tpen_etat const& b)
{
    if (a.type_ != b.type_) return 1;
    if (!(a.x_ == b.x_)) return 1;
    if (!(a.y_ == b.y_)) return 1;
    if (a.nom_ != b.nom_) return 1;
    if (a.run_.ident() != b.run_.ident()) return 1;
    if (a.run_.renomage() != b.run_.renomage()) return 1;
    // List comparison depends on order, so the same actions in reverse make two states differ.
    if (a.actions_ != b.actions_) return 1;
    return 0;
}

std::ostream& operator<<(std::ostream& os, cvl_tpen_etat const& e)
{
    os << e.convert_type() << " " << e.nom_ << " " << e.x_ << " " << e.y_ << " " << e.diametre_
       << " pre trans: (";
    // The comma comes before each index, so transitions 3 and 5 print as "(,3,5)".
    for (int t : e.pre_) os << "," << t;
    os << ")" << " post trans: (";
    for (int t : e.post_) os << "," << t;
    os << ")" << " ident run: " << e.run_.ident() << " renommage: " << e.run_.renomage();
    if (!e.actions_.empty()) {
        os << "table des actions:" << "\n";
        for (int a : e.actions_) os << ": " << a;
    }
    return os;
}

// --- cvl_tpen_transition ---

cvl_tpen_transition::cvl_tpen_transition()
    : kind_(1), label_x_(0.0), label_y_(0.0), source_(-1), target_(-1)
{
}

// Trigger, actions and bend points start empty. Points must be added before modif_coords_point has
// any to move.
cvl_tpen_transition::cvl_tpen_transition(int source, int target, double label_x, double label_y)
    : kind_(1), label_x_(label_x), label_y_(label_y), source_(source), target_(target)
{
}

// The points are copied and the caller's list is left unchanged; trigger and actions start empty.
cvl_tpen_transition::cvl_tpen_transition(int source, int target, int kind,
                                         std::list<double>& points, double label_x,
                                         double label_y)
    : kind_(kind), label_x_(label_x), label_y_(label_y), points_(points), source_(source),
      target_(target)
{
}

// Every pointer is dereferenced, actions included, so none may be null, unlike the action list of
// a state.
cvl_tpen_transition::cvl_tpen_transition(int source, int target, int kind,
                                         std::list<double>* points, double* label_x,
                                         double* label_y, std::string* trigger,
                                         std::list<int>* actions)
    : kind_(kind), trigger_(*trigger), label_x_(*label_x), label_y_(*label_y),
      points_(*points), actions_(*actions), source_(source), target_(target)
{
}

cvl_tpen_transition::cvl_tpen_transition(int source, int target, int kind, double label_x,
                                         double label_y, std::string const& trigger,
                                         std::list<int> const& actions)
    : kind_(kind), trigger_(trigger), label_x_(label_x), label_y_(label_y), actions_(actions),
      source_(source), target_(target)
{
}

// The check comes before the assignment, so a refused text leaves the old trigger in place and
// returns 0.
int cvl_tpen_transition::modif_receptivite(std::string const& trigger)
{
    if (!cvl_texte_valide(trigger)) {
        report_quote("cvl_tpen_transition::modif_receptivite", trigger);
        return 0;
    }
    trigger_ = trigger;
    return 1;
}

// An end at -1 marks an initial or exit transition and stays put: source -1 and target 2 shifted
// by 4 give -1 and 6.
void cvl_tpen_transition::translate_ident_etats(int d)
{
    if (source_ != -1) source_ += d;
    if (target_ != -1) target_ += d;
}

int cvl_tpen_transition::existe_action(int a) const
{
    for (int x : actions_)
        if (x == a) return 1;
    return 0;
}

// The table is indexed by the stored actions and must cover them all; the search stops at the
// first equal text.
int cvl_tpen_transition::existe_action(std::string* table, std::string const& text) const
{
    for (int i : actions_)
        if (table[i] == text) return 1;
    return 0;
}

void cvl_tpen_transition::translate_ident_actions(int d)
{
    rebuild_reversed(actions_, [d](int v) { return v + d; });
}

// Reverses the action list like translate_ident_actions, whether or not old_id occurs.
void cvl_tpen_transition::replace_action(int old_id, int new_id)
{
    rebuild_reversed(actions_, [=](int v) { return v == old_id ? new_id : v; });
}

// Returns 1 for a slash, 2 for unequal counts of opening and closing parentheses, else 0. The
// slash is looked for first, so "a/(" gives 1.
int cvl_tpen_transition::test_syntaxe_receptivite() const
{
    if (trigger_.find('/') != std::string::npos) return 1;
    int open = 0, close = 0;
    for (char c : trigger_) {
        if (c == '(') open++;
        if (c == ')') close++;
    }
    return open != close ? 2 : 0;
}

// Extents: walk the bend points in pairs; odd = false for x, true for y.
namespace {

template <class F>
void each_coordinate(std::list<double> const& points, bool y, F f)
{
    // The flag flips on every number: for 1, 2, 3, 4, the x pass visits 1 and 3, the y pass 2 and
    // 4.
    bool odd = false;
    for (double v : points) {
        if (odd == y) f(v);
        odd = !odd;
    }
}

}  // namespace

double cvl_tpen_transition::posxmax() const
{
    double m = 0.0;
    each_coordinate(points_, false, [&](double v) { if (v > m) m = v; });
    // The label's right end is estimated from the trigger length: 17 characters starting at x = 2
    // reach 7.
    double l = label_x_ + static_cast<double>(trigger_.size()) / 3.4;
    return l > m ? l : m;
}

double cvl_tpen_transition::posymax() const
{
    double m = 0.0;
    each_coordinate(points_, true, [&](double v) { if (v > m) m = v; });
    // The label counts as reaching 0.5 beyond its y position.
    double l = label_y_ + 0.5;
    return l > m ? l : m;
}

// Without bend points the label's x is the result, as it is below the 1e12 start for ordinary
// coordinates.
double cvl_tpen_transition::posxmin() const
{
    double m = 1e12;
    each_coordinate(points_, false, [&](double v) { if (v < m) m = v; });
    return label_x_ < m ? label_x_ : m;
}

// The label's y is taken as it is, without the 0.5 that posymax adds.
double cvl_tpen_transition::posymin() const
{
    double m = 1e12;
    each_coordinate(points_, true, [&](double v) { if (v < m) m = v; });
    return label_y_ < m ? label_y_ : m;
}
