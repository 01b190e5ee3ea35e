// Equations: construction and registration, copies, assignment, equality,
// accessors, dependency sets and the right-member replacements that keep
// the forest's reader links.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forest_fixture.h"

namespace {

using Set = std::set<long>;

// Gives each test six variables without equations, so an index in the checks can be read back as a
// letter: 0 is a, 4 is x and 5 is r.
class Equation : public ForestTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since declare needs the forest and its manager.
        ForestTest::SetUp();
        declare({"a", "b", "c", "d", "x", "r"});  // 0..5
    }
};

// ---- starting values -----------------------------------------------------

TEST_F(Equation, DefaultAndForestOnlyConstructorsDoNotRegister)
{
    // An equation starts out abstract, with weight 1 and no handles. Being given a forest is not
    // enough to be registered: there is no left variable yet to choose a table slot.
    Bddexpression e0;
    Bddexpression e1(wood);
    for (const Bddexpression* e : {&e0, &e1}) {
        EXPECT_EQ(e->name, "");
        EXPECT_EQ(e->expdef, "");
        EXPECT_EQ(e->abstraction, 1);
        EXPECT_EQ(e->weight, 1);
        EXPECT_EQ(e->early_date, 0);
        EXPECT_EQ(e->usertype, 0);
        EXPECT_TRUE(e->dependances.empty());
        EXPECT_EQ(e->bddvar.node(), nullptr);
        EXPECT_EQ(e->bddexp.node(), nullptr);
    }
    EXPECT_EQ(e0.wood, nullptr);
    EXPECT_EQ(e1.wood, wood);
    EXPECT_EQ(wood->exp_number(), 0);
}

// ---- named and unnamed constructors ----------------------------------------

TEST_F(Equation, NamedConstructorRegistersWithReaderLinks)
{
    // The given name is kept although the variable is called a. The last two arguments are the
    // early date 2 and the late date 1; the early date is kept in the equation, the late date in
    // the forest's array.
    Bddexpression* e = new Bddexpression("eq_a", wood, v(0), AND(v(1), NOT(v(2))), 2, 1);
    EXPECT_EQ(e->name, "eq_a");
    EXPECT_EQ(e->wood, wood);
    EXPECT_EQ(e->abstraction, 0);
    EXPECT_EQ(e->dependances, (Set{1, 2}));
    EXPECT_EQ(e->early_date, 2);
    EXPECT_EQ(e->usertype, 0);
    EXPECT_EQ(e->weight, 1);
    EXPECT_EQ(wood->exp_table[0], e);
    EXPECT_EQ(wood->expression_ids, (Set{0}));
    // Reader links run from each variable of the right member to the index of the left one; the
    // negation of c makes no difference.
    EXPECT_EQ(readers_of(1), (Set{0}));
    EXPECT_EQ(readers_of(2), (Set{0}));
    EXPECT_TRUE(readers_of(0).empty());
    EXPECT_EQ(wood->late_dates[0], 1);
}

// The late date is stored after registration, so it does not raise the
// number of levels by itself; the early date does.
TEST_F(Equation, LateDateOfConstructorDoesNotRaiseLevels)
{
    eq(0, {1}, 2, 7);
    EXPECT_EQ(wood->late_dates[0], 7);
    // Registration takes the early date itself as the level count, so 2 stays 2, whereas the
    // dating walks count one level more than the date.
    EXPECT_EQ(wood->nb_level, 2);
}

TEST_F(Equation, UsertypeAndUnnamedForms)
{
    // The seventh argument is the user type.
    Bddexpression* t = new Bddexpression("out", wood, v(0), v(1), 0, 0, 1);
    EXPECT_EQ(t->usertype, 1);
    // Without a name argument the equation takes the name of its left variable, d for index 3.
    Bddexpression* u = new Bddexpression(wood, v(3), OR(v(1), v(2)), 4, 0);
    EXPECT_EQ(u->name, "d");
    EXPECT_EQ(u->early_date, 4);
    EXPECT_EQ(wood->exp_table[3], u);
    // Variable 1 is read by both equations, so its set gathers their indices.
    EXPECT_EQ(readers_of(1), (Set{0, 3}));
}

// Without a forest the handles passed in are not kept, so no dependances can be derived and the
// equation stays abstract. The early date survives because it is a field of the equation.
TEST_F(Equation, NamedConstructorsWithoutForestDropTheHandles)
{
    Bddexpression e1("n", nullptr, v(0), v(1), 3, 4);
    Bddexpression e2("n", nullptr, v(0), v(1), 3, 4, 1);
    Bddexpression e3("n", nullptr, v(0), v(1), "f", 3, 4, 1);
    Bddexpression e4(nullptr, v(0), v(1), 3, 4);
    for (const Bddexpression* e : {&e1, &e2, &e3, &e4}) {
        EXPECT_EQ(e->abstraction, 1);
        EXPECT_EQ(e->bddvar.node(), nullptr);
        EXPECT_EQ(e->bddexp.node(), nullptr);
        EXPECT_EQ(e->early_date, 3);
        EXPECT_TRUE(e->dependances.empty());
    }
    // An unnamed equation has no left handle to take its name from.
    EXPECT_EQ(e4.name, "");
    EXPECT_EQ(e3.expdef, "f");
    EXPECT_EQ(wood->exp_number(), 0);
}

// An empty function name leaves the equation concrete. A non-empty one makes it abstract: it is
// registered and keeps its right member, but that member yields neither dependances nor reader
// links.
TEST_F(Equation, ExpdefDecidesAbstraction)
{
    Bddexpression* plain = new Bddexpression("a", wood, v(0), v(1), "", 0, 0, 0);
    EXPECT_EQ(plain->abstraction, 0);
    EXPECT_EQ(plain->dependances, (Set{1}));

    Bddexpression* outside = new Bddexpression("c", wood, v(2), v(3), "fct", 0, 0, 1);
    EXPECT_EQ(outside->abstraction, 1);
    EXPECT_EQ(outside->bddexp, v(3));  // kept all the same
    EXPECT_TRUE(outside->dependances.empty());
    EXPECT_TRUE(readers_of(3).empty());
    EXPECT_EQ(wood->exp_table[2], outside);
}

TEST_F(Equation, SecondEquationForAVariableReplacesTheFirstWithoutDeletingIt)
{
    Bddexpression* first = eq(0, {1, 2});
    // Registering for a variable that already has an equation first withdraws the reader links of
    // the older one, so 1 and 2 lose reader 0 before 3 gains it.
    Bddexpression* second = eq(0, {3});
    EXPECT_EQ(wood->exp_table[0], second);
    EXPECT_EQ(wood->exp_number(), 1);
    EXPECT_TRUE(readers_of(1).empty());
    EXPECT_TRUE(readers_of(2).empty());
    EXPECT_EQ(readers_of(3), (Set{0}));
    // The older object is untouched and now belongs to its creator.
    EXPECT_EQ(first->dependances, (Set{1, 2}));
    EXPECT_EQ(first->bddexp, AND(v(1), v(2)));
    // The table no longer holds this equation, so the forest will not delete it.
    delete first;
}

// ---- abstract constructors -------------------------------------------------

TEST_F(Equation, AbstractConstructorLinksDependenciesAndReaders)
{
    // An abstract equation has no right member to analyse, so the caller states both directions:
    // the variables it reads and the variables that read it.
    Set deps{0, 1};
    Set rd{5};
    Bddexpression* x = new Bddexpression(4, wood, &rd, &deps, 2, 3);
    EXPECT_EQ(x->abstraction, 1);
    EXPECT_EQ(x->bddvar, v(4));
    EXPECT_EQ(x->name, "x");
    EXPECT_EQ(x->expdef, "");
    EXPECT_EQ(x->bddexp.node(), nullptr);
    EXPECT_EQ(x->dependances, deps);
    EXPECT_EQ(readers_of(0), (Set{4}));
    EXPECT_EQ(readers_of(1), (Set{4}));
    // The reader link to 5 is made although variable 5 has no equation.
    EXPECT_EQ(readers_of(4), (Set{5}));
    EXPECT_EQ(wood->late_dates[4], 3);
    // As with the other constructors, the level count follows the early date 2 and not the late
    // date 3.
    EXPECT_EQ(wood->nb_level, 2);

    // A null reader set adds no readers for variable 3, while its dependances are still linked
    // beside those of x.
    Bddexpression* y = new Bddexpression(3, wood, nullptr, &deps, "ext", 0, 0);
    EXPECT_EQ(y->expdef, "ext");
    EXPECT_TRUE(readers_of(3).empty());
    EXPECT_EQ(readers_of(0), (Set{3, 4}));

    Set deps2{2};
    Bddexpression* z = new Bddexpression(1, wood, deps2, "g", 0, 0);
    EXPECT_EQ(z->expdef, "g");
    EXPECT_EQ(readers_of(2), (Set{1}));
    // The set orders ids by variable index, not by creation.
    EXPECT_EQ(wood->expression_ids, (Set{1, 3, 4}));
}

TEST_F(Equation, AbstractConstructorWithoutForest)
{
    // The dependances are plain indices and survive without a forest. The left handle and the name
    // need the manager, so both stay empty.
    Set deps{0, 1};
    Bddexpression x(4, nullptr, nullptr, &deps, "f", 1, 2);
    EXPECT_EQ(x.bddvar.node(), nullptr);
    EXPECT_EQ(x.name, "");
    EXPECT_EQ(x.dependances, deps);
    EXPECT_EQ(x.expdef, "f");
    EXPECT_EQ(x.abstraction, 1);
}

// ---- copies ----------------------------------------------------------------

TEST_F(Equation, CopyOfRegisteredEquationIsNotRegistered)
{
    Bddexpression* src = eq(0, {1, 2}, 3);
    src->setW(9);
    src->setUserType(1);
    src->expdef = "";
    const Bddexpression& csrc = *src;
    // One copy goes through a const reference and the other through a non-const one, so either
    // form of copy constructor is covered.
    Bddexpression c1(csrc);
    Bddexpression c2(*src);
    for (const Bddexpression* c : {&c1, &c2}) {
        EXPECT_EQ(c->wood, wood);
        EXPECT_EQ(c->name, "a");
        EXPECT_EQ(c->bddvar, v(0));
        EXPECT_EQ(c->bddexp, src->bddexp);
        EXPECT_EQ(c->dependances, (Set{1, 2}));
        EXPECT_EQ(c->weight, 9);
        EXPECT_EQ(c->usertype, 1);
        EXPECT_EQ(c->early_date, 3);
        EXPECT_TRUE(*c == *src);
    }
    // A copy leaves the forest alone: the table still holds the source, and the copies are locals
    // that their scope destroys.
    EXPECT_EQ(wood->exp_table[0], src);
    EXPECT_EQ(readers_of(1), (Set{0}));
}

// The dependances of a concrete equation are derived again from its right member, so the stale {3}
// becomes {1} in the copy.
TEST_F(Equation, CopyRecomputesTheDependenciesOfANonAbstractSource)
{
    Bddexpression* src = eq(0, {1});
    src->dependances = {3};  // stale on purpose
    Bddexpression c(*src);
    EXPECT_EQ(c.dependances, (Set{1}));
}

// With no right member to derive them from, the dependances of an abstract equation must be copied
// as they stand.
TEST_F(Equation, CopyOfAbstractEquationKeepsDependenciesAndNoRightMember)
{
    Set deps{1, 2};
    Bddexpression* src = new Bddexpression(0, wood, nullptr, &deps, "f", 0, 0);
    src->bddexp = v(3);  // ignored: the copy of an abstract equation has none
    Bddexpression c(*src);
    EXPECT_EQ(c.abstraction, 1);
    EXPECT_EQ(c.bddexp.node(), nullptr);
    EXPECT_EQ(c.dependances, deps);
}

TEST_F(Equation, CopyAndAssignmentFromEquationWithoutForest)
{
    Bddexpression nowood("n", nullptr, v(0), v(1), 0, 0);
    nowood.abstraction = 0;  // a flag that the copy resets and the assignment keeps
    nowood.bddvar = v(0);
    Bddexpression c(nowood);
    EXPECT_EQ(c.abstraction, 1);
    EXPECT_EQ(c.bddvar.node(), nullptr);

    Bddexpression target;
    // The target begins with handles of its own, so finding them null afterwards shows that the
    // assignment cleared them.
    target.bddvar = v(2);
    target.bddexp = v(3);
    target = nowood;
    EXPECT_EQ(target.abstraction, 0);
    EXPECT_EQ(target.bddvar.node(), nullptr);
    EXPECT_EQ(target.bddexp.node(), nullptr);
    EXPECT_EQ(target.name, "n");
}

TEST_F(Equation, AssignmentCopiesFieldsAndTouchesNoForest)
{
    Bddexpression* src = eq(0, {1, 2}, 4);
    src->setW(5);
    Bddexpression target;
    target = *src;
    // A target that no forest holds takes over the source's forest pointer, but this does not
    // register it.
    EXPECT_EQ(target.wood, wood);
    EXPECT_TRUE(target == *src);
    EXPECT_EQ(target.early_date, 4);
    EXPECT_EQ(target.dependances, (Set{1, 2}));
    EXPECT_EQ(wood->exp_number(), 1);
    EXPECT_EQ(wood->exp_table[0], src);
}

TEST_F(Equation, CopyIntoAnotherForestCarriesHandlesByIndex)
{
    Bddexpression* src = eq(3, {0, 2}, 2);
    // This forest gets a manager of its own, copied from the first, so handles of the two cannot
    // be compared directly.
    Bddexpressionwood* other = new Bddexpressionwood(new bddpp_manager(man));
    Bddexpression* pc = new Bddexpression(other, *src);
    Bddexpression& c = *pc;
    EXPECT_EQ(c.wood, other);
    EXPECT_EQ(c.bddvar.manager_ref(), other->pbddman);
    EXPECT_EQ(other->pbddman->Bdd_if_index(c.bddvar), 3);
    // The expected right member is built in the second manager from indices 0 and 2, since the
    // handles must belong there.
    EXPECT_EQ(c.bddexp, other->pbddman->Bdd_and(other->pbddman->Bdd_var_by_index(0),
                                                 other->pbddman->Bdd_var_by_index(2)));
    EXPECT_EQ(c.dependances, (Set{0, 2}));
    EXPECT_EQ(c.early_date, 2);
    EXPECT_EQ(other->exp_number(), 0);  // not registered
    delete pc;  // its handles go before their manager
    delete other;
}

TEST_F(Equation, CopyBetweenForestsRegistersInTheTarget)
{
    Bddexpression* src = eq(3, {0, 2});
    Bddexpressionwood* other = new Bddexpressionwood(new bddpp_manager(man));
    // This form takes both forests and registers the copy in the second, with its reader links.
    // The source keeps its place in the first.
    Bddexpression* c = new Bddexpression(wood, other, *src);
    EXPECT_EQ(other->exp_table[3], c);
    EXPECT_EQ(other->readers[0], (Set{3}));
    EXPECT_EQ(wood->exp_table[3], src);
    delete other;  // owns c
}

// ---- equality ----------------------------------------------------------------

TEST_F(Equation, EqualityComparesFlagHandlesUsertypeWeightNameAndExpdefOnly)
{
    Bddexpression* src = eq(0, {1});
    struct Case {
        const char* what;
        void (*change)(Bddexpression&, bddpp_manager*);
        bool equal;
    };
    // Each case changes one field of a copy and says whether it must still be equal. Dependances,
    // early date and forest are left out of the comparison, so changing them keeps the equality.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const std::vector<Case> cases = {
        {"expdef", [](Bddexpression& e, bddpp_manager*) { e.expdef = "f"; }, false},
        {"name", [](Bddexpression& e, bddpp_manager*) { e.name = "z"; }, false},
        {"weight", [](Bddexpression& e, bddpp_manager*) { e.weight = 3; }, false},
        {"usertype", [](Bddexpression& e, bddpp_manager*) { e.usertype = 1; }, false},
        {"abstraction", [](Bddexpression& e, bddpp_manager*) { e.abstraction = 1; }, false},
        {"right", [](Bddexpression& e, bddpp_manager* m) { e.bddexp = m->Bdd_not(e.bddexp); },
         false},
        {"left", [](Bddexpression& e, bddpp_manager* m) { e.bddvar = m->Bdd_var_by_index(2); },
         false},
        {"dependances", [](Bddexpression& e, bddpp_manager*) { e.dependances = {4}; }, true},
        {"early date", [](Bddexpression& e, bddpp_manager*) { e.early_date = 8; }, true},
        {"forest", [](Bddexpression& e, bddpp_manager*) { e.wood = nullptr; }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        Bddexpression copy(*src);
        c.change(copy, man);
        EXPECT_EQ(copy == *src, c.equal) << c.what;
        EXPECT_EQ(copy != *src, !c.equal) << c.what;
    }
}

// ---- accessors -------------------------------------------------------------

TEST_F(Equation, AccessorsAndExpdef)
{
    Bddexpression* e = eq(0, {1});
    EXPECT_EQ(e->my_bddname(), "a");
    e->setW(7);
    EXPECT_EQ(e->getW(), 7);
    e->setUserType(1);
    EXPECT_EQ(e->getUserType(), 1);
    e->setAbstraction(5);
    // The flag is stored as given and not reduced to 0 or 1.
    EXPECT_EQ(e->abstraction, 5);

    e->abstraction = 0;
    // An empty function name leaves the flag as it is, whether 0 here or 1 below. Only a non-empty
    // name sets it, so returning to a concrete equation takes an explicit change of the flag.
    e->setExpDef("");
    EXPECT_EQ(e->abstraction, 0);
    e->setExpDef("fct");
    EXPECT_EQ(e->abstraction, 1);
    EXPECT_EQ(e->expdef, "fct");
    e->setExpDef("");
    EXPECT_EQ(e->abstraction, 1);

    Bddexpression none;
    // The name is read through the forest and the left handle; lacking either gives an empty
    // string.
    EXPECT_EQ(none.my_bddname(), "");
    Bddexpression only_wood(wood);
    EXPECT_EQ(only_wood.my_bddname(), "");
}

// An equation with a forest refuses a new left variable, reports it on stderr and keeps the old
// one. Without a forest the handle is taken, even with a null manager.
TEST_F(Equation, SetBddVarRefusedWithForest)
{
    Bddexpression* e = eq(0, {1});
    testing::internal::CaptureStderr();
    e->setBddVar(man, v(2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "In Bddexpression::setBddVar(bddpp_manager *, bdd): \n"
              "   wood already defined! Aborted  ...\n");
    EXPECT_EQ(e->bddvar, v(0));

    Bddexpression free_eq;
    free_eq.setBddVar(nullptr, v(2));
    EXPECT_EQ(free_eq.bddvar, v(2));
}

TEST_F(Equation, SetOfIndexUsedVariables)
{
    // A constant right member uses no variable, so only the left one remains.
    Bddexpression* k = new Bddexpression("a", wood, v(0), man->Bdd_zero(), 0, 0);
    EXPECT_EQ(k->set_of_index_used_variables(), (Set{0}));
    Bddexpression* e = eq(3, {1, 2});
    EXPECT_EQ(e->set_of_index_used_variables(), (Set{1, 2, 3}));
    Bddexpression nowood;
    // There is no left handle to add here, so the result is the dependances alone.
    nowood.dependances = {4};
    EXPECT_EQ(nowood.set_of_index_used_variables(), (Set{4}));
}

TEST_F(Equation, DependencyBuilders)
{
    Bddexpression* e = eq(0, {1});
    // This only adds to the equation's own set. The next rebuild derives the set from the right
    // member again and drops the 4.
    e->add_specific_var_dependance(4);
    EXPECT_EQ(e->dependances, (Set{1, 4}));
    EXPECT_TRUE(readers_of(4).empty());  // nothing linked
    e->internal_build_dependances();
    EXPECT_EQ(e->dependances, (Set{1}));

    // An abstract equation keeps its stated dependencies.
    Set deps{2};
    Bddexpression* x = new Bddexpression(4, wood, nullptr, &deps, "f", 0, 0);
    x->build_normal_dependances();
    EXPECT_EQ(x->dependances, deps);

    // The manager form serves equations without a forest.
    Bddexpression free_eq;
    // A new equation is abstract, so the flag is cleared to make this one concrete before its
    // dependances are derived.
    free_eq.abstraction = 0;
    free_eq.bddexp = AND(v(2), v(3));
    free_eq.internal_build_dependances(man);
    EXPECT_EQ(free_eq.dependances, (Set{2, 3}));
}

// ---- right-member replacement without critical paths -----------------------

TEST_F(Equation, SetBddExpWithManagerIsForEquationsWithoutForest)
{
    Bddexpression* e = eq(0, {1});
    testing::internal::CaptureStderr();
    e->setBddExp(man, v(2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "In Bddexpression::setBddExp(bddpp_manager *, bdd): \n"
              "   wood already defined! Aborted  ...\n"
              "   use only Bddexpression::setBddExp(bdd) !!!\n");
    EXPECT_EQ(e->bddexp, v(1));

    Bddexpression free_eq;
    free_eq.setBddExp(man, OR(v(2), v(3)));
    EXPECT_EQ(free_eq.abstraction, 0);
    EXPECT_EQ(free_eq.bddexp, OR(v(2), v(3)));
    EXPECT_EQ(free_eq.dependances, (Set{2, 3}));
}

TEST_F(Equation, SetBddExpWithDatesRelinksReaders)
{
    Bddexpression* e = eq(0, {1, 2}, 1, 0);
    // A second reader of variable 2 shows that relinking touches only the links of the changed
    // equation.
    Bddexpression* other = eq(3, {2});
    // The dependances go from {1, 2} to {2, 4}, so variable 1 loses reader 0, variable 4 gains it
    // and variable 2 keeps both of its readers. The early date 6 goes to the equation and the late
    // date 5 to the forest.
    e->setBddExp(AND(v(2), v(4)), 6, 5);
    EXPECT_EQ(e->bddexp, AND(v(2), v(4)));
    EXPECT_EQ(e->early_date, 6);
    EXPECT_EQ(wood->late_dates[0], 5);
    EXPECT_EQ(e->abstraction, 0);
    EXPECT_EQ(e->dependances, (Set{2, 4}));
    EXPECT_TRUE(readers_of(1).empty());
    EXPECT_EQ(readers_of(2), (Set{0, 3}));
    EXPECT_EQ(readers_of(4), (Set{0}));
    EXPECT_EQ(other->dependances, (Set{2}));
}

TEST_F(Equation, SetBddExpWithDatesTurnsAnAbstractEquationConcrete)
{
    Set deps{1};
    Bddexpression* x = new Bddexpression(4, wood, nullptr, &deps, "f", 0, 0);
    // The stated dependance on 1 is withdrawn together with its reader link, and the new right
    // member supplies {2} instead.
    x->setBddExp(v(2), 0, 0);
    EXPECT_EQ(x->abstraction, 0);
    EXPECT_EQ(x->dependances, (Set{2}));
    EXPECT_TRUE(readers_of(1).empty());
    EXPECT_EQ(readers_of(2), (Set{4}));
}

TEST_F(Equation, AppendNotExpTwiceGivesBackTheRightMember)
{
    Bddexpression* e = eq(0, {1, 2});
    // Keeps a handle on the first function. Equal functions of one manager share one node, so
    // comparing handles afterwards is enough.
    bdd before = e->bddexp;
    e->append_not_exp();
    EXPECT_EQ(e->bddexp, NOT(before));
    // A negation depends on the same variables, so neither the dependances nor the reader links
    // change.
    EXPECT_EQ(e->dependances, (Set{1, 2}));
    e->append_not_exp();
    EXPECT_EQ(e->bddexp, before);
    EXPECT_EQ(readers_of(1), (Set{0}));
    EXPECT_EQ(readers_of(2), (Set{0}));
}

// One operation that needs a forest, with the exact stderr text of its refusal; what labels the
// case in failure messages.
struct Refusal {
    const char* what;
    void (*call)(Bddexpression&, bdd);
    const char* text;
};

TEST_F(Equation, OperationsNeedingAForestRefuseWithoutOne)
{
    const std::vector<Refusal> cases = {
        {"setBddExp dates", [](Bddexpression& e, bdd f) { e.setBddExp(f, 1, 1); },
         "In Bddexpression::setBddExp(): \n   no wood defined! Aborted  ...\n"},
        {"append_not_exp", [](Bddexpression& e, bdd) { e.append_not_exp(); },
         "In Bddexpression::append_not_exp(): \n   no wood defined! Aborted  ...\n"},
    };
    for (const Refusal& c : cases) {
        Bddexpression e;
        // The right member starts as v(1) and the operation is offered v(2), so finding v(1)
        // afterwards proves that nothing was changed before the refusal.
        e.bddexp = v(1);
        testing::internal::CaptureStderr();
        c.call(e, v(2));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text) << c.what;
        EXPECT_EQ(e.bddexp, v(1)) << c.what;
        EXPECT_EQ(e.early_date, 0) << c.what;
    }
}

// ---- one owner per equation -----------------------------------------------

class Ownership : public Equation {
protected:
    Bddexpressionwood* second = nullptr;
    void SetUp() override
    {
        Equation::SetUp();
        // Same manager, which the first forest owns.
        second = new Bddexpressionwood(man);
        // Both forests work on one manager, so their handles are interchangeable. The flag keeps
        // this forest from releasing the manager a second time.
        second->shared_manager = 1;
    }
    void TearDown() override
    {
        // The second forest goes first, while the manager it borrows from the first still exists.
        delete second;
        Equation::TearDown();
    }
};

TEST_F(Ownership, ASecondForestRefusesAnEquationOfAnother)
{
    Bddexpression* e = eq(0, {1});
    testing::internal::CaptureStderr();
    // Registration compares the equation's forest pointer with the registering forest. A refused
    // equation leaves neither a table entry nor a reader link behind.
    second->learn_expression(e);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
              "expression owned by another wood\n\n");
    EXPECT_EQ(second->exp_number(), 0);
    EXPECT_TRUE(second->readers[1].empty());
    EXPECT_EQ(wood->exp_table[0], e);

    testing::internal::CaptureStderr();
    // The abstract form of registration makes the same check.
    second->learn_abstract_expression(e, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("owned by another wood"),
              std::string::npos);
    EXPECT_EQ(second->exp_number(), 0);
}

TEST_F(Ownership, AnEquationWithoutForestIsRefused)
{
    Bddexpression* loose = new Bddexpression();
    // A left variable alone is not enough: the null forest pointer differs from the registering
    // forest and draws the same message.
    loose->bddvar = v(0);
    testing::internal::CaptureStderr();
    wood->learn_expression(loose);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("owned by another wood"),
              std::string::npos);
    EXPECT_EQ(wood->exp_number(), 0);
    // A refused equation still belongs to its creator.
    delete loose;
}

TEST_F(Ownership, MovingAHeldEquationIsRefused)
{
    // The first forest's table holds this equation, so moving it would leave that table pointing
    // at an equation of the other forest.
    Bddexpression* e = eq(0, {1});
    testing::internal::CaptureStderr();
    e->setBddexpressionwood(second);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "In Bddexpression::setBddexpressionwood(): \n"
              "   already owned by another wood! Aborted  ...\n");
    EXPECT_EQ(e->wood, wood);
    EXPECT_EQ(second->exp_number(), 0);
}

TEST_F(Ownership, AnUnheldCopyMovesToAnotherForest)
{
    Bddexpression* e = eq(0, {1});
    // The copy names the first forest, but the table slot there holds e, so the copy is free to
    // move. The move registers it in the second forest, which then owns it, and the test must not
    // delete it.
    Bddexpression* c = new Bddexpression(*e);
    c->setBddexpressionwood(second);
    EXPECT_EQ(c->wood, second);
    EXPECT_EQ(second->exp_table[0], c);
    EXPECT_EQ(second->readers[1], (Set{0}));
    EXPECT_EQ(wood->exp_table[0], e);

    // Re-registering in its own forest changes nothing.
    c->setBddexpressionwood(second);
    EXPECT_EQ(second->exp_number(), 1);
}

TEST_F(Ownership, AnEquationReplacedInItsTableMayMove)
{
    Bddexpression* first = eq(0, {1});
    // The new equation takes over slot 0, so the first forest no longer holds the older one
    // although that one still points to it. This is what makes the move below possible.
    eq(0, {2});
    first->setBddexpressionwood(second);
    EXPECT_EQ(second->exp_table[0], first);
}

// A target held by a forest keeps its forest pointer during assignment. Were it overwritten, e
// would pass the check of the second forest and could end up in two tables, to be deleted twice.
TEST_F(Ownership, AssignmentKeepsTheForestOfAHeldEquation)
{
    Bddexpression* e = eq(0, {1});
    Bddexpression* f = new Bddexpression(*e);
    f->setBddexpressionwood(second);
    *e = *f;  // f belongs to the second forest
    EXPECT_EQ(e->wood, wood);
    testing::internal::CaptureStderr();
    second->learn_expression(e);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("owned by another wood"),
              std::string::npos);
    EXPECT_EQ(second->exp_table[0], f);
}

TEST_F(Ownership, NullForestIsRefusedBySetBddexpressionwood)
{
    // The equation from eq stays with the forest; only the unheld copy is tried here, and the test
    // deletes it.
    Bddexpression* c = new Bddexpression(*eq(0, {1}));
    testing::internal::CaptureStderr();
    c->setBddexpressionwood(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "In Bddexpression::setBddexpressionwood(): \n"
              "   no wood given! Aborted  ...\n");
    // The refusal comes before any change, so the copy still points to its first forest.
    EXPECT_EQ(c->wood, wood);
    delete c;
}

}  // namespace
