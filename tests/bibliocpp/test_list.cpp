/*
 * Pins down the list and set helpers of list.h through small tables of inputs and exact results.
 * Positions count from 1: a search answers 0 for a missing value, a read outside the list gives 0
 * or empty text, and a replacement or removal outside it changes nothing. Searches compare with
 * ==, in sets too. Array conversions give null for an empty container and otherwise an array the
 * test must free, while the set operations return new sets and leave their arguments as they were.
 * The printer tests compare the exact text and count flushes through a stream buffer of their own.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "list.h"

using std::list;
using std::set;
using std::string;

// ---- item_where -----------------------------------------------------------

struct WhereIntCase {
    list<int> l;
    int v;
    // Position counted from 1, so 0 is free to mean "not found".
    int expected;
};

TEST(ItemWhere, IntTable)
{
    // In {5, 9, 5, 9} the value 9 stands at positions 2 and 4, and 2 is expected: the first match
    // wins.
    std::vector<WhereIntCase> cases = {
        {{}, 3, 0},
        {{1, 2, 3}, 4, 0},
        {{7}, 7, 1},
        {{1, 2, 3}, 3, 3},
        {{5, 9, 5, 9}, 9, 2},
        {{0, -1}, -1, 2},
    };
    for (auto& c : cases) {
        // The copy lets the test show that a search leaves the list as it was.
        list<int> before = c.l;
        EXPECT_EQ(item_where(c.l, c.v), c.expected) << "value " << c.v;
        EXPECT_EQ(c.l, before);
    }
}

TEST(ItemWhere, StringsCompareLengthAndBytes)
{
    // The length 2 is given explicitly because a plain literal would end at the zero byte.
    // Searching "a" must then pass over "ab" and the two-byte "a\0" and stop at position 3, so
    // neither a prefix nor a C-string comparison would do.
    list<string> l = {"ab", string("a\0", 2), "a", "a"};
    EXPECT_EQ(item_where(l, string("a")), 3);
    EXPECT_EQ(item_where(l, string("a\0", 2)), 2);
    EXPECT_EQ(item_where(l, string("A")), 0);
    EXPECT_EQ(item_where(l, string("")), 0);
    list<string> empty;
    EXPECT_EQ(item_where(empty, string("")), 0);
}

TEST(ItemWhere, NestedLists)
{
    // Inner lists are compared whole and in order: {1, 2} is first met at position 2, {} matches
    // the empty third element, and {2, 1} matches nothing.
    list<list<int> > li = {{1}, {1, 2}, {}, {1, 2}};
    EXPECT_EQ(item_where(li, list<int>{1, 2}), 2);
    EXPECT_EQ(item_where(li, list<int>{}), 3);
    EXPECT_EQ(item_where(li, list<int>{2, 1}), 0);
    list<list<long> > ll = {{3L}, {4L, 5L}};
    EXPECT_EQ(item_where(ll, list<long>{4L, 5L}), 2);
    list<list<string> > ls = {{"x"}, {"x", "y"}};
    EXPECT_EQ(item_where(ls, list<string>{"x", "y"}), 2);
    EXPECT_EQ(item_where(ls, list<string>{"x", "z"}), 0);
}

// ---- item_in --------------------------------------------------------------

TEST(ItemIn, ListForms)
{
    list<int> li = {4, 8, 4};
    EXPECT_TRUE(item_in(li, 8));
    EXPECT_FALSE(item_in(li, 5));
    list<long> ll = {-3L, 1L << 30};
    EXPECT_TRUE(item_in(ll, 1L << 30));
    EXPECT_FALSE(item_in(ll, 3L));
    list<string> ls = {"and", "or"};
    EXPECT_TRUE(item_in(ls, string("or")));
    EXPECT_FALSE(item_in(ls, string("o")));
    list<string> empty;
    EXPECT_FALSE(item_in(empty, string("")));
}

TEST(ItemIn, SetOfStrings)
{
    set<string> s = {"b", "a", "c"};
    // The set form is compared with 1 and 0 rather than tested for truth, so another nonzero
    // answer would fail here.
    EXPECT_EQ(item_in(s, string("c")), 1);
    EXPECT_EQ(item_in(s, string("d")), 0);
    set<string> empty;
    EXPECT_EQ(item_in(empty, string("")), 0);
}

// Order by key, equality by tag: a tree lookup misses what a scan finds.
struct Tagged {
    int key;
    int tag;
    bool operator<(const Tagged& o) const { return key < o.key; }
    bool operator==(const Tagged& o) const { return tag == o.tag; }
};

TEST(ItemIn, SetIsScannedWithEquality)
{
    set<Tagged> s = {{1, 10}, {2, 20}, {3, 30}};
    // No element has key 99, so a tree lookup would miss, yet tag 20 is present and the scan
    // answers 1. The next line is the reverse: key 2 exists, but no element carries tag 99.
    EXPECT_EQ(item_in(s, Tagged{99, 20}), 1);
    EXPECT_EQ(item_in(s, Tagged{2, 99}), 0);
}

// ---- read_number, replace_number, sup_number ------------------------------

TEST(ReadNumber, IntAndStringTable)
{
    list<int> li = {10, 20, 30};
    list<string> ls = {"x", "y", "z"};
    struct Case {
        int n;
        int i;
        string s;
    };
    // Positions 0, -1 and 4 lie outside a list of three and must give the element type's empty
    // value, 0 or "". With integers a caller cannot tell this from a stored 0.
    std::vector<Case> cases = {
        {1, 10, "x"}, {2, 20, "y"}, {3, 30, "z"},
        {0, 0, ""},   {-1, 0, ""},  {4, 0, ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(read_number(li, c.n), c.i) << "n=" << c.n;
        EXPECT_EQ(read_number(ls, c.n), c.s) << "n=" << c.n;
    }
    list<int> empty;
    EXPECT_EQ(read_number(empty, 1), 0);
}

TEST(ReplaceNumber, Table)
{
    struct Case {
        int n;
        list<int> expected;
    };
    std::vector<Case> cases = {
        {1, {9, 2, 3}}, {3, {1, 2, 9}}, {0, {1, 2, 3}}, {-1, {1, 2, 3}}, {4, {1, 2, 3}},
    };
    for (auto& c : cases) {
        // The list is rebuilt for each case because replace_number changes it in place.
        list<int> l = {1, 2, 3};
        replace_number(l, c.n, 9);
        EXPECT_EQ(l, c.expected) << "n=" << c.n;
    }
}

TEST(SupNumber, Table)
{
    struct Case {
        int n;
        list<int> expected;
    };
    // Position 2 of {1, 2, 3} leaves {1, 3}, while 0, -2 and 4 name no element and remove nothing.
    std::vector<Case> cases = {
        {1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}, {0, {1, 2, 3}}, {-2, {1, 2, 3}}, {4, {1, 2, 3}},
    };
    for (auto& c : cases) {
        list<int> l = {1, 2, 3};
        sup_number(l, c.n);
        EXPECT_EQ(l, c.expected) << "n=" << c.n;
    }
}

TEST(SupNumber, OtherElementTypes)
{
    list<long> ll = {5L, 6L};
    sup_number(ll, 2);
    EXPECT_EQ(ll, (list<long>{5L}));
    list<string> ls = {"a", "b", "a"};
    // Removal goes by position, not by value: the last "a" goes and the equal one at the front
    // stays.
    sup_number(ls, 3);
    EXPECT_EQ(ls, (list<string>{"a", "b"}));
    list<list<int> > lli = {{1}, {2}};
    sup_number(lli, 1);
    EXPECT_EQ(lli, (list<list<int> >{{2}}));
    list<list<string> > lls = {{"p"}};
    // Position 2 is just past the end of a one-element list, so the element must survive.
    sup_number(lls, 2);
    EXPECT_EQ(lls.size(), 1u);
    list<list<long> > lll = {{1L}, {2L}};
    sup_number(lll, 2);
    EXPECT_EQ(lll, (list<list<long> >{{1L}}));
}

// ---- array_convert --------------------------------------------------------

TEST(ArrayConvert, EmptyGivesNull)
{
    // Null stands for an empty container, so a caller has to test the pointer before reading
    // element 0.
    list<string> ls;
    EXPECT_EQ(array_convert(ls), nullptr);
    list<int> li;
    EXPECT_EQ(array_convert(li), nullptr);
    set<string> ss;
    EXPECT_EQ(array_convert(ss), nullptr);
}

TEST(ArrayConvert, ListKeepsOrder)
{
    list<string> ls = {"z", "a", "m"};
    // The caller owns the array. The string[] form of unique_ptr releases it with delete[], which
    // is needed because it holds several elements.
    std::unique_ptr<string[]> a(array_convert(ls));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], "z");
    EXPECT_EQ(a[1], "a");
    EXPECT_EQ(a[2], "m");
    // The elements are copied out, not moved away: the list still has its three entries.
    EXPECT_EQ(ls.size(), 3u);

    list<int> li = {3, -1};
    std::unique_ptr<int[]> b(array_convert(li));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], -1);

    list<list<long> > ll = {{1L, 2L}, {}};
    std::unique_ptr<list<long>[]> c(array_convert(ll));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c[0], (list<long>{1L, 2L}));
    // An empty inner list still takes its slot in the array, so indexes follow list positions.
    EXPECT_TRUE(c[1].empty());

    list<list<int> > lli = {{4}};
    std::unique_ptr<list<int>[]> d(array_convert(lli));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d[0], list<int>{4});

    list<list<string> > lls = {{"u", "v"}};
    std::unique_ptr<list<string>[]> e(array_convert(lls));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e[0], (list<string>{"u", "v"}));
}

TEST(ArrayConvert, SetIsAscending)
{
    // A set iterates in sorted order, so the array follows that order and not the order of the
    // initializer.
    const set<string> s = {"m", "b", "x"};
    std::unique_ptr<string[]> a(array_convert(s));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], "b");
    EXPECT_EQ(a[1], "m");
    EXPECT_EQ(a[2], "x");
}

// ---- set operations -------------------------------------------------------

struct SetCase {
    // The operands of one case; the next line holds the expected elements of s1 missing from s2,
    // the common ones and the union. For {1, 2, 3} and {2, 4} these are {1, 3}, {2} and {1, 2, 3,
    // 4}.
    set<long> s1, s2;
    set<long> priv_, inter, uni;
};

TEST(SetOps, LongTable)
{
    std::vector<SetCase> cases = {
        {{1, 2, 3}, {2}, {1, 3}, {2}, {1, 2, 3}},
        {{1, 2, 3}, {2, 4}, {1, 3}, {2}, {1, 2, 3, 4}},
        {{1, 3}, {2, 3}, {1}, {3}, {1, 2, 3}},
        {{}, {5}, {}, {}, {5}},
        {{5}, {}, {5}, {}, {5}},
        {{-7, 0, 7}, {-7, 0, 7}, {}, {-7, 0, 7}, {-7, 0, 7}},
        {{10, 20}, {1, 2}, {10, 20}, {}, {1, 2, 10, 20}},
    };
    for (auto& c : cases) {
        // Const copies require operations that accept const sets, and the last two checks compare
        // them with the case's originals.
        const set<long> a = c.s1, b = c.s2;
        EXPECT_EQ(priv(a, b), c.priv_);
        EXPECT_EQ(set_inter(a, b), c.inter);
        EXPECT_EQ(set_union(a, b), c.uni);
        EXPECT_EQ(a, c.s1);
        EXPECT_EQ(b, c.s2);
    }
}

TEST(SetOps, StringDifference)
{
    set<string> s1 = {"a", "b", "c"}, s2 = {"b", "z"};
    // The difference depends on the order of its arguments: swapping them gives {"z"} instead of
    // {"a", "c"}.
    EXPECT_EQ(priv(s1, s2), (set<string>{"a", "c"}));
    EXPECT_EQ(priv(s2, s1), (set<string>{"z"}));
}

// ---- printers -------------------------------------------------------------

template <class C>
string printed(C& c)
{
    // For a const argument C is deduced as a const type, so the operator is tried with the
    // constness the test gave its container.
    std::ostringstream os;
    os << c;
    return os.str();
}

TEST(Printers, Lists)
{
    list<int> li = {3, 5};
    EXPECT_EQ(printed(li), "(3, 5)");
    list<int> empty;
    EXPECT_EQ(printed(empty), "()");
    list<int> one = {-4};
    EXPECT_EQ(printed(one), "(-4)");
    list<list<int> > nested = {{3, 5}, {3, 5}};
    EXPECT_EQ(printed(nested), "((3, 5), (3, 5))");
    list<list<int> > withEmpty = {{}, {1}};
    EXPECT_EQ(printed(withEmpty), "((), (1))");
    // Strings are written without quotes, so the empty one shows as nothing between two
    // separators.
    list<string> ls = {"a b", "", "c"};
    EXPECT_EQ(printed(ls), "(a b, , c)");
    list<list<string> > lls = {{"x"}, {"y", "z"}};
    EXPECT_EQ(printed(lls), "((x), (y, z))");
    list<long> ll = {1L << 30, -1L};
    EXPECT_EQ(printed(ll), "(1073741824, -1)");
    list<list<long> > lll = {{2L}};
    EXPECT_EQ(printed(lll), "((2))");
}

TEST(Printers, ListOfPointersPrintsAddresses)
{
    int x = 0, y = 0;
    list<int*> lp = {&x, &y};
    // Addresses change from run to run, so the expected text has to be built from the same two
    // variables.
    std::ostringstream expected;
    expected << "(" << static_cast<void*>(&x) << ", " << static_cast<void*>(&y) << ")";
    EXPECT_EQ(printed(lp), expected.str());
}

TEST(Printers, Sets)
{
    // Sets print in braces with a bare comma, lists in parentheses with a comma and a blank.
    const set<long> s = {5, 3};
    EXPECT_EQ(printed(s), "{3,5}");
    const set<long> empty;
    EXPECT_EQ(printed(empty), "{}");
    const set<long> neg = {-2, 10, 0};
    EXPECT_EQ(printed(neg), "{-2,0,10}");
    const set<string> ss = {"b", "a"};
    EXPECT_EQ(printed(ss), "{a,b}");
}

// Counts the flushes that reach the buffer.
class CountingBuf : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override
    {
        // Flushing a stream ends up in sync() of its buffer. Passing on the base class's result
        // keeps the stream's error state as it would be without the counter.
        syncs++;
        return std::stringbuf::sync();
    }
};

TEST(Printers, ListFlushesAfterEveryElementSetDoesNot)
{
    CountingBuf buf;
    std::ostream os(&buf);
    list<int> l = {1, 2, 3};
    os << l;
    // Three elements give four flushes, one more than the number of elements.
    EXPECT_EQ(buf.syncs, 4);
    EXPECT_EQ(buf.str(), "(1, 2, 3)");

    CountingBuf buf2;
    std::ostream os2(&buf2);
    const set<long> s = {1, 2, 3};
    os2 << s;
    EXPECT_EQ(buf2.syncs, 0);
    EXPECT_EQ(buf2.str(), "{1,2,3}");
}

TEST(GlobalLists, StartEmpty)
{
    // These lists are shared objects, so the check depends on no earlier test in the same process
    // having added to them.
    EXPECT_TRUE(empty_list_int.empty());
    EXPECT_TRUE(empty_list_String.empty());
    EXPECT_TRUE(empty_list_long.empty());
}
