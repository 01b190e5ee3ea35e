// BDD-level analyses of the automaton: states, inputs and outputs held as
// BDDs over its variables. They work on copies of the forest that share the
// automaton's manager, so every BDD they return belongs to it.

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "b_automaton.h"

namespace {

const int kept_equations = 1;  // usertype of outputs and next-state equations

std::string sop(bddpp_manager* m, const bdd& f)
{
    return m->Print_sop_to_String("+", ".", "!", "", f, 2);
}

// The disjoint cubes whose union is f (none for constant 0).
std::vector<bdd> disjoint_cubes(const bdd& f)
{
    std::vector<bdd> cubes;
    bdd_disjoint_cubes all(f);
    for (bdd cube; all.next(cube);) cubes.push_back(cube);
    return cubes;
}

// The cubes under which reductions are exact and whose union is d: d
// itself when it is a cube, else its disjoint cubes.
std::vector<bdd> cube_parts(bddpp_manager* m, const bdd& d)
{
    if (m->Bdd_is_tautology(d) || m->Bdd_is_cube(d)) return {d};
    return disjoint_cubes(d);
}

// A split that keeps every part a cube: the implicant, then the disjoint
// cubes of its negation.
std::vector<bdd> implicant_split(bddpp_manager* m, const bdd& implicant)
{
    std::vector<bdd> parts{implicant};
    for (const bdd& c : disjoint_cubes(m->Bdd_not(implicant))) parts.push_back(c);
    return parts;
}

// The equation of variable idx in f, null when it has none.
Bddexpression* equation_of(const Bddexpressionwood* f, long idx)
{
    return (idx >= 0 && idx < f->nb_bdd_vars_used) ? f->exp_table[idx] : nullptr;
}

// Whether e gives its variable's value by a right member (not an outside
// function).
bool has_member(const Bddexpression* e)
{
    return e != nullptr && e->abstraction == 0 && e->bddexp.node() != nullptr;
}

// The literals that d implies, as a cube: d itself when d is a cube.
bdd implied_cube(bddpp_manager* m, const bdd& d)
{
    if (m->Bdd_is_tautology(d) || m->Bdd_is_cube(d)) return d;
    std::vector<std::pair<long, int>> literals;
    m->Bdd_implied_literals(d, literals);
    return m->Bdd_cube(literals);
}

// The assumption d of a sensitivity walk, grown one literal at a time by
// the values found, and the reduction of the members on it. d is held as
// a core times the literals over variables the core does not read: their
// conjunction would be rebuilt whole at each literal, as the variables
// found come last in the order. The literals d implies are then those of
// the core and the others; a member cofactored by them reads none of the
// others, so it is constant on d when it is on the core.
class growing_assumption {
 public:
  growing_assumption(bddpp_manager* m, const bdd& d)
      : m_(m), literals_(static_cast<size_t>(m->Nb_bdd_vars()), 2)
  {
      set_core(d);
  }

  void add(long v, bool value)
  {
      bdd x = m_->Bdd_var_by_index(v);
      if (!value) x = m_->Bdd_not(x);
      if (core_vars_.count(v) != 0)
          set_core(m_->Bdd_and(core_, x));
      else if (literals_[v] == 2)
          literals_[v] = value ? 1 : 0;
      else if (literals_[v] != (value ? 1 : 0))
          set_core(m_->Bdd_zero());
  }

  // f on the points of d: exact for any d, a cofactor when d is a cube, a
  // constant whenever f is constant on d.
  bdd reduce_exactly(const bdd& f)
  {
      // d is 0: every implication holds.
      if (m_->Bdd_is_zero_tautologic(core_)) return m_->Bdd_is_tautology(f) ? f : m_->Bdd_one();
      bdd r = f;
      if (reads_fixed(f)) {
          int polarity = 1;
          bdd_node* n = m_->Bdd_cube_reduce(f.link_type(), f.node(), literals_.data(), polarity);
          r = bdd(m_, polarity, n);
      }
      if (m_->Bdd_is_tautology(r) || !reads_core(r)) return r;
      if (m_->Bdd_imply(core_, r)) return m_->Bdd_one();
      if (m_->Bdd_imply(core_, m_->Bdd_not(r))) return m_->Bdd_zero();
      return r;
  }

 private:
  void set_core(const bdd& core)
  {
      for (const auto& l : core_implied_) literals_[l.first] = 2;
      core_ = core;
      core_vars_ = m_->set_of_index_depend_on(core);
      m_->Bdd_implied_literals(core, core_implied_);
      for (const auto& l : core_implied_) literals_[l.first] = l.second;
  }
  bool reads_fixed(const bdd& f) const
  {
      for (long v : f.node()->internal_var_index_dep)
          if (literals_[v] != 2) return true;
      return false;
  }
  bool reads_core(const bdd& f) const
  {
      for (long v : f.node()->internal_var_index_dep)
          if (core_vars_.count(v) != 0) return true;
      return false;
  }

  bddpp_manager* m_;
  bdd core_;
  std::set<long> core_vars_;
  std::vector<std::pair<long, int>> core_implied_;
  std::vector<int> literals_;  // implied by d: 0, 1, or 2 for none
};

// An empty handle assumes nothing.
bdd or_one(bddpp_manager* m, const bdd& f)
{
    return f.node() == nullptr ? m->Bdd_one() : f;
}

// Sets the shared-manager flag for the life of a work copy and puts it back.
class work_copy {
 public:
  explicit work_copy(Bddexpressionwood* w) : wood_(w), flag_(w->shared_manager)
  {
      wood_->shared_manager = 1;
      copy_ = new Bddexpressionwood(wood_);
  }
  ~work_copy()
  {
      delete copy_;
      wood_->shared_manager = flag_;
  }
  work_copy(const work_copy&) = delete;
  work_copy& operator=(const work_copy&) = delete;
  Bddexpressionwood* get() { return copy_; }

 private:
  Bddexpressionwood* wood_;
  int flag_;
  Bddexpressionwood* copy_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Copies between managers

bdd b_automaton::bdd_isomorphe(bddpp_manager* target, bdd f, int* index_map)
{
    if (f.node() == nullptr || f.manager_ref() == nullptr || target == nullptr) return bdd();
    bddpp_manager* m = f.manager_ref();
    // One result per node (for its plain polarity): a node shared by many
    // paths is rebuilt once.
    std::unordered_map<const bdd_node*, bdd> done;
    bool failed = false;
    std::function<bdd(const bdd&)> rebuild = [&](const bdd& g) -> bdd {
        const bdd_node* n = g.node();
        bdd plain;
        auto it = done.find(n);
        if (it != done.end()) {
            plain = it->second;
        } else if (n->internal_var_index == -1) {
            plain = target->Bdd_one();
        } else {
            bdd h(m, 1, const_cast<bdd_node*>(n));
            long v = n->internal_var_index;
            long to = index_map != nullptr ? index_map[v] : v;
            if (to < 0 || to >= target->Nb_bdd_vars()) {
                if (!failed)
                    std::cerr << "dans b_automaton::bdd_isomorphe() : variable " << v
                              << " sans correspondance !" << std::endl;
                failed = true;
                return target->Bdd_zero();
            }
            bdd t = rebuild(m->Bdd_then(h));
            bdd e = rebuild(m->Bdd_else(h));
            bdd x = target->Bdd_var_by_index(to);
            plain = target->Bdd_or(target->Bdd_and(target->Bdd_not(x), e),
                                   target->Bdd_and(x, t));
            done.emplace(n, plain);
        }
        return g.link_type() < 0 ? target->Bdd_not(plain) : plain;
    };
    bdd r = rebuild(f);
    return failed ? bdd() : r;
}

// ---------------------------------------------------------------------------
// Forgetting the inputs

// The equations of outputs and next-state variables stay registered even
// when they become constant: removing them would leave those variables
// undefined.
void b_automaton::forget_exist_inputs()
{
    if (wood == nullptr || nb_in <= 0) return;
    std::list<int> keep{kept_equations};
    for (int i = 0; i < nb_in; i++)
        wood->reduce_expressions_when_var_forgotten_by_exist_op(index_input(i), keep);
    layout_valid_ = false;  // members changed in place: the step's copy is stale
}

void b_automaton::forget_forall_inputs()
{
    if (wood == nullptr || nb_in <= 0) return;
    std::list<int> keep{kept_equations};
    for (int i = 0; i < nb_in; i++)
        wood->reduce_expressions_when_var_forgotten_by_forall_op(index_input(i), keep);
    layout_valid_ = false;  // members changed in place: the step's copy is stale
}

// ---------------------------------------------------------------------------
// Initial state and symbolic steps

bdd b_automaton::bdd_etat_init()
{
    if (wood == nullptr) return bdd();
    bddpp_manager* m = wood->pbddman;
    bdd cube = m->Bdd_one();
    for (int i = 0; i < nb_sv; i++) {
        long idx = index_state_var(i);
        if (idx < 0) continue;
        bdd x = m->Bdd_var_by_index(idx);
        // An unknown initial value (2) constrains nothing.
        if (initial_values[i] == 1)
            cube = m->Bdd_and(cube, x);
        else if (initial_values[i] == 0)
            cube = m->Bdd_and(cube, m->Bdd_not(x));
    }
    return cube;
}

// The values of the next-state variables (one per latch) and of the outputs
// in a simplified work forest: 0 or 1 for a constant member, kOpen for a
// member left open. A variable without equation takes the value the context
// forces on it, if any (a latch fed by an input or by another latch), else
// kFree: it stays out of the cube, as it stays unknown in the value-vector
// step.
void b_automaton::symbolic_values(Bddexpressionwood* f, const bdd& context,
                                  std::vector<int>& next_values, std::vector<int>& output_values)
{
    bddpp_manager* m = wood->pbddman;
    auto value_of = [&](long idx) -> int {
        Bddexpression* e = equation_of(f, idx);
        if (has_member(e)) {
            if (m->Bdd_is_one_tautologic(e->bddexp)) return 1;
            if (m->Bdd_is_zero_tautologic(e->bddexp)) return 0;
            return kOpen;
        }
        if (idx < 0 || context.node() == nullptr) return kFree;
        bdd x = m->Bdd_var_by_index(idx);
        if (m->Bdd_imply(context, x)) return 1;
        if (m->Bdd_imply(context, m->Bdd_not(x))) return 0;
        return kFree;
    };
    next_values.assign(static_cast<size_t>(nb_sv), kFree);
    for (int i = 0; i < nb_sv; i++) next_values[i] = value_of(index_next_state_var(i));
    output_values.assign(static_cast<size_t>(nb_out), kFree);
    for (int j = 0; j < nb_out; j++) output_values[j] = value_of(index_output(j));
}

// The cubes of the values: an open member is reported and makes complete
// false.
void b_automaton::symbolic_cubes(const std::vector<int>& next_values,
                                 const std::vector<int>& output_values, bdd& next_state,
                                 bdd& output_cube, bool& complete)
{
    bddpp_manager* m = wood->pbddman;
    next_state = m->Bdd_one();
    for (int i = 0; i < nb_sv; i++) {
        int v = next_values[i];
        if (v == kOpen) {
            std::cerr << "no possible evaluation for index " << i << std::endl;
            complete = false;
        }
        long s = index_state_var(i);
        if ((v != 0 && v != 1) || s < 0) continue;
        bdd x = m->Bdd_var_by_index(s);
        next_state = m->Bdd_and(next_state, v == 1 ? x : m->Bdd_not(x));
    }
    output_cube = m->Bdd_one();
    for (int j = 0; j < nb_out; j++) {
        int v = output_values[j];
        if (v == kOpen) {
            std::cerr << "no possible evaluation for output index " << j << std::endl;
            complete = false;
        }
        long o = index_output(j);
        if ((v != 0 && v != 1) || o < 0) continue;
        bdd x = m->Bdd_var_by_index(o);
        output_cube = m->Bdd_and(output_cube, v == 1 ? x : m->Bdd_not(x));
    }
}

void b_automaton::symbolic_cubes(Bddexpressionwood* f, const bdd& context, bdd& next_state,
                                 bdd& output_cube, bool& complete)
{
    std::vector<int> next_values, output_values;
    symbolic_values(f, context, next_values, output_values);
    symbolic_cubes(next_values, output_values, next_state, output_cube, complete);
}

bdd b_automaton::evaluation_etat_suivant(bdd& assertion_param, int, bdd* outputs_param)
{
    if (wood == nullptr) {
        if (outputs_param != nullptr) *outputs_param = bdd();
        return bdd();
    }
    bddpp_manager* m = wood->pbddman;
    bdd assumed = or_one(m, assertion_param);
    // No state satisfies the assertion: no next state, no output.
    if (m->Bdd_is_zero_tautologic(assumed)) {
        if (outputs_param != nullptr) *outputs_param = assumed;
        return assumed;
    }
    // Reduction is exact under a cube only (under any other assertion a
    // member reduced to 0 is 0 on some of its points): one work copy per
    // disjoint cube, and a value holds when every cube gives it.
    std::list<int> keep{kept_equations};
    std::vector<int> next_values, output_values;
    if (m->Bdd_is_tautology(assumed) || m->Bdd_is_cube(assumed)) {
        work_copy copy(wood);
        copy.get()->reduce_expressions(assumed, keep);
        symbolic_values(copy.get(), assumed, next_values, output_values);
    } else {
        // A member that differs between cubes is open under the assertion;
        // a variable without one is just not forced.
        auto merge_values = [&](std::vector<int>& all, const std::vector<int>& one,
                                long (b_automaton::*index)(int) const) {
            for (size_t i = 0; i < all.size(); i++) {
                if (all[i] == one[i]) continue;
                long idx = (this->*index)(static_cast<int>(i));
                all[i] = has_member(equation_of(wood, idx)) ? kOpen : kFree;
            }
        };
        auto open = [](const std::vector<int>& values) {
            return std::find(values.begin(), values.end(), kOpen) != values.end();
        };
        // Past two cubes that settle nothing, the literals every cube shares
        // are reduced once, in a copy that each cube's copy starts from. The
        // values stay the same when the assertion reads no variable that has
        // an equation: the cofactors compose and the same constants are
        // found. (A cube that fixes such a variable against its equation
        // would otherwise see it replaced by its value before its literal.)
        std::unique_ptr<work_copy> common;
        Bddexpressionwood* source = wood;
        auto reads_defined = [&](const bdd& f) {
            for (long v : f.node()->internal_var_index_dep)
                if (equation_of(wood, v) != nullptr) return true;
            return false;
        };
        bdd_disjoint_cubes cubes(assumed);
        int visited = 0;
        for (bdd cube; cubes.next(cube); visited++) {
            if (visited == 2 && !reads_defined(assumed)) {
                bdd shared = implied_cube(m, assumed);
                if (!m->Bdd_is_one_tautologic(shared)) {
                    common.reset(new work_copy(wood));
                    common->get()->reduce_expressions(shared, keep);
                    source = common->get();
                }
            }
            work_copy copy(source);
            copy.get()->reduce_expressions(cube, keep);
            std::vector<int> nv, ov;
            symbolic_values(copy.get(), cube, nv, ov);
            if (visited == 0) {
                next_values = nv;
                output_values = ov;
            } else {
                merge_values(next_values, nv, &b_automaton::index_next_state_var);
                merge_values(output_values, ov, &b_automaton::index_output);
            }
            // An open member stays open whatever the other cubes give: the
            // step fails, and the members found so far say why.
            if (open(next_values) || open(output_values)) break;
        }
    }
    bdd next_state, output_cube;
    bool complete = true;
    symbolic_cubes(next_values, output_values, next_state, output_cube, complete);
    // A cube with a literal missing would read as "don't care": an open
    // member makes the step fail, as an unknown value does in the
    // value-vector step.
    if (!complete) {
        next_state = bdd();
        output_cube = bdd();
    }
    if (outputs_param != nullptr) *outputs_param = output_cube;
    return next_state;
}

int b_automaton::evaluation_etats_suivants(bdd& assertion_param, bdd* conditions,
                                           bdd* next_states, bdd* outputs_param, int capacity)
{
    if (wood == nullptr) return 0;
    bddpp_manager* m = wood->pbddman;
    bdd assumed = or_one(m, assertion_param);
    if (m->Bdd_is_zero_tautologic(assumed)) return 0;
    std::list<int> keep{kept_equations};
    int saved_flag = wood->shared_manager;
    wood->shared_manager = 1;

    struct branch {
        Bddexpressionwood* forest;
        bdd condition;
    };
    std::deque<branch> queue;
    // Reduction is exact under a cube only: an assertion that is not one
    // starts one branch per disjoint cube of it, under that cube; a cube
    // starts one branch under no condition.
    std::vector<bdd> starts = cube_parts(m, assumed);
    bool one_cube = starts.size() == 1;
    for (const bdd& c : starts) {
        Bddexpressionwood* f = new Bddexpressionwood(wood);
        f->reduce_expressions(c, keep);
        queue.push_back({f, one_cube ? m->Bdd_one() : c});
    }

    int count = 0;
    while (!queue.empty()) {
        branch b = queue.front();
        queue.pop_front();
        bdd h = b.forest->reduce_proposition_by_assertion();
        if (m->Bdd_is_one_tautologic(h)) {
            bdd next_state, output_cube;
            bool complete = true;
            bdd context = m->Bdd_and(assumed, b.condition);
            symbolic_cubes(b.forest, context, next_state, output_cube, complete);
            if (!complete) {
                next_state = bdd();
                output_cube = bdd();
            }
            // Only what the caller said it has room for is written.
            if (count < capacity) {
                if (conditions != nullptr) conditions[count] = b.condition;
                if (next_states != nullptr) next_states[count] = next_state;
                if (outputs_param != nullptr) outputs_param[count] = output_cube;
            }
            count++;
            delete b.forest;
            continue;
        }
        // Split on the implicant and on the disjoint cubes of its negation,
        // so that every branch is reduced under a cube.
        std::vector<bdd> parts = implicant_split(m, h);
        for (size_t k = 0; k < parts.size(); k++) {
            Bddexpressionwood* f =
                (k + 1 == parts.size()) ? b.forest : new Bddexpressionwood(b.forest);
            f->reduce_expressions(parts[k], keep);
            queue.push_back({f, m->Bdd_and(b.condition, parts[k])});
        }
    }
    wood->shared_manager = saved_flag;
    return count;
}

// ---------------------------------------------------------------------------
// Input sensitivity

std::list<bdd> b_automaton::sensibilite_entrees(bdd state, long index)
{
    std::list<bdd> result;
    std::cerr << "call sensibilite_entrees()" << std::endl;
    if (wood == nullptr || state.node() == nullptr) {
        std::cerr << "sensibilite terminee ..." << std::endl;
        return result;
    }
    bddpp_manager* m = wood->pbddman;
    std::cerr << "SENSIBILITE ENTREES pour ETAT:" << std::endl;
    std::cerr << sop(m, state) << std::endl;

    std::list<long> order = wood->latest_sort();
    std::set<long> needed;
    if (index >= 0 && index < wood->Nb_bdd_vars()) {
        needed = wood->up_dependances(index, 0, std::set<long>());
        // The variable itself too: without it, a variable that reads only
        // inputs and state variables would need no condition at all.
        needed.insert(index);
    }

    std::deque<bdd> queue{m->Bdd_one()};
    while (!queue.empty()) {
        bdd g = queue.front();
        queue.pop_front();
        bdd start = m->Bdd_and(state, g);
        std::cerr << "---> " << queue.size() << ": " << sop(m, g) << std::endl;
        // No state under this condition: nothing to learn, nothing to split.
        if (m->Bdd_is_zero_tautologic(start)) continue;
        growing_assumption d(m, start);
        bool determined = true;
        for (long v : order) {
            if (!needed.count(v)) continue;
            Bddexpression* e = wood->exp_table[v];
            if (!has_member(e)) continue;
            bdd r = d.reduce_exactly(e->bddexp);
            if (m->Bdd_is_tautology(r)) {
                d.add(v, m->Bdd_is_one_tautologic(r));
            } else {
                std::cerr << "exp bloquante:" << *e << std::endl;
                std::cerr << "apres reduction: " << sop(m, r) << std::endl;
                bdd top = m->Bdd_if(r);
                queue.push_back(m->Bdd_and(g, top));
                queue.push_back(m->Bdd_and(g, m->Bdd_not(top)));
                determined = false;
                break;
            }
        }
        if (determined) result.push_back(g);
    }
    std::cerr << "sensibilite terminee ..." << std::endl;
    return result;
}

std::list<bdd> b_automaton::old_sensibilite_entrees(bdd assertion_param)
{
    std::list<bdd> result;
    std::cerr << "call sensibilite_entrees()" << std::endl;
    if (wood == nullptr) return result;
    bddpp_manager* m = wood->pbddman;
    bdd assumed = or_one(m, assertion_param);
    work_copy copy(wood);
    Bddexpressionwood* f = copy.get();
    // Reduced under the literals the assertion implies: exact on every
    // point of it, whatever its shape. The members are then judged on the
    // assertion itself, so a member that is 0 on some of its points only is
    // not taken for 0.
    f->reduce_expressions(implied_cube(m, assumed));
    if (f->global_tautology()) {
        result.push_back(m->Bdd_one());
        return result;
    }
    std::list<long> order = f->latest_sort();
    std::deque<bdd> queue{m->Bdd_one()};
    while (!queue.empty()) {
        bdd g = queue.front();
        queue.pop_front();
        growing_assumption d(m, m->Bdd_and(assumed, g));
        bool determined = true;
        for (long v : order) {
            Bddexpression* e = f->exp_table[v];
            if (!has_member(e)) continue;
            bdd r = d.reduce_exactly(e->bddexp);
            if (m->Bdd_is_tautology(r)) {
                d.add(v, m->Bdd_is_one_tautologic(r));
            } else {
                std::cerr << "evaluation impossible pour: ";
                Print_debug_bdd(std::cerr, r);
                std::cerr << std::endl;
                // The implicant, then the disjoint cubes of its negation:
                // every queued condition stays a cube.
                for (const bdd& p : implicant_split(m, m->Bdd_one_implicant(r))) {
                    bdd next = m->Bdd_and(g, p);
                    if (m->Bdd_is_zero_tautologic(m->Bdd_and(assumed, next))) continue;
                    std::cerr << "   empilement de " << sop(m, next) << std::endl;
                    queue.push_back(next);
                }
                determined = false;
                break;
            }
        }
        if (determined) {
            std::cerr << "Adding :" << sop(m, g) << std::endl;
            result.push_back(g);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Variables that no output needs

int internal_use_detection(Bddexpressionwood* forest, int* used, int index)
{
    if (forest == nullptr || used == nullptr) return 0;
    if (index < 0 || index >= forest->Nb_bdd_vars()) return 0;
    Bddexpression* e = forest->Exp_table()[index];
    if (e == nullptr) return 0;
    // An explicit stack: chains of equations can be far deeper than the
    // call stack allows.
    int marked = 0;
    std::vector<long> stack{index};
    std::set<long> expanded;
    while (!stack.empty()) {
        long i = stack.back();
        stack.pop_back();
        if (!expanded.insert(i).second) continue;
        Bddexpression* eq = forest->Exp_table()[i];
        if (eq == nullptr) continue;
        std::set<long> vars = eq->dependances;
        vars.insert(i);
        for (long k : vars) {
            if (k < 0 || k >= forest->Nb_bdd_vars() || used[k] != 0) continue;
            used[k] = 1;
            marked = 1;
            stack.push_back(k);
        }
    }
    return marked;
}

int* b_automaton::useless_clean()
{
    std::cerr << "b_automaton::useless_clean() A CONTROLER ..." << std::endl;
    long n = nb_variables();
    if (n <= 0) return nullptr;
    int* used = new int[n];
    for (long k = 0; k < n; k++) used[k] = 0;
    for (int j = 0; j < nb_out; j++) {
        std::cerr << j << std::endl;
        long o = ident_associe(outputs[j]);
        if (o < 0 || o >= n) continue;
        used[o] = 1;
        internal_use_detection(wood, used, static_cast<int>(o));
    }
    // A needed state variable needs its latch's next-state logic.
    bool marked = true;
    while (marked) {
        marked = false;
        for (int i = 0; i < nb_sv; i++) {
            long s = index_state_var(i), x = index_next_state_var(i);
            if (s >= 0 && s < n && used[s] == 1 && x >= 0 && x < n && used[x] == 0) {
                used[x] = 1;
                marked = true;
            }
        }
        for (long k = 0; k < n; k++)
            if (used[k] == 1 && internal_use_detection(wood, used, static_cast<int>(k)))
                marked = true;
    }

    std::set<long> next_state_indices;
    for (int i = 0; i < nb_sv; i++) next_state_indices.insert(index_next_state_var(i));
    long useless_vars = 0, useless_latches = 0;
    std::cout << "useless_clean report:" << std::endl;
    for (long k = 0; k < n; k++) {
        if (used[k] != 0) continue;
        std::cout << " variable: " << wood->pbddman->Name_var_by_index(k) << std::endl;
        // Whoever reads k is useless too and goes in this same walk.
        wood->readers[k].clear();
        wood->absolute_forget_expression_by_bddid(k);
        std::cerr << "en particulier ici ..." << std::endl;
        if (next_state_indices.count(k))
            useless_latches++;
        else
            useless_vars++;
    }
    std::cout << std::endl;
    std::cout << useless_vars << " useless variables identified ... cancelling" << std::endl;
    std::cout << useless_latches << " useless latches identified ... cancelling" << std::endl;
    return used;
}

// ---------------------------------------------------------------------------
// Breaking combinational loops

int b_automaton::make_sortable(int verbose, int dump, std::fstream& os)
{
    if (verbose) std::cout << "call make_sortable process " << std::endl;
    if (wood == nullptr) return 0;
    std::set<long> pivots;
    for (int i = 0; i < nb_in; i++)
        if (index_input(i) >= 0) pivots.insert(index_input(i));
    for (long id : wood->expression_ids) {
        Bddexpression* e = wood->exp_table[id];
        if (e == nullptr) continue;
        e->early_date = 0;
        e->setLateDate(0);
    }
    wood->update_nb_level(0);
    int ok = 1;
    std::set<long> created = wood->loop_breaking(pivots, ok);
    layout_valid_ = false;
    if (!created.empty()) {
        int grown_count = nb_loc + static_cast<int>(created.size());
        std::string* grown = new std::string[grown_count];
        for (int i = 0; i < nb_loc; i++) grown[i] = locals[i];
        int k = nb_loc;
        for (long idx : created) grown[k++] = wood->pbddman->Name_var_by_index(idx);
        delete[] locals;
        locals = grown;
        nb_loc = grown_count;
        compute_indices();
    }
    if (verbose) std::cout << "   terminated ..." << std::endl;
    if (dump) {
        os << "sorted and expanded wood:" << std::endl;
        os << *wood << std::endl;
    }
    return ok;
}

void b_automaton::export_awaited_inputs()
{
    std::cerr << "A REVOIR ..." << std::endl;
}
