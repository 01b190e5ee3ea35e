// Checks and helpers shared by the automaton's writers.

#include "b_automaton_writers_util.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <unordered_map>

#include "reserved_words.h"

namespace automaton_writers {

namespace {

const char* lang_name(lang l)
{
    switch (l) {
    case lang::latex: return "LaTeX";
    case lang::blif: return "BLIF";
    }
    // Reached only for a value outside the enumerators. With no default case, a compiler that
    // checks switches can point out an enumerator added later.
    return "";
}

}  // namespace

name_groups::name_groups(b_automaton& a)
{
    // The names are copied, so the sets keep the old names if the automaton is renamed afterwards.
    // The single count nb_sv bounds both state arrays, which must therefore be equally long.
    state.insert(a.state_vars, a.state_vars + a.nb_sv);
    next.insert(a.next_state_vars, a.next_state_vars + a.nb_sv);
    input.insert(a.inputs, a.inputs + a.nb_in);
    output.insert(a.outputs, a.outputs + a.nb_out);
    local.insert(a.locals, a.locals + a.nb_loc);
}

bool ready_to_write(b_automaton& a, const char* writer)
{
    if (a.wood == nullptr || a.wood->pbddman == nullptr) {
        std::cerr << writer << ": the automaton has no equations; nothing written" << std::endl;
        return false;
    }
    a.sort();
    // Kahn's walk over the equations: what it cannot reach lies on a loop.
    Bddexpressionwood* w = a.wood;
    long n = w->Nb_bdd_vars();
    Bddexpression** table = w->Exp_table();
    // pending[i] counts the dependences of equation i that have an equation of their own and are
    // not yet taken. Variables without one, such as plain inputs, hold nothing back.
    std::vector<long> pending(static_cast<size_t>(n), 0);
    std::vector<long> ready;
    long count = 0, done = 0;
    for (long i : w->expression_ids) {
        if (i < 0 || i >= n || table[i] == nullptr) continue;
        count++;
        for (long d : table[i]->dependances)
            if (d >= 0 && d < n && table[d] != nullptr) pending[static_cast<size_t>(i)]++;
        if (pending[static_cast<size_t>(i)] == 0) ready.push_back(i);
    }
    // If x reads y and y reads an input, y starts ready, x is released after it, and done reaches
    // 2. If y also read x, both counts would stay at 1 and done would be 0 against a count of 2.
    // Order within ready does not matter, since just the total is used.
    while (!ready.empty()) {
        long d = ready.back();
        ready.pop_back();
        done++;
        // The dependances test mirrors the increments above: a reader that does not depend on d
        // was not counted for it, and decrementing it would release it too early or push its count
        // below 0.
        for (long k : w->readers[d]) {
            if (k < 0 || k >= n || table[k] == nullptr || table[k]->dependances.count(d) == 0)
                continue;
            if (--pending[static_cast<size_t>(k)] == 0) ready.push_back(k);
        }
    }
    if (done != count) {
        for (long i = 0; i < n; i++)
            if (table[i] != nullptr && pending[static_cast<size_t>(i)] != 0) {
                std::cerr << writer << ": the automaton has a combinational loop through "
                          << w->pbddman->Name_var_by_index(i) << "; nothing written" << std::endl;
                break;
            }
        return false;
    }
    return true;
}

std::vector<std::string> all_names(b_automaton& a)
{
    std::vector<std::string> v;
    std::set<std::string> seen;
    // A name found in several groups keeps the place of its first appearance, so the order is
    // stable: states, next states, inputs, outputs, locals.
    auto add = [&](const std::string& s) {
        if (seen.insert(s).second) v.push_back(s);
    };
    for (int i = 0; i < a.nb_sv; i++) add(a.state_vars[i]);
    for (int i = 0; i < a.nb_sv; i++) add(a.next_state_vars[i]);
    for (int i = 0; i < a.nb_in; i++) add(a.inputs[i]);
    for (int i = 0; i < a.nb_out; i++) add(a.outputs[i]);
    for (int i = 0; i < a.nb_loc; i++) add(a.locals[i]);
    return v;
}

bool legal_name(lang l, const std::string& s)
{
    if (l == lang::blif) {
        // In BLIF a leading "." marks a directive, "#" opens a comment, a backslash joins lines
        // and blanks separate words, so such a name would be read back as something else.
        if (s.empty() || s[0] == '.') return false;
        for (char ch : s)
            if (std::isspace(static_cast<unsigned char>(ch)) || ch == '#' || ch == '\\' ||
                ch == '=')
                return false;
        return true;
    }
    if (l == lang::latex) {
        // Only "_" is escaped; the other special characters would end or
        // break the mathematics the names stand in.
        if (s.empty()) return false;
        for (char ch : s)
            if (std::string("#$%&{}^~\\").find(ch) != std::string::npos ||
                std::isspace(static_cast<unsigned char>(ch)))
                return false;
        return true;
    }
    return false;
}

bool names_refused(const char* writer, lang l, const std::vector<std::string>& names)
{
    // True means refusal here, the opposite sense of ready_to_write.
    for (const std::string& s : names)
        if (!legal_name(l, s)) {
            std::cerr << writer << ": variable name \"" << s << "\" is not a name in "
                      << lang_name(l) << "; nothing written" << std::endl;
            return true;
        }
    return false;
}

bool ready_to_write(b_automaton& a, const char* writer, code_language l,
                    const std::string& module)
{
    // The automaton is checked first, so a failure there gives its own message and the module name
    // is not examined.
    if (!ready_to_write(a, writer)) return false;
    if (legal_identifier(l, module)) return true;
    return refuse_module(writer, module, not_a_name);
}

// The extern declarations in the header give these two constants external linkage; a const at
// namespace scope would otherwise be local to this file.
const char* const not_a_name = "is not a name in the target language";
const char* const name_of_the_code = "is a name of the written code";

bool refuse_module(const char* writer, const std::string& module, const char* reason)
{
    std::cerr << writer << ": module name \"" << module << "\" " << reason << "; nothing written"
              << std::endl;
    return false;
}

std::optional<renaming> automaton_renaming(b_automaton& a, const char* who, const naming& n)
{
    std::optional<renaming> r = legal_names(n, all_names(a));
    if (r) report_renaming(who, *r);
    return r;
}

namespace {

std::unordered_map<std::string, std::string> forward(const renaming& r)
{
    std::unordered_map<std::string, std::string> m;
    for (const auto& p : r) m.emplace(p.first, p.second);
    return m;
}

std::unordered_map<std::string, std::string> backward(const renaming& r)
{
    std::unordered_map<std::string, std::string> m;
    // Inverting works only if the new names are distinct: with two pairs ending in the same name,
    // emplace keeps the first and the other old name is lost.
    for (const auto& p : r) m.emplace(p.second, p.first);
    return m;
}

}  // namespace

renamed_automaton::renamed_automaton(b_automaton& x, const renaming& r)
    : a(x), back(backward(r)), man(x.wood != nullptr ? x.wood->pbddman : nullptr, r)
{
    rename(forward(r));
}

// The body runs before the members are destroyed, so back is still usable. The automaton is held
// by reference and must outlive this object.
renamed_automaton::~renamed_automaton() { rename(back); }

void renamed_automaton::rename(const std::unordered_map<std::string, std::string>& m)
{
    if (m.empty()) return;
    const struct {
        std::string* names;
        int n;
    } groups[] = {{a.state_vars, a.nb_sv}, {a.next_state_vars, a.nb_sv}, {a.inputs, a.nb_in},
                  {a.outputs, a.nb_out},   {a.locals, a.nb_loc}};
    for (const auto& g : groups)
        for (int i = 0; i < g.n; i++) {
            // Each slot is looked up once, by the name it holds now, so results are not chained: a
            // map of a to b and b to a swaps the two names.
            auto it = m.find(g.names[i]);
            if (it != m.end()) g.names[i] = it->second;
        }
}

bool written(const char* writer, std::ostream& os)
{
    // A stream's error state lasts until cleared, so one test after writing also catches an
    // earlier failure.
    if (os) return true;
    std::cerr << writer << ": the text could not be written" << std::endl;
    return false;
}

std::string fresh_name(const std::string& base, std::set<std::string>& used)
{
    // With "n" and "n_" already used, base "n" gives "n__".
    std::string s = base;
    while (used.count(s) != 0) s += "_";
    used.insert(s);
    return s;
}

long compact_node_ids(std::string& text, const std::string& array)
{
    // Keys are the digits as text. For array "n", "n[7]=n[3]&n[7]" becomes "n[0]=n[1]&n[0]" and
    // the result is 2.
    std::unordered_map<std::string, long> ids;
    std::string out;
    out.reserve(text.size());
    std::string key = array + "[";
    size_t pos = 0;
    while (true) {
        size_t f = text.find(key, pos);
        if (f == std::string::npos) break;
        // A match inside a longer identifier does not count: for array "n", the "n[" of "en[4]" is
        // left alone.
        bool starts = f == 0 || !(std::isalnum(static_cast<unsigned char>(text[f - 1])) ||
                                  text[f - 1] == '_');
        size_t d = f + key.size();
        size_t e = d;
        while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) e++;
        // Only the text up to the bracket is copied, and the search resumes right after it, so in
        // "n[n[3]]" the inner index is still found.
        if (!starts || e == d || e >= text.size() || text[e] != ']') {
            out.append(text, pos, d - pos);
            pos = d;
            continue;
        }
        // The size is taken before the insertion, so a new index gets the next free number, while
        // a known one keeps its own.
        auto it = ids.emplace(text.substr(d, e - d), static_cast<long>(ids.size())).first;
        out.append(text, pos, d - pos);
        out += std::to_string(it->second);
        // The closing bracket is left for the next copy. Searching the original text keeps new
        // numbers from being renumbered again.
        pos = e;
    }
    out.append(text, pos, std::string::npos);
    text.swap(out);
    return static_cast<long>(ids.size());
}

std::vector<long> evaluation_order(b_automaton& a)
{
    // The wood is used without a test, so it must exist; ready_to_write checks that.
    std::list<long> l = a.wood->earliest_sort();
    return std::vector<long>(l.begin(), l.end());
}

}  // namespace automaton_writers
