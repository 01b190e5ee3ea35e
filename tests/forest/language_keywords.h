#ifndef TESTS_FOREST_LANGUAGE_KEYWORDS_H
#define TESTS_FOREST_LANGUAGE_KEYWORDS_H

// The keywords of the writers' target languages as their references give
// them, for the tests of the names the writers give: written here from the
// references, not taken from the writers' own lists.

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace language_keywords {

inline std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Checks a text written under keyword rules: the keywords it holds are the
// writer's own; each variable's written name (pairs of variable and name)
// is no keyword and stands in the text; no two variables share a name
// (without case where the language ignores it).
inline void check_keywords(const std::string& text,
                           const std::vector<std::pair<std::string, std::string>>& written,
                           const std::vector<std::string>& keywords,
                           const std::set<std::string>& writers_own, bool no_case)
{
    auto fold = [&](const std::string& s) { return no_case ? lower(s) : s; };
    std::set<std::string> kw;
    for (const std::string& k : keywords) kw.insert(fold(k));
    static const std::regex word("[A-Za-z0-9_@]+");
    std::set<std::string> used;
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
        used.insert(fold(it->str()));
    for (const std::string& k : used) {
        if (kw.count(k) != 0) {
            EXPECT_EQ(writers_own.count(k), 1u) << k << " stands in\n" << text;
        }
    }
    std::set<std::string> seen, variables;
    for (const auto& p : written) {
        std::string g = fold(p.second);
        EXPECT_EQ(kw.count(g), 0u) << p.first << " is written " << p.second;
        EXPECT_EQ(used.count(g), 1u) << p.second << " missing from\n" << text;
        seen.insert(g);
        variables.insert(p.first);
    }
    EXPECT_EQ(seen.size(), variables.size());
}

// Reserved words of VHDL-2008 (IEEE 1076-2008, 15.10), with the two that
// VHDL-2019 adds.
inline const std::vector<std::string> vhdl_2008_words = {
    "abs", "access", "after", "alias", "all", "and", "architecture", "array", "assert",
    "assume", "assume_guarantee", "attribute", "begin", "block", "body", "buffer", "bus",
    "case", "component", "configuration", "constant", "context", "cover", "default",
    "disconnect", "downto", "else", "elsif", "end", "entity", "exit", "fairness", "file",
    "for", "force", "function", "generate", "generic", "group", "guarded", "if", "impure",
    "in", "inertial", "inout", "is", "label", "library", "linkage", "literal", "loop", "map",
    "mod", "nand", "new", "next", "nor", "not", "null", "of", "on", "open", "or", "others",
    "out", "package", "parameter", "port", "postponed", "procedure", "process", "property",
    "protected", "pure", "range", "record", "register", "reject", "release", "rem", "report",
    "restrict", "restrict_guarantee", "return", "rol", "ror", "select", "sequence",
    "severity", "shared", "signal", "sla", "sll", "sra", "srl", "strong", "subtype", "then",
    "to", "transport", "type", "unaffected", "units", "until", "use", "variable", "vmode",
    "vprop", "vunit", "wait", "when", "while", "with", "xnor", "xor", "private", "view"};

// Keywords of Lustre: the V4 manual's and the V6 reference manual's.
inline const std::vector<std::string> lustre_words = {
    "and", "assert", "bool", "const", "current", "div", "else", "enum", "extern", "false",
    "fby", "function", "if", "include", "int", "let", "merge", "mod", "node", "nor", "not",
    "operator", "or", "package", "model", "needs", "provides", "uses", "is", "body", "end",
    "pre", "real", "returns", "step", "struct", "tel", "then", "true", "type", "unsafe",
    "until", "var", "when", "with", "xor"};

// Reserved words of Esterel v5 (the v5_91 primer).
inline const std::vector<std::string> esterel_words = {
    "abort", "and", "await", "call", "case", "catch", "combine", "constant", "copymodule",
    "do", "each", "else", "elsif", "emit", "end", "every", "exec", "exit", "false",
    "function", "halt", "handle", "if", "immediate", "in", "input", "inputoutput", "loop",
    "mod", "module", "not", "nothing", "or", "output", "pause", "positive", "pre", "present",
    "procedure", "relation", "repeat", "return", "run", "sensor", "signal", "suspend",
    "sustain", "task", "then", "tick", "timeout", "times", "trap", "true", "type", "upto",
    "var", "watching", "weak", "when", "with"};

// Reserved keywords of NuSMV 2.6 (user manual, identifiers).
inline const std::vector<std::string> nusmv_words = {
    "MODULE", "DEFINE", "MDEFINE", "CONSTANTS", "VAR", "IVAR", "FROZENVAR", "INIT", "TRANS",
    "INVAR", "SPEC", "CTLSPEC", "LTLSPEC", "PSLSPEC", "COMPUTE", "NAME", "INVARSPEC",
    "FAIRNESS", "JUSTICE", "COMPASSION", "ISA", "ASSIGN", "CONSTRAINT", "SIMPWFF", "CTLWFF",
    "LTLWFF", "PSLWFF", "COMPWFF", "IN", "MIN", "MAX", "MIRROR", "PRED", "PREDICATES",
    "process", "array", "of", "boolean", "integer", "real", "word", "word1", "bool",
    "signed", "unsigned", "extend", "resize", "sizeof", "uwconst", "swconst", "EX", "AX",
    "EF", "AF", "EG", "AG", "E", "F", "O", "G", "H", "X", "Y", "Z", "A", "U", "S", "V", "T",
    "BU", "EBF", "ABF", "EBG", "ABG", "case", "esac", "mod", "next", "init", "union", "in",
    "xor", "xnor", "self", "TRUE", "FALSE", "count", "abs", "max", "min"};

}  // namespace language_keywords

#endif
