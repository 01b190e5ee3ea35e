#ifndef CHARTS_CVL_PARSER_SUPL_H
#define CHARTS_CVL_PARSER_SUPL_H

// Reader of chart files: the driver that the grammar's actions reach
// through pcvl_parser, and the flex scanner class.
//
// Calling order (what parse() does): construct class_cvl_parser, construct
// cvlFlexLexer on the chart stream echoing to the trace stream and store it
// in the driver, then parse(trace, 1); on 0 the chart is in the driver's
// result and belongs to the caller.

#include <fstream>
#include <iosfwd>
#include <string>

#include "cvl_tpen_fichier.h"

// The generated scanner includes FlexLexer.h its own way.
#ifndef CVL_SCANNER_SOURCE
#undef yyFlexLexer
#define yyFlexLexer cvlFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

class class_cvl_parser {
 public:
  int trace;                 // 1: write the rule trace
  std::ostream* log;         // the trace file
  cvlFlexLexer* scanner;     // set by the caller before the parse
  cvl_tpen_fichier* result;  // made by the header rule; the caller's on success
  std::string token_text;    // text of the last token read

  class_cvl_parser();
  ~class_cvl_parser();
  // 0 accepted, 1 syntax error (or a chart that fails its checks),
  // 2 parser stack exhausted. On a non-zero result no chart is left.
  int parse(std::fstream& log, int trace_flag);
};

extern class_cvl_parser* pcvl_parser;

// Text of the last token when the scanner gathered it piece by piece (a
// token longer than its rules match at once); set means it is the one.
extern std::string cvl_long_token;
extern bool cvl_long_token_set;
// Releases what a scan may leave behind (a pushed buffer, a long token).
void cvl_scanner_finish(cvlFlexLexer* scanner);

void cvlerror(char const* msg);
// One trace line "a[,b] --> label" when the flag is not 0.
void cvl_debuger_law(int a, int b, char const* label, int flag, std::ostream& log);
// Display name of a token code.
std::string type_lexeme(int code);
// Copies a regular file into text; false when it cannot be read whole.
// The scanners read such a copy: a read error (a directory, a failing
// disk) would otherwise end the process inside the scanner.
// A path that exists but is not a regular file (a named pipe, a device, a
// folder) is reported with its name and never read.
bool read_chart_text(std::string const& file, std::string& text);
// Opens the trace file for writing (truncated) when it is a regular file
// with a write permission bit, or absent; anything else is reported and
// left closed.
void open_trace_file(std::fstream& trace, std::string const& name);
// Closes an opened trace file; a trace that could not be written whole is
// reported on the standard error stream.
void close_trace_file(std::fstream& trace, std::string const& name);

#endif
