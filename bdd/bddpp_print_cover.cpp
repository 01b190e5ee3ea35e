// Two-level covers of one equation (left variable, right member): a header
// naming the inputs and the output, then one row per product of Bdd_sop.
// BLIF .names blocks and the qlc cover are fixed layouts of the general form.

#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "bddpp.h"

namespace {

// The rows are numbered on fewer digits than the product table allows.
const int cover_max_products = 999999;

}  // namespace

// The output of a cover is a variable: anything else (a constant, a negative
// literal, a function, a handle of another manager) would give a header with
// no valid output name, so the cover is refused.
static bool left_member_is_variable(bddpp_manager* man, bdd left_member) {
  return left_member.manager_ref() == man && man->Bdd_is_var(left_member);
}

// Shared body of the two general members; renaming_table null writes names.
static void pla_print(bddpp_manager* man, const char* member, std::ostream& os,
                      bdd left_member, bdd bdd_v,
                      const std::string& prefixe_var,
                      const std::string& suffixe_var,
                      const std::string& prefixe_eq,
                      const std::string& pre_sep_eq,
                      const std::string& separat_eq,
                      const std::string& suffixe_eq,
                      const std::string& sep_table, int opt,
                      long* renaming_table) {
  if (!left_member_is_variable(man, left_member)) {
    std::cerr << "error in bddpp_manager::" << member
              << "(): left member is not a variable, cover not written"
              << std::endl;
    return;
  }
  long nvars = man->Nb_bdd_vars();
  long nalloc = nvars > 0 ? nvars : 1;
  int* inputs = new int[nalloc];
  int* lit = new int[nalloc];
  std::string output;
  long out_index = man->Bdd_if_index(left_member);
  if (renaming_table != nullptr)
    output = std::to_string(renaming_table[out_index]);
  else
    output = man->Name_var_by_bdd(left_member);

  std::vector<bdd> table;
  man->Present_variables(bdd_v, inputs);
  int n = man->Bdd_sop_vector(bdd_v, table, opt);
  if (n > cover_max_products) {
    std::cerr << "internal error in void bdd_manager::PLA_print...(ostream &, bdd)"
              << std::endl;
    std::cerr << " product term number exceded limit" << std::endl;
    exit(1);
  }

  os << prefixe_eq;
  bool any_input = false;
  for (long i = 0; i < nvars; i++) {
    if (inputs[i] != 1) continue;
    any_input = true;
    os << prefixe_var;
    if (renaming_table != nullptr)
      os << renaming_table[i];
    else
      os << man->internal_names_table[i];
    os << suffixe_var << " ";
  }
  os << prefixe_var << output << suffixe_var << pre_sep_eq;

  if (!any_input) {
    os << (man->Bdd_is_zero_tautologic(bdd_v) ? "0" : "1") << suffixe_eq;
  } else {
    for (int k = 0; k < n; k++) {
      man->Bdd_to_literals(table[k], lit);
      for (long i = 0; i < nvars; i++) {
        if (inputs[i] != 1) continue;
        if (lit[i] == 1)
          os << "1";
        else if (lit[i] == 0)
          os << "0";
        else
          os << "-";
        os << sep_table;
      }
      os << " 1";
      os << (k == n - 1 ? suffixe_eq : separat_eq);
    }
  }
  delete[] inputs;
  delete[] lit;
}

void bddpp_manager::PLA_print_pref_suff(
    std::ostream& os, bdd left_member, bdd bdd_v,
    const std::string& prefixe_var, const std::string& suffixe_var,
    const std::string& prefixe_eq, const std::string& pre_sep_eq,
    const std::string& separat_eq, const std::string& suffixe_eq,
    const std::string& sep_table, int opt) {
  pla_print(this, "PLA_print_pref_suff", os, left_member, bdd_v, prefixe_var,
            suffixe_var, prefixe_eq, pre_sep_eq, separat_eq, suffixe_eq,
            sep_table, opt, nullptr);
}

void bddpp_manager::PLA_print_pref_suff_with_renaming(
    std::ostream& os, bdd left_member, bdd bdd_v,
    const std::string& prefixe_var, const std::string& suffixe_var,
    const std::string& prefixe_eq, const std::string& pre_sep_eq,
    const std::string& separat_eq, const std::string& suffixe_eq,
    const std::string& sep_table, int opt, long* renaming_table) {
  pla_print(this, "PLA_print_pref_suff_with_renaming", os, left_member, bdd_v,
            prefixe_var, suffixe_var, prefixe_eq, pre_sep_eq, separat_eq,
            suffixe_eq, sep_table, opt, renaming_table);
}

void bddpp_manager::BLIF_print(std::ostream& os, bdd left_member, bdd bdd_v,
                               int opt) {
  PLA_print_pref_suff(os, left_member, bdd_v, "", "", ".names  ", "\n", "\n",
                      "\n", "", opt);
}

void bddpp_manager::QLC_print(std::ostream& os, long* renaming_table,
                              bdd left_member, bdd bdd_v, int opt) {
  PLA_print_pref_suff_with_renaming(os, left_member, bdd_v, "", "", "", ":\n",
                                    ",\n", ";\n", " ", opt, renaming_table);
}
