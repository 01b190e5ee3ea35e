// Reserved words of the languages the writers produce.

#include "reserved_words.h"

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
        "volatile", "wchar_t", "while", "xor", "xor_eq"};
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
        "virtual", "void", "volatile", "while"};
    static const std::vector<std::string> lustre = {
        "node", "returns", "var", "let", "tel", "and", "or", "not", "xor", "if", "then",
        "else", "pre", "fby", "true", "false", "bool", "int", "real", "when", "current",
        "const", "type", "function", "include", "assert", "with", "merge", "clock"};
    static const std::vector<std::string> nusmv = {
        "MODULE", "DEFINE", "VAR", "IVAR", "FROZENVAR", "ASSIGN", "INIT", "TRANS", "INVAR",
        "SPEC", "CTLSPEC", "LTLSPEC", "PSLSPEC", "COMPUTE", "NAME", "INVARSPEC",
        "FAIRNESS", "JUSTICE", "COMPASSION", "ISA", "CONSTANTS", "CONSTRAINT", "IN",
        "MIN", "MAX", "MIRROR", "PRED", "PREDICATES", "process", "array", "of",
        "boolean", "integer", "real", "word", "word1", "bool", "signed", "unsigned",
        "extend", "resize", "sizeof", "uwconst", "swconst", "EX", "AX", "EF", "AF", "EG",
        "AG", "E", "F", "O", "G", "H", "X", "Y", "Z", "A", "U", "S", "V", "T", "BU", "EBF",
        "ABF", "EBG", "ABG", "case", "esac", "mod", "next", "init", "union", "in", "xor",
        "xnor", "self", "TRUE", "FALSE", "count"};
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
        "variable", "wait", "when", "while", "with", "xnor", "xor"};
    static const std::vector<std::string> none;
    switch (l) {
    case code_language::c: return c;
    case code_language::cpp: return cpp;
    case code_language::csharp: return cs;
    case code_language::lustre: return lustre;
    case code_language::nusmv: return nusmv;
    case code_language::vhdl: return vhdl;
    }
    return none;
}
