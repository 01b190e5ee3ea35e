// Writers that turn the automaton into a program: Esterel, Quillet, C,
// Arduino, C# and VHDL.

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "Stringpp.h"
#include "b_automaton.h"
#include "b_automaton_writers_util.h"

using namespace automaton_writers;

namespace {

// Names of the C, Arduino and C# code, all decided before writing.
//   M_x for every variable x; pointer parameters for the outputs; one
//   holder per latch for its next value, so that every register is loaded
//   from values computed before any register changes (a latch fed by
//   another latch's output reads it before the step).
struct code_names {
    std::string M;
    std::string D;                       // node array
    std::vector<std::string> holder;     // per latch
    std::vector<bool> holder_is_next;    // holder is M_N(i) itself
    std::vector<std::string> out_param;  // per output (C, Arduino)
    std::vector<std::string> work;       // M_x of outputs, locals, next-state vars to declare
    std::vector<std::string> locals;     // M_x of the automaton's locals among work
    std::set<std::string> used;
};

// visible: the names the code sees, which no name it adds may take.
bool code_names_for(b_automaton& a, const std::string& M, const char* writer, code_names& n,
                    const std::vector<std::string>& plain_reserved,
                    const std::vector<std::string>& visible)
{
    n.M = M;
    name_groups grp(a);
    for (const std::string& s : all_names(a)) n.used.insert(prefixed(M, s));
    for (const std::string& r : plain_reserved) {
        if (n.used.count(r) != 0) {
            std::cerr << writer << ": the name \"" << r
                      << "\" is both a variable and a name of the code; nothing written"
                      << std::endl;
            return false;
        }
        n.used.insert(r);
    }
    n.used.insert(visible.begin(), visible.end());
    n.D = fresh_name(M + "_def_node", n.used);
    for (int i = 0; i < a.nb_sv; i++) {
        const std::string& N = a.next_state_vars[i];
        bool pure = grp.state.count(N) == 0 && grp.input.count(N) == 0 &&
                    grp.output.count(N) == 0 && grp.local.count(N) == 0;
        if (pure && a.state_vars[i] + "next" == N) {
            n.holder.push_back(prefixed(M, N));
            n.holder_is_next.push_back(true);
        } else {
            n.holder.push_back(fresh_name(prefixed(M, a.state_vars[i] + "next"), n.used));
            n.holder_is_next.push_back(false);
        }
    }
    for (int k = 0; k < a.nb_out; k++)
        n.out_param.push_back(fresh_name(prefixed(M, a.outputs[k]) + "_out", n.used));
    std::set<std::string> declared;
    for (int i = 0; i < a.nb_sv; i++) declared.insert(a.state_vars[i]);
    for (int k = 0; k < a.nb_in; k++) declared.insert(a.inputs[k]);
    for (int i = 0; i < a.nb_sv; i++)
        if (n.holder_is_next[static_cast<size_t>(i)]) declared.insert(a.next_state_vars[i]);
    auto work = [&](const std::string& x, bool local) {
        if (!declared.insert(x).second) return;
        n.work.push_back(prefixed(M, x));
        if (local) n.locals.push_back(prefixed(M, x));
    };
    for (int k = 0; k < a.nb_out; k++) work(a.outputs[k], false);
    for (int k = 0; k < a.nb_loc; k++) work(a.locals[k], true);
    for (int i = 0; i < a.nb_sv; i++) work(a.next_state_vars[i], false);
    return true;
}

// The renamings of code whose inputs and outputs keep their plain names
// (Arduino, C#) while every name is also written after "M_", and an input
// or output also after in_prefix or out_prefix (C#'s properties): all
// these forms stand in one scope, so no form may take another's. None when
// a name has no legal form (as when "M_" is one of the other prefixes).
std::optional<renaming> io_plain_renaming(b_automaton& a, const char* who, const naming& rule,
                                          const std::string& M,
                                          const std::string& in_prefix = "",
                                          const std::string& out_prefix = "")
{
    name_groups grp(a);
    std::vector<std::string> plain, rest;
    for (const std::string& s : all_names(a))
        (grp.input.count(s) != 0 || grp.output.count(s) != 0 ? plain : rest).push_back(s);
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> prefixes;
    for (const std::string& s : plain) {
        std::vector<std::string> p = {"", M + "_"};
        if (grp.input.count(s) != 0 && !in_prefix.empty()) p.push_back(in_prefix);
        if (grp.output.count(s) != 0 && !out_prefix.empty()) p.push_back(out_prefix);
        names.push_back(s);
        prefixes.push_back(p);
    }
    for (const std::string& s : rest) {
        names.push_back(s);
        prefixes.push_back({M + "_"});
    }
    std::optional<renaming> r = legal_names_in_forms(rule, names, prefixes);
    if (r) report_renaming(who, *r);
    return r;
}

// The parameter list: inputs by value, outputs through pointers.
std::string c_parameters(b_automaton& a, const code_names& n)
{
    std::string p;
    for (int k = 0; k < a.nb_in; k++) p += (k > 0 ? ", int " : "int ") + prefixed(n.M, a.inputs[k]);
    if (a.nb_in > 0 && a.nb_out > 0) p += ", ";
    for (int k = 0; k < a.nb_out; k++)
        p += (k > 0 ? ", int *" : "int *") + n.out_param[static_cast<size_t>(k)];
    return p;
}

// Global registers and next-value holders (C and Arduino share it).
std::vector<std::string> c_globals(b_automaton& a, const code_names& n)
{
    std::vector<std::string> g;
    for (int i = 0; i < a.nb_sv; i++) g.push_back(prefixed(n.M, a.state_vars[i]));
    return g;
}

std::vector<std::string> c_holders(const code_names& n)
{
    std::vector<std::string> h;
    std::set<std::string> seen;
    for (const std::string& s : n.holder)
        if (seen.insert(s).second) h.push_back(s);
    return h;
}

// The body of M_automaton, from "{" to "}" and its empty line.
void c_automaton_body(b_automaton& a, const code_names& n, std::ostream& c)
{
    c << "{";
    line(c);
    if (!n.work.empty()) {
        c << "  int ";
        for (size_t k = 0; k < n.work.size(); k++) c << (k > 0 ? ", " : "") << n.work[k] << " = 0";
        c << ";";
        line(c);
        line(c);
    }
    std::ostringstream eq;
    std::list<std::string> no_pointers;
    if (a.wood->exp_number() > 0)
        a.wood->Put_c(eq, n.D, no_pointers, n.M + "_", "");
    std::string text = eq.str();
    long count = compact_node_ids(text, n.D);
    // Sized by the nodes written, and static: a large circuit's table
    // would not fit on the stack.
    if (count > 0) {
        c << "  static int " << n.D << "[" << count << "];";
        line(c);
    }
    if (a.wood->exp_number() > 0) {
        c << "  /* internal definitions */";
        line(c);
        c << text;
        line(c);
    }
    for (const std::string& l : n.locals) {
        c << "  (void)" << l << ";";
        line(c);
    }
    // Outputs of the step: a registered output gives its register before
    // the step.
    for (int k = 0; k < a.nb_out; k++) {
        c << "  *" << n.out_param[static_cast<size_t>(k)] << "= " << prefixed(n.M, a.outputs[k])
          << ";";
        line(c);
    }
    if (a.nb_sv > 0) {
        c << "  /* internal transitions */";
        line(c);
        for (int i = 0; i < a.nb_sv; i++) {
            if (n.holder_is_next[static_cast<size_t>(i)]) continue;
            c << "  " << n.holder[static_cast<size_t>(i)] << "= "
              << prefixed(n.M, a.next_state_vars[i]) << ";";
            line(c);
        }
        for (int i = 0; i < a.nb_sv; i++) {
            c << "  " << prefixed(n.M, a.state_vars[i]) << "= " << n.holder[static_cast<size_t>(i)]
              << ";";
            line(c);
        }
        line(c);
    }
    c << "}";
    line(c);
    line(c);
}

}  // namespace

// ---------------------------------------------------------------------------
// Esterel and Quillet

bool b_automaton::ESTEREL_put(std::ostream& os, int opt, const std::string& module)
{
    if (!ready_to_write(*this, "ESTEREL_put", code_language::esterel, module)) return false;
    // The registers run my_pre: a module of that name would run itself.
    if (downcase(module) == "my_pre") return refuse_module("ESTEREL_put", module, not_a_name);
    naming rule{code_language::esterel, "", "", {module, "my_pre"}, nullptr};
    std::optional<renaming> r = automaton_renaming(*this, "Esterel export:", rule);
    if (!r) return refuse_module("ESTEREL_put", module, not_a_name);
    renamed_automaton renamed(*this, *r);
    os << "module " << module << ":";
    line(os);
    if (nb_in > 0) {
        for (int k = 0; k < nb_in; k++) {
            os << (k == 0 ? "input " : "       ") << inputs[k];
            if (k + 1 < nb_in) {
                os << ", ";
                line(os);
            } else {
                os << ";";
            }
        }
    }
    line(os);
    if (nb_out > 0) {
        for (int k = 0; k < nb_out; k++) {
            os << (k == 0 ? "output " : "        ") << outputs[k];
            if (k + 1 < nb_out) {
                os << ", ";
                line(os);
            } else {
                os << ";";
            }
        }
    }
    line(os);
    line(os);
    std::vector<std::string> sig;
    for (int i = 0; i < nb_sv; i++) sig.push_back(state_vars[i]);
    for (int i = 0; i < nb_sv; i++) sig.push_back(next_state_vars[i]);
    for (int k = 0; k < nb_loc; k++) sig.push_back(locals[k]);
    if (!sig.empty()) {
        os << "signal ";
        for (size_t k = 0; k < sig.size(); k++) os << (k > 0 ? ", " : "") << sig[k];
        os << " in";
        line(os);
        line(os);
    }
    for (int i = 0; i < nb_sv; i++) {
        os << "  [";
        line(os);
        if (initial_values[i] == 1) {
            os << "    emit " << state_vars[i] << ";";
            line(os);
        }
        os << "    run my_pre [signal " << next_state_vars[i] << " / S,   " << state_vars[i]
           << " / preS]";
        line(os);
        os << "  ]";
        line(os);
        os << "  ||";
        line(os);
    }
    line(os);
    // The parallel statement needs a last branch: the equations' loop, or
    // "nothing" without equations.
    if (wood->exp_number() > 0) {
        os << "  loop";
        line(os);
        os << "    [";
        line(os);
        wood->Put_esterel(os, opt);
        line(os);
        os << "    ]";
        line(os);
        os << "  each tick";
        line(os);
    } else {
        os << "  nothing";
        line(os);
    }
    line(os);
    if (!sig.empty()) {
        os << "end signal";
        line(os);
    }
    os << "end module";
    line(os);
    line(os);
    return written("ESTEREL_put", os);
}

bool b_automaton::QL_put(std::ostream& os, int opt, const std::string& module)
{
    if (!ready_to_write(*this, "QL_put", code_language::quillet, module)) return false;
    naming rule{code_language::quillet, "", "", {module}, nullptr};
    std::optional<renaming> r = automaton_renaming(*this, "Quillet export:", rule);
    if (!r) return refuse_module("QL_put", module, not_a_name);
    renamed_automaton renamed(*this, *r);
    auto join = [](const std::string* v, int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += (i > 0 ? ", " : "") + v[i];
        return s;
    };
    os << "module " << module << ":";
    line(os);
    if (nb_in > 0) {
        os << "Input: " << join(inputs, nb_in) << ";";
        line(os);
    }
    if (nb_out > 0) {
        os << "Output: " << join(outputs, nb_out) << ";";
        line(os);
    }
    line(os);
    if (nb_loc > 0) {
        os << "local " << join(locals, nb_loc);
        line(os);
        os << "{";
        line(os);
    } else {
        line(os);
    }
    os << "Mealy Machine";
    line(os);
    line(os);
    if (nb_sv > 0) {
        os << "Register: ";
        line(os);
        for (int i = 0; i < nb_sv; i++) {
            os << state_vars[i] << " : " << (initial_values[i] == 1 ? "1" : "0") << " : "
               << next_state_vars[i] << (i + 1 < nb_sv ? "," : ";");
            line(os);
        }
        line(os);
    }
    if (wood->exp_number() > 0) {
        wood->Put_basic_doc(os, opt);
        line(os);
    }
    if (nb_loc > 0) {
        os << "}";
        line(os);
    }
    os << "end";
    line(os);
    line(os);
    return written("QL_put", os);
}

// ---------------------------------------------------------------------------
// C and Arduino

bool b_automaton::C_put(std::ostream& c, std::ostream& h, int, const std::string& module)
{
    if (!ready_to_write(*this, "C_put", code_language::c, module)) return false;
    const std::vector<std::string> own = {module + "_automaton", module + "_reset_automaton"};
    // The C text includes nothing: the compiler's own macros alone.
    const std::vector<std::string>& visible = visible_names(c_family_output::c);
    std::vector<std::string> taken = own;
    taken.insert(taken.end(), visible.begin(), visible.end());
    naming rule{code_language::c, module + "_", "", taken, nullptr};
    std::optional<renaming> r = automaton_renaming(*this, "C export:", rule);
    if (!r) return refuse_module("C_put", module, not_a_name);
    renamed_automaton renamed(*this, *r);
    code_names n;
    if (!code_names_for(*this, module, "C_put", n, own, visible)) return false;
    std::vector<std::string> g = c_globals(*this, n);
    for (const std::string& s : c_holders(n)) g.push_back(s);
    if (!g.empty()) {
        c << "int " << g[0];
        for (size_t k = 1; k < g.size(); k++) {
            c << ",";
            line(c);
            c << "    " << g[k];
        }
        c << ";";
        line(c);
        line(c);
    }
    std::string P = c_parameters(*this, n);
    c << "void " << module << "_reset_automaton(" << P << ")";
    line(c);
    h << "extern void " << module << "_reset_automaton(" << P << ");";
    line(h);
    line(h);
    c << "{";
    line(c);
    for (int i = 0; i < nb_sv; i++) {
        c << "  " << prefixed(module, state_vars[i]) << "= " << (initial_values[i] == 1 ? "!0" : "0")
          << ";";
        line(c);
    }
    c << "}";
    line(c);
    line(c);
    c << "void " << module << "_automaton(" << P << ")";
    line(c);
    h << "extern void " << module << "_automaton(" << P << ");";
    line(h);
    line(h);
    c_automaton_body(*this, n, c);
    return written("C_put", c) && written("C_put", h);
}

bool b_automaton::INO_put(std::ostream& os, int, const std::string& module)
{
    if (!ready_to_write(*this, "INO_put", code_language::cpp, module)) return false;
    // The sketch names its function and variables "M_...": after a module
    // ending in "_" they hold "__", which C++ keeps for its implementation.
    if (!legal_identifier(code_language::cpp, module + "_automaton"))
        return refuse_module("INO_put", module, not_a_name);
    // The sketch is C++: its globals keep the plain names of the inputs and
    // outputs, apart from the sketch's own and the names (many of them
    // macros) of the core's Arduino.h.
    naming plain_rule{code_language::cpp, "", "",
                      {"setup", "loop", "main", module + "_automaton", "HIGH", "LOW", "INPUT",
                       "OUTPUT", "INPUT_PULLUP", "LED_BUILTIN", "CHANGE", "FALLING", "RISING",
                       "LSBFIRST", "MSBFIRST", "PI", "HALF_PI", "TWO_PI", "DEG_TO_RAD",
                       "RAD_TO_DEG", "EULER", "min", "max", "abs", "round", "sq", "constrain",
                       "radians", "degrees", "lowByte", "highByte", "bitRead", "bitSet",
                       "bitClear", "bitWrite", "bit", "word", "byte", "boolean", "F", "Serial",
                       "delay", "delayMicroseconds", "millis", "micros", "pinMode",
                       "digitalRead", "digitalWrite", "analogRead", "analogWrite", "tone",
                       "noTone", "interrupts", "noInterrupts", "random", "randomSeed", "map"},
                      // the binary constants B0 .. B11111111 and the analog pins A0 ..
                      [](const std::string& s) {
                          if (s.size() < 2 || s.size() > 9) return false;
                          const char* rest = s[0] == 'B' ? "01" : s[0] == 'A' ? "0123456789" : "";
                          return *rest != 0 && s.find_first_not_of(rest, 1) == std::string::npos;
                      }};
    // And what the core makes visible to a sketch: the board's registers,
    // pins and the C library among them.
    const std::vector<std::string>& visible = visible_names(c_family_output::arduino);
    plain_rule.taken.insert(plain_rule.taken.end(), visible.begin(), visible.end());
    std::optional<renaming> r = io_plain_renaming(*this, "Arduino export:", plain_rule, module);
    if (!r) return refuse_module("INO_put", module, not_a_name);
    renamed_automaton renamed(*this, *r);
    name_groups grp(*this);
    std::vector<std::string> plain;
    for (int k = 0; k < nb_in; k++) plain.push_back(inputs[k]);
    for (int k = 0; k < nb_out; k++)
        if (grp.input.count(outputs[k]) == 0) plain.push_back(outputs[k]);
    std::vector<std::string> reserved = plain;
    reserved.push_back(module + "_automaton");
    reserved.push_back("setup");
    reserved.push_back("loop");
    code_names n;
    if (!code_names_for(*this, module, "INO_put", n, reserved, visible)) return false;
    std::vector<std::string> g = c_globals(*this, n);
    for (const std::string& s : plain) g.push_back(s);
    for (const std::string& s : c_holders(n)) g.push_back(s);
    if (!g.empty()) {
        os << "int " << g[0];
        for (size_t k = 1; k < g.size(); k++) {
            os << ",";
            line(os);
            os << "    " << g[k];
        }
        os << ";";
        line(os);
        line(os);
    }
    os << "void setup()";
    line(os);
    os << "{";
    line(os);
    for (int i = 0; i < nb_sv; i++) {
        os << "  " << prefixed(module, state_vars[i]) << "= "
           << (initial_values[i] == 1 ? "!0" : "0") << ";";
        line(os);
    }
    os << "}";
    line(os);
    line(os);
    os << "void " << module << "_automaton(" << c_parameters(*this, n) << ")";
    line(os);
    c_automaton_body(*this, n, os);
    os << "void loop()";
    line(os);
    os << "{";
    line(os);
    // A placeholder that compiles: the value stands until the user reads
    // the input there.
    for (int k = 0; k < nb_in; k++) {
        os << "  " << inputs[k] << "= /* HERE */ 0;";
        line(os);
    }
    line(os);
    os << "  " << module << "_automaton(";
    for (int k = 0; k < nb_in; k++) os << (k > 0 ? ", " : "") << inputs[k];
    if (nb_in > 0 && nb_out > 0) os << ", ";
    for (int k = 0; k < nb_out; k++) os << (k > 0 ? ", &" : "&") << outputs[k];
    os << ");";
    line(os);
    for (int k = 0; k < nb_out; k++) {
        os << "  if(" << outputs[k] << ")";
        line(os);
        os << "  {";
        line(os);
        os << "     /* HERE ! */";
        line(os);
        os << "  }";
        line(os);
        line(os);
    }
    os << "}";
    line(os);
    return written("INO_put", os);
}

// ---------------------------------------------------------------------------
// C#

bool b_automaton::CSHARP_put(std::ostream& os, int, const std::string& module)
{
    if (!ready_to_write(*this, "CSHARP_put", code_language::csharp, module)) return false;
    std::set<std::string> methods = {"Automaton", "React", "Next", "Reset_Automaton",
                                     "Reset_Inputs", "Reset_Outputs", "Reset_Registers"};
    // A member may not be named as its class, nor the class as the
    // namespace of "using System;".
    if (methods.count(module) != 0 || module == "System")
        return refuse_module("CSHARP_put", module, name_of_the_code);
    methods.insert(module);
    // "value" is the setters' parameter; the properties are P_ and GS_
    // before the inputs' and outputs' names.
    std::vector<std::string> own(methods.begin(), methods.end());
    own.push_back("value");
    naming plain_rule{code_language::csharp, "", "", own, nullptr};
    // After the module "P" (or "GS") an input's (output's) form "M_x" is
    // its property's name: it has no legal form.
    std::optional<renaming> r =
        io_plain_renaming(*this, "C# export:", plain_rule, module, "P_", "GS_");
    if (!r) return refuse_module("CSHARP_put", module, name_of_the_code);
    renamed_automaton renamed(*this, *r);
    name_groups grp(*this);
    std::vector<std::string> plain;
    for (int k = 0; k < nb_in; k++) plain.push_back(inputs[k]);
    for (int k = 0; k < nb_out; k++)
        if (grp.input.count(outputs[k]) == 0) plain.push_back(outputs[k]);
    std::vector<std::string> reserved(methods.begin(), methods.end());
    for (const std::string& s : plain) reserved.push_back(s);
    for (int k = 0; k < nb_in; k++) reserved.push_back("P_" + inputs[k]);
    for (int k = 0; k < nb_out; k++) reserved.push_back("GS_" + outputs[k]);
    {
        std::set<std::string> seen;
        for (const std::string& r : reserved)
            if (!seen.insert(r).second && methods.count(r) == 0) {
                std::cerr << "CSHARP_put: the name \"" << r
                          << "\" would stand twice in the class; nothing written" << std::endl;
                return false;
            }
    }
    code_names n;
    if (!code_names_for(*this, module, "CSHARP_put", n, reserved, {})) return false;
    const std::string dots =
        "//.............................................................................";
    auto L = [&](const std::string& s) {
        os << s;
        line(os);
    };
    L(dots);
    L("// Libraries :");
    L(dots);
    L("");
    L(" using System; ");
    L(dots);
    L("// Class :");
    L(dots);
    L("");
    L(" public class " + module);
    L(" {");
    L(dots);
    L("// private attributs:");
    L(dots);
    L("");
    L("// private input variables :");
    L("");
    if (nb_in == 0)
        L("// No inputs ...");
    else {
        for (int k = 0; k < nb_in; k++) L("private bool " + inputs[k] + ";");
        L("");
    }
    L("");
    L("");
    L("// get & set methods for inputs from the FSM inputs :");
    L("");
    for (int k = 0; k < nb_in; k++) {
        const std::string& x = inputs[k];
        L(" public bool P_" + x);
        L(" {");
        L("");
        L("   get {");
        L("   return " + x + ";");
        L("");
        L("      }");
        L("");
        L("   set {");
        L("     if (value != " + x + "){");
        L("        " + x + " = value;");
        L("");
        L("      }");
        L("    }");
        L("  }");
        L("");
    }
    L("");
    L("");
    L("// private output variables :");
    if (nb_out == 0)
        L("// No output ...");
    else {
        for (int k = 0; k < nb_out; k++)
            if (grp.input.count(outputs[k]) == 0) L("private bool " + outputs[k] + ";");
        L("");
    }
    L("");
    L("");
    L("// private registers variables :");
    L("");
    std::vector<std::string> regs;
    for (int i = 0; i < nb_sv; i++) regs.push_back(prefixed(module, state_vars[i]));
    for (const std::string& s : c_holders(n)) regs.push_back(s);
    if (!regs.empty()) {
        os << "private bool " << regs[0];
        for (size_t k = 1; k < regs.size(); k++) {
            os << ",";
            line(os);
            os << "   " << regs[k];
        }
        os << ";";
        line(os);
        L("");
    }
    L("");
    L("");
    L(dots);
    L("//The constructor :");
    L(dots);
    L("");
    L("public " + module + "()");
    L("{");
    L("");
    L("  Reset_Automaton();");
    L("");
    L("}");
    L("");
    L(dots);
    L("//The methods :");
    L(dots);
    L("");
    L("// get & set methods for outputs from the FSM inputs :");
    L("");
    for (int k = 0; k < nb_out; k++) {
        const std::string& x = outputs[k];
        L(" public bool GS_" + x);
        L(" {");
        L("");
        L("   get {");
        L("   return " + x + ";");
        L("");
        L("      }");
        L("");
        L("   set {");
        L("     if (value !=  " + x + "){");
        L("       " + x + " = value;");
        L("");
        L("      }");
        L("    }");
        L("  }");
        L("");
    }
    L("");
    L("");
    L("// Initialisation of the automaton:");
    L("");
    L(" private void Reset_Automaton()");
    L(" {");
    L("");
    L("  Reset_Inputs();");
    L("  Reset_Outputs();");
    L("  Reset_Registers();");
    L("");
    L(" }");
    L("");
    L("// Initialisation methods of the automaton boolean inputs:");
    L("");
    L(" private void Reset_Inputs()");
    L(" {");
    L("");
    for (int k = 0; k < nb_in; k++) {
        L("   " + inputs[k] + " = false;");
        L("");
    }
    L(" }");
    L("");
    L("// Initialisation methods of the automaton boolean outputs:");
    L("");
    L(" private void Reset_Outputs()");
    L(" {");
    L("");
    for (int k = 0; k < nb_out; k++) {
        if (grp.input.count(outputs[k]) != 0) continue;
        L("   " + outputs[k] + " = false;");
        L("");
    }
    L(" }");
    L("");
    L("// Initialisation methods of the automaton boolean registers:");
    L("");
    L(" private void Reset_Registers()");
    L(" {");
    L("");
    for (int i = 0; i < nb_sv; i++) {
        L("  " + prefixed(module, state_vars[i]) + " = " +
          (initial_values[i] == 1 ? "!false" : "false") + ";");
        L("");
    }
    L(" }");
    L("");
    L("// FSM Transition methods:");
    L("");
    L("public void Automaton()");
    L(" {");
    L("");
    L("  React();");
    L("  Next();");
    L("  Reset_Inputs();");
    L("");
    L(" }");
    L("");
    L("// Next state method computing:");
    L("");
    L("private void  React()");
    L(" {");
    L("");
    // The equations read and write M_x: the inputs are copied in, the
    // outputs copied out, the rest are locals of the step.
    for (int k = 0; k < nb_in; k++) L("  bool " + prefixed(module, inputs[k]) + " = " + inputs[k] + ";");
    for (const std::string& w : n.work) L("  bool " + w + " = false;");
    std::ostringstream eq;
    if (wood->exp_number() > 0) wood->Put_csharp(eq, n.D, module + "_", "", 2);
    std::string text = eq.str();
    long count = compact_node_ids(text, n.D);
    if (count > 0) L("  bool[] " + n.D + " = new bool[" + std::to_string(count) + "];");
    if (wood->exp_number() > 0) {
        L("// internal definitions ");
        os << text;
        L("");
    }
    for (int i = 0; i < nb_sv; i++)
        if (!n.holder_is_next[static_cast<size_t>(i)])
            L("  " + n.holder[static_cast<size_t>(i)] + " = " + prefixed(module, next_state_vars[i]) +
              ";");
    // A registered output gives its register before the step.
    for (int k = 0; k < nb_out; k++)
        if (grp.input.count(outputs[k]) == 0)
            L("  " + outputs[k] + " = " + prefixed(module, outputs[k]) + ";");
    L(" }");
    L("");
    L("// Changing method X=Xnext");
    L("");
    L("private void Next()");
    L(" {");
    L("");
    for (int i = 0; i < nb_sv; i++)
        L("  " + prefixed(module, state_vars[i]) + " = " + n.holder[static_cast<size_t>(i)] + ";");
    L(" }");
    L("");
    L("}");
    return written("CSHARP_put", os);
}

// ---------------------------------------------------------------------------
// VHDL

// Every output is a port of mode out; an output the entity reads is
// written through an internal signal (below).
bool b_automaton::VHDL_put(std::ostream& os, int type_flag, const std::string& module)
{
    if (!ready_to_write(*this, "VHDL_put", code_language::vhdl, module)) return false;
    // An entity cannot take the name of a library the text sees (std and
    // work always, ieee with std_logic) nor of the type its ports use.
    const std::set<std::string> context =
        type_flag != 0 ? std::set<std::string>{"std", "work", "ieee", "std_logic"}
                       : std::set<std::string>{"std", "work", "bit"};
    if (context.count(downcase(module)) != 0) return refuse_module("VHDL_put", module, not_a_name);
    const std::string T = type_flag != 0 ? "std_logic" : "bit";
    const std::string G = module + "_node";
    // The entity's own names, those of the libraries it uses, and the
    // operations VHDL-2008 declares with the node array's type.
    const std::set<std::string> reserved = {module, module + "_a", G, "array_" + G, "reset",
                                            "clk", "std_logic", "bit", "ieee",
                                            "std_logic_1164", "work", "std", "maximum",
                                            "minimum", "to_string"};
    naming rule{code_language::vhdl, "", "", {reserved.begin(), reserved.end()}, nullptr};
    std::optional<renaming> ren = automaton_renaming(*this, "VHDL export:", rule);
    if (!ren) return refuse_module("VHDL_put", module, not_a_name);
    renamed_automaton renamed_names(*this, *ren);
    name_groups grp(*this);
    const std::vector<std::string> names = all_names(*this);
    bddpp_manager* man = manager_associe();
    // An output port can be neither read inside the entity nor be a
    // register that shows the step's value: an output read by an equation,
    // feeding a latch or made by a latch gets an internal signal under a
    // fresh name. The logic defines and reads the signal, the port takes
    // its value on the falling edge, with the other outputs.
    std::set<std::string> taken_lower;
    for (const std::string& x : names) taken_lower.insert(downcase(x));
    for (const std::string& x : reserved) taken_lower.insert(downcase(x));
    std::set<long> latch_ends;
    for (int i = 0; i < nb_sv; i++) {
        latch_ends.insert(index_state_var(i));
        latch_ends.insert(index_next_state_var(i));
    }
    std::vector<std::pair<long, std::string>> internal;  // variable, its signal
    std::vector<std::string> port_lines;
    for (int k = 0; k < nb_out; k++) {
        long idx = index_output(k);
        if (idx < 0 || idx >= wood->Nb_bdd_vars()) continue;
        bool read = latch_ends.count(idx) != 0;
        for (long r : wood->readers[idx])
            read = read || (r >= 0 && r < wood->Nb_bdd_vars() && wood->Exp_table()[r] != nullptr);
        if (!read) continue;
        bool known = false;
        for (const auto& v : internal) known = known || v.first == idx;
        if (known) continue;
        std::string name = outputs[k] + "_sig";
        for (int n = 2; taken_lower.count(downcase(name)) != 0; n++)
            name = outputs[k] + "_sig" + std::to_string(n);
        taken_lower.insert(downcase(name));
        internal.push_back({idx, name});
        port_lines.push_back(outputs[k] + " <= " + name);
    }
    // The signals take the variables' names in the manager while the
    // forest writes; the names are put back afterwards.
    struct renaming {
        bddpp_manager* m;
        std::vector<std::pair<long, std::string>> old;
        ~renaming()
        {
            for (const auto& v : old) m->Change_name_by_index(v.first, v.second);
        }
    } renamed{man, {}};
    std::vector<std::string> original(static_cast<size_t>(man->Nb_bdd_vars()));
    for (long v = 0; v < man->Nb_bdd_vars(); v++) original[v] = man->Name_var_by_index(v);
    for (const auto& v : internal) {
        renamed.old.push_back({v.first, original[v.first]});
        man->Change_name_by_index(v.first, v.second);
    }
    std::list<std::string> ins = inputs_list(), outs = outputs_list();
    std::list<std::string> reset_lines, clock_lines(port_lines.begin(), port_lines.end());
    for (int i = 0; i < nb_sv; i++) {
        std::string s = man->Name_var_by_index(index_state_var(i));
        reset_lines.push_back(s + " <= " + (initial_values[i] == 1 ? "'1'" : "'0'"));
        clock_lines.push_back(s + " <= " + man->Name_var_by_index(index_next_state_var(i)));
    }
    // The process first: the node array's size is known once it is written.
    std::ostringstream body;
    wood->Put_vhdl(body, G, ins, outs, reset_lines, clock_lines);
    auto L = [&](const std::string& s) {
        os << s;
        line(os);
    };
    L("-- VHDL generation from " + module);
    L("");
    if (type_flag != 0) {
        L("LIBRARY ieee;");
        L("USE ieee.std_logic_1164.all;");
    }
    L("entity " + module + " is");
    os << "  port(";
    for (int k = 0; k < nb_in; k++) os << inputs[k] << ", ";
    os << (nb_in > 0 ? "  reset, clk: in " : " reset, clk: in ") << T;
    if (nb_out == 0) {
        line(os);
        L("     );");
    } else {
        os << ";";
        line(os);
        os << "       ";
        for (int k = 0; k < nb_out; k++) os << (k > 0 ? ", " : "") << outputs[k];
        os << ": out " << T << ");";
        line(os);
    }
    L("end " + module + ";");
    L("");
    L("architecture " + module + "_a of " + module + " is");
    L("TYPE array_" + G + " IS ARRAY (" + std::to_string(manager_associe()->Bdd_total_size()) +
      " downto 0) OF " + T + " ;");
    for (long v = 0; v < man->Nb_bdd_vars(); v++) {
        const std::string& s = original[v];
        bool wanted = grp.state.count(s) != 0 || grp.next.count(s) != 0 ||
                      grp.local.count(s) != 0;
        bool signal = std::any_of(internal.begin(), internal.end(),
                                  [&](const std::pair<long, std::string>& x) { return x.first == v; });
        if (!signal && (!wanted || grp.input.count(s) != 0 || grp.output.count(s) != 0)) continue;
        L("signal " + man->Name_var_by_index(v) + " : " + T + ";");
    }
    L("signal " + G + " : array_" + G + ";");
    L("");
    L("begin");
    L("-- state and output computation");
    os << body.str();
    L("end " + module + "_a;");
    L("");
    return written("VHDL_put", os);
}
