#ifndef TESTS_SIMULATOR_TEST_BLIF_FIXTURE_H
#define TESTS_SIMULATOR_TEST_BLIF_FIXTURE_H

// Reads small BLIF texts the way kelvane does (pre-pass, then the parse
// with its trace), each test in a directory of its own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "blif_parser_supl.h"

class BlifFiles : public testing::Test {
 protected:
  std::string dir;
  std::string path;      // the .blif of the last read
  std::string log_path;  // its .log
  class_blif_parser* driver = nullptr;
  blifFlexLexer* scanner = nullptr;
  std::ifstream* blif = nullptr;
  std::fstream* log = nullptr;

  void SetUp() override
  {
    char tmpl[] = "/tmp/kelvane_blif_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }

  void TearDown() override
  {
    release();
    std::filesystem::remove_all(dir);
  }

  void release()
  {
    if (driver != nullptr && driver->automaton != nullptr) {
      delete driver->automaton;  // owns the forest and its manager
      delete driver->declaration;  // its arrays went to the automaton
    }
    delete driver;
    delete scanner;
    delete blif;
    delete log;
    driver = nullptr;
    scanner = nullptr;
    blif = nullptr;
    log = nullptr;
  }

  std::string write_blif(const std::string& text, const std::string& name = "circuit")
  {
    path = dir + "/" + name + ".blif";
    log_path = dir + "/" + name + ".log";
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
    return path;
  }

  // The pre-pass alone; the driver stays for inspection.
  class_blif_parser* prepass(const std::string& text)
  {
    release();
    write_blif(text);
    driver = new class_blif_parser();
    driver->preparse(path.c_str());
    return driver;
  }

  // Pre-pass and parse in kelvane's order; the parse's result.
  int read(const std::string& text)
  {
    release();
    write_blif(text);
    blif = new std::ifstream(path.c_str());
    log = new std::fstream(log_path.c_str(), std::ios::out | std::ios::trunc);
    driver = new class_blif_parser();
    scanner = new blifFlexLexer(blif, log);
    driver->scanner = scanner;
    driver->preparse(path.c_str());
    scanner->yyrestart(blif);
    int result = driver->parse(*log, 1);
    log->flush();
    return result;
  }

  // The same, with the standard error stream captured.
  int read_quietly(const std::string& text, std::string& err)
  {
    testing::internal::CaptureStderr();
    int result = read(text);
    err = testing::internal::GetCapturedStderr();
    return result;
  }

  std::string log_text() const
  {
    std::ifstream in(log_path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  b_automaton* automaton() const { return driver != nullptr ? driver->automaton : nullptr; }
};

#endif
