// Sum-of-products texts of a BDD: products from Bdd_sop joined by the
// caller's operator texts, which are written verbatim (blanks included).

#include <ostream>
#include <string>
#include <vector>

#include "Stringpp.h"
#include "bddpp.h"

namespace {

// A null operator text writes nothing, like an empty one.
inline const char* txt(const char* s) { return s != nullptr ? s : ""; }

// The literals of a product (neither constant) joined by and_op; name(i)
// gives the text of variable i.
template <class Name>
std::string product_literals(bddpp_manager* man, bdd bdd_v, const char* and_op,
                             const char* not_prefixe_op,
                             const char* not_postfixe_op, Name name) {
  // The names table only knows this manager's variables.
  if (bdd_v.node() != nullptr && bdd_v.manager_ref() != man) return "";
  // Each pair holds a variable index and its polarity: 0 marks a negated literal, any other value
  // a plain one.
  std::vector<std::pair<long, int>> lits;
  // The link type goes with the node because the polarity is carried by the handle and not by the
  // node alone; dropping it would lose a complement.
  man->Bdd_node_to_literal_list(bdd_v.link_type(), bdd_v.node(), lits);
  std::string s;
  bool first = true;
  // The literals keep the order of the list. With and_op ".", an empty not_prefixe_op and
  // not_postfixe_op "'", the pairs (a, 1) and (b, 0) give "a.b'".
  for (const auto& lit : lits) {
    // The operator is written before every literal but the first, so a single literal comes out
    // with no operator at all.
    if (!first) s += txt(and_op);
    first = false;
    if (lit.second == 0) s += txt(not_prefixe_op);
    s += name(lit.first);
    if (lit.second == 0) s += txt(not_postfixe_op);
  }
  return s;
}

}  // namespace

// ---- products --------------------------------------------------------------

std::string bddpp_manager::Print_product_to_String_pref_suff(
    const char* and_op, const char* not_prefixe_op, const char* not_postfixe_op,
    bdd bdd_v, const char* prefixe, const char* suffixe) {
  // The constants must be settled before the literals are asked for: they have none to join, and
  // product_literals expects neither of them. These two texts are fixed, whatever operators the
  // caller passes.
  if (Bdd_is_zero_tautologic(bdd_v)) return "0";
  if (Bdd_is_one_tautologic(bdd_v)) return "1";
  // A product whose handle belongs to another manager comes back as an empty text, not as "0" or
  // "1".
  return product_literals(this, bdd_v, and_op, not_prefixe_op, not_postfixe_op,
                          [&](long i) {
                            // The prefix and suffix sit next to the name, inside the negation
                            // texts: with not_prefixe_op "!", prefixe "x_" and a negated variable
                            // a, the result is "!x_a". Both go through txt because adding a null
                            // char pointer to a std::string is undefined.
                            return txt(prefixe) + internal_names_table[i] +
                                   txt(suffixe);
                          });
}

std::string bddpp_manager::Print_product_to_String(const char* and_op,
                                                   const char* not_prefixe_op,
                                                   const char* not_postfixe_op,
                                                   bdd bdd_v) {
  return Print_product_to_String_pref_suff(and_op, not_prefixe_op,
                                           not_postfixe_op, bdd_v, "", "");
}

void bddpp_manager::Print_product(const char* and_op, const char* not_prefixe_op,
                                  const char* not_postfixe_op, std::ostream& os,
                                  bdd bdd_v) {
  // The product is built as one string before it is inserted, so a field width set on the stream
  // applies to the whole product and not to its first piece.
  os << Print_product_to_String_pref_suff(and_op, not_prefixe_op,
                                          not_postfixe_op, bdd_v, "", "");
}

void bddpp_manager::Print_product_pref_suff(const char* and_op,
                                            const char* not_prefixe_op,
                                            const char* not_postfixe_op,
                                            std::ostream& os, bdd bdd_v,
                                            const char* prefixe,
                                            const char* suffixe) {
  os << Print_product_to_String_pref_suff(and_op, not_prefixe_op,
                                          not_postfixe_op, bdd_v, prefixe,
                                          suffixe);
}

// ---- sums ------------------------------------------------------------------

std::string bddpp_manager::Print_sop_to_String_pref_suff(
    const char* or_op, const char* and_op, const char* not_prefixe_op,
    const char* not_postfixe_op, bdd bdd_v, const char* prefixe,
    const char* suffixe, int opt) {
  std::vector<bdd> table;
  // The count n drives everything below: the products are table[0] to table[n - 1].
  int n = Bdd_sop_vector(bdd_v, table, opt);
  std::string s;
  // A sum without products is false, hence "0". This also protects the read of table[0] in the
  // other branch.
  if (n < 1) {
    s = "0";
  } else {
    // The first product is written outside the loop so that or_op falls only between products:
    // a.b' and c joined by " + " give "a.b' + c".
    s = Print_product_to_String_pref_suff(and_op, not_prefixe_op,
                                          not_postfixe_op, table[0], prefixe,
                                          suffixe);
    for (int k = 1; k < n; k++) {
      // No brackets are added around the products. Either and_op binds tighter than or_op in the
      // target language, or the caller puts the brackets into the operator text, as the VHDL
      // printer does.
      s += txt(or_op);
      s += Print_product_to_String_pref_suff(and_op, not_prefixe_op,
                                             not_postfixe_op, table[k], prefixe,
                                             suffixe);
    }
  }
  return s;
}

std::string bddpp_manager::Print_sop_to_String(const char* or_op,
                                               const char* and_op,
                                               const char* not_prefixe_op,
                                               const char* not_postfixe_op,
                                               bdd bdd_v, int opt) {
  return Print_sop_to_String_pref_suff(or_op, and_op, not_prefixe_op,
                                       not_postfixe_op, bdd_v, "", "", opt);
}

void bddpp_manager::Print_sop(const char* or_op, const char* and_op,
                              const char* not_prefixe_op,
                              const char* not_postfixe_op, std::ostream& os,
                              bdd bdd_v, int opt) {
  os << Print_sop_to_String_pref_suff(or_op, and_op, not_prefixe_op,
                                      not_postfixe_op, bdd_v, "", "", opt);
}

void bddpp_manager::Print_sop_pref_suff(const char* or_op, const char* and_op,
                                        const char* not_prefixe_op,
                                        const char* not_postfixe_op,
                                        std::ostream& os, bdd bddf,
                                        const char* prefixe,
                                        const char* suffixe, int opt) {
  os << Print_sop_to_String_pref_suff(or_op, and_op, not_prefixe_op,
                                      not_postfixe_op, bddf, prefixe, suffixe,
                                      opt);
}

// ---- array-element literals ------------------------------------------------

void bddpp_manager::Print_cat_product(const char* and_op,
                                      const char* not_prefixe_op,
                                      const char* not_postfixe_op,
                                      std::ostream& os, bdd bdd_v,
                                      const std::string& contextname) {
  // The same constant rule as in Print_product_to_String_pref_suff, repeated here because this
  // path calls product_literals directly.
  if (Bdd_is_zero_tautologic(bdd_v)) {
    os << "0";
    return;
  }
  if (Bdd_is_one_tautologic(bdd_v)) {
    os << "1";
    return;
  }
  // Only the naming differs from the other product printers: a literal is written as an array
  // element, using the variable's index and never its name. With contextname "v" and
  // not_prefixe_op "!", the negated variable 3 becomes "!v[3]".
  os << product_literals(this, bdd_v, and_op, not_prefixe_op, not_postfixe_op,
                         [&](long i) {
                           // The cast relies on the index being zero or more; a negative one would
                           // wrap to a huge number.
                           return contextname + "[" +
                                  unslong2S(static_cast<unsigned long>(i)) + "]";
                         });
}

void bddpp_manager::Print_cat_sop(const char* or_op, const char* and_op,
                                  const char* not_prefixe_op,
                                  const char* not_postfixe_op, std::ostream& os,
                                  bdd bdd_v, const std::string& contextname,
                                  int opt) {
  std::vector<bdd> table;
  // This repeats the layout of Print_sop_to_String_pref_suff instead of calling it, since that
  // member writes variable names. Here each piece goes straight to the stream.
  int n = Bdd_sop_vector(bdd_v, table, opt);
  // As in the string version, an empty table stands for false and must not reach table[0].
  if (n < 1) {
    os << "0";
  } else {
    Print_cat_product(and_op, not_prefixe_op, not_postfixe_op, os, table[0],
                      contextname);
    for (int k = 1; k < n; k++) {
      os << txt(or_op);
      Print_cat_product(and_op, not_prefixe_op, not_postfixe_op, os, table[k],
                        contextname);
    }
  }
}

// ---- fixed target languages ------------------------------------------------

std::string bddpp_manager::Print_sop_to_ESTEREL_String(bdd bdd_v, int opt) {
  // The constants are caught first because the general printer would write them as "0" and "1". In
  // Esterel the signal tick is present at every instant, so it serves as true and its negation as
  // false.
  if (Bdd_is_zero_tautologic(bdd_v)) return "not tick";
  if (Bdd_is_one_tautologic(bdd_v)) return "tick";
  // In Esterel "and" binds tighter than "or", so the products can be joined without brackets.
  return Print_sop_to_String_pref_suff(" or ", " and ", "not ", "", bdd_v, "",
                                       "", opt);
}

std::string bddpp_manager::Print_sop_to_VHDL_String(bdd bdd_v, int opt) {
  // VHDL writes bit values as quoted characters, so the plain "0" and "1" of the general printer
  // would be read as integers.
  if (Bdd_is_zero_tautologic(bdd_v)) return "'0'";
  if (Bdd_is_one_tautologic(bdd_v)) return "'1'";
  // VHDL refuses "and" mixed with "or" without brackets. The or text therefore closes one product
  // and opens the next: a.b and c' first give "a and b) or (not c", and the outer pair added below
  // completes it to "(a and b) or (not c)".
  std::string s = Print_sop_to_String_pref_suff(") or (", " and ", "not ", "",
                                                bdd_v, "", "", opt);
  // A single product needs no brackets; several are bracketed as a whole.
  if (contains(s, ") or (")) s = "(" + s + ")";
  return s;
}
