#ifndef SIMULATOR_B_AUTOMATON_WRITERS_UTIL_H
#define SIMULATOR_B_AUTOMATON_WRITERS_UTIL_H

// Helpers shared by the automaton's writers: the checks every writer makes
// before writing (dated, loop-free, names the target takes), fresh names
// for what a writer adds, and the compaction of node-array indices.

#include <ostream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "b_automaton.h"

namespace automaton_writers {

enum class lang { c, cpp, csharp, lustre, vhdl, latex, blif };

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

// Refuses (message) the first name of names that the target cannot take or
// that is in taken (compared without case for VHDL).
bool names_refused(const char* writer, lang l, const std::vector<std::string>& names,
                   const std::set<std::string>& taken = std::set<std::string>());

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
