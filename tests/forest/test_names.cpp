// The renaming that gives every variable a name its target language takes.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "bddpp.h"
#include "reserved_words.h"

namespace {

struct renaming_case {
    code_language lang;
    std::string prefix;
    std::vector<std::string> names, taken;
    renaming expected;
};

TEST(NameRenaming, IllegalNamesOnlyAreRenamed)
{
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
        EXPECT_EQ(legal_names(n, c.names), c.expected);
    }
}

TEST(NameRenaming, OrderDecidesWhichOfTwoClashingNamesStays)
{
    naming n{code_language::vhdl, "", "", {}, nullptr};
    EXPECT_EQ(legal_names(n, {"Ab", "aB"}), (renaming{{"aB", "aB_1"}}));
    EXPECT_EQ(legal_names(n, {"aB", "Ab"}), (renaming{{"Ab", "Ab_1"}}));
}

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
            for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            all.push_back(u);
        }
        std::set<std::string> unique(all.begin(), all.end());
        all.assign(unique.begin(), unique.end());
        renaming r = legal_names(naming{l, "", "", {}, nullptr}, all);
        std::set<std::string> seen;
        size_t k = 0;
        for (const std::string& s : all) {
            std::string w = s;
            if (k < r.size() && r[k].first == s) w = r[k++].second;
            EXPECT_TRUE(legal_identifier(l, w)) << s << " -> " << w;
            std::string f = w;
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
        manager_renaming r(&m, {{"a_", "a_1"}, {"in", "in_1"}});
        EXPECT_EQ(m.Name_var_by_index(0), "a_1");
        EXPECT_EQ(m.Index_var_by_name("in_1"), 1);
        EXPECT_EQ(m.Index_var_by_name("in"), -1);
    }
    EXPECT_EQ(m.Name_var_by_index(0), "a_");
    EXPECT_EQ(m.Index_var_by_name("in"), 1);
    EXPECT_EQ(m.Index_var_by_name("in_1"), -1);
}

}  // namespace
