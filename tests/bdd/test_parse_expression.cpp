// Boolean expression parser: tokens, grammar, priority prefix and every
// way a text is refused.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "bddpp.h"
#include "parse_exp_bdd_supl.h"

namespace {

// Tests the parser that turns expression text into a BDD, at three levels: the scanner alone,
// Parse_expression with its checks and messages, and the parser object itself. The fixture's
// parse() runs one text and gathers handle, priority, error flag and stderr output in this struct,
// which table-driven cases then compare. Expected handles are built in the same manager, so
// comparing handles compares functions. The scanner takes no parser argument: constructing a
// class_exp_bdd_parser makes it the current one, so this has to come before calls to exp_bddlex.
struct ParseResult {
    bdd f;
    int prio;
    int err;
    std::string errtext;
};

class ParseExpression : public ::testing::Test {
public:
    // Declared before the handles, so it is destroyed after them: members go in reverse order, and
    // the handles refer to nodes of this manager.
    bddpp_manager man;
    bdd a, b, c, d, x, a1, And;

    void SetUp() override
    {
        a = man.New_var_last("a");
        b = man.New_var_last("b");
        c = man.New_var_last("c");
        d = man.New_var_last("d");
        x = man.New_var_last("x");
        a1 = man.New_var_last("a1");
        // "And" differs from the keywords "and" and "AND" only in case, so it has to be read as a
        // name.
        And = man.New_var_last("And");
    }

    // The flag starts at a value no path writes, to see that it is written.
    ParseResult parse(const std::string& text)
    {
        ParseResult r;
        r.prio = 77;
        r.err = -77;
        // The capture wraps just this one call, and it must be closed before the next starts,
        // since only one stderr capture can be active at a time.
        testing::internal::CaptureStderr();
        r.f = man.Parse_expression(text, &r.prio, &r.err);
        r.errtext = testing::internal::GetCapturedStderr();
        return r;
    }

    bdd AND(const bdd& p, const bdd& q) { return man.Bdd_and(p, q); }
    bdd OR(const bdd& p, const bdd& q) { return man.Bdd_or(p, q); }
    bdd NOT(const bdd& p) { return man.Bdd_not(p); }
    // Spelled out with and, or and not, so the expected value for xor does not rest on the
    // manager's own Bdd_xor.
    bdd XOR(const bdd& p, const bdd& q) { return OR(AND(p, NOT(q)), AND(NOT(p), q)); }
    bdd XNOR(const bdd& p, const bdd& q) { return NOT(XOR(p, q)); }
};

// ---- Scanner -----------------------------------------------------------------

struct ScanCase {
    const char* text;
    std::vector<int> tokens;  // up to and including the final 0
};

// Spellings of one operator share a token number, and so do round and square brackets, so the
// grammar cannot tell them apart. The numbers have to agree with those the grammar uses. "10" and
// "1a" are single strings: 0 and 1 are constants only when they stand alone.
TEST_F(ParseExpression, ScannerTokenNumbers)
{
    const std::vector<ScanCase> cases = {
        {"a&b", {269, 259, 269, 0}},
        {"or OR + |", {258, 258, 258, 258, 0}},
        {"and AND . &", {259, 259, 259, 259, 0}},
        {"xor XOR xnor XNOR", {260, 260, 261, 261, 0}},
        {"not NOT ! ~", {264, 264, 264, 264, 0}},
        {"( [ ) ]", {265, 265, 266, 266, 0}},
        {"<>", {267, 268, 0}},
        {"0 1", {270, 271, 0}},
        // Keywords match the whole token with its case.
        {"And Or Not 10 1a a1", {269, 269, 269, 269, 269, 269, 0}},
        {"#a", {269, 269, 0}},
        {"a   ", {269, 0}},
        {"   ", {0}},
        {"", {0}},
    };
    for (const ScanCase& sc : cases) {
        class_exp_bdd_parser p(&man);
        p.chaine = sc.text;
        std::vector<int> got;
        EXP_BDDSTYPE val;
        // Allows two calls more than expected, so a scanner that never returns 0 still ends the
        // loop and the surplus tokens show up as a mismatch. For "a&b" four tokens are expected
        // and at most six calls are made.
        for (size_t k = 0; k < sc.tokens.size() + 2; k++) {
            int t = exp_bddlex(&val);
            got.push_back(t);
            if (t == 0) break;
        }
        EXPECT_EQ(got, sc.tokens) << "text: \"" << sc.text << "\"";
    }
}

// toktext holds the text of the latest token. Operators and brackets end a name without a blank
// between them, while "_" and "@" belong to it, so "b_2@x" stays whole.
TEST_F(ParseExpression, ScannerKeepsTokenText)
{
    class_exp_bdd_parser p(&man);
    p.chaine = "  a1+[b_2@x";
    const std::vector<std::string> texts = {"a1", "+", "[", "b_2@x"};
    EXP_BDDSTYPE val;
    for (const std::string& t : texts) {
        exp_bddlex(&val);
        EXPECT_EQ(p.toktext, t);
    }
    EXPECT_EQ(exp_bddlex(&val), 0);
}

// ---- Accepted expressions ----------------------------------------------------

struct AcceptCase {
    const char* text;
    // A function and not a handle, because the handles exist only in the running fixture, which is
    // passed in.
    std::function<bdd(ParseExpression*)> expected;
    int prio;
};

TEST_F(ParseExpression, AcceptedExpressions)
{
    typedef ParseExpression P;
    // The cases fix the grouping: "a | b & c" is a | (b & c), and "a | b xor c" is (a | b) xor c.
    // For the latter a=1, c=1 gives 0, where a | (b xor c) would give 1. Priority 0 means that the
    // text had no prefix.
    const std::vector<AcceptCase> cases = {
        {"a", [](P* t) { return t->a; }, 0},
        {"<2> a & b", [](P* t) { return t->AND(t->a, t->b); }, 2},
        {"<2>a&b", [](P* t) { return t->AND(t->a, t->b); }, 2},
        {"a & b | c", [](P* t) { return t->OR(t->AND(t->a, t->b), t->c); }, 0},
        {"a | b & c", [](P* t) { return t->OR(t->a, t->AND(t->b, t->c)); }, 0},
        {"a xor b xnor c", [](P* t) { return t->XNOR(t->XOR(t->a, t->b), t->c); }, 0},
        {"a xnor b xor c", [](P* t) { return t->XOR(t->XNOR(t->a, t->b), t->c); }, 0},
        {"a | b xor c", [](P* t) { return t->XOR(t->OR(t->a, t->b), t->c); }, 0},
        {"!a & b", [](P* t) { return t->AND(t->NOT(t->a), t->b); }, 0},
        {"!(a & b)", [](P* t) { return t->NOT(t->AND(t->a, t->b)); }, 0},
        {"not not a", [](P* t) { return t->a; }, 0},
        {"~a", [](P* t) { return t->NOT(t->a); }, 0},
        {"NOT a", [](P* t) { return t->NOT(t->a); }, 0},
        {"a AND b", [](P* t) { return t->AND(t->a, t->b); }, 0},
        {"a and b", [](P* t) { return t->AND(t->a, t->b); }, 0},
        {"a.b", [](P* t) { return t->AND(t->a, t->b); }, 0},
        {"a OR b", [](P* t) { return t->OR(t->a, t->b); }, 0},
        {"a or b", [](P* t) { return t->OR(t->a, t->b); }, 0},
        {"a+b", [](P* t) { return t->OR(t->a, t->b); }, 0},
        {"a|b", [](P* t) { return t->OR(t->a, t->b); }, 0},
        {"a XOR b", [](P* t) { return t->XOR(t->a, t->b); }, 0},
        {"a XNOR b", [](P* t) { return t->XNOR(t->a, t->b); }, 0},
        // Either opening token closes with either closing token.
        {"[a) & (b]", [](P* t) { return t->AND(t->a, t->b); }, 0},
        {"[a | b] & c", [](P* t) { return t->AND(t->OR(t->a, t->b), t->c); }, 0},
        {"((a))", [](P* t) { return t->a; }, 0},
        {"a | b | c & !d", [](P* t) { return t->OR(t->OR(t->a, t->b), t->AND(t->c, t->NOT(t->d))); }, 0},
        {"0", [](P* t) { return t->man.Bdd_zero(); }, 0},
        {"1", [](P* t) { return t->man.Bdd_one(); }, 0},
        {"not 0", [](P* t) { return t->man.Bdd_one(); }, 0},
        {"a & 1 | 0", [](P* t) { return t->a; }, 0},
        {"a & !a", [](P* t) { return t->man.Bdd_zero(); }, 0},
        {"a1 & And", [](P* t) { return t->AND(t->a1, t->And); }, 0},
        {"a ", [](P* t) { return t->a; }, 0},
        {"   a   &   b   ", [](P* t) { return t->AND(t->a, t->b); }, 0},
        {"<1> x xor d", [](P* t) { return t->XOR(t->x, t->d); }, 1},
    };
    for (const AcceptCase& ac : cases) {
        ParseResult r = parse(ac.text);
        // Built after the parse, in the same manager, so a match shows that the parser arrived at
        // the very same node and polarity.
        bdd want = ac.expected(this);
        EXPECT_TRUE(r.f == want) << "text: \"" << ac.text << "\"";
        EXPECT_EQ(r.prio, ac.prio) << "text: \"" << ac.text << "\"";
        EXPECT_EQ(r.err, 0) << "text: \"" << ac.text << "\"";
        EXPECT_EQ(r.errtext, "") << "text: \"" << ac.text << "\"";
    }
}

// ---- Priority prefix ---------------------------------------------------------

struct PrioCase {
    const char* text;
    int accepted;
    int prio;
    const char* message;  // first stderr line when refused
};

// A number in the prefix must lie between 1 and INT_MAX, with leading zeros allowed; 2147483648 is
// one too many. 0 is kept for texts without a prefix and -1 for "other" and "default", which are
// matched with their case. A declared variable such as x is no priority name either.
TEST_F(ParseExpression, PriorityPrefix)
{
    const std::vector<PrioCase> cases = {
        {"a", 1, 0, ""},
        {"<1> a", 1, 1, ""},
        {"<12> a", 1, 12, ""},
        {"<007> a", 1, 7, ""},
        {"<2147483647> a", 1, INT_MAX, ""},
        {"<other> a", 1, -1, ""},
        {"<default> a", 1, -1, ""},
        {"<0> a", 0, 0, "parsing error in expression: \"0\" is not a correct priority value ...\n"},
        {"<00> a", 0, 0, "parsing error in expression: \"00\" is not a correct priority value ...\n"},
        {"<2147483648> a", 0, 0,
         "parsing error in expression: \"2147483648\" is not a correct priority value ...\n"},
        {"<99999999999999999999999> a", 0, 0,
         "parsing error in expression: \"99999999999999999999999\" is not a correct priority value ...\n"},
        {"<x> a", 0, 0, "parsing error in expression: name \"x\" is not a correct priority value ...\n"},
        {"<Other> a", 0, 0, "parsing error in expression: name \"Other\" is not a correct priority value ...\n"},
    };
    for (const PrioCase& pc : cases) {
        ParseResult r = parse(pc.text);
        // Checked for both outcomes: a refused text must set the priority to 0 and not leave the
        // caller's 77 in place.
        EXPECT_EQ(r.prio, pc.prio) << "text: \"" << pc.text << "\"";
        if (pc.accepted) {
            EXPECT_EQ(r.err, 0) << "text: \"" << pc.text << "\"";
            EXPECT_TRUE(r.f == a) << "text: \"" << pc.text << "\"";
            EXPECT_EQ(r.errtext, "");
        } else {
            EXPECT_EQ(r.err, 1) << "text: \"" << pc.text << "\"";
            EXPECT_TRUE(r.f == man.Bdd_zero()) << "text: \"" << pc.text << "\"";
            // A refusal gives two lines: the reason from the parse, then the line quoting the
            // whole text.
            EXPECT_EQ(r.errtext, std::string(pc.message) + "PARSING ERROR about expression: \"" + pc.text + "\"\n");
        }
    }
}

// ---- Refused texts -----------------------------------------------------------

struct RejectCase {
    const char* text;
    const char* message;  // whole stderr text
};

// Refusals come from two stages. Empty text, a "/" and unequal numbers of round brackets are
// caught before the parse and give a single line with the reason at its end. The rest reach the
// grammar, whose own message comes first. Three blanks are not empty text, so they get as far as
// the grammar, and "a ) (" passes the count because its brackets balance in number.
TEST_F(ParseExpression, RejectedTexts)
{
    const std::vector<RejectCase> cases = {
        {"", "PARSING ERROR about expression: \"\": empty expression!\n"},
        {"a/b", "PARSING ERROR about expression: \"a/b\": / char detection!\n"},
        {"/", "PARSING ERROR about expression: \"/\": / char detection!\n"},
        {"(a", "PARSING ERROR about expression: \"(a\": bad parenthesing!\n"},
        {"a))", "PARSING ERROR about expression: \"a))\": bad parenthesing!\n"},
        // Only round brackets are counted before the parse.
        {"[a)", "PARSING ERROR about expression: \"[a)\": bad parenthesing!\n"},
        {"[ a",
         "syntax error, unexpected $end, expecting TOKEN_OR or TOKEN_XOR or TOKEN_XNOR or TOKEN_PAR_FERMANTE\n"
         "PARSING ERROR about expression: \"[ a\"\n"},
        {"a &", "syntax error, unexpected $end\nPARSING ERROR about expression: \"a &\"\n"},
        {"< 1 a",
         "syntax error, unexpected TOKEN_STRING, expecting TOKEN_SUP\n"
         "PARSING ERROR about expression: \"< 1 a\"\n"},
        {"< > a",
         "syntax error, unexpected TOKEN_SUP, expecting TOKEN_STRING or TOKEN_ZERO or TOKEN_ONE\n"
         "PARSING ERROR about expression: \"< > a\"\n"},
        {"   ", "syntax error, unexpected $end\nPARSING ERROR about expression: \"   \"\n"},
        // Names that are not variables.
        {"zz", "parsing error in expression: name \"zz\" not identificated ...\n"
               "PARSING ERROR about expression: \"zz\"\n"},
        {"a & zz", "parsing error in expression: name \"zz\" not identificated ...\n"
                   "PARSING ERROR about expression: \"a & zz\"\n"},
        {"#a", "parsing error in expression: name \"#\" not identificated ...\n"
               "PARSING ERROR about expression: \"#a\"\n"},
        {"10", "parsing error in expression: name \"10\" not identificated ...\n"
               "PARSING ERROR about expression: \"10\"\n"},
        // Tokens left after a complete expression.
        {"a b", "syntax error, unexpected TOKEN_STRING, expecting $end\n"
                "PARSING ERROR about expression: \"a b\"\n"},
        {"a ! b", "syntax error, unexpected TOKEN_NOT, expecting $end\n"
                  "PARSING ERROR about expression: \"a ! b\"\n"},
        {"x > 3", "syntax error, unexpected TOKEN_SUP, expecting $end\n"
                  "PARSING ERROR about expression: \"x > 3\"\n"},
        {"a ) (", "syntax error, unexpected TOKEN_PAR_FERMANTE, expecting $end\n"
                  "PARSING ERROR about expression: \"a ) (\"\n"},
        {"a <1>", "syntax error, unexpected TOKEN_INF, expecting $end\n"
                  "PARSING ERROR about expression: \"a <1>\"\n"},
    };
    for (const RejectCase& rc : cases) {
        ParseResult r = parse(rc.text);
        // Both stages report the same flag, 1, along with priority 0 and the constant zero, so
        // only the message tells them apart.
        EXPECT_EQ(r.err, 1) << "text: \"" << rc.text << "\"";
        EXPECT_EQ(r.prio, 0) << "text: \"" << rc.text << "\"";
        EXPECT_TRUE(r.f == man.Bdd_zero()) << "text: \"" << rc.text << "\"";
        EXPECT_EQ(r.errtext, rc.message) << "text: \"" << rc.text << "\"";
    }
}

// ---- Parse stack -------------------------------------------------------------

TEST_F(ParseExpression, DeepNestingWithinTheStackLimit)
{
    // Each open bracket stays on the parse stack until it is closed, so 4000 levels must fit at
    // once. The brackets balance, which the check before the parse requires.
    std::string text = std::string(4000, '(') + "a & b" + std::string(4000, ')');
    ParseResult r = parse(text);
    EXPECT_EQ(r.err, 0);
    EXPECT_TRUE(r.f == AND(a, b));
    EXPECT_EQ(r.errtext, "");
}

TEST_F(ParseExpression, NestingBeyondTheStackLimitIsExhaustion)
{
    // Square brackets get past the round bracket count although none is closed, so the text
    // reaches the grammar and fills its stack. Round ones would be refused earlier, with flag 1.
    std::string text = std::string(12000, '[') + "a";
    ParseResult r = parse(text);
    // 2 sets an exhausted stack apart from a syntax error, which gives 1.
    EXPECT_EQ(r.err, 2);
    EXPECT_EQ(r.prio, 0);
    EXPECT_TRUE(r.f == man.Bdd_zero());
    EXPECT_EQ(r.errtext, "memory exhausted\nPARSING ERROR about expression: \"" + text + "\"\n");
}

// ---- Parser object -----------------------------------------------------------

TEST_F(ParseExpression, ParserObjectDrivesOneParse)
{
    class_exp_bdd_parser p(&man);
    // The constructor registers the object as the current parser; each later construction in this
    // test takes that place over.
    EXPECT_EQ(pexp_bdd_parser, &p);
    EXPECT_EQ(p.prio(), 0);
    EXPECT_EQ(p.pbddexp, nullptr);
    EXPECT_EQ(p.parse("<3> a | !b"), 0);
    EXPECT_EQ(p.prio(), 3);
    EXPECT_TRUE(p.bddexpression() == OR(a, NOT(b)));

    // The grammar itself pairs a square bracket with a round one.
    class_exp_bdd_parser r(&man);
    // Calling parse() directly skips the bracket count done by Parse_expression, so the text
    // refused there with "bad parenthesing" is accepted here.
    EXPECT_EQ(r.parse("[a)"), 0);
    EXPECT_TRUE(r.bddexpression() == a);

    class_exp_bdd_parser q(&man);
    EXPECT_EQ(pexp_bdd_parser, &q);
    testing::internal::CaptureStderr();
    EXPECT_EQ(q.parse("a &"), 1);
    // Only the grammar's message appears. The "PARSING ERROR" line is added by Parse_expression
    // and not by the object.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error, unexpected $end\n");
}

// A result handle outlives the parser object that built it.
TEST_F(ParseExpression, ResultSurvivesTheParser)
{
    ParseResult r1 = parse("a & b");
    // The second parse runs before the first result is checked, so a result held in state shared
    // between parses would be overwritten by now.
    ParseResult r2 = parse("c | d");
    EXPECT_TRUE(r1.f == AND(a, b));
    EXPECT_TRUE(r2.f == OR(c, d));
    EXPECT_TRUE(man.Bdd_and(r1.f, r2.f) == AND(AND(a, b), OR(c, d)));
}

} // namespace
