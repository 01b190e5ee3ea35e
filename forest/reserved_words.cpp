// Reserved words of the languages the writers produce, and the renaming
// of the names they cannot take.

#include "reserved_words.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>

#include "bddpp.h"

const std::vector<std::string>& reserved_words(code_language l)
{
    static const std::vector<std::string> c = {
        "auto", "break", "case", "char", "const", "continue", "default", "do", "double",
        "else", "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long",
        "register", "restrict", "return", "short", "signed", "sizeof", "static", "struct",
        "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "_Bool",
        "_Complex", "_Imaginary", "bool", "true", "false"};
    static const std::vector<std::string> cpp = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool",
        "break", "case", "catch", "char", "char16_t", "char32_t", "class", "compl", "const",
        "constexpr", "const_cast", "continue", "decltype", "default", "delete", "do",
        "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false",
        "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
        "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
        "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
        "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
        "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
        "volatile", "wchar_t", "while", "xor", "xor_eq", "char8_t", "concept", "consteval",
        "constinit", "co_await", "co_return", "co_yield", "requires"};
    static const std::vector<std::string> cs = {
        "abstract", "as", "base", "bool", "break", "byte", "case", "catch", "char",
        "checked", "class", "const", "continue", "decimal", "default", "delegate", "do",
        "double", "else", "enum", "event", "explicit", "extern", "false", "finally",
        "fixed", "float", "for", "foreach", "goto", "if", "implicit", "in", "int",
        "interface", "internal", "is", "lock", "long", "namespace", "new", "null",
        "object", "operator", "out", "override", "params", "private", "protected",
        "public", "readonly", "ref", "return", "sbyte", "sealed", "short", "sizeof",
        "stackalloc", "static", "string", "struct", "switch", "this", "throw", "true",
        "try", "typeof", "uint", "ulong", "unchecked", "unsafe", "ushort", "using",
        "virtual", "void", "volatile", "while",
        // mcs takes none of these as a name; "await" not as a value.
        "__arglist", "__makeref", "__reftype", "__refvalue", "await"};
    static const std::vector<std::string> lustre = {
        "node", "returns", "var", "let", "tel", "and", "or", "not", "xor", "if", "then",
        "else", "pre", "fby", "true", "false", "bool", "int", "real", "when", "current",
        "const", "type", "function", "include", "assert", "with", "merge", "clock",
        // the rest of Lustre V4 and V6
        "div", "mod", "extern", "unsafe", "enum", "struct", "nor", "operator", "step",
        "until", "model", "package", "needs", "provides", "uses", "is", "body", "end"};
    static const std::vector<std::string> nusmv = {
        "MODULE", "DEFINE", "VAR", "IVAR", "FROZENVAR", "ASSIGN", "INIT", "TRANS", "INVAR",
        "SPEC", "CTLSPEC", "LTLSPEC", "PSLSPEC", "COMPUTE", "NAME", "INVARSPEC",
        "FAIRNESS", "JUSTICE", "COMPASSION", "ISA", "CONSTANTS", "CONSTRAINT", "IN",
        "MIN", "MAX", "MIRROR", "PRED", "PREDICATES", "process", "array", "of",
        "boolean", "integer", "real", "word", "word1", "bool", "signed", "unsigned",
        "extend", "resize", "sizeof", "uwconst", "swconst", "EX", "AX", "EF", "AF", "EG",
        "AG", "E", "F", "O", "G", "H", "X", "Y", "Z", "A", "U", "S", "V", "T", "BU", "EBF",
        "ABF", "EBG", "ABG", "case", "esac", "mod", "next", "init", "union", "in", "xor",
        "xnor", "self", "TRUE", "FALSE", "count", "MDEFINE", "SIMPWFF", "CTLWFF", "LTLWFF",
        "PSLWFF", "COMPWFF", "abs", "max", "min",
        // an operator of the 2.6 grammar beside the listed words
        "toint"};
    static const std::vector<std::string> vhdl = {
        "abs", "access", "after", "alias", "all", "and", "architecture", "array",
        "assert", "attribute", "begin", "block", "body", "buffer", "bus", "case",
        "component", "configuration", "constant", "disconnect", "downto", "else",
        "elsif", "end", "entity", "exit", "file", "for", "function", "generate",
        "generic", "group", "guarded", "if", "impure", "in", "inertial", "inout", "is",
        "label", "library", "linkage", "literal", "loop", "map", "mod", "nand", "new",
        "next", "nor", "not", "null", "of", "on", "open", "or", "others", "out",
        "package", "port", "postponed", "procedure", "process", "pure", "range",
        "record", "register", "reject", "rem", "report", "return", "rol", "ror",
        "select", "severity", "signal", "shared", "sla", "sll", "sra", "srl", "subtype",
        "then", "to", "transport", "type", "unaffected", "units", "until", "use",
        "variable", "wait", "when", "while", "with", "xnor", "xor",
        // VHDL-2002, -2008 (its PSL words among them) and -2019: a text
        // must be read under each.
        "protected", "assume", "assume_guarantee", "context", "cover", "default",
        "fairness", "force", "parameter", "property", "release", "restrict",
        "restrict_guarantee", "sequence", "strong", "vmode", "vprop", "vunit", "private",
        "view"};
    static const std::vector<std::string> esterel = {
        "abort", "and", "await", "call", "case", "catch", "combine", "constant", "do",
        "each", "else", "elsif", "emit", "end", "every", "exec", "exit", "false",
        "function", "halt", "handle", "if", "immediate", "in", "input", "inputoutput",
        "loop", "module", "not", "nothing", "or", "output", "pause", "positive", "pre",
        "present", "procedure", "relation", "repeat", "return", "run", "sensor", "signal",
        "suspend", "sustain", "task", "then", "tick", "times", "trap", "true", "type",
        "upto", "var", "watching", "weak", "when", "with", "copymodule", "mod", "timeout"};
    // The words of the Mealy machine text itself.
    static const std::vector<std::string> quillet = {
        "module", "Input", "Output", "local", "Mealy", "Machine", "Register", "end", "and",
        "or", "not", "true", "false"};
    static const std::vector<std::string> none;
    switch (l) {
    case code_language::c: return c;
    case code_language::cpp: return cpp;
    case code_language::csharp: return cs;
    case code_language::lustre: return lustre;
    case code_language::nusmv: return nusmv;
    case code_language::vhdl: return vhdl;
    case code_language::esterel: return esterel;
    case code_language::quillet: return quillet;
    }
    return none;
}

namespace {

bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string folded(code_language l, std::string s)
{
    if (ignores_case(l))
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The lexical form alone.
bool identifier_form(code_language l, const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!letter(c) && !digit(c) && c != '_') return false;
    switch (l) {
    case code_language::c:
    case code_language::csharp:
    case code_language::nusmv: return !digit(s[0]);
    // Names with "__" or a leading "_" belong to the C++ implementation,
    // whose macros could stand for them.
    case code_language::cpp: return letter(s[0]) && s.find("__") == std::string::npos;
    case code_language::vhdl:
        return letter(s[0]) && s.back() != '_' && s.find("__") == std::string::npos;
    case code_language::lustre:
    case code_language::esterel:
    case code_language::quillet: return letter(s[0]);
    }
    return false;
}

// The letters and digits of s with single "_" between them, never
// starting with a digit.
std::string name_base(const std::string& s)
{
    std::string b;
    for (char c : s) {
        bool keep = letter(c) || digit(c);
        if (keep)
            b += c;
        else if (!b.empty() && b.back() != '_')
            b += '_';
    }
    while (!b.empty() && b.back() == '_') b.pop_back();
    if (b.empty() || digit(b[0])) b = "v" + b;
    return b;
}

}  // namespace

bool ignores_case(code_language l)
{
    return l == code_language::vhdl || l == code_language::esterel;
}

bool is_reserved_word(code_language l, const std::string& s)
{
    const std::vector<std::string>& kw = reserved_words(l);
    std::string k = folded(l, s);
    return std::any_of(kw.begin(), kw.end(),
                       [&](const std::string& w) { return folded(l, w) == k; });
}

bool legal_identifier(code_language l, const std::string& s)
{
    return identifier_form(l, s) && !is_reserved_word(l, s);
}

namespace {

// The renaming of names[i] written under each prefix of prefixes[i]: a name
// stays when all its forms are legal and free, in the order of names; new
// names also stay clear of every form of every name given and of the
// written forms in avoid. None when a name has no legal form.
std::optional<renaming> internal_legal_names(const naming& n,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::vector<std::string>>& prefixes,
                                             const std::vector<std::string>& avoid,
                                             std::string* no_form)
{
    code_language l = n.lang;
    std::set<std::string> used;  // written forms, folded
    for (const std::string& t : n.taken) used.insert(folded(l, t));
    auto form = [&](const std::string& p, const std::string& s) { return p + s + n.suffix; };
    auto fits = [&](size_t i, const std::string& s) {
        std::set<std::string> own;
        for (const std::string& p : prefixes[i]) {
            std::string w = form(p, s);
            if (!legal_identifier(l, w) || used.count(folded(l, w)) != 0 ||
                (n.taken_form && n.taken_form(w)) || !own.insert(folded(l, w)).second)
                return false;
        }
        return true;
    };
    auto take = [&](size_t i, const std::string& s) {
        for (const std::string& p : prefixes[i]) used.insert(folded(l, form(p, s)));
    };
    std::vector<size_t> pending;
    for (size_t i = 0; i < names.size(); i++) {
        if (fits(i, names[i]))
            take(i, names[i]);
        else
            pending.push_back(i);
    }
    // New names stay clear of every name given, kept or not, so that no
    // renaming takes a name that another variable has.
    for (size_t i = 0; i < names.size(); i++) take(i, names[i]);
    for (const std::string& w : avoid) used.insert(folded(l, w));
    renaming r;
    for (size_t i : pending) {
        // Whether a form is an identifier, whether two prefixes give one
        // form and whether a family takes it do not depend on the number;
        // a taken or reserved name is the form of one number at most under
        // each prefix: past that many numbers no number fits.
        const size_t blocking = (used.size() + reserved_words(l).size()) * prefixes[i].size();
        std::string base = name_base(names[i]), name;
        bool found = false;
        for (size_t k = 1; k <= blocking + 1 && !found; k++) {
            name = base + "_" + std::to_string(k);
            found = fits(i, name);
        }
        if (!found) {
            if (no_form != nullptr) *no_form = names[i];
            return std::nullopt;
        }
        take(i, name);
        r.emplace_back(names[i], name);
    }
    return r;
}

}  // namespace

std::optional<renaming> legal_names(const naming& n, const std::vector<std::string>& names,
                                    const std::vector<std::string>& avoid, std::string* no_form)
{
    std::vector<std::string> avoided;
    for (const std::string& s : avoid) avoided.push_back(n.prefix + s + n.suffix);
    std::vector<std::vector<std::string>> one_form(names.size(), {n.prefix});
    return internal_legal_names(n, names, one_form, avoided, no_form);
}

void report_renaming(const std::string& who, const renaming& r)
{
    for (const auto& p : r)
        std::cerr << who << " variable \"" << p.first << "\" is named " << p.second << std::endl;
}

manager_renaming::manager_renaming(bddpp_manager* m, const renaming& r) : man(m)
{
    if (man == nullptr) return;
    for (const auto& p : r) {
        long i = man->Index_var_by_name(p.first);
        if (i < 0) continue;
        old.emplace_back(i, p.first);
        man->Change_name_by_index(i, p.second);
    }
}

manager_renaming::~manager_renaming()
{
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        man->Change_name_by_index(it->first, it->second);
}

// ---------------------------------------------------------------------------
// C family: names written in several forms, and the names the outputs see

std::optional<renaming> legal_names_in_forms(const naming& n,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::vector<std::string>>& prefixes,
                                             std::string* no_form)
{
    return internal_legal_names(n, names, prefixes, {}, no_form);
}

namespace {

#include "reserved_cfamily.inc"

template <size_t N>
std::vector<std::string> list_of(const char* const (&a)[N])
{
    return std::vector<std::string>(a, a + N);
}

}  // namespace

const std::vector<std::string>& visible_names(c_family_output o)
{
    static const std::vector<std::string> c = list_of(c_predefined_names);
    static const std::vector<std::string> systemc = list_of(systemc_macro_names);
    static const std::vector<std::string> arduino = list_of(arduino_core_names);
    static const std::vector<std::string> globals = list_of(systemc_global_names);
    switch (o) {
    case c_family_output::c: return c;
    case c_family_output::systemc: return systemc;
    case c_family_output::arduino: return arduino;
    case c_family_output::systemc_globals: return globals;
    }
    return c;
}
