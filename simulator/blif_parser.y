/* Grammar of the BLIF subset read by kelvane. Every reduction writes one
   line of the rule trace to the .log; .names blocks become equations of the
   forest and .end builds the automaton. */

%define api.prefix {blif}
%define api.pure full
%define parse.error verbose

%code requires {
#include <list>
#include <string>
}

%code provides {
int bliflex(BLIFSTYPE* lvalp);
void bliferror(const char* msg);
}

%code {
#include <cstdlib>
#include <iostream>

#include "blif_parser_supl.h"

namespace {

// Stops the program on a file that the pre-pass accepted and the grammar
// cannot mean (both readers disagree, or a block is not a cover).
void blif_stop(int line, const std::string& text)
{
    blif_flush_trace();
    std::cerr << "ERROR in " << pblif_parser->where(line) << ": " << text << std::endl;
    exit(1);
}

void trace_rule(int a, int b, const char* msg)
{
    if (pblif_parser->trace_stream != nullptr)
        blif_trace_line(a, b, msg, pblif_parser->trace, *pblif_parser->trace_stream);
}

// Every name the grammar meets must be a variable of the pre-pass.
void check_declared(const std::string& name, int line)
{
    if (pblif_parser->declaration->ident_associe(name) < 0)
        blif_stop(line, "name \"" + name + "\" was not seen by the pre-pass");
}

void convert_block(std::list<std::string>* names, std::list<std::list<int>>* rows)
{
    class_equation_blif block;
    block.add_vars(*names);
    if (rows != nullptr) block.add_pla(*rows);
    block.line = pblif_parser->block_line;
    block.row_lines = pblif_parser->row_lines;
    block.bddexpression_convert(pblif_parser->declaration->wood_associee());
    delete names;
    delete rows;
}

void build_automaton()
{
    class_blif_parser* p = pblif_parser;
    for (int i = 0; i < p->nb_initial_values; i++)
        if (!p->initial_value_set[i])
            blif_stop(blif_token_line, "latch output \"" + p->declaration->state_vars[i] +
                                           "\" has no .latch line");
    bddpp_manager* man = p->declaration->manager_associe();
    p->automaton = new b_automaton(p->declaration, p->initial_values, man->Bdd_one(),
                                   man->Bdd_zero());
    std::cerr << "parsing terminated ..." << std::endl;
    p->preparse_ok = 0;
}

}  // namespace
}

%union {
    std::string* str;
    std::list<std::string>* names;
    std::list<int>* row;
    std::list<std::list<int>>* rows;
    int value;
}

%token TOKEN_NL 258
%token TOKEN_model 259
%token TOKEN_inputs 260
%token TOKEN_outputs 261
%token TOKEN_latch 262
%token TOKEN_names 263
%token TOKEN_end 264
%token TOKEN_ZERO 265
%token TOKEN_ONE 266
%token TOKEN_indif 267
%token <str> TOKEN_ident 268

%type <str> ident nom_circuit next_var actual_var initial_value
%type <names> ident_list declaration_bool
%type <rows> prod_list
%type <row> prod value_list
%type <value> value

%destructor { delete $$; } <str> <names> <row> <rows>

%start boolean_automaton

%%

boolean_automaton
    : {
          if (pblif_parser->preparse_ok == 0) {
              std::cerr << "preparsing of blif file failed ! aborting ..." << std::endl;
              exit(1);
          }
      }
      nom_declaration input_declarations output_declarations equations_list TOKEN_end
      {
          trace_rule(1, 1, "definition finale");
          build_automaton();
      }
    ;

nom_declaration
    : TOKEN_model nom_circuit
      { trace_rule(2, 1, "definition nom declaration"); delete $2; }
    ;

input_declarations
    : %empty
      { trace_rule(3, 1, "definition liste inputs vide"); }
    | TOKEN_inputs ident_list
      {
          trace_rule(3, 2, "definition liste inputs");
          for (const std::string& n : *$2) check_declared(n, blif_token_line);
          delete $2;
      }
    ;

output_declarations
    : %empty
      { trace_rule(4, 1, "definition liste output vide"); }
    | TOKEN_outputs ident_list
      {
          trace_rule(4, 2, "definition liste output");
          for (const std::string& n : *$2) check_declared(n, blif_token_line);
          delete $2;
      }
    ;

ident_list
    : ident
      {
          trace_rule(5, 1, "creation liste ident");
          $$ = new std::list<std::string>();
          $$->push_back(*$1);
          delete $1;
      }
    | ident_list ident
      {
          trace_rule(5, 2, "ajout ident liste");
          $$ = $1;
          $$->push_back(*$2);
          delete $2;
      }
    ;

ident
    : TOKEN_ident
      {
          $$ = $1;
          trace_rule(6, 1, $$->c_str());
      }
    ;

equations_list
    : %empty
      { trace_rule(7, 1, "equation booleenne gen seule"); }
    | equations_list equation
      { trace_rule(7, 2, "ajout equation gen liste"); }
    ;

equation
    : equation_latch
      { trace_rule(8, 1, "equation de latch"); }
    | equation_bool
      { trace_rule(8, 2, "equation boolenne"); }
    ;

equation_latch
    : TOKEN_latch next_var actual_var initial_value
      {
          trace_rule(9, 1, "def equation latch");
          class_blif_parser* p = pblif_parser;
          int line = blif_token_line;
          check_declared(*$2, line);
          long idx = p->declaration->ident_associe(*$3);
          if (idx < 0 || idx >= p->nb_initial_values)
              blif_stop(line, "latch output \"" + *$3 + "\" was not seen by the pre-pass");
          if (p->initial_value_set[idx])
              blif_stop(line, "latch output \"" + *$3 + "\" is defined twice");
          p->initial_values[idx] = (*$4 == "0") ? 0 : 1;
          p->initial_value_set[idx] = 1;
          delete $2;
          delete $3;
          delete $4;
      }
    ;

equation_bool
    : declaration_bool TOKEN_NL prod_list TOKEN_NL
      {
          trace_rule(10, 1, "def equation bool");
          convert_block($1, $3);
      }
    | declaration_bool TOKEN_NL
      {
          trace_rule(10, 2, "def equation bool restreinte");
          convert_block($1, nullptr);
      }
    ;

declaration_bool
    : TOKEN_names ident_list
      {
          trace_rule(11, 1, "def declaration bool");
          pblif_parser->block_line = blif_names_line;
          pblif_parser->row_lines.clear();
          $$ = $2;
      }
    ;

next_var
    : ident
      { trace_rule(12, 1, "def var suivante"); $$ = $1; }
    ;

actual_var
    : ident
      { trace_rule(13, 1, "def var actuelle"); $$ = $1; }
    ;

initial_value
    : TOKEN_ZERO
      { trace_rule(14, 1, "valeur initiale 0"); $$ = new std::string("0"); }
    | TOKEN_ONE
      { trace_rule(14, 2, "valeur initiale 1"); $$ = new std::string("1"); }
    ;

prod_list
    : prod
      {
          trace_rule(15, 1, "premier produit");
          $$ = new std::list<std::list<int>>();
          $$->push_back(*$1);
          delete $1;
      }
    | prod_list TOKEN_NL prod
      {
          trace_rule(15, 2, "OR produit");
          $$ = $1;
          $$->push_back(*$3);
          delete $3;
      }
    ;

prod
    : value_list
      { trace_rule(16, 1, "produit"); $$ = $1; }
    ;

value_list
    : value
      {
          trace_rule(17, 1, " liste de var a 1 element");
          // The row's first value is the token just read.
          pblif_parser->row_lines.push_back(blif_token_line);
          $$ = new std::list<int>();
          $$->push_back($1);
      }
    | value_list value
      {
          trace_rule(17, 2, " add var liste");
          $$ = $1;
          $$->push_back($2);
      }
    ;

value
    : TOKEN_ZERO
      { trace_rule(18, 1, "operateur ``0 logique''"); $$ = 0; }
    | TOKEN_ONE
      { trace_rule(18, 2, "operateur ``1 logique''"); $$ = 1; }
    | TOKEN_indif
      { trace_rule(18, 3, "indiferent detecte :"); $$ = 2; }
    ;

nom_circuit
    : ident
      { trace_rule(19, 1, "nom circuit"); $$ = $1; }
    ;

%%
