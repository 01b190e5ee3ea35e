// Slicing, searching, splitting and substitution of the string library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stringpp.h"

namespace {

TEST(StringppSlices, BeforeAfterAt) {
  // The number is how many leading characters to keep. Counts past the end give the whole text and
  // negative ones give nothing.
  EXPECT_EQ(my_before("abc", 5), "abc");
  EXPECT_EQ(my_before("abc", 3), "abc");
  EXPECT_EQ(my_before("abc", 2), "ab");
  EXPECT_EQ(my_before("abc", 0), "");
  EXPECT_EQ(my_before("abc", -1), "");

  // Here the number is the index where the kept part begins, so for 0 to 3 my_before and my_after
  // cut "abc" into two parts that join up again.
  EXPECT_EQ(my_after("abc", 3), "");
  EXPECT_EQ(my_after("abc", 7), "");
  EXPECT_EQ(my_after("abc", 1), "bc");
  EXPECT_EQ(my_after("abc", 0), "abc");

  EXPECT_EQ(my_at("abcdef", 1, 3), "bc");   // end index, not a count
  // An end beyond the text is cut back to its length, and an end at or before the start gives
  // empty text.
  EXPECT_EQ(my_at("abcdef", 4, 10), "ef");
  EXPECT_EQ(my_at("abcdef", 3, 3), "");
  EXPECT_EQ(my_at("abcdef", 4, 2), "");
  EXPECT_EQ(my_at("abcdef", 6, 9), "");
  EXPECT_EQ(my_at("abcdef", 0, 6), "abcdef");
}

TEST(StringppSlices, NegativeStartCountsAsZero) {
  EXPECT_EQ(my_after("abc", -2), "abc");
  // The start is raised to 0 but the end stays at 2, so two characters come back and not four.
  EXPECT_EQ(my_at("abcdef", -2, 2), "ab");
}

TEST(StringppSlices, BdeleteAndTrimming) {
  // The first and last characters go whatever they are, without a check that they form a pair.
  // Texts shorter than two characters give "".
  EXPECT_EQ(bdelete("(x)"), "x");
  EXPECT_EQ(bdelete("ab"), "");
  EXPECT_EQ(bdelete("a"), "");
  EXPECT_EQ(bdelete(""), "");
  EXPECT_EQ(bdelete("\"a b\""), "a b");

  struct Case {
    std::string in;
    std::string trimmed;
    // Trimming has to come before the substitution: "  a b " gives "a_b", whereas replacing blanks
    // first would leave underscores at both ends.
    std::string clever;   // with '_'
  };
  const std::vector<Case> cases = {
      {"  a b ", "a b", "a_b"},
      {" x  y", "x  y", "x__y"},   // each blank becomes one '_'
      {"", "", ""},
      {"   ", "", ""},
      {"\ta ", "\ta", "\ta"},       // only ' ' is a blank
      {"a\n", "a\n", "a\n"},
      {"abc", "abc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.in + "\"");
    EXPECT_EQ(cancel_begin_end_spaces(c.in), c.trimmed);
    EXPECT_EQ(clever_substitute_space(c.in, '_'), c.clever);
  }
}

TEST(StringppSearch, ContainsAndFind) {
  struct Case {
    std::string text;
    std::string part;
    int contains;
    int find;
  };
  // find answers an index from 0, or -1 if the part is absent, so its result must not be used as a
  // truth value. An empty part is found at 0, even in an empty text.
  const std::vector<Case> cases = {
      {"abc", "bc", 1, 1},  {"abc", "", 1, 0},   {"abc", "x", 0, -1},
      {"", "", 1, 0},       {"", "a", 0, -1},    {"abcabc", "ca", 1, 2},
      {"ab", "abc", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" / \"" + c.part + "\"");
    EXPECT_EQ(contains(c.text, c.part), c.contains);
    EXPECT_EQ(find(c.text, c.part), c.find);
  }
}

TEST(StringppSearch, ContainsTokenLooksOnlyAfterTheFirstOccurrence) {
  struct Case {
    std::string text;
    std::string token;
    int expected;
  };
  const std::vector<Case> cases = {
      {"ab_c", "ab", 1},      // the underscore does not glue
      {"abc", "ab", 0},
      {"xab", "ab", 1},       // the character before is not examined
      {"ab", "ab", 1},
      {"ab1", "ab", 0},
      {"ab@", "ab", 1},
      {"ab+", "ab", 1},
      {"ab\xe9", "ab", 0},
      {"ab\xe0", "ab", 0},
      {"ab\x8c", "ab", 0},
      {"ab\xeb", "ab", 1},    // not one of the glued Latin-1 bytes
      {"abc ab", "ab", 0},    // later occurrences are never tried
      {"xy", "ab", 0},
      {"", "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" / \"" + c.token + "\"");
    EXPECT_EQ(contains_token(c.text, c.token), c.expected);
  }
}

// Every byte value as the character right after the token: letters, digits
// and eight Latin-1 letters glue; everything else separates.
TEST(StringppSearch, ContainsTokenByteAfterTheToken) {
  auto glues = [](int b) {
    // This set differs from the name characters of est_lc: '_' and '@' do not glue here, and eight
    // bytes above 0x7F do.
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
           (b >= 'a' && b <= 'z') || b == 0xE0 || b == 0xE2 || b == 0xE7 ||
           b == 0xE8 || b == 0xE9 || b == 0xEA || b == 0xF4 || b == 0x8C;
  };
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    // The text ends in a second, free-standing "x". When the byte under test glues, the answer
    // must still be 0, which shows again that the later occurrence is not tried.
    const std::string text = "x" + std::string(1, static_cast<char>(b)) + "+x";
    EXPECT_EQ(contains_token(text, "x"), glues(b) ? 0 : 1);
  }
}

TEST(StringppSearch, CharOccurences) {
  EXPECT_EQ(char_occurences("a/b/c", '/'), 2);
  EXPECT_EQ(char_occurences("", '/'), 0);
  EXPECT_EQ(char_occurences("\xe9\xe9x", '\xe9'), 2);
}

TEST(StringppSearch, NameCharacters) {
  // Both ends of the letter and digit ranges are here, together with the two extra characters '@'
  // and '_'.
  const std::string yes = "azAZ09@_mK5";
  // '[', '`', '{', '/' and ':' lie just outside those ranges. The zero byte is appended separately
  // because building a string from a literal stops at the first zero.
  const std::string no = std::string("-+ \t\n[`{/:?.") + "\xe9\xc0\xb5\x80\xff" +
                         std::string(1, '\0');
  for (char c : yes) {
    SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(static_cast<unsigned char>(c)));
    EXPECT_EQ(est_lc(c), 1);
  }
  for (char c : no) {
    SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(static_cast<unsigned char>(c)));
    EXPECT_EQ(est_lc(c), 0);
  }
}

// Shared by the two record splitters: part is the returned text and rest is what they store
// through their last argument.
struct SplitCase {
  std::string text;
  std::string part;
  std::string rest;
};

TEST(StringppSplit, NextRecord) {
  // The cut is at the first separator, which belongs to neither side. "a/" and a plain "a" would
  // both leave an empty rest, so a caller cannot see a trailing separator.
  const std::vector<SplitCase> cases = {
      {"a/b/c", "a", "b/c"},
      {"abc", "abc", ""},
      {"/a", "", "a"},
      {"", "", ""},
      {"a/", "a", ""},
      {"//", "", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    // The filler shows that rest is overwritten in every case, also when there is no separator and
    // it must become empty.
    std::string rest = "junk";
    EXPECT_EQ(next_record(c.text, '/', rest), c.part);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(StringppSplit, LastRecord) {
  // The cut is at the last separator. Without one the whole text is the returned part and rest is
  // empty, so "abc" does not come back as the last piece.
  const std::vector<SplitCase> cases = {
      {"a/b/c", "a/b", "c"},
      {"abc", "abc", ""},
      {"/a", "", "a"},
      {"", "", ""},
      {"a/", "a", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    std::string rest = "junk";
    EXPECT_EQ(last_record(c.text, '/', rest), c.part);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(StringppSplit, RemainderMayBeTheInputItself) {
  std::string s = "a/b/c";
  // Input and remainder are the same string, so the splitter must not lose its input by writing
  // the remainder too early. Callers rely on this to eat a text piece by piece, and the third call
  // returns the last piece and leaves "".
  EXPECT_EQ(next_record(s, '/', s), "a");
  EXPECT_EQ(s, "b/c");
  EXPECT_EQ(next_record(s, '/', s), "b");
  EXPECT_EQ(s, "c");
  EXPECT_EQ(next_record(s, '/', s), "c");
  EXPECT_EQ(s, "");

  std::string t = "a/b/c";
  EXPECT_EQ(last_record(t, '/', t), "a/b");
  EXPECT_EQ(t, "c");

  std::string u = "  ab+c";
  // next_Stringtoken takes the remainder by address, and the same sharing has to work there.
  EXPECT_EQ(next_Stringtoken(u, ' ', &u), "ab");
  EXPECT_EQ(u, "+c");
}

TEST(StringppSplit, NextStringtoken) {
  struct Case {
    std::string text;
    char sep;
    std::string token;
    std::string rest;
  };
  // Leading separators are skipped, then a run of name characters forms a token; any other
  // character is a token by itself. From "  ab+c" this takes "ab" and leaves "+c", whose next
  // token is "+". Text made of separators alone yields one of them and an empty rest.
  const std::vector<Case> cases = {
      {"  ab+c", ' ', "ab", "+c"},
      {"+c", ' ', "+", "c"},
      {"x", ' ', "x", ""},
      {"", ' ', "", ""},
      {"   ", ' ', " ", ""},           // only separators: one of them
      {">=", ' ', ">", "="},
      {"a b", ' ', "a", " b"},         // the separator stays in rest
      {"ab  ", ' ', "ab", "  "},
      {"  a", ' ', "a", ""},
      {"x_1@y+z", ' ', "x_1@y", "+z"},
      {"\xe9t", ' ', "\xe9", "t"},     // Latin-1 letters are not name characters
      {"a\tb", ' ', "a", "\tb"},       // a tab is an ordinary character
      {"\t\t", ' ', "\t", "\t"},
      {",,a,b", ',', "a", ",b"},
      {",,,", ',', ",", ""},
      {"ab", ' ', "ab", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    std::string rest = "junk";
    EXPECT_EQ(next_Stringtoken(c.text, c.sep, &rest), c.token);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(StringppSplit, NextStringtokenReadsAnExpressionInALoop) {
  std::string text = " (a1 & !b)>=c ";
  std::vector<std::string> tokens;
  // The loop ends because each call takes at least one character from a text that is not empty.
  // The closing blank has nothing after it to skip to, so it comes out as a last token " ", and
  // ">=" arrives as two tokens.
  while (!text.empty()) {
    std::string t = next_Stringtoken(text, ' ', &text);
    tokens.push_back(t);
  }
  const std::vector<std::string> expected = {"(", "a1", "&", "!", "b", ")",
                                             ">", "=", "c", " "};
  EXPECT_EQ(tokens, expected);
}

TEST(StringppSubstitute, Char) {
  EXPECT_EQ(substitute_char("a.b.c", '.', '/'), "a/b/c");
  EXPECT_EQ(substitute_char("abc", 'x', '/'), "abc");
  // The explicit std::string selects the overload that replaces a character by a text, which may
  // be longer or empty.
  EXPECT_EQ(substitute_char("a.b", '.', std::string("::")), "a::b");
  EXPECT_EQ(substitute_char("a.b.", '.', std::string("")), "ab");
  // The replacement contains the character being replaced. Inserted text must not be searched
  // again, or the substitution would go on without end.
  EXPECT_EQ(substitute_char("..", '.', std::string("x.")), "x.x.");
}

TEST(StringppSubstitute, StringMatchesLeftToRightWithoutOverlap) {
  struct Case {
    std::string text;
    std::string pattern;
    std::string replacement;
    std::string expected;
  };
  // After a match the search resumes behind it: in "aaa" the first two letters become "b" and the
  // remaining one is too short to match, giving "ba".
  const std::vector<Case> cases = {
      {"aaa", "aa", "b", "ba"},
      {"abcabc", "bc", "", "aa"},
      {"", "a", "b", ""},
      {"ab", "abc", "z", "ab"},       // pattern running past the end
      {"xax", "a", "aa", "xaax"},     // the replacement is not scanned again
      {"a_b", "_", "\\_", "a\\_b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" pattern \"" + c.pattern + "\"");
    EXPECT_EQ(substitute_string(c.text, c.pattern, c.replacement), c.expected);
  }
}

// Mended: an empty pattern used to loop forever; it now leaves the text as is.
TEST(StringppSubstitute, EmptyPatternReturnsTheTextUnchanged) {
  EXPECT_EQ(substitute_string("abc", "", "x"), "abc");
  EXPECT_EQ(substitute_string("", "", "x"), "");
}

TEST(StringppSubstitute, TokenReplacesOnlyUngluedOccurrences) {
  struct Case {
    std::string text;
    std::string token;
    std::string replacement;
    std::string expected;
  };
  // An occurrence counts only if no name character touches it on either side. In "x1 + x12" the
  // first "x1" is replaced and the second is held by the '2'. Unlike contains_token, an underscore
  // glues here, and 0xE9 does not.
  const std::vector<Case> cases = {
      {"a+a", "a", "Z", "Z+Z"},
      {"ab", "a", "Z", "ab"},
      {"ba", "a", "Z", "ba"},
      {"aa", "a", "Z", "aZ"},        // the second starts rest: not glued before
      {"x@a", "a", "Z", "x@a"},      // '@' is a name character
      {"a_", "a", "Z", "a_"},
      {"\xe9" "a", "a", "Z", "\xe9Z"},
      {"a.b.a", "a", "xy", "xy.b.xy"},
      {"foo(foo)", "foo", "f", "f(f)"},
      {"", "a", "Z", ""},
      {"b", "a", "Z", "b"},
      {"x1 + x12", "x1", "y", "y + x12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" token \"" + c.token + "\"");
    EXPECT_EQ(substitute_token(c.text, c.token, c.replacement), c.expected);
  }
}

// Mended: an empty token used to loop forever; it now leaves the text as is.
TEST(StringppSubstitute, EmptyTokenReturnsTheTextUnchanged) {
  EXPECT_EQ(substitute_token("a+b", "", "x"), "a+b");
  EXPECT_EQ(substitute_token("", "", "x"), "");
}

TEST(StringppSubstitute, LatexFilterEscapesUnderscoresOnly) {
  // In the source "\\_" is one backslash and an underscore, so five characters become seven. Other
  // characters special to LaTeX pass through untouched, as the next line shows.
  EXPECT_EQ(latex_String_filter("a_b_c"), "a\\_b\\_c");
  EXPECT_EQ(latex_String_filter("$x^2$ & %"), "$x^2$ & %");
  EXPECT_EQ(latex_String_filter(""), "");
}

}  // namespace
