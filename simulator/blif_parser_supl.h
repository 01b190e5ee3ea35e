#ifndef SIMULATOR_BLIF_PARSER_SUPL_H
#define SIMULATOR_BLIF_PARSER_SUPL_H

// Reader of BLIF circuits: the driver shared by the word-level pre-pass,
// the grammar actions and the caller, and the flex scanner class.
//
// Calling order: construct class_blif_parser, construct blifFlexLexer on the
// .blif stream (unrecognised characters are echoed to the .log stream) and
// store it in the driver, preparse(path), scanner->yyrestart(&blif), then
// parse(log, 1); the automaton is then in the driver.

#include <fstream>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "b_autom_dec.h"
#include "b_automaton.h"

// The generated scanner includes FlexLexer.h its own way.
#ifndef BLIF_SCANNER_SOURCE
#undef yyFlexLexer
#define yyFlexLexer blifFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

class class_blif_parser {
 public:
  // Fields, in this order.
  int preparse_ok;              // 1 after a successful pre-pass
  int trace;                    // 1: write the rule trace
  std::fstream* trace_stream;   // the .log
  blifFlexLexer* scanner;       // set by the caller before the parse
  b_autom_dec* declaration;     // made by the pre-pass
  b_automaton* automaton;       // made at .end; the caller takes it
  int* initial_values;          // by state variable index, filled by .latch
  // Where the circuit comes from, for the messages.
  std::string file_name;
  int nb_initial_values;
  std::vector<char> initial_value_set;  // which entries a .latch line filled
  int block_line;               // line of the current .names line
  std::list<int> row_lines;     // line of each row of the current block

  class_blif_parser();
  ~class_blif_parser();

  int preparse(const char* path);
  int parse(std::fstream& log, int trace_flag);

  // "file F, line N" for the messages.
  std::string where(int line) const;
};

extern class_blif_parser* pblif_parser;

// 1: line breaks are tokens; 0: the next run of line breaks is swallowed.
extern int lex_blif_newline_mode;
// Line where the last token returned by the scanner begins (1-based).
extern int blif_token_line;
// Line the scanner has reached.
extern int blif_current_line;
// Text of the last TOKEN_ident.
extern std::string blif_token_text;
// Line of the last .names keyword.
extern int blif_names_line;
// Set by a backslash: the next run of line breaks only joins two lines.
extern int blif_line_joined;

// One .names block: its names (the last one is the defined variable) and
// its cover rows (0, 1, or 2 for '-').
class class_equation_blif {
 public:
  std::list<std::string> vars;
  std::list<std::list<int>> pla;
  // Lines of the block and of its rows, for the messages (0 when unknown).
  int line;
  std::list<int> row_lines;

  class_equation_blif();
  class_equation_blif(const class_equation_blif& source);
  ~class_equation_blif();

  void add_vars(std::list<std::string>& names);
  void add_pla(std::list<std::list<int>>& rows);
  std::list<std::string>& my_vars();
  // Builds the equation of the defined variable and registers it in wood.
  // A block the file cannot mean ends the program with status 1.
  Bddexpression* bddexpression_convert(Bddexpressionwood* wood);
};

int blifparse();
void bliferror(const char* msg);
void blif_debuger_law(int a, int b, const char* msg, int trace, std::ostream& os);
// The same line without the flush: the grammar's trace is flushed when the
// parse ends and before the program stops on a fault, so that a large file
// is not written one system call per line.
void blif_trace_line(int a, int b, const char* msg, int trace, std::ostream& os);
void blif_flush_trace();
int blif_context(int token);
int blifwrap();

// Directives that carry no logic: their lines are skipped with a warning.
bool blif_ignored_directive(const std::string& word);

#endif
