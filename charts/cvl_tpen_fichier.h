#ifndef CHARTS_CVL_TPEN_FICHIER_H
#define CHARTS_CVL_TPEN_FICHIER_H

// The chart model: states, transitions, the run placed in a state, and the
// chart itself with its ten declaration tables. Inside a chart every
// reference is an index into one of its tables (-1 = none).
//
// Every table is owned by exactly one chart (a std::vector); copying a chart
// copies its tables, moving it hands them over. The count of a table is the
// vector's size and its array is the vector's data (null when empty).

#include <fstream>
#include <list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cvl_declarations.h"

class bddpp_manager;
class bdd;
class cvl_tpen_fichier;

// 16 capital letters drawn with rand(); never seeded, so the sequence of
// generated names repeats from run to run.
std::string cvl_norm_genere_nom();

// 1 when a text can stand between the double quotes of a chart file (it
// holds no double quote), else 0.
int cvl_texte_valide(std::string const& text);
// 1 when a bare name of a chart file reads back as the same name: a word of
// ASCII letters, digits and '_', not all digits.
int cvl_nom_valide(std::string const& name);
// A coordinate as chart files write it: the default stream notation (six
// significant digits), spelt out in plain decimals where that notation
// would use an exponent, which the reader does not take.
std::string cvl_coord_text(double v);

// The run placed in a state.
class cvl_run_instance {
 public:
  cvl_run_instance() : ident_(-1) {}
  cvl_run_instance(int ident, std::string const& renomage) : ident_(ident), renomage_(renomage) {}

  int ident() const { return ident_; }
  void ident(int i) { ident_ = i; }
  std::string renomage() const { return renomage_; }
  void renomage(std::string const& r) { renomage_ = r; }

  bool operator==(cvl_run_instance const& o) const {
    return ident_ == o.ident_ && renomage_ == o.renomage_;
  }
  bool operator!=(cvl_run_instance const& o) const { return !(*this == o); }

 private:
  int ident_;
  std::string renomage_;
};
std::ostream& operator<<(std::ostream& os, cvl_run_instance const& r);

// One state. Types: 1 normal, 2 final.
class cvl_tpen_etat {
 public:
  cvl_tpen_etat();
  cvl_tpen_etat(int type, std::string* name, double x, double y, cvl_run_instance const& run,
                std::list<int>* actions);
  cvl_tpen_etat(int type, std::string* name, double* x, double* y, cvl_run_instance* run,
                std::list<int>* actions);
  // Copies keep the generated name and the transition lists.
  cvl_tpen_etat(cvl_tpen_etat const&) = default;
  cvl_tpen_etat(cvl_tpen_etat&&) = default;
  cvl_tpen_etat& operator=(cvl_tpen_etat const&) = default;
  cvl_tpen_etat& operator=(cvl_tpen_etat&&) = default;

  // Field reads.
  int mon_type() const { return type_; }
  double ma_posx() const { return x_; }
  double ma_posy() const { return y_; }
  double mon_diametre() const { return diametre_; }
  std::string mon_nom() const { return nom_; }
  std::string mon_nom_genere() const { return nom_genere_; }
  std::list<int> const& mes_post_transitions() const { return post_; }
  std::list<int> const& mes_pre_transitions() const { return pre_; }
  cvl_run_instance const& mon_run() const { return run_; }
  std::list<int> const& mes_actions() const { return actions_; }

  // Field writes without a name of their own in the interface.
  void change_mon_type(int t) { type_ = t; }
  void change_mon_run(cvl_run_instance const& r) { run_ = r; }
  void modif_actions(std::list<int> const& a) { actions_ = a; }

  std::string convert_type() const;
  std::string un_nom() const;
  // Refuses (reports, keeps the old name) a name holding a double quote.
  int replace_nom(std::string const& name);
  void change_ma_posx(double x) { x_ = x; }
  void change_ma_posy(double y) { y_ = y; }
  void change_mon_diametre(double d) { diametre_ = d; }
  void efface_actions() { actions_.clear(); }
  void add_action(int a) { actions_.push_back(a); }
  int existe_action(int a) const;
  int existe_action(std::string* table, std::string const& text) const;
  void add_post_transition(int t) { post_.push_back(t); }
  void add_pre_transition(int t) { pre_.push_back(t); }
  void sup_post_transition(int t) { post_.remove(t); }
  void sup_pre_transition(int t) { pre_.remove(t); }
  void clear_pre_post_transitions() {
    post_.clear();
    pre_.clear();
  }
  void translate_ident_run(int d);
  // Both rebuild the action list in reverse order.
  void translate_ident_actions(int d);
  void replace_action(int old_id, int new_id);

  // The chart-file state line (no separator, no line feed).
  void put_cvl(std::ostream& os, cvl_tpen_fichier& chart) const;
  // Exporters' element writers (written with the exporters).
  void put_xfig(std::ostream& os, cvl_declaration_progs* runs, std::string* actions);
  void put_ql(std::ostream& os, cvl_declaration_progs* runs, std::string* actions);

  friend int operator!=(cvl_tpen_etat const& a, cvl_tpen_etat const& b);
  friend std::ostream& operator<<(std::ostream& os, cvl_tpen_etat const& e);

 private:
  int type_;
  double x_;
  double y_;
  double diametre_;
  std::string nom_;
  std::string nom_genere_;
  std::list<int> post_;
  std::list<int> pre_;
  cvl_run_instance run_;
  std::list<int> actions_;
};
int operator!=(cvl_tpen_etat const& a, cvl_tpen_etat const& b);
std::ostream& operator<<(std::ostream& os, cvl_tpen_etat const& e);

// One transition. Kinds: 0 weak abort, 1 strong abort, 2 suspend,
// 3 normal termination. Source -1: initial; target -1: exit.
class cvl_tpen_transition {
 public:
  cvl_tpen_transition();
  cvl_tpen_transition(int source, int target, double label_x, double label_y);
  cvl_tpen_transition(int source, int target, int kind, std::list<double>& points,
                      double label_x, double label_y);
  cvl_tpen_transition(int source, int target, int kind, std::list<double>* points,
                      double* label_x, double* label_y, std::string* trigger,
                      std::list<int>* actions);
  cvl_tpen_transition(int source, int target, int kind, double label_x, double label_y,
                      std::string const& trigger, std::list<int> const& actions);
  cvl_tpen_transition(cvl_tpen_transition const&) = default;
  cvl_tpen_transition(cvl_tpen_transition&&) = default;
  cvl_tpen_transition& operator=(cvl_tpen_transition const&) = default;
  cvl_tpen_transition& operator=(cvl_tpen_transition&&) = default;

  int mon_type_trans() const { return kind_; }
  void modif_type_trans(int k) { kind_ = k; }
  int est_initiale() const { return source_ == -1 ? 1 : 0; }
  std::string ma_receptivite() const { return trigger_; }
  // Refuses (reports, keeps the old trigger) a text holding a double quote.
  int modif_receptivite(std::string const& trigger);
  double posx_receptivite() const { return label_x_; }
  double posy_receptivite() const { return label_y_; }
  void modif_coords_condition(double x, double y) {
    label_x_ = x;
    label_y_ = y;
  }
  std::list<int> mes_actions() const { return actions_; }
  void modif_actions(std::list<int> const& a) { actions_ = a; }
  void add_actions(std::list<int> const& a) { actions_.insert(actions_.end(), a.begin(), a.end()); }
  int mon_ident_etat_amont() const { return source_; }
  int mon_ident_etat_aval() const { return target_; }
  void modif_ident_etat_amont(int s) { source_ = s; }
  void modif_ident_etat_aval(int t) { target_ = t; }
  void translate_ident_etats(int d);
  int existe_action(int a) const;
  int existe_action(std::string* table, std::string const& text) const;
  void translate_ident_actions(int d);
  void replace_action(int old_id, int new_id);
  int test_syntaxe_receptivite() const;
  double posxmax() const;
  double posymax() const;
  double posxmin() const;
  double posymin() const;

  // Bend points (x0, y0, x1, y1, ...).
  void add_point(double x, double y);
  void modif_coords_point(int k, double x, double y);
  void modif_coords_premier_point(double dx, double dy);
  void modif_coords_dernier_point(double dx, double dy);
  void translation_points(double dx, double dy);
  void aligne_points(cvl_tpen_etat* states);
  std::list<double> liste_positions() const { return points_; }
  std::list<double> const& mes_points() const { return points_; }

  // The chart-file transition line (no separator, no line feed).
  void put_cvl(std::ostream& os, int model) const;
  // Exporters' element writers (written with the exporters).
  void put_xfig(std::ostream& os, cvl_tpen_etat* states, std::string* actions);
  void put_ql(std::ostream& os, cvl_tpen_etat* states, std::string const& guard,
              std::string* actions);

 private:
  int kind_;
  std::string trigger_;
  double label_x_;
  double label_y_;
  std::list<double> points_;
  std::list<int> actions_;
  int source_;
  int target_;
};

// The chart. Model kinds: -1 none, 0 basic automaton, 1 parallel automata,
// 2 Quillet, 3 SyncCharts.
class cvl_tpen_fichier {
 public:
  cvl_tpen_fichier();
  // The reader's chart: module name, kind and the ten declaration lists
  // (sensors third here, sixth among the fields).
  cvl_tpen_fichier(std::string* name, int kind, std::list<std::string>* types,
                   std::list<cvl_declaration_variables>* inputs,
                   std::list<cvl_declaration_variables>* sensors,
                   std::list<cvl_declaration_variables>* outputs,
                   std::list<cvl_declaration_variables>* locals,
                   std::list<cvl_declaration_variables>* variables,
                   std::list<cvl_declaration_progs>* runs,
                   std::list<cvl_declaration_functions>* functions,
                   std::list<cvl_declaration_constants>* constants,
                   std::list<std::string>* actions);
  cvl_tpen_fichier(cvl_tpen_fichier const&) = default;
  cvl_tpen_fichier(cvl_tpen_fichier&&) = default;
  cvl_tpen_fichier& operator=(cvl_tpen_fichier const&) = default;
  cvl_tpen_fichier& operator=(cvl_tpen_fichier&&) = default;
  virtual ~cvl_tpen_fichier();

  // Model kind, in this slot order.
  virtual void select_modele(int kind);
  virtual int mon_modele();
  virtual void def_modele(int kind);

  std::string mon_nom_module() const { return module_; }
  void def_nom_module(std::string const& name) { module_ = name; }
  void set_encapsulation() { encapsulation_ = 1; }
  int encapsulated() const { return encapsulation_; }

  // States and transitions.
  int nbr_etats() const { return static_cast<int>(etats_.size()); }
  cvl_tpen_etat* ma_table_etats() { return etats_.empty() ? nullptr : etats_.data(); }
  int nbr_transitions() const { return static_cast<int>(transitions_.size()); }
  cvl_tpen_transition* ma_table_transitions() {
    return transitions_.empty() ? nullptr : transitions_.data();
  }
  std::string nom_etat(int i) const;
  int ident_etat(std::string const& name) const;

  // Declaration tables.
  int nbr_types() const { return static_cast<int>(types_.size()); }
  std::string* ma_table_types() { return types_.empty() ? nullptr : types_.data(); }
  void add_type(char const* type);
  void add_type(std::string const& type);

  int nbr_inputs() const { return static_cast<int>(inputs_.size()); }
  cvl_declaration_variables* ma_table_inputs() { return inputs_.empty() ? nullptr : inputs_.data(); }
  std::string nom_input(int i) const;
  std::string type_input(int i) const;
  void add_fin_input(cvl_declaration_variables& v) { inputs_.push_back(v); }
  void efface_table_inputs() { inputs_.clear(); }
  int nbr_inputs_bool() const;

  int nbr_outputs() const { return static_cast<int>(outputs_.size()); }
  cvl_declaration_variables* ma_table_outputs() const {
    return outputs_.empty() ? nullptr : const_cast<cvl_declaration_variables*>(outputs_.data());
  }
  std::string nom_output(int i) const;
  std::string type_output(int i) const;
  int ident_output(char* name) const { return ident_output(std::string(name ? name : "")); }
  int ident_output(std::string const& name) const;
  void add_fin_output(cvl_declaration_variables& v) { outputs_.push_back(v); }
  void sup_output(int i);

  int nbr_locals() const { return static_cast<int>(locals_.size()); }
  cvl_declaration_variables* ma_table_locals() const {
    return locals_.empty() ? nullptr : const_cast<cvl_declaration_variables*>(locals_.data());
  }
  std::string nom_local(int i) const;
  std::string type_local(int i) const;
  int ident_local(char* name) const { return ident_local(std::string(name ? name : "")); }
  int ident_local(std::string const& name) const;
  void add_fin_local(cvl_declaration_variables& v) { locals_.push_back(v); }
  void efface_table_locals() { locals_.clear(); }

  int nbr_variables() const { return static_cast<int>(variables_.size()); }
  cvl_declaration_variables* ma_table_variables() {
    return variables_.empty() ? nullptr : variables_.data();
  }
  int nbr_sensors() const { return static_cast<int>(sensors_.size()); }
  cvl_declaration_variables* ma_table_sensors() { return sensors_.empty() ? nullptr : sensors_.data(); }

  int nbr_progs_externes() const { return static_cast<int>(runs_.size()); }
  cvl_declaration_progs* ma_table_progs_externes() const {
    return runs_.empty() ? nullptr : const_cast<cvl_declaration_progs*>(runs_.data());
  }
  std::string nom_module_prog_externe(int i) const;
  std::string nom_fichier_prog_externe(int i) const;
  std::string chemin_prog_externe(int i) const;
  void add_fin_progs_externes(cvl_declaration_progs& p) { runs_.push_back(p); }
  int ident_et_add_prog_externe(std::string const& module);

  int nbr_functions() const { return static_cast<int>(functions_.size()); }
  cvl_declaration_functions* ma_table_functions() {
    return functions_.empty() ? nullptr : functions_.data();
  }
  int nbr_constants() const { return static_cast<int>(constants_.size()); }
  cvl_declaration_constants* ma_table_constants() {
    return constants_.empty() ? nullptr : constants_.data();
  }

  int nbr_actions() const { return static_cast<int>(actions_.size()); }
  std::string* ma_table_actions() const {
    return actions_.empty() ? nullptr : const_cast<std::string*>(actions_.data());
  }
  std::string action(int i) const;
  int ident_action(std::string const& text) const;
  // Appends without looking for an equal text; the new index is the old
  // count. A text holding a double quote is refused (reported, -1).
  int add_fin_action(std::string& text);

  // Whole tables, read and replaced at once (the declaration dialogs).
  std::vector<std::string> const& table_types() const { return types_; }
  std::vector<cvl_declaration_variables> const& table_inputs() const { return inputs_; }
  std::vector<cvl_declaration_variables> const& table_outputs() const { return outputs_; }
  std::vector<cvl_declaration_variables> const& table_locals() const { return locals_; }
  std::vector<cvl_declaration_variables> const& table_variables() const { return variables_; }
  std::vector<cvl_declaration_variables> const& table_sensors() const { return sensors_; }
  std::vector<cvl_declaration_progs> const& table_progs_externes() const { return runs_; }
  std::vector<cvl_declaration_functions> const& table_functions() const { return functions_; }
  std::vector<cvl_declaration_constants> const& table_constants() const { return constants_; }
  std::vector<std::string> const& table_actions() const { return actions_; }
  void def_table_types(std::vector<std::string> t) { types_ = std::move(t); }
  void def_table_inputs(std::vector<cvl_declaration_variables> t) { inputs_ = std::move(t); }
  void def_table_outputs(std::vector<cvl_declaration_variables> t) { outputs_ = std::move(t); }
  void def_table_locals(std::vector<cvl_declaration_variables> t) { locals_ = std::move(t); }
  void def_table_variables(std::vector<cvl_declaration_variables> t) { variables_ = std::move(t); }
  void def_table_sensors(std::vector<cvl_declaration_variables> t) { sensors_ = std::move(t); }
  void def_table_progs_externes(std::vector<cvl_declaration_progs> t) { runs_ = std::move(t); }
  void def_table_functions(std::vector<cvl_declaration_functions> t) { functions_ = std::move(t); }
  void def_table_constants(std::vector<cvl_declaration_constants> t) { constants_ = std::move(t); }
  void def_table_actions(std::vector<std::string> t) { actions_ = std::move(t); }

  // Editing operations and components.
  void add_fin_etat(cvl_tpen_etat& e);
  void add_fin_transition(cvl_tpen_transition& t);
  void sup_etat(int i);
  void sup_transition(int i);
  void replace_transition(int i, cvl_tpen_transition& t);
  void add_bootstate();
  // Take the reader's list (the list itself stays the caller's).
  void parse_etats(std::list<cvl_tpen_etat>* l);
  void parse_transitions(std::list<cvl_tpen_transition>* l);
  void internal_raj_pre_post_transitions();
  void update_simple_connexite();
  int nombre_SC() const { return static_cast<int>(composantes_.size()); }
  std::list<int> SC_liste_etats(int k) const;
  std::list<std::list<int>> const& composantes() const { return composantes_; }
  // The chart file's text (model kind 0 to 3), as put_cvl writes it.
  void write_cvl(std::ostream& os, std::string const& module);
  // Index of each state's component in composantes(), -1 for none.
  std::vector<int> component_of_states() const;
  void internal_raj_actions();
  void sup_action(int i);
  void replace_action(int old_id, int new_id);
  int nbr_actions(int i) const;
  std::string receptivite_transition(int i) const;
  std::list<int> liste_etats_puits() const;
  void element_neutre_transitions(std::string const& name);
  int expression_valide(std::string const& text) const;
  std::set<std::string> ens_entrees(std::string type) const;

  // Geometry.
  void homogenise_boucles_etat(int i);
  void normalise_diametre_etats();
  std::list<double> SC_xmax();
  std::list<double> SC_ymax();
  std::list<double> SC_xmin();
  std::list<double> SC_ymin();
  double largueur_max() const;
  double hauteur_max() const;

  // Chart file. Returns 0 when the file was written (or nothing had to be:
  // a chart without a model kind), 1 when it could not be; an existing file
  // is replaced only by a complete new one.
  int put_cvl(std::string const& file, std::string const& module);
  // Text dump of the whole chart.
  void put(std::ostream& os);

  // Determinism check and exporters (written with the exporters).
  int test_determinisme(std::string& report);
  int test_determinisme_avec_auto_completion();
  void construction_awaits_triggers(bddpp_manager* manager, bdd* triggers, long* variables,
                                    std::set<int>* awaited_true, std::set<int>* awaited_false,
                                    std::set<std::set<int>>* implicants,
                                    std::set<int>* stay_true, std::set<int>* stay_false,
                                    int* action_flags);
  // The three exports return 0 when the file was written, 1 when it could
  // not be (the reason is on stderr); an existing file is replaced only by
  // a complete new one. The write_ forms write the same text to a stream;
  // write_strl5 returns 1 and writes nothing when the chart has a name that
  // its module cannot take (the reason is on stderr), else 0. The charts of
  // the runs are looked for from chart_dir (put_strl5: the folder of the
  // file it writes, which lies beside the chart).
  int put_strl5(std::string const& file, std::string const& module);
  int write_strl5(std::ostream& os, std::string const& module, std::string const& chart_dir = ".");
  void put_strl5_handling_star(std::ostream& os, int state, int component);
  std::list<int> sort_transitions_list(std::list<int> const& l);
  int put_xfig(std::string const& file, std::string const& module);
  void write_xfig(std::ostream& os);
  int put_ql(std::string const& file, std::string const& module);
  void write_ql(std::ostream& os, std::string const& module);
  std::string* apply_transitions_priority();

 private:
  std::vector<cvl_tpen_etat> etats_;
  std::vector<cvl_tpen_transition> transitions_;
  std::list<std::list<int>> composantes_;
  std::vector<std::string> types_;
  std::vector<cvl_declaration_variables> inputs_;
  std::vector<cvl_declaration_variables> outputs_;
  std::vector<cvl_declaration_variables> locals_;
  std::vector<cvl_declaration_variables> variables_;
  std::vector<cvl_declaration_variables> sensors_;
  std::vector<cvl_declaration_progs> runs_;
  std::vector<cvl_declaration_functions> functions_;
  std::vector<cvl_declaration_constants> constants_;
  std::vector<std::string> actions_;
  std::string module_;
  int modele_;
  int encapsulation_;

  std::string unwritable_text(std::string const& module) const;
};

// Chart file reader: a new chart owned by the caller, or null when the
// file cannot be opened or is rejected (the reason is on stderr). Writes
// the rule trace to the file name plus ".log".
cvl_tpen_fichier* parse(std::string const& file);
// The same read without the "reading" line, the trace file and the line
// for a missing file: a chart looked at by another chart's export is not
// loaded (its syntax errors still go to stderr).
cvl_tpen_fichier* parse_without_trace(std::string const& file);
// The chart file of a run declared with a path and a file name: an absolute
// path as it is, a relative one from the folder of the chart declaring the
// run (chart_dir; "" or "." for the current folder).
std::string cvl_run_chart_file(std::string const& chart_dir, std::string const& path,
                               std::string const& file);


// ---- Determinism check and exporters: free helpers ----

// Transition table read by compare_prio; set by sort_transitions_list.
extern cvl_tpen_transition* table_transitions_prio;
// The case order of the Esterel export as a strict total order on two
// transition indices of table_transitions_prio: numbered prefixes by
// ascending number (then index), then "other"/"default" (by index), then
// the unprefixed triggers (by descending index).
bool compare_prio(int i, int j);
// The Esterel delay of a trigger: "immediate" (its "#" marks) once before
// the whole expression, bracketed when not atomic; empty when it never holds.
std::string strl5_recept(std::string const& trigger);
// 1 when a Quillet guard is a value expression, else 0.
int data_QL_expression(std::string const& text);
// Moves (x, y) by r toward (xo, yo): a transition end on a state circle.
void frontieres_corrections(double xo, double yo, double r, double* x, double* y);

// Priority prefix of a trigger, read as the expression parser reads it:
// blanks, "<", a value, ">", at the very start. Kind 0: no prefix (rest is
// the whole text); 1: numbered (value > 0); 2: "other" or "default".
struct cvl_prefixe_priorite {
    int kind;
    int value;
    std::string rest;  // the text after the ">"
};
cvl_prefixe_priorite cvl_lire_prefixe(std::string const& trigger);

// Ranks of one state's triggers from their parsed priorities (-1 for
// "other"/"default", which rank after every numbered one), in a type no
// accepted priority can overflow. The check and the Quillet guards share it.
std::vector<long long> cvl_priority_ranks(std::vector<int> const& priorities);

// Writes data to file as a chart or an export is written: through a
// symbolic link to its target; refused when the file (or that target) is
// not a regular file or has no write permission; by a temporary file beside
// it, synced and renamed over it. 0 when written; otherwise 1, a line
// naming who on stderr, and the reason in cvl_write_error().
int cvl_write_file(std::string const& file, std::string const& data, std::string const& who);
std::string const& cvl_write_error();
// A file its writer will not write: the reason on stderr and in
// cvl_write_error(); returns 1.
int cvl_refuse_file(std::string const& reason);

// Where export warnings go: -1 (default) a modal message box when the
// program shows a window, else the standard error stream (batch use);
// 0 always the box; 1 always the standard error stream.
extern int cvl_export_warnings_to_stderr;
void cvl_export_warning(std::string const& text);

#endif
