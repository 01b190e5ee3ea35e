// Driver of the chart-file grammar and the loader parse().

#include "cvl_parser_supl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <iostream>
#include <sstream>

#include "cvl_parser.tab.hpp"

class_cvl_parser* pcvl_parser = nullptr;

int cvlparse();

class_cvl_parser::class_cvl_parser() : trace(0), log(nullptr), scanner(nullptr), result(nullptr)
{
    pcvl_parser = this;
}

class_cvl_parser::~class_cvl_parser()
{
    if (pcvl_parser == this) pcvl_parser = nullptr;
}

int class_cvl_parser::parse(std::fstream& trace_stream, int trace_flag)
{
    log = &trace_stream;
    trace = trace_flag;
    result = nullptr;
    cvl_scanner_finish(nullptr);
    int r = cvlparse();
    cvl_scanner_finish(scanner);
    if (r != 0) {
        // A rejected file leaves no half-built chart behind.
        delete result;
        result = nullptr;
    }
    return r;
}

int cvllex(CVLSTYPE* lvalp)
{
    class_cvl_parser* p = pcvl_parser;
    int t = p->scanner->yylex();
    if (cvl_long_token_set) {
        p->token_text.swap(cvl_long_token);
        cvl_long_token.clear();
        cvl_long_token_set = false;
    } else {
        p->token_text.assign(p->scanner->YYText(), p->scanner->YYLeng());
    }
    if (t == NUMBER || t == DNUMBER || t == WORD || t == STRING)
        lvalp->str = new std::string(p->token_text);
    return t;
}

void cvlerror(char const* msg)
{
    std::cerr << msg << "\n";
}

void cvl_debuger_law(int a, int b, char const* label, int flag, std::ostream& log)
{
    if (flag == 0) return;
    log << a;
    if (b != 1) log << "," << b;
    log << " --> " << label << "\n";
    log.flush();
}

std::string type_lexeme(int code)
{
    static const char* const names_264[] = {"DEUX_POINTS", "VIRGULE", "POINT_VIRGULE", "NAME",
                                            "TYPE", "INPUT", "SENSOR", "OUTPUT", "LOCAL",
                                            "VARIABLE", "RUN", "FUNCTION", "CONSTANT"};
    static const char* const names_278[] = {"STAR", "TRANSITION", "ENCAPSULATION",
                                            "TO", "FROM", "BY"};
    switch (code) {
    case 262: return "Normal Star";
    case 263: return "Final Star";
    case 285: return "(";
    case 286: return ")";
    case 287: return "NUMBER";
    case 289: return "WORD";
    case 290: return "STRING";
    default: break;
    }
    if (code >= 264 && code <= 276) return names_264[code - 264];
    if (code >= 278 && code <= 283) return names_278[code - 278];
    return "OTHER";
}

bool read_chart_text(std::string const& file, std::string& text)
{
    // Opened without blocking and checked before any read: a named pipe
    // would otherwise hold the program until a writer comes.
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        std::cerr << "ERROR: " << file << " is not a regular file" << std::endl;
        close(fd);
        return false;
    }
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    text.swap(data);
    return true;
}

void open_trace_file(std::fstream& trace, std::string const& name)
{
    // Only a regular file (or none yet) is opened: a named pipe would block
    // the load, a device would receive the trace.
    struct stat st;
    if (stat(name.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            std::cerr << "ERROR: " << name << " is not a regular file: no trace written" << std::endl;
            return;
        }
        // Judged on the mode bits too: root would empty it regardless.
        if ((st.st_mode & 0222) == 0) {
            std::cerr << "ERROR: " << name << " is read-only: no trace written" << std::endl;
            return;
        }
    }
    trace.open(name, std::ios::out | std::ios::trunc);
}

void close_trace_file(std::fstream& trace, std::string const& name)
{
    if (!trace.is_open()) return;
    // A full disk or a file-size limit stops the trace, not the load: it is
    // said once, here.
    trace.flush();
    bool written = static_cast<bool>(trace);
    trace.close();
    if (!written || trace.fail())
        std::cerr << "ERROR: " << name << " could not be written: the trace is incomplete" << std::endl;
}

namespace {

cvl_tpen_fichier* read_chart(std::string const& file, bool traced)
{
    class_cvl_parser driver;
    std::string trace_name = file + ".log";
    if (traced) std::cout << "reading " << file << std::endl;
    std::fstream trace;
    cvl_tpen_fichier* result = nullptr;
    std::string text;
    if (!read_chart_text(file, text)) {
        // A missing chart leaves the trace of an earlier read alone. Untraced,
        // the caller says what it missed.
        if (traced) std::cerr << "FILE NOT FOUND !" << std::endl;
    } else {
        // Untraced, the scanner's echo goes to a stream never opened.
        if (traced) open_trace_file(trace, trace_name);
        std::istringstream in(text);
        cvlFlexLexer scanner(&in, &trace);
        driver.scanner = &scanner;
        if (driver.parse(trace, traced ? 1 : 0) != 0)
            std::cerr << "ERROR about loading file : " << file << std::endl;
        else
            result = driver.result;
        driver.scanner = nullptr;
    }
    close_trace_file(trace, trace_name);
    return result;
}

}  // namespace

cvl_tpen_fichier* parse(std::string const& file)
{
    return read_chart(file, true);
}

cvl_tpen_fichier* parse_without_trace(std::string const& file)
{
    return read_chart(file, false);
}
