// Number and text conversions of the string library.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Stringpp.h"

namespace {

// A text and its value as a signed 64-bit number. Readers of unsigned text share the type, so a
// pattern of 64 one bits is written as -1.
struct TextToLong {
  std::string text;
  int64_t expected;
};

// Decimal reading: no validation, sign only from a leading '-', every later
// character adds (c - '0') as a signed 8-bit code.
const std::vector<TextToLong> kDecimalCases = {
    {"", 0},
    {"-", 0},
    {"-42", -42},
    {"042", 42},
    {"4-2", 372},           // (40 + ('-' - '0')) * 10 + 2: nothing stops the loop
    {"1a", 59},             // 10 + ('a' - '0')
    {"+5", -45},            // '+' - '0' is -5, then -5 * 10 + 5
    {"1\xff", -39},         // byte 0xFF counts as -1: 10 + (-1 - 48)
    {"\x80", -176},         // -128 - 48
    {"9223372036854775807", INT64_MAX},
    {"9223372036854775808", INT64_MIN},   // wraps
    {"-9223372036854775808", INT64_MIN},
    {"18446744073709551617", 1},         // wraps modulo 2^64
    {"123 ", 1230 + (' ' - '0')},        // a blank does not stop the loop
};

TEST(StringppDecimal, StolFollowsTheSignRule) {
  for (const auto& c : kDecimalCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stol(c.text), c.expected);
    // The cast is there because int64_t may be long on some platforms, a type distinct from long
    // long even at equal width.
    EXPECT_EQ(Stoll(c.text), static_cast<long long>(c.expected));
  }
}

TEST(StringppDecimal, StoiComputesIn32Bits) {
  struct Case {
    std::string text;
    int expected;
  };
  // The last case is 2^32 + 1, which leaves 1 once reduced to 32 bits. The stray-character cases
  // give the same values as in the 64-bit table.
  const std::vector<Case> cases = {
      {"", 0},          {"-", 0},           {"-42", -42},
      {"042", 42},      {"4-2", 372},        {"1a", 59},
      {"1\xff", -39},   {"2147483647", INT_MAX},
      {"2147483648", INT_MIN},              // wraps in 32 bits
      {"-2147483648", INT_MIN},
      {"4294967297", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stoi(c.text), c.expected);
  }
}

TEST(StringppDecimal, StodReadsFixedPoint) {
  struct Case {
    std::string text;
    char sep;
    double expected;
  };
  // A second separator does not end the reading: "1.2.3" yields the digits 123 with one decimal
  // place, 12.3. Other strangers do end it, so "1,5" is 1.0 when the separator is '.'. A blank
  // after the sign also stops the reading before any digit, which makes "- 5" zero.
  const std::vector<Case> cases = {
      {"12", '.', 12.0},
      {"12.5", '.', 12.5},
      {"12.", '.', 12.0},
      {"1.2.3", '.', 12.3},   // only digits after the last separator count
      {"12abc", '.', 12.0},
      {"1,5", '.', 1.0},
      {"1,5", ',', 1.5},
      {"   -2.25", '.', -2.25},
      {"", '.', 0.0},
      {"   ", '.', 0.0},
      {"-", '.', 0.0},
      {"- 5", '.', 0.0},
      {"1-2", '.', 1.0},      // a second minus ends the reading
      {"1 2", '.', 1.0},
      {"1\xe9" "2", '.', 1.0},
      {"\t5", '.', 0.0},      // only ' ' is skipped
      {"0.05", '.', 0.05},
      {".5", '.', 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\" separator '" + std::string(1, c.sep) + "'");
    // Decimals such as 0.05 have no exact binary form, so the comparison allows a few units in the
    // last place.
    EXPECT_DOUBLE_EQ(Stod(c.text, c.sep), c.expected);
  }
}

TEST(StringppHex, StouhexCountsStrayCharactersAsZeroDigits) {
  // A stray character still takes up a digit position: "1G" is 1 * 16 + 0 = 16, while in "x1" the
  // leading zero digit changes nothing.
  const std::vector<TextToLong> cases = {
      {"1F", 31},  {"1f", 31},   {"1G", 16},  {"", 0},
      {"ff", 255}, {"x1", 1},    {"G", 0},
      {"FFFFFFFFFFFFFFFF", -1},
      {"10000000000000001", 1},  // wraps modulo 2^64
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stouhex(c.text), c.expected);
  }
}

TEST(StringppHex, StoloruhexUsesHexFromTheMarkerOn) {
  // The first argument of Stoloruhex is the marker. If the text contains it, reading is
  // hexadecimal, otherwise decimal with the sign rule. In "0x1F" the marker is read along with the
  // rest, but its '0' and 'x' both count as zero, leaving 31.
  const std::vector<TextToLong> cases = {
      {"0x1F", 31},
      {"25", 25},
      {"-5", -5},
      {"a0x10", 16},   // the text before the marker is ignored
      {"0x", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stoloruhex("0x", c.text), c.expected);
  }
  // The marker's own characters are read as digits when they are hex digits.
  EXPECT_EQ(Stoloruhex("b", "1b2"), 0xb2);
  // Reading starts at the marker, so the digits are "Ah1": 10, then 0 for the 'h', then 1, which
  // makes 0xa01. The 9 in front is dropped.
  EXPECT_EQ(Stoloruhex("Ah", "9Ah1"), 0xa01);
  // Without a "b" in the text the same digits are decimal, 12 and not 0x12.
  EXPECT_EQ(Stoloruhex("b", "12"), 12);
}

TEST(StringppHex, StohexReadsTheTextBeforeTheMarker) {
  // Here the marker is a suffix: the digits before it are read and whatever follows it is ignored.
  // With nothing before it the value is 0.
  const std::vector<TextToLong> cases = {
      {"1Fh", 31},
      {"1Fhxx", 31},
      {"h", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    testing::internal::CaptureStderr();
    int64_t v = Stohex(c.text, "h");
    // The hexadecimal path must stay silent; the trace belongs to the decimal fallback tested
    // next.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(v, c.expected);
  }
}

TEST(StringppHex, StohexFallsBackToDecimalWithATrace) {
  struct Case {
    std::string text;
    int64_t expected;
    std::string trace;
  };
  // The trace shows the converted number, not the text, which is why the empty text reports 0.
  const std::vector<Case> cases = {
      {"25", 25, "Decimal Conversion 25\n"},
      {"-3", -3, "Decimal Conversion -3\n"},
      {"", 0, "Decimal Conversion 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    testing::internal::CaptureStderr();
    int64_t v = Stohex(c.text, "h");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.trace);
    EXPECT_EQ(v, c.expected);
  }
}

TEST(StringppHex, StoshexIsTwosComplementAsWideAsTheText) {
  // The width is four bits per digit, and a first digit above 7 makes the value negative. "80" is
  // 128 - 256 = -128 and "a" is 10 - 16 = -6, while "7F" stays 127. Leading digits therefore
  // matter: dropping or adding a zero in front can change the result.
  const std::vector<TextToLong> cases = {
      {"F", -1},
      {"7", 7},
      {"", 0},
      {"80", -128},
      {"FFFFFFFF", -1},
      {"7F", 127},
      {"a", -6},
      {"8", -8},
      {"FFFFFFFFFFFFFFF", -1},                 // 15 digits
      {"FFFFFFFFFFFFFFFF", -1},                // 16 digits: already signed
      {"8000000000000000", INT64_MIN},
      {"7FFFFFFFFFFFFFFF", INT64_MAX},
      {"\xff", 0},   // a high byte is negative, so not above '7'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stoshex(c.text), c.expected);
  }
}

TEST(StringppBinary, StoubinDoesNotValidate) {
  // Each character doubles the running value and adds its distance from '0'. So "12" is 1 * 2 + 2
  // = 4, and "1a" is 2 + 49 = 51.
  const std::vector<TextToLong> cases = {
      {"101", 5}, {"", 0}, {"0101", 5}, {"2", 2}, {"12", 4}, {"1a", 51},
      {std::string(64, '1'), -1},
      {"1" + std::string(64, '0'), 0},   // wraps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stoubin(c.text), c.expected);
  }
}

TEST(StringppBinary, StosbinReadsTheFirstBitAsSign) {
  // A leading 1 weighs minus its place value: "101" is -4 + 1 = -3. A leading 0 keeps the number
  // positive, so "0111" is 7 while "11" is -1.
  const std::vector<TextToLong> cases = {
      {"0101", 5}, {"1", -1},  {"0", 0},    {"", 0},   {"10", -2},
      {"11", -1},  {"101", -3}, {"1000", -8}, {"01111", 15}, {"0111", 7},
      {std::string(64, '1'), -1},
      {"1" + std::string(63, '0'), INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(Stosbin(c.text), c.expected);
  }
}

TEST(StringppNumberToText, UnsignedAndSignedDecimal) {
  EXPECT_EQ(unslong2S(0), "0");
  EXPECT_EQ(unslong2S(42), "42");
  EXPECT_EQ(unslong2S(1000), "1000");
  EXPECT_EQ(unslong2S(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(long2S(-7), "-7");
  EXPECT_EQ(long2S(0), "0");
  EXPECT_EQ(long2S(120), "120");
  // The magnitude of INT64_MIN does not fit in int64_t, so a conversion that simply negated the
  // value first would overflow.
  EXPECT_EQ(long2S(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(long2S(INT64_MAX), "9223372036854775807");
}

TEST(StringppNumberToText, OctalLetters) {
  struct Case {
    uint64_t v;
    std::string expected;
  };
  // Octal digits are written as letters, A for 0 up to H for 7, highest first. 64 is octal 100 and
  // gives "BAA"; zero still gives one letter.
  const std::vector<Case> cases = {
      {0, "A"}, {7, "H"}, {8, "BA"}, {64, "BAA"}, {63, "HH"}, {9, "BB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(unslongbyS(c.v), c.expected);
  }
}

TEST(StringppNumberToText, BinaryAndHexDigits) {
  EXPECT_EQ(bin8toS(5), "00000101");
  EXPECT_EQ(bin8toS(0), "00000000");
  EXPECT_EQ(bin8toS(255), "11111111");
  EXPECT_EQ(bin8toS(259), "00000011");   // low byte only
  EXPECT_EQ(bin8toS(-1), "11111111");
  EXPECT_EQ(bin8toS(-2), "11111110");
  EXPECT_EQ(bin8toS(128), "10000000");

  EXPECT_EQ(hex1toS(0), "0");
  EXPECT_EQ(hex1toS(9), "9");
  EXPECT_EQ(hex1toS(10), "a");
  // The digit count in the name is a fixed width: higher digits are cut off, as here and in 0x1ab
  // giving "ab", and short values are padded with zeros.
  EXPECT_EQ(hex1toS(0x1f), "f");
  EXPECT_EQ(hex2toS(255), "ff");
  EXPECT_EQ(hex2toS(0x1ab), "ab");
  EXPECT_EQ(hex2toS(5), "05");
  EXPECT_EQ(hex4toS(0x1234), "1234");
  EXPECT_EQ(hex4toS(0xbeef), "beef");
  EXPECT_EQ(hex8toS(255), "000000ff");
  EXPECT_EQ(hex8toS(0), "00000000");
  EXPECT_EQ(hex8toS(0x12345678), "12345678");
  EXPECT_EQ(hex8toS(0x7fffffff), "7fffffff");
}

TEST(StringppNumberToText, DtoSRoundsByItsOwnRule) {
  struct Case {
    double x;
    int n;
    std::string expected;
  };
  // The decimal point is written even when no decimals are asked for, and a negative count acts
  // like 0. Rounding works on the magnitude, so -12.76 becomes -12.8. 0.125 and 0.375 are exact in
  // binary and thus true ties, whereas 0.376 lies above the tie and goes up.
  const std::vector<Case> cases = {
      {3.14159, 2, "3.14"},
      {-0.5, 1, "-0.5"},
      {1.9996, 3, "2.000"},   // rounding carries into the integer part
      {2.3, 0, "2."},
      {2.7, 0, "3."},
      {0.0, 3, "0.000"},
      {-0.0, 1, "0.0"},       // negative zero has no sign
      {0.9999, 2, "1.00"},
      {0.125, 2, "0.12"},     // an exact half is not rounded up
      {0.375, 2, "0.37"},     // exact half again
      {0.376, 2, "0.38"},
      {0.05, 3, "0.050"},     // leading zeros of the decimals kept
      {-12.76, 1, "-12.8"},
      {100.0, 2, "100.00"},
      {5.0, -1, "5."},
      {1e19, 2, "10000000000000000000.00"},   // integer part beyond int64
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x=" << c.x << " n=" << c.n);
    EXPECT_EQ(dtoS(c.x, c.n), c.expected);
  }
}

TEST(StringppNumberToText, DtoSGivesTextForNonFiniteValues) {
  EXPECT_EQ(dtoS(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
  // Negating a NaN may set its sign bit, but the text must not show a sign. Infinity does keep its
  // own.
  EXPECT_EQ(dtoS(-std::numeric_limits<double>::quiet_NaN(), 2), "nan");
  EXPECT_EQ(dtoS(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(dtoS(-std::numeric_limits<double>::infinity(), 0), "-inf");
}

TEST(StringppNumberToText, CtoSAndStoa) {
  EXPECT_EQ(ctoS('x'), "x");
  // The expected value is built with an explicit length, since a literal "\0" would turn into an
  // empty string.
  EXPECT_EQ(ctoS('\0'), std::string(1, '\0'));

  // Stoa returns an array the caller must release with delete[]. Even for empty text there is one
  // element, the terminator.
  char* empty = Stoa("");
  EXPECT_EQ(empty[0], '\0');
  delete[] empty;

  const std::string with_zero("ab\0c", 4);
  char* copy = Stoa(with_zero);
  // Comparing five bytes covers the embedded zero, the 'c' after it and the added terminator;
  // strcmp would stop at the first zero.
  EXPECT_EQ(std::memcmp(copy, "ab\0c\0", 5), 0);
  delete[] copy;
}

TEST(StringppCase, Conversions) {
  struct Case {
    std::string in;
    std::string down;
    std::string up;
    std::string up_accent;
  };
  // The three conversions treat high bytes differently: downcase leaves them alone, upcase drops
  // them, and upcase_accent maps some to plain capitals. So "\xe9t\xe9" becomes "T" or "ETE", and
  // the result may be shorter than the input. '@' and '[' border the capitals and must pass
  // unchanged.
  const std::vector<Case> cases = {
      {"\xe9t\xe9", "\xe9t\xe9", "T", "ETE"},
      {"AbZ1_@[", "abz1_@[", "ABZ1_@[", "ABZ1_@["},
      {"\xc9x", "\xc9x", "X", "X"},   // 0xC9 is neither lowered nor kept
      {"\xe8\xea\xe0\xe2\xf4\xe7\x8c\xff", "\xe8\xea\xe0\xe2\xf4\xe7\x8c\xff", "",
       "EEAAOCI"},
      {"", "", "", ""},
      {"a\tb\n", "a\tb\n", "A\tB\n", "A\tB\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.in + "\"");
    EXPECT_EQ(downcase(c.in), c.down);
    EXPECT_EQ(upcase(c.in), c.up);
    EXPECT_EQ(upcase_accent(c.in), c.up_accent);
  }
}

}  // namespace
