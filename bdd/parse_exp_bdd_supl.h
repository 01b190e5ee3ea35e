#ifndef BDD_PARSE_EXP_BDD_SUPL_H
#define BDD_PARSE_EXP_BDD_SUPL_H

// Driver of the Boolean expression grammar (parse_exp_bdd.y): the parser
// object that the grammar's actions reach through pexp_bdd_parser, the
// hand-written scanner and the error report.

#include <cstddef>
#include <string>

#include "bddpp.h"
#include "parse_exp_bdd.tab.hpp"

class class_exp_bdd_parser {
public:
    bddpp_manager* man;   // variables are looked up and BDDs built here; not owned
    std::string chaine;   // the text; scanned from position on
    std::size_t position; // first character not yet scanned
    std::string toktext;  // text of the last scanned token
    int priorite;         // value of the priority prefix, 0 without one
    bdd* pbddexp;         // result of an accepted parse; owned

    class_exp_bdd_parser(bddpp_manager* man_param);
    ~class_exp_bdd_parser();

    // 0 accepted, 1 rejected, 2 parse stack exhausted.
    int parse(const std::string& texte);
    // Only after an accepted parse.
    bdd bddexpression();
    int prio();

    class_exp_bdd_parser(const class_exp_bdd_parser&) = delete;
    class_exp_bdd_parser& operator=(const class_exp_bdd_parser&) = delete;
};

// Parser of the parse in progress; set by the constructor, so one parse
// runs at a time.
extern class_exp_bdd_parser* pexp_bdd_parser;

int exp_bddlex(EXP_BDDSTYPE* exp_bddlval);
void exp_bdderror(const char* msg);

#endif
