#ifndef BIBLIOCPP_STRING_H
#define BIBLIOCPP_STRING_H

#include <string>

// The library's text type: a standard string of 8-bit characters.
typedef std::string String;

#endif
