/* Boolean expression grammar: an optional priority prefix "<" value ">"
   followed by an expression over the variables of a bddpp_manager.
   The actions build the BDD through the parser object pexp_bdd_parser. */

%define api.pure full
%define api.prefix {exp_bdd}
%define parse.error verbose

%code requires {
#include <list>
#include "String.h"
class bdd;
}

%code {
#include <climits>
#include <iostream>
#include "bddpp.h"
#include "Stringpp.h"
#include "parse_exp_bdd_supl.h"

/* A priority is "other"/"default" (-1) or a positive int written in
   decimal; 0 and values beyond an int are refused. */
static int exp_bdd_priority_digits(const std::string& tok, int* value)
{
    unsigned long long v = 0;
    for (char c : tok) {
        v = v * 10 + (unsigned long long)(c - '0');
        if (v > (unsigned long long)INT_MAX) return 0;
    }
    if (v == 0) return 0;
    *value = (int)Stol(tok);
    return 1;
}
}

%union {
    int u_int;
    bdd* u_p_bdd;
    std::list<String>* u_plist_String;
    String* u_p_String;
}

/* The end token keeps the name the error messages have always shown. */
%token END 0 "$end"
%token TOKEN_OR 258
%token TOKEN_AND 259
%token TOKEN_XOR 260
%token TOKEN_XNOR 261
%token TOKEN_IMPL 262
%token TOKEN_FNOT 263
%token TOKEN_NOT 264
%token TOKEN_PAR_OUVRANTE 265
%token TOKEN_PAR_FERMANTE 266
%token TOKEN_INF 267
%token TOKEN_SUP 268
%token TOKEN_STRING 269
%token TOKEN_ZERO 270
%token TOKEN_ONE 271

%type <u_int> priorite valeur
%type <u_p_bdd> bdd_expression_gen bdd_expression bdd_terme bdd_facteur bdd_variable

/* Handles left on the stack by a failed parse are released. */
%destructor { delete $$; } <u_p_bdd>

%start bdd_final

%%

/* The implicit end rule requires the whole text to be one expression:
   tokens left after a complete expression are a syntax error. */
bdd_final
    : bdd_expression_gen
        { pexp_bdd_parser->pbddexp = $1; }
    ;

bdd_expression_gen
    : priorite bdd_expression
        { pexp_bdd_parser->priorite = $1; $$ = $2; }
    ;

priorite
    : %empty
        { $$ = 0; }
    | TOKEN_INF valeur TOKEN_SUP
        { $$ = $2; }
    ;

/* The states after TOKEN_ZERO, TOKEN_ONE and TOKEN_STRING reduce without
   reading ahead, so toktext still holds the token of the rule. */
valeur
    : TOKEN_ZERO
        {
            std::cerr << "parsing error in expression: \"0\" is not a correct priority value ..." << std::endl;
            YYABORT;
        }
    | TOKEN_ONE
        { $$ = 1; }
    | TOKEN_STRING
        {
            const std::string& tok = pexp_bdd_parser->toktext;
            if (tok == "other" || tok == "default") {
                $$ = -1;
            } else if (checkuint(tok)) {
                int v = 0;
                if (!exp_bdd_priority_digits(tok, &v)) {
                    std::cerr << "parsing error in expression: \"" << tok
                              << "\" is not a correct priority value ..." << std::endl;
                    YYABORT;
                }
                $$ = v;
            } else {
                std::cerr << "parsing error in expression: name \"" << tok
                          << "\" is not a correct priority value ..." << std::endl;
                YYABORT;
            }
        }
    ;

bdd_expression
    : bdd_expression TOKEN_OR bdd_terme
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_or(*$1, *$3)); delete $1; delete $3; }
    | bdd_expression TOKEN_XOR bdd_terme
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_xor(*$1, *$3)); delete $1; delete $3; }
    | bdd_expression TOKEN_XNOR bdd_terme
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_xnor(*$1, *$3)); delete $1; delete $3; }
    | bdd_terme
        { $$ = $1; }
    ;

bdd_terme
    : bdd_terme TOKEN_AND bdd_facteur
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_and(*$1, *$3)); delete $1; delete $3; }
    | bdd_facteur
        { $$ = $1; }
    ;

bdd_facteur
    : TOKEN_PAR_OUVRANTE bdd_expression TOKEN_PAR_FERMANTE
        { $$ = $2; }
    | TOKEN_NOT bdd_facteur
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_not(*$2)); delete $2; }
    | bdd_variable
        { $$ = $1; }
    | TOKEN_ZERO
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_zero()); }
    | TOKEN_ONE
        { $$ = new bdd(pexp_bdd_parser->man->Bdd_one()); }
    ;

bdd_variable
    : TOKEN_STRING
        {
            const std::string& tok = pexp_bdd_parser->toktext;
            if (pexp_bdd_parser->man->Index_var_by_name(tok) < 0) {
                std::cerr << "parsing error in expression: name \"" << tok
                          << "\" not identificated ..." << std::endl;
                YYABORT;
            }
            $$ = new bdd(pexp_bdd_parser->man->Bdd_var_by_name(tok));
        }
    ;

%%
