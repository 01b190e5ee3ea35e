/*
 * Runs expressions_checker over short texts and compares the returned number, and in some tests
 * the exact trace on stderr, with fixed expectations. The vocabulary (operators, bracket pairs,
 * operands) has to be registered before check is called, since a text is judged only against what
 * is registered at that moment. Most tests walk a table of texts and results; the fixture supplies
 * a common vocabulary, while the plain tests build their own checker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stringexp.h"

using std::string;

namespace {

// + binary, ! unary, ( ) brackets, operands a and b.
class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ck.add_operator("+", 2);
        ck.add_operator("!", 1);
        ck.add_factor("(", ")");
        ck.add_variable("a");
        ck.add_variable("b");
    }

    // Runs check with the trace captured, so the test log stays readable.
    int quiet_check(const string& text, string* trace = nullptr)
    {
        // Capture must start before check and end after it, because googletest allows one stderr
        // capture at a time; code that already captures cannot call this helper.
        testing::internal::CaptureStderr();
        int r = ck.check(text);
        string t = testing::internal::GetCapturedStderr();
        if (trace) *trace = t;
        return r;
    }

    // Googletest builds a new fixture for each test, so words or settings added in one test do not
    // reach the next.
    expressions_checker ck;
};

// An expected value of 0 means accepted; other values depend on where and how the text fails.
struct Case {
    string text;
    int expected;
};

TEST_F(CheckerTest, AcceptedAndRejected)
{
    // Rows refused at a token fit 2k + length, k being the token's place from 1 and the end
    // counting as an empty token. "a + c" fails at k=3: 6+1=7; "a +" fails at the empty third:
    // 6+0=6; "12 + a" gives 2+2=4. Rows failing only on bracket depth do not follow this.
    std::vector<Case> cases = {
        {"a + b", 0},
        {"a+b", 0},
        {"a + b + a", 0},
        {"a", 0},
        {"a + b ", 0},
        {"( a + b )", 0},
        {"(a)", 0},
        {"! a", 0},
        {"! ( a )", 0},
        {"! ! a", 0},
        {"a + ! b", 0},
        {"( ( a ) + b )", 0},
        {"a +", 6},
        {"a b", 5},
        {"+ a", 3},
        {"c", 3},
        {"a !", 5},       // a unary operator where an operator is expected
        {"a + c", 7},
        {"a )", 3},       // depth ends at -1
        {"( a", 5},       // depth ends at 1
        {"( ( a )", 7},
        {"( c )", 5},     // error inside the brackets
        {"( )", 5},
        {"", 2},
        {"   ", 3},       // the tokenizer gives one blank, counted as a token
        {"12 + a", 4},    // numbers not accepted
        {"  a +", 6},     // positions count tokens, not columns
    };
    for (auto& c : cases)
        EXPECT_EQ(quiet_check(c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST_F(CheckerTest, NumbersAccepted)
{
    // Empty text and a missing last operand are still refused, since the empty end token does not
    // count as an operand.
    ck.accept_numbers();
    std::vector<Case> cases = {
        {"12 + a", 0},
        {"12", 0},
        {"x + y", 0},   // any token stands as an operand
        {"( a )", 5},   // the opener is taken as an operand
        {"! a", 5},     // so is a unary operator
        {"a + 3.5", 9}, // 3 . 5 are three tokens
        {"", 2},
        {"a +", 6},
    };
    for (auto& c : cases)
        EXPECT_EQ(quiet_check(c.text), c.expected) << "text \"" << c.text << "\"";
}

TEST_F(CheckerTest, TraceOfWellFormedExpression)
{
    string trace;
    EXPECT_EQ(quiet_check("a + b", &trace), 0);
    EXPECT_EQ(trace, "tok=a state=2\ntok=+ state=1\ntok=b state=2\ntok= state=3\n");
}

TEST_F(CheckerTest, TraceOfBracketsNestsInsideOpenerLine)
{
    string trace;
    EXPECT_EQ(quiet_check("( a )", &trace), 0);
    // The opener's line stays open while the inner level writes its own lines; " state=2" then
    // completes it, so a bracketed group leaves the same state as a plain operand.
    EXPECT_EQ(trace, "tok=(tok=a state=2\ntok=) state=3\n state=2\ntok= state=3\n");
}

TEST_F(CheckerTest, TraceOfRejections)
{
    string trace;
    EXPECT_EQ(quiet_check("", &trace), 2);
    EXPECT_EQ(trace, "tok= state=4\n");
    EXPECT_EQ(quiet_check("a b", &trace), 5);
    EXPECT_EQ(trace, "tok=a state=2\ntok=b state=4\n");
    EXPECT_EQ(quiet_check("   ", &trace), 3);
    EXPECT_EQ(trace, "tok=  state=4\n");
}

TEST_F(CheckerTest, CheckLeavesCheckerUnchanged)
{
    // Refused texts alternate with a valid one on the same checker, so depth or error left over
    // from a failure would show in the next result.
    EXPECT_EQ(quiet_check("( a"), 5);
    EXPECT_EQ(quiet_check("a + b"), 0);
    EXPECT_EQ(quiet_check("c"), 3);
    EXPECT_EQ(quiet_check("a + b"), 0);
}

TEST(ExpressionsChecker, FirstRegistrationOfAnOperatorWins)
{
    expressions_checker ck;
    ck.add_operator("-", 1);
    ck.add_operator("-", 2);
    ck.add_variable("a");
    ck.add_variable("b");
    testing::internal::CaptureStderr();
    // With the unary entry in force "- a" passes and "a - b" stops at its second token, giving 5;
    // if the later binary entry won, the two outcomes would swap.
    EXPECT_EQ(ck.check("- a"), 0);
    EXPECT_EQ(ck.check("a - b"), 5);
    testing::internal::GetCapturedStderr();
}

TEST(ExpressionsChecker, OperatorTextsAreTokens)
{
    expressions_checker ck;
    ck.add_operator("and", 2);
    ck.add_operator(">=", 2);  // cut by the tokenizer into > and =
    ck.add_operator("<", 2);
    ck.add_variable("x");
    ck.add_variable("y_1");
    // In "x >= y_1" the second token is ">", which matches no registered operator: 4+1=5. "xand"
    // is refused as a first token of four characters: 2+4=6.
    std::vector<Case> cases = {
        {"x and y_1", 0},
        {"x<y_1", 0},
        {"x >= y_1", 5},
        {"xand y_1", 6},  // xand is one name token
    };
    // One capture spans the whole loop. EXPECT_EQ carries on after a mismatch, so the closing call
    // is still reached and stderr is restored.
    testing::internal::CaptureStderr();
    for (auto& c : cases)
        EXPECT_EQ(ck.check(c.text), c.expected) << "text \"" << c.text << "\"";
    testing::internal::GetCapturedStderr();
}

TEST(ExpressionsChecker, AnyCloserClosesAnyOpener)
{
    expressions_checker ck;
    ck.add_factor("(", ")");
    ck.add_factor("[", "]");
    ck.add_operator("*", 2);
    ck.add_variable("v");
    // In the first row "]" closes "(" and ")" closes "[": only the nesting depth has to balance.
    std::vector<Case> cases = {
        {"[ v * ( v ] )", 0},
        {"( v ]", 0},
        {"[ v ] * ( v )", 0},
        {"[ v", 5},
        {"{ v }", 3},
    };
    testing::internal::CaptureStderr();
    for (auto& c : cases)
        EXPECT_EQ(ck.check(c.text), c.expected) << "text \"" << c.text << "\"";
    testing::internal::GetCapturedStderr();
}

TEST(ExpressionsChecker, EmptyVocabularyRefusesEverything)
{
    expressions_checker ck;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ck.check("a"), 3);
    EXPECT_EQ(ck.check(""), 2);
    testing::internal::GetCapturedStderr();
}

TEST(ExpressionsChecker, RecCheckReturnsTextAfterLevel)
{
    expressions_checker ck;
    ck.add_factor("(", ")");
    ck.add_variable("a");
    ck.add_operator("+", 2);
    // The three values are passed by pointer and updated in place. Depth 1 stands for one bracket
    // already open; reading "a" and ")" moves position from 1 to 3 and depth to 0, and the text
    // after the closer comes back unread, leading blank included.
    int depth = 1, error = 0, position = 1;
    testing::internal::CaptureStderr();
    string rest = ck.rec_check(" a ) + a", &depth, &error, &position);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rest, " + a");
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(position, 3);
}

TEST(ExpressionsChecker, StringtypeIsAlwaysTwo)
{
    EXPECT_EQ(Stringtype(""), 2);
    EXPECT_EQ(Stringtype("abc"), 2);
    EXPECT_EQ(Stringtype("12"), 2);
}

}  // namespace
