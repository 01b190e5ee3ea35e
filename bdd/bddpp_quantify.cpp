// Reduction by an assertion, evaluation and truth tables over it, and
// quantification of one variable.

#include "bddpp.h"

bdd bddpp_manager::Bdd_reduce(bdd f, bdd assertion) {
  if (!exists_common_variables(f, assertion)) return f;
  if (Bdd_is_cube(assertion)) return Bdd_cube_reduce(f, assertion);
  // The assertion as disjoint cubes, one satisfying path at a time; the
  // result is the conjunction of the cofactors of f by each of them.
  bdd result = Bdd_one();
  bdd rest = assertion;
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd cube = Bdd_satisfy(rest);
    bdd cofactor = Bdd_cube_reduce(f, cube);
    bdd next_result = Bdd_and(result, cofactor);
    result = next_result;
    bdd not_cube = Bdd_not(cube);
    bdd next_rest = Bdd_and(rest, not_cube);
    rest = next_rest;
  }
  return result;
}

bdd bddpp_manager::Bdd_eval(bdd bddf, int* table_literals) {
  bdd cube = Literals_to_bdd(table_literals);
  return Bdd_reduce(bddf, cube);
}

namespace {

// Number of rows of a truth table over nb_entrees functions: the rows are
// numbered by an int, so 31 entries or more (and negative counts) give none.
int truth_table_rows(int nb_entrees) {
  if (nb_entrees < 0 || nb_entrees >= 31) return 0;
  return 1 << nb_entrees;
}

}  // namespace

void bddpp_manager::Truth_table(bdd f, int nb_entrees, bdd* table_vars, char* tverite) {
  int rows = truth_table_rows(nb_entrees);
  for (int n = 0; n < rows; n++) {
    bdd m = Minterm(n, nb_entrees, table_vars);
    bdd r = Bdd_reduce(f, m);
    if (Bdd_is_one_tautologic(r))
      tverite[n] = '1';
    else if (Bdd_is_zero_tautologic(r))
      tverite[n] = '0';
    else
      tverite[n] = '?';
  }
}

void bddpp_manager::Bdd_truth_table(bdd f, int nb_entrees, bdd* table_vars, bdd* tverite) {
  int rows = truth_table_rows(nb_entrees);
  for (int n = 0; n < rows; n++) {
    bdd m = Minterm(n, nb_entrees, table_vars);
    tverite[n] = Bdd_reduce(f, m);
  }
}

namespace {

// The two cofactors of f on the literal, joined by or (exist) or by and (for
// all); anything but a literal, or a variable f ignores, leaves f as it is.
bdd quantify_literal(bddpp_manager& m, bdd f, bdd literal, bool exist) {
  if (!m.Bdd_is_var(literal) && !m.Bdd_is_negvar(literal)) return f;
  if (!m.Bdd_depends_on(f, literal)) return f;
  bdd r1 = m.Bdd_cube_reduce(f, literal);
  bdd not_var = m.Bdd_not(literal);
  bdd r0 = m.Bdd_cube_reduce(f, not_var);
  return exist ? m.Bdd_or(r0, r1) : m.Bdd_and(r0, r1);
}

}  // namespace

bdd bddpp_manager::Bdd_exist(bdd bddf, bdd bddvar) {
  return quantify_literal(*this, bddf, bddvar, true);
}

bdd bddpp_manager::Bdd_forall(bdd bddf, bdd bddvar) {
  return quantify_literal(*this, bddf, bddvar, false);
}
