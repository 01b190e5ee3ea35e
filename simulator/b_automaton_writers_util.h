#ifndef SIMULATOR_B_AUTOMATON_WRITERS_UTIL_H
#define SIMULATOR_B_AUTOMATON_WRITERS_UTIL_H

// Helpers shared by the automaton's writers: the checks every writer makes
// before writing (dated, loop-free, names the target takes), fresh names
// for what a writer adds, and the compaction of node-array indices.

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "b_automaton.h"
#include "reserved_words.h"

namespace automaton_writers {

// Targets that take the names as they stand (no renaming).
enum class lang { latex, blif };

// Ends a line of the written text.
inline void line(std::ostream& os) { os << std::endl; }

// x under the prefix p: "p_x".
inline std::string prefixed(const std::string& p, const std::string& x) { return p + "_" + x; }

// The names of each group, for lookups in constant time.
struct name_groups {
    std::unordered_set<std::string> state, next, input, output, local;
    explicit name_groups(b_automaton& a);
};

// Dates the automaton and refuses (message on the standard error stream)
// one without forest or with a combinational loop.
bool ready_to_write(b_automaton& a, const char* writer);

// Every distinct variable name of the automaton's groups.
std::vector<std::string> all_names(b_automaton& a);

// Whether name can be written as it stands in the target language.
bool legal_name(lang l, const std::string& name);

// Refuses (message) the first name of names that the target cannot take.
bool names_refused(const char* writer, lang l, const std::vector<std::string>& names);

// ready_to_write, and refuses (message) a module name that is no
// identifier of l.
bool ready_to_write(b_automaton& a, const char* writer, code_language l,
                    const std::string& module);

// Why a module name is refused: not an identifier of the target (or not
// one its context lets a module take), or a name the written code already
// gives to something else.
extern const char* const not_a_name;
extern const char* const name_of_the_code;

// Says on the standard error stream that module cannot be written, and
// why ("WRITER: module name "M" REASON; nothing written"); false.
bool refuse_module(const char* writer, const std::string& module, const char* reason);

// The renamings that let the automaton's names be written under n,
// reported on the standard error stream after who ("VHDL export:"); none
// when a name has no legal form under n, whose prefix the module name
// makes (the writer refuses the module).
std::optional<renaming> automaton_renaming(b_automaton& a, const char* who, const naming& n);

// Gives the automaton's variables, in its groups and in its manager, the
// new names of r while it lives, and the old ones back when it ends.
class renamed_automaton {
public:
    renamed_automaton(b_automaton& a, const renaming& r);
    ~renamed_automaton();
    renamed_automaton(const renamed_automaton&) = delete;
    renamed_automaton& operator=(const renamed_automaton&) = delete;

private:
    void rename(const std::unordered_map<std::string, std::string>& m);
    b_automaton& a;
    std::unordered_map<std::string, std::string> back;
    manager_renaming man;
};

// Whether the text reached the stream; says so when it did not.
bool written(const char* writer, std::ostream& os);

// base, or base followed by as many "_" as make it differ from every name
// in used; the result is added to used.
std::string fresh_name(const std::string& base, std::set<std::string>& used);

// Renumbers the indices of array[<digits>] in text from 0 in order of first
// appearance; returns the number of distinct indices.
long compact_node_ids(std::string& text, const std::string& array);

// The equations' variable indices in evaluation order.
std::vector<long> evaluation_order(b_automaton& a);

}  // namespace automaton_writers

#endif
