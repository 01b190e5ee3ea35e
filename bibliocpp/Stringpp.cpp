// String library: conversions, slicing, splitting, substitution and lexical
// checks. Nothing here validates its input.

#include "Stringpp.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// Characters order as signed 8-bit values whatever the platform's char is.
inline int sc(char c) { return static_cast<signed char>(c); }

// Bytes from 0x80 up stay positive here, so they can be compared with constants such as 0xE9.
inline unsigned uc(char c) { return static_cast<unsigned char>(c); }

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Value of one hexadecimal digit; any other character counts as 0.
inline uint64_t hex_value(char c) {
  if (is_digit(c)) return static_cast<uint64_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint64_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint64_t>(c - 'A' + 10);
  return 0;
}

// c - '0' as a wrapping unsigned term (may be "negative").
inline uint64_t digit_term(char c) {
  // Characters that are not digits are not rejected: a space gives 32 - 48 = -16, stored as 2^64 -
  // 16.
  return static_cast<uint64_t>(static_cast<int64_t>(sc(c) - '0'));
}

// Decimal reading shared by Stol, Stoll and Stoi. Accumulates modulo 2^64 so
// that long texts wrap instead of overflowing a signed type.
uint64_t decimal_wrap(const std::string& s) {
  if (s.empty()) return 0;
  bool negative = false;
  uint64_t value = 0;
  if (s[0] == '-')
    negative = true;
  else
    value = digit_term(s[0]);
  for (std::size_t k = 1; k < s.size(); ++k)
    value = value * 10u + digit_term(s[k]);
  // Negation also wraps: "-12" gives 2^64 - 12, which the callers' signed cast turns into -12.
  return negative ? 0u - value : value;
}

// An unknown character still shifts the value by one digit, so "0x1F" reads as 0, 0, 1, 15 and
// gives 31. Beyond 16 characters, only the last 16 count.
uint64_t hex_wrap(const std::string& s) {
  uint64_t value = 0;
  for (char c : s) value = value * 16u + hex_value(c);
  return value;
}

// The start index lets Stosbin skip the sign bit.
uint64_t bin_wrap(const std::string& s, std::size_t from) {
  uint64_t value = 0;
  for (std::size_t k = from; k < s.size(); ++k)
    value = value * 2u + digit_term(s[k]);
  return value;
}

// Only the space counts; tabs and line ends are not trimmed.
inline bool is_blank(char c) { return c == ' '; }

// v in the given base, most significant digit first; digit k is the
// character zero_digit + k.
std::string digits_of(uint64_t v, unsigned base, char zero_digit) {
  // The loop below would produce an empty text for zero.
  if (v == 0) return std::string(1, zero_digit);
  std::string r;
  while (v != 0) {
    // Remainders come out lowest digit first, hence the insertion at the front.
    r.insert(r.begin(), static_cast<char>(zero_digit + v % base));
    v /= base;
  }
  return r;
}

}  // namespace

// ---- Text to number --------------------------------------------------------

int Stoi(std::string s) {
  // Same rule as Stol, computed in 32 bits.
  if (s.empty()) return 0;
  bool negative = false;
  // Unsigned arithmetic keeps overflow defined: "4294967297" wraps to 1.
  uint32_t value = 0;
  if (s[0] == '-')
    negative = true;
  else
    value = static_cast<uint32_t>(sc(s[0]) - '0');
  for (std::size_t k = 1; k < s.size(); ++k)
    value = value * 10u + static_cast<uint32_t>(sc(s[k]) - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int64_t Stol(std::string s) { return static_cast<int64_t>(decimal_wrap(s)); }

long long Stoll(std::string s) {
  return static_cast<long long>(decimal_wrap(s));
}

double Stod(std::string s, char sep) {
  std::size_t k = 0;
  while (k < s.size() && is_blank(s[k])) ++k;
  double sign = 1.0;
  if (k < s.size() && s[k] == '-') {
    sign = -1.0;
    ++k;
  }
  double sum = 0.0;
  // Stays 0 until a separator is met, so multiplying it by 10 for integer digits has no effect.
  double divisor = 0.0;
  for (; k < s.size(); ++k) {
    char c = s[k];
    if (c == sep) {
      // Earlier separators act as grouping marks: with '.' as separator, "1.234.5" gives sum 12345
      // and divisor 10, so 1234.5.
      divisor = 1.0;  // only the digits after the last separator are decimals
    } else if (is_digit(c)) {
      sum = sum * 10.0 + (c - '0');
      divisor = divisor * 10.0;
    } else {
      // Reading stops at the first foreign character and keeps what came before; there is no
      // exponent, so "3.5e2" gives 3.5 when sep is '.'.
      break;
    }
  }
  double result = sum * sign;
  // A divisor of 0 means no separator and 1 means no digit after it; neither needs a division.
  if (divisor > 1.0) result = result / divisor;
  return result;
}

int64_t Stouhex(const std::string& s) { return static_cast<int64_t>(hex_wrap(s)); }

int64_t Stoloruhex(const std::string& marker, const std::string& s) {
  std::size_t pos = s.find(marker);
  if (pos == std::string::npos) return Stol(s);
  // The marker stays in the text passed on, so its characters are read as digits too. "0x" is
  // harmless because both count as 0; a marker holding a nonzero hexadecimal digit would alter the
  // value.
  return Stouhex(s.substr(pos));
}

int64_t Stohex(const std::string& s, const std::string& marker) {
  std::size_t pos = s.find(marker);
  if (pos == std::string::npos) {
    int64_t value = Stol(s);
    std::cerr << "Decimal Conversion " << value << std::endl;
    return value;
  }
  // Here the marker is a suffix and is cut off with all that follows: "1Fh" with marker "h" gives
  // 31.
  return Stouhex(s.substr(0, pos));
}

int64_t Stoshex(const std::string& s) {
  uint64_t value = hex_wrap(s);
  // The digit count fixes the width of the signed number, four bits per digit: "7f" is 127, but
  // "80" is 128 - 256 = -128. In character order the letters come after '7', so one comparison
  // covers 8, 9 and both cases of a to f. The limit of 16 also keeps the shift below 64 bits.
  std::size_t n = s.size();
  // At 16 digits and beyond the 64-bit value already carries the sign.
  if (n > 0 && n < 16 && sc(s[0]) > '7') value -= uint64_t(1) << (4 * n);
  return static_cast<int64_t>(value);
}

int64_t Stoubin(const std::string& s) { return static_cast<int64_t>(bin_wrap(s, 0)); }

int64_t Stosbin(const std::string& s) {
  if (s.empty()) return 0;
  // A leading 0 marks a non-negative number, so the remaining bits are read as plain binary.
  if (s[0] == '0') {
    if (s.size() == 1) return 0;
    return static_cast<int64_t>(bin_wrap(s, 1));
  }
  if (s.size() == 1) return -1;
  // For a leading 1, the complement of the other bits is accumulated, then inverted, which fills
  // all higher bits with ones. "101" gives w = 1, then 2, and ~2 = -3, whatever the length of the
  // text.
  uint64_t w = 0;
  for (std::size_t k = 1; k < s.size(); ++k)
    w = w * 2u + 1u - digit_term(s[k]);
  return static_cast<int64_t>(~w);
}

// ---- Number to text --------------------------------------------------------

std::string unslong2S(uint64_t v) { return digits_of(v, 10, '0'); }

std::string long2S(int64_t v) {
  // Negating as unsigned also handles the smallest int64_t, whose positive counterpart does not
  // fit the signed type.
  if (v < 0) return "-" + unslong2S(uint64_t(0) - static_cast<uint64_t>(v));
  return unslong2S(static_cast<uint64_t>(v));
}

// Base 8 with the letters A to H as digits: 10 is 1 * 8 + 2 and gives "BC".
std::string unslongbyS(uint64_t v) { return digits_of(v, 8, 'A'); }

std::string bin8toS(int v) {
  // Only the low eight bits are shown: 5 gives "00000101" and -1 gives "11111111".
  unsigned bits = static_cast<unsigned>(v) & 0xffu;
  std::string r;
  for (int k = 7; k >= 0; --k) r += ((bits >> k) & 1u) ? '1' : '0';
  return r;
}

std::string hex1toS(int v) {
  // The mask keeps the index within the 16 digits even for negative values; the wider hex
  // functions rely on it and shift without masking.
  return std::string(1, "0123456789abcdef"[static_cast<unsigned>(v) & 0xfu]);
}

std::string hex2toS(int v) { return hex1toS(v >> 4) + hex1toS(v); }

std::string hex4toS(int v) { return hex2toS(v >> 8) + hex2toS(v); }

std::string hex8toS(int64_t v) {
  // Each half only contributes its low 16 bits.
  uint64_t u = static_cast<uint64_t>(v);
  // Bits above the low 32 are ignored, so -1 gives "ffffffff".
  return hex4toS(static_cast<int>((u >> 16) & 0xffffu)) +
         hex4toS(static_cast<int>(u & 0xffffu));
}

std::string dtoS(double x, int n) {
  // Not-a-number and infinities have no fixed-point text: they are written
  // "nan", "inf" and "-inf".
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";

  std::string r;
  // The sign is written before rounding, so -0.001 with two decimals gives "-0.00".
  if (x < 0) {
    r = "-";
    x = -x;
  }
  // 10^18 is the largest power of ten whose doubled value fits 64 bits.
  if (n > 18) n = 18;

  // p is 10^n; a zero or negative n leaves it at 1, and the text then ends with the point, as in
  // "3.".
  uint64_t p = 1;
  for (int k = 0; k < n; ++k) p *= 10u;

  // From 2^63 up a double holds no fraction, and its integer part does not
  // fit the 64-bit counter: write the integer digits as they are.
  if (x >= 9223372036854775808.0) {
    // The largest double has 309 integer digits, so the buffer is large enough.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", x);
    r += buf;
    r += '.';
    // The digits of 10^n without their leading 1 are exactly n zeros.
    r += unslong2S(p).substr(1);
    return r;
  }

  int64_t i = static_cast<int64_t>(x);
  double f = x - static_cast<double>(i);
  // Adding 1 to the fraction keeps its leading zeros: 2.05 with two decimals gives about 105, and
  // dropping the 1 leaves "05".
  double t = (f + 1.0) * static_cast<double>(p);
  uint64_t k = static_cast<uint64_t>(t);
  // An exact half is not rounded up: 0.125 with two decimals gives t = 112.5, k stays 112 and the
  // text is "0.12".
  if (t - static_cast<double>(k) > 0.5) k = k + 1;
  // 1.999 with two decimals reaches k = 200, so i becomes 2, k becomes 100 and the text is "2.00".
  if (k >= 2 * p) {  // rounding carried into the integer part
    i = i + 1;
    k = p;
  }
  r += unslong2S(static_cast<uint64_t>(i));
  r += '.';
  r += unslong2S(k).substr(1);  // drop the leading 1 that kept the zeros
  return r;
}

std::string ctoS(char c) { return std::string(1, c); }

char* Stoa(const std::string& s) {
  // The caller owns the array and must release it with delete[].
  char* a = new char[s.size() + 1];
  std::memcpy(a, s.data(), s.size());
  a[s.size()] = '\0';
  return a;
}

// ---- Case conversion -------------------------------------------------------

std::string downcase(std::string s) {
  std::string r;
  // Bytes outside A to Z pass unchanged, so accented letters keep their case.
  for (char c : s) r += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return r;
}

std::string upcase(std::string s) {
  std::string r;
  for (char c : s) {
    // Non-ASCII bytes are dropped, so the result can be shorter than the input.
    if (uc(c) >= 0x80) continue;
    r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return r;
}

std::string upcase_accent(std::string s) {
  std::string r;
  for (char c : s) {
    unsigned b = uc(c);
    if (b < 0x80) {
      r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      continue;
    }
    // The listed lower-case accented bytes become plain capitals.
    switch (b) {
      case 0xE9: case 0xE8: case 0xEA: r += 'E'; break;
      case 0xE0: case 0xE2: r += 'A'; break;
      case 0xF4: r += 'O'; break;
      case 0xE7: r += 'C'; break;
      case 0x8C: r += 'I'; break;
      default: break;  // other high bytes are dropped
    }
  }
  return r;
}

// ---- Slices and trimming ---------------------------------------------------

std::string my_before(std::string s, int n) {
  // Must come before the cast, which would turn a negative n into a huge length.
  if (n <= 0) return "";
  if (static_cast<std::size_t>(n) >= s.size()) return s;
  return s.substr(0, static_cast<std::size_t>(n));
}

// A negative start counts as 0.
std::string my_after(std::string s, int p) {
  if (p < 0) p = 0;
  if (static_cast<std::size_t>(p) >= s.size()) return "";
  return s.substr(static_cast<std::size_t>(p));
}

// q is an end index; a negative start counts as 0.
std::string my_at(std::string s, int p, int q) {
  if (p < 0) p = 0;
  // For "abcdef", 2 and 4 give "cd", 4 and 10 give "ef", and 4 and 4 give an empty text.
  if (p >= q || static_cast<std::size_t>(p) >= s.size()) return "";
  std::size_t end = static_cast<std::size_t>(q);
  if (end > s.size()) end = s.size();
  return s.substr(static_cast<std::size_t>(p), end - static_cast<std::size_t>(p));
}

std::string bdelete(std::string s) {
  // The first and last characters go whatever they are; nothing checks that they are a matching
  // pair.
  if (s.size() <= 2) return "";
  return s.substr(1, s.size() - 2);
}

std::string cancel_begin_end_spaces(std::string s) {
  std::size_t b = 0;
  while (b < s.size() && is_blank(s[b])) ++b;
  // Stopping at b keeps the length from going negative when the text is all spaces.
  std::size_t e = s.size();
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string clever_substitute_space(std::string s, char c) {
  // Trimming comes first so that outer spaces are not replaced. Inner runs keep their length: " a
  // b " with '_' gives "a__b".
  return substitute_char(cancel_begin_end_spaces(s), ' ', c);
}

// ---- Searching and counting ------------------------------------------------

int contains(std::string s, std::string part) {
  return s.find(part) != std::string::npos ? 1 : 0;
}

int find(std::string s, std::string part) {
  std::size_t pos = s.find(part);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int contains_token(std::string s, std::string token) {
  std::size_t pos = s.find(token);
  if (pos == std::string::npos) return 0;
  std::size_t after = pos + token.size();
  if (after >= s.size()) return 1;
  // The underscore does not glue here, unlike in est_lc: "foo_1" contains the token "foo".
  char c = s[after];
  if (is_ascii_letter(c) || is_digit(c)) return 0;
  switch (uc(c)) {
    // Latin-1 letters that occur in French names also glue.
    case 0xE0: case 0xE2: case 0xE7: case 0xE8:
    case 0xE9: case 0xEA: case 0xF4: case 0x8C:
      return 0;
    default:
      return 1;
  }
}

int char_occurences(const std::string& s, char c) {
  int n = 0;
  for (char x : s)
    if (x == c) ++n;
  return n;
}

// Defines the characters that hold a word together for next_Stringtoken and substitute_token.
int est_lc(char c) {
  return (is_ascii_letter(c) || is_digit(c) || c == '@' || c == '_') ? 1 : 0;
}

// ---- Splitting -------------------------------------------------------------

std::string next_record(const std::string& s, char c, std::string& rest) {
  std::string text = s;  // rest may alias s
  std::size_t pos = text.find(c);
  if (pos == std::string::npos) {
    rest.clear();
    return text;
  }
  // "a,b,c" gives "a" and leaves "b,c". An empty rest does not tell "a" from "a,".
  rest = text.substr(pos + 1);
  return text.substr(0, pos);
}

std::string last_record(const std::string& s, char c, std::string& rest) {
  std::string text = s;  // rest may alias s
  std::size_t pos = text.rfind(c);
  if (pos == std::string::npos) {
    rest.clear();
    return text;
  }
  // The rest is the last piece and the return value is all before it: "a,b,c" gives "a,b" and
  // leaves "c".
  rest = text.substr(pos + 1);
  return text.substr(0, pos);
}

std::string next_Stringtoken(std::string s, char sep, std::string* rest) {
  std::string scratch;
  // Callers that do not need the remaining text may pass null.
  if (rest == nullptr) rest = &scratch;
  if (s.empty()) {
    rest->clear();
    return "";
  }
  std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && s[i] == sep) ++i;
  if (i == n) {
    // Only separators: one of them is the token, so token loops see " ".
    rest->clear();
    return std::string(1, s[n - 1]);
  }
  if (i == n - 1) {
    rest->clear();
    return std::string(1, s[i]);
  }
  // A word runs as far as est_lc allows, while any other character is a token by itself: "ab+c"
  // splits into "ab", "+" and "c", and "<=" into two tokens.
  std::size_t j = i + 1;
  if (est_lc(s[i]))
    while (j < n && s[j] != sep && est_lc(s[j])) ++j;
  std::string token = s.substr(i, j - i);
  *rest = s.substr(j);
  return token;
}

// ---- Substitution ----------------------------------------------------------

std::string substitute_char(const std::string& s, char c, char d) {
  std::string r;
  for (char x : s) r += (x == c) ? d : x;
  return r;
}

std::string substitute_char(const std::string& s, char c, const std::string& d) {
  std::string r;
  for (char x : s) {
    if (x == c)
      r += d;
    else
      r += x;
  }
  return r;
}

std::string substitute_string(const std::string& s, const std::string& pattern,
                              const std::string& replacement) {
  if (pattern.empty()) return s;  // nothing to match; would never advance
  std::string r;
  std::size_t k = 0;
  // The scan goes left to right and never rereads inserted text: replacing "aa" by "b" in "aaa"
  // gives "ba", and a replacement containing the pattern cannot loop.
  while (k < s.size()) {
    if (s.compare(k, pattern.size(), pattern) == 0) {
      r += replacement;
      k += pattern.size();
    } else {
      r += s[k];
      ++k;
    }
  }
  return r;
}

std::string substitute_token(const std::string& s, const std::string& token,
                             const std::string& replacement) {
  if (token.empty()) return s;  // an empty token would be found forever
  std::string rest = s;
  std::string r;
  for (;;) {
    std::size_t pos = rest.find(token);
    if (pos == std::string::npos) break;
    r += rest.substr(0, pos);
    // The preceding character must be tested before rest is cut, since the cut discards it.
    bool glued_before = pos > 0 && est_lc(rest[pos - 1]);
    rest = rest.substr(pos + token.size());
    bool glued_after = !rest.empty() && est_lc(rest[0]);
    // A token glued to a word character is copied unchanged: replacing "a" by "b" in "a+ab" gives
    // "b+ab".
    r += (glued_before || glued_after) ? token : replacement;
  }
  r += rest;
  return r;
}

std::string latex_String_filter(const std::string& s) {
  return substitute_string(s, "_", "\\_");
}

// ---- Lexical checks --------------------------------------------------------

int checkuint(const std::string& s) {
  if (s.empty()) return 0;
  for (char c : s)
    if (!is_digit(c)) return 0;
  return 1;
}

int checkint(const std::string& s) {
  // A lone "-" fails because checkuint rejects the empty remainder.
  if (!s.empty() && s[0] == '-') return checkuint(s.substr(1));
  return checkuint(s);
}

int beginbynumber(const std::string& s) {
  return (!s.empty() && is_digit(s[0])) ? 1 : 0;
}

int checkdouble(const std::string&) {
  std::cerr << "checkdouble() a ecrire" << std::endl;
  return 1;
}

int checkhex(const std::string& s) {
  // An empty text passes, unlike in checkuint.
  for (char c : s)
    if (!is_hex_digit(c)) return 0;
  return 1;
}

int checkhexintel(const std::string& s) {
  if (s.empty() || s[s.size() - 1] != 'h') return 0;
  // The final 'h' is left out of the digit test; "h" alone has no digit to test and passes.
  for (std::size_t k = 0; k + 1 < s.size(); ++k)
    if (!is_hex_digit(s[k])) return 0;
  return 1;
}

int checkbin(const std::string& s) {
  // An empty text passes here too.
  for (char c : s)
    if (c != '0' && c != '1') return 0;
  return 1;
}

int check_ISO_8859_1_alphabetical_letter(char c) {
  unsigned b = uc(c);
  if (is_ascii_letter(c)) return 1;
  if (b == 0xB5 || b == 0xFF) return 1;
  if (b >= 0xC0 && b <= 0xD6) return 1;  // 0xD7 is the multiplication sign
  if (b >= 0xD9 && b <= 0xF6) return 1;  // 0xF7 is the division sign
  if (b >= 0xF9 && b <= 0xFD) return 1;
  return 0;
}

namespace {

int identifier_rule(const std::string& s, bool leading_underscore) {
  std::size_t n = s.size();
  if (n == 0) return 0;
  char first = s[0];
  if (!(is_ascii_letter(first) || (leading_underscore && first == '_')))
    return 0;
  // The last character is left to the stricter test below, which refuses an underscore: "a_b"
  // passes but "a_" does not.
  for (std::size_t k = 1; k + 1 < n; ++k) {
    char c = s[k];
    if (!(is_ascii_letter(c) || is_digit(c) || c == '_')) return 0;
  }
  // In a one-character name this is also the first character, so "_" is refused even when a
  // leading underscore is allowed.
  char last = s[n - 1];
  if (!(is_ascii_letter(last) || is_digit(last))) return 0;
  return 1;
}

}  // namespace

int checkvarname(const std::string& s) { return identifier_rule(s, false); }

int checkvarname_with_pre_underscore(const std::string& s) {
  return identifier_rule(s, true);
}
