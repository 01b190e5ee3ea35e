#ifndef BIBLIOCPP_STRINGPP_H
#define BIBLIOCPP_STRINGPP_H

// Free functions of the string library: conversions, slicing, splitting,
// substitution, lexical checks and path helpers.
// Nothing here validates its input; callers run the check* predicates first
// where it matters. Characters compare as signed 8-bit values.

#include <cstdint>
#include <string>

#include "String.h"

// ---- Text to number --------------------------------------------------------
// Decimal, hexadecimal and binary results are 64-bit on every platform (long
// is 32-bit on i386), so both builds read and write the same numbers.
int Stoi(std::string s);
int64_t Stol(std::string s);
long long Stoll(std::string s);
double Stod(std::string s, char sep);
int64_t Stouhex(const std::string& s);
int64_t Stoloruhex(const std::string& marker, const std::string& s);
int64_t Stohex(const std::string& s, const std::string& marker);
int64_t Stoshex(const std::string& s);
int64_t Stoubin(const std::string& s);
int64_t Stosbin(const std::string& s);

// ---- Number to text --------------------------------------------------------
std::string unslong2S(uint64_t v);
std::string long2S(int64_t v);
std::string unslongbyS(uint64_t v);
std::string bin8toS(int v);
std::string hex1toS(int v);
std::string hex2toS(int v);
std::string hex4toS(int v);
std::string hex8toS(int64_t v);
std::string dtoS(double x, int n);
std::string ctoS(char c);
// new[] copy with a terminating zero byte; the caller delete[]s it.
char* Stoa(const std::string& s);

// ---- Case conversion -------------------------------------------------------
std::string downcase(std::string s);
std::string upcase(std::string s);
std::string upcase_accent(std::string s);

// ---- Slices and trimming ---------------------------------------------------
std::string my_before(std::string s, int n);
std::string my_after(std::string s, int p);
std::string my_at(std::string s, int p, int q);
std::string bdelete(std::string s);
std::string cancel_begin_end_spaces(std::string s);
std::string clever_substitute_space(std::string s, char c);

// ---- Searching and counting ------------------------------------------------
int contains(std::string s, std::string part);
int find(std::string s, std::string part);
int contains_token(std::string s, std::string token);
int char_occurences(const std::string& s, char c);
int est_lc(char c);

// ---- Splitting -------------------------------------------------------------
// The input is copied first, so rest may be the caller's input variable.
std::string next_record(const std::string& s, char c, std::string& rest);
std::string last_record(const std::string& s, char c, std::string& rest);
std::string next_Stringtoken(std::string s, char sep, std::string* rest);

// ---- Substitution ----------------------------------------------------------
std::string substitute_char(const std::string& s, char c, char d);
std::string substitute_char(const std::string& s, char c, const std::string& d);
std::string substitute_string(const std::string& s, const std::string& pattern,
                              const std::string& replacement);
std::string substitute_token(const std::string& s, const std::string& token,
                             const std::string& replacement);
std::string latex_String_filter(const std::string& s);

// ---- Lexical checks (1 or 0) -----------------------------------------------
int checkuint(const std::string& s);
int checkint(const std::string& s);
int beginbynumber(const std::string& s);
int checkdouble(const std::string& s);
int checkhex(const std::string& s);
int checkhexintel(const std::string& s);
int checkbin(const std::string& s);
int check_ISO_8859_1_alphabetical_letter(char c);
int checkvarname(const std::string& s);
int checkvarname_with_pre_underscore(const std::string& s);

// ---- Path helpers ----------------------------------------------------------
std::string supress_filename_extension(const std::string& path);
std::string relative_directory_path(const std::string& path,
                                    const std::string& base);
std::string my_current_directory();

#endif
