// The BLIF writer: our example circuits written out, read back through
// our reader, and proven sequentially equivalent to the source by
// berkeley-abc; the read-back automaton steps as the source does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "test_blif_fixture.h"

namespace {

// Reads circuits through the fixture, writes them back with BLIF_put or BLIF_restrict_put and
// reads the result again, checking that behaviour survives the round trip. Behaviour is compared
// as a text trace of seeded random steps, as a small truth table, or by berkeley-abc when it is
// installed. Both reads in a test go through the one automaton() of the fixture, so anything
// needed from the first circuit is saved as a string before the second read.
std::string example(const std::string& name)
{
    std::ifstream in((std::string(KELVANE_EXAMPLES) + "/" + name).c_str(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Outputs of the step and registers after it, on random inputs.
std::string run_trace(b_automaton& a, int steps)
{
    // The fixed seed gives two runs the same input bits, so traces of circuits with the same
    // inputs in the same order can be compared as strings.
    std::mt19937 rng(13);
    std::vector<int> cur(static_cast<size_t>(a.nb_variables())), next(cur.size());
    a.etat_init(cur.data());
    std::string t;
    for (int s = 0; s < steps; s++) {
        for (int k = 0; k < a.nb_inputs(); k++) cur[static_cast<size_t>(a.index_input(k))] = static_cast<int>(rng() % 2);
        if (a.evaluation_etat_suivant(cur.data(), 0, next.data()) != 1) return "step failed";
        for (int j = 0; j < a.nb_outputs(); j++) t += std::to_string(a.output_of_step(j, cur.data(), next.data()));
        t += " ";
        for (int i = 0; i < a.nb_state_vars(); i++) t += std::to_string(next[static_cast<size_t>(a.index_state_var(i))]);
        t += "\n";
        // The registers just computed become the current state; the inputs are drawn afresh at the
        // top of the loop.
        cur.swap(next);
    }
    return t;
}

class BlifWriter : public BlifFiles {};

TEST_F(BlifWriter, ExamplesReadBackAndAreEquivalent)
{
    bool abc = std::system("command -v berkeley-abc >/dev/null 2>&1") == 0;
    for (const char* name : {"registered.blif", "counter.blif", "mix.blif"}) {
        SCOPED_TRACE(name);
        std::string source = example(name);
        // example() returns an empty string when the file cannot be opened, so a wrong path stops
        // here and not in the parser.
        ASSERT_FALSE(source.empty());
        std::string err;
        read_quietly(source, err);
        ASSERT_NE(automaton(), nullptr) << err;
        // Every circuit stepped in these tests is sorted first, after its read and before its
        // first evaluation.
        automaton()->sort();
        std::string before = run_trace(*automaton(), 64);
        std::ostringstream os;
        automaton()->BLIF_put(os, 0, "written");
        std::string written = os.str();
        ASSERT_NE(written.find(".end"), std::string::npos) << written;
        // Each stream below is a temporary that closes at the end of its statement, so both files
        // are complete before abc opens them.
        std::string src_path = dir + "/source.blif", out_path = dir + "/written.blif";
        { std::ofstream(src_path.c_str()) << source; }
        { std::ofstream(out_path.c_str()) << written; }
        read_quietly(written, err);
        ASSERT_NE(automaton(), nullptr) << err << written;
        automaton()->sort();
        EXPECT_EQ(run_trace(*automaton(), 64), before) << written;
        if (!abc) continue;
        // The cd lets dsec use bare file names and keeps what abc writes by relative name in the
        // test's directory. The verdict is taken from the captured text, as the exit status only
        // shows that the command ran.
        std::string cmd = "cd '" + dir + "' && berkeley-abc -c \"dsec source.blif written.blif\" > abc.out 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in((dir + "/abc.out").c_str());
        std::string abc_out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(abc_out.find("Networks are equivalent"), std::string::npos) << abc_out << written;
    }
    // Skipping waits until the loop is over, so the trace comparisons run for each example even
    // without abc.
    if (!abc) GTEST_SKIP() << "berkeley-abc is not installed";
}

TEST_F(BlifWriter, NodeNamesStayClearOfCircuitNames)
{
    // A circuit whose own names look like the writer's node names.
    std::string err;
    // Rows 10 and 01 make y the exclusive or of the two inputs, which is what the loop below
    // expects.
    read_quietly(".model n\n.inputs node_1 node_2\n.outputs y\n.names node_1 node_2 y\n10 1\n01 1\n.end\n", err);
    ASSERT_NE(automaton(), nullptr) << err;
    std::ostringstream os;
    automaton()->BLIF_put(os, 0, "n");
    std::string written = os.str();
    // The source has only single underscores after "node", so a double one must come from the
    // writer.
    EXPECT_NE(written.find("node__"), std::string::npos) << written;
    read_quietly(written, err);
    ASSERT_NE(automaton(), nullptr) << err << written;
    automaton()->sort();
    std::vector<int> cur(static_cast<size_t>(automaton()->nb_variables())), next(cur.size());
    for (int a = 0; a < 2; a++)
        for (int b = 0; b < 2; b++) {
            automaton()->etat_init(cur.data());
            cur[static_cast<size_t>(automaton()->index_input(0))] = a;
            cur[static_cast<size_t>(automaton()->index_input(1))] = b;
            ASSERT_EQ(automaton()->evaluation_etat_suivant(cur.data(), 0, next.data()), 1);
            EXPECT_EQ(next[static_cast<size_t>(automaton()->index_output(0))], a ^ b);
        }
}

TEST_F(BlifWriter, RestrictedModelDeclaresTheInterfaceOfItsLogic)
{
    std::string err;
    read_quietly(example("counter.blif"), err);
    b_automaton* a = automaton();
    ASSERT_NE(a, nullptr) << err;
    // The mask has one entry per variable, indexed like the automaton's variables: 1 keeps that
    // variable's logic, 0 leaves it out.
    std::vector<int> all(static_cast<size_t>(a->nb_variables()), 1), none(all.size(), 0);
    std::ostringstream full, restricted_all, restricted_none;
    a->BLIF_put(full, 0, "c");
    a->BLIF_restrict_put(restricted_all, 0, "c", all.data());
    EXPECT_EQ(restricted_all.str(), full.str());
    a->BLIF_restrict_put(restricted_none, 0, "c", none.data());
    EXPECT_EQ(restricted_none.str().find(".outputs"), std::string::npos) << restricted_none.str();
    EXPECT_EQ(restricted_none.str().find(".latch"), std::string::npos) << restricted_none.str();
    // Only carry's logic: it reads t and q1, which become inputs.
    std::vector<int> carry(all.size(), 0);
    // ident_associe turns the name into the variable's index, so exactly one mask entry is set.
    carry[static_cast<size_t>(a->ident_associe("carry"))] = 1;
    std::ostringstream part;
    a->BLIF_restrict_put(part, 0, "c", carry.data());
    EXPECT_NE(part.str().find(".inputs q1 t\n"), std::string::npos) << part.str();
    EXPECT_NE(part.str().find(".outputs carry\n"), std::string::npos) << part.str();
    std::string text = part.str();
    read_quietly(text, err);
    EXPECT_NE(automaton(), nullptr) << err << text;
}

}  // namespace
