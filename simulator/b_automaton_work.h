#ifndef SIMULATOR_B_AUTOMATON_WORK_H
#define SIMULATOR_B_AUTOMATON_WORK_H

// Forest simplifications used by the automaton's BDD-level analyses: work
// copies that share the automaton's manager, reduction of every right member
// under an assertion, quantification of one variable, constant propagation,
// one implicant of the first open member, and loop breaking by Shannon
// expansion. They act on any forest in place (the copies excepted) and keep
// its reader sets in step with the dependency sets.

#include <list>
#include <set>

#include "Bddexpressionwood.h"
#include "bddpp.h"

namespace automaton_work {

// A new forest over source's manager (never deleted with the copy), with a
// registered copy of every equation: name, members, dates, usertype.
Bddexpressionwood* share_copy(Bddexpressionwood* source);

// Folds every constant equation that is read into its readers; removes the
// folded equations whose usertype is not in keep.
void constants_propagation(Bddexpressionwood* w, const std::list<int>& keep);

// Every right member reduced under the assertion (Bdd_reduce), then
// constant propagation keeping the usertypes of keep.
void reduce_expressions(Bddexpressionwood* w, bdd assertion, const std::list<int>& keep);

// Every right member with variable index quantified away (exist or for all),
// then constant propagation keeping the usertypes of keep.
void forget_variable(Bddexpressionwood* w, long index, bool exist, const std::list<int>& keep);

// One implicant of the first right member that is not constant, in late-date
// order (then any other open member); constant 1 when all are constant.
bdd reduce_proposition_by_assertion(Bddexpressionwood* w);

// Constant propagation, then 1 when every right member is constant.
int global_tautology(Bddexpressionwood* w);

// Breaks the combinational loops by Shannon expansion on pivots chosen among
// candidates; the variables created; ok 0 when no pivot fits a loop left.
std::set<long> loop_breaking(Bddexpressionwood* w, std::set<long> candidates, int& ok);

// Whether the handle holds a constant (0 or 1).
bool is_constant(bddpp_manager* m, const bdd& f);

}  // namespace automaton_work

#endif
