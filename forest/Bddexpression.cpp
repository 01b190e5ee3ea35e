// Equation of a forest: construction, registration, copies, accessors,
// dependency sets and the right-member replacements that keep the forest's
// reader links without walking the critical paths.

#include "Bddexpression.h"

#include <iostream>

#include "Bddexpressionwood.h"

namespace {

// A handle counts as present when it has both a manager and a node.
bool present(const bdd& f)
{
    return f.manager_ref() != nullptr && f.node() != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

void Bddexpression::set_starting_values(Bddexpressionwood* pwood)
{
    // Every constructor calls this first and then overwrites what it was given. The starting state
    // is an abstract equation with null handles, which is what remains when a constructor gets no
    // forest.
    wood = pwood;
    name = "";
    bddvar = bdd();
    abstraction = 1;
    expdef = "";
    bddexp = bdd();
    weight = 1;
    dependances.clear();
    early_date = 0;
    usertype = 0;
}

Bddexpression::Bddexpression()
{
    set_starting_values(nullptr);
}

// Records the forest without registering in it; setBddexpressionwood() does that later, once the
// left variable is set.
Bddexpression::Bddexpression(Bddexpressionwood* pwood)
{
    set_starting_values(pwood);
}

// The given name is kept even if the manager knows the left variable by another one; my_bddname()
// returns the manager's.
Bddexpression::Bddexpression(std::string name_param, Bddexpressionwood* pwood,
                             bdd left, bdd right, long early, long late)
{
    set_starting_values(pwood);
    name = name_param;
    early_date = early;
    init_named(pwood, left, right, late, 1);
}

Bddexpression::Bddexpression(std::string name_param, Bddexpressionwood* pwood,
                             bdd left, bdd right, long early, long late,
                             int usertype_param)
{
    set_starting_values(pwood);
    name = name_param;
    early_date = early;
    usertype = usertype_param;
    init_named(pwood, left, right, late, 1);
}

// expdef must be set before init_named(), which reads it to choose between a concrete and an
// abstract equation. With a non-empty text the right member is stored, but no dependences are
// computed from it.
Bddexpression::Bddexpression(std::string name_param, Bddexpressionwood* pwood,
                             bdd left, bdd right, std::string expdef_param,
                             long early, long late, int usertype_param)
{
    set_starting_values(pwood);
    name = name_param;
    early_date = early;
    usertype = usertype_param;
    expdef = expdef_param;
    init_named(pwood, left, right, late, 1);
}

// The final 0 makes init_named() take the name from the manager.
Bddexpression::Bddexpression(Bddexpressionwood* pwood, bdd left, bdd right,
                             long early, long late)
{
    set_starting_values(pwood);
    early_date = early;
    init_named(pwood, left, right, late, 0);
}

// Common tail of the named and unnamed constructors. Without a forest the
// handles are dropped and the equation stays abstract.
void Bddexpression::init_named(Bddexpressionwood* pwood, bdd left, bdd right,
                               long late, int named)
{
    if (pwood == nullptr) return;
    // Only the form with expdef can carry a non-empty one.
    abstraction = expdef.empty() ? 0 : 1;
    bddvar = left;
    bddexp = right;
    if (!named && pwood->pbddman != nullptr)
        name = pwood->pbddman->Name_var_by_bdd(bddvar);
    // Dependences are computed before registration, so the forest receives a complete equation.
    // The late date comes last because store_late_date() drops it when the variable's index is not
    // below nb_bdd_vars_used.
    build_normal_dependances();
    pwood->learn_expression(this);
    store_late_date(late);
}

// Abstract form: the variable is given by index and the dependences as a set, since there is no
// right member to derive them from. The set is copied, and a null one leaves the dependences
// empty.
Bddexpression::Bddexpression(long id, Bddexpressionwood* pwood,
                             std::set<long>* readers, std::set<long>* deps,
                             long early, long late)
{
    set_starting_values(pwood);
    early_date = early;
    if (deps != nullptr) dependances = *deps;
    init_abstract(id, pwood, readers, late);
}

Bddexpression::Bddexpression(long id, Bddexpressionwood* pwood,
                             std::set<long>* readers, std::set<long>* deps,
                             std::string expdef_param, long early, long late)
{
    set_starting_values(pwood);
    early_date = early;
    if (deps != nullptr) dependances = *deps;
    expdef = expdef_param;
    init_abstract(id, pwood, readers, late);
}

Bddexpression::Bddexpression(long id, Bddexpressionwood* pwood,
                             std::set<long>& deps, std::string expdef_param,
                             long early, long late)
{
    set_starting_values(pwood);
    early_date = early;
    dependances = deps;
    expdef = expdef_param;
    // An empty set stands for no known readers. It is local, so its address is valid only until
    // this constructor ends.
    std::set<long> no_readers;
    init_abstract(id, pwood, &no_readers, late);
}

void Bddexpression::init_abstract(long id, Bddexpressionwood* pwood,
                                  std::set<long>* readers, long late)
{
    // Without a manager the index cannot be turned into a variable: the equation stays unnamed and
    // unregistered, and the late date is dropped.
    if (pwood == nullptr || pwood->pbddman == nullptr) return;
    // Identity and index coincide in a manager.
    bddvar = pwood->pbddman->Bdd_var_by_id(id);
    name = pwood->pbddman->Name_var_by_bdd(bddvar);
    pwood->learn_abstract_expression(this, readers);
    store_late_date(late);
}

// ---------------------------------------------------------------------------
// Copies and assignment

// The fields that carry no handle and need no forest.
void Bddexpression::copy_plain_fields(const Bddexpression& source)
{
    // The late date is not among these fields: the forest holds it by variable index, so a copy
    // does not carry it along.
    name = source.name;
    expdef = source.expdef;
    weight = source.weight;
    dependances = source.dependances;
    early_date = source.early_date;
    usertype = source.usertype;
}

void Bddexpression::init_copy(const Bddexpression& source)
{
    // The copy points to the same forest but is not registered there, so owned_by_wood() gives 0
    // for it while the source may still be in the table.
    copy_plain_fields(source);
    wood = source.wood;
    if (source.wood == nullptr) {
        // A source without a forest gives an abstract copy with null handles, even when its own
        // right member was set through a manager. The copied dependences remain.
        abstraction = 1;
        return;
    }
    abstraction = source.abstraction;
    bddvar = source.bddvar;
    if (abstraction == 0) bddexp = source.bddexp;
    // Recomputes the set for a concrete equation only; an abstract one keeps the set just copied.
    build_normal_dependances();
}

Bddexpression::Bddexpression(const Bddexpression& source)
{
    set_starting_values(nullptr);
    init_copy(source);
}

Bddexpression::Bddexpression(Bddexpression& source)
{
    set_starting_values(nullptr);
    init_copy(source);
}

// Same as the plain copy, but the handles are carried from source_man into
// the target forest's manager, whose variables sit at the same indices.
void Bddexpression::init_copy_into(bddpp_manager* source_man,
                                   Bddexpressionwood* target,
                                   const Bddexpression& source)
{
    copy_plain_fields(source);
    wood = target;
    // If either side lacks a forest or a manager, no handle can be carried over. The copy is then
    // abstract but still points to the target.
    if (source.wood == nullptr || source_man == nullptr || target == nullptr ||
        target->pbddman == nullptr) {
        abstraction = 1;
        return;
    }
    abstraction = source.abstraction;
    if (present(source.bddvar))
        bddvar = Bdd_isomorphe(target->pbddman, source_man, source.bddvar);
    if (abstraction == 0 && present(source.bddexp))
        bddexp = Bdd_isomorphe(target->pbddman, source_man, source.bddexp);
    // Replaces the copied set with one computed in the target's manager, for concrete equations.
    build_normal_dependances();
}

// Translates from the manager of the source's own forest and leaves the copy unregistered in the
// target.
Bddexpression::Bddexpression(Bddexpressionwood* target, Bddexpression& source)
{
    set_starting_values(target);
    init_copy_into(source.wood != nullptr ? source.wood->pbddman : nullptr,
                   target, source);
}

// Here the caller names the forest whose manager holds the source's handles, and the copy is
// registered in the target. The source must still have a forest of its own, or init_copy_into()
// carries no handles.
Bddexpression::Bddexpression(Bddexpressionwood* source_wood,
                             Bddexpressionwood* target, Bddexpression& source)
{
    set_starting_values(target);
    init_copy_into(source_wood != nullptr ? source_wood->pbddman : nullptr,
                   target, source);
    if (target != nullptr) target->learn_expression(this);
}

Bddexpression::~Bddexpression() {}

Bddexpression& Bddexpression::operator=(const Bddexpression& source)
{
    if (this == &source) return *this;
    // An equation held in its forest's table keeps that forest: taking the
    // source's would let a second forest register it as well.
    Bddexpressionwood* new_wood = owned_by_wood() ? wood : source.wood;
    // The forest is chosen before any field changes, because owned_by_wood() finds the equation
    // through its present bddvar.
    copy_plain_fields(source);
    abstraction = source.abstraction;
    wood = new_wood;
    if (source.wood != nullptr && source.wood->pbddman != nullptr) {
        bddvar = source.bddvar;
        bddexp = abstraction == 0 ? source.bddexp : bdd();
    } else {
        bddvar = bdd();
        bddexp = bdd();
    }
    return *this;
}

Bddexpression& Bddexpression::operator=(Bddexpression& source)
{
    return operator=(static_cast<const Bddexpression&>(source));
}

// Forest, dependences and early date are not compared, so two equations that differ only in these
// are equal.
bool operator==(const Bddexpression& e1, const Bddexpression& e2)
{
    if (e1.abstraction != e2.abstraction) return false;
    if (e1.bddvar != e2.bddvar) return false;
    if (e1.bddexp != e2.bddexp) return false;
    if (e1.usertype != e2.usertype) return false;
    if (e1.weight != e2.weight) return false;
    if (e1.name != e2.name) return false;
    if (e1.expdef != e2.expdef) return false;
    return true;
}

bool operator!=(const Bddexpression& e1, const Bddexpression& e2)
{
    return !(e1 == e2);
}

// ---------------------------------------------------------------------------
// Accessors

std::string Bddexpression::my_bddname() const
{
    // Empty when there is no forest, no manager or no left variable.
    std::string result;
    if (wood != nullptr && wood->pbddman != nullptr && present(bddvar))
        result = wood->pbddman->Name_var_by_bdd(bddvar);
    return result;
}

void Bddexpression::setAbstraction(int a) { abstraction = a; }
int Bddexpression::getUserType() const { return usertype; }
void Bddexpression::setUserType(int t) { usertype = t; }
long Bddexpression::getW() const { return weight; }
void Bddexpression::setW(long w) { weight = w; }

// Allowed only before the equation has a forest, because the forest files equations and late dates
// under the left variable's index. The manager argument is ignored.
void Bddexpression::setBddVar(bddpp_manager*, bdd f)
{
    if (wood != nullptr) {
        std::cerr << "In Bddexpression::setBddVar(bddpp_manager *, bdd): " << std::endl;
        std::cerr << "   wood already defined! Aborted  ..." << std::endl;
        return;
    }
    bddvar = f;
}

// A non-empty text makes the equation abstract; an empty one does not make it concrete again.
void Bddexpression::setExpDef(std::string s)
{
    expdef = s;
    if (!s.empty()) abstraction = 1;
}

// Whether the equation's own forest holds it in its table.
int Bddexpression::owned_by_wood() const
{
    // Compares addresses, not contents, so an equal copy of a registered equation does not count
    // as owned.
    if (wood == nullptr || wood->pbddman == nullptr || wood->exp_table == nullptr)
        return 0;
    // An index from another manager would point at an unrelated slot of this forest's table.
    if (bddvar.manager_ref() != wood->pbddman || bddvar.node() == nullptr) return 0;
    long v = bddvar.node()->var_index();
    if (v < 0 || v >= wood->nb_bdd_vars_used) return 0;
    return wood->exp_table[v] == this ? 1 : 0;
}

void Bddexpression::setBddexpressionwood(Bddexpressionwood* pwood)
{
    // An equation belongs to one forest at a time: moving one that its
    // forest still holds would give it two owners.
    if (pwood == nullptr || (pwood != wood && owned_by_wood())) {
        std::cerr << "In Bddexpression::setBddexpressionwood(): " << std::endl;
        if (pwood == nullptr)
            std::cerr << "   no wood given! Aborted  ..." << std::endl;
        else
            std::cerr << "   already owned by another wood! Aborted  ..." << std::endl;
        return;
    }
    // Naming the current forest again is accepted and registers the equation once more. That is
    // how an equation built with just a forest pointer gets registered after its left variable is
    // known.
    wood = pwood;
    wood->learn_expression(this);
}

// ---------------------------------------------------------------------------
// Dependencies

void Bddexpression::internal_build_dependances()
{
    // An abstract equation keeps the dependences it was given, since its right member does not
    // describe them.
    if (abstraction != 0) return;
    if (wood == nullptr || wood->pbddman == nullptr) return;
    dependances = wood->pbddman->set_of_index_depend_on(bddexp);
}

// Variant for a manager passed by the caller, which works without a forest.
void Bddexpression::internal_build_dependances(bddpp_manager* pman)
{
    if (abstraction != 0 || pman == nullptr) return;
    dependances = pman->set_of_index_depend_on(bddexp);
}

void Bddexpression::build_normal_dependances()
{
    if (wood == nullptr) return;
    wood->update_bdd_vars();
    internal_build_dependances();
}

// On a concrete equation the addition lasts until the next build, which replaces the whole set.
void Bddexpression::add_specific_var_dependance(long v) { dependances.insert(v); }

// Returns a copy with the left variable added: dependences {1, 2} and left variable 4 give {1, 2,
// 4}.
std::set<long> Bddexpression::set_of_index_used_variables() const
{
    std::set<long> result(dependances);
    if (wood != nullptr && wood->pbddman != nullptr) {
        long v = wood->pbddman->Bdd_if_index(bddvar);
        // A constant or foreign left member has no index to add.
        if (v >= 0) result.insert(v);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Right member

void Bddexpression::setBddExp(bddpp_manager* pman, bdd f)
{
    // Once there is a forest, its reader sets must follow the right member, and this form does not
    // update them.
    if (wood != nullptr) {
        std::cerr << "In Bddexpression::setBddExp(bddpp_manager *, bdd): " << std::endl;
        std::cerr << "   wood already defined! Aborted  ..." << std::endl;
        std::cerr << "   use only Bddexpression::setBddExp(bdd) !!!" << std::endl;
        return;
    }
    bddexp = f;
    abstraction = 0;
    // Without a manager no dependences can be computed, so the set is emptied rather than left
    // describing the old right member.
    if (pman != nullptr)
        dependances = pman->set_of_index_depend_on(f);
    else
        dependances.clear();
}

// Refuses an operation that needs a forest when there is none.
bool Bddexpression::lacks_wood(const char* operation) const
{
    if (wood != nullptr) return false;
    std::cerr << "In Bddexpression::" << operation << "(): " << std::endl;
    std::cerr << "   no wood defined! Aborted  ..." << std::endl;
    return true;
}

// Reader sets only ever hold variable indices: a left variable outside the
// forest's arrays gives -1 and is neither unlinked nor linked again.
long Bddexpression::unlink_from_readers()
{
    // Uses the dependences as they stand, so it must run before they are replaced. With left
    // variable 3 and dependences {1, 5}, 3 is erased from readers[1] and readers[5].
    long v = wood->pbddman->Index_var_by_bdd(bddvar);
    long n = wood->nb_bdd_vars_used;
    if (v < 0 || v >= n) return -1;
    for (long d : dependances)
        if (d >= 0 && d < n) wood->readers[d].erase(v);
    return v;
}

// Removes the old links, replaces the right member, recomputes the dependences, then adds the new
// links. For left variable 3 going from {1, 5} to {5, 7}, 3 leaves readers[1], ends up again in
// readers[5] and enters readers[7].
void Bddexpression::setBddExp(bdd f, long early, long late)
{
    if (lacks_wood("setBddExp")) return;
    long v = unlink_from_readers();
    bddexp = f;
    early_date = early;
    store_late_date(late);
    // Must be 0 before the rebuild, which otherwise returns early and leaves the old dependences
    // in place.
    abstraction = 0;
    build_normal_dependances();
    // Only the linking is skipped for such a left variable; the right member and early date have
    // already been replaced.
    if (v < 0) return;
    // Read again because the rebuild called update_bdd_vars(), and the arrays' bound is taken as
    // it stands after that.
    long n = wood->nb_bdd_vars_used;
    for (long d : dependances)
        if (d >= 0 && d < n) wood->readers[d].insert(v);
}

void Bddexpression::append_not_exp()
{
    if (lacks_wood("append_not_exp")) return;
    // An absent right member (abstract equation) has nothing to negate.
    if (bddexp.node() == nullptr) return;
    // A function and its negation depend on the same variables, so dependences and reader links
    // stay valid without a rebuild.
    bddexp = wood->pbddman->Bdd_not(bddexp);
}

// ---------------------------------------------------------------------------
// Late date kept by the forest at the left variable's index.

void Bddexpression::store_late_date(long late)
{
    // The date lives in the forest's array, not in the equation. With no forest, no left variable
    // or an index outside the array, it is dropped without a message.
    if (wood == nullptr || wood->pbddman == nullptr || !present(bddvar)) return;
    long i = wood->pbddman->Bdd_if_index(bddvar);
    if (i >= 0 && i < wood->nb_bdd_vars_used) wood->late_dates[i] = late;
}
