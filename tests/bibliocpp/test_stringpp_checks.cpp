// Lexical checks of the string library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stringpp.h"

namespace {

// One input and the exact answer wanted for it, 1 for accepted and 0 for refused.
struct CheckCase {
  std::string text;
  int expected;
};

// Runs one check over its table. The function pointer lets checks of the same signature share the
// loop; the name serves only to label failures.
void run_table(int (*check)(const std::string&), const char* name,
               const std::vector<CheckCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(name) + "(\"" + c.text + "\")");
    EXPECT_EQ(check(c.text), c.expected);
  }
}

TEST(StringppChecks, Decimal) {
  // At least one digit is needed, and blanks or signs are refused. Byte 0xB2, the Latin-1
  // superscript two, must not pass as a digit.
  run_table(checkuint, "checkuint",
            {{"0123", 1}, {"7", 1}, {"", 0}, {"-1", 0}, {"1.5", 0},
             {"1 2", 0}, {"12 ", 0}, {"+1", 0}, {"1\xb2", 0}});
  // One leading '-' is allowed if a digit follows; a '+' is not.
  run_table(checkint, "checkint",
            {{"-12", 1}, {"12", 1}, {"0", 1}, {"-", 0}, {"+12", 0},
             {"", 0}, {"--1", 0}, {"1-", 0}, {"-1a", 0}});
  run_table(beginbynumber, "beginbynumber",
            {{"9lives", 1}, {"0", 1}, {"x9", 0}, {"", 0}, {"-1", 0}, {" 1", 0}});
}

TEST(StringppChecks, HexAndBinary) {
  // Unlike checkuint, this accepts the empty text. '@', 'G' and '`' sit right beside the letter
  // ranges and catch a bound that is off by one.
  run_table(checkhex, "checkhex",
            {{"1aF", 1}, {"1g", 0}, {"", 1}, {"0123456789abcdefABCDEF", 1},
             {"0x1", 0}, {"G", 0}, {"@", 0}, {"`", 0}});
  // A final lowercase 'h' is required and the rest must be hex digits, so "h" alone passes with no
  // digits at all.
  run_table(checkhexintel, "checkhexintel",
            {{"0FFh", 1}, {"0FFH", 0}, {"0FF", 0}, {"h", 1}, {"", 0},
             {"0Gh", 0}, {"hh", 0}, {"1h ", 0}});
  run_table(checkbin, "checkbin",
            {{"0101", 1}, {"012", 0}, {"", 1}, {"1", 1}, {"1 0", 0}});
}

TEST(StringppChecks, CheckdoubleAcceptsEverythingAndSaysSo) {
  for (const std::string text : {"1.5", "", "abc"}) {
    SCOPED_TRACE(text);
    // Google Test permits one capture of a stream at a time, so each pass must fetch its text
    // before the next begins.
    testing::internal::CaptureStderr();
    int r = checkdouble(text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "checkdouble() a ecrire\n");
    EXPECT_EQ(r, 1);
  }
}

TEST(StringppChecks, IsoLatin1Letters) {
  // Expected answer for every byte value, built from the accepted ranges.
  auto accepted = [](int b) {
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || b == 0xB5 ||
           (b >= 0xC0 && b <= 0xD6) || (b >= 0xD9 && b <= 0xF6) ||
           (b >= 0xF9 && b <= 0xFD) || b == 0xFF;
  };
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    // Where char is signed, bytes from 0x80 up arrive as negative values, so the loop also checks
    // that the function's ranges cope with them.
    EXPECT_EQ(check_ISO_8859_1_alphabetical_letter(static_cast<char>(b)),
              accepted(b) ? 1 : 0);
  }
  // The exclusions inside the accented block, spelled out.
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('\xe9'), 1);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('\xd7'), 0);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('\xd8'), 0);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('\xf7'), 0);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('\xf8'), 0);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('\xfe'), 0);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('_'), 0);
  EXPECT_EQ(check_ISO_8859_1_alphabetical_letter('5'), 0);
}

TEST(StringppChecks, Identifiers) {
  struct Case {
    std::string text;
    int plain;
    int with_underscore;
  };
  // Both checks refuse a final underscore. They differ on a leading one, which the second accepts
  // if the name goes on and ends properly: "_a" gives 0 and 1, "_" gives 0 twice.
  const std::vector<Case> cases = {
      {"a", 1, 1},     {"abc_1", 1, 1}, {"A9", 1, 1},   {"_a", 0, 1},
      {"__a", 0, 1},   {"_x1", 0, 1},   {"_", 0, 0},    {"_a_", 0, 0},
      {"a_", 0, 0},    {"1a", 0, 0},    {"x-y", 0, 0},  {"", 0, 0},
      {"a b", 0, 0},   {"a@b", 0, 0},   {"\xe9t\xe9", 0, 0},
      {"a\xe9", 0, 0}, {"a__b", 1, 1},  {"Z", 1, 1},    {"9", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.text + "\"");
    EXPECT_EQ(checkvarname(c.text), c.plain);
    EXPECT_EQ(checkvarname_with_pre_underscore(c.text), c.with_underscore);
  }
}

}  // namespace
