// The chart: constructors, model kind, declaration tables and lookups.

#include <iostream>

#include "cvl_tpen_fichier.h"

namespace {

// Builds a chart from the lists its caller hands over, keeps them as vectors and answers lookups
// by position or by name. A null list becomes an empty vector, and list contents are copied.
// Getters by position check the range first; a bad index is reported on std::cerr and yields a
// placeholder string. Searches by name return the first matching position; a miss gives -1, except
// for runs, where an entry is appended.
template <class T>
std::vector<T> to_vector(std::list<T>* l)
{
    if (l == nullptr) return std::vector<T>();
    return std::vector<T>(l->begin(), l->end());
}

// The two-line report of a table getter called with a bad index.
std::string bad_index(char const* op, std::string const& second)
{
    // Returns a value as well as printing, so a getter can report and leave in one statement. A
    // caller cannot tell this "?" from an entry whose text really is "?".
    std::cerr << "PROBLEME DANS L'UTILISATION DE '" << op << "()':" << "\n"
              << second << "\n";
    return "?";
}

std::string ident_hors_limite(int i)
{
    return "IDENT " + std::to_string(i) + " HORS LIMITE";
}

template <class T>
bool in_range(std::vector<T> const& v, int i)
{
    // The negative test comes first and the size is cast to int, so the comparison stays signed.
    // With 3 entries, 0 to 2 pass while -1 and 3 fail.
    return i >= 0 && i < static_cast<int>(v.size());
}

}  // namespace

// Kind -1 is the value that the determinism checks take as "no model chosen".
cvl_tpen_fichier::cvl_tpen_fichier() : modele_(-1), encapsulation_(0) {}

// The pointers are only read, never kept or deleted, so the caller still owns them. A null name
// gives an empty module name.
cvl_tpen_fichier::cvl_tpen_fichier(std::string* name, int kind, std::list<std::string>* types,
                                   std::list<cvl_declaration_variables>* inputs,
                                   std::list<cvl_declaration_variables>* sensors,
                                   std::list<cvl_declaration_variables>* outputs,
                                   std::list<cvl_declaration_variables>* locals,
                                   std::list<cvl_declaration_variables>* variables,
                                   std::list<cvl_declaration_progs>* runs,
                                   std::list<cvl_declaration_functions>* functions,
                                   std::list<cvl_declaration_constants>* constants,
                                   std::list<std::string>* actions)
    : types_(to_vector(types)), inputs_(to_vector(inputs)), outputs_(to_vector(outputs)),
      locals_(to_vector(locals)), variables_(to_vector(variables)),
      sensors_(to_vector(sensors)), runs_(to_vector(runs)), functions_(to_vector(functions)),
      constants_(to_vector(constants)), actions_(to_vector(actions)),
      module_(name ? *name : std::string()), modele_(kind), encapsulation_(0)
{
}

cvl_tpen_fichier::~cvl_tpen_fichier() {}

void cvl_tpen_fichier::select_modele(int kind) { modele_ = kind; }
int cvl_tpen_fichier::mon_modele() { return modele_; }
void cvl_tpen_fichier::def_modele(int kind) { modele_ = kind; }

std::string cvl_tpen_fichier::nom_etat(int i) const
{
    // Unlike the table getters below, a bad index gives an empty string here, not "?".
    if (!in_range(etats_, i)) {
        std::cerr << "PROBLEME DANS L'UTILISATION DE 'nom_etat()':" << "\n"
                  << "IDENT " << i << " DEMANDE" << "\n";
        return "";
    }
    return etats_[i].mon_nom();
}

int cvl_tpen_fichier::ident_etat(std::string const& name) const
{
    // With duplicate names the lowest position wins, so a later state of the same name cannot be
    // reached through this lookup.
    for (size_t i = 0; i < etats_.size(); i++)
        if (etats_[i].mon_nom() == name) return static_cast<int>(i);
    return -1;
}

void cvl_tpen_fichier::add_type(char const* type)
{
    // The explicit std::string selects the other overload; passing the raw pointer on would call
    // this one again without end. A null pointer is handled as the empty type name.
    add_type(std::string(type ? type : ""));
}

void cvl_tpen_fichier::add_type(std::string const& type)
{
    // A type already present is skipped, so the table keeps the order of first insertion and
    // adding the same type twice is harmless.
    for (auto const& t : types_)
        if (t == type) return;
    types_.push_back(type);
}

std::string cvl_tpen_fichier::nom_input(int i) const
{
    if (!in_range(inputs_, i)) return bad_index("nom_input", "AUCUNE VARIABLE DE CE TYPE");
    return inputs_[i].nom();
}

std::string cvl_tpen_fichier::type_input(int i) const
{
    if (!in_range(inputs_, i)) return bad_index("type_input", ident_hors_limite(i));
    return inputs_[i].typev();
}

int cvl_tpen_fichier::nbr_inputs_bool() const
{
    int n = 0;
    // The match is exact: an untyped signal, whose type name is empty, is not counted.
    for (auto const& v : inputs_)
        if (v.typev() == "bool") n++;
    return n;
}

std::string cvl_tpen_fichier::nom_output(int i) const
{
    if (!in_range(outputs_, i)) return bad_index("nom_output", ident_hors_limite(i));
    return outputs_[i].nom();
}

std::string cvl_tpen_fichier::type_output(int i) const
{
    if (!in_range(outputs_, i)) return bad_index("type_output", "IDENT HORS LIMITE");
    return outputs_[i].typev();
}

int cvl_tpen_fichier::ident_output(std::string const& name) const
{
    for (size_t i = 0; i < outputs_.size(); i++)
        if (outputs_[i].nom() == name) return static_cast<int>(i);
    return -1;
}

void cvl_tpen_fichier::sup_output(int i)
{
    // Later outputs move down by one: erasing 1 from a, b, c leaves c at position 1, so positions
    // obtained earlier must be looked up again. A bad index is ignored without a report.
    if (in_range(outputs_, i)) outputs_.erase(outputs_.begin() + i);
}

std::string cvl_tpen_fichier::nom_local(int i) const
{
    if (!in_range(locals_, i)) return bad_index("nom_local", ident_hors_limite(i));
    return locals_[i].nom();
}

std::string cvl_tpen_fichier::type_local(int i) const
{
    if (!in_range(locals_, i)) return bad_index("type_local", "IDENT HORS LIMITE");
    return locals_[i].typev();
}

int cvl_tpen_fichier::ident_local(std::string const& name) const
{
    for (size_t i = 0; i < locals_.size(); i++)
        if (locals_[i].nom() == name) return static_cast<int>(i);
    return -1;
}

std::string cvl_tpen_fichier::nom_module_prog_externe(int i) const
{
    if (!in_range(runs_, i)) return bad_index("nom_module_prog_externe", ident_hors_limite(i));
    return runs_[i].nom_module();
}

std::string cvl_tpen_fichier::nom_fichier_prog_externe(int i) const
{
    if (!in_range(runs_, i)) return bad_index("nom_fichier_prog_externe", ident_hors_limite(i));
    return runs_[i].nom_fichier();
}

std::string cvl_tpen_fichier::chemin_prog_externe(int i) const
{
    if (!in_range(runs_, i)) return bad_index("chemin_prog_externe", ident_hors_limite(i));
    return runs_[i].chemin();
}

int cvl_tpen_fichier::ident_et_add_prog_externe(std::string const& module)
{
    // Only the module name decides a match; path and file name are not compared.
    for (size_t i = 0; i < runs_.size(); i++)
        if (runs_[i].nom_module() == module) return static_cast<int>(i);
    std::list<cvl_declaration_variables> none;
    // An unknown module gets path ".", its own name as file name, and three empty interface lists.
    // With two runs already present, the new one is returned as 2.
    runs_.push_back(cvl_declaration_progs(std::string("."), module, module, none, none, none));
    return static_cast<int>(runs_.size()) - 1;
}

std::string cvl_tpen_fichier::action(int i) const
{
    if (!in_range(actions_, i)) return bad_index("action", ident_hors_limite(i));
    return actions_[i];
}

int cvl_tpen_fichier::ident_action(std::string const& text) const
{
    for (size_t i = 0; i < actions_.size(); i++)
        if (actions_[i] == text) return static_cast<int>(i);
    return -1;
}

int cvl_tpen_fichier::add_fin_action(std::string& text)
{
    // The check comes before the insertion, so a refused text leaves the table unchanged and the
    // caller sees -1.
    if (!cvl_texte_valide(text)) {
        std::cerr << "ERROR in cvl_tpen_fichier::add_fin_action: a double quote cannot be "
                     "stored in a chart file: "
                  << text << std::endl;
        return -1;
    }
    // No search for an equal text is made here; after a repeated insertion, ident_action still
    // gives the first position.
    actions_.push_back(text);
    return static_cast<int>(actions_.size()) - 1;
}
