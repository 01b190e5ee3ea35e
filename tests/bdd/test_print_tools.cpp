// The printed forms checked by the tools that read them: BLIF covers and
// gates proven equivalent to the functions by berkeley-abc, C code compiled
// with the system's C compiler and run over every input, VHDL analysed and
// simulated by ghdl. Each test is skipped only when its tool is absent.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bddpp.h"
#include "outside_tools/tool_check.h"
#include "truth_table.h"

namespace {

// Builds 14 functions of five variables next to independently computed truth tables, prints them
// as BLIF, C and VHDL, and wraps each text in a complete model or program for an outside tool to
// judge. The fixture keeps funcs and tables in step, so index k names the same function in both
// and in the generated output names. Each test follows one path: print into string streams,
// assemble a file in a temporary directory, run the tool, then read its verdict or output. The
// node printers depend on marks held in the manager, so marks are cleared before each fresh set of
// node definitions.
const int kInputs = 5;
// Row r gives variable xi the value of bit i of r; row 6, binary 00110, sets x1 and x2 and clears
// the rest. The 32 rows cover every input.
const unsigned kRows = 1u << kInputs;

// Functions over x0 .. x4: constants, literals, a few fixed shapes and
// random expressions, with their truth tables computed independently.
class PrintToolsTest : public ::testing::Test {
 protected:
  // Six fixed functions come first and random ones fill up to 14. The constant 1 has to stay at
  // index 0, because the BLIF cover test looks for its cover under the name o0_0.
  void SetUp() override {
    bddtest::declare_vars(m, kInputs);
    add(m.Bdd_one(), bddtest::table_const(kInputs, 1));
    add(m.Bdd_zero(), bddtest::table_const(kInputs, 0));
    add(m.Bdd_var_by_index(2), bddtest::table_var(kInputs, 2));
    add(m.Bdd_not(m.Bdd_var_by_index(0)),
        bddtest::table_not(bddtest::table_var(kInputs, 0)));
    // The parity is built step by step on both sides. It is a demanding case for sums of products:
    // any cover of five-variable parity needs all 16 of its minterms.
    bdd par = m.Bdd_zero();
    bddtest::TruthTable tpar = bddtest::table_const(kInputs, 0);
    for (int i = 0; i < kInputs; i++) {
      par = m.Bdd_xor(par, m.Bdd_var_by_index(i));
      tpar = bddtest::table_xor(tpar, bddtest::table_var(kInputs, i));
    }
    add(par, tpar);
    add(m.Bdd_not(par), bddtest::table_not(tpar));
    // The fixed seed gives the generator the same sequence on each run, so a failing random
    // function comes back on the next run.
    std::mt19937 rng(20240611);
    while (funcs.size() < 14) {
      bddtest::RandomFunction r = bddtest::random_function(m, kInputs, rng, 5);
      add(r.f, r.t);
    }
  }
  // The comparison comes before both pushes. On a mismatch the ASSERT leaves this method with
  // neither vector changed, so funcs and tables stay aligned.
  void add(const bdd& f, const bddtest::TruthTable& t) {
    ASSERT_EQ(bddtest::table_of(f, kInputs), t);
    funcs.push_back(f);
    tables.push_back(t);
  }
  // Writes no separator before the first name: a blank gives "x0 x1 x2 x3 x4" for BLIF, and a
  // comma with a blank gives a VHDL sensitivity list.
  std::string input_list(const char* sep) const {
    std::string s;
    for (int i = 0; i < kInputs; i++) s += (i ? sep : "") + std::string("x") + std::to_string(i);
    return s;
  }
  // A model whose outputs come from the truth tables, row by row.
  std::string reference_blif(const std::vector<std::string>& outs,
                             const std::vector<size_t>& which) const {
    // Output k takes the table at which[k], so several outputs can refer to one function; outs and
    // which must have the same length.
    std::ostringstream os;
    os << ".model ref\n.inputs " << input_list(" ") << "\n.outputs";
    for (auto& o : outs) os << " " << o;
    os << "\n";
    for (size_t k = 0; k < outs.size(); k++) {
      const bddtest::TruthTable& t = tables[which[k]];
      // abc wants at least one row when a cover has inputs.
      bool any = false;
      for (int v : t) any = any || v;
      if (!any) {
        // A .names line with an output alone and no rows is BLIF's constant 0.
        os << ".names " << outs[k] << "\n";
        continue;
      }
      os << ".names " << input_list(" ") << " " << outs[k] << "\n";
      for (unsigned r = 0; r < kRows; r++) {
        if (!t[r]) continue;
        // Bits go out from x0 upwards, the order of the names on the .names line, so row 6 becomes
        // "01100 1". Rows not listed are 0 by the BLIF rule, which is why false rows are skipped.
        for (int i = 0; i < kInputs; i++) os << ((r >> i) & 1u);
        os << " 1\n";
      }
    }
    os << ".end\n";
    return os.str();
  }
  // The exit status is dropped; callers judge by the text abc prints. Both files must have been
  // written to dir beforehand.
  std::string cec(const toolcheck::TempDir& dir, const std::string& a,
                  const std::string& b) const {
    std::string out;
    dir.run("berkeley-abc -c \"cec " + a + " " + b + "\"", &out);
    return out;
  }

  // Declared before funcs so that it is destroyed after them: the handles are released while their
  // manager still exists.
  bddpp_manager m;
  std::vector<bdd> funcs;
  std::vector<bddtest::TruthTable> tables;
};

// This has to be a macro expanded in the test body, since GTEST_SKIP returns from the function it
// stands in. From a helper it would leave only the helper and the test would go on.
#define REQUIRE_TOOL(tool)                                                   \
  do {                                                                       \
    if (!toolcheck::tool_present(tool))                                      \
      GTEST_SKIP() << tool << " is not installed: the printed text is not "  \
                   << "checked by the tool";                                 \
  } while (0)

// Each function is printed under options 0, 1 and 2, which makes 42 outputs named o<k>_<opt>, and
// all are compared in a single model.
TEST_F(PrintToolsTest, BlifCoversAreEquivalentToTheFunctions) {
  REQUIRE_TOOL("berkeley-abc");
  toolcheck::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<std::string> outs;
  std::vector<size_t> which;
  std::ostringstream dut;
  std::ostringstream body;
  for (size_t k = 0; k < funcs.size(); k++) {
    for (int opt : {0, 1, 2}) {
      std::string o = "o" + std::to_string(k) + "_" + std::to_string(opt);
      // The cover needs a variable for its left-hand side, so one is made under the output's name.
      // It is not listed in .inputs, which names x0 to x4 only.
      bdd left = m.New_var_last(o);
      m.BLIF_print(body, left, funcs[k], opt);
      outs.push_back(o);
      which.push_back(k);
    }
  }
  // The covers were collected in body because the .outputs line must stand before them, while its
  // names are complete only after the loop.
  dut << ".model dut\n.inputs " << input_list(" ") << "\n.outputs";
  for (auto& o : outs) dut << " " << o;
  dut << "\n" << body.str() << ".end\n";
  dir.write("dut.blif", dut.str());
  dir.write("ref.blif", reference_blif(outs, which));
  std::string out = cec(dir, "ref.blif", "dut.blif");
  EXPECT_NE(out.find("Networks are equivalent"), std::string::npos)
      << out << "\n" << dut.str();

  // The check itself tells a wrong cover apart.
  std::string bad = dut.str();
  // The name also stands on the .outputs line, but a blank follows it there; the newline in the
  // pattern picks out the cover.
  size_t row = bad.find(" o0_0\n1\n");  // the cover of constant 1
  ASSERT_NE(row, std::string::npos);
  // The pattern is 8 characters long. Changing the row's output value from 1 to 0 turns the
  // constant 1 into constant 0, which must differ from the reference.
  bad.replace(row, 8, " o0_0\n0\n");
  dir.write("bad.blif", bad);
  out = cec(dir, "ref.blif", "bad.blif");
  EXPECT_NE(out.find("NOT EQUIVALENT"), std::string::npos) << out;
}

TEST_F(PrintToolsTest, BlifGatesAreEquivalentToTheFunctions) {
  REQUIRE_TOOL("berkeley-abc");
  toolcheck::TempDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<std::string> outs;
  std::vector<size_t> which;
  std::ostringstream gates, buffers;
  // One mark clearing for the whole model: shared nodes are defined once.
  m.Bdd_global_clear_marks();
  for (size_t k = 0; k < funcs.size(); k++) {
    std::string o = "o" + std::to_string(k);
    m.Print_node_for_eval_BLIF("", "", "N", gates, funcs[k].node());
    // A node holds its function up to complement, and the link type says which. Type 1 copies the
    // node with "1 1"; otherwise "0 1" inverts it. The separate buffer also lets two outputs share
    // one node.
    buffers << ".names N_" << funcs[k].node()->global_id() << " " << o << "\n"
            << (funcs[k].link_type() == 1 ? "1 1" : "0 1") << "\n";
    outs.push_back(o);
    which.push_back(k);
  }
  std::ostringstream dut;
  dut << ".model dut\n.inputs " << input_list(" ") << "\n.outputs";
  for (auto& o : outs) dut << " " << o;
  dut << "\n" << gates.str() << buffers.str() << ".end\n";
  dir.write("dut.blif", dut.str());
  dir.write("ref.blif", reference_blif(outs, which));
  std::string out = cec(dir, "ref.blif", "dut.blif");
  EXPECT_NE(out.find("Networks are equivalent"), std::string::npos)
      << out << "\n" << dut.str();
  // Leaving out the first letter matches both "Error" and "error".
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}

// One C program evaluates every form of every function on every input row
// and prints one line per row, one character per (function, form).
TEST_F(PrintToolsTest, CCodeAndSumsCompiledWithCcMatchTheFunctions) {
  REQUIRE_TOOL("cc");
  toolcheck::TempDir dir;
  ASSERT_TRUE(dir.ok());
  // Used only in failure messages, but the order must match the order in which values[k] is filled
  // below, or a failure names the wrong form.
  std::vector<std::string> forms = {"nodes G[]", "nodes M[] with margin",
                                    "scalars H_", "scalars K_ with margin",
                                    "sop opt 0", "sop opt 1", "sop opt 2",
                                    "cat sop v[]", "sop (name)"};
  std::ostringstream code;
  std::vector<std::vector<std::string>> values(funcs.size());
  const char* nodes_generic[] = {"G", "M", "H", "K"};
  // Each form defines the nodes again under its own letter, hence the clearing per form: with the
  // marks of the previous form still set, shared nodes would not be printed for this one.
  for (int form = 0; form < 4; form++) {
    m.Bdd_global_clear_marks();
    std::string g = nodes_generic[form];
    for (size_t k = 0; k < funcs.size(); k++) {
      bdd_node* n = funcs[k].node();
      if (form == 0)
        m.Print_node_for_eval(" || ", " && ", "!", "", "", "", "0", ";", g, code, n);
      if (form == 1)
        m.Print_node_for_eval(" || ", " && ", "!(", ")", "(", ")", "0", ";", "    ", g,
                              code, n);
      if (form == 2)
        m.Print_node_for_eval_arrayless(" || ", " && ", "!", "", "", "", "0", ";", g,
                                        code, n);
      if (form == 3)
        m.Print_node_for_eval_arrayless(" || ", " && ", "!(", ")", "(", ")", "0", ";",
                                        "    ", g, code, n);
      std::string id = std::to_string(n->global_id());
      std::string name = form < 2 ? g + "[" + id + "]" : g + "_" + id;
      // The printed definition gives the node's value, so a function reached through the other
      // link type needs a "!" in front.
      values[k].push_back(funcs[k].link_type() == 1 ? name : "!" + name);
    }
  }
  for (size_t k = 0; k < funcs.size(); k++) {
    for (int opt : {0, 1, 2})
      values[k].push_back(m.Print_sop_to_String(" || ", " && ", "!", "", funcs[k], opt));
    std::ostringstream cat;
    m.Print_cat_sop(" || ", " && ", "!", "", cat, funcs[k], "v", 1);
    values[k].push_back(cat.str());
    values[k].push_back(m.Print_sop_to_String_pref_suff(" || ", " && ", "!(", ")",
                                                        funcs[k], "(", ")", 2));
  }
  // Read after all the printing, so that nodes made on the way are counted. Ids run from 1 to
  // total - 1, so every id fits as an index into G and M.
  long total = m.Bdd_total_size();
  std::ostringstream c;
  c << "#include <stdio.h>\nint main(void) {\n  unsigned r;\n"
    << "  for (r = 0; r < " << kRows << "u; r++) {\n";
  for (int i = 0; i < kInputs; i++)
    c << "    int x" << i << " = (r >> " << i << ") & 1;\n";
  c << "    int v[" << kInputs << "];\n";
  for (int i = 0; i < kInputs; i++) c << "    v[" << i << "] = x" << i << ";\n";
  c << "    int G[" << total << "], M[" << total << "];\n";
  // The scalar forms name one variable per node, so each possible id is declared up front, whether
  // printed or not.
  for (const char* s : {"H", "K"})
    for (long id = 1; id < total; id++) c << "    int " << s << "_" << id << " = 0;\n";
  c << code.str();
  // The order is function first, then form, with 9 forms for each of 14 functions: 126 characters
  // on a line.
  for (size_t k = 0; k < funcs.size(); k++)
    for (auto& v : values[k]) c << "    putchar((" << v << ") ? '1' : '0');\n";
  c << "    putchar('\\n');\n  }\n  return 0;\n}\n";
  dir.write("eval.c", c.str());
  std::string out;
  ASSERT_EQ(dir.run("cc -std=c99 -w -o eval eval.c", &out), 0) << out << c.str();
  ASSERT_EQ(dir.run("./eval", &out), 0);
  std::istringstream lines(out);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  // The row count has to be right before rows[r] is indexed below.
  ASSERT_EQ(rows.size(), kRows);
  size_t col = 0;
  for (size_t k = 0; k < funcs.size(); k++) {
    // col runs on across functions and repeats the order of the putchar calls; function 1, form 0
    // is column 9. A line that is too short makes at() throw.
    for (size_t f = 0; f < values[k].size(); f++, col++) {
      std::string got;
      for (unsigned r = 0; r < kRows; r++) got += rows[r].at(col);
      EXPECT_EQ(got, bddtest::table_text(tables[k]))
          << "function " << k << ", form " << forms[f] << ": " << values[k][f];
    }
  }
}

TEST_F(PrintToolsTest, VhdlIsAnalysedAndSimulatedByGhdl) {
  REQUIRE_TOOL("ghdl");
  toolcheck::TempDir dir;
  ASSERT_TRUE(dir.ok());
  long total_before = m.Bdd_total_size();
  std::vector<std::string> sops;
  // The option cycles with k, so each of 0, 1 and 2 serves at least four functions.
  for (size_t k = 0; k < funcs.size(); k++)
    sops.push_back(m.Print_sop_to_VHDL_String(funcs[k], k % 3));
  // The inputs' literal nodes are driven by one process, reset included,
  // as the forest's VHDL writer does; the node printer then skips them.
  m.Bdd_global_clear_marks();
  std::ostringstream inputs, resets, nodes;
  for (int i = 0; i < kInputs; i++) {
    std::string name = "x" + std::to_string(i);
    m.Print_node_for_eval_VHDL_reset_input("G", resets, name);
    m.Print_node_for_eval_VHDL_input("", "", "G", inputs, name);
  }
  for (auto& f : funcs) m.Print_node_for_eval_VHDL("", "", "G", nodes, f.node());
  // Read again because printing the sums and nodes may have added ids; the signal G declared below
  // must reach the highest one.
  long total = m.Bdd_total_size();
  ASSERT_GE(total, total_before);

  std::ostringstream d;
  d << "library ieee;\nuse ieee.std_logic_1164.all;\n\nentity dut is\n  port (\n"
    << "    rst : in std_logic;\n";
  for (int i = 0; i < kInputs; i++) d << "    x" << i << " : in std_logic;\n";
  // Each function has two ports, n for the node network and s for the sum of products. VHDL allows
  // no semicolon after the last port, so the final one closes the list instead.
  for (size_t k = 0; k < funcs.size(); k++)
    d << "    n" << k << " : out std_logic;\n    s" << k << " : out std_logic"
      << (k + 1 < funcs.size() ? ";\n" : ");\n");
  d << "end dut;\n\narchitecture rtl of dut is\n"
    << "  signal G : std_logic_vector(1 to " << total - 1 << ");\nbegin\n"
    << "  inputs : process (rst, " << input_list(", ") << ")\n  begin\n"
    << "    if rst = '1' then\n" << resets.str() << "    else\n" << inputs.str()
    << "    end if;\n  end process;\n"
    << nodes.str();
  for (size_t k = 0; k < funcs.size(); k++) {
    d << "  n" << k << " <= " << funcs[k].vhdl_node_name("G") << ";\n";
    d << "  s" << k << " <= " << sops[k] << ";\n";
  }
  d << "end rtl;\n";
  dir.write("dut.vhd", d.str());

  std::ostringstream t;
  t << "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n\n"
    << "entity tb is\nend tb;\n\narchitecture sim of tb is\n"
    << "  signal rst : std_logic := '1';\n"
    << "  signal x : std_logic_vector(0 to " << kInputs - 1 << ");\n";
  // Character r of the table text is the value in row r, so e<k>(r) is the expected bit.
  for (size_t k = 0; k < funcs.size(); k++)
    t << "  signal n" << k << ", s" << k << " : std_logic;\n"
      << "  constant e" << k << " : std_logic_vector(0 to " << kRows - 1 << ") := \""
      << bddtest::table_text(tables[k]) << "\";\n";
  t << "begin\n  u : entity work.dut port map (rst => rst";
  for (int i = 0; i < kInputs; i++) t << ", x" << i << " => x(" << i << ")";
  for (size_t k = 0; k < funcs.size(); k++) t << ", n" << k << " => n" << k << ", s" << k << " => s" << k;
  // The bench holds reset for the first nanosecond with all inputs at 0, then releases it, so both
  // branches of the inputs process run.
  t << ");\n  check : process\n    variable bits : unsigned(" << kInputs - 1
    << " downto 0);\n  begin\n    x <= (others => '0');\n    wait for 1 ns;\n"
    << "    rst <= '0';\n"
    << "    for r in 0 to " << kRows - 1 << " loop\n"
    << "      bits := to_unsigned(r, " << kInputs << ");\n";
  for (int i = 0; i < kInputs; i++) t << "      x(" << i << ") <= bits(" << i << ");\n";
  // Signals change only when the process waits. Without this pause the assertions would compare
  // the outputs of the previous row.
  t << "      wait for 1 ns;\n";
  // A mismatch has severity failure and stops the simulation, so the closing report is reached
  // only if every row passed.
  for (size_t k = 0; k < funcs.size(); k++)
    for (const char* form : {"n", "s"})
      t << "      assert " << form << k << " = e" << k << "(r) report \"mismatch " << form
        << k << " at row \" & integer'image(r) severity failure;\n";
  t << "    end loop;\n    report \"all rows checked\";\n    wait;\n  end process;\nend sim;\n";
  dir.write("tb.vhd", t.str());

  std::string out;
  // dut.vhd comes first because the bench instantiates work.dut directly and needs it analysed
  // already.
  ASSERT_EQ(dir.run("ghdl -a --std=93 dut.vhd tb.vhd", &out), 0) << out << d.str();
  ASSERT_EQ(dir.run("ghdl -e --std=93 tb", &out), 0) << out;
  int rc = dir.run("ghdl -r --std=93 tb", &out);
  EXPECT_EQ(rc, 0) << out << d.str();
  // The exit status alone would not show that the loop ran to its end; the closing report does.
  EXPECT_NE(out.find("all rows checked"), std::string::npos) << out;
}

}  // namespace
