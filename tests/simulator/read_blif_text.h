#ifndef TESTS_SIMULATOR_READ_BLIF_TEXT_H
#define TESTS_SIMULATOR_READ_BLIF_TEXT_H

// Reads a BLIF text through the pre-pass and the grammar, as kelvane does,
// from a file in a directory of its own that is gone afterwards. The
// automaton, or null when the text is rejected.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "blif_parser_supl.h"

inline b_automaton* read_blif_text(const std::string& text, int trace_flag)
{
  char dir[] = "/tmp/blif_text_XXXXXX";
  if (mkdtemp(dir) == nullptr) return nullptr;
  std::string base = std::string(dir) + "/c";
  {
    std::ofstream f(base + ".blif");
    f << text;
  }
  std::fstream blif(base + ".blif", std::ios::in);
  std::fstream log(base + ".log", std::ios::out | std::ios::trunc);
  class_blif_parser* parser = new class_blif_parser();
  parser->scanner = new blifFlexLexer(&blif, &log);
  testing::internal::CaptureStderr();
  parser->preparse((base + ".blif").c_str());
  parser->scanner->yyrestart(&blif);
  int r = parser->parse(log, trace_flag);
  testing::internal::GetCapturedStderr();
  b_automaton* a = r == 0 ? parser->automaton : nullptr;
  std::remove((base + ".blif").c_str());
  std::remove((base + ".log").c_str());
  rmdir(dir);
  return a;
}

#endif
