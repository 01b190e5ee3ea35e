// Driver of the Boolean expression grammar and the manager's entry point
// Parse_expression.

#include "parse_exp_bdd_supl.h"

#include <iostream>

#include "Stringpp.h"

class_exp_bdd_parser* pexp_bdd_parser = nullptr;

class_exp_bdd_parser::class_exp_bdd_parser(bddpp_manager* man_param)
    : man(man_param), chaine(), position(0), toktext(), priorite(0), pbddexp(nullptr)
{
    pexp_bdd_parser = this;
}

class_exp_bdd_parser::~class_exp_bdd_parser()
{
    delete pbddexp;
}

int class_exp_bdd_parser::parse(const std::string& texte)
{
    chaine = texte;
    position = 0;
    return exp_bddparse();
}

bdd class_exp_bdd_parser::bddexpression()
{
    return *pbddexp;
}

int class_exp_bdd_parser::prio()
{
    return priorite;
}

namespace {

struct exp_bdd_keyword {
    const char* text;
    int token;
};

// Keywords match the whole token, case included.
const exp_bdd_keyword exp_bdd_keywords[] = {
    {"or", TOKEN_OR},   {"OR", TOKEN_OR},   {"+", TOKEN_OR},   {"|", TOKEN_OR},
    {"and", TOKEN_AND}, {"AND", TOKEN_AND}, {".", TOKEN_AND},  {"&", TOKEN_AND},
    {"xor", TOKEN_XOR}, {"XOR", TOKEN_XOR},
    {"xnor", TOKEN_XNOR}, {"XNOR", TOKEN_XNOR},
    {"not", TOKEN_NOT}, {"NOT", TOKEN_NOT}, {"!", TOKEN_NOT},  {"~", TOKEN_NOT},
    {"(", TOKEN_PAR_OUVRANTE}, {"[", TOKEN_PAR_OUVRANTE},
    {")", TOKEN_PAR_FERMANTE}, {"]", TOKEN_PAR_FERMANTE},
    {"<", TOKEN_INF},
    {">", TOKEN_SUP},
    {"0", TOKEN_ZERO},
    {"1", TOKEN_ONE},
};

} // namespace

int exp_bddlex(EXP_BDDSTYPE* exp_bddlval)
{
    (void)exp_bddlval;
    class_exp_bdd_parser* p = pexp_bdd_parser;
    // Cuts tokens as next_Stringtoken does with the blank as separator, but
    // moves a position instead of copying the rest of the text at every
    // token, which made a long text cost quadratic time.
    const std::string& s = p->chaine;
    const std::size_t n = s.size();
    std::size_t i = p->position;
    while (i < n && s[i] == ' ') ++i;
    if (i >= n) {
        // The end, or a rest of blanks (one blank as its token): either
        // ends the text, so that trailing blanks are no token left over.
        p->toktext = p->position < n ? " " : "";
        p->position = n;
        return 0;
    }
    std::size_t j = i + 1;
    if (est_lc(s[i]))
        while (j < n && s[j] != ' ' && est_lc(s[j])) ++j;
    p->toktext.assign(s, i, j - i);
    p->position = j;
    for (const exp_bdd_keyword& k : exp_bdd_keywords) {
        if (p->toktext == k.text) return k.token;
    }
    return TOKEN_STRING;
}

void exp_bdderror(const char* msg)
{
    std::cerr << msg << std::endl;
}

bdd bddpp_manager::Parse_expression(const std::string& chaine, int* pprio, int* perror)
{
    *pprio = 0;
    if (chaine.empty()) {
        std::cerr << "PARSING ERROR about expression: \"\": empty expression!" << std::endl;
        *perror = 1;
        return Bdd_zero();
    }
    if (chaine.find('/') != std::string::npos) {
        std::cerr << "PARSING ERROR about expression: \"" << chaine << "\": / char detection!" << std::endl;
        *perror = 1;
        return Bdd_zero();
    }
    if (char_occurences(chaine, '(') != char_occurences(chaine, ')')) {
        std::cerr << "PARSING ERROR about expression: \"" << chaine << "\": bad parenthesing!" << std::endl;
        *perror = 1;
        return Bdd_zero();
    }
    class_exp_bdd_parser parser(this);
    *perror = parser.parse(chaine);
    if (*perror != 0) {
        std::cerr << "PARSING ERROR about expression: \"" << chaine << "\"" << std::endl;
        return Bdd_zero();
    }
    *pprio = parser.prio();
    return parser.bddexpression();
}
