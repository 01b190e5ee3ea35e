// Reading times of inputs made of one long piece, which a reader that
// rescans or copies its unread text pays quadratically for:
//  - BLIF files (pre-pass and parse with the rule trace, as kelvane reads
//    them) holding a block of comment and blank lines, one long comment
//    line, or one long name;
//  - Parse_expression on one long expression.
//
//   reader_bench [BLIF_MB [EXPRESSION_KB]]   (defaults: 10 MB and 1024 KB)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bddpp.h"
#include "blif_parser_supl.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Pre-pass and parse of text; the seconds taken, negative on failure.
double read_blif(const std::string& text)
{
    char dir[] = "/tmp/reader_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) return -1;
    std::string base = std::string(dir) + "/c";
    {
        std::ofstream f(base + ".blif", std::ios::binary);
        f << text;
    }
    auto start = clock_type::now();
    std::ifstream blif(base + ".blif");
    std::fstream log(base + ".log", std::ios::out | std::ios::trunc);
    class_blif_parser* driver = new class_blif_parser();
    blifFlexLexer* scanner = new blifFlexLexer(&blif, &log);
    driver->scanner = scanner;
    std::streambuf* err = std::cerr.rdbuf(nullptr);  // the reader's chatter
    driver->preparse((base + ".blif").c_str());
    scanner->yyrestart(&blif);
    int r = driver->parse(log, 1);
    std::cerr.rdbuf(err);
    double s = seconds_since(start);
    std::remove((base + ".blif").c_str());
    std::remove((base + ".log").c_str());
    std::remove(dir);
    return r == 0 ? s : -1;
}

void report(const char* what, size_t bytes, double s)
{
    if (s < 0)
        std::printf("%-52s %6.1f MB: FAILED\n", what, bytes / 1e6);
    else
        std::printf("%-52s %6.1f MB: %7.3f s\n", what, bytes / 1e6, s);
    std::fflush(stdout);
}

const char* const body = ".inputs a b\n.outputs z\n.names a b z\n11 1\n.end\n";

}  // namespace

int main(int argc, char** argv)
{
    const size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
    const size_t kb = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1024;
    const size_t size = mb << 20;

    // A block of comment lines and blank lines between .model and .inputs.
    std::string block = ".model m\n";
    while (block.size() < size) block += "# a comment line of a long header block\n\n";
    block += body;
    report("BLIF: block of comment and blank lines", block.size(), read_blif(block));

    // One comment line.
    std::string comment = ".model m\n#";
    comment.append(size, 'c');
    comment += "\n";
    comment += body;
    report("BLIF: one long comment line", comment.size(), read_blif(comment));

    // One name, defined and read.
    std::string name(size, 'n');
    std::string named = ".model m\n.inputs " + name + "\n.outputs z\n.names " + name + " z\n1 1\n.end\n";
    report("BLIF: one long name", named.size(), read_blif(named));

    // One expression over 64 variables.
    bddpp_manager man;
    for (int i = 0; i < 64; i++) man.New_var_last("v" + std::to_string(i));
    std::string expr;
    for (int i = 0; expr.size() < (kb << 10); i++)
        expr += (i ? (i % 3 ? " and " : " or ") : "") + std::string(i % 5 ? "" : "not ") + "v" +
                std::to_string(i % 64);
    int prio = 0, error = 0;
    auto start = clock_type::now();
    bdd f = man.Parse_expression(expr, &prio, &error);
    double s = seconds_since(start);
    report("Parse_expression: one long expression", expr.size(), error == 0 ? s : -1);

    // The same length over one variable: the BDD stays one node, so the time
    // is the parser's own.
    std::string same = "v0";
    while (same.size() < (kb << 10)) same += " and not not v0";
    start = clock_type::now();
    f = man.Parse_expression(same, &prio, &error);
    s = seconds_since(start);
    report("Parse_expression: one long expression, one variable", same.size(), error == 0 ? s : -1);
    return 0;
}
