#ifndef FOREST_RESERVED_WORDS_H
#define FOREST_RESERVED_WORDS_H

// Reserved words of the languages the equation writers produce: a name of
// the written code must not be one of them (VHDL's are lower case and
// compared without case).

#include <string>
#include <vector>

enum class code_language { c, cpp, csharp, lustre, nusmv, vhdl };

const std::vector<std::string>& reserved_words(code_language l);

#endif
