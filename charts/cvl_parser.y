/* Grammar of chart files. Every reduction writes one line of the rule
   trace; the header builds the chart, the body installs its states and
   transitions, and the last reduction checks every index of the chart
   before the post-load steps. */

%define api.prefix {cvl}
%define api.pure full
%define parse.error verbose

%code requires {
#include <list>
#include <string>
#include "cvl_tpen_fichier.h"
}

%code provides {
int cvllex(CVLSTYPE* lvalp);
}

%code {
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Stringpp.h"
#include "cvl_parser_supl.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define yytnamerr token_name

namespace {

// The grammar's trace lines are not flushed one by one: a flush per
// reduction made reading a large chart several times slower. The parse
// never ends the process, so the file is complete once it is closed.
void law(int a, int b, char const* label)
{
    if (!pcvl_parser->trace || pcvl_parser->log == nullptr) return;
    std::ostream& log = *pcvl_parser->log;
    log << a;
    if (b != 1) log << "," << b;
    log << " --> " << label << "\n";
}

void law_text(int a, int b)
{
    law(a, b, pcvl_parser->token_text.c_str());
}

// Decimal text of a NUMBER token to an int; 0 when it does not fit.
int to_int(std::string const& text, int* value)
{
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX || end == text.c_str() || *end != '\0')
        return 0;
    *value = static_cast<int>(v);
    return 1;
}

std::string unquote(std::string* s)
{
    std::string r = substitute_char(*s, '"', std::string());
    delete s;
    return r;
}

template <class T>
std::list<T>* single(T* item)
{
    std::list<T>* l = new std::list<T>();
    l->push_back(*item);
    delete item;
    return l;
}

template <class T>
std::list<T>* append(std::list<T>* l, T* item)
{
    l->push_back(*item);
    delete item;
    return l;
}

// A token's name in a syntax error: its alias without the double quotes
// that bison keeps about an alias holding a quote or a comma.
std::ptrdiff_t token_name(char* out, char const* name)
{
    std::string n = name;
    if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = n.substr(1, n.size() - 2);
    if (out != nullptr) std::memcpy(out, n.c_str(), n.size() + 1);
    return static_cast<std::ptrdiff_t>(n.size());
}

std::string with_index(std::string const& what, int i)
{
    return what + " " + std::to_string(i);
}

// Every index of the chart against its tables, so that nothing read can
// lead a later export or drawing outside an array. Empty when all hold.
std::string check_chart(cvl_tpen_fichier& c)
{
    int n = c.nbr_etats(), na = c.nbr_actions(), nr = c.nbr_progs_externes();
    cvl_tpen_etat* states = c.ma_table_etats();
    for (int i = 0; i < n; i++) {
        int run = states[i].mon_run().ident();
        if (run < -1 || run >= nr)
            return with_index("state", i) + " runs " + std::to_string(run) +
                   ", which is not a declared run";
        for (int a : states[i].mes_actions())
            if (a < 0 || a >= na)
                return with_index("state", i) + " emits action " + std::to_string(a) +
                       ", which is not in the action table";
    }
    cvl_tpen_transition* trans = c.ma_table_transitions();
    for (int i = 0; i < c.nbr_transitions(); i++) {
        cvl_tpen_transition& t = trans[i];
        if (t.mon_ident_etat_amont() < -1 || t.mon_ident_etat_amont() >= n)
            return with_index("transition", i) + " leaves state " +
                   std::to_string(t.mon_ident_etat_amont()) + ", which does not exist";
        if (t.mon_ident_etat_aval() < -1 || t.mon_ident_etat_aval() >= n)
            return with_index("transition", i) + " enters state " +
                   std::to_string(t.mon_ident_etat_aval()) + ", which does not exist";
        if (t.mon_type_trans() < 0 || t.mon_type_trans() > 3)
            return with_index("transition", i) + " has kind " +
                   std::to_string(t.mon_type_trans()) + ", which is not a transition kind";
        for (int a : t.mes_actions())
            if (a < 0 || a >= na)
                return with_index("transition", i) + " emits action " + std::to_string(a) +
                       ", which is not in the action table";
    }
    return "";
}

}  // namespace

// Takes the token's text (and frees it): an int, or a syntax error when the
// number does not fit. The symbols of an aborting rule are not reclaimed by
// the parser, hence the delete before the abort.
#define NEED_INT(textp, out)                                                 \
    do {                                                                     \
        std::string t_ = *(textp);                                           \
        delete (textp);                                                      \
        if (!to_int(t_, &(out))) {                                           \
            std::string m_ = "number " + t_ + " is out of range";           \
            cvlerror(m_.c_str());                                            \
            YYABORT;                                                         \
        }                                                                    \
    } while (0)
}

%union {
    std::string* str;
    int ival;
    double dval;
    std::list<std::string>* strs;
    cvl_declaration_variables* var;
    std::list<cvl_declaration_variables>* vars;
    cvl_declaration_progs* prog;
    std::list<cvl_declaration_progs>* progs;
    cvl_declaration_functions* fn;
    std::list<cvl_declaration_functions>* fns;
    cvl_declaration_constants* cst;
    std::list<cvl_declaration_constants>* csts;
    cvl_run_instance* run;
    cvl_tpen_etat* star;
    std::list<cvl_tpen_etat>* stars;
    cvl_tpen_transition* trans;
    std::list<cvl_tpen_transition>* transs;
    std::list<int>* ints;
    std::list<double>* dbls;
}

/* The names that syntax errors give: a punctuation mark or keyword as the
   file writes it, between single quotes; a kind of text in words. */
%token END_OF_INPUT 0 "end of file"
%token BASIC_MODEL 258 "'basic_model:'"
%token PAR_AUTOMATA_MODEL 259 "'par_automata_model:'"
%token QUILLET_MODEL 260 "'quillet_model:'"
%token SYNCCHARTS_MODEL 261 "'synccharts_model:'"
%token N_S 262 "'NS:'"
%token F_S 263 "'FS:'"
%token DEUX_POINTS 264 "':'"
%token VIRGULE 265 "','"
%token POINT_VIRGULE 266 "';'"
%token NAME 267 "'Name:'"
%token TYPE 268 "'Type:'"
%token INPUT 269 "'Input:'"
%token SENSOR 270 "'Sensor:'"
%token OUTPUT 271 "'Output:'"
%token LOCAL 272 "'Local:'"
%token VARIABLE 273 "'Variable:'"
%token RUN 274 "'Run:'"
%token FUNCTION 275 "'Function:'"
%token CONSTANT 276 "'Constant:'"
%token ACTION 277 "'Action:'"
%token STAR 278 "'Star:'"
%token TRANSITION 279 "'Transition:'"
%token ENCAPSULATION 280 "'Encapsulation:'"
%token TO 281 "'To:'"
%token FROM 282 "'From:'"
%token BY 283 "'By:'"
%token SLASH 284 "'/'"
%token PAR_OUVRANTE 285 "'('"
%token PAR_FERMANTE 286 "')'"
%token <str> NUMBER 287 "number"
%token <str> DNUMBER 288 "decimal number"
%token <str> WORD 289 "word"
%token <str> STRING 290 "quoted text"

%type <str> mot nom_module identword typeinoutput chaine nom_etat chaine_condition_recep
%type <ival> modele type_etat ident action_associe
%type <dval> coord xpos_etat ypos_etat
%type <var> inoutput
%type <prog> run_entite
%type <fn> function_entite
%type <cst> constant_entite
%type <run> instance_run
%type <star> star
%type <trans> transition
%type <strs> liste_types liste_mots liste_actions def_types def_actions
%type <vars> liste_inoutput def_inputs def_sensors def_outputs def_locals def_variables
%type <progs> liste_runs def_runs
%type <fns> liste_functions def_functions
%type <csts> liste_constants def_constants
%type <stars> liste_stars
%type <transs> liste_transitions
%type <ints> l_actions_associes
%type <dbls> liste_points

%destructor { delete $$; } <str> <strs> <var> <vars> <prog> <progs> <fn> <fns> <cst> <csts> <run> <star> <stars> <trans> <transs> <ints> <dbls>

%start synccharts

%%

synccharts
    : entete corps
      {
          law(1, 1, "synccharts cree");
          cvl_tpen_fichier* c = pcvl_parser->result;
          std::string why = check_chart(*c);
          if (!why.empty()) {
              cvlerror(why.c_str());
              YYABORT;
          }
          c->normalise_diametre_etats();
          c->update_simple_connexite();
          c->internal_raj_pre_post_transitions();
      }
    ;

entete
    : NAME nom_module DEUX_POINTS modele POINT_VIRGULE def_types def_inputs def_sensors
      def_outputs def_locals def_variables def_runs def_functions def_constants def_actions
      {
          law(2, 1, "entete et table bdd cree");
          pcvl_parser->result = new cvl_tpen_fichier($2, $4, $6, $7, $8, $9, $10, $11, $12,
                                                     $13, $14, $15);
          delete $2; delete $6; delete $7; delete $8; delete $9; delete $10; delete $11;
          delete $12; delete $13; delete $14; delete $15;
      }
    | NAME nom_module DEUX_POINTS modele POINT_VIRGULE def_types def_inputs def_sensors
      def_outputs def_locals def_variables def_runs def_functions def_constants
      {
          law(2, 2, "entete et table bdd cree syntaxe anterieure a 1.3.0");
          std::cerr << "Construction de la table des actions a partir de celle des outputs..."
                    << std::endl;
          std::list<std::string> actions;
          for (auto const& o : *$9) actions.push_back(o.nom());
          pcvl_parser->result = new cvl_tpen_fichier($2, $4, $6, $7, $8, $9, $10, $11, $12,
                                                     $13, $14, &actions);
          delete $2; delete $6; delete $7; delete $8; delete $9; delete $10; delete $11;
          delete $12; delete $13; delete $14;
      }
    | NAME nom_module DEUX_POINTS modele POINT_VIRGULE def_inputs def_outputs def_locals def_runs
      {
          law(2, 3, "entete et table bdd cree syntaxe V0");
          std::list<std::string> types, actions;
          std::list<cvl_declaration_variables> sensors, variables;
          std::list<cvl_declaration_functions> functions;
          std::list<cvl_declaration_constants> constants;
          pcvl_parser->result = new cvl_tpen_fichier($2, $4, &types, $6, &sensors, $7, $8,
                                                     &variables, $9, &functions, &constants,
                                                     &actions);
          delete $2; delete $6; delete $7; delete $8; delete $9;
      }
    ;

nom_module : mot { $$ = $1; } ;

modele
    : NUMBER
      {
          law_text(3, 1);
          int n = 0;
          NEED_INT($1, n);
          // Older files number the kinds; only -1 (none) to 3 exist. The
          // range is checked before the shift, which would overflow at INT_MAX.
          $$ = n > 2 ? 4 : n > 0 ? n + 1 : n;
          if (n < -1 || n > 2) {
              std::string m = "model number " + std::to_string(n) + " is not a model kind";
              cvlerror(m.c_str());
              YYABORT;
          }
      }
    | BASIC_MODEL { law_text(3, 2); $$ = 0; }
    | PAR_AUTOMATA_MODEL { law_text(3, 3); $$ = 1; }
    | QUILLET_MODEL { law_text(3, 4); $$ = 2; }
    | SYNCCHARTS_MODEL { law_text(3, 5); $$ = 3; }
    ;

def_types : TYPE liste_types POINT_VIRGULE { law(4, 1, "definition de la liste des types"); $$ = $2; } ;

def_inputs : INPUT liste_inoutput POINT_VIRGULE { law(4, 1, "definition de la liste des inputs"); $$ = $2; } ;

liste_inoutput
    : %empty { law(5, 1, "liste inoutput vide"); $$ = new std::list<cvl_declaration_variables>(); }
    | inoutput { $$ = single($1); }
    | liste_inoutput VIRGULE inoutput { law(5, 3, "ajoute inoutput liste"); $$ = append($1, $3); }
    ;

inoutput
    : identword DEUX_POINTS typeinoutput
      {
          law(6, 1, "input/output bool");
          $$ = new cvl_declaration_variables($3, $1);
          delete $1; delete $3;
      }
    ;

liste_types
    : %empty { law(5, 1, "liste types vide"); $$ = new std::list<std::string>(); }
    | mot { law(5, 2, "liste types a un element"); $$ = single($1); }
    | liste_types VIRGULE mot { law(5, 3, "ajoute type liste"); $$ = append($1, $3); }
    ;

identword : mot { $$ = $1; } ;

typeinoutput
    : mot { $$ = $1; }
    | %empty { $$ = new std::string(); }
    ;

mot : WORD { law_text(7, 1); $$ = $1; } ;

def_sensors : SENSOR liste_inoutput POINT_VIRGULE { law(8, 1, "definition de la liste des sensors"); $$ = $2; } ;

def_outputs : OUTPUT liste_inoutput POINT_VIRGULE { law(8, 1, "definition de la liste des outputs"); $$ = $2; } ;

def_locals : LOCAL liste_inoutput POINT_VIRGULE { $$ = $2; } ;

def_variables : VARIABLE liste_inoutput POINT_VIRGULE { law(8, 1, "definition de la liste des variables"); $$ = $2; } ;

def_runs : RUN liste_runs POINT_VIRGULE { law(9, 1, "definition de la liste des runs"); $$ = $2; } ;

liste_runs
    : %empty { law(5, 1, "liste run vide"); $$ = new std::list<cvl_declaration_progs>(); }
    | run_entite { law(5, 2, "liste run a un element"); $$ = single($1); }
    | liste_runs VIRGULE run_entite { law(5, 3, "ajoute run liste"); $$ = append($1, $3); }
    ;

run_entite
    : chaine DEUX_POINTS mot
      {
          law(6, 1, "creation d'un run (syntaxe desuette)");
          std::string file;
          std::string path = last_record(*$1, '/', file);
          std::list<cvl_declaration_variables> none;
          $$ = new cvl_declaration_progs(path, file, *$3, none, none, none);
          delete $1; delete $3;
      }
    | chaine DEUX_POINTS mot DEUX_POINTS mot
      {
          law(6, 2, "creation d'un run (syntaxe desuette)");
          std::list<cvl_declaration_variables> none;
          $$ = new cvl_declaration_progs(*$1, *$3, *$5, none, none, none);
          delete $1; delete $3; delete $5;
      }
    | chaine DEUX_POINTS mot DEUX_POINTS mot DEUX_POINTS def_inputs def_sensors def_outputs
      {
          law(6, 2, "creation d'un run");
          $$ = new cvl_declaration_progs($1, $3, $5, $7, $8, $9);
          delete $1; delete $3; delete $5; delete $7; delete $8; delete $9;
      }
    ;

def_functions : FUNCTION liste_functions POINT_VIRGULE { law(9, 1, "definition de la liste des fonctions"); $$ = $2; } ;

liste_functions
    : %empty { law(5, 1, "liste fonction vide"); $$ = new std::list<cvl_declaration_functions>(); }
    | function_entite { law(5, 2, "liste fonction a un element"); $$ = single($1); }
    | liste_functions VIRGULE function_entite { $$ = append($1, $3); }
    ;

function_entite
    : mot mot PAR_OUVRANTE liste_mots PAR_FERMANTE
      {
          law(6, 1, "creation d'une fonction");
          $$ = new cvl_declaration_functions($1, $2, $4);
          delete $1; delete $2; delete $4;
      }
    ;

def_constants : CONSTANT liste_constants POINT_VIRGULE { law(9, 1, "definition de la liste des constantes"); $$ = $2; } ;

liste_constants
    : %empty { law(5, 1, "liste constante vide"); $$ = new std::list<cvl_declaration_constants>(); }
    | constant_entite { law(5, 2, "liste constante a un element"); $$ = single($1); }
    | liste_constants VIRGULE constant_entite { law(5, 3, "ajoute constante liste"); $$ = append($1, $3); }
    ;

constant_entite
    : mot mot chaine
      {
          law(6, 1, "creation d'une constante nommee");
          $$ = new cvl_declaration_constants($1, $2, $3);
          delete $1; delete $2; delete $3;
      }
    | mot chaine
      {
          law(6, 2, "creation d'une constante");
          std::string none;
          $$ = new cvl_declaration_constants($1, &none, $2);
          delete $1; delete $2;
      }
    ;

def_actions : ACTION liste_actions POINT_VIRGULE { law(7, 1, "definition de la liste des actions"); $$ = $2; } ;

liste_actions
    : %empty { law(8, 1, "liste action vide"); $$ = new std::list<std::string>(); }
    | chaine { law(8, 2, "liste action a un element"); $$ = single($1); }
    | liste_actions VIRGULE chaine { law(8, 3, "ajoute action liste"); $$ = append($1, $3); }
    ;

liste_mots
    : %empty { law(9, 1, "liste mots vide"); $$ = new std::list<std::string>(); }
    | mot { law(9, 2, "liste mots a un element"); $$ = single($1); }
    | liste_mots VIRGULE mot { law(9, 3, "ajoute mot liste"); $$ = append($1, $3); }
    ;

chaine : STRING { law_text(10, 1); $$ = new std::string(unquote($1)); } ;

corps
    : def_stars def_transitions { law(11, 1, "corps cree"); }
    | flag_encapsulation { law(11, 2, "mode encapsulation"); }
    ;

def_stars
    : STAR liste_stars POINT_VIRGULE
      {
          law(12, 1, "definition table etat");
          pcvl_parser->result->parse_etats($2);
          delete $2;
      }
    ;

liste_stars
    : %empty { law(13, 1, "generation liste vide"); $$ = new std::list<cvl_tpen_etat>(); }
    | star { law(13, 2, "generation liste a un etat"); $$ = single($1); }
    | liste_stars VIRGULE star { law(13, 3, "ajoute etat liste"); $$ = append($1, $3); }
    ;

star
    : type_etat nom_etat xpos_etat ypos_etat DEUX_POINTS instance_run DEUX_POINTS l_actions_associes
      {
          law(14, 1, "genere etat");
          $$ = new cvl_tpen_etat($1, $2, &$3, &$4, $6, $8);
          delete $2; delete $6; delete $8;
      }
    | type_etat nom_etat xpos_etat ypos_etat
      {
          law(14, 2, "genere etat");
          cvl_run_instance none;
          $$ = new cvl_tpen_etat($1, $2, &$3, &$4, &none, nullptr);
          delete $2;
      }
    ;

xpos_etat : coord { law_text(15, 1); $$ = $1; } ;

ypos_etat : coord { law_text(16, 1); $$ = $1; } ;

type_etat
    : N_S { law(17, 2, "etat de type Normal Star"); $$ = 1; }
    | F_S { law(17, 3, "etat de type Final Star"); $$ = 2; }
    ;

nom_etat : chaine { law(18, 1, "nom etat detecte"); $$ = $1; } ;

instance_run
    : ident { law(19, 1, "ident run"); $$ = new cvl_run_instance($1, std::string()); }
    | ident chaine
      {
          law(19, 2, "ident run avec renommage");
          $$ = new cvl_run_instance($1, *$2);
          delete $2;
      }
    ;

l_actions_associes
    : %empty { law(21, 1, "generation liste vide d'actions associee"); $$ = new std::list<int>(); }
    | l_actions_associes action_associe
      {
          law(21, 2, "ajoute action liste (actions associees)");
          $1->push_back($2);
          $$ = $1;
      }
    ;

action_associe : ident { law(22, 1, "reconnaissance action associee"); $$ = $1; } ;

def_transitions
    : TRANSITION liste_transitions POINT_VIRGULE
      {
          law(24, 1, "definition table transition");
          pcvl_parser->result->parse_transitions($2);
          delete $2;
      }
    ;

liste_transitions
    : %empty { law(25, 1, "generation liste de transition vide"); $$ = new std::list<cvl_tpen_transition>(); }
    | transition { law(25, 2, "ajoute transition liste"); $$ = single($1); }
    | liste_transitions VIRGULE transition { law(25, 3, "ajoute transition liste"); $$ = append($1, $3); }
    ;

transition
    : FROM ident TO ident TYPE ident BY liste_points DEUX_POINTS coord coord
      chaine_condition_recep SLASH l_actions_associes
      {
          law(26, 1, "genere transition avec receptivite");
          $$ = new cvl_tpen_transition($2, $4, $6, $8, &$10, &$11, $12, $14);
          delete $8; delete $12; delete $14;
      }
    | FROM ident TO ident BY liste_points DEUX_POINTS coord coord
      chaine_condition_recep SLASH l_actions_associes
      {
          law(26, 1, "genere transition avec receptivite");
          $$ = new cvl_tpen_transition($2, $4, 0, $6, &$8, &$9, $10, $12);
          delete $6; delete $10; delete $12;
      }
    ;

ident
    : NUMBER
      {
          law_text(28, 1);
          int v = 0;
          NEED_INT($1, v);
          $$ = v;
      }
    ;

chaine_condition_recep : STRING { law_text(29, 1); $$ = new std::string(unquote($1)); } ;

liste_points
    : %empty { law(30, 1, "liste vide"); $$ = new std::list<double>(); }
    | liste_points coord VIRGULE coord
      {
          law(30, 2, "ajout point liste points");
          $1->push_back($2);
          $1->push_back($4);
          $$ = $1;
      }
    ;

coord
    : NUMBER
      {
          law_text(31, 1);
          int v = 0;
          NEED_INT($1, v);
          $$ = static_cast<double>(v);
      }
    | DNUMBER
      {
          law_text(31, 2);
          double v = Stod(*$1, '.');
          if (!std::isfinite(v)) {
              std::string m = "number " + *$1 + " is out of range";
              delete $1;
              cvlerror(m.c_str());
              YYABORT;
          }
          delete $1;
          $$ = v;
      }
    ;

flag_encapsulation
    : ENCAPSULATION POINT_VIRGULE
      {
          law(32, 1, "mode encapsulation");
          pcvl_parser->result->set_encapsulation();
      }
    ;

%%
