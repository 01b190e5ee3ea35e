// The manager: construction, variables, lookups and renaming.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

namespace {

using bddtest::captured;

// Both constants are handles on one terminal node, told apart by link type 1 or -1.
TEST(CoreManager, FreshManager) {
  bddpp_manager m;
  EXPECT_EQ(m.Nb_bdd_vars(), 0);
  EXPECT_EQ(m.internal_max_bdd_vars, 16);
  // The terminal has id 1, so the first variable will get 2.
  EXPECT_EQ(m.internal_next_node_id, 2);
  // The terminal is not entered in the node map, so a new map is empty.
  EXPECT_TRUE(m.internal_bdd_node_map->empty());
  bdd one = m.Bdd_one(), zero = m.Bdd_zero();
  EXPECT_EQ(one.node(), zero.node());
  EXPECT_EQ(one.node(), m.Bdd_node_one());
  EXPECT_EQ(one.link_type(), 1);
  EXPECT_EQ(zero.link_type(), -1);
  EXPECT_EQ(one.manager_ref(), &m);
  bdd_node* t = m.Bdd_node_one();
  EXPECT_EQ(t->global_id(), 1);
  EXPECT_EQ(t->var_index(), -1);
  EXPECT_EQ(t->then_node(), nullptr);
  EXPECT_EQ(t->else_link_type(), 1);
}

TEST(CoreManager, DeclaringAgainGivesTheSameVariable) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  long next = m.internal_next_node_id;
  bdd a2 = m.New_var_last("a");
  EXPECT_EQ(m.Index_var_by_bdd(a), 0);
  EXPECT_EQ(m.Index_var_by_bdd(b), 1);
  EXPECT_TRUE(a2 == a);
  EXPECT_EQ(m.internal_next_node_id, next);
  EXPECT_EQ(m.Nb_bdd_vars(), 2);
  // A literal node: then the terminal, else the complemented terminal.
  EXPECT_EQ(a.node()->then_node(), m.Bdd_node_one());
  EXPECT_EQ(a.node()->else_node(), m.Bdd_node_one());
  EXPECT_EQ(a.node()->else_link_type(), -1);
  EXPECT_EQ(a.node()->global_id(), 2);
  EXPECT_EQ(b.node()->global_id(), 3);
  EXPECT_EQ(m.internal_idtoindex_table[1], 1);
  EXPECT_EQ(m.internal_assoc_var_table[1], b.node());
}

TEST(CoreManager, SeventeenthVariableDoublesTheTables) {
  bddpp_manager m;
  std::vector<bdd_node*> nodes;
  for (int i = 0; i < 16; i++) nodes.push_back(m.New_node_var_last("v" + std::to_string(i)));
  EXPECT_EQ(m.internal_max_bdd_vars, 16);
  nodes.push_back(m.New_node_var_last("v16"));
  EXPECT_EQ(m.internal_max_bdd_vars, 32);
  for (int i = 0; i < 17; i++) {
    EXPECT_EQ(m.Name_var_by_index(i), "v" + std::to_string(i));
    EXPECT_EQ(m.internal_variables_table[i], nodes[i]);
    EXPECT_EQ(m.internal_idtoindex_table[i], i);
    EXPECT_EQ(m.internal_assoc_var_table[i], nodes[i]);
    EXPECT_EQ(m.Index_var_by_name("v" + std::to_string(i)), i);
  }
  // Growth also happens when the full table is asked for an existing name.
  bddpp_manager full;
  for (int i = 0; i < 16; i++) full.New_var_last("v" + std::to_string(i));
  // The check for room precedes the search by name, so the size goes from 16 to 32 while the count
  // stays 16.
  full.New_var_last("v3");
  EXPECT_EQ(full.internal_max_bdd_vars, 32);
  EXPECT_EQ(full.Nb_bdd_vars(), 16);
  // Many doublings.
  for (int i = 16; i < 1000; i++) full.New_var_last("v" + std::to_string(i));
  EXPECT_EQ(full.internal_max_bdd_vars, 1024);
  EXPECT_EQ(full.Name_var_by_index(999), "v999");
}

TEST(CoreManager, CopyConstructorRebuildsTheVariables) {
  bddpp_manager src;
  src.New_var_last("a");
  src.New_var_last("b");
  // f takes a node id between b and c, so c has an id above 4 in the source. The copy gives ids
  // afresh from 2 and lands c on 4.
  bdd f = src.Bdd_and(src.Bdd_var_by_name("a"), src.Bdd_var_by_name("b"));
  src.New_var_last("c");
  bddpp_manager cp(&src);
  EXPECT_EQ(cp.Nb_bdd_vars(), 3);
  EXPECT_EQ(cp.internal_max_bdd_vars, src.internal_max_bdd_vars);
  for (long i = 0; i < 3; i++) {
    EXPECT_EQ(cp.Name_var_by_index(i), src.Name_var_by_index(i));
    EXPECT_EQ(cp.internal_variables_table[i]->global_id(), i + 2);
    EXPECT_EQ(cp.internal_idtoindex_table[i], i);
    EXPECT_EQ(cp.internal_assoc_var_table[i], cp.internal_variables_table[i]);
    EXPECT_EQ(cp.internal_variables_table[i]->my_manager(), &cp);
  }
  EXPECT_EQ(cp.Index_var_by_name("c"), 2);
  EXPECT_EQ(cp.internal_next_node_id, 5);
  // Only the three literals are in the copy; the node of f is not carried over.
  EXPECT_EQ(cp.internal_bdd_node_map->size(), 3u);
  bdd cc = cp.New_var_last("c");
  EXPECT_EQ(cp.Index_var_by_bdd(cc), 2);
}

// captured() hands back the text, so the results leave through r. The stubs return constant 0 and
// declare nothing, hence the count of 1 at the end.
TEST(CoreManager, NotImplementedMembers) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd r;
  EXPECT_EQ(captured([&] { r = m.New_var_before(a, "z"); }),
            "bddpp_manager::New_var_before() A FAIRE\n");
  EXPECT_TRUE(r == m.Bdd_zero());
  EXPECT_EQ(captured([&] { r = m.New_var_after(a, "z"); }),
            "bddpp_manager::New_var_after() A FAIRE\n");
  EXPECT_TRUE(r == m.Bdd_zero());
  EXPECT_EQ(captured([&] { m.Bdd_var_reorder(); }),
            "bddpp_manager::Bdd_var_reorder(void) A FAIRE\n");
  EXPECT_EQ(m.Nb_bdd_vars(), 1);
}

// a, b and c have index and id 0, 1 and 2, so 3 is the first value out of range.
class CoreLookups : public bddtest::AbcManager {};

TEST_F(CoreLookups, ByName) {
  std::string err = captured([&] {
    EXPECT_TRUE(m.Bdd_var_by_name("b") == b);
    // An unknown name yields constant 0, which is a function in its own right. A caller that must
    // tell the two apart needs the -1 of the index or id lookup.
    EXPECT_TRUE(m.Bdd_var_by_name("zz") == m.Bdd_zero());
    EXPECT_EQ(m.Index_var_by_name("c"), 2);
    EXPECT_EQ(m.Index_var_by_name("zz"), -1);
    EXPECT_EQ(m.Id_var_by_name("c"), 2);
    EXPECT_EQ(m.Id_var_by_name("zz"), -1);
  });
  EXPECT_EQ(err, "");  // lookups by name are silent
}

TEST_F(CoreLookups, ByIndexAndId) {
  struct Case {
    long arg;
    bool by_id;
    int expect;  // 0..2 a variable, 10 constant 1, 11 constant 0, 12 empty
    const char* message;
  };
  // Index -1 belongs to the terminal and silently gives constant 1, but as an id it is out of
  // range. A bad index gives an empty handle, a bad id constant 0.
  const Case cases[] = {
      {1, false, 1, ""},
      {-1, false, 10, ""},
      {3, false, 12, "calling bddpp_manager::Bdd_var_by_index() with index= 3 :out of range!\n"},
      {-2, false, 12, "calling bddpp_manager::Bdd_var_by_index() with index= -2 :out of range!\n"},
      {2, true, 2, ""},
      {3, true, 11, "calling bddpp_manager::Bdd_var_by_id() with id= 3 :out of range!\n"},
      {-1, true, 11, "calling bddpp_manager::Bdd_var_by_id() with id= -1 :out of range!\n"},
  };
  for (const Case& k : cases) {
    bdd r;
    std::string err = captured([&] { r = k.by_id ? m.Bdd_var_by_id(k.arg) : m.Bdd_var_by_index(k.arg); });
    EXPECT_EQ(err, k.message) << k.arg;
    // Stays empty for code 12, the result of a bad index.
    bdd want;
    if (k.expect <= 2) want = bdd(&m, 1, m.internal_variables_table[k.expect]);
    if (k.expect == 10) want = m.Bdd_one();
    if (k.expect == 11) want = m.Bdd_zero();
    EXPECT_TRUE(r == want) << k.arg;
  }
}

TEST_F(CoreLookups, NamesByIndexAndIdOutOfRangeGiveQuestionMark) {
  EXPECT_EQ(m.Name_var_by_index(1), "b");
  EXPECT_EQ(m.Name_var_by_id(2), "c");
  std::string name;
  EXPECT_EQ(captured([&] { name = m.Name_var_by_index(3); }),
            "calling bddpp_manager::Name_var_by_index() with index= 3 :out of range!\n");
  EXPECT_EQ(name, "?");
  EXPECT_EQ(captured([&] { name = m.Name_var_by_index(-1); }),
            "calling bddpp_manager::Name_var_by_index() with index= -1 :out of range!\n");
  EXPECT_EQ(name, "?");
  EXPECT_EQ(captured([&] { name = m.Name_var_by_id(17); }),
            "calling bddpp_manager::Name_var_by_id() with id= 17 :out of range!\n");
  EXPECT_EQ(name, "?");
}

// The top variable is the one with the lowest index in the function. Complementing does not change
// it, and for constants only the polarity chooses between the names 1 and 0.
TEST_F(CoreLookups, TopVariableOfAHandle) {
  bdd f = m.Bdd_and(b, c);
  EXPECT_EQ(m.Bdd_if_index(f), 1);
  EXPECT_EQ(m.Index_var_by_bdd(m.Bdd_not(f)), 1);
  EXPECT_EQ(m.Bdd_if_index(m.Bdd_one()), -1);
  EXPECT_EQ(m.Bdd_if_id(f), 1);
  EXPECT_EQ(m.Id_var_by_bdd(c), 2);
  EXPECT_EQ(m.Bdd_if_id(m.Bdd_zero()), -1);
  EXPECT_EQ(m.Name_var_by_bdd(f), "b");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_and(a, c)), "a");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_one()), "1");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_zero()), "0");
}

// -3 reports a failed call and so differs from -1, the valid answer for a constant.
TEST_F(CoreLookups, TopVariableOfForeignOrEmptyHandle) {
  bddpp_manager other;
  bdd oa = other.New_var_last("a");
  long r = 0;
  const std::string idx_msg =
      "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n";
  const std::string id_msg =
      "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!\n";
  EXPECT_EQ(captured([&] { r = m.Bdd_if_index(oa); }), idx_msg);
  EXPECT_EQ(r, -3);
  EXPECT_EQ(captured([&] { r = m.Bdd_if_index(bdd()); }), idx_msg);
  EXPECT_EQ(r, -3);
  EXPECT_EQ(captured([&] { r = m.Index_var_by_bdd(oa); }), idx_msg);
  EXPECT_EQ(r, -3);
  EXPECT_EQ(captured([&] { r = m.Bdd_if_id(oa); }), id_msg);
  EXPECT_EQ(r, -3);
  EXPECT_EQ(captured([&] { r = m.Id_var_by_bdd(bdd()); }), id_msg);
  EXPECT_EQ(r, -3);
  // A constant of another manager: the index message, then its name.
  std::string name;
  // The failed index lookup does not stop the call here, since a constant is named by its polarity
  // alone. A foreign function has no such way out and ends the process.
  EXPECT_EQ(captured([&] { name = m.Name_var_by_bdd(other.Bdd_zero()); }), idx_msg);
  EXPECT_EQ(name, "0");
}

TEST_F(CoreLookups, IdentityLookupFailures) {
  long r = 0;
  // An identity table that no longer holds the index.
  m.internal_idtoindex_table[1] = 7;
  EXPECT_EQ(captured([&] { r = m.Bdd_if_id(b); }),
            "Warning in bddpp_manager::Bdd_if_id(): id not found!\n");
  EXPECT_EQ(r, -3);
  // Put back, so that the next message can only come from the odd node.
  m.internal_idtoindex_table[1] = 1;
  bdd_node odd;  // index -3
  // Without a matching manager the node would be refused as foreign before its index mattered.
  odd.internal_manager_ref = &m;
  bdd h(&m, 1, &odd);
  EXPECT_EQ(captured([&] { r = m.Bdd_if_id(h); }),
            "Error in bddpp_manager::Bdd_if_id(): incorrect index!\n");
  EXPECT_EQ(r, -3);
  // odd lives on the stack and was never in the node map, so it must not refer to the manager when
  // it is destroyed: a node with a manager erases its key from the map.
  odd.internal_manager_ref = nullptr;
}

// The call ends the process, so it runs in a child process and the exit code and stderr are
// matched there. Addresses and the signature vary and are left open in the pattern.
TEST_F(CoreLookups, NameOfForeignFunctionIsFatal) {
  EXPECT_EXIT(
      {
        bddpp_manager other;
        other.New_var_last("p");
        bdd q = other.New_var_last("q");
        m.Name_var_by_bdd(q);
      },
      ::testing::ExitedWithCode(1),
      "Error in bddpp_manager::Bdd_if_index\\(\\): bad Bdd manager or bdd not initialized!\n"
      "error in bddpp_manager::Name_var_by_bdd\\(\\)\n"
      "bdd defined by: adr manager= .*, link type =1, adr node= .*, node signature: [0-9]+"
      ", is not correct \\.\\.\\.\n"
      "\\(typebdd = 1\\)\n");
}

// With no node there is no signature between the commas. The closing $ makes sure that no typebdd
// line follows.
TEST_F(CoreLookups, NameOfEmptyHandleIsFatalWithoutIndexLine) {
  EXPECT_EXIT(m.Name_var_by_bdd(bdd()), ::testing::ExitedWithCode(1),
              "error in bddpp_manager::Name_var_by_bdd\\(\\)\n"
              "bdd defined by: adr manager= .*, link type =0, adr node= .*, , is not correct "
              "\\.\\.\\.\n$");
}

TEST_F(CoreLookups, RenameUpdatesNamesTableAndNameMap) {
  // The new name comes first, the old one second.
  m.Rename_var("x", "a");
  EXPECT_EQ(m.Name_var_by_index(0), "x");
  EXPECT_EQ(m.Index_var_by_name("x"), 0);
  EXPECT_EQ(m.Index_var_by_name("a"), -1);
  EXPECT_TRUE(m.Bdd_var_by_name("x") == a);
  // Declaring the old name now makes a new variable; the new one is found.
  EXPECT_TRUE(m.New_var_last("x") == a);
  bdd na = m.New_var_last("a");
  EXPECT_EQ(m.Index_var_by_bdd(na), 3);
}

// A refused rename leaves both the name table and the name lookup as they were. The new name must
// be unused and the old one must exist; with no variables at all the second check still answers.
TEST_F(CoreLookups, RenameRefusals) {
  EXPECT_EQ(captured([&] { m.Rename_var("b", "a"); }),
            "in bdd_manager::Rename_var(): WARNING b ALREADY DEFINED !\n"
            "renaming process aborted ...\n");
  EXPECT_EQ(m.Name_var_by_index(0), "a");
  EXPECT_EQ(captured([&] { m.Rename_var("y", "zz"); }),
            "in bdd_manager::Rename_var(): WARNING zz NOT FOUND !\n"
            "renaming process aborted ...\n");
  bddpp_manager empty;
  EXPECT_EQ(captured([&] { empty.Rename_var("y", "a"); }),
            "in bdd_manager::Rename_var(): WARNING a NOT FOUND !\n"
            "renaming process aborted ...\n");
  EXPECT_EQ(m.Index_var_by_name("a"), 0);
  EXPECT_EQ(m.Index_var_by_name("y"), -1);
}

TEST_F(CoreLookups, ChangeNameByIndexAndId) {
  // Unlike Rename_var, these setters do not refuse a name already in use.
  m.Change_name_by_index(1, "bb");
  EXPECT_EQ(m.Name_var_by_index(1), "bb");
  EXPECT_EQ(m.Index_var_by_name("bb"), 1);
  EXPECT_EQ(m.Index_var_by_name("b"), -1);
  m.Change_name_by_id(2, "cc");
  EXPECT_EQ(m.Name_var_by_index(2), "cc");
  EXPECT_EQ(m.Index_var_by_name("cc"), 2);
  // Out of range: ignored.
  m.Change_name_by_index(3, "zz");
  m.Change_name_by_index(-1, "zz");
  m.Change_name_by_id(99, "zz");
  EXPECT_EQ(m.Index_var_by_name("zz"), -1);
  // Two variables given one name: the first by index answers to it, and
  // the other one again when the first changes name.
  m.Change_name_by_index(2, "a");
  EXPECT_EQ(m.Index_var_by_name("a"), 0);
  // Erasing the entry for a would not be enough: index 2 still has that name and must take over
  // the lookup.
  m.Change_name_by_index(0, "first");
  EXPECT_EQ(m.Index_var_by_name("a"), 2);
  EXPECT_EQ(m.Index_var_by_name("first"), 0);
}

TEST(CoreRenaming, ReplaceCharAndUnderscorePrefix) {
  bddpp_manager m;
  m.New_var_last("_t");
  m.New_var_last("t_");
  m.New_var_last("");
  m.New_var_last("a.b.c");
  // Only a leading underscore gets a v in front. The empty name has no first character to look at
  // and stays empty.
  m.No_begin_underscore_name();
  EXPECT_EQ(m.Name_var_by_index(0), "v_t");
  EXPECT_EQ(m.Name_var_by_index(1), "t_");
  EXPECT_EQ(m.Name_var_by_index(2), "");
  EXPECT_EQ(m.Index_var_by_name("v_t"), 0);
  EXPECT_EQ(m.Index_var_by_name("_t"), -1);
  // Every dot goes, not just the first, and the name lookup follows: a_b_c is found and a.b.c no
  // longer.
  m.Replace_char_in_all_names('.', '_');
  EXPECT_EQ(m.Name_var_by_index(3), "a_b_c");
  EXPECT_EQ(m.Index_var_by_name("a_b_c"), 3);
  EXPECT_EQ(m.Index_var_by_name("a.b.c"), -1);
  EXPECT_EQ(m.Index_var_by_name("t_"), 1);
}

TEST(CoreManagerMisc, VersionAndStringSizes) {
  bddpp_manager m;
  EXPECT_EQ(m.Bdd_version(), "3.4e");
  EXPECT_EQ(Bdd_version(), "3.4e");
  std::string t[2] = {"abc", std::string(100, 'x')};
  // The sum is over capacities, not lengths, so the short string counts for the room it reserves.
  // A count of zero or less gives 0.
  EXPECT_EQ(m.String_table_memory_size(t, 2), long(t[0].capacity() + t[1].capacity()));
  EXPECT_EQ(m.String_table_memory_size(t, 0), 0);
  EXPECT_EQ(m.String_table_memory_size(t, -4), 0);
}

TEST(CoreManagerMisc, DestructionFreesSharedGraphs) {
  // Nodes whose children are destroyed first must not be read on the way
  // out (run under a memory checker to see the difference).
  for (int round = 0; round < 3; round++) {
    bddpp_manager* m = new bddpp_manager;
    bddtest::declare_vars(*m, 6);
    // A different seed per round varies the graphs that are torn down.
    std::mt19937 rng(round);
    {
      // The handles must go before the manager, as each one drops a count in a node that the
      // manager frees.
      std::vector<bdd> keep;
      for (int k = 0; k < 30; k++) keep.push_back(bddtest::random_function(*m, 6, rng).f);
    }
    // Bdd_total_size gives 2 for an empty map, hence the subtraction.
    EXPECT_EQ(long(m->internal_bdd_node_map->size()), m->Bdd_total_size() - 2);
    delete m;
  }
}

}  // namespace
