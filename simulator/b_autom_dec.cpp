/*
 * Turns the name lists of a circuit into plain arrays with counts, then declares each name as a
 * variable in a new BDD manager owned by a new forest. Both constructors go through take_groups,
 * which fills the arrays before declare_all reads them. Afterwards add_ident can append locals,
 * and the lookups pass straight through to the forest's manager.
 */
#include "b_autom_dec.h"

#include <cstdlib>
#include <iostream>

#include "list.h"

namespace {

// Both latch lists hold one entry per .latch line: they are empty together
// or have the same length.
void check_latch_lists(const std::list<std::string>& state_names,
                       const std::list<std::string>& next_names, const char* which)
{
    bool ok = state_names.size() == next_names.size();
    if (!ok) {
        std::cerr << "Parameters error in b_autom_dec::b_autom_dec(" << which << ")" << std::endl;
        exit(1);
    }
}

}  // namespace

template <class Group>
void b_autom_dec::take_groups(std::list<std::string>& state_names,
                              std::list<std::string>& next_names, Group& input_names,
                              Group& output_names, Group& local_names, const char* which)
{
    // Must come first: nb_sv is taken from state_names alone but also bounds the reads of
    // next_state_vars. With 3 states and 2 next states, declare_all would read past the second
    // array.
    check_latch_lists(state_names, next_names, which);
    nb_sv = static_cast<int>(state_names.size());
    nb_in = static_cast<int>(input_names.size());
    nb_out = static_cast<int>(output_names.size());
    nb_loc = static_cast<int>(local_names.size());
    state_vars = array_convert(state_names);
    next_state_vars = array_convert(next_names);
    inputs = array_convert(input_names);
    outputs = array_convert(output_names);
    locals = array_convert(local_names);
    declare_all();
}

// A set holds a name once, so nb_in, nb_out and nb_loc count distinct names here; the lists of the
// other constructor count repeats too.
b_autom_dec::b_autom_dec(std::list<std::string>& state_names, std::list<std::string>& next_names,
                         std::set<std::string>& input_names, std::set<std::string>& output_names,
                         std::set<std::string>& local_names)
{
    take_groups(state_names, next_names, input_names, output_names, local_names, "sets");
}

b_autom_dec::b_autom_dec(std::list<std::string>& state_names, std::list<std::string>& next_names,
                         std::list<std::string>& input_names, std::list<std::string>& output_names,
                         std::list<std::string>& local_names)
{
    take_groups(state_names, next_names, input_names, output_names, local_names, "lists");
}

// The declaration order is the variable layout of the automaton. A name
// already declared by an earlier group keeps its variable.
void b_autom_dec::declare_all()
{
    wood = new Bddexpressionwood(new bddpp_manager());
    auto declare = [this](const std::string* names, int count) {
        for (int i = 0; i < count; i++) wood->New_var_last(names[i]);
    };
    // States q1, q2 with next states d1, d2 and input a are declared as q1, q2, d1, d2, a.
    declare(state_vars, nb_sv);
    declare(next_state_vars, nb_sv);
    declare(inputs, nb_in);
    declare(outputs, nb_out);
    declare(locals, nb_loc);
}

void b_autom_dec::add_ident(const std::string& name)
{
    // A negative index means the name is unknown. A name known from another group is not added to
    // locals.
    if (wood->pbddman->Index_var_by_name(name) >= 0) return;
    // The array has no spare room, so each addition copies it: with nb_loc 2, the new name lands
    // at index 2 of 3. Call this before a b_automaton is built from the record, since that copies
    // the locals pointer freed here and the count.
    std::string* grown = new std::string[nb_loc + 1];
    for (int i = 0; i < nb_loc; i++) grown[i] = locals[i];
    grown[nb_loc] = name;
    delete[] locals;
    locals = grown;
    wood->New_var_last(name);
    nb_loc++;
}

bddpp_manager* b_autom_dec::manager_associe() { return wood->pbddman; }

Bddexpressionwood* b_autom_dec::wood_associee() { return wood; }

long b_autom_dec::ident_associe(const std::string& name)
{
    return wood->pbddman->Index_var_by_name(name);
}

long b_autom_dec::ident_associe(bdd f) { return wood->pbddman->Index_var_by_bdd(f); }

// Searches the whole manager, so names from every group and from add_ident are found alike.
bdd b_autom_dec::bdd_ident_associe(const std::string& name)
{
    return wood->pbddman->Bdd_var_by_name(name);
}

std::string b_autom_dec::nom_ident_associe(bdd f) { return wood->pbddman->Name_var_by_bdd(f); }
