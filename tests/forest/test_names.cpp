// The renaming that gives every variable a name its target language takes.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "../time_limit.h"
#include "bddpp.h"
#include "reserved_words.h"

namespace {

// Feeds lists of names to the renaming functions and compares the answers with hand-written lists
// or with properties that must hold. A naming carries the language, a prefix, a suffix, the taken
// names and an optional test for further taken names. legal_names answers with the changed names
// only, as (old, new) pairs in the order given, or with no value when a name has no legal form;
// legal_names_in_forms does the same for names written under several prefixes at once. The last
// tests take such a list on to its two uses, the report on stderr and the temporary renaming of a
// manager.
struct renaming_case {
    code_language lang;
    std::string prefix;
    std::vector<std::string> names, taken;
    renaming expected;
};

TEST(NameRenaming, IllegalNamesOnlyAreRenamed)
{
    // Names absent from the expected list must stay as they are. In the second VHDL row, a_
    // becomes a_3 because the given A_1 blocks a_1 without case and a_2 is taken; clk clashes with
    // the taken CLK, and the given Clk_1 blocks clk_1, so it becomes clk_2.
    const renaming_case cases[] = {
        // Legal names stay; the rest become letters and digits with single
        // "_", a number after; a clash without case renames the later one.
        {code_language::vhdl, "",
         {"a", "a_", "_b", "b__c", "in", "@1x", "x@y", "Ab", "aB", "signal", "ok_2"},
         {},
         {{"a_", "a_1"}, {"_b", "b_1"}, {"b__c", "b_c_1"}, {"in", "in_1"}, {"@1x", "v1x_1"},
          {"x@y", "x_y_1"}, {"aB", "aB_1"}, {"signal", "signal_1"}}},
        // A new name keeps clear of every given name, and of taken ones,
        // without case where the language ignores it.
        {code_language::vhdl, "", {"a_", "A_1", "clk", "Clk_1"}, {"CLK", "a_2"},
         {{"a_", "a_3"}, {"clk", "clk_2"}}},
        // After a prefix only the characters matter.
        {code_language::c, "m_", {"1x", "x@y", "int", "_b", "a_"}, {}, {{"x@y", "x_y_1"}}},
        {code_language::c, "", {"1x", "int", "_b", "a_"}, {}, {{"1x", "v1x_1"}, {"int", "int_1"}}},
        // C++ keeps "_" names and "__" for its implementation.
        {code_language::cpp, "", {"_b", "b__c", "a_", "int", "clk"}, {"clk"},
         {{"_b", "b_1"}, {"b__c", "b_c_1"}, {"int", "int_1"}, {"clk", "clk_1"}}},
        {code_language::csharp, "", {"_b", "in", "out", "value", "Ab", "aB"}, {"value"},
         {{"in", "in_1"}, {"out", "out_1"}, {"value", "value_1"}}},
        {code_language::lustre, "", {"_b", "tel", "pre", "Ab", "aB"}, {},
         {{"_b", "b_1"}, {"tel", "tel_1"}, {"pre", "pre_1"}}},
        {code_language::nusmv, "", {"_b", "next", "init", "MODULE", "module"}, {},
         {{"next", "next_1"}, {"init", "init_1"}, {"MODULE", "MODULE_1"}}},
        {code_language::esterel, "", {"_b", "present", "Ab", "aB", "tick"}, {},
         {{"_b", "b_1"}, {"present", "present_1"}, {"aB", "aB_1"}, {"tick", "tick_1"}}},
        {code_language::quillet, "", {"_b", "Register", "and", "x@y"}, {},
         {{"_b", "b_1"}, {"Register", "Register_1"}, {"and", "and_1"}, {"x@y", "x_y_1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front());
        naming n{c.lang, c.prefix, "", c.taken, nullptr};
        // An optional without a value never equals a list, so a search that finds no form fails
        // here too.
        EXPECT_EQ(legal_names(n, c.names), c.expected);
    }
}

TEST(NameRenaming, OrderDecidesWhichOfTwoClashingNamesStays)
{
    // Both names are legal alone and clash only because VHDL ignores case. The first one given
    // keeps its name, so callers must pass names in a stable order to get stable output.
    naming n{code_language::vhdl, "", "", {}, nullptr};
    EXPECT_EQ(legal_names(n, {"Ab", "aB"}), (renaming{{"aB", "aB_1"}}));
    EXPECT_EQ(legal_names(n, {"aB", "Ab"}), (renaming{{"Ab", "Ab_1"}}));
}

// Namings under which a name has no legal form whatever its number: the
// search ends (a hang fails the call's time limit) with no renaming and
// names the name. Beside them, one where the name has a form.
TEST(NameRenaming, ANameWithoutAnyLegalFormEndsTheSearch)
{
    // Accepts node_ followed by digits only. The size test is needed because find_first_not_of
    // also returns npos for a bare "node_". As node is a Lustre keyword it needs a number, and
    // this test refuses every number.
    auto node_family = [](const std::string& s) {
        return s.compare(0, 5, "node_") == 0 && s.size() > 5 &&
               s.find_first_not_of("0123456789", 5) == std::string::npos;
    };
    // A null no_form marks the row that must succeed. prefixes holds one list for each name, in
    // the same order. With "P_" twice, both forms of b get the same text whatever the number, so
    // they can never be distinct; a has a single prefix and raises no such problem.
    const struct {
        const char* why;
        naming n;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> prefixes;  // in forms; none: n.prefix
        const char* no_form;
    } cases[] = {
        {"C++ prefix ending in _", {code_language::cpp, "x__", "", {}, nullptr}, {"a", "b"}, {}, "a"},
        {"C++ prefix of the module x", {code_language::cpp, "x_", "", {}, nullptr}, {"a@b"}, {}, nullptr},
        {"VHDL suffix _", {code_language::vhdl, "", "_", {}, nullptr}, {"a"}, {}, "a"},
        {"C prefix of a digit", {code_language::c, "1", "", {}, nullptr}, {"ok"}, {}, "ok"},
        {"C prefix not a name", {code_language::c, "x-", "", {}, nullptr}, {"ok"}, {}, "ok"},
        {"every number taken", {code_language::lustre, "", "", {}, node_family}, {"a", "node"}, {}, "node"},
        {"two equal prefixes", {code_language::csharp, "", "", {}, nullptr}, {"a", "b"},
         {{"a_"}, {"", "P_", "P_"}}, "b"},
        {"C++ form after the module x_", {code_language::cpp, "", "", {}, nullptr}, {"a"}, {{"", "x__"}}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // An empty prefixes list selects the plain entry point, so one table serves both
        // functions. The pointer may be null, which the timed call below uses.
        auto call = [&](std::string* no_form) {
            return c.prefixes.empty() ? legal_names(c.n, c.names, {}, no_form)
                                      : legal_names_in_forms(c.n, c.names, c.prefixes, no_form);
        };
        // The timed run comes first and its result is dropped. ASSERT leaves the test on a
        // timeout, so the untimed call below is not reached when the search hangs.
        ASSERT_TRUE(returns_within(10, [&] { call(nullptr); }));
        // The dash shows whether the string was written: it must survive a success and be replaced
        // on a failure.
        std::string no_form = "-";
        std::optional<renaming> r = call(&no_form);
        if (c.no_form == nullptr) {
            // This expected list belongs to the single row with a null no_form. Another succeeding
            // row would need an expected list of its own.
            EXPECT_EQ(r, renaming({{"a@b", "a_b_1"}}));
            EXPECT_EQ(no_form, "-");
        } else {
            // Tests that the optional has no value. An empty list would count as success, meaning
            // that nothing needs renaming.
            EXPECT_FALSE(r);
            EXPECT_EQ(no_form, c.no_form);
        }
    }
}

// Taken names block numbers, under each prefix of a name: the first number
// they leave free is found however many they block.
TEST(NameRenaming, ANewNameTakesTheFirstNumberThatTakenNamesLeave)
{
    // int is a C keyword, so it must take a number, and int_1 to int_300 are blocked: the answer
    // is int_301.
    naming one{code_language::c, "", "", {}, nullptr};
    for (int k = 1; k <= 300; k++) one.taken.push_back("int_" + std::to_string(k));
    ASSERT_TRUE(returns_within(10, [&] { legal_names(one, {"int"}); }));
    EXPECT_EQ(legal_names(one, {"int"}), renaming({{"int", "int_301"}}));
    // A number must be free under both prefixes at once. 1 to 100 are blocked for the bare form
    // and 101 to 200 for the M_ form, so 101 fails although for_101 itself is free, and 201 is the
    // first that suits both.
    naming forms{code_language::cpp, "", "", {}, nullptr};
    for (int k = 1; k <= 100; k++) forms.taken.push_back("for_" + std::to_string(k));
    for (int k = 101; k <= 200; k++) forms.taken.push_back("M_for_" + std::to_string(k));
    ASSERT_TRUE(returns_within(10, [&] { legal_names_in_forms(forms, {"for"}, {{"", "M_"}}); }));
    EXPECT_EQ(legal_names_in_forms(forms, {"for"}, {{"", "M_"}}), renaming({{"for", "for_201"}}));
}

// No expected list is written here: the test checks legality and distinctness for each language.
// The names include ready-made results such as a_1 and v0_1, which new names have to step over.
TEST(NameRenaming, ResultsAreLegalAndDistinct)
{
    // Every character a BLIF name may hold, at every place, and keywords in
    // both cases.
    std::vector<std::string> names = {"_", "@", "__", "_@_", "0", "0_", "a", "A", "a_", "A_",
                                      "a__", "_a", "@a", "a@", "a_1", "A_1", "v0_1", "V0_1",
                                      "x_1", "x@1", "x_@1", "x__1"};
    for (code_language l : {code_language::c, code_language::cpp, code_language::csharp,
                            code_language::lustre, code_language::nusmv, code_language::vhdl,
                            code_language::esterel, code_language::quillet}) {
        std::vector<std::string> all = names;
        for (const std::string& w : reserved_words(l)) {
            all.push_back(w);
            std::string u = w;
            // toupper is undefined for negative values other than EOF, hence the cast through
            // unsigned char.
            for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            all.push_back(u);
        }
        // The set removes duplicates, for example a keyword already in capitals, which equals its
        // upper-case copy. A name listed twice could otherwise fail the distinctness check for no
        // good reason.
        std::set<std::string> unique(all.begin(), all.end());
        all.assign(unique.begin(), unique.end());
        std::optional<renaming> found = legal_names(naming{l, "", "", {}, nullptr}, all);
        ASSERT_TRUE(found);
        renaming r = *found;
        std::set<std::string> seen;
        size_t k = 0;
        for (const std::string& s : all) {
            std::string w = s;
            // Walks the pairs in step with the names, which works because both have the same
            // order. k moves only on a match, so a pair that is out of order or names an unknown
            // variable stops it short, and the count after the loop fails.
            if (k < r.size() && r[k].first == s) w = r[k++].second;
            EXPECT_TRUE(legal_identifier(l, w)) << s << " -> " << w;
            std::string f = w;
            // Where the language ignores case, names are compared folded: Ab and aB would both
            // become ab and collide.
            if (ignores_case(l))
                for (char& ch : f) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_TRUE(seen.insert(f).second) << s << " -> " << w;
        }
        EXPECT_EQ(k, r.size());
    }
}

TEST(NameRenaming, ReportsEachRenamingOnce)
{
    testing::internal::CaptureStderr();
    // One line is expected for each pair, in list order, with the caller's text in front and the
    // old name in quotes.
    report_renaming("VHDL export:", {{"a_", "a_1"}, {"in", "in_1"}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VHDL export: variable \"a_\" is named a_1\n"
              "VHDL export: variable \"in\" is named in_1\n");
}

TEST(NameRenaming, ManagerHasItsNamesBackAfterwards)
{
    bddpp_manager m;
    m.New_var_last("a_");
    m.New_var_last("in");
    {
        // The renaming lasts as long as this object. The inner block ends its life, so the checks
        // after it see the restored names.
        manager_renaming r(&m, {{"a_", "a_1"}, {"in", "in_1"}});
        EXPECT_EQ(m.Name_var_by_index(0), "a_1");
        EXPECT_EQ(m.Index_var_by_name("in_1"), 1);
        // While renamed, the old name is not found at all: lookup by name follows the change as
        // well as lookup by index.
        EXPECT_EQ(m.Index_var_by_name("in"), -1);
    }
    EXPECT_EQ(m.Name_var_by_index(0), "a_");
    EXPECT_EQ(m.Index_var_by_name("in"), 1);
    EXPECT_EQ(m.Index_var_by_name("in_1"), -1);
}

}  // namespace
