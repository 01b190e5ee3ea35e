#ifndef FOREST_RESERVED_WORDS_H
#define FOREST_RESERVED_WORDS_H

// Reserved words and identifiers of the languages the writers produce, and
// the renaming that gives every variable a name its target takes: a BLIF
// name may start with a digit or "_", hold "__" or "@", or be a keyword.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class bddpp_manager;

enum class code_language { c, cpp, csharp, lustre, nusmv, vhdl, esterel, quillet };

const std::vector<std::string>& reserved_words(code_language l);

// Whether s is one of l's reserved words (compared without case where l
// ignores case).
bool is_reserved_word(code_language l, const std::string& s);

// Whether s stands as an identifier of l: its form, and no reserved word
// (compared without case where l ignores case).
bool legal_identifier(code_language l, const std::string& s);

// Whether l tells names apart without case (VHDL; Esterel as the chart
// export writes it).
bool ignores_case(code_language l);

// Pairs of a variable's name and the name it is written under.
using renaming = std::vector<std::pair<std::string, std::string>>;

// How names are written in one target: the language, a prefix and a
// suffix put around every name (only the whole text must be legal), the
// names of the written code that a variable must not take, and a test for
// whole families of such names (numbered nodes: every number after a name
// or none).
struct naming {
    code_language lang;
    std::string prefix, suffix;
    std::vector<std::string> taken;
    std::function<bool(const std::string&)> taken_form;
};

// The renamings that let names be written in the target. A name stays when
// prefix, name and suffix form a legal identifier that differs (without
// case where the language ignores it) from the taken names and from every
// name kept before it; any other becomes its letters and digits with single "_"
// between them (after "v" when that starts with a digit), then "_" and the
// first number that gives a legal, free name that is none of avoid. Only
// renamed names are listed, in the order of names: the same names give the
// same result.
// None when a name has no legal form whatever its number (a prefix ending
// in "_" in C++, a suffix ending in "_" in VHDL, a family of taken_form
// that holds every number); no_form, when given, is then that name. Each
// taken or reserved name blocks one number at most, so the search stops
// after as many numbers as there are of them.
std::optional<renaming> legal_names(const naming& n, const std::vector<std::string>& names,
                                    const std::vector<std::string>& avoid =
                                        std::vector<std::string>(),
                                    std::string* no_form = nullptr);

// legal_names for code that writes each name in several forms at once:
// names[i] under each prefix of prefixes[i] (a name, and the same name
// after "M_"). A name stays when each of its forms is legal and free; a
// new name is one whose forms all are. Every form of every name shares one
// space: no form may equal another's, so two equal prefixes of one name
// leave it none. n.prefix is not used.
std::optional<renaming> legal_names_in_forms(const naming& n,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::vector<std::string>>& prefixes,
                                             std::string* no_form = nullptr);

// Names a C-family output sees beside its language's keywords, which a
// name it declares must not be: the macros of the compiler and of what the
// output includes (C, SystemC), what the compiler itself reserves in its
// default GNU mode (asm, typeof, namespace std), and for an Arduino sketch
// also the names that the core declares in the sketch's scope, its classes
// among them. From the tools themselves (scripts/reserved_cfamily.sh).
// systemc_globals: the names that a class in the global scope, as the
// SystemC module's, cannot take beside <systemc.h>.
enum class c_family_output { c, systemc, arduino, systemc_globals };
const std::vector<std::string>& visible_names(c_family_output o);

// One line per renaming on the standard error stream:
// who, " variable \"", old name, "\" is named ", new name.
void report_renaming(const std::string& who, const renaming& r);

// Gives the manager's variables the new names of r while it lives and
// puts the old ones back when it ends.
class manager_renaming {
public:
    manager_renaming(bddpp_manager* m, const renaming& r);
    ~manager_renaming();
    manager_renaming(const manager_renaming&) = delete;
    manager_renaming& operator=(const manager_renaming&) = delete;

private:
    bddpp_manager* man;
    std::vector<std::pair<long, std::string>> old;
};

#endif
