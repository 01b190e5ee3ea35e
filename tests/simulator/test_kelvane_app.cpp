// kelvane's own pieces: command-line texts, the strict segment id, the
// window height, the start-up reports and one exchange of the link.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "IOsharemem.h"
#include "automaton_builder.h"
#include "kelvane_app.h"

namespace {

// Checks the simulator program's helper functions one by one, then its shared-memory link. The
// helpers are compared with exact texts and numbers, on circuits built in memory from a
// circuit_text instead of being read from files. For the link, a server object plays the driving
// side and a client object kelvane's side in the same process: the server sets the inputs and
// signals a clock, the exchange takes at most one step and writes the outputs back. The two state
// vectors are handed over by pointer, and a step that is taken swaps them.
TEST(KelvaneTexts, SyntaxHelpAndVersion)
{
    const std::string syntax =
        "\n\n   syntax:\n\n         kelvane <filename> (-automemlink <mem_ident>)\n\n"
        "         or kelvane -v\n\n         or kelvane -h\n\n\n   options:\n\n"
        "      -h : this help\n\n      -v : version\n";
    EXPECT_EQ(rappel_parametres(), syntax);
    // The help text ends with the same syntax block, so a changed option must show up in both
    // texts.
    EXPECT_EQ(kelvane_help_text(),
              "        kelvane: simulator of blif format files\n"
              "        author Q. Zelbrin, version 0.17.4" + syntax);
    EXPECT_EQ(kelvane_version_text(), "kelvane : simulator of blif format files: version  0.17.4");
}

TEST(KelvaneMemIdent, OnlyDecimalNumbersThatFitAnInt)
{
    struct Case {
        const char* text;
        bool accepted;
        int id;
    };
    // 2147483647 is the largest 32-bit int, and one more is refused. The row of twenty nines
    // exceeds even 64 bits, so a conversion that wraps around would be noticed. 0042 is read as
    // decimal 42; read as octal it would be 34. Signs and blanks are refused although strtol would
    // accept them in front, and so is anything left over after the digits.
    const std::vector<Case> cases = {
        {"0", true, 0},          {"7", true, 7},         {"0042", true, 42},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
        {"", false, 0},          {"12ab", false, 0},     {"-3", false, 0},
        {"+3", false, 0},        {" 3", false, 0},       {"3 ", false, 0},
        {"0x10", false, 0},      {"1e3", false, 0},      {"3.0", false, 0},
    };
    for (const Case& c : cases) {
        // -99 is a marker: a refused text has to leave the caller's variable untouched.
        int id = -99;
        EXPECT_EQ(kelvane_mem_ident(c.text, id), c.accepted) << "[" << c.text << "]";
        EXPECT_EQ(id, c.accepted ? c.id : -99) << "[" << c.text << "]";
    }
}

TEST(KelvaneHeight, LimiteHauteur)
{
    struct Case {
        int maximum, margin, rows, height;
    };
    // The height is margin + 16 * rows, cut at the maximum. With margin 80, 32 rows need 80 + 512
    // = 592, and 33 would need 608 and get 600. The last case shows that the maximum holds even
    // when the margin alone exceeds it.
    const std::vector<Case> cases = {
        {600, 80, 0, 80},   {600, 80, 1, 96},   {600, 80, 32, 592},
        {600, 80, 33, 600}, {600, 80, 40, 600}, {600, 85, 32, 597},
        {600, 85, 33, 600}, {100, 100, 0, 100}, {100, 101, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limite_hauteur(c.maximum, c.margin, c.rows), c.height)
            << c.maximum << " " << c.margin << " " << c.rows;
}

// A circuit whose largest group holds n names (inputs, outputs, latches or
// locals as the kind says), the other groups one name each.
circuit_text circuit_with(char kind, int n)
{
    circuit_text c;
    c.inputs = {"a"};
    c.outputs = {"y"};
    c.latches = {{"n0", "q0"}};
    c.locals = {"w0"};
    c.equations = {{"y", "a"}, {"n0", "a"}, {"w0", "a"}};
    auto name = [](const char* p, int i) { return p + std::to_string(i); };
    // Starts at 1 because the names set above already give each group its first member, so n = 1
    // adds nothing.
    for (int i = 1; i < n; i++) {
        // An input needs no equation. The other kinds get one for each new name, for a latch on
        // its next-state name, so that no variable is left undefined.
        if (kind == 'i') c.inputs.push_back(name("a", i));
        if (kind == 'o') {
            c.outputs.push_back(name("y", i));
            c.equations.push_back({name("y", i), "a"});
        }
        if (kind == 's') {
            c.latches.push_back({name("n", i), name("q", i)});
            c.equations.push_back({name("n", i), "a"});
        }
        if (kind == 'l') {
            c.locals.push_back(name("w", i));
            c.equations.push_back({name("w", i), "a"});
        }
    }
    return c;
}

TEST(KelvaneHeight, LargestGroupOnOnePageWhenItFits)
{
    // A light panel of height H shows (H - 85) / 16 lines a page.
    struct Case {
        char kind;
        int n;
        int height;
    };
    // One line takes 16 above a base of 85: 20 outputs give 85 + 320 = 405, and 32 latches give
    // 597. 33 locals would need 613, so they get the limit of 600, as 40 do.
    const std::vector<Case> cases = {
        {'l', 1, 101},  {'i', 2, 117},  {'o', 20, 405}, {'s', 32, 597},
        {'l', 33, 600}, {'l', 40, 600}, {'i', 3, 133},
    };
    for (const Case& c : cases) {
        auto a = build_automaton(circuit_with(c.kind, c.n));
        int H = kelvane_window_height(a.get());
        EXPECT_EQ(H, c.height) << c.kind << c.n;
        int lines = (H - 85) / 16;
        EXPECT_GE(lines, 1);
        // At the limit a page has (600 - 85) / 16 = 32 lines in whole numbers, so larger groups
        // are only required to fill 32 lines.
        EXPECT_GE(lines, c.n <= 32 ? c.n : 32) << c.kind << c.n;
    }
}

TEST(KelvaneHeight, EmptyCircuitStillGetsOneLine)
{
    // One input and no other group, so the height is that of a single line, 85 + 16 = 101.
    circuit_text c;
    c.inputs = {"a"};
    auto a = build_automaton(c);
    EXPECT_EQ(kelvane_window_height(a.get()), 101);
}

TEST(KelvaneBdd, BddVraiIsImplication)
{
    circuit_text c;
    c.inputs = {"a", "b"};
    auto a = build_automaton(c);
    bddpp_manager* m = a->manager_associe();
    bdd x = m->Bdd_var_by_name("a"), y = m->Bdd_var_by_name("b");
    // The third argument is the premise and the second the conclusion: x implies x | y, so the
    // answer is 1. The next line swaps the two and gets 0, because y alone makes x | y true
    // without x.
    EXPECT_EQ(bdd_vrai(m, m->Bdd_or(x, y), x), 1);
    EXPECT_EQ(bdd_vrai(m, x, m->Bdd_or(x, y)), 0);
    EXPECT_EQ(bdd_vrai(m, x, m->Bdd_and(x, y)), 1);
    EXPECT_EQ(bdd_vrai(m, m->Bdd_one(), y), 1);
    EXPECT_EQ(bdd_vrai(m, m->Bdd_zero(), y), 0);
    // A false premise implies anything, even the constant false.
    EXPECT_EQ(bdd_vrai(m, m->Bdd_zero(), m->Bdd_zero()), 1);
}

TEST(KelvaneAffiche, ValuesEachFollowedByABlank)
{
    int v[] = {1, 0, 2};
    testing::internal::CaptureStdout();
    affiche(3, v);
    // A count of 0 still ends the line, which gives the second newline in the expected text.
    affiche(0, v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1 0 2 \n\n");
}

TEST(KelvaneReports, ConstantAndUndefinedOutputs)
{
    circuit_text c;
    c.inputs = {"a"};
    c.latches = {{"n", "r"}};
    // r is a registered output: its latch defines it.
    c.outputs = {"f", "r", "t", "u", "x"};
    // f and t are written over a but reduce to constants, so the check has to look at the function
    // and not at the names in it. u gets no equation, and x follows a, so it is passed over in
    // silence. The warnings keep the order of the output list.
    c.equations = {{"f", "a & !a"}, {"t", "a | !a"}, {"x", "a"}, {"n", "a"}};
    auto a = build_automaton(c);
    testing::internal::CaptureStderr();
    print_constant_outputs(a.get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Output f is always false ...\n"
              "WARNING: Output t is always true ...\n"
              "WARNING: Output u hasn't equation ...\n");
}

TEST(KelvaneReports, UndefinedVariablesText)
{
    EXPECT_EQ(undefined_variables_text({"z", "u"}),
              "   WARNING: \n\n The following list of variables\n"
              " are not fixed with a boolean value:\n\n   - z\n   - u\n");
}

TEST(KelvaneReports, MinEarlyKeepsTheEarliestInTheGivenOrder)
{
    circuit_text c;
    c.inputs = {"a", "b"};
    c.outputs = {"z"};
    c.locals = {"x1", "x2", "y"};
    c.equations = {{"x1", "a"}, {"x2", "b"}, {"y", "x1 & x2"}, {"z", "y | a"}};
    auto a = build_automaton(c);
    // The dates compared below are read after sort has found the circuit free of loops.
    ASSERT_TRUE(a->sort().empty());
    Bddexpressionwood* w = a->wood_associee();
    long x1 = a->ident_associe("x1"), x2 = a->ident_associe("x2");
    long y = a->ident_associe("y"), z = a->ident_associe("z"), in = a->ident_associe("a");
    // The cases rest on this ranking: x1 and x2 share the earliest date, y comes after them and z
    // after y.
    ASSERT_EQ(w->exp_by_index(x1)->early_date, w->exp_by_index(x2)->early_date);
    ASSERT_LT(w->exp_by_index(x1)->early_date, w->exp_by_index(y)->early_date);
    ASSERT_LT(w->exp_by_index(y)->early_date, w->exp_by_index(z)->early_date);

    // Both variables with the smallest date are kept, x2 before x1 as in the argument; y and z
    // drop out.
    EXPECT_EQ(min_early(w, {z, x2, y, x1}), (std::list<long>{x2, x1}));
    EXPECT_EQ(min_early(w, {z, y}), (std::list<long>{y}));
    EXPECT_EQ(min_early(w, {}), std::list<long>{});
    // A first variable without equation counts from date 0.
    long zero = w->exp_by_index(x1)->early_date;
    // The input has no equation, so the search starts from date 0 and the input itself is not
    // listed. x1 stays only if its own date is 0; otherwise nothing matches and the list is empty.
    EXPECT_EQ(min_early(w, {in, x1, z}), zero == 0 ? std::list<long>{x1} : std::list<long>{});
}

TEST(KelvaneReports, LoopReport)
{
    circuit_text c;
    c.inputs = {"a"};
    c.outputs = {"y"};
    c.locals = {"x"};
    // y needs x and x needs y within one step, with no latch between them to break the circle.
    c.equations = {{"y", "a & x"}, {"x", "y"}};
    auto a = build_automaton(c);
    std::list<long> loops = a->sort();
    ASSERT_FALSE(loops.empty());
    testing::internal::CaptureStderr();
    print_loop_report(a->wood_associee(), loops);
    std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the very start, so this tests how the text begins.
    EXPECT_EQ(err.rfind("ERROR DEPENDANCE LOOP DETECTED!\nABOUT VARIABLES: \n", 0), 0u) << err;
    size_t wood = err.find("\nASSOCIATED WOOD:\n");
    ASSERT_NE(wood, std::string::npos) << err;
    // The search starts at the heading, which holds no small y, so a hit must come from the forest
    // printed after it.
    EXPECT_NE(err.find("y", wood), std::string::npos);
}

// The trace file: an earlier trace is emptied, an absent one created, and
// a symbolic link to the circuit refused without emptying it.
TEST(KelvaneTrace, EmptiesATraceAndNeverTheCircuit)
{
    char tmpl[] = "/tmp/kelvane_trace_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string d = tmpl, blif = d + "/c.blif", log = d + "/c.log";
    auto slurp = [](const std::string& path) {
        std::ifstream in(path.c_str());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::ofstream(blif.c_str()) << ".model c\n.end\n";
    std::string message;
    {
        // The inner block closes the stream at its end, so the text is in the file before slurp
        // reads it.
        std::fstream f;
        EXPECT_TRUE(kelvane_open_trace(blif, blif, log, f, message));
        ASSERT_TRUE(f.is_open());
        f << "first";
    }
    EXPECT_EQ(slurp(log), "first");
    {
        std::fstream f;
        // The first argument names a file that does not exist here, unlike in the call above, and
        // the trace is opened all the same.
        EXPECT_TRUE(kelvane_open_trace(d + "/c.txt", blif, log, f, message));
        f << "second";
    }
    // Appending to the earlier trace would have given "firstsecond".
    EXPECT_EQ(slurp(log), "second");
    EXPECT_EQ(message, "");
    std::remove(log.c_str());
    // symlink fails on an existing name, so the old log is removed first. The relative target is
    // resolved from the link's own directory and therefore leads to the circuit.
    ASSERT_EQ(symlink("c.blif", log.c_str()), 0);
    std::fstream f;
    EXPECT_FALSE(kelvane_open_trace(blif, blif, log, f, message));
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(message, "trace file " + log + " is not a regular file!\n");
    // Opening the link for writing with truncation would have emptied the circuit behind it; its
    // text must be unchanged.
    EXPECT_EQ(slurp(blif), ".model c\n.end\n");
    std::remove(log.c_str());
    std::remove(blif.c_str());
    // rmdir removes only an empty directory, so both files have to go first.
    rmdir(d.c_str());
}

// ---------------------------------------------------------------------------
// The link: the driving side and kelvane's side in one process.

class KelvaneLink : public testing::Test {
 protected:
    void SetUp() override
    {
        circuit_text c;
        // c is an input the link does not carry.
        c.inputs = {"a", "b", "c"};
        c.outputs = {"x", "y"};
        c.latches = {{"n", "q"}};
        c.equations = {{"x", "a & b"}, {"y", "q"}, {"n", "a"}};
        automaton = build_automaton(c);
        ASSERT_TRUE(automaton->sort().empty());
        // x is listed twice, so positions 0 and 2 of the link both carry it, and names on the link
        // need not be unique.
        std::list<std::string> in = {"a", "b"}, out = {"x", "y", "x"};
        server.reset(new IOsharemem_server(in, out));
        // The client attaches through the server's identifier, so the server has to exist first.
        client.reset(new IOsharemem_client(server->memory_ident()));
        size_t n = automaton->nb_variables();
        // 9 is no logic value. A variable that etat_init leaves alone would therefore stand out.
        va.assign(n, 9);
        vb.assign(n, 9);
        current = va.data();
        next = vb.data();
        automaton->etat_init(current);
    }

    // Answers 1 when a new clock was handled, 0 when there was none and -1 when the link has
    // ended. The addresses of both pointers are passed because the exchange swaps them.
    int exchange() { return kelvane_link_exchange(automaton.get(), client.get(), &current, &next); }
    int value(const std::string& name) { return current[automaton->ident_associe(name)]; }
    std::vector<int> outputs()
    {
        return {server->output_value(0), server->output_value(1), server->output_value(2)};
    }
    // One clock of the driving side.
    void drive(int a, int b)
    {
        server->setreset_input(0, a);
        server->setreset_input(1, b);
        // Comes after both inputs are set, so the exchange that notices the new clock finds a
        // complete set of values.
        server->inputs_go();
    }

    std::unique_ptr<b_automaton> automaton;
    // Members are destroyed in reverse order, so the client goes before the server it is attached
    // to.
    std::unique_ptr<IOsharemem_server> server;
    std::unique_ptr<IOsharemem_client> client;
    std::vector<int> va, vb;
    // These point into va and vb, which must not be resized after SetUp or the pointers would
    // dangle.
    int* current = nullptr;
    int* next = nullptr;
};

TEST_F(KelvaneLink, NothingNewTakesNoStep)
{
    EXPECT_EQ(exchange(), 0);
    EXPECT_EQ(server->get_outputs_clock(), 0);
    // Without a step there is no swap, so current still points to the first vector; a holds the 2
    // that etat_init gave it.
    EXPECT_EQ(current, va.data());
    EXPECT_EQ(value("a"), 2);
}

TEST_F(KelvaneLink, OneStepPerClockInputsAndOutputsByName)
{
    drive(1, 1);
    ASSERT_EQ(exchange(), 1);
    EXPECT_EQ(server->get_outputs_clock(), 1);
    // the step went through: x = a & b, y = q (initial 0), q takes a
    EXPECT_EQ(outputs(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(value("q"), 1);
    EXPECT_EQ(current, vb.data());
    EXPECT_EQ(exchange(), 0);  // no new clock: no step
    EXPECT_EQ(server->get_outputs_clock(), 1);

    drive(0, 1);
    ASSERT_EQ(exchange(), 1);
    // y shows the 1 that q took in the first step, while this step loads q with a = 0. So an
    // output fed by a register is one step behind the register's input.
    EXPECT_EQ(outputs(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(value("q"), 0);
    EXPECT_EQ(server->get_outputs_clock(), 2);
}

TEST_F(KelvaneLink, DroppedStepAnswersWhatItComputed)
{
    // b = 7 is no logic value: unknown, so x cannot be evaluated.
    drive(1, 7);
    // The answer is 1 and the outputs clock advances although the step is dropped, so the driving
    // side gets a reply to each clock.
    ASSERT_EQ(exchange(), 1);
    EXPECT_EQ(server->get_outputs_clock(), 1);
    // x stands at positions 0 and 2 as unknown, since 1 & unknown is unknown; y depends on q alone
    // and is still known.
    EXPECT_EQ(outputs(), (std::vector<int>{2, 0, 2}));
    // the state stays, the inputs are as the link set them
    EXPECT_EQ(current, va.data());
    EXPECT_EQ(value("q"), 0);
    EXPECT_EQ(value("a"), 1);
    // The 7 was stored as 2, the unknown value.
    EXPECT_EQ(value("b"), 2);
}

TEST_F(KelvaneLink, InputsTheLinkDoesNotCarryStayAsTheyAre)
{
    drive(0, 0);
    ASSERT_EQ(exchange(), 1);
    EXPECT_EQ(value("c"), 2);
    // Written straight into the current vector. The step below swaps the vectors, so the 1 found
    // afterwards shows that the value was carried over into the other one.
    current[automaton->ident_associe("c")] = 1;
    drive(1, 0);
    ASSERT_EQ(exchange(), 1);
    EXPECT_EQ(value("c"), 1);
}

// A registered output is written with the value of the step's cycle, the
// register before the step, like every simulator the link may be compared
// with; the register itself advances.
TEST(KelvaneLinkRegistered, ShiftRegisterOutputLagsItsInputByTwoCycles)
{
    circuit_text c;
    c.inputs = {"d"};
    c.outputs = {"q2"};
    // The input d feeds the first latch directly, and q1 is both the output of that latch and the
    // next state of the second.
    c.latches = {{"d", "q1"}, {"q1", "q2"}};
    auto automaton = build_automaton(c);
    ASSERT_TRUE(automaton->sort().empty());
    std::list<std::string> in = {"d"}, out = {"q2"};
    IOsharemem_server server(in, out);
    IOsharemem_client client(server.memory_ident());
    std::vector<int> va(automaton->nb_variables(), 9), vb(automaton->nb_variables(), 9);
    int* current = va.data();
    int* next = vb.data();
    automaton->etat_init(current);
    const int d[] = {1, 0, 1, 1, 0, 0};
    const int q2[] = {0, 0, 1, 0, 1, 1};    // output of each cycle, by hand
    // Starting from 00, d=1 gives 10 after the first cycle and d=0 gives 01 after the second. The
    // third cycle then puts out the 1 that came in with the first, so from there on q2[k] equals
    // d[k-2].
    const char* regs[] = {"10", "01", "10", "11", "01", "00"};  // q1 q2 after it
    for (int k = 0; k < 6; k++) {
        server.setreset_input(0, d[k]);
        server.inputs_go();
        // The optional last argument receives the outputs written to the link. One int is enough
        // because the link carries one output here.
        int shown = 9;
        ASSERT_EQ(kelvane_link_exchange(automaton.get(), &client, &current, &next, &shown), 1);
        EXPECT_EQ(server.output_value(0), q2[k]) << "cycle " << k + 1;
        EXPECT_EQ(shown, q2[k]) << "cycle " << k + 1;
        std::string r;
        // Read through current after the exchange, which by then points to the vector with the
        // advanced registers; the output checked above still shows the value before the step.
        r += static_cast<char>('0' + current[automaton->index_state_var(0)]);
        r += static_cast<char>('0' + current[automaton->index_state_var(1)]);
        EXPECT_EQ(r, regs[k]) << "cycle " << k + 1;
    }
}

TEST_F(KelvaneLink, EndOfTheLink)
{
    drive(1, 1);
    ASSERT_EQ(exchange(), 1);
    server->sharing_terminate();
    EXPECT_EQ(exchange(), -1);
    // The count stays at 1, so ending the link does not pass for a further answer.
    EXPECT_EQ(server->get_outputs_clock(), 1);
}

}  // namespace
