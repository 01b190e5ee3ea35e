// The writers checked against expected texts where no tool exists here
// (Esterel, Quillet, Lustre) and for the dump and the description.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "automaton_builder.h"

namespace {

// One latch s (next-state sn, initial 1), input x, output y, local t.
circuit_text small()
{
    circuit_text c;
    c.latches = {{"sn", "s"}};
    c.init = {1};
    c.inputs = {"x"};
    c.outputs = {"y"};
    c.locals = {"t"};
    c.equations = {{"t", "x & s"}, {"y", "!t"}, {"sn", "x"}};
    return c;
}

TEST(AutomatonTextWriters, SmallCircuitTexts)
{
    auto a = build_automaton(small());
    struct {
        const char* what;
        void (*write)(b_automaton&, std::ostream&);
        const char* expected;
    } cases[] = {
        {"dump", [](b_automaton& x, std::ostream& os) { os << x; }, R"(state s:sn:1;

inputs x;

outputs y;

locals t;

initial 
s' = 1

definitions
sn = x;
y = not t;
t = s and x;

assertion 1;

invariant 0;

)"},
        {"Esterel", [](b_automaton& x, std::ostream& os) { x.ESTEREL_put(os, 0, "m"); }, R"(module m:
input x;
output y;

signal s, sn, t in

  [
    emit s;
    run my_pre [signal sn / S,   s / preS]
  ]
  ||

  loop
    [
  present [x] then
    emit sn
  end present
  ||
  present [s and x] then
    emit t
  end present
  ||
  present [not t] then
    emit y
  end present

    ]
  each tick

end signal
end module

)"},
        {"Quillet", [](b_automaton& x, std::ostream& os) { x.QL_put(os, 0, "m"); }, R"(module m:
Input: x;
Output: y;

local t
{
Mealy Machine

Register: 
s : 1 : sn;

sn = x;
t = s and x;
y = not t;

}
end

)"},
        {"description", [](b_automaton& x, std::ostream& os) { x.DOC_put(os, 0, "m"); }, R"(module: m

Entree(s) booleenne(s): x

Sortie(s) booleenne(s): y

Registre(s):
 - svaleur initiale: true, prochaine valeur: sn

Equation(s):
sn = x;
t = s and x;
y = not t;

fin de la documentation ...

)"},
        {"Lustre", [](b_automaton& x, std::ostream& os) { x.LUSTRE_put(os, 0, "m"); }, R"(node m(x: bool)
     returns (y: bool);

var t, s, sn: bool;
let
  s= true-> pre(sn);

  /* internal definitions */
sn = x;
t = s and x;
y = not t;

tel

)"},
    };
    for (const auto& k : cases) {
        std::ostringstream os;
        testing::internal::CaptureStdout();
        k.write(*a, os);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << k.what;
        EXPECT_EQ(os.str(), k.expected) << k.what;
    }
}

TEST(AutomatonTextWriters, ConstantsAndEmptyGroups)
{
    // A constant output and nothing else: Lustre writes "true", Esterel
    // "tick", and neither declares an empty signal block.
    circuit_text c;
    c.outputs = {"one"};
    c.equations = {{"one", "1"}};
    auto a = build_automaton(c);
    std::ostringstream e, l;
    a->ESTEREL_put(e, 0, "k");
    testing::internal::CaptureStderr();
    a->LUSTRE_put(l, 0, "k");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "nb_var locale detecte: 0\n");
    EXPECT_EQ(e.str(), R"(module k:

output one;


  loop
    [
  present [tick] then
    emit one
  end present

    ]
  each tick

end module

)");
    EXPECT_EQ(l.str(), R"(node k(useless : bool)
     returns (one: bool);


let

  /* internal definitions */
one = true;

tel

)");

    // No equation and no output: Esterel still ends its parallel branch,
    // Lustre still returns something.
    circuit_text z;
    z.inputs = {"a"};
    auto b = build_automaton(z);
    std::ostringstream e2, l2;
    b->ESTEREL_put(e2, 0, "z");
    b->LUSTRE_put(l2, 0, "z");
    EXPECT_EQ(e2.str(), R"(module z:
input a;



  nothing

end module

)");
    EXPECT_NE(l2.str().find("returns (useless_out: bool);"), std::string::npos) << l2.str();
    EXPECT_NE(l2.str().find("  useless_out= true;"), std::string::npos) << l2.str();
}

TEST(AutomatonTextWriters, DumpNamesEachLatchByItsStateVariable)
{
    // Latches fed by an input and by other latches have no equation, and
    // the one equation's variable sorts before them: each latch is still
    // named by its own register.
    circuit_text c;
    c.latches = {{"d", "s1"}, {"s1", "s2"}, {"s2", "s3"}};
    c.init = {0, 0, 1};
    c.inputs = {"d"};
    c.outputs = {"any", "s1", "s2", "s3"};
    c.equations = {{"any", "s1 | s2 | s3"}};
    auto x = build_automaton(c);
    std::ostringstream os;
    os << *x;
    EXPECT_NE(os.str().find("initial \ns1' = 0\ns2' = 0\ns3' = 1\n\n"), std::string::npos)
        << os.str();

    c.outputs.clear();
    c.equations.clear();
    auto y = build_automaton(c);
    std::ostringstream os2;
    os2 << *y;
    EXPECT_NE(os2.str().find("initial \ns1' = 0\ns2' = 0\ns3' = 1\n\n"), std::string::npos)
        << os2.str();
    EXPECT_EQ(os2.str().find("definitions"), std::string::npos) << os2.str();
}

}  // namespace
