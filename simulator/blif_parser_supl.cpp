#include "blif_parser_supl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "blif_parser.tab.hpp"
#include "g_ostream.h"
#include "list.h"

class_blif_parser* pblif_parser = nullptr;

// ---------------------------------------------------------------------------
// Driver
// ---------------------------------------------------------------------------

class_blif_parser::class_blif_parser()
    : preparse_ok(0),
      trace(0),
      trace_stream(nullptr),
      scanner(nullptr),
      declaration(nullptr),
      automaton(nullptr),
      initial_values(nullptr),
      nb_initial_values(0),
      block_line(0)
{
    pblif_parser = this;
}

// The automaton, record and scanner outlive the driver; only the global
// pointer must not outlive it.
class_blif_parser::~class_blif_parser()
{
    if (pblif_parser == this) pblif_parser = nullptr;
}

std::string class_blif_parser::where(int line) const
{
    std::ostringstream os;
    os << "file " << file_name << ", line " << line;
    return os.str();
}

int class_blif_parser::parse(std::fstream& log, int trace_flag)
{
    trace_stream = &log;
    trace = trace_flag;
    // The scanner's state belongs to one parse.
    lex_blif_newline_mode = 0;
    blif_line_joined = 0;
    blif_current_line = 1;
    blif_token_line = 1;
    int result = blifparse();
    log.flush();
    return result;
}

// ---------------------------------------------------------------------------
// Parser helpers
// ---------------------------------------------------------------------------

int bliflex(BLIFSTYPE* lvalp)
{
    if (pblif_parser == nullptr || pblif_parser->scanner == nullptr) return 0;
    int token = pblif_parser->scanner->yylex();
    if (token == TOKEN_ident) lvalp->str = new std::string(blif_token_text);
    return token;
}

namespace {

std::string location(int line)
{
    if (pblif_parser != nullptr) return pblif_parser->where(line);
    std::ostringstream os;
    os << "line " << line;
    return os.str();
}

}  // namespace

void bliferror(const char* msg)
{
    std::cerr << msg << std::endl;
    std::cerr << " --> in " << location(blif_token_line) << std::endl;
}

namespace {

// Decimal digits of v at out; the position after them.
char* put_int(char* out, int v)
{
    char digits[12];
    int n = 0;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) *out++ = '-';
    while (n > 0) *out++ = digits[--n];
    return out;
}

}  // namespace

void blif_trace_line(int a, int b, const char* msg, int trace, std::ostream& os)
{
    if (trace != 1) return;
    // One write per line (the trace has a line per reduction), formatted
    // here rather than through the stream's insertions.
    char line[256];
    char* out = put_int(line, a);
    if (b != 1) {
        *out++ = ',';
        out = put_int(out, b);
    }
    static const char arrow[] = " --> ";
    std::memcpy(out, arrow, sizeof arrow - 1);
    out += sizeof arrow - 1;
    size_t len = std::strlen(msg);
    if (static_cast<size_t>(line + sizeof line - out) > len) {
        std::memcpy(out, msg, len);
        out += len;
        *out++ = '\n';
        os.write(line, out - line);
    } else {
        os.write(line, out - line);
        os.write(msg, static_cast<std::streamsize>(len));
        os.put('\n');
    }
}

void blif_debuger_law(int a, int b, const char* msg, int trace, std::ostream& os)
{
    blif_trace_line(a, b, msg, trace, os);
    if (trace == 1) os.flush();
}

void blif_flush_trace()
{
    if (pblif_parser != nullptr && pblif_parser->trace_stream != nullptr)
        pblif_parser->trace_stream->flush();
}

int blif_context(int token)
{
    if ((token >= TOKEN_model && token <= TOKEN_latch) || token == TOKEN_end)
        lex_blif_newline_mode = 0;
    else if (token == TOKEN_names)
        lex_blif_newline_mode = 1;
    return token;
}

int blifwrap() { return 1; }

bool blif_ignored_directive(const std::string& word)
{
    // Delay, load and clock constraints: they describe the netlist's timing,
    // not its logic.
    static const std::set<std::string> ignored = {
        ".area",           ".delay",          ".wire_load_slope",
        ".wire",           ".input_arrival",  ".default_input_arrival",
        ".output_required", ".default_output_required", ".input_drive",
        ".default_input_drive", ".output_load", ".default_output_load",
        ".max_input_load", ".default_max_input_load", ".clock",
        ".clock_event"};
    return ignored.count(word) != 0;
}

// ---------------------------------------------------------------------------
// .names blocks
// ---------------------------------------------------------------------------

class_equation_blif::class_equation_blif() : line(0) {}

class_equation_blif::class_equation_blif(const class_equation_blif& source)
    : vars(source.vars), pla(source.pla), line(source.line), row_lines(source.row_lines)
{
}

class_equation_blif::~class_equation_blif() {}

void class_equation_blif::add_vars(std::list<std::string>& names) { vars = names; }

void class_equation_blif::add_pla(std::list<std::list<int>>& rows) { pla = rows; }

std::list<std::string>& class_equation_blif::my_vars() { return vars; }

namespace {

[[noreturn]] void block_error(const std::string& defined, int line, const std::string& why)
{
    blif_flush_trace();
    std::cerr << "error in blif definition about " << defined << " variable" << std::endl;
    std::cerr << " --> in " << location(line) << ": " << why << std::endl;
    exit(1);
}

// Whether name is an input or a latch output of the record being parsed.
bool driven_from_outside(Bddexpressionwood* wood, const std::string& name, long index,
                         std::string& group)
{
    if (pblif_parser == nullptr || pblif_parser->declaration == nullptr) return false;
    b_autom_dec* dec = pblif_parser->declaration;
    if (dec->wood != wood) return false;
    // State variables are declared first, one per distinct latch output.
    if (index < dec->nb_sv) {
        group = "latch output";
        return true;
    }
    // The reader's inputs come from an ordered set.
    if (dec->nb_in > 0 && std::binary_search(dec->inputs, dec->inputs + dec->nb_in, name)) {
        group = "input";
        return true;
    }
    return false;
}

}  // namespace

Bddexpression* class_equation_blif::bddexpression_convert(Bddexpressionwood* wood)
{
    if (vars.empty() || wood == nullptr) return nullptr;
    bddpp_manager* man = wood->pbddman;
    const std::string defined = vars.back();
    const size_t n = vars.size();

    std::vector<bdd> literal;
    literal.reserve(n);
    long index = -1;
    for (const std::string& name : vars) {
        index = man->Index_var_by_name(name);
        if (index < 0)
            block_error(defined, line, "name \"" + name + "\" was not seen by the pre-pass");
        literal.push_back(man->Bdd_var_by_index(index));
    }
    // index is now the defined variable's.
    std::string group;
    if (driven_from_outside(wood, defined, index, group))
        block_error(defined, line, "a .names block cannot drive the " + group + " \"" + defined + "\"");
    if (wood->exp_by_index(index) != nullptr)
        block_error(defined, line, "second .names block for \"" + defined + "\"");

    bdd sum = man->Bdd_zero();
    int first_output = -1;
    std::list<int>::const_iterator row_line = row_lines.begin();
    for (const std::list<int>& row : pla) {
        int here = line;
        if (row_line != row_lines.end()) here = *row_line++;
        if (row.size() > n) {
            std::ostringstream why;
            why << "the row holds " << row.size() << " values for " << n << " names";
            block_error(defined, here, why.str());
        }
        if (row.size() < n) {
            // Short rows have a meaning (missing inputs are free, a
            // missing output value is 1); say so, a typo looks the same.
            std::cerr << "WARNING in " << location(here) << ": the row of " << defined
                      << " holds " << row.size() << " values for " << n << " names, "
                      << (row.size() + 1 < n ? "the missing inputs are free and " : "")
                      << "the output value counts as 1" << std::endl;
        }
        bdd cube = man->Bdd_one();
        size_t i = 0;
        int output = 1;
        for (int v : row) {
            if (i + 1 == n) {
                output = (v == 0) ? 0 : 1;  // '-' as output counts as 1
            } else if (v == 1) {
                cube = man->Bdd_and(cube, literal[i]);
            } else if (v == 0) {
                cube = man->Bdd_and(cube, man->Bdd_not(literal[i]));
            }
            i++;
        }
        if (first_output < 0)
            first_output = output;
        else if (output != first_output)
            block_error(defined, here, "the cover mixes rows with output 0 and rows with output 1");
        sum = man->Bdd_or(sum, cube);
    }
    bdd right = (first_output == 0) ? man->Bdd_not(sum) : sum;
    return new Bddexpression(defined, wood, literal.back(), right, 0, 0);
}

// ---------------------------------------------------------------------------
// Pre-pass
// ---------------------------------------------------------------------------

namespace {

struct blif_word {
    std::string text;
    int line;
};

bool is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '@';
}

// Letters, digits, '_' and '@', not beginning with a digit: what the scanner
// reads as one name.
bool is_blif_name(const std::string& w)
{
    if (w.empty() || (w[0] >= '0' && w[0] <= '9')) return false;
    for (char c : w)
        if (!is_name_char(c)) return false;
    return true;
}

bool is_row_word(const std::string& w)
{
    if (w.empty()) return false;
    for (char c : w)
        if (c != '0' && c != '1' && c != '-') return false;
    return true;
}

// Characters the scanner drops without a token: such a word is no name and
// no row, and vanishes from both readings.
bool is_stray_word(const std::string& w)
{
    for (char c : w)
        if (is_name_char(c) || c == '-') return false;
    return true;
}

bool starts_directive(const std::string& w)
{
    return w.size() > 1 && w[0] == '.' &&
           ((w[1] >= 'a' && w[1] <= 'z') || (w[1] >= 'A' && w[1] <= 'Z') || w[1] == '_');
}

// The dot-keyword at the head of w, as the scanner cuts it.
std::string directive_of(const std::string& w)
{
    size_t k = 1;
    while (k < w.size() && is_name_char(w[k]) && w[k] != '@') k++;
    return w.substr(0, k);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Where the scanner finds a directive keyword inside w after other text
// (as in "[.inputs", "..latch" or "x.names"): its position, 0 when none.
// The scanner reads names, 0, 1 and -, dot-words, and drops every other
// character; the pre-pass must cut such a word the same way.
size_t glued_directive(const std::string& w)
{
    size_t k = 0;
    while (k < w.size()) {
        char c = w[k];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@') {
            while (k < w.size() && is_name_char(w[k])) k++;
            continue;
        }
        if (k > 0 && starts_directive(w.substr(k, 2))) {
            std::string d = directive_of(w.substr(k));
            if (d == ".model" || d == ".inputs" || d == ".outputs" || d == ".latch" ||
                d == ".names" || d == ".end")
                return k;
        }
        k++;
    }
    return 0;
}

// Why a word read where a name belongs is none.
std::string not_a_name(const std::string& w)
{
    bool cut = !is_row_word(w) && !(w[0] >= '0' && w[0] <= '9');
    return quoted(w) + (cut ? " is cut apart by characters outside names"
                            : " is not a name (letters, digits, _ and @, not beginning with a digit)");
}

// The names in byte-wise order: sorted once, then each added at the end.
std::set<std::string> sorted(const std::unordered_set<std::string>& names)
{
    std::vector<std::string> v(names.begin(), names.end());
    std::sort(v.begin(), v.end());
    std::set<std::string> result;
    for (std::string& name : v) result.emplace_hint(result.end(), std::move(name));
    return result;
}

class blif_prepass {
 public:
    explicit blif_prepass(class_blif_parser& parser) : p(parser) {}

    void run(const std::string& text);
    void finish();

 private:
    enum word_role { role_other, role_names, role_rows };

    class_blif_parser& p;
    int state = 0;
    bool in_block = false;  // after a .names line: the lines that follow are rows
    int errors = 0;
    // Hashed: the pre-pass only asks whether a name is known; the sorted
    // sets the declaration record wants are made once at the end.
    std::unordered_set<std::string> inputs, outputs, latch_inputs, latch_outputs, locals;
    std::list<std::string> next_names, state_names;
    std::unordered_map<std::string, int> output_line, latch_line, block_line;

    void error(int line, const std::string& text)
    {
        std::cerr << "ERROR in " << p.where(line) << ": " << text << std::endl;
        errors++;
    }
    void line_words(const std::vector<blif_word>& w);
    size_t latch(const std::vector<blif_word>& w, size_t at);
    size_t names_line(const std::vector<blif_word>& w, size_t at);
    void plain_word(const blif_word& x, word_role role);
    bool keyword(const std::string& k, size_t& i, const std::vector<blif_word>& w,
                 word_role& role);
};

// Cuts the text into logical lines of words as the scanner reads it: '#'
// comments run to the line break, blanks and backslashes separate words, a
// backslash joins its line to the next one, and lines without words are
// part of the line break before them.
void blif_prepass::run(const std::string& text)
{
    std::vector<blif_word> words;
    std::string current;
    int line = 1;
    bool joined = false, line_has_content = false;
    size_t last_word_end = 0;
    auto end_word = [&](size_t pos) {
        if (current.empty()) return;
        words.push_back({current, line});
        current.clear();
        last_word_end = pos;
        line_has_content = true;
    };
    for (size_t pos = 0; pos < text.size(); pos++) {
        char c = text[pos];
        if (c == '#') {
            end_word(pos);
            while (pos + 1 < text.size() && text[pos + 1] != '\n') pos++;
        } else if (c == '\n') {
            end_word(pos);
            if (line_has_content) {
                if (joined) {
                    joined = false;
                } else {
                    line_words(words);
                    words.clear();
                }
            }
            line_has_content = false;
            line++;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            end_word(pos);
        } else if (c == '\\') {
            end_word(pos);
            joined = true;
            line_has_content = true;
        } else {
            current += c;
        }
    }
    end_word(text.size());
    line_words(words);
    // At the end of the file the last word is read once more when anything
    // follows it.
    if (state == 6 && last_word_end < text.size())
        std::cerr << "preparsing file ..." << std::endl;
}

void blif_prepass::line_words(const std::vector<blif_word>& w)
{
    word_role role = (state == 4 && in_block) ? role_rows : role_other;
    for (size_t i = 0; i < w.size(); i++) {
        const blif_word& x = w[i];
        if (state == 6) {
            std::cerr << "preparsing file ..." << std::endl;
            continue;
        }
        if (starts_directive(x.text)) {
            std::string d = directive_of(x.text);
            if (d.size() != x.text.size()) {
                error(x.line, quoted(x.text) + " is cut apart by characters outside names");
                continue;
            }
            if (blif_ignored_directive(d)) {
                std::cerr << "WARNING in " << p.where(x.line) << ": directive " << quoted(d)
                          << " carries no logic, line skipped" << std::endl;
                return;
            }
            if (d != ".model" && d != ".inputs" && d != ".outputs" && d != ".latch" &&
                d != ".names" && d != ".end") {
                error(x.line, "unknown directive " + quoted(d));
                return;
            }
            if (keyword(d, i, w, role)) continue;
            // A keyword out of its place ends a block and is a word of the
            // current state; the grammar rejects the file.
            in_block = false;
            role = role_other;
            if (state == 2) inputs.insert(x.text);
            if (state == 3) outputs.insert(x.text);
            if (state == 4 && !inputs.count(x.text) && !outputs.count(x.text) &&
                !latch_outputs.count(x.text))
                locals.insert(x.text);
            continue;
        }
        if ((state == 0 || state == 1) && glued_directive(x.text) > 0) {
            // Words here are not declarations, but the scanner would read
            // the directive and the names after it.
            size_t k = glued_directive(x.text);
            error(x.line, "unexpected text " + quoted(x.text.substr(0, k)) + " before the directive " +
                              quoted(directive_of(x.text.substr(k))));
            return;
        }
        plain_word(x, role);
    }
}

// Handles the keywords that the current state knows; i moves past the
// words they take.
bool blif_prepass::keyword(const std::string& k, size_t& i, const std::vector<blif_word>& w,
                           word_role& role)
{
    bool body = state >= 1 && state <= 4;
    if (state == 0) {
        if (k != ".model") return true;  // words before the model are ignored
        state = 1;
        i = w.size();  // the rest of the line is the model's name
        return true;
    }
    if (state == 1 && k == ".inputs") {
        state = 2;
        return true;
    }
    if ((state == 1 || state == 2) && k == ".outputs") {
        state = 3;
        return true;
    }
    if (body && k == ".names") {
        state = 4;
        in_block = true;
        role = role_names;
        i = names_line(w, i + 1) - 1;
        role = role_rows;
        return true;
    }
    if (body && k == ".latch") {
        in_block = false;
        i = latch(w, i + 1) - 1;
        state = 4;
        role = role_other;
        return true;
    }
    if (body && k == ".end") {
        in_block = false;
        state = 6;
        return true;
    }
    if (state == 1) return true;  // part of the model's name
    return false;
}

// The names of a .names line, from position at up to the next directive;
// answers the position after them.
size_t blif_prepass::names_line(const std::vector<blif_word>& w, size_t at)
{
    size_t i = at;
    std::string defined;
    int line = at < w.size() ? w[at].line : 0;
    for (; i < w.size() && !starts_directive(w[i].text); i++) {
        plain_word(w[i], role_names);
        if (is_blif_name(w[i].text)) {
            defined = w[i].text;
            line = w[i].line;
        }
    }
    if (!defined.empty()) {
        auto first = block_line.find(defined);
        if (first != block_line.end()) {
            std::ostringstream os;
            os << "second .names block for " << quoted(defined) << " (the first is at line "
               << first->second << ")";
            error(line, os.str());
        } else {
            block_line[defined] = line;
        }
    }
    return i;
}

// The three fields of a .latch line from position at; answers the position
// after the fields.
size_t blif_prepass::latch(const std::vector<blif_word>& w, size_t at)
{
    size_t i = at;
    std::vector<blif_word> fields;
    for (; i < w.size() && !starts_directive(w[i].text); i++)
        if (!is_stray_word(w[i].text)) fields.push_back(w[i]);
    int line = at > 0 ? w[at - 1].line : 1;
    if (fields.size() != 3) {
        error(line, ".latch needs three fields: next-state name, state name, initial value 0 or 1");
        return i;
    }
    bool ok = true;
    for (int k = 0; k < 2; k++)
        if (!is_blif_name(fields[k].text)) {
            error(fields[k].line, not_a_name(fields[k].text));
            ok = false;
        }
    if (fields[2].text != "0" && fields[2].text != "1") {
        error(fields[2].line, "initial value " + quoted(fields[2].text) + " of a latch is not 0 or 1");
        ok = false;
    }
    if (!ok) return i;
    const std::string& in = fields[0].text;
    const std::string& out = fields[1].text;
    auto first = latch_line.find(out);
    if (first != latch_line.end()) {
        std::ostringstream os;
        os << "latch output " << quoted(out) << " is defined twice (the first is at line "
           << first->second << ")";
        error(fields[1].line, os.str());
        return i;
    }
    latch_line[out] = fields[1].line;
    latch_inputs.insert(in);
    next_names.push_back(in);
    latch_outputs.insert(out);
    state_names.push_back(out);
    return i;
}

void blif_prepass::plain_word(const blif_word& x, word_role role)
{
    const std::string& t = x.text;
    if (state == 0 || state == 1 || is_stray_word(t)) return;
    if (role == role_rows) {
        if (!is_row_word(t))
            error(x.line, quoted(t) + " is not a cover row (0, 1 and - only)");
        return;
    }
    if (state == 4 && role == role_other && is_row_word(t)) return;
    if (!is_blif_name(t)) {
        error(x.line, not_a_name(t));
        return;
    }
    if (state == 2) {
        inputs.insert(t);
    } else if (state == 3) {
        if (outputs.insert(t).second) output_line[t] = x.line;
    } else if (state == 4) {
        if (!inputs.count(t) && !outputs.count(t) && !latch_outputs.count(t)) locals.insert(t);
    }
}

void blif_prepass::finish()
{
    // Only latches and blocks give a name its value. Messages in name
    // order, whatever the order of the hashed tables.
    std::map<std::string, int> latch_lines(latch_line.begin(), latch_line.end());
    for (const auto& l : latch_lines)
        if (inputs.count(l.first))
            error(l.second, "latch output " + quoted(l.first) + " is also an input");
    std::map<std::string, int> misplaced_blocks;
    for (const auto& b : block_line)
        if (inputs.count(b.first) || latch_outputs.count(b.first)) misplaced_blocks.insert(b);
    for (const auto& b : misplaced_blocks) {
        if (inputs.count(b.first))
            error(b.second, "a .names block cannot drive the input " + quoted(b.first));
        else
            error(b.second, "a .names block cannot drive the latch output " + quoted(b.first));
    }

    for (const std::string& name : latch_outputs) locals.erase(name);
    for (const std::string& name : latch_inputs) locals.erase(name);

    std::set<std::string> both;
    for (const std::string& name : inputs)
        if (outputs.count(name)) both.insert(name);
    if (!both.empty()) {
        std::cerr << "PARSING ERROR: sets of inputs and outputs are not exclusive !" << std::endl;
        std::cerr << " --> Found Signal(s): " << both << std::endl << std::endl;
        for (const std::string& name : both)
            error(output_line[name], quoted(name) + " is both an input and an output");
    }

    if (errors > 0) {
        p.preparse_ok = 0;
        return;
    }
    std::set<std::string> sorted_inputs = sorted(inputs), sorted_outputs = sorted(outputs),
                          sorted_locals = sorted(locals);
    p.declaration =
        new b_autom_dec(state_names, next_names, sorted_inputs, sorted_outputs, sorted_locals);
    if (pblif_parser != nullptr) pblif_parser->declaration = p.declaration;
    p.nb_initial_values = static_cast<int>(latch_outputs.size());
    p.initial_values = new int[p.nb_initial_values > 0 ? p.nb_initial_values : 1]();
    p.initial_value_set.assign(p.nb_initial_values, 0);
    p.preparse_ok = 1;
}

}  // namespace

int class_blif_parser::preparse(const char* path)
{
    file_name = path != nullptr ? path : "";
    preparse_ok = 0;
    std::ifstream in(file_name.c_str(), std::ios::in | std::ios::binary);
    if (!in) {
        std::cerr << "ERROR in file " << file_name << ": cannot be opened for the pre-pass"
                  << std::endl;
        return 1;
    }
    // Read through istream::read, which reports a failed read (a directory,
    // an I/O error) in the stream's state instead of throwing.
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        std::cerr << "ERROR in file " << file_name << ": cannot be read" << std::endl;
        return 1;
    }
    in.close();
    blif_prepass pass(*this);
    pass.run(text);
    pass.finish();
    return 1;
}
